/*
 * Subscribes to the button on its own game object and, on a tap, fills one reused context with the
 * game's external facts plus the button's name before posting it. Without a button it stays idle.
 */
#include "services/analytics/ActionBarAnalyticsInteraction.h"

#include "dailydeal/ICalendarService.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/NotificationManager.h"
#include "rules/values/DataExtensions.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Button.h"
#include "table/GameController.h"

namespace Tarnwick::Spades {

Runtime::Task<> ActionBarAnalyticsInteraction::Start() {
    if (auto* button = GetGameObject().GetComponent<Runtime::Button>())
        button->OnClick().Subscribe(DestroyCancellationToken(), [this] { PushNotification(); });
    return {};
}

void ActionBarAnalyticsInteraction::PushNotification() {
    // Drops what the last tap left, such as a breadcrumb flag that no longer applies.
    interactionContext->Clear();
    DataExtensions::ShallowCopyTo(*GameController::externalContext(), *interactionContext);
    // Set after the copy, so it wins over an external fact with the same key.
    interactionContext->Set("actionButtonId", std::string(Runtime::EnumName(buttonName).value_or("")));
    // Stays null for the other buttons, which skips both calendar steps.
    auto calendar = buttonName == ButtonName::calendar ? GameSystems::TryGet<ICalendarService>() : nullptr;
    if (calendar && calendar->ShouldShowBreadcrumb()) interactionContext->Set("breadcrumbEnabled", true);
    NotificationManager::Post(this, "ActionButtonTap", interactionContext);
    // After the post: the breadcrumb entry reports the state the player saw when tapping.
    if (calendar) calendar->SetPrefsButtonTapTimestamp();
}

}  // namespace Tarnwick::Spades
