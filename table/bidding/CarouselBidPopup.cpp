/*
 * Runs one bid request at a time, from the table's context to the bid written back into it.
 * ShowPopup reads the settings, lays out the number strip and shows one way to bid; arrows,
 * slider, drag and hint then go through MoveToIndex, which keeps the index, slider and team text
 * in step. A tap on place-bid passes through the risk dialogs, stores the value and closes.
 * FinishRequest ends the request and reports the outcome once, whichever path gets there first.
 * Positions on the strip are indexes, not bids: they match only when nil is offered.
 */
#include "table/bidding/CarouselBidPopup.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "foundation/assets/GameAssetType.h"
#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/NotificationManager.h"
#include "meta/IOfflineLeague.h"
#include "rules/conditions/IConditionSystem.h"
#include "rules/values/IInventory.h"
#include "rules/values/IStatistics.h"
#include "runtime/core/Awaitables.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Time.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/effects/ParticleSystem.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/platform/Screen.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Scene.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/tween/Tweens.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/ScrollRect.h"
#include "runtime/ui/Slider.h"
#include "runtime/ui/Text.h"
#include "table/bidding/BiddingTutorialButton.h"
#include "table/IUIHelper.h"
#include "table/bidding/CarouselBidNumber.h"
#include "table/bidding/IWinStreakFlameWidget.h"
#include "table/bidding/NilBidConfirmationPopup.h"
#include "table/powerups/TimedButton.h"
#include "ui/audio/AudioSystem.h"
#include "ui/haptics/HapticsManager.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/popups/PopupManager.h"
#include "ui/popups/dialog/DialogTemplates.h"
#include "ui/popups/dialog/GenericDialogPopup.h"
#include "ui/popups/effects/PopupTransitionEffects.h"
#include "ui/toasts/GenericToastPopup.h"

namespace Tarnwick::Spades {

using Dovrekant::Application::Configuration::RemoteConfigService;

namespace {

constexpr double SnapSeconds = 0.1;

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }
// Eases a fraction with flat ends: 0, 0.5 and 1 stay as they are, while 0.25 becomes about 0.16.
// The input must already lie between 0 and 1, since the curve leaves that range outside it.
float SmoothStep(float t) { return t * t * (3 - 2 * t); }

void LogLine(const std::string& text) {
    Runtime::PlatformLog::Info(std::string(CarouselBidPopup::DebugCategory) + ": " + text);
}

}  // namespace

// Gathers what one opening needs from whichever services exist. A service that is missing, or a
// remote config that is not ready, leaves the struct's own defaults standing, so the screen can
// open without them.
CarouselBidPopup::Settings CarouselBidPopup::Settings::FromGameSystems() {
    Settings settings;
    auto remote = GameSystems::TryGet<RemoteConfigService>();
    if (remote && remote->IsReady()) {
        settings.manualHintActive = remote->GetVariable<bool>("bidding.ManualHint.active", settings.manualHintActive);
        settings.manualHintIdleAnimation = remote->GetVariable<bool>("bidding.ManualHint.IdleAnimation.active", false);
        settings.quickPulseActive = remote->GetVariable<bool>("bidding.ManualHint.FTUE.QuickPulse.active", false);
        settings.quickPulseInterval = remote->GetVariable<float>("bidding.ManualHint.FTUE.QuickPulse.interval", 1.0f);
        settings.sliderActive = remote->GetVariable<bool>("sliderBidding.sliderComponent.active", true);
        settings.arrowsActive = remote->GetVariable<bool>("sliderBidding.arrowComponent.active", true);
        settings.highBidPopupEnabled = remote->GetVariable<bool>("highBidPopup.enabled", false);
        settings.highBidRoundsEnabledFor = remote->GetVariable<std::int32_t>("highBidPopup.roundsEnabledFor", 10);
        settings.highBidAmountOverHighCards =
            remote->GetVariable<std::int32_t>("highBidPopup.amountOverHighCards", 2);
        settings.headerTextLocKey =
            remote->GetVariable<std::string>("sliderBidding.headerText", std::string(DefaultHeaderTextLocKey));
        settings.hotHandButtonDuration = remote->GetVariable<float>("hotHand.buttonDuration", 4.0f);
    }
    if (auto statistics = GameSystems::TryGet<IStatistics>()) {
        settings.lifetimeRoundCount = statistics->Get(DelayedToastConfig::RoundsPlayedStatistic);
        settings.hotHandsUsedRound = statistics->Get("hotHandsUsedRound");
    }
    if (auto inventory = GameSystems::TryGet<IInventory>())
        settings.hotHandAmount = inventory->GetCurrentAmount("hotHand");
    if (auto league = GameSystems::TryGet<IOfflineLeague>()) {
        settings.winStreakMultiplier = league->GetCurrentMultiplier();
        // An active league alone is not enough for the flame: the multiplier must also have
        // reached 1.
        settings.showWinStreakFlame = league->IsActive() && settings.winStreakMultiplier >= 1;
    }
    return settings;
}

// A set source replaces the whole set of settings; nothing from the game systems is mixed in.
CarouselBidPopup::Settings CarouselBidPopup::ReadSettings() const {
    return settingsSource ? settingsSource() : Settings::FromGameSystems();
}

// --- Life ---

void CarouselBidPopup::DoAwakeExecution() {
    // The plain panel and the hint panel each have their own place-bid button. Both lead to
    // PlaceBid, so the confirmations and the guard against a second tap hold for either.
    for (Runtime::Button* button : {normalPlaceBidButton.Get(), manualHintPlaceBidButton.Get()})
        if (button) _subscriptions.push_back(button->OnClick().Subscribe([this] { PlaceBid(); }));
    NotificationManager::AddObserver("HotHandUsed", *this,
                                     [this](const NotificationPtr& notification) { OnHotHandUsed(notification->data); });
    // The texts are set from code, so a change of language while the screen exists has to set them
    // again.
    if (auto* texts = LocalizationManager::Instance())
        _languageChanged = texts->OnLanguageChanged().Subscribe([this] { LocalizePopup(); });
}

void CarouselBidPopup::Update() { ChangeElementsBasedOnDistance(); }

