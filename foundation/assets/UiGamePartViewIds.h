/*
 * Names, as compile-time constants, the catalogue ids that code looks up directly. The catalogue's
 * holders compare ids exactly, so a spelling or case that differs from the listed id finds
 * nothing: the lookup logs an error and returns null. The views point at string literals, so they
 * stay valid for the whole run and can be passed straight to a lookup that takes a string_view.
 */
#pragma once

#include <string_view>

namespace Tarnwick::Spades::GameAsset {

// Ids of the UI parts that code asks the catalogue for by name; each is its own field name.
struct UiGamePartViewIds {
    static constexpr std::string_view OfflineLeaguePlayerInfoBarTemplate = "OfflineLeaguePlayerInfoBarTemplate";
    static constexpr std::string_view OfflineLeaguePromotionZoneTemplate = "OfflineLeaguePromotionZoneTemplate";
    static constexpr std::string_view OfflineLeagueDemotionZoneTemplate = "OfflineLeagueDemotionZoneTemplate";
    static constexpr std::string_view OfflineLeagueLeagueSlotTemplate = "OfflineLeagueLeagueSlotTemplate";
    static constexpr std::string_view WinStreakFlameWidgetTemplate = "WinStreakFlameWidgetTemplate";
    static constexpr std::string_view IncrementScoreTickerTemplate = "IncrementScoreTickerTemplate";
    static constexpr std::string_view DayRegularStampTemplate = "DayRegularStampTemplate";
    static constexpr std::string_view DayJeweledStampTemplate = "DayJeweledStampTemplate";
    static constexpr std::string_view CalendarDayHeaderTemplate = "CalendarDayHeaderTemplate";
    static constexpr std::string_view CalendarBlankDay = "CalendarBlankDay";
    static constexpr std::string_view CalendarEligiblePast = "CalendarEligiblePast";
    static constexpr std::string_view CalendarEligibleCurrent = "CalendarEligibleCurrent";
    static constexpr std::string_view CalendarNotEligibleRegularStamp = "CalendarNotEligibleRegularStamp";
    static constexpr std::string_view CalendarNotEligibleJeweledStamp = "CalendarNotEligibleJeweledStamp";
    static constexpr std::string_view CalendarNotEligibleFuture = "CalendarNotEligibleFuture";
    static constexpr std::string_view CalendarTrophyMonthWidget = "CalendarTrophyMonthWidget";
    static constexpr std::string_view UIGraphCircle = "UIGraphCircle";
    // This id is also the start of the next one, yet the two never mix, because a lookup matches
    // whole ids and not prefixes.
    static constexpr std::string_view UIGraphDay = "UIGraphDay";
    static constexpr std::string_view UIGraphDayPoint = "UIGraphDayPoint";

    // Holds the 19 ids above in the order of their declaration, for code that goes through them as
    // a set. Nothing ties the two together: a new constant must be added here by hand, or a loop
    // over All will miss it. The array has to stay below the constants, since its initializer can
    // only use members already declared.
    static constexpr std::string_view All[] = {
        OfflineLeaguePlayerInfoBarTemplate, OfflineLeaguePromotionZoneTemplate, OfflineLeagueDemotionZoneTemplate,
        OfflineLeagueLeagueSlotTemplate,    WinStreakFlameWidgetTemplate,       IncrementScoreTickerTemplate,
        DayRegularStampTemplate,            DayJeweledStampTemplate,            CalendarDayHeaderTemplate,
        CalendarBlankDay,                   CalendarEligiblePast,               CalendarEligibleCurrent,
        CalendarNotEligibleRegularStamp,    CalendarNotEligibleJeweledStamp,    CalendarNotEligibleFuture,
        CalendarTrophyMonthWidget,          UIGraphCircle,                      UIGraphDay,
        UIGraphDayPoint,
    };
};

// Ids of the visual effects that code asks for by name.
struct VfxAssetIds {
    // Kept apart from the UI part ids, so it is not in UiGamePartViewIds::All.
    static constexpr std::string_view OfflineLeagueGlowVFX = "OfflineLeagueGlowVFX";
};

}  // namespace Tarnwick::Spades::GameAsset
