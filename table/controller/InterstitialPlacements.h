#pragma once

#include <cstdint>

namespace Tarnwick::Spades {

// The advert placements the table asks for, as the flag values the advert rules read.
enum class InterstitialPlacements : std::int32_t {
    BeforeRoundOver = 2,
    RoundOverDismiss = 4,
    OverRoundOver = 8,
    OverGameOver = 16,
};

}  // namespace Tarnwick::Spades