// Stops whatever would go on working on a hidden screen: the hint loop, the snap, the wait after a
// drag and the delayed toast. The request itself is not ended here; that is left to Close, the
// next ShowPopup and OnDestroy.
void CarouselBidPopup::OnDisable() {
    _hintClicked = Runtime::Subscription();
    StopHintPulse();
    KillAnimations();
    CancelToastPopup();
}

void CarouselBidPopup::OnDestroy() {
    _sliderChanged = Runtime::Subscription();
    _hintClicked = Runtime::Subscription();
    _subscriptions.clear();
    _languageChanged = Runtime::Subscription();
    NotificationManager::RemoveObserver(this, "HotHandUsed");
    if (_toastPopupCancellationTokenSource) _toastPopupCancellationTokenSource->Cancel();
    // The human player may still be waiting on this screen: it learns that no bid will come, and
    // whether the table itself is going.
    FinishRequest(GetGameObject().GetScene().IsLoaded() ? BidScreenOutcome::ClosedWithoutBid
                                                        : BidScreenOutcome::TakenDown);
    ThemedComponentBase::OnDestroy();
}

// --- Flow ---

Runtime::Task<> CarouselBidPopup::ShowPopup(ContextPtr context, OnCloseAction onCloseAction) {
    // Checked before anything is touched, so a context without a maximum throws and leaves a
    // request that is still open as it was. This method is no coroutine: its body runs during the
    // call, and the exception reaches the caller directly, not through the task.
    std::int32_t maximum = 0;
    if (!context || !context->TryGetAs("maximum", maximum))
        throw std::invalid_argument("CarouselBidPopup::ShowPopup: the bid context has no int \"maximum\"");
    // A request still open when the next one comes will never get its bid: it is ended first.
    FinishRequest(BidScreenOutcome::ClosedWithoutBid);
    GetGameObject().SetActive(true);

    // Hides every way to bid left over from the last opening, so that the choice further down can
    // bring in just one.
    ResetButtons();
    StopHintPulse();
    // StopHintPulse has just cancelled the previous source, and a cancelled source stays
    // cancelled, so each opening needs a new one for its own pulse loop.
    manualHintAnimationCTS = std::make_unique<Runtime::CancellationTokenSource>();
    _currentContext = std::move(context);
    _onClose = std::move(onCloseAction);
    _isOpen = true;
    _placing = false;
    // Read once per opening, after which the request works from this copy. It must come before the
    // Hot Hand test, the carousel and the texts, which all use it.
    _settings = ReadSettings();
    // One Hot Hand a round at most.
    _useHotHand = hotHandTimedButton && CanHotHand() && _settings.hotHandsUsedRound < 1;

    std::int32_t highCards = 0;
    if (_currentContext->TryGetAs("highCardsCount", highCards)) currentHighCardsCount = highCards;
    partnerBid = IUIHelper::Instance()->playerTeamData().bids;
    std::int32_t minimum = 1;
    // Nil is offered only when the context says outright that the minimum is 0; with no minimum
    // given, the strip starts at 1.
    nilBidEnabled = _currentContext->TryGetAs("minimum", minimum) && minimum == 0;
    std::int32_t suggested = 0;
    // defaultBid holds a position on the strip. With nil at position 0, a suggested 4 sits at
    // position 4; without nil the strip starts at 1, so the same 4 sits at position 3. With no
    // suggestion, both fallbacks point at the number 1.
    if (_currentContext->TryGetAs("suggestedBid", suggested))
        defaultBid = nilBidEnabled ? suggested : suggested - 1;
    else
        defaultBid = nilBidEnabled ? 1 : 0;
    InitializeCarousel(maximum, defaultBid);

    // Exactly one branch runs. The Hot Hand offer comes first and brings in one of the other two
    // when it runs out; the hint panel replaces the plain button, as it has a place-bid button of
    // its own.
    if (_useHotHand)
        OfferHotHand();
    else if (_settings.manualHintActive)
        InitializeManualHint();
    else if (auto* button = normalPlaceBidButton.Get())
        button->GetGameObject().SetActive(true);

    ShowWinStreakFlame(_settings);
    if (auto* help = biddingTutorialButton.Get()) help->Refresh();
    LocalizePopup();
    // Laying out the carousel has already gone through MoveToIndex, which recorded a "tap".
    // Resetting the key afterwards makes "none" mean that the player has not moved the selection.
    _currentContext->Set(SliderBidTypeKey, std::string("none"));
    ShowToastPopup();

    NotificationManager::Post(this, "BiddingScreenOpened", _currentContext);
    if (auto* transitions = popupTransitionEffects.Get()) return transitions->Show();
    return {};
}

// Shows or hides the flame according to the settings. Without a target nothing happens, and a
// flame that cannot be created is simply left out, so the next opening tries again.
void CarouselBidPopup::ShowWinStreakFlame(const Settings& settings) {
    Runtime::GameObject* target = winStreakWidgetTarget.Get();
    if (!target) return;
    Runtime::GameObject* flame = _winStreakFlame.Get();
    if (!settings.showWinStreakFlame) {
        if (flame) flame->SetActive(false);
        return;
    }
    // One flame for the life of the screen: later openings show it again with the current multiplier.
    if (!flame) {
        // A supplied factory wins over the asset lookup, which needs both the asset holder and the
        // instantiator.
        if (createWinStreakFlame) {
            flame = createWinStreakFlame(*target);
        } else if (_gameAssetDataHolder && _assetInstantiator) {
            const auto reference = _gameAssetDataHolder->GetAssetReferenceByName(
                GameAsset::GameAssetType::UiPartViewAssets, WinStreakFlameAssetId);
            if (reference) flame = _assetInstantiator->Instantiate(reference, target).Get();
        }
        if (!flame) return;
        _winStreakFlame = flame;
    }
    flame->SetActive(true);
    // The widget is found by its interface instead of a concrete type, so any component that
    // implements it gets the multiplier.
    for (Runtime::Component* component : flame->GetComponents<Runtime::Component>())
        if (auto* widget = dynamic_cast<IWinStreakFlameWidget*>(component))
            widget->SetupWidget(settings.winStreakMultiplier, winStreakWidgetPreset);
}

