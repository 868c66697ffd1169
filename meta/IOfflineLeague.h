#pragma once

#include <cstdint>
#include <vector>

#include "meta/league/OfflineLeagueParticipant.h"
#include "meta/league/OfflineLeagueTier.h"

namespace Tarnwick {

// What the game reads of the offline league: whether one is running and the league points multiplier
// of the current win-streak step.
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
};

// The league of a game without the meta-game: none running, points counted once.
class NoOfflineLeague final : public IOfflineLeague {
public:
    bool IsActive() const override { return false; }
    std::int32_t GetCurrentMultiplier() const override { return 1; }
};

}  // namespace Tarnwick
