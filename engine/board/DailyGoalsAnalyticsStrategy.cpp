/*
 * Reports what the local player did in a round or a game as key-value data. Initialize fetches the
 * services and subscribes to "RoundStart"; each such event empties three stored strings and
 * snapshots eight statistics in the key-value store. The round report subtracts those snapshots
 * from the current statistics, while the game report reads separate per-game statistics directly.
 * Both reports refill the same `_data`, and both use the same estimate of league points for a won
 * round.
 */
#include "engine/board/DailyGoalsAnalyticsStrategy.h"

#include <array>
#include <string>

#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/NotificationManager.h"
#include "meta/IOfflineLeague.h"
#include "rules/values/IStatistics.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/util/SaturatingMath.h"
#include "table/IUIHelper.h"

namespace Tarnwick::Spades {

namespace {

// Ties a key of the report to the statistic behind it and to the store key that holds that
// statistic's value at round start. The store key is written by OnRoundStart and read by
// GetRoundOverData, so both must go through the same entry.
struct Counter {
    std::string_view reportKey;
    std::string_view statistic;
    std::string_view roundStartKey;
};

// In the order the round start writes its snapshots.
constexpr std::array<Counter, 8> RoundCounters{{
    {"countTricksStealPartner", "stoleParterTricks", "tricksStolenFromParterRoundStart"},
    {"countTricksStealOpponents", "stoleOpponentTricks", "tricksStolenFromOpponentRoundStart"},
    {"countBreakSpades", "playerSpadesBroken", "playerSpadesBrokenAtRoundStart"},
    {"countTricksTrumped", "trumpedTricks", "trumpedTricksAtRoundStart"},
    {"countDiamonds", "diamondsPlayed", "diamondsPlayedRoundStart"},
    {"countHearts", "heartsPlayed", "heartsPlayedRoundStart"},
    {"countClubs", "clubsPlayed", "clubsPlayedRoundStart"},
    {"countSpades", "spadesPlayed", "spadesPlayedRoundStart"},
}};

// In the order the round-over report lists them.
constexpr std::array<std::string_view, 8> RoundReportOrder{"countTricksStealPartner", "countTricksStealOpponents",
                                                           "countBreakSpades",        "countTricksTrumped",
                                                           "countDiamonds",           "countClubs",
                                                           "countHearts",             "countSpades"};

// Report key and per-game statistic. These values are reported as they stand, so they need no
// round-start snapshot.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> GameCounters{{
    {"countTricksStealPartner", "stoleParterTricksThisGame"},
    {"countTricksStealOpponents", "stoleOpponentTricksThisGame"},
    {"countBreakSpades", "localPlayerBrokeSpadesThisGame"},
    {"countTricksTrumped", "tricksTrumpedThisGame"},
    {"countClubs", "localPlayerClubsPlayedThisGame"},
    {"countDiamonds", "localPlayerDiamondsPlayedThisGame"},
    {"countHearts", "localPlayerHeartsPlayedThisGame"},
    {"countSpades", "localPlayerSpadesPlayedThisGame"},
}};

constexpr std::string_view TricksWonCardsKey = "PlayerTricksWonRoundCards";
constexpr std::string_view TricksWonResultKey = "PlayerTricksWonRoundResult";
constexpr std::string_view TricksTrumpedCardsKey = "PlayerTricksTrumpedRoundCards";

// Finds a counter by its report key. Every key in RoundReportOrder needs an entry in
// RoundCounters, or the round report throws here.
const Counter& CounterFor(std::string_view reportKey) {
    for (const Counter& counter : RoundCounters)
        if (counter.reportKey == reportKey) return counter;
    throw std::logic_error("no daily-goals counter " + std::string(reportKey));
}

}  // namespace

// The bus handler captures a raw `this`, so the subscription has to end before the object does.
DailyGoalsAnalyticsStrategy::~DailyGoalsAnalyticsStrategy() { Dispose(); }

