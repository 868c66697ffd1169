/*
 * Lists the tutorial pages and turns each value into the text that completes its asset id.
 * PaginationManager puts its prefix before that text to find the page in the catalogue.
 */
#pragma once

#include <array>
#include <string_view>

namespace Tarnwick::Generated {

// The tutorial pages, by the names their assets are catalogued under ("TutorialPage." + name).
enum class TutorialPageNames {
    // The values index the names table in TutorialPageName directly, so they must run from 0
    // without gaps and in the table's order.
    DailyDealPage1 = 0,
    DailyDealPage2 = 1,
    DailyDealPage3 = 2,
    HowToBidPage1 = 3,
    HowToBidPage2 = 4,
    HowToBidPage3 = 5,
    HowToPlayPage1 = 6,
    HowToPlayPage2 = 7,
    HowToPlayPage3 = 8,
    LeaguesPage1 = 9,
    LeaguesPage2 = 10,
    LeaguesPage3 = 11,
    ScoringPage1 = 12,
    ScoringPage2 = 13,
    ScoringPage3 = 14,
    TerminologyPage1 = 15,
    TerminologyPage2 = 16,
    TerminologyPage3 = 17,
};

// The member's name; empty for a value outside the list.
inline std::string_view TutorialPageName(TutorialPageNames page) {
    static constexpr std::array<std::string_view, 18> names{
        "DailyDealPage1",   "DailyDealPage2",   "DailyDealPage3",  "HowToBidPage1",  "HowToBidPage2",
        "HowToBidPage3",    "HowToPlayPage1",   "HowToPlayPage2",  "HowToPlayPage3", "LeaguesPage1",
        "LeaguesPage2",     "LeaguesPage3",     "ScoringPage1",    "ScoringPage2",   "ScoringPage3",
        "TerminologyPage1", "TerminologyPage2", "TerminologyPage3"};
    // LeaguesPage2 is 10 and reads names[10]. The check covers integers cast to the enum, which
    // could otherwise read past the table.
    const auto index = static_cast<int>(page);
    return index >= 0 && index < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(index)]
                                                                 : std::string_view();
}

}  // namespace Tarnwick::Generated