// Needs _currentContext, which it dereferences unchecked, so ShowPopup stores the context before
// asking. Without a source or a condition system the answer is no.
bool CarouselBidPopup::CanHotHand() const {
    if (canHotHandSource) return canHotHandSource(*_currentContext);
    auto conditions = GameSystems::TryGet<IConditionSystem>();
    return conditions && conditions->Evaluate("canHotHandAtBid", *_currentContext);
}

// Sets up the timed offer together with what follows it. The timed button is dereferenced at once;
// the caller has made sure of it through _useHotHand.
void CarouselBidPopup::OfferHotHand() {
    TimedButton& timed = *hotHandTimedButton;
    // Once the offer runs out a bid must still be possible: the hint panel, or the plain place-bid button,
    // takes the offer's place.
    if (_settings.manualHintActive) {
        // The hint panel needs more than being switched on: its click handler and idle pulse start
        // in InitializeManualHint, so the fallback carries an event that calls it. The plain
        // button needs no such step and gets a null event.
        auto invoked = std::make_shared<Runtime::Event<>>();
        invoked->Subscribe(*this, [this] { InitializeManualHint(); });
        timed.SetCallbackObject(manualHintContainer.Get(), std::move(invoked));
    } else {
        timed.SetCallbackObject(normalPlaceBidButton ? &normalPlaceBidButton->GetGameObject() : nullptr, nullptr);
    }
    timed.GetGameObject().SetActive(true);
    timed.SetEnabled(true);
    // The first argument is true when the player holds no Hot Hand, the second is how long the
    // offer lasts.
    timed.SetupTimedButton(_settings.hotHandAmount < 1, _settings.hotHandButtonDuration);
}

void CarouselBidPopup::ResetButtons() {
    for (Runtime::GameObject* object :
         {manualHintContainer.Get(), normalPlaceBidButton.Get() ? &normalPlaceBidButton->GetGameObject() : nullptr})
        if (object) object->SetActive(false);
    if (TimedButton* timed = hotHandTimedButton.Get()) {
        // An earlier offer's scale-out must not bring its fallback in over this opening.
        Runtime::Tweens::Kill(timed->GetGameObject());
        timed->GetGameObject().SetActive(false);
        timed->GetTransform().SetLocalScale({0, 0, 0});
    }
}

// Presses the plain button from code, so that a bid placed this way takes the same road as a tap.
void CarouselBidPopup::Place() {
    if (auto* button = normalPlaceBidButton.Get()) button->Click();
}

void CarouselBidPopup::PlaceBid() {
    // A second tap while the first is being confirmed or closed places nothing more.
    if (!_isOpen || _placing) return;
    // Set before the coroutine starts, so the guard already holds while a dialog is awaited.
    // RunPlaceBid clears it when the player says no, FinishRequest when the request ends.
    _placing = true;
    if (auto* audio = AudioSystem::Instance()) audio->PlaySFX(audio->gameAudioDB.bidButtonClick, false);
    RunPlaceBid().Forget();
}

Runtime::Task<> CarouselBidPopup::RunPlaceBid() {
    // The value is taken before the dialogs, so the bid that was confirmed is the bid that is
    // placed, even if the selection moves meanwhile.
    const std::int32_t value = GetCurrentBidValue();
    auto confirmation = ConfirmRiskyBid(value);
    const bool confirmed = co_await confirmation;
    // A yes can arrive too late: a Hot Hand or the next request may have ended this one while the
    // dialog was up. Nothing is written then, and the button works again after a no.
    if (!confirmed || !_isOpen) {
        _placing = false;
        co_return;
    }
    // Must be stored before Close, which looks for this key to tell a chosen bid from a screen
    // closed without one.
    _currentContext->Set(ChosenKey, value);
    auto closing = Close();
    co_await closing;
}

// Returns whether the bid may be placed. Nil is always put to the player, a bid well above the
// high cards only under the configured conditions, and other bids pass at once. When a dialog
// cannot be shown the answer is yes, so a broken popup never blocks the game.
Runtime::Task<bool> CarouselBidPopup::ConfirmRiskyBid(std::int32_t bidValue) {
    PopupManager* popups = PopupManager::Resolve();
    if (bidValue == 0) {
        // The context starts at -1, which means no. Unless the popup writes 0 or more before it
        // closes, the nil bid is refused, so dismissing the popup counts as a no.
        auto context = MakeContext({{std::string(NilBidConfirmationPopup::ValueKey), std::int32_t{-1}}});
        Runtime::TaskCompletionSource<bool> answer;
        if (!popups) {
            Runtime::PlatformLog::Error("CarouselBiddingScreen: no popup manager to confirm a nil bid; nil is placed");
            co_return true;
        }
        // The close callback completes the answer. Waiting for the popup to show and waiting for
        // its answer are two separate steps, and only the first is guarded against failure.
        auto shown = popups->ShowPopup(
            PopupType::PriorityPopup, std::string(NilBidConfirmationPopup::PopupId), context,
            [answer](const ContextPtr& closed) {
                std::int32_t value = -1;
                answer.TrySetResult(closed && closed->TryGetAs(NilBidConfirmationPopup::ValueKey, value) && value >= 0);
            },
            1.0f);
        // A confirmation that cannot be shown would never answer: rather than wait for ever, the bid the
        // player chose on the carousel is placed, as it is without a popup manager.
        bool shownOk = true;
        try {
            co_await shown;
        } catch (const std::exception& e) {
            Runtime::PlatformLog::Error("CarouselBiddingScreen: the nil confirmation failed to show (" +
                                        std::string(e.what()) + "); nil is placed");
            shownOk = false;
        }
        if (!shownOk) co_return true;
        auto answered = answer.GetTask();
        const bool result = co_await answered;
        co_return result;
    }

    // Any one of these lets the bid through without a warning. With the fallbacks of 10 rounds and
    // 2 over, and the warning switched on, a player with 3 high cards is warned from a bid of 5
    // upwards, while 4 passes; after round 10 no warning comes at all.
    if (_settings.lifetimeRoundCount > _settings.highBidRoundsEnabledFor || !_settings.highBidPopupEnabled ||
        bidValue < currentHighCardsCount + _settings.highBidAmountOverHighCards)
        co_return true;
    if (!popups) {
        Runtime::PlatformLog::Error("CarouselBiddingScreen: no popup manager for the high-bid warning; bid placed");
        co_return true;
    }
    struct Marks {
        bool confirmed = false;
        bool done = false;
    };
    // Shared with both callbacks, which the dialog may hold longer than this coroutine lives. One
    // mark records the yes, the other that the dialog has closed.
    auto marks = std::make_shared<Marks>();
    const std::int32_t penalty = IUIHelper::Instance()->currentGameConfigData().bidFailPenalty;
    // The two numbers go into the description: what failing would cost, and the bid. A bid of 5
    // with a penalty of 10 per trick gives 50 and 5; the absolute value keeps a negative penalty
    // from showing a minus sign.
    auto dialog = GenericDialogPopup::ContextHelper::DefaultConfirmationDialogContext(
        "highBidWarning_Title", "highBidWarning_Description", "iconWarning", [marks] { marks->confirmed = true; },
        {std::int32_t(std::abs(bidValue * penalty)), bidValue});
    auto shown = popups->ShowPopup(PopupType::PriorityPopup, DialogTemplates::GenericDialogPopupId, dialog,
                                   [marks](const ContextPtr&) { marks->done = true; }, 1.0f);
    bool shownOk = true;
    try {
        co_await shown;
    } catch (const std::exception& e) {
        Runtime::PlatformLog::Error("CarouselBiddingScreen: the high-bid warning failed to show (" +
                                    std::string(e.what()) + "); the bid is placed");
        shownOk = false;
    }
    if (!shownOk) co_return true;
    // Checks once a frame until the dialog has closed, and only then reads the answer. A close
    // without the confirm action leaves confirmed false, which counts as no.
    while (!marks->done) {
        auto next = Runtime::NextFrame();
        co_await next;
    }
    // Posted for a yes and a no alike, but not when the warning was skipped or failed to show.
    NotificationManager::Post(this, "HighBidWarningResult",
                              MakeContext({{"result", std::string(marks->confirmed ? "yes" : "no")}}));
    co_return marks->confirmed;
}

