#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace Tarnwick {

class IStatistics;

// The figures of the player profile, read from the lifetime counters of the statistics service, and the
// games-by-day record: the games played on each of the last 30 days, today first. The data tables start
// a new day and count games through the action library; the profile texts and the games-per-day graph
// read the record. Static, main thread only.
class PlayerProfileStatistics {
public:
    static constexpr std::string_view GameCountByDayPrefsKey = "gameCountByDay";
    static constexpr std::size_t MaxDays = 30;
    // Bids whose counts decide the most common bid ("bidCount0" ... "bidCount13").
    static constexpr std::int32_t HighestBid = 13;

    PlayerProfileStatistics() = delete;

    // The counters narrowed to their low 32 bits; 0 for a counter never set.
    static std::int32_t GetTotalRoundsPlayed();
    static std::int32_t GetTotalGamesPlayed();
    static std::int32_t GetGamesWon();
    static std::int32_t GetGamesLost();
    // Games won over games played, 0 to 1; 0 before the first game.
    static float GetGamesWinRate();
    static std::int64_t GetPlayerTotalScore();
    static std::int32_t GetPlayerHighestScore();
    // Totals over their counts, truncated; 0 while the count is 0.
    static std::int32_t GetPlayerAverageScore();
    static std::int32_t GetTotalTricksWon();
    static std::int32_t GetAverageTricksTaken();
    static std::int32_t GetPlayerSuccessfulNilBids();
    // The bid (0 to 13) the player made most often, the lower bid on a tie; 0 before any bid.
    static std::int32_t GetMostCommonBid();
    static std::int32_t GetPlayerLongestWinStreak();
    static std::int32_t GetPlayerLongestLoseStreak();
    static std::int32_t GetPlayerSpadesBroken();

    // The games of the last `numDays` days, today first; days before the record began count 0.
    static std::vector<std::int32_t> GetGamesPlayedOverDays(std::int32_t numDays);
    // A new day begins with no games; the 31st day back falls off.
    static void GamesByDayPromoteDay();
    // One more game today.
    static void GamesByDayIncrementToday();

private:
    using Record = std::vector<std::int32_t>;

    static std::int64_t Read(std::string_view statistic);
    static const std::shared_ptr<Record>& GameCountByDay();
    static void QueueSave();
};

}  // namespace Tarnwick
