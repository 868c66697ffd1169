#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "meta/league/IOfflineLeagueRemoteValues.h"
#include "meta/league/IOfflineLeagueStorage.h"
#include "rules/values/IStatistics.h"

class IDebug;

namespace Tarnwick {

// The league's win streak: a statistic that every won round extends and a lost one resets, whose
// step picks the multiplier of the league points the player earns.
class OfflineLeagueWinStreak {
public:
    static constexpr std::string_view LogCategory = "OfflineLeague";
    static constexpr std::string_view StreakStatistic = "offlineLeagueWinStreak";
    static constexpr std::string_view PreviousStreakStatistic = "previousOfflineLeagueWinStreak";
    static constexpr std::string_view LifetimeRoundWinsStatistic = "lifetimeLeaguesRoundWinCount";
    // The league points of one round; also the score up to which a new player sees no streak widget.
    static constexpr std::string_view RoundOverPointsVariable = "offlineLeague.playerRoundOverPoints";
    static constexpr std::int32_t DefaultRoundOverPoints = 10;
    static constexpr std::string_view UpdatedNotification = "OfflineLeagueWinStreakUpdated";

    // Step to multiplier, in the configured step order (a repeated step keeps its first place and its
    // last multiplier).
    using StreakMap = std::vector<std::pair<std::int32_t, std::int32_t>>;

    // Throws std::invalid_argument for a missing service.
    OfflineLeagueWinStreak(std::shared_ptr<IStatistics> statistics,
                           std::shared_ptr<const IOfflineLeagueRemoteValues> remote, std::shared_ptr<IDebug> debug);

    bool GetWinSteakActive() const;
    bool IsStepHighlightEnabled() const;
    bool IsResetStreakOnNewLeague() const;
    std::int32_t GetBaseRoundOverPoints() const;
    bool IsWinStreakReady() const;
    std::int32_t GetCurrentWinStreak() const;

    // The remote arrays, read on every call; a text that is not an integer array logs an error and
    // gives none.
    std::vector<std::int32_t> GetWinStreakSteps() const;
    std::vector<std::int32_t> GetWinStreakMultipliers() const;
    // None (with an error) when the two arrays differ in length.
    std::optional<StreakMap> GetWinStreakMap() const;

    // The step of the streak statistic; a statistic below 1 counts as 1 (with a warning).
    std::int32_t TryGetCurrentStreakStep() const;
    // The same, but a statistic below 1 is first repaired to 1.
    std::int32_t TryGetCurrentStreakStepInternal();
    // The step of a given streak.
    std::int32_t TryGetCurrentStreakStepInternal(std::int64_t trueStreak) const;

    // 1 (after an error) when the map is missing or lacks the step.
    std::int32_t GetCurrentMultiplier() const;
    std::int32_t GetMultiplierPreReplayOffer() const;
    std::int32_t GetUsedMultiplier() const { return _winStreakMultiplierDirty; }

    // Points as they count for the league: multiplied when the streak is on and ready. A step without
    // a multiplier is a configuration error: it is logged and the points count once, so the player
    // never loses a round's points to it.
    std::int64_t ApplyMultiplier(std::int64_t score);

    void ResetWinStreak();
    void RestoreWinStreak();
    // After a round: one more when the player's team made its bid and scored at least the opponents.
    void TryIncrementWinStreak();
    void SendWinStreakUpdatedNotification() const;

    // Whether the placement list names the target (any case, spaces ignored) and does not say "off".
    bool WidgetPlacementStringCheck(std::string_view target) const;
    // `player` is none before the first league.
    bool ShouldShowWidgets(const IOfflineLeagueStorage::StoredOfflineLeagueParticipant* player) const;
    bool IsStreakWidgetActive(std::string_view placement,
                              const IOfflineLeagueStorage::StoredOfflineLeagueParticipant* player) const;

private:
    std::vector<std::int32_t> ReadIntArray(const std::string& name, const std::string& defaultText) const;
    std::int32_t StepOf(std::int64_t streak) const;
    std::int32_t MultiplierOf(std::int32_t step) const;

    std::shared_ptr<IStatistics> _statistics;
    std::shared_ptr<const IOfflineLeagueRemoteValues> _remote;
    std::shared_ptr<IDebug> _debug;
    std::int32_t _minStreakStep = 1;
    std::int32_t _winStreakMultiplierDirty = 0;
};

}  // namespace Tarnwick
