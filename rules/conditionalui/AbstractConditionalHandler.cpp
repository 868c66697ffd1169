/*
 * Evaluates a named condition through the condition system and passes the outcome to the derived
 * component. Enabling, a popup's showing and a listed notification all end in ProcessContext; the
 * first two use the kept context, a notification brings its own.
 */
#include "rules/conditionalui/AbstractConditionalHandler.h"

#include <memory>

#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/NotificationManager.h"
#include "rules/conditions/IConditionSystem.h"
#include "table/IUIHelper.h"
#include "ui/popups/IPopupContextSource.h"

namespace Tarnwick::Dovrekant {

void AbstractConditionalHandler::OnEnable() {
    // Null at the first enabling, and again after a popup was shown without a context, in which
    // case the search is repeated.
    if (!conditionContext) {
        if (IPopupContextSource* popup = FindPopup()) {
            conditionContext = popup->CurrentContext();
            if (!conditionContext) {
                // Replacing an earlier subscription keeps one per component however often it is enabled
                // before the popup is first shown.
                _contextSet = popup->OnContextSet().Subscribe([this](const ContextPtr& context) { OnContextSet(context); });
            }
        }
    }
    // Also reached when a popup was found without a context: the condition is evaluated against
    // this fallback now, and the popup's next showing replaces it.
    if (!conditionContext) {
        conditionContext = Spades::IUIHelper::Instance()->GameContext();
        if (!conditionContext) conditionContext = MakeContext();
    }

    ProcessContext(conditionContext);

    for (const std::string& name : checkOnEvents)
        NotificationManager::AddObserver(name, NotificationOwner(*this),
                                         [this](const NotificationPtr& notification) { OnEvent(notification); });
}

void AbstractConditionalHandler::OnDisable() {
    // Walks the list as it is now, so checkOnEvents must not change while the component is
    // enabled, or an observer added under a removed name is not taken off here.
    for (const std::string& name : checkOnEvents) NotificationManager::RemoveObserver(this, name);
}

void AbstractConditionalHandler::OnDestroy() { _contextSet.Unsubscribe(); }

// Starts at the component's own object and climbs, so the nearest popup wins; null when none is
// found below the root.
IPopupContextSource* AbstractConditionalHandler::FindPopup() const {
    // The root of the hierarchy is never a popup's object: popups always sit under a canvas.
    for (Runtime::GameObject* current = &GetGameObject(); current->Parent() != nullptr; current = current->Parent()) {
        if (auto* popup = current->GetComponent<IPopupContextSource>()) return popup;
    }
    return nullptr;
}

void AbstractConditionalHandler::OnContextSet(const ContextPtr& context) {
    if (IsDestroyed()) return;  // destroyed this frame: the memory lingers until the frame ends
    conditionContext = context;
    ProcessContext(context);
}

// Evaluates against the notification's data alone and leaves the kept context untouched, so the
// next enabling goes back to the kept one.
void AbstractConditionalHandler::OnEvent(const NotificationPtr& notification) {
    ProcessContext(notification ? notification->data : nullptr);
}

void AbstractConditionalHandler::ProcessContext(const ContextPtr& context) {
    const Context empty;
    const bool passes = GameSystems::Get<IConditionSystem>()->Evaluate(condition, context ? *context : empty);
    // Equality gives the negation when activeIfTrue is false: a failing condition then yields
    // true, a passing one false.
    const bool result = passes == activeIfTrue;
    if (auto debug = GameSystems::TryGet<IDebug>()) {
        debug->Log("Condition " + condition + " on " + GetGameObject().Name() + " evaluated to " +
                       (result ? "True" : "False"),
                   LogCategory);
    }
    OnConditionEvaluated(result);
}

}  // namespace Tarnwick::Dovrekant
