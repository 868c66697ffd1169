/*
 * Fills the console's remote pages: a text dump of enrolled tests and variables, a list where one
 * variable is picked and overridden, identifier captions and a back-end dropdown. The two variable
 * pages reach RemoteConfigService through the injected container, or through the global one if
 * none was given. The dump is built once at start, while the overrides page rebuilds its buttons
 * from the service after a change and keeps only a copy of the picked variable. Text that does not
 * parse and exceptions from listing the variables are logged. The identifier labels and the
 * dropdown work independently of both pages.
 */
#include "devtools/console/remote/RemoteVariablePages.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <exception>
#include <optional>

#include <fmt/format.h>

#include "devtools/console/DebugConsoleParse.h"
#include "devtools/console/remote/RemoteConsoleParts.h"
#include "foundation/config/ConfigurationService.h"
#include "foundation/core/DebugManager.h"
#include "foundation/core/EnvironmentManager.h"
#include "foundation/core/GameSystems.h"
#include "foundation/platform/TarnwickAppConfig.h"
#include "foundation/platform/UserProperties.h"
#include "runtime/assets/AssetSystem.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/json/JsonSerializer.h"
#include "runtime/platform/Clipboard.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Dropdown.h"
#include "runtime/ui/InputField.h"
#include "runtime/ui/LayoutRebuilder.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/Toggle.h"
#include "services/cloud/IOrrenvaleSDKManager.h"
#include "services/cloud/OrrenvaleSDKManager.h"

