#pragma once

#include <cstdint>

#include "engine/rules/SpadesGameBoardConfig.h"

namespace Tarnwick::Spades {

// The score figures the table's widgets show before the board has scored the round.
class PresentationUtil {
public:
    PresentationUtil() = delete;

    // The round score a team is heading for: its bid points (or its set penalty) with one point per
    // overtrick, plus a nil penalty when the seat's nil, or its partner's, has been broken. A nil that is
    // made, the blind-nil bonus and the bag penalty are left for the board's scoring to show.
    static std::int32_t FinalScorePrediction(std::int32_t bid, std::int32_t tricksTaken, std::int32_t teamBid,
                                             std::int32_t teamTricksTaken, const SpadesGameBoardConfig& config);
};

}  // namespace Tarnwick::Spades