// Ends the request and then hides the screen. As a plain function it does everything up to the
// return during the call; only the hiding is left to the task, so a caller that forgets the task
// has still ended the request.
Runtime::Task<> CarouselBidPopup::Close() {
    CancelToastPopup();
    if (auto* toast = _toastPopupController.Get()) toast->DismissImmediate();
    // From here on the slider can no longer move the selection while the screen fades.
    _sliderChanged = Runtime::Subscription();
    // The offer ends with the request: a hidden screen neither counts down nor brings a fallback in.
    if (TimedButton* timed = hotHandTimedButton.Get()) timed->SetEnabled(false);
    const bool chosen = _currentContext && _currentContext->Contains(ChosenKey);
    // The human player reads "chosen" now: the board goes on while the screen still hides.
    FinishRequest(chosen ? BidScreenOutcome::BidChosen : BidScreenOutcome::ClosedWithoutBid);
    return RunClose();
}

// With transition effects the hiding is theirs to do; without them the object is switched off at
// once.
Runtime::Task<> CarouselBidPopup::RunClose() {
    if (auto* transitions = popupTransitionEffects.Get()) {
        auto hide = transitions->Hide();
        co_await hide;
    } else {
        GetGameObject().SetActive(false);
    }
}

// The one place where a request ends. Further calls return at the first line, so Close, a new
// ShowPopup and OnDestroy can all call it without the outcome being reported twice.
void CarouselBidPopup::FinishRequest(BidScreenOutcome outcome) {
    if (!_isOpen) return;
    _isOpen = false;
    _placing = false;
    // The callback is moved out and the state cleared before it is called. It may open the next
    // request straight away, and clearing afterwards would wipe out that request's callback.
    OnCloseAction onClose = std::move(_onClose);
    _onClose = nullptr;
    if (onClose) onClose(outcome);
}

// A Hot Hand used anywhere ends the open request. If the notification carries a chosen value, it
// is copied and Close reports a chosen bid; otherwise the screen closes without one.
void CarouselBidPopup::OnHotHandUsed(const ContextPtr& data) {
    if (!_isOpen) return;
    std::int32_t chosen = 0;
    try {
        if (data && data->TryGetAs(ChosenKey, chosen)) _currentContext->Set(ChosenKey, chosen);
    } catch (const std::exception& e) {
        // The board is re-dealing whatever the value says: the screen still closes, without a bid.
        Runtime::PlatformLog::Error(std::string(DebugCategory) +
                                    ": \"HotHandUsed\" carries a \"chosen\" that is not an int (" + e.what() + ")");
    }
    Close().Forget();
}

// Reached from ShowPopup directly, or later from the Hot Hand offer when it runs out. Assigning
// the click subscription replaces an earlier one, so a tap is handled once.
void CarouselBidPopup::InitializeManualHint() {
    Runtime::GameObject* panel = manualHintContainer.Get();
    if (!_settings.manualHintActive) {
        if (panel) panel->SetActive(false);
        return;
    }
    if (panel) panel->SetActive(true);
    if (auto* hint = manualHintButton.Get())
        _hintClicked = hint->OnClick().Subscribe([this] { TriggerManualHintButton(); });
    if (!_settings.manualHintIdleAnimation || !manualHintAnimationCTS) return;
    const Runtime::CancellationToken token = manualHintAnimationCTS->Token();
    // The quick rhythm is only for a player with no finished rounds on record; everyone else gets
    // the slow one.
    if (_settings.quickPulseActive && _settings.lifetimeRoundCount == 0)
        StartManualHintFtueIdleAnimation(token).Forget();
    else
        StartManualHintIdleAnimation(token).Forget();
}

Runtime::Task<> CarouselBidPopup::StartManualHintIdleAnimation(Runtime::CancellationToken token) {
    // Five seconds of rest between pulses.
    return RunHintPulses(std::move(token), 5000);
}

Runtime::Task<> CarouselBidPopup::StartManualHintFtueIdleAnimation(Runtime::CancellationToken token) {
    // The setting is in seconds, the delay in milliseconds: 1.0 becomes 1000.
    return RunHintPulses(std::move(token), static_cast<int>(_settings.quickPulseInterval * 1000));
}

