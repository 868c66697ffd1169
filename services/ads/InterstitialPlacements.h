#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Tarnwick::Ads {

// The moments at which the game may ask for an interstitial. Flags; there is no member with value 1.
enum class InterstitialPlacements : std::int32_t {
    None = 0,
    BeforeRoundOver = 2,
    RoundOverDismiss = 4,
    OverRoundOver = 8,
    OverGameOver = 16,
    DailyCalendar = 32,
    DailyCalendarOnboarding = 64,
    ActionBarNewGame = 128,
    All = -1,
};

constexpr InterstitialPlacements operator|(InterstitialPlacements a, InterstitialPlacements b) {
    return static_cast<InterstitialPlacements>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

struct InterstitialPlacementExtensions {
    // True when the two share at least one flag.
    static constexpr bool Contains(InterstitialPlacements a, InterstitialPlacements b) {
        return (static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b)) != 0;
    }
    // Member names separated by commas (case ignored, spaces around names allowed) or a whole number;
    // none when any part does not read.
    static std::optional<InterstitialPlacements> Parse(std::string_view text);
};

}  // namespace Tarnwick::Ads
