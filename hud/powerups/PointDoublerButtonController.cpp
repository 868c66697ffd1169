/*
 * Runs the round-end button that offers to multiply the player's round points. Start chooses where
 * the multiplier comes from, a fixed value or the countdown, and decides whether the offer is
 * shown; a tap then becomes a request that carries the multiplier of that moment. The execute
 * notification plays the effects and shrinks the button, and the used notification brings the new
 * scores for the model. Update withdraws a countdown offer once it no longer gains anything. The
 * tutorial and the reminder each own a pointing hand, and the tutorial flag decides which clean-up
 * runs.
 */
#include "hud/powerups/PointDoublerButtonController.h"

#include <chrono>
#include <exception>
#include <utility>

#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/NotificationManager.h"
#include "hud/effects/RoundOverLightning.h"
#include "hud/effects/ScoreTicker.h"
#include "hud/powerups/PointDoublerMultiplierButtonBehavior.h"
#include "hud/powerups/PointDoublerStaticButtonBehavior.h"
#include "hud/widgets/IObjectHighlighter.h"
#include "rules/conditions/IConditionSystem.h"
#include "rules/values/IStatistics.h"
#include "runtime/core/Awaitables.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "table/GameExternalContext.h"
#include "table/IUIHelper.h"
#include "table/model/UIHelper.h"
#include "table/powerups/TimedMultiplierButton.h"
#include "ui/actions/ScaleObjectAction.h"
#include "ui/pointer/IUIPointerManager.h"
#include "ui/toasts/GenericToastPopup.h"