// Waits first and pulses afterwards, so the button stays still for one whole pause after opening.
// The loop ends when the token is cancelled or the button is gone.
Runtime::Task<> CarouselBidPopup::RunHintPulses(Runtime::CancellationToken token, int pauseMilliseconds) {
    while (!token.IsCancellationRequested()) {
        auto pause = Runtime::Delay(pauseMilliseconds, token);
        // Turns a cancelled delay into a true result instead of an exception, so stopping the hint
        // is an ordinary way out of the loop.
        auto quietPause = Runtime::SuppressCancellationThrow(pause);
        const bool cancelled = co_await quietPause;
        Runtime::Button* hint = manualHintButton.Get();
        if (cancelled || !hint) break;
        // Four yoyo legs of 0.2 seconds make two swells in 0.8 seconds and finish at the starting
        // scale.
        _hintPulse = Runtime::Tweens::Scale(hint->GetTransform(), 1.2f, 0.2).SetLoops(4, Runtime::LoopType::Yoyo);
        _hintPulse.SetOwner(*this);
        const Runtime::Tween pulse = _hintPulse;
        co_await pulse;
    }
    if (Runtime::Button* hint = manualHintButton.Get()) hint->GetTransform().SetLocalScale({1, 1, 1});
}

void CarouselBidPopup::StopHintPulse() {
    // Cancelled before the tween is killed: should the loop resume from the killed pulse, it finds
    // its token cancelled and ends instead of starting another pause.
    if (manualHintAnimationCTS) manualHintAnimationCTS->Cancel();
    _hintPulse.Kill();
    // A pulse killed halfway leaves the button enlarged, so its scale is put back by hand.
    if (Runtime::Button* hint = manualHintButton.Get()) hint->GetTransform().SetLocalScale({1, 1, 1});
}

void CarouselBidPopup::PrepareAnalyticsEventData() {
    auto statistics = GameSystems::TryGet<IStatistics>();
    if (!statistics) return;
    statistics->Increment("lifetimeHintTappedCount", 1, _currentContext);
    statistics->Increment("hintTappedCountRound", 1, _currentContext);
    // The human player put the hand's suggestion into the request; the hint counts the same hand.
    std::int32_t suggested = 0;
    if (_currentContext && _currentContext->TryGetAs("suggestedBid", suggested))
        statistics->Set("suggestedBidThisRound", suggested, _currentContext);
}

// A tap on the hint ends the idle pulse and selects the suggested number. If the strip has to
// move, MoveToIndex plays the sparkles and the pulse on arrival; if the number is already
// selected, the same celebration plays here.
void CarouselBidPopup::TriggerManualHintButton() {
    StopHintPulse();
    PrepareAnalyticsEventData();
    if (currentIndex != defaultBid) {
        MoveToIndex(defaultBid, MovementType::Buttons, true, true, false);
        return;
    }
    if (auto* sparkles = sparklesEffect.Get()) sparkles->Play();
    if (currentIndex >= 0 && static_cast<std::size_t>(currentIndex) < carouselElements.size())
        if (auto* number = carouselElements[static_cast<std::size_t>(currentIndex)].Get())
            number->PulsateBidNumber(1.4f, 0.2f, 2, 0).Forget();
}

void CarouselBidPopup::ShowToastPopup() {
    if (_toastPopupCancellationTokenSource) _toastPopupCancellationTokenSource->Cancel();
    // Each opening gets its own source, after the earlier one is cancelled, so a toast still
    // waiting from the last bid cannot appear over this one.
    _toastPopupCancellationTokenSource = std::make_unique<Runtime::CancellationTokenSource>();
    GenericToastPopup* toast = _toastPopupController.Get();
    if (!toast) return;
    const DelayedToastSources sources = toastSources ? toastSources() : DelayedToastSources::FromGameSystems();
    const DelayedToastConfig config(ToastSettings, sources);
    toast->InitializeView(MakeContext({{std::string(GenericToastPopup::TextKey),
                                        LocalizationManager::Localize(DefaultToastContentsLocKey)},
                                       {std::string(GenericToastPopup::TextLocKey),
                                        std::string(DefaultToastContentsLocKey)}}));
    // The toast ends its own wait when it is destroyed; the source ends it when the bid comes first.
    toast->ShowToastDelayed(_toastPopupCancellationTokenSource->Token(), config);
}

// Shows a toast immediately in place of the delayed one, which is cancelled first so that the two
// do not follow each other. Returns null when the screen has no toast. Without a target the toast
// is given no height.
GenericToastPopup* CarouselBidPopup::ShowToastPopupNoDelay(const ContextPtr& popupContext) {
    CancelToastPopup();
    GenericToastPopup* toast = _toastPopupController.Get();
    if (!toast) return nullptr;
    toast->InitializeView(popupContext);
    Runtime::GameObject* target = _toastTarget.Get();
    toast->ShowToastAnimation(target ? std::optional<float>(target->GetTransform().LocalPosition().y)
                                     : std::nullopt);
    return toast;
}

void CarouselBidPopup::CancelToastPopup() {
    if (!_toastPopupCancellationTokenSource) return;
    _toastPopupCancellationTokenSource->Cancel();
    LogLine("bid toast popup canceled for: " + GetGameObject().Name());
}

// Sets the screen's texts again, both on opening and on a change of language. The team line is
// rebuilt from the current selection and not just translated, so the carousel must be laid out
// first.
void CarouselBidPopup::LocalizePopup() {
    if (auto* header = _headerText.Get()) header->SetText(LocalizationManager::Localize(_settings.headerTextLocKey));
    UpdateBidText();
    const std::string caption = LocalizationManager::Localize(PlaceBidLocKey);
    for (Runtime::Text* text : {_bidButtonText.Get(), _manualHintBidButtonText.Get()})
        if (text) text->SetText(caption);
    if (TimedButton* timed = hotHandTimedButton.Get())
        if (Runtime::Text* offer = timed->_buttonText.Get())
            offer->SetText(LocalizationManager::Localize(HotHandLocKey));
}

Runtime::GameObject* CarouselBidPopup::SelectFtueBidAndGetHighlightObject(std::int32_t targetBid) {
    MoveToIndex(targetBid, MovementType::Buttons, true, false, false);
    return normalPlaceBidButton.Get() ? &normalPlaceBidButton->GetGameObject() : nullptr;
}

// --- Carousel ---

