/*
 * Connects action names to the offline league, the player's statistics and the popups and
 * notifications around them. RegisterLeagueActions builds the objects and files them in the plain
 * map, and in the awaitable map too where an action can be awaited. The actions defined here fetch
 * their services when they run, not when they are registered. The promotion popup and the level-up
 * notification each share a Prepare step between their two forms, which then differ in whether
 * they wait for the end.
 */
#include "content/actions/league/LeagueActions.h"

#include <stdexcept>
#include <utility>

#include "content/actions/ActionLog.h"
#include "content/actions/league/LeaguePopups.h"
#include "content/actions/league/OfflineLeagueHandleWinStreak.h"
#include "content/actions/league/OfflineLeagueRankUpAnimation.h"
#include "content/actions/league/StartOfflineLeagueOnboarding.h"
#include "foundation/core/Notification.h"
#include "foundation/core/NotificationManager.h"
#include "meta/IOfflineLeague.h"
#include "meta/league/OfflineLeagueTier.h"
#include "meta/profile/PlayerProfileStatistics.h"
#include "meta/replay/IReplayRoundService.h"
#include "rules/values/IStatistics.h"

namespace Tarnwick::Actions {

namespace {

// For the log lines of the win streak and passed-players actions; the promotion popup logs its
// data error under "Actions" instead.
constexpr std::string_view LeagueCategory = "OfflineLeague";

}  // namespace

void RegisterLeagueActions(const std::weak_ptr<IGameSystemsContainer>& systems, PlainActionMap& plain,
                           AwaitableActionMap& awaitable) {
    auto botProgress = std::make_shared<OfflineLeagueTryBotProgress>(systems);
    auto addPlayerScore = std::make_shared<OfflineLeagueAddPlayerScore>(systems);
    auto promotionPopup = std::make_shared<PushLeaguePromotionPopup>(systems);
    auto onboarding = std::make_shared<StartOfflineLeagueOnboarding>(systems);
    auto rankUpAnimation = std::make_shared<OfflineLeagueRankUpAnimation>(systems);
    auto rankUpPrepare = std::make_shared<OfflineLeagueRankUpAnimationPrepare>(systems);
    // One class serves two names: the step given here decides which profile call the object makes.
    auto promoteDay = std::make_shared<PlayerGamesByDay>(PlayerGamesByDay::Step::PromoteDay);
    auto incrementToday = std::make_shared<PlayerGamesByDay>(PlayerGamesByDay::Step::IncrementToday);
    auto levelUp = std::make_shared<LevelUpNotification>(systems);
    auto winStreakUnlocked = std::make_shared<WinStreakUnlocked>(systems);

    RegisterPlainAndAwaitable("OfflineLeagueTryBotProgress", botProgress, plain, awaitable);
    RegisterPlainAndAwaitable("OfflineLeagueAddPlayerScore", addPlayerScore, plain, awaitable);
    RegisterPlainAndAwaitable("PushLeaguePromotionPopup", promotionPopup, plain, awaitable);
    RegisterPlainAndAwaitable("StartOfflineLeagueOnboarding", onboarding, plain, awaitable);
    RegisterPlainAndAwaitable("OfflineLeagueRankUpAnimation", rankUpAnimation, plain, awaitable);
    RegisterPlainAndAwaitable("OfflineLeagueRankUpAnimationPrepare", rankUpPrepare, plain, awaitable);
    RegisterPlainAndAwaitable("PlayerGamesByDayPromoteDay", promoteDay, plain, awaitable);
    RegisterPlainAndAwaitable("PlayerGamesByDayIncrementToday", incrementToday, plain, awaitable);
    RegisterPlainAndAwaitable("LevelUpNotification", levelUp, plain, awaitable);
    // Filed in the plain map alone, so this function adds nothing under the name to the awaitable
    // map.
    plain.insert_or_assign("ReplayRoundTriggered", std::make_shared<ReplayRoundTriggered>(systems));
    plain.insert_or_assign("OfflineLeagueHandleWinStreak", std::make_shared<OfflineLeagueHandleWinStreak>(systems));
    // The plain entry throws when it is run; the popup comes from the awaitable entry.
    RegisterPlainAndAwaitable("WinStreakUnlocked", winStreakUnlocked, plain, awaitable);
    plain.insert_or_assign("DailyGoalComplete", std::make_shared<DailyGoalComplete>(systems));
    plain.insert_or_assign("ResetPlayersPassedThisLeague", std::make_shared<ResetPlayersPassedThisLeague>(systems));
    // The same class counts for two statistics under two action names. The one given here has to
    // be the name that ResetPlayersPassedThisLeague sets to 0, or the count would run on from
    // league to league.
    plain.insert_or_assign("TrackPlayersPassedThisLeague",
                           std::make_shared<TrackPlayersPassed>(systems, "PlayersPassedThisLeague"));
    plain.insert_or_assign("TrackPlayersPassedThisGame",
                           std::make_shared<TrackPlayersPassed>(systems, "PlayersPassedThisGame"));
}

// --- OfflineLeagueTryBotProgress ---------------------------------------------------------------------

void OfflineLeagueTryBotProgress::Execute(std::int64_t, std::string_view, const ContextPtr&) {
    Get<IOfflineLeague>()->CalculateBotProgression();
}

// --- OfflineLeagueAddPlayerScore ---------------------------------------------------------------------

void OfflineLeagueAddPlayerScore::Execute(std::int64_t calculatedValue, std::string_view, const ContextPtr&) {
    // The plain form uses the service's plain method and the awaitable form its awaitable one, so
    // a change to the score passed on belongs in both.
    Get<IOfflineLeague>()->AddPlayerScore(calculatedValue);
}

Runtime::Task<> OfflineLeagueAddPlayerScore::ExecuteAwaitable(std::int64_t calculatedValue, std::string, ContextPtr) {
    // Kept in a local, so the service pointer stays in the coroutine's frame until the wait is
    // over.
    auto league = Get<IOfflineLeague>();
    auto adding = league->AddPlayerScoreAwaitable(calculatedValue);
    co_await adding;
}

// --- PushLeaguePromotionPopup ------------------------------------------------------------------------

bool PushLeaguePromotionPopup::Prepare(std::string_view content, const ContextPtr& context) const {
    // A null context is treated like one without the key, so past the next check the context is
    // known to be there.
    const Value* found = context ? context->Find("nextTier") : nullptr;
    if (!found) {
        // A row fired by an event that carries no tier: the data is wrong, the game goes on.
        LogActionError(_gameSystems, "could not find data for key: 'nextTier' in: " + ContextText(context), "Actions");
        return false;
    }
    OfflineLeagueTier tier;
    // A value that is no tier stops the popup without a log line from here, unlike a missing key.
    if (!found->TryConvert(tier)) return false;
    // Set only once the tier has converted, so a refused row leaves the context as it was. The
    // keys go into the caller's own map, which is the one the popup is then given, and anyone else
    // holding that map sees them too.
    context->Set("UnlockableType", std::string(content));
    context->Set("LeagueTier", tier.name);
    return true;
}

void PushLeaguePromotionPopup::Execute(std::int64_t, std::string_view content, const ContextPtr& context) {
    if (!Prepare(content, context)) return;
    // Forget lets go of the popup's task, so Execute returns without waiting for the popup to
    // close.
    RequirePopupManager(PopupName)
        .ShowPopup(Spades::PopupType::PriorityPopup, std::string(PopupName), context, {}, 1.0f)
        .Forget();
}

Runtime::Task<> PushLeaguePromotionPopup::ExecuteAwaitable(std::int64_t, std::string content, ContextPtr context) {
    // A refused row completes the task at once, and whatever awaits it moves on without a popup.
    if (!Prepare(content, context)) co_return;
    auto& manager = RequirePopupManager(PopupName);
    // Opens the same popup with the same type and context as the plain form, but the task ends
    // only when the popup closes.
    auto waiting =
        manager.ShowPopupAndWaitForClose(Spades::PopupType::PriorityPopup, std::string(PopupName), context, 1.0f);
    co_await waiting;
}

// --- WinStreakUnlocked -------------------------------------------------------------------------------

void WinStreakUnlocked::Execute(std::int64_t, std::string_view, const ContextPtr&) {
    // Throws where the Change Bid actions only log, so a caller on the plain path has to expect an
    // exception.
    throw std::logic_error("WinStreakUnlocked has no plain form: run it as an awaitable action");
}

Runtime::Task<> WinStreakUnlocked::ExecuteAwaitable(std::int64_t, std::string, ContextPtr) {
    LogActionLine(_gameSystems, "win streak unlocked, showing info popup", LeagueCategory);
    auto& manager = RequirePopupManager(PopupName);
    // The popup gets a null context: nothing from the event that unlocked the streak is passed on
    // to it.
    auto waiting =
        manager.ShowPopupAndWaitForClose(Spades::PopupType::StandardPopup, std::string(PopupName), nullptr, 1.0f);
    co_await waiting;
}

// --- Players passed ----------------------------------------------------------------------------------

void ResetPlayersPassedThisLeague::Execute(std::int64_t, std::string_view, const ContextPtr& context) {
    // Sets the count outright, whatever it was. The context is handed on with the write, as in the
    // other statistic changes here.
    Get<IStatistics>()->Set("PlayersPassedThisLeague", 0, context);
    LogActionLine(_gameSystems, "setting stat: PlayersPassedThisLeague to 0", LeagueCategory);
}

void TrackPlayersPassed::Execute(std::int64_t, std::string_view, const ContextPtr& context) {
    std::int32_t rankDelta = 0;
    // Without the key nothing is counted: the default of 0 above is only a place to read into, not
    // a fallback.
    if (!context || !context->TryGetAs("rankDelta", rankDelta)) {
        LogActionError(_gameSystems, "could not find key: rankDelta in data: " + ContextText(context), LeagueCategory);
        return;
    }
    // The delta is passed on as it comes, with no test of its sign or size: with 5 stored, a delta
    // of 3 asks for 8, and a delta of 0 is still sent and logged.
    Get<IStatistics>()->Increment(_statistic, rankDelta, context);
    LogActionLine(_gameSystems, "incrementing stat: " + _statistic + " by: " + std::to_string(rankDelta),
                  LeagueCategory);
}

// --- Games by day ------------------------------------------------------------------------------------

void PlayerGamesByDay::Execute(std::int64_t, std::string_view, const ContextPtr&) {
    // Whatever is not PromoteDay counts as IncrementToday, so a new step needs a branch of its own
    // here.
    if (_step == Step::PromoteDay)
        PlayerProfileStatistics::GamesByDayPromoteDay();
    else
        PlayerProfileStatistics::GamesByDayIncrementToday();
}

// --- Daily goals and the replay round ----------------------------------------------------------------

void DailyGoalComplete::Execute(std::int64_t, std::string_view content, const ContextPtr& context) {
    LogActionLine(_gameSystems, "Condition met for daily goal: " + std::string(content), "DailyGoals");
    // The content names the goal in the log only; the statistic is one total over whichever goals
    // were met.
    Get<IStatistics>()->Increment("DailyGoalsCompleted", 1, context);
}

void ReplayRoundTriggered::Execute(std::int64_t, std::string_view, const ContextPtr& context) {
    // The line goes under the replay round's own tag; the service need not be up to count the skip.
    std::shared_ptr<IReplayRoundService> replayRound;
    auto container = _gameSystems.lock();
    // Tested from left to right: a container that is gone, a service that is not registered and
    // one registered as null each lead to the fallback tag below.
    const bool known = container && container->TryGet(replayRound) && replayRound;
    const std::string tag = known ? replayRound->GetLoggingTag() : std::string("ReplayRoundService");
    LogActionLine(_gameSystems, "replay round triggered", tag);
    auto statistics = Get<IStatistics>();
    // A negative count is lifted to 0 before the increment, so -1 ends at 1 and not at 0; a count
    // of 4 simply becomes 5.
    if (statistics->Get("freeAds") < 0) statistics->Set("freeAds", 0, context);
    statistics->Increment("freeAds", 1, context);
}

// --- LevelUpNotification -----------------------------------------------------------------------------

ContextPtr LevelUpNotification::Prepare(std::int64_t level, const ContextPtr& context) const {
    // The listeners read the level from the event's own context; a row without one still tells them.
    ContextPtr data = context ? context : MakeContext();
    // Written before the limit is asked for, as GetLimit is given this same map and so finds the
    // new level in it. When the event brought a context, both keys land in that map and not in a
    // copy.
    data->Set("value", level);
    data->Set("newLevelLimit", Get<IStatistics>()->GetLimit("experience", *data));
    return data;
}

void LevelUpNotification::Execute(std::int64_t calculatedValue, std::string_view content, const ContextPtr& context) {
    auto data = Prepare(calculatedValue, context);
    // The content is the name of the notification, so one registered object can announce under
    // whatever name a row gives.
    NotificationManager::Post(this, std::string(content), data);
}

Runtime::Task<> LevelUpNotification::ExecuteAwaitable(std::int64_t calculatedValue, std::string content,
                                                      ContextPtr context) {
    auto data = Prepare(calculatedValue, context);
    // The action is the sender here as in the plain form. Content and data are moved, as the
    // coroutine owns both and does not use them again.
    auto notification = std::make_shared<Notification>(this, std::move(content), std::move(data));
    auto posting = NotificationManager::PostAwaitableNotification(std::move(notification));
    // The task ends only when the awaitable posting has completed, whereas the plain form has
    // nothing to await.
    co_await posting;
}

}  // namespace Tarnwick::Actions
