#pragma once

#include <optional>
#include <string_view>

namespace Tarnwick::Generated {

// The pages of the player profile's tabs; each name is the page's asset id among the tab view assets.
enum class TabPageNames { Tab_ProfilePage = 0, Tab_StatsPage = 1, Tab_TrophiesPage = 2 };

constexpr std::string_view TabPageName(TabPageNames page) {
    switch (page) {
        case TabPageNames::Tab_ProfilePage: return "Tab_ProfilePage";
        case TabPageNames::Tab_StatsPage: return "Tab_StatsPage";
        case TabPageNames::Tab_TrophiesPage: return "Tab_TrophiesPage";
    }
    return {};
}

}  // namespace Tarnwick::Generated