void CarouselBidPopup::InitializeCarousel(std::int32_t amountToShow, std::int32_t defaultSelectedIndex) {
    currentIndex = defaultSelectedIndex;
    // The last valid position, not a count. A maximum of 13 gives 13 with nil (14 numbers from
    // position 0) and 12 without it (13 numbers).
    maxCarouselContent = amountToShow + (nilBidEnabled ? 1 : 0) - 1;
    // One width per number plus two more. With nil and a maximum of 13 that is 3 + 13 = 16 element
    // widths for 14 numbers.
    contentContainerWidth = elementWidth * 3 + elementWidth * static_cast<float>(maxCarouselContent);
    if (auto* content = contentContainer.Get()) {
        auto& rect = content->GetTransform();
        rect.SetSizeDelta({contentContainerWidth, rect.SizeDelta().y});
    }

    enableSlider = _settings.sliderActive;
    enableButtons = _settings.arrowsActive;
    for (Runtime::Button* arrow : {leftArrowButton.Get(), rightArrowButton.Get()})
        if (arrow) arrow->GetGameObject().SetActive(enableButtons);
    if (auto* slider = carouselSlider.Get()) slider->GetGameObject().SetActive(enableSlider);

    if (nilBidEnabled && !carouselElements.empty())
        if (auto* nil = carouselElements[0].Get()) {
            nil->GetGameObject().SetActive(true);
            // Either text works as a bid of 0: GetCurrentBidValue reads the shown text and takes
            // anything that is not a whole number as 0.
            nil->SetupBidNumber(useNilText ? "Nil" : "0");
        }
    for (std::size_t position = nilBidEnabled ? 1 : 0; position < carouselElements.size(); ++position) {
        CarouselBidNumber* number = carouselElements[position].Get();
        if (!number) continue;
        // Without nil, position 0 shows 1, so the bid is one more than the position. With a
        // maximum of 13 the fourteenth slot would then stand for 14 and is hidden.
        const auto bid = static_cast<std::int32_t>(position) + (nilBidEnabled ? 0 : 1);
        number->GetGameObject().SetActive(bid <= amountToShow);
        if (bid <= amountToShow) number->SetupBidNumber(std::to_string(bid));
    }

    // The slider gets its range before the first move sets its value, so that value is placed on
    // the new scale.
    if (enableSlider) InitializeSlider(maxCarouselContent);
    // With the hint active the strip opens on the number 1 instead of the suggestion, so the hint
    // does not give its answer away before it is tapped.
    const std::int32_t opening = _settings.manualHintActive ? (nilBidEnabled ? 1 : 0) : currentIndex;
    MoveToIndex(opening, MovementType::Buttons, false, false, true);
    // A move without animation returns before the completion step that marks the selected number,
    // so that is done here.
    SetActiveElement(currentIndex);
}

void CarouselBidPopup::InitializeSlider(std::int32_t maxSlider) {
    Runtime::Slider* slider = carouselSlider.Get();
    if (!slider) return;
    slider->SetMaxValue(static_cast<float>(maxSlider));
    _sliderChanged = slider->OnValueChanged().Subscribe([this](float value) { OnSliderValueChanged(value); });
}

// The common path for every settled change of selection. The index, arrows, slider and team text
// change at once, while the strip may still be travelling, so a bid placed during the snap already
// uses the new number. The index is not checked here; callers must keep it on the strip.
void CarouselBidPopup::MoveToIndex(std::int32_t desiredIndex, MovementType movementType, bool animate,
                                   bool highlightTargetIndex, bool isInitialMove) {
    const char* method = nullptr;
    // The type is checked before any state changes, so an unknown value throws without moving the
    // selection.
    switch (movementType) {
        case MovementType::Drag: method = "drag"; break;
        case MovementType::Slider: method = "slider"; break;
        case MovementType::Buttons: method = "tap"; break;
    }
    if (!method)
        throw std::out_of_range("CarouselBidPopup::MoveToIndex: movementType " +
                                std::to_string(static_cast<int>(movementType)) + " is not a movement type");
    currentIndex = desiredIndex;
    if (enableButtons) {
        // Each arrow disappears at its own end of the strip: left at position 0, right at the last
        // one.
        if (auto* left = leftArrowButton.Get()) left->GetGameObject().SetActive(currentIndex != 0);
        if (auto* right = rightArrowButton.Get()) right->GetGameObject().SetActive(currentIndex != maxCarouselContent);
    }
    SetAnalyticsSelectionMethod(method);
    ChangeSliderValue(currentIndex);
    UpdateBidText();
    PlayHapticFeedback();
    // A first-round player who moves the selection has found the carousel: the quick pulse has done its job.
    if (!isInitialMove && _settings.quickPulseActive && _settings.lifetimeRoundCount == 0) StopHintPulse();

    Runtime::GameObject* content = contentContainer.Get();
    if (!content) return;
    // Each step to the right shifts the strip left by one element width. With a strip of 16
    // widths, position 0 gives +8 widths, position 4 gives +4 and position 13 gives -5.
    const float target = contentContainerWidth * 0.5f - elementWidth * static_cast<float>(desiredIndex);
    // An earlier snap and the scroll view's leftover speed are both stopped, or they would keep
    // pulling the strip away from the new target.
    _snappingTween.Kill();
    if (auto* scroll = scrollRect.Get()) scroll->StopMovement();
    if (!animate) {
        auto& rect = content->GetTransform();
        rect.SetAnchoredPosition({target, rect.AnchoredPosition().y});
        return;
    }
    _snappingTween = Runtime::Tweens::AnchorPosX(content->GetTransform(), target, SnapSeconds)
                         .OnComplete([this, desiredIndex, highlightTargetIndex] {
                             // The number is marked only when the strip arrives; the sparkles and
                             // the pulse follow if the caller asked for them.
                             SetActiveElement(currentIndex);
                             if (!highlightTargetIndex) return;
                             if (auto* sparkles = sparklesEffect.Get()) sparkles->Play();
                             if (desiredIndex >= 0 && static_cast<std::size_t>(desiredIndex) < carouselElements.size())
                                 if (auto* number = carouselElements[static_cast<std::size_t>(desiredIndex)].Get())
                                     number->PulsateBidNumber(1.4f, 0.2f, 2, 0.1f).Forget();
                         });
    _snappingTween.SetOwner(*this);
}

