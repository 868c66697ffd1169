/*
 * Answers the profile's questions from two sources that share one process-wide cache. Lifetime
 * counters go through Read, which looks up the statistics service on first need, and the figures
 * are narrowed or divided from its 64-bit values. The games-by-day record is loaded from the
 * key-value store on first use and then changed in place, with today at the front. Both operations
 * that change the record queue a save after the change.
 */
#include "meta/profile/PlayerProfileStatistics.h"

#include <exception>
#include <string>

#include "foundation/core/GameSystems.h"
#include "foundation/core/JsonExtensions.h"
#include "foundation/core/PrefsManager.h"
#include "foundation/core/ProcessState.h"
#include "rules/values/IStatistics.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/store/KeyValueStore.h"

namespace Tarnwick {

namespace {

// The statistics service and the record are fetched once a process and kept across scene changes.
struct Cache {
    static constexpr std::string_view Name = "PlayerProfileStatistics";
    static constexpr StateLifetime Lifetime = StateLifetime::Process;
    std::shared_ptr<IStatistics> statistics;
    // Keeps a missing service from being logged again on each figure read.
    bool missingStatisticsLogged = false;
    std::shared_ptr<std::vector<std::int32_t>> gameCountByDay;
};

Cache& State() { return ProcessState::Of<Cache>(); }

// Keeps the low 32 bits instead of clamping: 4294967301, which is 2^32 + 5, becomes 5, and
// 2147483648 becomes -2147483648.
std::int32_t Low32(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

// The stored record; a text that is not a list of whole numbers is logged and the record starts empty
// rather than breaking every later count.
std::vector<std::int32_t> LoadRecord() {
    auto& store = Runtime::KeyValueStore::Shared();
    const std::string key(PlayerProfileStatistics::GameCountByDayPrefsKey);
    // No stored key is the normal first run, so it gives a record with today at 0 and logs
    // nothing.
    if (!store.HasKey(key)) return {0};
    const std::string text = store.GetString(key);
    // Holds for the case where the text is empty and parsing is skipped; the other two failures
    // replace it before the log below.
    std::string fault = "is empty";
    try {
        if (!text.empty()) {
            auto record = JsonExtensions::FromJson<std::vector<std::int32_t>>(text);
            if (!record.empty()) return record;
            fault = "holds no days";
        }
    } catch (const std::exception& e) {
        fault = std::string("is not a JSON array of whole numbers (") + e.what() + ")";
    }
    Runtime::PlatformLog::Error("PlayerProfileStatistics: the stored \"" + key + "\" " + fault +
                                "; the games-by-day record starts empty");
    // Empty, unlike the first-run record, so code that touches the front must add a day first. The
    // stored text is not overwritten here; that waits for the next queued save.
    return {};
}

}  // namespace

// A failed lookup is not cached: it is tried again on the next read, so a service registered later
// is picked up. Until then the 0 returned here makes the rates, averages and most common bid come
// out as 0 too.
std::int64_t PlayerProfileStatistics::Read(std::string_view statistic) {
    Cache& cache = State();
    if (!cache.statistics) {
        cache.statistics = GameSystems::TryGet<IStatistics>();
        if (!cache.statistics) {
            if (!cache.missingStatisticsLogged)
                Runtime::PlatformLog::Error("PlayerProfileStatistics: no statistics service is registered; the "
                                            "profile's figures read 0");
            cache.missingStatisticsLogged = true;
            return 0;
        }
    }
    return cache.statistics->Get(statistic);
}

std::int32_t PlayerProfileStatistics::GetTotalRoundsPlayed() { return Low32(Read("lifetimeRoundCount")); }
std::int32_t PlayerProfileStatistics::GetTotalGamesPlayed() { return Low32(Read("playerProfileGamesPlayed")); }
std::int32_t PlayerProfileStatistics::GetGamesWon() { return Low32(Read("gameOverPlayerWin")); }
std::int32_t PlayerProfileStatistics::GetGamesLost() { return Low32(Read("gameOverPlayerLoss")); }

// Divides by the games-played counter, not by wins plus losses, so a game counted as neither still
// lowers the rate: 3 wins in 5 games give 0.6 even with 1 loss recorded.
float PlayerProfileStatistics::GetGamesWinRate() {
    const std::int64_t won = Read("gameOverPlayerWin");
    const std::int64_t played = Read("playerProfileGamesPlayed");
    if (played <= 0) return 0.0f;
    return static_cast<float>(won) / static_cast<float>(played);
}

std::int64_t PlayerProfileStatistics::GetPlayerTotalScore() { return Read("playerScoreTotal"); }
std::int32_t PlayerProfileStatistics::GetPlayerHighestScore() { return Low32(Read("playerScoreHighest")); }

std::int32_t PlayerProfileStatistics::GetPlayerAverageScore() {
    const std::int64_t count = Read("playerScoreCount");
    if (count <= 0) return 0;
    // The division is done in 64 bits and narrowed afterwards, so a total beyond 32 bits still
    // averages correctly: 6000000000 over 3000 gives 2000000. Fractions are cut toward zero, so
    // -250 over 4 gives -62.
    return Low32(Read("playerScoreTotal") / count);
}

std::int32_t PlayerProfileStatistics::GetTotalTricksWon() { return Low32(Read("playerTricksWon")); }

std::int32_t PlayerProfileStatistics::GetAverageTricksTaken() {
    const std::int32_t count = Low32(Read("playerTricksCounted"));
    if (count <= 0) return 0;
    // Here both numbers are narrowed before the division, and the count is tested after narrowing,
    // so the divisor is above zero: 10 tricks over 4 give 2.
    return GetTotalTricksWon() / count;
}

std::int32_t PlayerProfileStatistics::GetPlayerSuccessfulNilBids() { return Low32(Read("playerNilBidSuccesses")); }

std::int32_t PlayerProfileStatistics::GetMostCommonBid() {
    // Every bid a player can make counts, 13 included; the first bid to reach the highest count wins.
    std::int64_t best = -1;
    // Starting the best count at -1 lets bid 0 win with a count of 0, which is the answer before
    // any bid is counted. With 5 each for bids 3 and 4, the strict comparison keeps 3.
    std::int32_t result = -1;
    for (std::int32_t bid = 0; bid <= HighestBid; ++bid) {
        const std::int64_t count = Read("bidCount" + std::to_string(bid));
        if (count > best) {
            best = count;
            result = bid;
        }
    }
    return result;
}

std::int32_t PlayerProfileStatistics::GetPlayerLongestWinStreak() { return Low32(Read("playerWinStreakLongest")); }
std::int32_t PlayerProfileStatistics::GetPlayerLongestLoseStreak() { return Low32(Read("playerLoseStreakLongest")); }
std::int32_t PlayerProfileStatistics::GetPlayerSpadesBroken() { return Low32(Read("playerSpadesBroken")); }

// Hands out the cached record itself, not a copy, so changes made through it are what later
// readers see and what is saved.
const std::shared_ptr<PlayerProfileStatistics::Record>& PlayerProfileStatistics::GameCountByDay() {
    Cache& cache = State();
    if (!cache.gameCountByDay) cache.gameCountByDay = std::make_shared<Record>(LoadRecord());
    return cache.gameCountByDay;
}

// Returns a separate list of exactly numDays entries, or an empty one for zero or less. A record
// of {3, 1} asked for 4 days gives {3, 1, 0, 0}.
std::vector<std::int32_t> PlayerProfileStatistics::GetGamesPlayedOverDays(std::int32_t numDays) {
    if (numDays <= 0) return {};
    const Record& record = *GameCountByDay();
    std::vector<std::int32_t> days(static_cast<std::size_t>(numDays), 0);
    for (std::size_t day = 0; day < days.size() && day < record.size(); ++day) days[day] = record[day];
    return days;
}

void PlayerProfileStatistics::GamesByDayPromoteDay() {
    Record& record = *GameCountByDay();
    // Each older count moves back one place, so yesterday's is now at index 1. A full record of 30
    // briefly holds 31, and the entry at index 30, the oldest, is then erased.
    record.insert(record.begin(), 0);
    if (record.size() > MaxDays) record.erase(record.begin() + static_cast<std::ptrdiff_t>(MaxDays));
    QueueSave();
}

void PlayerProfileStatistics::GamesByDayIncrementToday() {
    Record& record = *GameCountByDay();
    // A record that started empty gets its today here.
    if (record.empty()) record.push_back(0);
    ++record.front();
    QueueSave();
}

void PlayerProfileStatistics::QueueSave() {
    // Queued by reference: the text is made from the record as it stands when the writes are applied.
    PrefsManager::Save<Record>(GameCountByDayPrefsKey, GameCountByDay());
}

}  // namespace Tarnwick