namespace Tarnwick::Spades::DebugConsole {

namespace {

using OrrenvaleSDK::Services::Configuration::ConfigurationVariableType;
using Variable = RemoteConfigService::Variable;

// A container passed in wins over the global one, so a page can run against its own set of
// systems.
std::shared_ptr<IGameSystemsContainer> ContainerOr(std::shared_ptr<IGameSystemsContainer> given) {
    return given ? std::move(given) : GameSystems::Container();
}

// Gives null when there is no container, and the result of TryGet is not looked at, so callers
// test the pointer itself before using it.
template <class T>
std::shared_ptr<T> Service(const std::shared_ptr<IGameSystemsContainer>& container) {
    std::shared_ptr<T> service;
    if (container) container->TryGet(service);
    return service;
}

// Names compare character by character, so "Zeta" comes before "alpha". The stable sort keeps
// variables of equal name in the order the service listed them.
void SortByName(std::vector<Variable>& variables) {
    std::stable_sort(variables.begin(), variables.end(),
                     [](const Variable& a, const Variable& b) { return a.Name() < b.Name(); });
}

// Accepts only the two words, in whatever letter case: "TRUE" gives true, while "1", "yes" and
// empty text give nullopt. Nullopt means "not a bool", which the caller must keep apart from
// false.
std::optional<bool> ParseBool(std::string_view text) {
    text = DebugConsoleParse::Trimmed(text);
    auto equals = [text](std::string_view word) {
        // Only the typed side is lowered, so the words passed to equals must be in lower case. The
        // cast is needed because tolower is undefined for negative char values.
        return text.size() == word.size() && std::equal(text.begin(), text.end(), word.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == b;
               });
    };
    if (equals("true")) return true;
    if (equals("false")) return false;
    return std::nullopt;
}

// A button holds one line: a JSON value's line breaks and indentation become single spaces.
std::string OneLine(const std::string& text) {
    std::string line;
    line.reserve(text.size());
    // Set by a line break and kept through the spaces that follow it, so a break and its
    // indentation yield one space, written only when the next visible character arrives. An array
    // printed as "[", a break, two spaces, "1", a break and "]" becomes "[ 1 ]". Breaks at the
    // very end add nothing, and spaces inside a line are kept.
    bool inBreak = false;
    for (char c : text) {
        if (c == '\n') {
            inBreak = true;
            continue;
        }
        if (inBreak && c == ' ') continue;
        if (inBreak) line += ' ';
        inBreak = false;
        line += c;
    }
    return line;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// The variables page

void DebugConsoleVariablesViewTab::Inject(std::shared_ptr<IGameSystemsContainer> gameSystems, PopupBase*) {
    _gameSystems = std::move(gameSystems);
}

// The list is built before the button is wired. The handler reads _pageText when clicked, not when
// subscribed, so it copies whatever the page holds at that moment.
Runtime::Task<> DebugConsoleVariablesViewTab::Start() {
    ShowVariableList();
    if (auto* button = copyClipboardButton.Get()) {
        button->OnClick().Subscribe(
            *this, [this] { Runtime::Clipboard::Current()->SetText(RemoteText::StripColoursFromText(_pageText)); });
    }
    return {};
}

// The click handler captures this page, so it is dropped before the page goes away.
void DebugConsoleVariablesViewTab::OnDestroy() {
    if (auto* button = copyClipboardButton.Get()) button->OnClick().Clear();
}

void DebugConsoleVariablesViewTab::AddHeaderField(const std::string& text) { AddTextField("<b>" + text + "</b>"); }

// Only gathers text, with a blank line after each entry; nothing appears on screen until ShowText
// runs.
void DebugConsoleVariablesViewTab::AddTextField(const std::string& text) { _pageText += text + "\n\n"; }

// Appends to what _pageText already holds, so it is meant to run once per page. Either half can
// fail without stopping the other.
void DebugConsoleVariablesViewTab::ShowVariableList() {
    const auto container = ContainerOr(_gameSystems);
    AddHeaderField("Enrolled Tests");
    // Stays an empty JSON list when there is no SDK manager or configuration service, so the
    // heading never stands without a body.
    std::string history = "[]";
    auto manager = Service<OrrenvaleSDK::IOrrenvaleSDKManager>(container);
    if (auto store = manager ? manager->GetConfigurationService() : nullptr) {
        try {
            history = Runtime::JsonSerializer::Write(store->ExperimentEnrollmentHistory(), Runtime::JsonProfile::Game,
                                                     Runtime::JsonFormat::Indented);
        } catch (const std::exception& e) {
            // The failure takes the place of the history on the page itself, where the reader of
            // the page, and of a copy of it, will see it.
            history = std::string("The stored enrolments cannot be read: ") + e.what();
        }
    }
    AddTextField(history);

    AddHeaderField("Variables");
    auto remote = Service<RemoteConfigService>(container);
    std::vector<Variable> variables;
    // A failure here leaves the vector empty: the page then ends at the "Variables" heading and
    // the reason is in the log.
    try {
        if (remote) variables = remote->GetAllVariables(false);
    } catch (const std::exception& e) {
        Runtime::PlatformLog::Error(std::string("The variables page cannot list the remote variables: ") + e.what());
    }
    SortByName(variables);
    for (const auto& shown : variables)
        AddTextField(fmt::format("<color=black>{0}</color> | <color=blue>{1}</color> | <color=#005500>{2}</color>",
                                 shown.Name(), RemoteText::TypeName(shown.VariableType()),
                                 RemoteText::RawValueText(shown.VariableValueRaw())));
    ShowText();
    // Must follow ShowText, because the parent's layout is rebuilt from the text it now contains.
    if (auto* parent = variableTextParent.Get())
        Runtime::LayoutRebuilder::ForceRebuildLayoutImmediate(parent->GetTransform());
}

void DebugConsoleVariablesViewTab::ShowText() {
    if (auto* text = variablesText.Get()) text->SetText(RemoteText::ForDisplay(_pageText));
}

// ---------------------------------------------------------------------------------------------------
// The overrides page

void DebugConfigTab::Inject(std::shared_ptr<IGameSystemsContainer> gameSystems, PopupBase*) {
    remoteConfigService = Service<RemoteConfigService>(ContainerOr(std::move(gameSystems)));
}

Runtime::Task<> DebugConfigTab::Start() {
    InitActivePanelText();
    UpdateVariableButtonList();
    if (auto* toggle = overridesOnlyToggle.Get())
        toggle->OnValueChanged().Subscribe(*this, [this](bool on) { UpdateVariableButtonList(on); });
    return {};
}

void DebugConfigTab::InitActivePanelText() {
    const bool overridesOnly = overridesOnlyToggle.Get() && overridesOnlyToggle->IsOn();
    if (auto* title = activePanelText.Get()) title->SetText(overridesOnly ? "Overrides" : "Vorlund Variables");
}

// Serves both as a button's caption and as the text of the selection label; a value of several
// lines stays so here, and only the caption goes through OneLine.
std::string DebugConfigTab::ButtonText(const Variable& shown) {
    return fmt::format("{0} | {1} | {2}", shown.Name(), RemoteText::TypeName(shown.VariableType()),
                       RemoteText::RawValueText(shown.VariableValueRaw()));
}

// The parameter has no effect, since the filter is read from the toggle below. That lets the
// override methods call this with no argument and still keep the filter the developer chose.
void DebugConfigTab::UpdateVariableButtonList(bool) {
    // The old buttons go before the checks below, so a missing service or a failed listing leaves
    // an empty list instead of outdated values.
    for (auto& made : variableButtonList)
        if (Runtime::GameObject* object = made.Get()) Runtime::Destroy(*object);
    variableButtonList.clear();

    Runtime::GameObject* parent = variableScrollContent.Get();
    if (!remoteConfigService || !parent) {
        Runtime::PlatformLog::Error("The overrides page has no remote configuration to list");
        return;
    }
    const bool overridesOnly = overridesOnlyToggle.Get() && overridesOnlyToggle->IsOn();
    std::vector<Variable> variables;
    try {
        variables = remoteConfigService->GetAllVariables(overridesOnly);
    } catch (const std::exception& e) {
        Runtime::PlatformLog::Error(std::string("The overrides page cannot list the remote variables: ") + e.what());
        return;
    }
    SortByName(variables);
    auto& templates = Runtime::AssetSystem::Current().Templates();
    for (auto& listed : variables) {
        Runtime::GameObject& made = templates.Instantiate(buttonTemplate, parent);
        // Uses the holder that the template carries, or adds one, so the click handler has a
        // variable to read in both cases.
        auto* holder = made.GetComponent<DebugConfigVariableButton>();
        if (!holder) holder = &made.AddComponent<DebugConfigVariableButton>();
        holder->Variable = listed;
        if (auto* caption = made.GetComponentInChildren<Runtime::Text>(true))
            caption->SetText(OneLine(ButtonText(listed)));
        if (auto* button = made.GetComponent<Runtime::Button>()) {
            // The handler holds a Ref and not the raw pointer, because rebuilding the list
            // destroys the buttons; a click whose holder is gone does nothing.
            Runtime::Ref<DebugConfigVariableButton> pressed(holder);
            button->OnClick().Subscribe(*this, [this, pressed] {
                if (auto* clicked = pressed.Get()) VariableButtonClicked(*clicked);
            });
        }
        variableButtonList.emplace_back(&made);
    }
}

void DebugConfigTab::VariableButtonClicked(const DebugConfigVariableButton& pressed) {
    // Copied, because the next rebuild destroys the pressed button and its holder, while the add
    // and remove actions still need the variable.
    variable = pressed.Variable;
    ShowActiveVariable("Selected Variable: " + ButtonText(variable));
    // Prefills the field with the current value, so an edit starts from it instead of from empty
    // text.
    if (auto* field = setVariableValueInputField.Get())
        field->SetText(RemoteText::RawValueText(variable.VariableValueRaw()));
}

void DebugConfigTab::ShowActiveVariable(const std::string& variableKey) {
    if (auto* label = selectedVariableText.Get()) label->SetText(variableKey);
}

// The picked variable's type decides how the typed text is read. Text that does not fit is logged
// and the method returns before the service is touched: "maybe" for a Bool variable changes no
// override and leaves the list as it was.
void DebugConfigTab::AddOverrideValue() {
    if (!remoteConfigService) {
        Runtime::PlatformLog::Error("The overrides page has no remote configuration to override");
        return;
    }
    const std::string typed = setVariableValueInputField.Get() ? setVariableValueInputField->GetText() : std::string();
    const std::string& name = variable.Name();
    const std::string typeName = RemoteText::TypeName(variable.VariableType());
    // Captures by reference, which is sound because it is called only within this method, while
    // typed, typeName and name are alive.
    auto refuse = [&] {
        Runtime::PlatformLog::Error(
            fmt::format("Could not parse \"{0}\" as {1} for the override of variable {2}", typed, typeName, name));
    };
    switch (variable.VariableType()) {
        case ConfigurationVariableType::Bool: {
            const auto value = ParseBool(typed);
            if (!value) return refuse();
            remoteConfigService->AddDebugOverride(name, *value);
            break;
        }
        case ConfigurationVariableType::Float: {
            const auto value = DebugConsoleParse::Real(typed);
            if (!value) return refuse();
            remoteConfigService->AddDebugOverride(name, *value);
            break;
        }
        case ConfigurationVariableType::Int: {
            const auto value = DebugConsoleParse::Int(typed);
            if (!value) return refuse();
            remoteConfigService->AddDebugOverride(name, *value);
            break;
        }
        // These three kinds are handed over as typed, with no parsing and so no refusal at this
        // point.
        case ConfigurationVariableType::String:
        case ConfigurationVariableType::Json:
        case ConfigurationVariableType::Csv:
            remoteConfigService->AddDebugOverride(name, typed);
            break;
    }
    Runtime::PlatformLog::Info(
        fmt::format("adding variable override: {0} type of: {1} to value: {2}", name, typeName, typed));
    // Lists again from the service, so the buttons show what it now reports rather than what was
    // typed.
    UpdateVariableButtonList();
}

void DebugConfigTab::RemoveOverrideValue() {
    if (remoteConfigService) remoteConfigService->RemoveDebugOverride(variable.Name());
    Runtime::PlatformLog::Info(fmt::format("removing variable override: {0}", variable.Name()));
    UpdateVariableButtonList();
}

// Clears the stored overrides as well as those in memory, each removal stored and announced as any other
// change of an override is: an override cleared here must not come back at the next launch.
void DebugConfigTab::ClearAllOverrides() {
    if (remoteConfigService) {
        const auto overrides = remoteConfigService->VariableOverrides();
        // The names are copied out first, so that no override is removed while the map is being
        // walked.
        std::vector<std::string> names;
        for (const auto& [name, ignored] : *overrides) names.push_back(name);
        for (const auto& name : names) remoteConfigService->RemoveDebugOverride(name);
        Runtime::PlatformLog::Info(fmt::format("clearing all variable overrides: {0} removed", names.size()));
    }
    UpdateVariableButtonList();
}

// ---------------------------------------------------------------------------------------------------
// Identifier labels

std::string_view IdentifierLabel::Format(IdentifierType type) {
    switch (type) {
        case IdentifierType::AdvertisingId:
            return "Ad Id: {0}";
        case IdentifierType::InstallationId:
            return "InstallId: {0}";
        case IdentifierType::UserId:
            return "UserId: {0}";
        case IdentifierType::VendorId:
            return "VendorId: {0}";
        case IdentifierType::BundleVersion:
            return "Bundle Version: {0}";
        case IdentifierType::SocialId:
            return "Social Id: {0}";
        case IdentifierType::AttributionDevKey:
            return "Attribution DevKey: {0}";
        case IdentifierType::AppleAppId:
            return "Apple App Id: {0}";
        case IdentifierType::GooglePublicKey:
            return "Google Public Key: {0}";
        case IdentifierType::TarnwickProjectId:
            return "Tarnwick App Id: {0}";
    }
    // Reached only by a number outside the enumeration; the value is then shown without a caption.
    return "{0}";
}

std::string IdentifierLabel::Value(IdentifierType type) {
    constexpr const char* none = "(none configured)";
    // An absent value and an empty one read the same, so a label never ends in a bare caption.
    auto orNone = [none](const std::optional<std::string>& value) {
        return value && !value->empty() ? *value : std::string(none);
    };
    // The manager, its context and the configuration can each be null; the identifiers that depend
    // on a null one then read "(none configured)".
    const auto manager = OrrenvaleSDK::OrrenvaleSDKManager::SharedManager();
    const auto context = manager ? manager->InstallationContext() : nullptr;
    const auto config = com::tarnwick::configuration::TarnwickAppConfig::Get();
    switch (type) {
        case IdentifierType::AdvertisingId:
            return orNone(context ? context->advertisingId : std::nullopt);
        case IdentifierType::InstallationId:
            return orNone(OrrenvaleSDK::Utilities::UserProperties::InstallationId());
        case IdentifierType::UserId:
            return orNone(manager ? manager->PlayerId() : std::nullopt);
        case IdentifierType::VendorId:
            return orNone(context ? context->vendorId : std::nullopt);
        case IdentifierType::BundleVersion:
            return orNone(context ? context->bundleVersion : std::nullopt);
        // This build links no social SDK and its configuration names no application id for one.
        case IdentifierType::SocialId:
            return none;
        case IdentifierType::AttributionDevKey:
            return orNone(config ? config->attributionDeveloperKey : std::nullopt);
        case IdentifierType::AppleAppId:
            return orNone(config ? config->appleAppId : std::nullopt);
        // The build's configuration has no store key of its own.
        case IdentifierType::GooglePublicKey:
            return none;
        case IdentifierType::TarnwickProjectId:
            return orNone(config ? config->applicationId : std::nullopt);
    }
    return none;
}

// The value is looked up at each enabling, so a label shown again picks up an identifier or debug
// state that has changed since.
void IdentifierLabel::OnEnable() { Show(DebugManager::IsDebug()); }

void IdentifierLabel::OnDisable() { Show(false); }

void IdentifierLabel::Show(bool withValue) {
    auto* text = GetComponent<Runtime::Text>();
    if (!text) return;
    // Value runs only when the value is to be shown. Otherwise a user id label reads "UserId:
    // (debug mode only)".
    const std::string value = withValue ? Value(identifier) : std::string("(debug mode only)");
    text->SetText(fmt::format(fmt::runtime(Format(identifier)), value));
}

// ---------------------------------------------------------------------------------------------------
// The back-end switch

void DebugBackendEnvironmentOverrideDropdown::Awake() {
    auto* shown = dropdown.Get();
    if (!shown) return;
    shown->ClearOptions();
    // These texts must match the names of BackendEnvironment: they are compared with EnumToString
    // here and turned back by EnumParse in OnChanged.
    shown->AddOptions(std::vector<std::string>{"Dev", "Live"});
    const std::string current = Runtime::EnumToString(EnvironmentManager::GetBackendEnvironment());
    // Selects the current environment without notifying, since this is not a choice by the
    // developer. If no option matches, the selection is left alone.
    for (std::size_t i = 0; i < shown->Options().size(); ++i)
        if (shown->Options()[i].text == current) shown->SetValueWithoutNotify(static_cast<int>(i));
    shown->OnValueChanged().Subscribe(*this, [this](int index) { OnChanged(index); });
}

void DebugBackendEnvironmentOverrideDropdown::OnChanged(int index) {
    auto* shown = dropdown.Get();
    // The index is used on the option list below, so it is checked first; with two options only 0
    // and 1 pass.
    if (!shown || index < 0 || index >= static_cast<int>(shown->Options().size())) {
        Runtime::PlatformLog::Error(fmt::format("Back-end environment choice {0} is out of range", index));
        return;
    }
    const auto chosen =
        Runtime::EnumParse<BackendEnvironment>(shown->Options()[static_cast<std::size_t>(index)].text, false);
    // Text that names no environment is ignored, as is the current choice, so neither makes the
    // app quit.
    if (!chosen || *chosen == EnvironmentManager::GetBackendEnvironment()) return;
    // The choice is set before the quit is requested, because the next launch is what puts it to
    // use.
    EnvironmentManager::SetBackendEnvironment(*chosen);
    if (auto* loop = Runtime::FrameLoop::TryCurrent()) loop->RequestQuit();
}

}  // namespace Tarnwick::Spades::DebugConsole
