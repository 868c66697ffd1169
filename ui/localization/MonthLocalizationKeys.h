#pragma once

#include <array>
#include <string>
#include <string_view>

namespace Tarnwick::Spades {

// The keys of the month and weekday names of the calendar screens. Months are numbered 1 (January) to 12,
// weekdays 1 (Monday) to 7 (Sunday); a number outside the range throws std::out_of_range.
class MonthLocalizationKeys {
public:
    static const std::array<std::string_view, 12> LongMonthKeys;
    static const std::array<std::string_view, 12> ShortMonthKeys;
    static const std::array<std::string_view, 7> ShortDayKeys;

    static std::string GetLongMonthLocKey(int monthIndex);
    static std::string GetShortMonthLocKey(int monthIndex);
    static std::string GetShortDayLocKey(int dayIndex);
};

}  // namespace Tarnwick::Spades
