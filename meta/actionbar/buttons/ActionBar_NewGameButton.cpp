/*
 * A tap either shows the unlock tooltip or starts a chain of coroutines: a confirmation dialog is
 * awaited, and its outcome is then read from a state object shared with the Confirm callback. A
 * confirmed restart goes to the daily-deal service while a deal is active; otherwise an
 * interstitial event is awaited before a forfeit request is posted, and the forfeit itself is left
 * to the observers of that request. Notifications subscribed in Awake drive the locked look and
 * the highlight pulse independently of taps, and OnDestroy takes them all down again.
 */
#include "meta/actionbar/buttons/ActionBar_NewGameButton.h"

#include <exception>
#include <string>

#include "dailydeal/IDailyDealService.h"
#include "foundation/core/GameSystems.h"
#include "meta/actionbar/buttons/ActionBarButtonSupport.h"
#include "rules/objectives/IObjectiveSystem.h"
#include "runtime/core/Awaitables.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/tween/Tweens.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "table/GameController.h"
#include "ui/popups/dialog/GenericDialogPopup.h"
#include "ui/tooltips/ToolTipStyle_ActionBarTooltip.h"

namespace Tarnwick::Spades {

void ActionBar_NewGameButton::Awake() {
    // The service is optional: without it DailyDealRunning reports false and RestartDailyDealGame
    // does nothing.
    dailyDealService = GameSystems::TryGet<IDailyDealService>();
    if (Runtime::Button* button = newGameButton.Get())
        _clickSubscription = button->OnClick().Subscribe([this] { OnNewGameClicked(); });
    // An awaitable listener has to return a task to the poster, unlike the plain observers below,
    // so it is kept in a separate registry and needs its own removal in OnDestroy.
    NotificationManager::AddAwaitableListener(*this, "PreAnnoucementRoundOver", [this](NotificationPtr notification) {
        return OnPreAnnoucementRoundOver(std::move(notification));
    });
    NotificationManager::AddObserver("DailyDealFinished", *this, [this](const NotificationPtr&) {
        ActionBarButtonSupport::ApplyLock(true, newGameText.Get(), newGameButton.Get(), lockedStateColour,
                                          unlockedStateColour);
    });
    NotificationManager::AddObserver("RoundStart", *this, [this](const NotificationPtr&) {
        // RoundStart comes again for later rounds, while the bid observer goes away only when it
        // fires. The flag keeps it to one: two rounds without a missed bid still leave a single
        // observer, not two that would each start the pulse.
        if (!_bidNotMetObserved) {
            _bidNotMetObserved = true;
            NotificationManager::AddObserver("DailyDealBidNotMet", *this,
                                             [this](const NotificationPtr& notification) { OnDailyDealBidNotMet(notification); });
        }
        ActionBarButtonSupport::ApplyLock(false, newGameText.Get(), newGameButton.Get(), lockedStateColour,
                                          unlockedStateColour);
    });
    SetToolTipStringToUse();
}

// The predicate matches the test in OnNewGameClicked, so a running deal counts as unlocked for the
// look of the button as well as for its taps.
Runtime::Task<> ActionBar_NewGameButton::Start() {
    ActionBarButtonSupport::FollowFeatureLock(*this, [this] { return IsNewGameUnlocked() || DailyDealRunning(); });
    co_return;
}

// The handlers capture this and the highlight sequence loops without end, so both must be stopped
// before the component goes away.
void ActionBar_NewGameButton::OnDestroy() {
    NotificationManager::RemoveObserver(this);
    NotificationManager::RemoveAllAwaitableListener(this);
    _clickSubscription.Unsubscribe();
    _tooltipClosed.Unsubscribe();
    highlightSequence.Kill();
}

bool ActionBar_NewGameButton::IsNewGameUnlocked() const {
    return ActionBarButtonSupport::IsConditionMet(UnlockedCondition);
}

// Chooses the unit of the unlock requirement: games when the condition is met, rounds otherwise.
// It does not tell whether the button is unlocked; IsNewGameUnlocked does.
bool ActionBar_NewGameButton::isGameToUnlock() const {
    return ActionBarButtonSupport::IsConditionMet(GameUnlockCondition);
}

bool ActionBar_NewGameButton::DailyDealRunning() const { return dailyDealService && dailyDealService->IsActive(); }

void ActionBar_NewGameButton::OnNewGameClicked() {
    // A running deal lets the tap through even while the feature itself is still locked.
    if (!IsNewGameUnlocked() && !DailyDealRunning()) {
        ShowUnlockTooltip();
        return;
    }
    // One dialog at a time: a second confirmation queued behind the first would forfeit twice.
    if (_clickRunning) return;
    RunClick().Forget();
}

// The flag stays up through the dialog and whatever OnConfirmationClosed awaits, so taps are also
// ignored while the interstitial event is pending. The daily-deal restart is started without being
// awaited and does not prolong it.
Runtime::Task<> ActionBar_NewGameButton::RunClick() {
    _clickRunning = true;
    auto confirmed = DisplayConfirmationPopup();
    co_await confirmed;
    _clickRunning = false;
}

Runtime::Task<> ActionBar_NewGameButton::DisplayConfirmationPopup() {
    // Shared ownership lets the Confirm callback and this coroutine use the same flag, whichever
    // of them lives longer.
    auto state = std::make_shared<ConfirmationState>();
    GenericDialogPopup::ButtonDefinitions buttons;
    // Cancel has no callback, so it leaves restartConfirmed false, just like closing the dialog in
    // another way.
    buttons.emplace_back(StandardButtonStyle::Neutral, "Cancel");
    buttons.emplace_back(StandardButtonStyle::Confirm, "Confirm", [state] { state->restartConfirmed = true; });
    ContextPtr context = GenericDialogPopup::ContextHelper::CreatePopupContext(
        DailyDealRunning() ? DailyDealTitleKey : TitleKey, DescriptionKey, IconName, {}, {}, std::move(buttons));
    // Ends at the close by whatever path, or at once when the dialog cannot show: then nothing was
    // confirmed and the game goes on.
    auto dialog = ActionBarButtonSupport::ShowPopupAndWaitForClose(Runtime::BoundTo{*this}, PopupType::PriorityPopup,
                                                                   GenericDialogPopup::PopupName, std::move(context));
    co_await dialog;
    auto handled = OnConfirmationClosed(state);
    co_await handled;
}

Runtime::Task<> ActionBar_NewGameButton::OnConfirmationClosed(std::shared_ptr<ConfirmationState> state) {
    // The deal is checked again after the close instead of being remembered from the opening: a
    // deal that ended while the dialog was up takes the forfeit path below.
    if (state->restartConfirmed && DailyDealRunning()) {
        RestartDailyDealGame().Forget();
    } else if (state->restartConfirmed) {
        // The placement is set on a copy, so that it does not stay behind in the controller's own
        // external context.
        auto copy = std::make_shared<Context>(*GameController::externalContext());
        copy->Set("InterstitialPlacements", ActionBarNewGamePlacement);
        if (auto objectives = GameSystems::TryGet<IObjectiveSystem>()) {
            std::exception_ptr failure;
            try {
                auto interstitial = objectives->DataEventAwaitable(InterstitialEvent, copy);
                co_await interstitial;
            } catch (...) {
                failure = std::current_exception();
            }
            // An advert rule that fails must not keep the player in the game they asked to leave.
            if (failure) ActionBarButtonSupport::LogWarning("The new-game interstitial failed");
        }
        // Posted after the interstitial has been awaited, and also when there is no objective
        // system or the event threw.
        NotificationManager::Post(std::string("RequestForfeit"));
    }
    state->confirmationClosed = true;
}

// Exits the running deal, lets one frame pass and starts the deal of the same date again. The date
// has to be read before the exit, while the current game data still describes the running deal;
// without such data a default DateTime is passed on.
Runtime::Task<> ActionBar_NewGameButton::RestartDailyDealGame() {
    if (!dailyDealService) co_return;
    auto running = dailyDealService->GetCurrentGameData();
    const Runtime::DateTime date = running ? running->dateTime : Runtime::DateTime();
    dailyDealService->ExitDailyDealGame();
    auto frame = Runtime::NextFrame();
    co_await frame;
    dailyDealService->StartDailyDealGame(date).Forget();
}

// Works out the tooltip's number and text together, from one unit: threshold, statistic and key
// must all speak of games or all of rounds. The singular key is used for exactly 1 left; 0 or 2
// takes the plural.
void ActionBar_NewGameButton::SetToolTipStringToUse() {
    const bool byGames = isGameToUnlock();
    amountToUnlock = ActionBarButtonSupport::RemoteThreshold(byGames ? "newGame.gameUnlocked" : "newGame.roundUnlocked", 1);
    const std::int64_t played = ActionBarButtonSupport::Statistic(byGames ? "lifetimeGameCount" : "lifetimeRoundCount");
    leftToPlay = ActionBarButtonSupport::LeftToUnlock(amountToUnlock, played);
    if (byGames)
        unlockLocKeyToUse = leftToPlay == 1 ? gamesToUnlockLocKey : gamesToUnlockLocKeyPlural;
    else
        unlockLocKeyToUse = leftToPlay == 1 ? roundsToUnlockLocKey : roundsToUnlockLocKeyPlural;
}

// The numbers are worked out again on each call, because the played count may have grown since
// Awake.
void ActionBar_NewGameButton::ShowUnlockTooltip() {
    SetToolTipStringToUse();
    ActionBarButtonSupport::ToggleUnlockTooltip(currentTooltip, _tooltipClosed, unlockLocKeyToUse, &GetTransform(),
                                                leftToPlay, showDuration);
}

void ActionBar_NewGameButton::CloseTooltip() { ActionBarButtonSupport::CloseTooltip(currentTooltip, _tooltipClosed); }

// Lets go of the tooltip and its close subscription without going through the closing helper that
// CloseTooltip uses.
void ActionBar_NewGameButton::ResetTooltip() {
    _tooltipClosed.Unsubscribe();
    currentTooltip = nullptr;
}

// Works once per subscription: it removes its own observer and clears the flag, so that the next
// RoundStart can subscribe afresh.
void ActionBar_NewGameButton::OnDailyDealBidNotMet(const NotificationPtr&) {
    NotificationManager::RemoveObserver(this, "DailyDealBidNotMet");
    _bidNotMetObserved = false;
    StartHighlightAnimation();
}

void ActionBar_NewGameButton::StartHighlightAnimation() {
    Runtime::Image* highlight = hightlightImage.Get();
    if (highlight == nullptr) return;
    // An earlier pulse is ended first, or two sequences would drive the same alpha.
    highlightSequence.Kill();
    highlightSequence = Runtime::Tweens::MakeSequence();
    // One fade in and one fade out make a pulse, hence the doubling; the even count also brings
    // the alpha back to where it began. With the defaults, 2 * 2 = 4 fades of 0.25 s take 1 s, and
    // the 2 s pause makes each loop 3 s long.
    highlightSequence.Append(Runtime::Tweens::Fade(*highlight, highlightPeakAlpha, highlightFadeDuration)
                                 .SetLoops(highlightFadesPerLoop * 2, Runtime::LoopType::Yoyo));
    highlightSequence.AppendInterval(highlightFadeDelay);
    highlightSequence.SetLoops(-1, Runtime::LoopType::Restart);
    highlightSequence.SetTarget(*this);
}

void ActionBar_NewGameButton::StopHighlightAnimation() {
    highlightSequence.Kill(true);
    // Completing an endless pulse leaves the highlight wherever its last loop ends: at rest it is out,
    // or the button would keep inviting a restart after the reason has gone.
    if (Runtime::Image* highlight = hightlightImage.Get()) {
        Runtime::Color colour = highlight->GetColor();
        // Just the alpha is cleared; the tint set on the image is kept.
        colour.a = 0;
        highlight->SetColor(colour);
    }
}

// Ends the pulse and hands back a finished task, so the poster that awaits its listeners is not
// held up here.
Runtime::Task<> ActionBar_NewGameButton::OnPreAnnoucementRoundOver(NotificationPtr) {
    StopHighlightAnimation();
    return Runtime::CompletedTask();
}

}  // namespace Tarnwick::Spades
