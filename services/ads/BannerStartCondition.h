#pragma once

#include <string_view>

namespace Tarnwick::Ads {

// The data condition that keeps the banner off at start-up, shared by the banner strategy and the
// banner controller.
class BannerStartCondition {
public:
    static constexpr std::string_view ConditionName = "canHideBannerOnStartComplex";
    // The condition against the game's shared context; false (logged) without a condition system.
    static bool CanHideBannerOnStart();
};

}  // namespace Tarnwick::Ads
