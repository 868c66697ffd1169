/*
 * Follows a daily deal through notifications, from its start to the pop-up after its result, and
 * opens the calendar at a new session. Start registers the observers; a started or resumed deal
 * arms the evaluation listener, bidding fixes the target, and won tricks update _playerTeamTricks.
 * The evaluation compares that count with the target, records the result, posts the round-over
 * events and shows a pop-up whose close callback leaves, repeats or finishes the deal.
 * _isDailyDealScene tells whether the loaded table scene plays a deal, which can differ from the
 * service's IsActive() until the next scene load.
 */
#include "dailydeal/DailyDealGameLifecycleController.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "dailydeal/DailyDealCalendar.h"
#include "dailydeal/DailyDealService.h"
#include "engine/board/ISpadesPlayer.h"
#include "foundation/core/DebugManager.h"
#include "foundation/core/JsonExtensions.h"
#include "foundation/core/NotificationManager.h"
#include "rules/values/IStatistics.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/store/KeyValueStore.h"
#include "table/GameController.h"
#include "ui/popups/PopupManager.h"

namespace Tarnwick {

namespace {

// The table's shared context. The close callbacks leave "dailyDealResolution" in it: 1 after a win
// or a dismissed calendar, 0 after a failed deal.
const ContextPtr& External() { return Spades::GameController::externalContext(); }

// A null context, an absent key and a value that does not convert all give the fallback, so
// callers need no checks of their own.
template <class T>
T ContextValue(const ContextPtr& context, std::string_view key, T fallback) {
    if (!context) return fallback;
    const Value* value = context->Find(key);
    T out = fallback;
    if (value && value->TryConvert(out)) return out;
    return fallback;
}

// The table names a trick's winner by its player; a seat number is taken as well.
std::int32_t WinnerSeat(const ContextPtr& context) {
    const Value* value = context ? context->Find("player") : nullptr;
    if (!value) return -1;
    std::shared_ptr<Spades::ISpadesPlayer> player;
    // A null player gives -1 like an absent one; that matches neither team seat, so OnTrickWon
    // leaves the team's count as it was.
    if (value->TryCast(player)) return player ? player->seat() : -1;
    std::int32_t seat = -1;
    return value->TryConvert(seat) ? seat : -1;
}

}  // namespace

DailyDealGameLifecycleController::DailyDealGameLifecycleController(Services services)
    : _services(std::move(services)) {
    // These five are used later without a null check, so construction fails when one is missing.
    // The announcements, adverts and pop-ups below are optional and get defaults.
    if (!_services.debug || !_services.dailyDeal || !_services.calendar || !_services.statistics || !_services.remote)
        throw std::invalid_argument("DailyDealGameLifecycleController needs its logger, the daily deal and calendar "
                                    "services, the statistics and the remote values");
    if (!_services.announcements) _services.announcements = std::make_shared<NoAnnouncementPlayer>();
    if (!_services.adverts) _services.adverts = std::make_shared<NoInterstitialAdvertiser>();
    if (!_services.popups) _services.popups = PopupManagerPresenter();
    ProcessState::Of<InstanceState>().instance = this;
    // The service may ask after this controller is destroyed. The weak pointer is tested first, so
    // the member is read only while the object exists, and the answer is false afterwards.
    _services.dailyDeal->SetDailyDealSceneQuery([alive = std::weak_ptr<int>(_alive), this] {
        return !alive.expired() && _isDailyDealScene;
    });
}

DailyDealGameLifecycleController::~DailyDealGameLifecycleController() {
    // The registered handlers capture `this`, so they must be gone before the object is.
    NotificationManager::RemoveObserver(this);
    NotificationManager::RemoveAllAwaitableListener(this);
    // Cleared only if it still points here: a newer controller may have taken the place already,
    // and destroying the old one must not remove it.
    if (auto& instance = ProcessState::Of<InstanceState>().instance; instance == this) instance = nullptr;
}

DailyDealGameLifecycleController::PopupPresenter DailyDealGameLifecycleController::PopupManagerPresenter() {
    // The manager is looked up at each call, so it may come into being after this controller.
    // Without one the error is logged, the task is already complete and onClose is not called.
    return [](Spades::PopupType type, std::string popupName, ContextPtr context,
              Spades::PopupCloseCallback onClose) -> Runtime::Task<> {
        auto* manager = Spades::PopupManager::Resolve();
        if (!manager) {
            Runtime::PlatformLog::Error("DailyDealGameLifecycleController: no popup manager to show " + popupName +
                                        " in");
            return Runtime::CompletedTask();
        }
        return manager->ShowPopup(type, std::move(popupName), std::move(context), std::move(onClose), 1.0f);
    };
}

void DailyDealGameLifecycleController::Start() {
    // Plain observers just run when the event is posted. The awaitable listeners further down
    // return a task, so a poster can hold the game until an advert has ended.
    // "DailyDealEvaluation" is not registered here, since it is heard only while a deal is armed.
    NotificationManager::AddObserver("BiddingStart", Owner(), [this](const NotificationPtr& n) { OnBiddingStart(n); });
    NotificationManager::AddObserver("DailyDealFinished", Owner(),
                                     [this](const NotificationPtr& n) { OnDailyDealFinished(n); });
    NotificationManager::AddObserver("TrickWon", Owner(), [this](const NotificationPtr& n) { OnTrickWon(n); });
    NotificationManager::AddObserver("DailyDealResumed", Owner(),
                                     [this](const NotificationPtr& n) { OnDailyDealResumed(n); });
    NotificationManager::AddAwaitableListener(Owner(), "DailyDealStarted",
                                              [this](NotificationPtr n) { return OnDailyDealStarted(std::move(n)); });
    NotificationManager::AddAwaitableListener(
        Owner(), "DailyDealFirstAttempt", [this](NotificationPtr n) { return OnFirstDailyDealAttempt(std::move(n)); });
    // The table reloads its scene for every deal it starts or leaves: whether the scene in use plays a
    // deal is known only from its load, and a new start must not save a deal over the regular game.
    if (auto* loop = Runtime::FrameLoop::TryCurrent()) {
        _sceneLoadedSubscription =
            loop->Scenes().SceneLoaded().Subscribe([this](Runtime::Scene& scene) { OnSceneLoaded(scene.Name()); });
        _focusSubscription = loop->OnApplicationFocus().Subscribe([this](bool hasFocus) { OnApplicationFocus(hasFocus); });
    }
    // Scene loads before this point were not observed, so the flag gets its first value from the
    // service. It must be set before later events rely on it.
    _isDailyDealScene = _services.dailyDeal->IsActive();
    CheckNewSessionDisplay();
}

std::int32_t DailyDealGameLifecycleController::CalendarViewCount() const {
    return Runtime::KeyValueStore::Shared().GetInt(ViewCountKey);
}

// ---- the deal's start, bidding and tricks ----

void DailyDealGameLifecycleController::ArmEvaluation() {
    // Removing the earlier listener first keeps one at most. A second start or a resume without a
    // finish in between would otherwise have the same deal judged twice.
    DisarmEvaluation();
    NotificationManager::AddAwaitableListener(
        Owner(), "DailyDealEvaluation", [this](NotificationPtr n) { return OnDailyDealEvaluation(std::move(n)); });
    _evaluationArmed = true;
}

void DailyDealGameLifecycleController::DisarmEvaluation() {
    NotificationManager::RemoveAwaitableListener(this, "DailyDealEvaluation");
    _evaluationArmed = false;
}

Runtime::Task<> DailyDealGameLifecycleController::OnDailyDealStarted(NotificationPtr notification) {
    const ContextPtr data = notification ? notification->data : nullptr;
    _services.debug->Log("Daily Deal Started. Data: " + (data ? JsonExtensions::ToJsonPretty(*data) : "null"),
                         LogCategory);
    // Armed before the advert is awaited, so an evaluation is heard even if the rest of this
    // method is still waiting.
    ArmEvaluation();
    std::shared_ptr<DailyDealGameData> record;
    const Value* found = data ? data->Find("dailyDealGameData") : nullptr;
    if (!found || !found->TryCast(record) || !record) {
        _services.debug->LogWarning("Could not find 'dailyDealGameData' within the context of event: "
                                    "DailyDealStarted. data: " +
                                    (data ? JsonExtensions::ToJsonPretty(*data) : "null"));
    } else {
        auto advert = ShowAdGameStart(*record);
        co_await advert;
        // ShowAd leaves the flag set when no advert was shown, so it is cleared here whatever came
        // of it.
        _services.dailyDeal->SetLoadDefaultGameFlag(false);
    }
    // Runs without a record too: the tricks of the previous deal must not count for this one.
    _playerTeamTricks = 0;
}

// The table took up a deal that a process that died was playing: it is judged as it would have been,
// from the tricks the team had then, without the start's advert again.
void DailyDealGameLifecycleController::OnDailyDealResumed(const NotificationPtr& notification) {
    ArmEvaluation();
    // The start's reset to 0 is not used here, since the resumed deal already has tricks; a
    // notification without "teamTricks" counts as 0.
    _playerTeamTricks = ContextValue<std::int32_t>(notification ? notification->data : nullptr, "teamTricks", 0);
    _services.debug->Log("Daily Deal resumed with " + std::to_string(_playerTeamTricks) + " team tricks", LogCategory);
}

Runtime::Task<> DailyDealGameLifecycleController::OnFirstDailyDealAttempt(NotificationPtr) {
    _services.debug->Log("Showing interstitial ad for first daily deal attempt", LogCategory);
    auto advert = ShowAd(PlacementDailyCalendarOnboarding);
    co_await advert;
}

void DailyDealGameLifecycleController::OnDailyDealFinished(const NotificationPtr&) {
    // An evaluation that is posted after the deal has ended finds no listener.
    DisarmEvaluation();
    _services.debug->Log("Daily Deal Finished", LogCategory);
}

void DailyDealGameLifecycleController::OnBiddingStart(const NotificationPtr&) {
    if (_services.dailyDeal->IsActive()) SetAndSaveBidTarget();
}

void DailyDealGameLifecycleController::SetAndSaveBidTarget() {
    auto deck = _services.dailyDeal->GetCurrentDeck();
    auto record = _services.dailyDeal->GetCurrentGameData();
    const bool reshuffle = _services.remote->GetBool("dailyDeal.reshuffle", false);
    if (!deck || !record) {
        _services.debug->LogWarning("daily deal deck or game data is null. Can not proceed with saving", LogCategory);
        return;
    }
    // The first bidding of a day fixes the target, and later attempts play the same stored hand
    // against it. With reshuffling the hand changes, so the target is worked out anew each time. A
    // target of 0 counts as set; only UnsetBidTarget does not.
    if (!reshuffle && record->HasBidTarget()) return;
    const std::int32_t target = _services.dailyDeal->GetBidTarget(deck->GetHighValueCardsInLocalHand());
    record->bidTarget = target;
    _services.dailyDeal->SaveGameData(*record);
    _services.debug->Log("Saved bidTarget of: " + std::to_string(target) + " for Daily Deal Game: " + record->gameId +
                             ". isReshuffle: " + (reshuffle ? "True" : "False"),
                         LogCategory);
}

void DailyDealGameLifecycleController::OnTrickWon(const NotificationPtr& notification) {
    if (!_services.dailyDeal->IsActive()) return;
    auto record = _services.dailyDeal->GetCurrentGameData();
    if (!record) return;
    const ContextPtr data = notification ? notification->data : nullptr;
    const std::int32_t seat = WinnerSeat(data);
    // Seats 0 and 2 are the player's team. The notification carries the team's total, not an
    // increment, so a repeated event does no harm; if the total is absent, the last one stays.
    if (seat == 0 || seat == 2)
        _playerTeamTricks = ContextValue<std::int32_t>(data, "teamTricks", _playerTeamTricks);
    if (!data || !data->Contains("trickCount")) return;
    // With a target of 5, 2 team tricks and 11 tricks played, 2 are left and 3 needed, so the bid
    // can no longer be met and the event is posted. After the thirteenth trick nothing is left and
    // the evaluation decides alone. The event can come again after each further trick of a lost
    // deal.
    const std::int32_t left = 13 - ContextValue<std::int32_t>(data, "trickCount", 0);
    const std::int32_t needed = std::max(0, record->bidTarget - _playerTeamTricks);
    if (left >= 1 && left < needed) NotificationManager::Post(this, "DailyDealBidNotMet");
}

// ---- adverts ----

Runtime::Task<> DailyDealGameLifecycleController::ShowAdGameStart(DailyDealGameData record) {
    // When this switch is on, the advertiser's own frequency rule decides alone and the thresholds
    // below are not read. An attempt is reported back only if the advert was really shown.
    if (_services.remote->GetBool("dailyCalendar.interstitial.adsFrequency.enabled", false)) {
        if (_services.adverts->CanAttemptDailyDeal()) {
            auto shown = ShowAd(PlacementDailyCalendar);
            if (co_await shown) _services.adverts->AttemptSuccessfulDailyDeal();
        }
        co_return;
    }
    // With onboarding on, the very first attempt gets no advert here: "DailyDealFirstAttempt" has
    // its own handler, which shows one under the onboarding placement.
    if (_services.remote->GetBool("dailyCalendar.interstitialOnboarding", false) &&
        _services.statistics->Get("dailyDealAttempts") == 1)
        co_return;
    const bool today = DailyDealCalendar::SameDay(record.dateTime, DailyDealCalendar::Today());
    // Today's deal and past deals have separate thresholds. A threshold of 3 leaves attempts 1 and
    // 2 without an advert and shows one from the third on; 0, the default, turns them off.
    const std::int32_t threshold = today ? _services.remote->GetInt("dailyCalendar.interstitialCountCurrent", 0)
                                         : _services.remote->GetInt("dailyCalendar.interstitialCountPast", 0);
    if (threshold >= 1 && record.attempts >= threshold) {
        auto shown = ShowAd(PlacementDailyCalendar);
        co_await shown;
    }
}

Runtime::Task<bool> DailyDealGameLifecycleController::ShowAd(std::int32_t placement) {
    // Set before the first wait and cleared only once the advert has been shown. After a failed
    // load or show it stays set, and the result false tells the caller so.
    _services.dailyDeal->SetLoadDefaultGameFlag(true);
    auto load = _services.adverts->LoadInterstitialAndWait(Runtime::TimeSpan::FromMilliseconds(250), false);
    if (!co_await load) co_return false;
    auto show = _services.adverts->ShowInterstitial(placement);
    if (!co_await show) co_return false;
    _services.dailyDeal->SetLoadDefaultGameFlag(false);
    co_return true;
}

// ---- the evaluation ----

Runtime::Task<> DailyDealGameLifecycleController::OnDailyDealEvaluation(NotificationPtr notification) {
    // Comes before anything is awaited: a second evaluation posted during the announcements or the
    // pop-up would otherwise give the stamp and the experience again.
    DisarmEvaluation();
    auto record = _services.dailyDeal->GetCurrentGameData();
    if (!record) {
        _services.debug->LogWarning("A daily deal evaluation came without a running deal; nothing is judged",
                                    LogCategory);
        co_return;
    }
    const std::int32_t amount = _services.remote->GetInt("experiencePointsEarned.dailyDeal", 100);
    // A local copy, so that a forced win below changes this judgement and not the running count.
    std::int32_t tricks = _playerTeamTricks;

    // A copy of the shared context: the result keys set below go out with the notifications and do
    // not stay in the table's context.
    auto analytics = std::make_shared<Context>(*External());
    analytics->Set("gameMode", "daily deal");
    // Playing a deal to its end starts the count of automatic calendar openings again at 0. It
    // also marks today as seen, so CheckNewSessionDisplay opens nothing more until tomorrow.
    SetTempCalendarViewCount(0);

    const ContextPtr data = notification ? notification->data : nullptr;
    if (ContextValue<bool>(data, "isDebug", false)) {
        // Only a debug build may force the result; a stray flag in a player's game changes nothing.
        if (DebugManager::IsDebug()) {
            tricks = record->bidTarget;
            _services.debug->LogWarning("Debug 'Win' triggered, this log should never be shown in prod!", LogCategory);
        } else {
            _services.debug->LogWarning("A forced daily deal win outside debug mode is ignored", LogCategory);
        }
    }

    // Meeting the target exactly is a win, and tricks above it change nothing: 5 or 7 tricks win
    // against a target of 5, while 4 fail.
    if (tricks >= record->bidTarget) {
        analytics->Set("dailyDealResult", "win");
        // An amount of 0 or less from remote configuration gives no experience. The increment is
        // awaited, so it has ended before the stamp is set and the round-over events go out.
        if (_services.remote->GetBool("experiencePointsEarned.active", false) && amount >= 1) {
            auto experience = _services.statistics->AwaitableIncrement("experience", amount, External());
            co_await experience;
        }
        // Jeweled for a deal of the day it was started on, whenever the win comes.
        const bool ownDay = _services.dailyDeal->GetCurrentStampType() == StampType::Jeweled;
        analytics->Set("dailyDealStamp", ownDay ? "jeweled" : "normal");
        auto stamp = _services.dailyDeal->SetGameStamp(
            *record, ownDay ? DayState::NotEligibleJeweledStamp : DayState::NotEligibleRegularStamp);
        // The stamp's task runs on by itself; none of the steps below waits for its end.
        stamp.Forget();
        _services.dailyDeal->SetCompletionStatus(*record, true);
        auto victoryContext = MakeContext();
        victoryContext->Set("dailyDealGameData", Value(record));
        _services.statistics->Increment("DailyDealWon", 1, External());
        // One notification serves both kinds of receiver: the awaitable listeners get it first and
        // are waited for, then the plain observers. The order of the steps matters to receivers:
        // announcement, round over, post round over, game over, and the pop-up last.
        auto roundOver = std::make_shared<Notification>(this, "DailyDealRoundOver", analytics);
        auto bidMet = _services.announcements->PlayAnnouncement("Announcement.BidMet");
        co_await bidMet;
        auto roundOverListeners = NotificationManager::PostAwaitableNotification(roundOver);
        co_await roundOverListeners;
        NotificationManager::Post(roundOver);
        auto postRoundOver = NotificationManager::PostAwaitableNotification(
            std::make_shared<Notification>(this, "DailyDealPostRoundOver", analytics));
        co_await postRoundOver;
        NotificationManager::Post(this, "DailyDealGameOver", analytics);
        // The callback may run after the controller is gone, for example when the scene is torn
        // down with the pop-up open, so it checks the weak pointer before it touches `this`.
        auto popup = _services.popups(Spades::PopupType::StandardPopup, std::string(VictoryPopup), victoryContext,
                                      [this, alive = std::weak_ptr<int>(_alive)](const ContextPtr&) {
                                          if (!alive.expired()) OnVictoryClosed();
                                      });
        co_await popup;
        co_return;
    }

    analytics->Set("dailyDealResult", "fail");
    // An empty value replaces whatever stamp the copied context may hold, so a failed deal reports
    // none.
    analytics->Set("dailyDealStamp", Value());
    auto bidFailed = _services.announcements->PlayAnnouncement("Announcement.BidFailed");
    co_await bidFailed;
    auto gameOver = _services.announcements->PlayAnnouncement("Announcement.GameOver_BetterLuckNextTime");
    co_await gameOver;
    // Kept apart from the record because "try again" leaves the current deal first and then needs
    // its day to start it anew.
    const Runtime::DateTime failedDay = record->dateTime;
    // The same context goes to the pop-up and to the close callback, which is how the player's
    // choice comes back: OnFailClosed looks for "actionOnPopupDismiss" in it.
    auto failContext = MakeContext();
    auto calendarContext = MakeContext();
    _services.statistics->Increment("DailyDealFailed", 1, External());
    // A failed deal posts its round over to plain observers only; awaitable listeners of that
    // event are called for a win alone.
    NotificationManager::Post(this, "DailyDealRoundOver", analytics);
    NotificationManager::Post(this, "DailyDealGameOver", analytics);
    auto popup = _services.popups(
        Spades::PopupType::StandardPopup, std::string(FailPopup), failContext,
        [this, alive = std::weak_ptr<int>(_alive), failContext, failedDay, calendarContext](const ContextPtr&) {
            if (!alive.expired()) OnFailClosed(failContext, failedDay, calendarContext);
        });
    co_await popup;
}

void DailyDealGameLifecycleController::OnVictoryClosed() {
    // The record and the stamp type are read while the deal is still current, before
    // ExitDailyDealGame below. The calendar gets them in its context to play the stamp animation
    // on the right day.
    auto record = _services.dailyDeal->GetCurrentGameData();
    auto calendarContext = MakeContext();
    calendarContext->Set("triggerStampAnimation", true);
    if (record) {
        calendarContext->Set("stampDateTime", record->dateTime);
        calendarContext->Set("stampType", static_cast<std::int32_t>(_services.dailyDeal->GetCurrentStampType()));
    }
    External()->Set("dailyDealResolution", 1);
    _services.dailyDeal->ExitDailyDealGame();
    ShowCalendarPopup(calendarContext).Forget();
}

void DailyDealGameLifecycleController::OnFailClosed(const ContextPtr& failContext, Runtime::DateTime failedDay,
                                                    const ContextPtr& calendarContext) {
    External()->Set("dailyDealResolution", 0);
    const Value* action = failContext->Find("actionOnPopupDismiss");
    // Closing without a choice finishes the deal, the same as an action that is neither of the two
    // handled below.
    if (!action) {
        _services.dailyDeal->FinishDailyDealGame();
        Runtime::PlatformLog::Info("No dismiss action provided by the daily deal fail pop-up!");
        return;
    }
    // The action may be stored as the enum or as a plain number. Starting from -1 keeps a value
    // that reads as neither from passing for action 0.
    std::int32_t number = -1;
    FailDismissAction named{};
    if (action->TryCast(named)) number = static_cast<std::int32_t>(named);
    else action->TryConvert(number);
    switch (static_cast<FailDismissAction>(number)) {
        case FailDismissAction::TryAgain:
            // The failed attempt is left before the same day is started again; in the other order
            // the exit would hit the new attempt.
            _services.dailyDeal->ExitDailyDealGame();
            _services.dailyDeal->StartDailyDealGame(failedDay).Forget();
            return;
        case FailDismissAction::OpenCalendar:
            _services.dailyDeal->ExitDailyDealGame();
            ShowCalendarPopup(calendarContext).Forget();
            return;
        default: _services.dailyDeal->FinishDailyDealGame(); return;
    }
}

Runtime::Task<> DailyDealGameLifecycleController::ShowCalendarPopup(ContextPtr context) {
    // The context is shared with the pop-up, which reports through "dismissedByPlayer". If the
    // context is null or holds no bool under that key, closing the calendar changes nothing, so a
    // deal picked in it can go on.
    auto popup = _services.popups(Spades::PopupType::Window, std::string(WindowPopup), context,
                                  [this, alive = std::weak_ptr<int>(_alive), context](const ContextPtr&) {
                                      if (alive.expired() || !context) return;
                                      bool dismissed = false;
                                      const Value* value = context->Find("dismissedByPlayer");
                                      if (!value || !value->TryCast(dismissed)) return;
                                      External()->Set("dailyDealResolution", 1);
                                      // The deal's game is given up only while it is still the
                                      // table's: once the table has gone back to the player's own
                                      // game (a new scene), a forfeit would give that one up.
                                      if (_isDailyDealScene)
                                          _services.dailyDeal->FinishDailyDealGame();
                                      else if (_services.dailyDeal->IsActive())
                                          _services.dailyDeal->ExitDailyDealGame();
                                  });
    co_await popup;
}

Runtime::Task<> DailyDealGameLifecycleController::ShowDailyDealWindowPopup() {
    // No context and no close callback: this calendar opens at a new session and has no deal to
    // give up when it closes.
    auto popup = _services.popups(Spades::PopupType::Window, std::string(WindowPopup), nullptr, {});
    co_await popup;
}

// ---- the calendar at a new session ----

void DailyDealGameLifecycleController::CheckNewSessionDisplay() {
    auto& calendar = *_services.calendar;
    if (!calendar.IsDailyCalendarActive() || !calendar.IsUnlocked()) return;
    const std::int32_t threshold = calendar.GetNewSessionDisplayThreshold();
    // Only this strategy opens the calendar by itself; GetCalendarEngagementStrategy returns lower
    // case, so the literal has to be lower case too.
    if (calendar.GetCalendarEngagementStrategy() != "autodisplay") return;
    const std::string today = DailyDealCalendar::DayStamp(DailyDealCalendar::Today());
    // The day is stored at each automatic opening and each evaluation, so the calendar opens by
    // itself once a day at most and not on a day when a deal was judged.
    if (Runtime::KeyValueStore::Shared().GetString(ViewLastUpdateKey) == today) return;
    const std::int32_t count = CalendarViewCount();
    // A threshold of 3 lets the calendar open at counts 0, 1 and 2 and then stops until an
    // evaluation sets the count back to 0. With -1 there is no limit, and 0 never opens it.
    if (threshold != -1 && count >= threshold) return;
    // Stored before the pop-up is shown, so an opening counts even if the game ends while the
    // calendar is on screen.
    SetTempCalendarViewCount(count + 1);
    ShowDailyDealWindowPopup().Forget();
}

void DailyDealGameLifecycleController::SetTempCalendarViewCount(std::int32_t newCount) {
    auto& store = Runtime::KeyValueStore::Shared();
    // Count and day are written together, because CheckNewSessionDisplay tests both; a new count
    // without the day would let the calendar open twice in one day.
    store.SetInt(ViewCountKey, newCount);
    store.SetString(ViewLastUpdateKey, DailyDealCalendar::DayStamp(DailyDealCalendar::Today()));
    store.Save();
}

void DailyDealGameLifecycleController::OnSceneLoaded(std::string_view sceneName) {
    // Other scenes leave the flag alone: it describes the table's scene and changes only when that
    // is loaded again. The calendar's close callback relies on this to tell a deal still on the
    // table from one already replaced by the regular game.
    if (sceneName != "GameScene") return;
    const bool active = _services.dailyDeal->IsActive();
    if (active != _isDailyDealScene)
        _services.debug->Log(std::string("changing 'IsDailyDealScene' value to: ") + (active ? "True" : "False"),
                             LogCategory);
    _isDailyDealScene = active;
}

void DailyDealGameLifecycleController::OnApplicationFocus(bool hasFocus) {
    // Losing focus can be the last event a process gets before the system ends it, so the flag is
    // set now and not at exit. Outside a deal's scene it is left alone.
    if (!hasFocus && _isDailyDealScene) _services.dailyDeal->SetLoadDefaultGameFlag(true);
}

// ---- debugging ----

void DailyDealGameLifecycleController::DebugReduceDateByOneDay() {
    auto& store = Runtime::KeyValueStore::Shared();
    // Moves the stored day to yesterday, so the once-a-day test passes again; the count stays and
    // can still block the opening.
    store.SetString(ViewLastUpdateKey, DailyDealCalendar::DayStamp(DailyDealCalendar::Today().AddDays(-1)));
    store.Save();
    Runtime::PlatformLog::Info("CALENDAR : Prefs Calendar View Last Count Update: " + store.GetString(ViewLastUpdateKey));
}

void DailyDealGameLifecycleController::DebugResetCalendarViewCount() {
    auto& store = Runtime::KeyValueStore::Shared();
    // Leaves the stored day alone: a calendar already opened today stays closed until the day
    // changes as well.
    store.SetInt(ViewCountKey, 0);
    store.Save();
    Runtime::PlatformLog::Info("CALENDAR : Prefs Calendar View Count: " + std::to_string(store.GetInt(ViewCountKey)));
}

void DailyDealGameLifecycleController::DebugIncreaseCalendarViewCountBy1() {
    auto& store = Runtime::KeyValueStore::Shared();
    // Brings the count nearer to the display threshold without marking today as seen.
    store.SetInt(ViewCountKey, store.GetInt(ViewCountKey) + 1);
    store.Save();
    Runtime::PlatformLog::Info("CALENDAR : Prefs Calendar View Count: " + std::to_string(store.GetInt(ViewCountKey)));
}

}  // namespace Tarnwick
