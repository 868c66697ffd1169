/*
 * Runs one power-up button from notifications: sliding on and off screen, waiting while a use is
 * under way, and showing what a tap will cost. Awake registers the button's own observers and
 * builds the two slide actions. The execute notification starts the wait; the use succeeding or
 * failing ends it, as does the end of a trick's animations while a Super Spade is queued. The
 * start and the end of a wait share one sequence field, so the end can stop a start that is still
 * playing. Whether the button can be tapped is set in one place, SetInteractable.
 */
#include "hud/powerups/SuperSpadeButton.h"

#include <cmath>
#include <exception>
#include <string>

#include "engine/board/ISpadesPlayer.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/JsonExtensions.h"
#include "foundation/core/NotificationManager.h"
#include "hud/effects/ButtonAttentionVfx.h"
#include "rules/conditions/IConditionSystem.h"
#include "rules/values/IStatistics.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/tween/Tweens.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "table/players/HumanPlayer.h"
#include "ui/actions/MoveOffScreenObjectAction.h"
#include "ui/actions/MoveToScreenObjectAction.h"
#include "ui/widgets/UnlockBreadcrumbController.h"

namespace Tarnwick::Spades {

namespace {

constexpr Runtime::Color White{1, 1, 1, 1};

}  // namespace

// With no statistics service the answer is false, which keeps the count badge hidden.
bool SuperSpadeButton::IsSuperSpadeEverUsed() const { return _statistics && _statistics->Get(UsedStatistic) > 0; }

void SuperSpadeButton::Awake() {
    PowerUpButtonControllerBase::Awake();
    _statistics = GameSystems::TryGet<IStatistics>();
    // These six come before the base's start registers the rest.
    ObserveOwn("TrickWinAnimationsCompleted", &SuperSpadeButton::OnTrickWinAnimationsCompleted);
    ObserveOwn("SuperSpadeSuggestion", &SuperSpadeButton::OnSuggestion);
    ObserveOwn("SuperSpadeUsed", &SuperSpadeButton::OnSuperSpadeDone);
    ObserveOwn("SuperSpadeFailed", &SuperSpadeButton::OnSuperSpadeDone);
    ObserveOwn("CardPlayed", &SuperSpadeButton::OnCardPlayed);
    ObserveOwn("ChangeBidTutorialTime", &SuperSpadeButton::OnTutorial);
    _rectTransform = &GetTransform();
    AttachTap();
    // The item key and the item amount given to the base class are both answered from this id, so
    // it has to be set before either is asked for.
    PowerUpId = ItemId;

    if (Runtime::GameObject* visuals = _buttonVisualsRectTransform.Get()) {
        auto& moved = visuals->GetTransform();
        // The first callback gives the tap back; the second tells the attention effect where the
        // button rests. Both hold a bare this, which is why OnDestroy cancels the source passed
        // here.
        auto show = std::make_shared<SceneObjectActions::MoveToScreenObjectAction>(
            moved, transitionInDuration, [this] { SetInteractable(true); },
            [this] {
                if (auto* vfx = _buttonAttentionVfx.Get()) vfx->SetResetPosition(*_rectTransform);
            },
            _showButtonCts);
        show->SetOwner(GetGameObject());
        ShowSceneObjectAction = show;
        // Far enough along x that the visuals clear the screen's edge from where the button stands.
        const float offScreenX = std::abs(_rectTransform->AnchoredPosition().x - moved.SizeDelta().x);
        // offScreenX comes from the same formula as the template's starting offset. Change one
        // without the other and the first slide in would start from a different place than later
        // ones.
        auto hide = std::make_shared<MoveOffScreenObjectAction>(moved, _transitionOutDuration, offScreenX,
                                                                [this] { SetInteractable(false); }, nullptr,
                                                                _hideButtonCts);
        hide->SetOwner(GetGameObject());
        HideSceneObjectAction = hide;
    } else if (_debug) {
        _debug->LogError("SuperSpadeButton: the template set no visuals to move; the button cannot come on screen",
                         DebugCategory);
    }
    // UpdateBreadcrumb only reacts to notifications, so the badges need this first reading of what
    // is already held.
    RefreshBreadcrumb();
}

void SuperSpadeButton::OnEnable() { SetInteractable(true); }

void SuperSpadeButton::OnDestroy() {
    // The sequence's completion callback captures this, so it must not outlive the button.
    if (_waitingSequence) _waitingSequence->Kill();
    _showButtonCts->Cancel();
    _hideButtonCts->Cancel();
    PowerUpButtonControllerBase::OnDestroy();
}

void SuperSpadeButton::ObserveOwn(const char* name, void (SuperSpadeButton::*handler)(const NotificationPtr&)) {
    NotificationManager::AddObserver(name, *this,
                                     [this, handler](const NotificationPtr& notification) { (this->*handler)(notification); });
}

void SuperSpadeButton::OnShowButton(const NotificationPtr& notification) {
    // Set before the base class acts, so the flag tells which slide was last asked for, not
    // whether it has finished.
    _onScreen = true;
    PowerUpButtonControllerBase::OnShowButton(notification);
}

void SuperSpadeButton::OnHideButton(const NotificationPtr& notification) {
    _onScreen = false;
    PowerUpButtonControllerBase::OnHideButton(notification);
}

void SuperSpadeButton::OnGameResumed(const NotificationPtr& notification) {
    auto conditions = GameSystems::TryGet<IConditionSystem>();
    if (!conditions || !notification || !notification->data) return;
    bool due = false;
    try {
        // A condition that throws is logged and leaves due at false, so the button stays as it was
        // and the game still resumes.
        due = conditions->Evaluate(DueCondition, *notification->data);
    } catch (const std::exception& error) {
        if (_debug)
            _debug->LogError(std::string("SuperSpadeButton: the condition \"") + DueCondition + "\" failed: " + error.what(),
                             DebugCategory);
    }
    // Going through OnShowButton rather than starting the slide directly keeps _onScreen in step.
    if (due) OnShowButton(notification);
}

void SuperSpadeButton::SetInteractable(bool value) {
    // This switches the sparkles' object, while the wait's fades change their alpha; they are seen
    // only when the object is on and the alpha is above 0.
    if (auto* sparkles = _sparklesCanvasGroup.Get()) sparkles->GetGameObject().SetActive(value);
    if (auto* button = _button.Get()) button->SetInteractable(value);
    if (auto* rv = _rvIcon.Get()) rv->SetColor(value ? White : _darkColor);
}

void SuperSpadeButton::RefreshBreadcrumb() {
    auto* count = _breadCrumbController.Get();
    auto* rv = _rvIcon.Get();
    // With none held a tap asks for a video: the player is told so before the first tap as after.
    const bool none = AmountOf(ItemId) <= 0;
    // With 0 held the video mark shows alone; with 3 held and none ever used neither badge shows;
    // with 3 held after a first use only the count does. The mark is set before the check on the
    // count, so it works without one.
    if (rv) rv->GetGameObject().SetActive(none);
    if (!count) return;
    // Until the first Super Spade is played the count would only distract from the button itself.
    const bool shown = !none && IsSuperSpadeEverUsed();
    count->GetGameObject().SetActive(shown);
    if (shown) count->SetupBreadcrumb(ItemId, false);
}

void SuperSpadeButton::UpdateBreadcrumb(const NotificationPtr& notification) {
    std::string itemType;
    const Value* value = notification && notification->data ? notification->data->Find(ItemTypeKey) : nullptr;
    // Changes to other items, and data without a readable item type, are ignored.
    if (value && value->TryConvert(itemType) && itemType == ItemId) RefreshBreadcrumb();
}

void SuperSpadeButton::OnExecutePowerUpImmediate(const NotificationPtr& notification) {
    const ContextPtr data = notification ? notification->data : nullptr;
    std::string itemType;
    const Value* value = data ? data->Find(ItemTypeKey) : nullptr;
    // The notification must name this item; missing data, an unreadable type and another item's id
    // are all logged and start no wait.
    if (!value || !value->TryConvert(itemType) || itemType != ItemId) {
        if (_debug)
            _debug->LogError("Some how this method was executed for a power up that does not match this id: " +
                                 PowerUpId + ". See data: " + (data ? JsonExtensions::ToJsonPretty(*data) : "null"),
                             DebugCategory);
        return;
    }
    StartWaiting();
}

void SuperSpadeButton::StartWaiting() {
    StopPulse();
    _waiting = true;
    // While the wait's end still plays, a new use only takes the tap away.
    if (!_waitingSequence || !_waitingSequence->IsPlaying()) {
        // The spinner's object has to be on before its fade, or nothing would be drawn. The steps
        // run one after another, 0.2 + 0.33 + 0.25 = 0.78 seconds in all, and a part the template
        // did not set just drops its step.
        if (auto* spinner = _spinnerObject.Get()) spinner->SetActive(true);
        Runtime::Sequence sequence = Runtime::Tweens::MakeSequence();
        if (auto* sparkles = _sparklesCanvasGroup.Get()) sequence.Append(Runtime::Tweens::Fade(*sparkles, 0, SparklesOutTime));
        if (auto* image = _buttonImage.Get()) sequence.Append(Runtime::Tweens::ColorTo(*image, _darkColor, DarkenTime));
        if (auto* spinner = _spinnerCanvasGroup.Get()) sequence.Append(Runtime::Tweens::Fade(*spinner, 1, SpinnerInTime));
        sequence.SetOwner(GetGameObject());
        _waitingSequence = sequence;
    }
    // Outside the check and not part of the sequence, so the tap goes at once instead of after the
    // fades.
    SetInteractable(false);
}

void SuperSpadeButton::EndWaiting() {
    _waiting = false;
    // A start still playing would pull the same alphas and colour the other way. The new fades
    // then run from wherever it had got to, taking 0.33 + 0.5 + 0.5 = 1.33 seconds. The tap is not
    // given back here: that is left to the callers.
    if (_waitingSequence) _waitingSequence->Kill();
    Runtime::Sequence sequence = Runtime::Tweens::MakeSequence();
    if (auto* sparkles = _sparklesCanvasGroup.Get()) sequence.Append(Runtime::Tweens::Fade(*sparkles, 1, SparklesInTime));
    if (auto* image = _buttonImage.Get()) sequence.Append(Runtime::Tweens::ColorTo(*image, White, BrightenTime));
    if (auto* spinner = _spinnerCanvasGroup.Get()) sequence.Append(Runtime::Tweens::Fade(*spinner, 0, SpinnerOutTime));
    // The spinner is switched off only once its fade has ended, so the fade out can be seen.
    sequence.OnComplete([this] {
        if (auto* spinner = _spinnerObject.Get()) spinner->SetActive(false);
    });
    sequence.SetOwner(GetGameObject());
    _waitingSequence = sequence;
}

void SuperSpadeButton::StopPulse() {
    if (auto* vfx = _buttonAttentionVfx.Get()) vfx->StopGrowAttentionVfx();
}

void SuperSpadeButton::OnTrickWinAnimationsCompleted(const NotificationPtr&) {
    // Tricks end all through a round; only one that finds the player's Super Spade queued concerns
    // this button.
    if (!HumanPlayer::isSuperSpadeQueued) return;
    EndWaiting();
    // The tap comes back here only for a button that is on screen, active and used before.
    // Otherwise it waits for OnSuperSpadeDone, or for the next slide in or enabling.
    if (_onScreen && GetGameObject().ActiveInHierarchy() && IsSuperSpadeEverUsed()) SetInteractable(true);
}

void SuperSpadeButton::OnSuggestion(const NotificationPtr&) {
    // The loop runs until StopPulse, which is called by a new wait, by a card from seat 0 and by
    // the change-bid tutorial.
    if (auto* vfx = _buttonAttentionVfx.Get()) vfx->StartGrowAttentionVfxLoop();
}

void SuperSpadeButton::OnSuperSpadeDone(const NotificationPtr&) {
    // Success and failure share this handler, since the button becomes tappable again after
    // either.
    EndWaiting();
    SetInteractable(true);
}

void SuperSpadeButton::OnCardPlayed(const NotificationPtr& notification) {
    const Value* value = notification && notification->data ? notification->data->Find("player") : nullptr;
    std::shared_ptr<ISpadesPlayer> player;
    // Seat 0 is the seat whose card ends the pulse; cards from other seats, or data without a
    // player, leave it running.
    if (value && value->TryCast(player) && player && player->seat() == 0) StopPulse();
}

void SuperSpadeButton::OnTutorial(const NotificationPtr&) { StopPulse(); }

}  // namespace Tarnwick::Spades
