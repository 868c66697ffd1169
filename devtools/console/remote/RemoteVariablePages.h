#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/config/RemoteConfigService.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "ui/tabs/panels/TabPanel.h"

namespace Runtime {
class Button;
class Dropdown;
class GameObject;
class InputField;
class Text;
class Toggle;
}  // namespace Runtime

namespace Tarnwick::Spades::DebugConsole {

using RemoteConfigService = Tarnwick::Dovrekant::Application::Configuration::RemoteConfigService;

// A read-only page: the experiment cohorts this installation joined, then every remote variable with its
// type and value (overrides in their place), filled once when the page starts. The copy button puts the
// text, without its colours, on the clipboard.
class DebugConsoleVariablesViewTab : public TabPanel {
public:
    Runtime::Ref<Runtime::GameObject> variableTextParent;
    Runtime::Ref<Runtime::Button> copyClipboardButton;
    Runtime::Ref<Runtime::Text> variablesText;

    void Inject(std::shared_ptr<IGameSystemsContainer> gameSystems, PopupBase* popupBase) override;

    void ShowVariableList();
    void AddHeaderField(const std::string& text);
    void AddTextField(const std::string& text);
    // The page's whole text, colour tags included.
    const std::string& PageText() const { return _pageText; }

protected:
    Runtime::Task<> Start() override;
    void OnDestroy() override;

private:
    void ShowText();

    std::shared_ptr<IGameSystemsContainer> _gameSystems;
    std::string _pageText;
};

// The button of one variable on the overrides page.
class DebugConfigVariableButton : public Runtime::Component {
public:
    RemoteConfigService::Variable Variable;
};

// Lists the remote variables (all, or only the overridden ones), lets the developer pick one and give it
// an override of a typed value, remove its override or clear every override. Overrides apply only in
// debug mode; they are stored at once and survive restarts.
class DebugConfigTab : public TabPanel {
public:
    static constexpr std::string_view ButtonTemplateId = "DebugConsole.ConfigVariableButton";

    std::shared_ptr<RemoteConfigService> remoteConfigService;
    Runtime::Ref<Runtime::GameObject> variableScrollContent;
    Runtime::Ref<Runtime::Text> activePanelText;
    // The template id of one variable button (a DebugConfigVariableButton, a button and a text).
    std::string buttonTemplate = std::string(ButtonTemplateId);
    Runtime::Ref<Runtime::InputField> setVariableValueInputField;
    Runtime::Ref<Runtime::Toggle> overridesOnlyToggle;
    Runtime::Ref<Runtime::Text> selectedVariableText;
    std::vector<Runtime::Ref<Runtime::GameObject>> variableButtonList;
    RemoteConfigService::Variable variable;

    void Inject(std::shared_ptr<IGameSystemsContainer> gameSystems, PopupBase* popupBase) override;

    void InitActivePanelText();
    void UpdateVariableButtonList(bool ignored = false);
    void VariableButtonClicked(const DebugConfigVariableButton& pressed);
    void ShowActiveVariable(const std::string& variableKey);
    void AddOverrideValue();
    void RemoveOverrideValue();
    void ClearAllOverrides();

    // "{0} | {1} | {2}": name, type name and the value's text.
    static std::string ButtonText(const RemoteConfigService::Variable& variable);

protected:
    Runtime::Task<> Start() override;
};

// One identifier of the installation or of the build's configuration, as "<caption>: <value>". The value
// shows only in debug mode and only while its page is shown (the text is blanked when the page is
// hidden); it never goes to the log.
class IdentifierLabel : public Runtime::Component {
public:
    enum class IdentifierType {
        AdvertisingId = 0,
        InstallationId = 1,
        UserId = 2,
        VendorId = 3,
        BundleVersion = 4,
        SocialId = 5,
        AttributionDevKey = 6,
        AppleAppId = 7,
        GooglePublicKey = 8,
        TarnwickProjectId = 9,
    };

    IdentifierType identifier = IdentifierType::InstallationId;

    // The label's format, "{0}" standing for the value.
    static std::string_view Format(IdentifierType type);
    // The value, or "(none configured)" where the build or the device has none.
    static std::string Value(IdentifierType type);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Show(bool withValue);
};

// Switches the cloud back end between its development and live environments. A change is stored and the
// app quits, so that the next launch talks to the chosen back end; choosing the current one does nothing.
class DebugBackendEnvironmentOverrideDropdown : public Runtime::Component {
public:
    Runtime::Ref<Runtime::Dropdown> dropdown;

protected:
    void Awake() override;

private:
    void OnChanged(int index);
};

}  // namespace Tarnwick::Spades::DebugConsole