Runtime::Task<> DailyGoalsAnalyticsStrategy::Initialize() {
    _debug = GameSystems::Get<IDebug>();
    _statistics = GameSystems::Get<IStatistics>();
    // A repeated call fetches the services again but does not subscribe twice, which would run the
    // handler twice per round.
    if (!_observing) {
        _observing = true;
        // The aliasing pointer shares ownership of `_alive` but points at this object, the same
        // address Dispose passes to RemoveObserver.
        NotificationManager::AddObserver("RoundStart", std::shared_ptr<const DailyGoalsAnalyticsStrategy>(_alive, this),
                                         [this](const NotificationPtr&) { OnRoundStart(); });
    }
    return Runtime::CompletedTask();
}

void DailyGoalsAnalyticsStrategy::Dispose() {
    if (!_observing) return;
    _observing = false;
    NotificationManager::RemoveObserver(this);
}

void DailyGoalsAnalyticsStrategy::OnRoundStart() {
    Runtime::IKeyValueStore& store = Runtime::KeyValueStore::Shared();
    store.SetString(TricksWonCardsKey, "");
    store.SetString(TricksWonResultKey, "");
    store.SetString(TricksTrumpedCardsKey, "");
    if (_debug)
        _debug->Log("reset strings: PlayerTricksWonRoundCards, PlayerTricksWonRoundResult, and "
                    "PlayerTricksTrumpedRoundCards",
                    LogCategory);
    // With 120 hearts played so far, 120 is stored; at 123 the round report gives 3.
    for (const Counter& counter : RoundCounters) store.SetInt(counter.roundStartKey, Statistic(counter.statistic));
}

std::int32_t DailyGoalsAnalyticsStrategy::Statistic(std::string_view name) const {
    if (!_statistics) throw std::logic_error("DailyGoalsAnalyticsStrategy used before Initialize");
    return _statistics->GetInt(name);
}

// A tie counts as won, but only with the bid met: 50 to 50 passes, while 80 to 50 with a missed
// bid does not.
bool DailyGoalsAnalyticsStrategy::PlayerWonRound() const {
    const auto ui = IUIHelper::Instance();
    return ui->PlayerTeamBidMet() && ui->playerTeamData().roundScore >= ui->opponentTeamData().roundScore;
}

std::int32_t DailyGoalsAnalyticsStrategy::EstimatedLeaguePoints() const {
    using Dovrekant::Application::Configuration::RemoteConfigService;
    // The default of 10 also holds when there is no remote config service. With a multiplier of 3
    // the result is 30; a product too large is clamped instead of overflowing.
    std::int32_t points = 10;
    if (auto remote = GameSystems::TryGet<RemoteConfigService>())
        points = remote->GetVariable<std::int32_t>("offlineLeague.playerRoundOverPoints", 10);
    return Runtime::SaturatingMultiply(points, GameSystems::Get<IOfflineLeague>()->GetCurrentMultiplier());
}

const Context& DailyGoalsAnalyticsStrategy::GetRoundOverData() {
    const Runtime::IKeyValueStore& store = Runtime::KeyValueStore::Shared();
    _data.Clear();
    _data.Set("trickResults", store.GetString(TricksWonResultKey));
    _data.Set("tricksWonCards", store.GetString(TricksWonCardsKey));
    _data.Set("tricksTrumpedCards", store.GetString(TricksTrumpedCardsKey));
    for (std::string_view reportKey : RoundReportOrder) {
        const Counter& counter = CounterFor(reportKey);
        _data.Set(reportKey, Runtime::SaturatingSubtract(Statistic(counter.statistic), store.GetInt(counter.roundStartKey)));
    }
    // The key is absent after a round that was not won, which relies on the Clear above to drop an
    // earlier score.
    if (PlayerWonRound()) _data.Set("leagueScore", EstimatedLeaguePoints());
    return _data;
}

const Context& DailyGoalsAnalyticsStrategy::GetGameOverData() {
    _data.Clear();
    for (const auto& [reportKey, statistic] : GameCounters) _data.Set(reportKey, Statistic(statistic));
    std::int32_t leagueScore = Statistic("LeaguePointsThisGame");
    // Unlike in the round report, "leagueScore" is set even without a win: a stored 40 stays 40,
    // or becomes 50 with an estimate of 10.
    if (PlayerWonRound()) leagueScore = Runtime::SaturatingAdd(leagueScore, EstimatedLeaguePoints());
    _data.Set("leagueScore", leagueScore);
    return _data;
}

}  // namespace Tarnwick::Spades
