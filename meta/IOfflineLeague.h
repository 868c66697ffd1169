#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "meta/league/OfflineLeagueParticipant.h"
#include "meta/league/OfflineLeagueTier.h"
#include "runtime/core/Task.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/time/DateTime.h"
#include "runtime/time/TimeSpan.h"

namespace Tarnwick {

// What the game and its screens read of the offline league. The answers after the first two are those
// of a game without a league unless overridden, so a table played on its own needs none of them.
class IOfflineLeague {
public:
    virtual ~IOfflineLeague() = default;

    virtual bool IsActive() const = 0;
    // 1 (after logging an error) when the streak step has no multiplier.
    virtual std::int32_t GetCurrentMultiplier() const = 0;
    // The player's tier in rank order (rank 1 first); none without a league.
    virtual std::vector<OfflineLeagueParticipant> GetCurrentTierParticipants() const { return {}; }
    // The player's tier; tier 0 without a league.
    virtual OfflineLeagueTier GetCurrentLeagueTier() const { return {}; }
    // The player's row with the current rank and score.
    virtual OfflineLeagueParticipant GetCurrentPlayerState() const { return {}; }
    // Until the season's end; negative once it is over and not yet closed.
    virtual Runtime::TimeSpan GetTimeRemaining() const { return {}; }
    // The player's forecast rank at each later checkpoint of the season, checkpoints in the order their
    // score curves list them (a shared checkpoint comes once per curve).
    virtual std::vector<std::pair<Runtime::DateTime, std::int32_t>> GetPredictedPlayerRankAtCheckpoints() {
        return {};
    }
    // Moves the bots to the present; a closed season is followed by the next one.
    virtual void CalculateBotProgression() {}

    // League points of a round before the streak multiplier.
    virtual std::int32_t GetBaseRoundOverPoints() const { return 10; }
    // (streak step, multiplier) in the configured step order; none when the configuration is broken.
    virtual std::vector<std::pair<std::int32_t, std::int32_t>> GetWinStreakMap() const { return {}; }
    virtual bool IsStepHighlightEnabled() const { return false; }
    virtual bool IsResetStreakOnNewLeague() const { return false; }
    // The multiplier the streak had before the last reset: what a replay offer can win back.
    virtual std::int32_t GetMultiplierPreReplayOffer() const { return 1; }
    virtual void ResetWinStreak() {}
    virtual void RestoreWinStreak() {}
    virtual void SendWinStreakUpdatedNotification() const {}
    virtual void TryIncrementWinStreak() {}
    // Whether the streak multiplies the points now, and the multiplier the last points were counted with.
    virtual bool GetWinSteakActive() const { return false; }
    virtual std::int32_t GetUsedMultiplier() const { return 1; }
    // Whether the results popups show the streak banner; never without a league.
    virtual bool IsStreakWidgetActiveRoundOver() const { return false; }
    // Whether the action bar's leagues button shows the streak badge; never without a league.
    virtual bool IsStreakWidgetActiveActionBar() const { return false; }

    // What the data tables' actions drive. Without a league there is nobody to score, promote or start.
    virtual std::int32_t GetPromotionZone() const { return 0; }
    virtual void AddPlayerScore(std::int64_t) {}
    // Ends when the score and rank posts have reached their awaitable listeners.
    virtual Runtime::Task<> AddPlayerScoreAwaitable(std::int64_t score) {
        AddPlayerScore(score);
        Runtime::TaskCompletionSource<> done;
        done.TrySetResult();
        return done.GetTask();
    }
    virtual void StartLeague(const std::string&, const std::string&) {}

    // What the league screens show beyond the player's own tier. Without a league there is one tier of
    // the current participants, no ladder, no zones and no day's move.
    virtual std::vector<OfflineLeagueParticipant> GetParticipants(std::string_view) const {
        return GetCurrentTierParticipants();
    }
    // Throws while the player has no tier, as the ladder's lock states depend on it.
    virtual std::vector<OfflineLeagueTier> GetLeagueTiers() const { return {}; }
    virtual bool IsLastTier(std::int32_t) const { return false; }
    virtual std::int32_t GetDemotionZone() const { return 0; }
    virtual std::int32_t GetTierPlayerCount() const {
        return static_cast<std::int32_t>(GetCurrentTierParticipants().size());
    }
    virtual bool GetIncrementalTiersActive() const { return false; }
    virtual std::int32_t GetIncrementalTiersCap() const { return -1; }
    virtual std::int32_t GetRankChangeForToday() const { return 0; }
    virtual bool IsStreakWidgetActiveLadderLeaderboard() const { return false; }
};

// The league of a game without the meta-game: none running, points counted once.
class NoOfflineLeague final : public IOfflineLeague {
public:
    bool IsActive() const override { return false; }
    std::int32_t GetCurrentMultiplier() const override { return 1; }
};

}  // namespace Tarnwick