// Does nothing at the first number; MoveRight does the same at the last.
void CarouselBidPopup::MoveLeft() {
    if (currentIndex - 1 >= 0) MoveToIndex(currentIndex - 1, MovementType::Buttons, true, false, false);
}

void CarouselBidPopup::MoveRight() {
    if (currentIndex + 1 <= maxCarouselContent) MoveToIndex(currentIndex + 1, MovementType::Buttons, true, false, false);
}

// The finger takes over: a running snap and a pending wait from the last drag are stopped, so
// neither pulls the strip back under it.
void CarouselBidPopup::OnBeginDrag(Runtime::PointerEventData& eventData) {
    isDragging = true;
    lastTouchPos = eventData.position.x;
    KillAnimations();
}

void CarouselBidPopup::OnDrag(Runtime::PointerEventData& eventData) {
    Runtime::ScrollRect* scroll = scrollRect.Get();
    if (!scroll) return;
    const float x = eventData.position.x;
    // At least 1, to keep the division below from failing.
    const float width = static_cast<float>(std::max(1, Runtime::Screen::Width()));
    const float p = scroll->HorizontalNormalizedPosition();
    const float wanted = Clamp01(p - (x - lastTouchPos) / width);
    const float delta = Runtime::FrameLoop::Current().GetTime().DeltaTime();
    // Goes only part of the way to the wanted position, depending on the frame time. On a screen
    // 1080 wide, a drag of 108 to the left asks for 0.1 more; in a frame of 0.05 seconds the
    // factor is 0.1, so the strip moves 0.01. The factor stops at 1, so a long frame never
    // overshoots.
    scroll->SetHorizontalNormalizedPosition(p + (wanted - p) * Clamp01(2 * delta));
    lastTouchPos = x;
}

// Letting go does not select yet: the strip may still be gliding, so the snap waits for it under a
// token that the next drag can cancel.
void CarouselBidPopup::OnEndDrag(Runtime::PointerEventData& /*eventData*/) {
    isDragging = false;
    _scrollingEnd = std::make_unique<Runtime::CancellationTokenSource>();
    WaitForScrollingEnd(_scrollingEnd->Token()).Forget();
}

Runtime::Task<> CarouselBidPopup::WaitForScrollingEnd(Runtime::CancellationToken token) {
    _waitingForScrollingEnd = true;
    // The squared speed is compared, so the threshold is a squared value too.
    while (scrollRect.Get() && scrollRect->Velocity().SqrMagnitude() > _scrollingStopVelocityThreshold) {
        auto next = Runtime::NextFrame(token);
        auto quietNext = Runtime::SuppressCancellationThrow(next);
        const bool cancelled = co_await quietNext;
        // Leaves the waiting flag alone: KillAnimations has already cleared it, and by now it may
        // belong to a newer wait.
        if (cancelled) co_return;
    }
    _waitingForScrollingEnd = false;
    if (token.IsCancellationRequested()) co_return;
    if (auto* scroll = scrollRect.Get()) scroll->StopMovement();
    // Only now do the slider, arrows and team text catch up with the drag.
    MoveToIndex(GetClosestElementIndexToCenter(), MovementType::Drag, true, false, false);
}

// Compares world positions, so it holds wherever the strip has scrolled. On equal distances the
// lower position wins, and without a marker or any numbers the result is 0.
std::int32_t CarouselBidPopup::GetClosestElementIndexToCenter() const {
    Runtime::GameObject* center = centerMarker.Get();
    if (!center) return 0;
    const float centerX = center->GetTransform().Position().x;
    std::int32_t closest = 0;
    float best = 0;
    bool any = false;
    for (std::size_t i = 0; i < carouselElements.size(); ++i) {
        CarouselBidNumber* number = carouselElements[i].Get();
        if (!number) continue;
        const float distance = std::abs(number->GetGameObject().GetTransform().Position().x - centerX);
        if (!any || distance < best) {
            best = distance;
            closest = static_cast<std::int32_t>(i);
            any = true;
        }
    }
    return closest;
}

// Stops the snap and the wait for the glide, whether or not either is running. The waiting
// coroutine holds its own token, so the source can be dropped once cancelled.
void CarouselBidPopup::KillAnimations() {
    if (_scrollingEnd) _scrollingEnd->Cancel();
    _scrollingEnd.reset();
    _waitingForScrollingEnd = false;
    _snappingTween.Kill();
    _snappingTween = Runtime::Tween();
}

void CarouselBidPopup::OnSliderValueChanged(float value) {
    // The fraction is cut off, so 4.9 selects position 4; MoveToIndex then writes the whole number
    // back, which makes the handle rest on full steps.
    const auto v = static_cast<std::int32_t>(value);
    MoveToIndex(std::min(maxCarouselContent, v), MovementType::Slider, true, false, false);
    ChangeSliderColor(v);
}

void CarouselBidPopup::ChangeSliderValue(std::int32_t value) {
    if (!enableSlider) return;
    // Set without notifying, because a notification would come back through OnSliderValueChanged
    // into MoveToIndex.
    if (auto* slider = carouselSlider.Get()) slider->SetValueWithoutNotify(static_cast<float>(value));
    ChangeSliderColor(value);
}

// Blends through three stretches of four steps each: green at 1, yellow at 5, orange at 9 and red
// at 13. A value of 3 gives (3 - 1) / 4 = 0.5, halfway from green to yellow. Values outside 1 to
// 13 are red.
Runtime::Color CarouselBidPopup::SliderColorAt(std::int32_t v) const {
    if (v <= 0 || v >= 14) return red;
    if (v <= 5) return Runtime::Color::Lerp(green, yellow, static_cast<float>(v - 1) / 4);
    if (v <= 9) return Runtime::Color::Lerp(yellow, orange, static_cast<float>(v - 5) / 4);
    return Runtime::Color::Lerp(orange, red, static_cast<float>(v - 9) / 4);
}

void CarouselBidPopup::ChangeSliderColor(std::int32_t value) { ChangeColor(SliderColorAt(value)); }

void CarouselBidPopup::ChangeColor(Runtime::Color targetColor) {
    for (Runtime::Image* image : {fillImage.Get(), handleCenterImage.Get()})
        if (image) image->SetColor(targetColor);
}

