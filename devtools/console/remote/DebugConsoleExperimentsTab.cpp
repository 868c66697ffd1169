/*
 * Loads the prepared experiments, offers their cohorts in a second dropdown, and applies a chosen
 * cohort's variables as debug overrides. Refresh sorts the answer, keeps it in _loadedExperiments
 * and fills the dropdown in the same order, so a dropdown index is also an index into that vector.
 * ExperimentPicked fills the cohorts from it and Apply reads both selections back. Failures in the
 * two coroutines end as log entries and red status lines.
 */
#include "devtools/console/remote/DebugConsoleExperimentsTab.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include <fmt/format.h>

#include "devtools/console/remote/RemoteConsoleParts.h"
#include "foundation/config/ConfigurationService.h"
#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/GameSystems.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Dropdown.h"
#include "runtime/ui/Text.h"
#include "services/cloud/OrrenvaleSDKManager.h"

namespace Tarnwick::Spades::DebugConsole {

namespace {

using OrrenvaleSDK::Services::Configuration::ConfigurationService;
using OrrenvaleSDK::Services::Configuration::PreparedExperimentsResponse;
using OrrenvaleSDK::Services::Configuration::ResolvedVariablesForCohortResponse;
using RemoteConfigService = Tarnwick::Dovrekant::Application::Configuration::RemoteConfigService;

// Throws instead of returning null, so the callers' catch blocks report a missing client like any
// other failure. The returned shared pointer keeps the service alive while a call is awaited.
std::shared_ptr<ConfigurationService> CloudConfiguration() {
    auto manager = OrrenvaleSDK::OrrenvaleSDKManager::SharedManager();
    if (!manager || !manager->ConfigurationService)
        throw std::runtime_error("The cloud client is not running: there is no back end to ask");
    return manager->ConfigurationService;
}

}  // namespace

void DebugConsoleExperimentsTab::Awake() {
    if (auto* button = _refreshButton.Get()) button->OnClick().Subscribe(*this, [this] { Refresh().Forget(); });
    if (auto* button = _applyButton.Get()) button->OnClick().Subscribe(*this, [this] { Apply().Forget(); });
    if (auto* dropdown = _experimentsDropdown.Get())
        dropdown->OnValueChanged().Subscribe(*this, [this](int index) { ExperimentPicked(index); });
}

Runtime::Task<> DebugConsoleExperimentsTab::Start() {
    // The optional tells "never loaded" from "loaded but empty", so an empty answer is not asked
    // for again here. The load runs on its own and Start does not wait for it.
    if (!_loadedExperiments) Refresh().Forget();
    return {};
}

void DebugConsoleExperimentsTab::SortExperiments(std::vector<ExperimentShallowListEntry>& experiments) {
    // If A and B share the lower status with priorities 1 and 9, and C has a higher status with
    // priority 5, the order becomes B, A, C.
    std::stable_sort(experiments.begin(), experiments.end(),
                     [](const ExperimentShallowListEntry& a, const ExperimentShallowListEntry& b) {
                         if (a.status != b.status) return a.status < b.status;
                         return a.priority > b.priority;
                     });
}

Runtime::Task<> DebugConsoleExperimentsTab::Refresh() {
    // A refresh starts with an empty status text; Apply does not clear it, so its lines follow
    // those of the last refresh.
    SetStatus("");
    Log("Loading experiments...");
    try {
        auto store = CloudConfiguration();
        auto loading = store->GetPreparedExperiments();
        PreparedExperimentsResponse response = co_await loading;
        // Sorting has to come before the list is stored and the names are taken from it, or the
        // dropdown would point at the wrong experiments. A call that throws never gets here, and
        // the earlier list stays usable.
        SortExperiments(response.experiments);
        _loadedExperiments = response.experiments;
        std::vector<std::string> names;
        for (const auto& experiment : *_loadedExperiments) names.push_back(experiment.name);
        if (auto* dropdown = _experimentsDropdown.Get()) {
            dropdown->ClearOptions();
            dropdown->AddOptions(names);
            // Set without a notification, since ExperimentPicked(0) is called directly below once
            // it is known that there is an entry.
            dropdown->SetValueWithoutNotify(0);
        }
        // With no experiments, picking index 0 would be logged as an error, so the cohorts are
        // just emptied.
        if (names.empty()) {
            if (auto* cohorts = _cohortsDropdown.Get()) cohorts->ClearOptions();
            Log("The back end has no prepared experiments");
        } else {
            ExperimentPicked(0);
        }
        Log(fmt::format("Loaded {0} experiments", names.size()));
    } catch (const std::exception& e) {
        LogException(e);
    }
}

void DebugConsoleExperimentsTab::ExperimentPicked(int index) {
    auto* cohorts = _cohortsDropdown.Get();
    if (!cohorts) return;
    // Cleared before the index is checked, so a bad index leaves no cohorts of an earlier
    // experiment on offer.
    cohorts->ClearOptions();
    if (!_loadedExperiments || index < 0 || index >= static_cast<int>(_loadedExperiments->size())) {
        Runtime::PlatformLog::Error(fmt::format("Experiments: there is no experiment {0} to pick", index));
        return;
    }
    std::vector<std::string> names;
    for (const auto& cohort : (*_loadedExperiments)[static_cast<std::size_t>(index)].cohorts)
        names.push_back(cohort.name);
    cohorts->AddOptions(names);
    cohorts->SetValueWithoutNotify(0);
}

Runtime::Task<> DebugConsoleExperimentsTab::Apply() {
    try {
        auto* experiments = _experimentsDropdown.Get();
        auto* cohorts = _cohortsDropdown.Get();
        // A missing dropdown gives -1, which fails the same range check as having no selection.
        const int experimentIndex = experiments ? experiments->Value() : -1;
        if (!_loadedExperiments || experimentIndex < 0 ||
            experimentIndex >= static_cast<int>(_loadedExperiments->size()))
            throw std::runtime_error("No experiment is selected");
        // Experiment and cohort are copied because a refresh may replace the stored list while the
        // variables are being awaited.
        const ExperimentShallowListEntry experiment = (*_loadedExperiments)[static_cast<std::size_t>(experimentIndex)];
        const int cohortIndex = cohorts ? cohorts->Value() : -1;
        if (cohortIndex < 0 || cohortIndex >= static_cast<int>(experiment.cohorts.size()))
            throw std::runtime_error("No cohort is selected in experiment " + experiment.name);
        const auto cohort = experiment.cohorts[static_cast<std::size_t>(cohortIndex)];
        Log("Loading variables for cohort " + cohort.name + " [" + cohort.id + "] in experiment " + experiment.name +
            " [" + experiment.experimentId + "]...");
        auto store = CloudConfiguration();
        auto resolving = store->GetResolvedVariablesForCohort(experiment.experimentId, cohort.id);
        ResolvedVariablesForCohortResponse response = co_await resolving;
        auto remote = GameSystems::TryGet<RemoteConfigService>();
        // Checked before the loop, so without a remote configuration nothing is overridden.
        if (!remote) throw std::runtime_error("There is no remote configuration to override");
        std::string names;
        for (const auto& resolved : response.variables) {
            // The back end gives a Json variable's value as its JSON text or as the JSON itself; the
            // override takes either.
            remote->AddDebugOverride(resolved.name, resolved.value);
            // Collects the names for the closing line: variables a and b become "a, b".
            names += (names.empty() ? "" : ", ") + resolved.name;
        }
        Log("Cohort overrides applied. New variables: " + names + ". Check the config tab for more details.");
    } catch (const std::exception& e) {
        LogException(e);
    }
}

void DebugConsoleExperimentsTab::Log(const std::string& line) {
    Runtime::PlatformLog::Info(line);
    // Appends to the status, so earlier lines stay visible. After a refresh has cleared the text,
    // the first line follows a leading line break.
    SetStatus(_status + "\n" + line);
}

void DebugConsoleExperimentsTab::LogException(const std::exception& exception) {
    Runtime::PlatformLog::Error(std::string("Experiments: ") + exception.what());
    // The colour tags go into the status only; the platform log gets the plain message.
    SetStatus(_status + fmt::format("\n<color=red>{0}</color>", exception.what()));
}

void DebugConsoleExperimentsTab::SetStatus(std::string text) {
    // Keeps the raw text and gives the label a converted copy, so later appends build on
    // unconverted text.
    _status = std::move(text);
    if (auto* label = _statusLabel.Get()) label->SetText(RemoteText::ForDisplay(_status));
}

}  // namespace Tarnwick::Spades::DebugConsole
