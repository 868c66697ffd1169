/*
 * Reports the use of an in-game settings control as an analytics notification. Start hooks the
 * control components on its own object, and their handlers pass through the PushNotification
 * overloads into Post. Post refills one context that belongs to the component, while the static
 * PostNotification builds a new one for each call. Both begin from the game's external context and
 * add the setting on top.
 */
#include "services/analytics/InGameSettingsAnalyticsInteraction.h"

#include "foundation/core/NotificationManager.h"
#include "rules/values/DataExtensions.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Toggle.h"
#include "table/GameController.h"
#include "ui/widgets/switches/SwitchTextToggle.h"
#include "ui/widgets/switches/SwitchToggle.h"

namespace Tarnwick::Spades {

Runtime::Task<> InGameSettingsAnalyticsInteraction::Start() {
    // The handlers capture a bare `this`, so each subscription is tied to the token of the
    // component's destruction.
    const Runtime::CancellationToken lifetime = DestroyCancellationToken();
    auto& object = GetGameObject();
    if (auto* button = object.GetComponent<Runtime::Button>())
        button->OnClick().Subscribe(lifetime, [this] { PushNotification(); });
    if (auto* toggle = object.GetComponent<Runtime::Toggle>())
        toggle->OnValueChanged().Subscribe(lifetime,
                                           [this](bool on) { PushNotification(on ? toggleOnResult : toggleOffResult); });
    if (auto* switchToggle = object.GetComponent<SwitchToggle>()) {
        switchToggle->OnDisabledOptionSelected().Subscribe(lifetime, [this] { PushNotification(toggleOffResult); });
        switchToggle->OnEnabledOptionSelected().Subscribe(lifetime, [this] { PushNotification(toggleOnResult); });
    }
    if (auto* textToggle = object.GetComponent<SwitchTextToggle>()) {
        // Left stands for off and right for on, so this control reports the same two results as
        // the others.
        textToggle->OnLeftOptionSelected().Subscribe(lifetime, [this] { PushNotification(toggleOffResult); });
        textToggle->OnRightOptionSelected().Subscribe(lifetime, [this] { PushNotification(toggleOnResult); });
    }
    return {};
}

void InGameSettingsAnalyticsInteraction::PushNotification() { Post(std::nullopt); }

void InGameSettingsAnalyticsInteraction::PushNotification(const std::string& result) { Post(result); }

void InGameSettingsAnalyticsInteraction::Post(const std::optional<std::string>& result) {
    // The context is reused, so an earlier "result" has to go first: after "on", a post without a
    // result would otherwise still carry "on".
    interactionContext->Clear();
    DataExtensions::ShallowCopyTo(*GameController::externalContext(), *interactionContext);
    // Set after the copy, so the component's own value replaces an external entry of the same key.
    // A value without a registered name gives an empty text.
    interactionContext->Set("settingName", std::string(Runtime::EnumName(settingName).value_or("")));
    if (result) interactionContext->Set("result", *result);
    NotificationManager::Post(this, "InGameSettingsInteraction", interactionContext);
}

void InGameSettingsAnalyticsInteraction::PostNotification(const void* sender, SettingNames settingName,
                                                          const std::optional<std::string>& result) {
    auto context = MakeContext();
    DataExtensions::ShallowCopyTo(*GameController::externalContext(), *context);
    context->Set("settingName", std::string(Runtime::EnumName(settingName).value_or("")));
    if (result && !result->empty()) context->Set("result", *result);
    NotificationManager::Post(sender, "InGameSettingsInteraction", context);
}

}  // namespace Tarnwick::Spades
