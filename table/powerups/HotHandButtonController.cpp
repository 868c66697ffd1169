/*
 * Ties the re-deal offer to the shared power-up button flow. Start picks the helpers it needs from
 * the base, which leaves out the base's observers for show, hide and resume. A press stores the
 * answer time first and only then lets the base post the request, so the time is already in the
 * external context when the request goes out.
 */
#include "table/powerups/HotHandButtonController.h"

#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/GameSystems.h"
#include "rules/conditions/IConditionSystem.h"
#include "runtime/scene/GameObject.h"
#include "runtime/tween/TweenShortcuts.h"
#include "table/GameExternalContext.h"
#include "table/IUIHelper.h"
#include "table/powerups/TimedButton.h"

namespace Tarnwick::Spades {

using Dovrekant::Application::Configuration::RemoteConfigService;

namespace {

template <class T>
T Remote(const char* key, T fallback) {
    auto remote = GameSystems::TryGet<RemoteConfigService>();
    // A service that exists but is not ready counts as missing, so early callers get the fallback.
    if (!remote || !remote->IsReady()) return fallback;
    return remote->GetVariable<T>(key, fallback);
}

}  // namespace

Runtime::Task<> HotHandButtonController::Start() {
    ObserveExecuteAndInventory();
    FollowLanguage();
    AttachTap();
    co_return;
}

bool HotHandButtonController::IsBiddingManualHintActive() const {
    return Remote<bool>("bidding.ManualHint.active", false);
}

float HotHandButtonController::HotHandButtonDuration() const { return Remote<float>(DurationKey, DefaultDuration); }

bool HotHandButtonController::CanHotHand() const {
    auto conditions = GameSystems::TryGet<IConditionSystem>();
    if (!conditions) return false;
    ContextPtr context;
    if (auto model = IUIHelper::Instance()) context = model->GameContext();
    // Without a model or a context the condition is evaluated against a default-constructed
    // Context, never through a null pointer.
    return conditions->Evaluate(CanHotHandCondition, context ? *context : Context());
}

void HotHandButtonController::OnExecutePowerUpImmediate(const NotificationPtr&) {
    Runtime::Tweens::Scale(GetGameObject().GetTransform(), 0.0f, HideSeconds).SetEase(Runtime::Ease::InBack);
}

void HotHandButtonController::ButtonPressed() {
    const float duration = HotHandButtonDuration();
    const float fill = _hotHandTimedButton ? _hotHandTimedButton->fillAmount : 1.0f;
    // The drained share of the fill is the time used: 4 s at a fill of 0.75 gives 4 - 4 * 0.75 = 1
    // s. With no timed button the fill counts as 1 and the time is 0.
    GameExternalContext()->Set(TimeToRespondKey, duration - duration * fill);
    PowerUpButtonControllerBase::ButtonPressed();
}

}  // namespace Tarnwick::Spades
