#pragma once

#include <cstdint>

#include "engine/rules/SpadesGameBoardConfig.h"
#include "foundation/core/Context.h"

namespace Tarnwick::Spades {

// The score figures the table's widgets show before the board has scored the round, and the player's
// experience and level as the screens around the table show them.
class PresentationUtil {
public:
    PresentationUtil() = delete;

    // The round score a team is heading for: its bid points (or its set penalty) with one point per
    // overtrick, plus a nil penalty when the seat's nil, or its partner's, has been broken. A nil that is
    // made, the blind-nil bonus and the bag penalty are left for the board's scoring to show.
    static std::int32_t FinalScorePrediction(std::int32_t bid, std::int32_t tricksTaken, std::int32_t teamBid,
                                             std::int32_t teamTricksTaken, const SpadesGameBoardConfig& config);

    // The statistics "experience" and "level"; 0, with an error in the log, without a statistics service.
    static std::int64_t GetPlayerCurrentExperience();
    static std::int64_t GetPlayerCurrentLevel();
    // How far the player is through the current level's band of experience, from the band's start to its
    // limit: (experience - start) / (limit - start), held to 0..1. A band without a limit (below 1) or
    // without width reads as an empty bar. The experience tray fills its bar with the same figure.
    static float GetPlayerNextLevelPercent();
    // The same from the figures themselves.
    static float LevelProgress(std::int64_t experience, std::int64_t limitStart, std::int64_t limit);

    // The context statistics are read with where nothing more specific applies.
    static const Context& EmptyContext();
};

}  // namespace Tarnwick::Spades