namespace Tarnwick::Spades {

using Dovrekant::Application::Configuration::RemoteConfigService;

namespace {

// Accepts null and leaves an object alone that is already in the wanted state, so callers can pass
// optional parts and repeat the call freely.
void SetObjectActive(Runtime::GameObject* object, bool active) {
    if (object && object->ActiveSelf() != active) object->SetActive(active);
}

// Gives null both for a reference that was never set and for one whose component is gone, which
// lets callers make a single check.
template <class T>
Runtime::GameObject* ObjectOf(const Runtime::Ref<T>& component) {
    T* live = component.Get();
    return live ? &live->GetGameObject() : nullptr;
}

// Never null: without a registered highlighter a layer-based one is made for the call.
std::shared_ptr<IObjectHighlighter> Highlighter() {
    auto highlighter = GameSystems::TryGet<IObjectHighlighter>();
    return highlighter ? highlighter : std::make_shared<LayerObjectHighlighter>();
}

// The tutorial's hand dims the rest of the screen; the reminder's sits in the footer without a dim. Without
// a pointer manager no hand is shown.
std::unique_ptr<UIPointerController> SpawnHand(Runtime::RectTransform* parent) {
    auto pointers = GameSystems::TryGet<IUIPointerManager>();
    if (!pointers) {
        Runtime::PlatformLog::Info("PointDoublerButtonController: no pointer manager, no hand is shown");
        return nullptr;
    }
    return parent ? pointers->SpawnPointerAnywhere(Runtime::Vector3{0, 0, 0}, *parent)
                  : pointers->SpawnPointer(Runtime::Vector3{0, 0, 0}, true);
}

}  // namespace

// Each read hands over the current default as its fallback, so a variable that is not configured
// keeps it. Without a ready remote configuration every setting stays at its default.
PointDoublerButtonController::Settings PointDoublerButtonController::Settings::FromGameSystems() {
    Settings settings;
    auto remote = GameSystems::TryGet<RemoteConfigService>();
    if (!remote || !remote->IsReady()) return settings;
    settings.version = remote->GetEnumVariable(VersionVariable, settings.version);
    settings.reminderActive = remote->GetVariable<bool>(ReminderActiveVariable, settings.reminderActive);
    settings.reminderDelaySeconds = remote->GetVariable<float>(ReminderDelayVariable, settings.reminderDelaySeconds);
    return settings;
}

// Both sources exist from construction on, so the Cancel calls below need no null check, even if
// Start never ran.
PointDoublerButtonController::PointDoublerButtonController()
    : _scaleOutCts(std::make_shared<Runtime::CancellationTokenSource>()),
      _boostReminderCts(std::make_shared<Runtime::CancellationTokenSource>()) {}

PointDoublerButtonController::~PointDoublerButtonController() = default;

// --- Lifecycle ---

void PointDoublerButtonController::Awake() {
    PowerUpButtonControllerBase::Awake();
    PowerUpId = ItemId;
    _statistics = GameSystems::TryGet<IStatistics>();
    _remoteConfigService = GameSystems::TryGet<RemoteConfigService>();
}

Runtime::Task<> PointDoublerButtonController::Start() {
    // Subscribed before the offer is worked out, and whether or not it is shown: the onboarding
    // notification can still bring up an offer that was hidden at first.
    ObserveOwn(UsedNotification, &PointDoublerButtonController::OnPointDoublerUsed);
    ObserveOwn(ReminderNotification, &PointDoublerButtonController::OnReminder);
    ObserveOwn(OnboardNotification, &PointDoublerButtonController::OnOnboard);
    ObserveExecuteAndInventory();

    AttachTap(_button.Get());
    AttachTap(_multiplierButton.Get());

    if (Runtime::RectTransform* button = ButtonTransform()) {
        // The callback holds this reference and not a raw pointer, so it finds null if the button
        // has gone by the time it runs.
        Runtime::Ref<Runtime::Button> target = _button;
        _scaleOutObjectAction = std::make_shared<ScaleObjectAction>(
            *button,
            [target] {
                if (auto* live = target.Get()) live->SetInteractable(false);
            },
            nullptr, _scaleOutCts, 0.0f, static_cast<float>(ScaleOutSeconds));
        _scaleOutObjectAction->SetOwner(*this);
    }

    // The boost version wins when both conditions hold.
    const bool multiplier = !IsPointDoublerBoost() && IsPointDoublerMultiplier();
    TimedMultiplierButton* countdown = _timedMultiplierButton.Get();
    if (multiplier && countdown && countdown->timedButtonController) {
        _pointDoublerButtonBehavior =
            std::make_unique<PointDoublerMultiplierButtonBehavior>(countdown->timedButtonController);
        // Set only together with a working countdown behaviour. ShowOffer and Update rely on this
        // flag, so the version has to be settled before the offer is shown.
        _multiplierVersion = true;
    } else {
        if (multiplier)
            Runtime::PlatformLog::Error("PointDoublerButtonController on '" + GetGameObject().Name() +
                                        "': the multiplier version has no countdown with a controller; it offers x2");
        _pointDoublerButtonBehavior = std::make_unique<PointDoublerStaticButtonBehavior>(_remoteConfigService);
    }

    RefreshBadges();
    // Doubling a round of no points, or of lost points, would cost the player an advert or an item for
    // nothing, or points: such a round is offered nothing.
    ShowOffer(EvaluateCondition(UnlockedCondition) && RoundPoints() > 0);
    // Nothing is awaited here; this statement is what makes the function a coroutine.
    co_return;
}

// Only the multiplier version can lose its value while it is on screen, so the fixed version is
// never checked here. The countdown is not asked for a value until it is prepared.
void PointDoublerButtonController::Update() {
    if (!_offered || _withdrawn || !_multiplierVersion) return;
    const TimedMultiplierButton* countdown = _timedMultiplierButton.Get();
    if (!countdown || !countdown->IsPrepared()) return;
    if (!IsOfferWorthTaking()) WithdrawOffer();
}

void PointDoublerButtonController::WithdrawOffer() {
    // Set before anything else: it stops Update from withdrawing twice, ButtonPressed from sending
    // a request and OnOnboard from starting a tutorial on an offer that has gone.
    _withdrawn = true;
    Run(_scaleOutObjectAction);
    if (auto* button = _multiplierButton.Get()) button->SetInteractable(false);
    if (auto* countdown = _timedMultiplierButton.Get()) countdown->TransitionOut();
    // A reminder still waiting would otherwise bring up a hand for a button that has shrunk away.
    _boostReminderCts->Cancel();
    if (!_isPointDoublerTutorial) {
        DismissPointers();
        return;
    }
    // The tutorial held the way on until the doubler was used: with nothing left to use, the player goes on.
    EndTutorial();
    if (Runtime::Button* nextRound = _nextRoundButton.Get()) {
        nextRound->SetEnabled(true);
        // The tutorial's shrinking of this button may still be running, and two tweens would fight
        // over one scale.
        _nextRoundTween.Kill();
        _nextRoundTween = Runtime::Tweens::Scale(nextRound->GetTransform(), 1.0f, ScaleOutSeconds)
                              .SetEase(Runtime::Ease::OutBack)
                              .SetOwner(*this);
    }
}

// Read afresh at each call, so the checks follow the model's present round score and not the one
// at Start.
std::int32_t PointDoublerButtonController::RoundPoints() { return IUIHelper::Instance()->playerTeamData().roundScore; }

// Both parts have to gain: 0 or -50 points are refused at any multiplier, 120 points are refused
// at x1 because nothing would change, and 120 points at x1.5 are accepted.
bool PointDoublerButtonController::IsOfferWorthTaking() const {
    if (RoundPoints() <= 0) return false;
    // Until Start has chosen a behaviour, the fixed multiplier stands in. GetPowerUpContext falls
    // back the same way, so the check and the request agree.
    const float multiplier = _pointDoublerButtonBehavior ? _pointDoublerButtonBehavior->GetMultiplierValue()
                                                         : PointDoublerStaticButtonBehavior::Multiplier;
    return multiplier > 1;
}

// Ends whatever could outlast the button: the reminder's wait, the scale-out, the next-round tween
// and any hand still on screen.
void PointDoublerButtonController::OnDestroy() {
    PowerUpButtonControllerBase::OnDestroy();
    _boostReminderCts->Cancel();
    _scaleOutCts->Cancel();
    _nextRoundTween.Kill();
    DismissPointers();
}

// Wraps a member handler of this class in a lambda and registers it with this object as the
// observer.
void PointDoublerButtonController::ObserveOwn(const char* name,
                                              void (PointDoublerButtonController::*handler)(const NotificationPtr&)) {
    NotificationManager::AddObserver(name, *this, [this, handler](const NotificationPtr& notification) {
        (this->*handler)(notification);
    });
}

// --- Versions ---

bool PointDoublerButtonController::EvaluateCondition(const char* conditionName) const {
    // Every failure counts as false, whether the condition system is missing or the evaluation
    // throws. For the unlock condition this means the offer stays hidden, and for the version
    // conditions that the fixed multiplier is used.
    auto conditions = GameSystems::TryGet<IConditionSystem>();
    if (!conditions) {
        Runtime::PlatformLog::Error("PointDoublerButtonController: no condition system to evaluate \"" +
                                    std::string(conditionName) + "\"; taken as false");
        return false;
    }
    // Held in a local so that the context stays alive during the evaluation. When there is no game
    // context, an empty one is evaluated instead.
    const ContextPtr gameContext = IUIHelper::Instance()->GameContext();
    const Context empty;
    try {
        return conditions->Evaluate(conditionName, gameContext ? *gameContext : empty);
    } catch (const std::exception& error) {
        Runtime::PlatformLog::Error("PointDoublerButtonController: the condition \"" + std::string(conditionName) +
                                    "\" failed: " + error.what());
        return false;
    }
}

bool PointDoublerButtonController::IsPointDoublerBoost() const { return EvaluateCondition(BoostVersionCondition); }

bool PointDoublerButtonController::IsPointDoublerMultiplier() const {
    return EvaluateCondition(MultiplierVersionCondition);
}

void PointDoublerButtonController::ShowOffer(bool shown) {
    // Update looks at this flag first, so an offer that was not shown is never withdrawn.
    _offered = shown;
    SetObjectActive(ObjectOf(_button), shown);
    // The fixed badge and the visible countdown exclude each other; which one appears depends on
    // the version chosen in Start.
    SetObjectActive(_staticMultiplierBadge.Get(), shown && !_multiplierVersion);
    Runtime::GameObject* countdown = ObjectOf(_timedMultiplierButton);
    if (!countdown) return;
    // The boost version's countdown runs unseen: the request still tells how long the player took.
    auto* group = countdown->GetComponent<Runtime::CanvasGroup>();
    // Added on first use when the template has no group, since the visibility below depends on it.
    if (!group) group = &countdown->AddComponent<Runtime::CanvasGroup>();
    group->SetAlpha(_multiplierVersion ? 1.0f : 0.0f);
    // Alpha only hides the countdown. These two flags also keep an unseen one from catching taps
    // meant for the button.
    group->SetBlocksRaycasts(_multiplierVersion);
    group->SetInteractable(_multiplierVersion);
    SetObjectActive(countdown, shown);
}

// --- Request ---

ContextPtr PointDoublerButtonController::GetPowerUpContext() {
    ContextPtr request = BaseRequest();
    float timeToAction = 0;
    // The filled share of the countdown turned into seconds: a duration of 10 at a fill of 0.3
    // gives 3. Without a countdown the request carries 0.
    if (const TimedMultiplierButton* countdown = _timedMultiplierButton.Get())
        timeToAction = countdown->fillDuration * countdown->fillAmount;
    request->Set(TimeToActionKey, timeToAction);
    const float multiplier = _pointDoublerButtonBehavior ? _pointDoublerButtonBehavior->GetMultiplierValue()
                                                         : PointDoublerStaticButtonBehavior::Multiplier;
    request->Set(MultiplierKey, multiplier);
    return request;
}

void PointDoublerButtonController::ButtonPressed() {
    // Checked again at the tap, because the multiplier or the round points may have changed since
    // the offer was shown. A refused tap sends no request and leaves the reminder running.
    if (_withdrawn || !IsOfferWorthTaking()) {
        if (_debug)
            _debug->Log("Point Doubler tapped with nothing to gain (round points " + std::to_string(RoundPoints()) +
                            "); no request",
                        DebugCategory);
        return;
    }
    PowerUpButtonControllerBase::ButtonPressed();
    // The player has found the button, so the reminder is no longer needed.
    _boostReminderCts->Cancel();
}

// --- Badges ---

void PointDoublerButtonController::UpdateBreadcrumb(const NotificationPtr& notification) {
    // Notifications without data, without an item type or with one of the wrong kind are passed
    // over quietly, as they are not about this item.
    if (!notification || !notification->data) return;
    std::string itemType;
    try {
        if (!notification->data->TryGetAs(ItemTypeKey, itemType)) return;
    } catch (const ConversionError&) {
        return;
    }
    if (itemType == ItemId) RefreshBadges();
}

void PointDoublerButtonController::RefreshBadges() {
    // Without an item in stock the tap is paid for with a video, so both video icons show; with
    // one or more they are hidden.
    const bool noItem = AmountOf(ItemId) <= 0;
    SetObjectActive(ObjectOf(_rvIcon), noItem);
    SetObjectActive(ObjectOf(_multiplierRvIcon), noItem);
}

// --- Execute ---

void PointDoublerButtonController::OnExecutePowerUpImmediate(const NotificationPtr&) {
    // Each part is optional, and one that is missing does not hold up the rest.
    if (auto* lightning = _roundOverLightning.Get()) lightning->TriggerLightning();
    Run(_scaleOutObjectAction);
    // The countdown's own tap target would otherwise ask for a second doubling while it is still shown.
    if (auto* button = _multiplierButton.Get()) button->SetInteractable(false);
    // In the tutorial the countdown is not sent away here; the tutorial goes on until the used
    // notification arrives.
    if (IsPointDoublerMultiplier() && !_isPointDoublerTutorial)
        if (auto* countdown = _timedMultiplierButton.Get()) countdown->TransitionOut();
}

// --- The board's answer ---

void PointDoublerButtonController::OnPointDoublerUsed(const NotificationPtr& notification) {
    // These zeros are never written to the model: they count only once all four values have been
    // read.
    std::int32_t team = 0;
    std::int32_t scoreAdded = 0;
    std::int32_t remainingUses = 0;
    std::int32_t result = 0;
    bool complete = false;
    if (notification && notification->data) {
        const Context& data = *notification->data;
        try {
            // The chain stops at the first value that is missing, and a value of the wrong type
            // throws. Either way `complete` ends up false and the model keeps its scores.
            complete = data.TryGetAs("team", team) && data.TryGetAs("scoreAdded", scoreAdded) &&
                       data.TryGetAs("remainingUses", remainingUses) && data.TryGetAs("result", result);
        } catch (const ConversionError& error) {
            Runtime::PlatformLog::Error(std::string("PointDoublerButtonController: \"") + UsedNotification +
                                        "\" holds a value that is not a whole number: " + error.what());
            complete = false;
        }
    }
    if (complete) {
        if (_debug)
            _debug->Log("Point Doubler has been used! We'll want to update the GUI with any relevant values, like... "
                        "scoreAdded: " +
                            std::to_string(scoreAdded) + ", team " + std::to_string(team) +
                            "'s resulting score: " + std::to_string(result) +
                            "\nif we were using consumable boosts there would be " + std::to_string(remainingUses) +
                            " of that boost",
                        DebugCategory);
        if (UIHelper* model = UIHelper::Instance()) {
            // `scoreAdded` is the boosted round score, and `result` serves as both the final and
            // the total score. With 80 added and a result of 340, the round takes 80 and the other
            // two take 340.
            model->SetPlayerTeamBoostedRoundScore(scoreAdded);
            model->SetPlayerTeamBoostedFinalScore(result);
            model->SetPlayerTeamTotalScore(result);
        } else {
            Runtime::PlatformLog::Error("PointDoublerButtonController: no in-game model to take the doubled score");
        }
    }
    // Outside the check above: a use is counted even when the notification's values could not be
    // read.
    if (_statistics)
        _statistics->Increment(UsedStatistic, 1, GameExternalContext());
    else
        Runtime::PlatformLog::Error("PointDoublerButtonController: no statistics to count \"" +
                                    std::string(UsedStatistic) + "\" in");

    // EndTutorial dismisses the hands as well, so one of the two calls is enough.
    if (_isPointDoublerTutorial)
        EndTutorial();
    else
        DismissPointers();
}

// --- Tutorial ---

void PointDoublerButtonController::OnOnboard(const NotificationPtr&) {
    // The tutorial holds the next round back until the doubler is used: never on a round it cannot gain.
    if (_withdrawn || RoundPoints() <= 0) return;
    // Set before the tween starts, because ShowTutorialHighlights does nothing without it and
    // OnReminder uses it to keep its own hand away.
    _isPointDoublerTutorial = true;
    // Shows the offer even where the unlock condition kept it hidden in Start.
    ShowOffer(true);
    Runtime::Button* nextRound = _nextRoundButton.Get();
    // With no next-round button there is no tween to wait for, so the highlights come at once.
    if (!nextRound) {
        ShowTutorialHighlights();
        return;
    }
    // Disabled right away and not at the end of the tween, so the player cannot move on while the
    // button shrinks.
    nextRound->SetEnabled(false);
    _nextRoundTween.Kill();
    _nextRoundTween = Runtime::Tweens::Scale(nextRound->GetTransform(), 0.0f, ScaleOutSeconds)
                          .SetEase(Runtime::Ease::InBack)
                          .SetOwner(*this)
                          .OnComplete([this] { ShowTutorialHighlights(); });
}

void PointDoublerButtonController::ShowTutorialHighlights() {
    // This runs at the end of a tween, and the tutorial may have ended in the meantime through a
    // use or a withdrawal.
    if (!_isPointDoublerTutorial) return;
    auto highlighter = Highlighter();
    if (Runtime::GameObject* ticker = ObjectOf(_leftScoreTicker))
        highlighter->HighlightObject(*ticker, TickerSortingOrder);
    if (Runtime::GameObject* panel = _playerScoreTickerContainer.Get())
        highlighter->HighlightObject(*panel, TickerSortingOrder);
    if (Runtime::GameObject* button = ObjectOf(_button)) highlighter->HighlightObject(*button, ButtonSortingOrder);

    if (Runtime::RectTransform* button = ButtonTransform()) {
        // A second onboarding notification would otherwise leave the earlier hand on screen.
        if (_pointDoublerTutorialPointer) _pointDoublerTutorialPointer->Dismiss();
        _pointDoublerTutorialPointer = SpawnHand(nullptr);
        if (Runtime::RectTransform* hand =
                _pointDoublerTutorialPointer ? _pointDoublerTutorialPointer->PointerTransform() : nullptr) {
            // The position is worked out from the button and the hand together, so it can only be
            // set once the hand exists.
            hand->SetLocalPosition(UIPointerController::GetBottomEdgeCenter(*button, *hand));
            _pointDoublerTutorialPointer->FadePointerInTween(PointerFadeSeconds);
            _pointDoublerTutorialPointer->MoveHandVerticallyAttentionVFX(*button);
        }
    }

    if (GenericToastPopup* toast = _pointDoublerToastController.Get()) {
        // The target sets only the height at which the toast appears; without one the toast uses
        // its own default.
        if (Runtime::GameObject* target = _toastTarget.Get())
            toast->ShowToastAnimation(target->GetTransform().LocalPosition().y);
        else
            toast->ShowToastAnimation();
    }
}

// Takes back what ShowTutorialHighlights put up. The flag is cleared first, so a tween that
// finishes later cannot bring the highlights back. The next-round button is not touched here;
// WithdrawOffer restores it itself.
void PointDoublerButtonController::EndTutorial() {
    _isPointDoublerTutorial = false;
    auto highlighter = Highlighter();
    if (Runtime::GameObject* ticker = ObjectOf(_leftScoreTicker)) highlighter->DeHighlightObject(*ticker);
    if (Runtime::GameObject* panel = _playerScoreTickerContainer.Get()) highlighter->DeHighlightObject(*panel);
    if (Runtime::GameObject* button = ObjectOf(_button)) highlighter->DeHighlightObject(*button);
    DismissPointers();
    if (GenericToastPopup* toast = _pointDoublerToastController.Get(); toast && toast->IsShown()) toast->Dismiss();
}

// Can be called at any time and repeatedly, since each hand is dismissed once and then forgotten.
void PointDoublerButtonController::DismissPointers() {
    if (_pointDoublerTutorialPointer) {
        _pointDoublerTutorialPointer->Dismiss();
        _pointDoublerTutorialPointer.reset();
    }
    if (_boostReminderPointer) {
        _boostReminderPointer->Dismiss();
        _boostReminderPointer.reset();
    }
}

// --- Reminder ---

PointDoublerButtonController::Settings PointDoublerButtonController::ReadSettings() const {
    // A source set from outside replaces the remote configuration. The settings are read at each
    // reminder, so values that arrive after Start still count.
    return settingsSource ? settingsSource() : Settings::FromGameSystems();
}

void PointDoublerButtonController::OnReminder(const NotificationPtr&) {
    // The tutorial already points at the button with its own hand.
    if (_isPointDoublerTutorial) return;
    // A new reminder restarts the wait. A cancelled source stays cancelled, so the next wait needs
    // a fresh one.
    _boostReminderCts->Cancel();
    _boostReminderCts = std::make_shared<Runtime::CancellationTokenSource>();
    const Settings settings = ReadSettings();
    // Checked after the cancel, so a reminder that the settings refuse still ends an earlier wait.
    if (settings.version != VorlundVariables::BoostType::Boost || !settings.reminderActive) return;
    ReminderRoutine(settings, _boostReminderCts->Token()).Forget();
}

Runtime::Task<> PointDoublerButtonController::ReminderRoutine(Settings settings, Runtime::CancellationToken token) {
    // The setting is a number of seconds with a fraction, while the delay wants whole nanoseconds:
    // 2.5 becomes 2,500,000,000.
    const auto delay = std::chrono::round<std::chrono::nanoseconds>(
        std::chrono::duration<double>(settings.reminderDelaySeconds));
    auto wait = Runtime::Delay(delay, token);
    // Bound to the button: a destroyed popup never comes back here.
    const bool cancelled = co_await Runtime::SuppressCancellationThrow(wait);
    // The token is checked as well, because a cancel can arrive after the delay has run out but
    // before this code resumes.
    if (cancelled || token.IsCancellationRequested()) co_return;
    // Looked up after the wait and not before, since either object may have gone while it lasted.
    Runtime::GameObject* footer = _footer.Get();
    Runtime::RectTransform* button = ButtonTransform();
    if (!footer || !button) co_return;
    if (_boostReminderPointer) _boostReminderPointer->Dismiss();
    _boostReminderPointer = SpawnHand(&footer->GetTransform());
    Runtime::RectTransform* hand = _boostReminderPointer ? _boostReminderPointer->PointerTransform() : nullptr;
    if (!hand) co_return;
    // The hand lives in the footer but takes its place from the button it points at.
    hand->SetLocalPosition(UIPointerController::GetBottomEdgeCenter(*button, *hand));
    _boostReminderPointer->MoveHandVertically();
    _boostReminderPointer->FadePointerInTween(PointerFadeSeconds);
}

// Null once the button is gone, so callers have to check the result each time.
Runtime::RectTransform* PointDoublerButtonController::ButtonTransform() const {
    Runtime::GameObject* button = ObjectOf(_button);
    return button ? &button->GetTransform() : nullptr;
}

}  // namespace Tarnwick::Spades
