#pragma once

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "foundation/config/ConfigurationRecords.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Ref.h"
#include "ui/tabs/panels/TabPanel.h"

namespace Runtime {
class Button;
class Dropdown;
class Text;
}  // namespace Runtime

namespace Tarnwick::Spades::DebugConsole {

// Previews any cohort of any experiment prepared on the back end: lists the experiments and their cohorts
// and turns every variable the chosen cohort resolves to into a debug override of the remote
// configuration, so the device behaves as a member of that cohort (in debug mode). The overrides outlive
// the page; the overrides page shows and removes them.
class DebugConsoleExperimentsTab : public TabPanel {
public:
    using ExperimentShallowListEntry = OrrenvaleSDK::Services::Configuration::ExperimentShallowListEntry;

    Runtime::Ref<Runtime::Dropdown> _experimentsDropdown;
    Runtime::Ref<Runtime::Dropdown> _cohortsDropdown;
    Runtime::Ref<Runtime::Button> _refreshButton;
    Runtime::Ref<Runtime::Button> _applyButton;
    Runtime::Ref<Runtime::Text> _statusLabel;
    std::optional<std::vector<ExperimentShallowListEntry>> _loadedExperiments;

    Runtime::Task<> Refresh();
    void ExperimentPicked(int index);
    Runtime::Task<> Apply();

    void Log(const std::string& line);
    void LogException(const std::exception& exception);
    // The label's text, colour tags as written.
    const std::string& StatusText() const { return _status; }

    // Status ascending, then priority descending; equal keys keep their order.
    static void SortExperiments(std::vector<ExperimentShallowListEntry>& experiments);

protected:
    void Awake() override;
    Runtime::Task<> Start() override;

private:
    void SetStatus(std::string text);
    std::string _status;
};

}  // namespace Tarnwick::Spades::DebugConsole