// The word "Nil" has a selected size of its own; a nil shown as "0" is sized like the other
// numbers.
float CarouselBidPopup::SelectedSizeFor(std::int32_t position) const {
    return position == 0 && useNilText && nilBidEnabled ? selectedFontSizeNil : selectedFontSize;
}

// Tweens the chosen number to the selected look and the rest back to the plain one. A target past
// the last position changes nothing, and the loop also stops if the strip has fewer slots than the
// maximum asks for.
void CarouselBidPopup::SetActiveElement(std::int32_t targetElement) {
    if (targetElement > maxCarouselContent) return;
    for (std::int32_t position = 0; position <= maxCarouselContent; ++position) {
        if (static_cast<std::size_t>(position) >= carouselElements.size()) break;
        CarouselBidNumber* number = carouselElements[static_cast<std::size_t>(position)].Get();
        if (!number) continue;
        if (position == targetElement)
            number->SetSizeAndColor(SelectedSizeFor(position), currentSelectedColor, sizeAndColorChangeDuration);
        else
            number->SetSizeAndColor(unselectedFontSize, currentUnselectedColor, sizeAndColorChangeDuration);
    }
}

void CarouselBidPopup::UpdateBidText() {
    // Adds the selected number to the partner's bid as it stood on opening: 3 and 4 show 7.
    if (auto* text = currentBidBottomText.Get())
        text->SetText(LocalizationManager::Localize(TeamBidLocKey, {partnerBid + GetCurrentBidValue()}));
}

// The bid is read from the text on the strip, so what the player sees is what is placed, and
// changing how a number is written changes its bid. The whole text must parse: "12" gives 12,
// while "Nil", an empty slot or a position off the strip gives 0.
std::int32_t CarouselBidPopup::GetCurrentBidValue() const {
    if (currentIndex < 0 || static_cast<std::size_t>(currentIndex) >= carouselElements.size()) return 0;
    CarouselBidNumber* number = carouselElements[static_cast<std::size_t>(currentIndex)].Get();
    Runtime::Text* text = number ? number->bidText.Get() : nullptr;
    if (!text) return 0;
    const std::string& shown = text->GetText();
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(shown.data(), shown.data() + shown.size(), value);
    return error == std::errc() && end == shown.data() + shown.size() ? value : 0;
}

void CarouselBidPopup::SetAnalyticsSelectionMethod(const std::string& type) {
    if (_currentContext) _currentContext->Set(SliderBidTypeKey, type);
}

void CarouselBidPopup::PlayHapticFeedback() {
    if (auto* haptics = HapticsManager::Instance()) haptics->PlayVibration(VibrationType::Light);
}

// Takes the two number colours from the theme. Both must be found before either is replaced, so an
// incomplete theme keeps the present pair instead of mixing old and new.
void CarouselBidPopup::OnThemeChanged(const ThemeSystem::ThemePtr& targetTheme) {
    if (!targetTheme || !ValidateProperties()) return;
    try {
        const auto selected = targetTheme->GetIdentifierObject<ThemeSystem::ThemeColorSO>(*selectedBidColor);
        const auto unselected = targetTheme->GetIdentifierObject<ThemeSystem::ThemeColorSO>(*unselectedBidColor);
        if (!selected || !unselected) return;
        currentSelectedColor = selected->color;
        currentUnselectedColor = unselected->color;
    } catch (const ThemeSystem::ThemeKeyNotFoundError&) {
        return;
    }
    SetTextColors();
}

// Guards the two identifiers that OnThemeChanged dereferences.
bool CarouselBidPopup::ValidateProperties() const { return selectedBidColor && unselectedBidColor; }

void CarouselBidPopup::SetTextColors() {
    for (std::size_t i = 0; i < carouselBidTexts.size(); ++i)
        if (auto* text = carouselBidTexts[i].Get())
            text->SetColor(static_cast<std::int32_t>(i) == currentIndex ? currentSelectedColor : currentUnselectedColor);
}

// Runs every frame and styles each number by its distance from the centre marker, so size and
// colour follow the strip while it moves.
void CarouselBidPopup::ChangeElementsBasedOnDistance() {
    Runtime::GameObject* center = centerMarker.Get();
    if (!center) return;
    const float w = elementWidth;
    std::int32_t nearest = -1;
    float nearestDistance = 0;
    for (std::size_t i = 0; i < carouselElements.size(); ++i) {
        CarouselBidNumber* number = carouselElements[i].Get();
        if (!number) continue;
        const float x =
            center->GetTransform().InverseTransformPoint(number->GetGameObject().GetTransform().Position()).x;
        // Maps half a width left of centre to 0, the centre to 0.5 and half a width right to 1;
        // anything further out is clamped. A zero width gives 0, which avoids the division.
        const float d = w == 0 ? 0 : Clamp01((x + w / 2) / w);
        // Weight of the selected size: 1 at the centre, 0 from half a width outwards. A quarter
        // width off gives d = 0.75 and a weight of 0.5, halfway between the two sizes.
        const float s = SmoothStep(Clamp01(1 - 2 * std::abs(d - 0.5f)));
        const float target = SelectedSizeFor(static_cast<std::int32_t>(i));
        // The opposite weight for the colour: 0 at the centre gives the selected colour, 1 gives
        // the unselected one.
        const float c = Clamp01(SmoothStep(std::min(2 * std::abs(0.5f - d), 1.0f)));
        if (auto* text = number->bidText.Get()) {
            text->SetFontSize(unselectedFontSize + s * (target - unselectedFontSize));
            text->SetColor(currentSelectedColor + (currentUnselectedColor + currentSelectedColor * -1.0f) * c);
        }
        if (nearest < 0 || std::abs(x) < nearestDistance) {
            nearest = static_cast<std::int32_t>(i);
            nearestDistance = std::abs(x);
        }
    }
    // While dragged, the selection follows the nearest number with a tick; the texts wait for the snap.
    if (isDragging && nearest >= 0 && nearest != currentIndex) {
        // Only the index changes here. The strip stays under the finger, and MoveToIndex brings
        // the rest into line once the drag is over and the glide has stopped.
        currentIndex = nearest;
        PlayHapticFeedback();
    }
}

}  // namespace Tarnwick::Spades
