/*
 * Maps one-based month and weekday numbers to localization keys through three constant tables, all
 * read by one bounds-checked helper that returns a copy of the key.
 */
#include "ui/localization/MonthLocalizationKeys.h"

#include <stdexcept>

namespace Tarnwick::Spades {

namespace {

template <std::size_t N>
std::string KeyAt(const std::array<std::string_view, N>& keys, int number, const char* what) {
    // The sign test comes first: a negative number cast to size_t would become huge, and 0 would
    // make the index below wrap around. N comes from the array, so the limit and the message
    // follow the table's size.
    if (number < 1 || static_cast<std::size_t>(number) > N)
        throw std::out_of_range(std::string("MonthLocalizationKeys: ") + what + " " + std::to_string(number) +
                                " is outside 1.." + std::to_string(N));
    // Numbers start at 1 and the array at 0: month 3 reads index 2, "calendar_March".
    return std::string(keys[static_cast<std::size_t>(number - 1)]);
}

}  // namespace

const std::array<std::string_view, 12> MonthLocalizationKeys::LongMonthKeys = {
    "calendar_January", "calendar_February", "calendar_March",     "calendar_April",
    "calendar_May",     "calendar_June",     "calendar_July",      "calendar_August",
    "calendar_September", "calendar_October", "calendar_November", "calendar_December"};

const std::array<std::string_view, 12> MonthLocalizationKeys::ShortMonthKeys = {
    "calendar_January_Short", "calendar_February_Short", "calendar_March_Short",     "calendar_April_Short",
    "calendar_May_Short",     "calendar_June_Short",     "calendar_July_Short",      "calendar_August_Short",
    "calendar_September_Short", "calendar_October_Short", "calendar_November_Short", "calendar_December_Short"};

// The order is the numbering: Monday must stay first, so that day 1 reads index 0 and day 7 reads
// "calendar_Sunday_Short".
const std::array<std::string_view, 7> MonthLocalizationKeys::ShortDayKeys = {
    "calendar_Monday_Short",   "calendar_Tuesday_Short",  "calendar_Wednesday_Short", "calendar_Thursday_Short",
    "calendar_Friday_Short",   "calendar_Saturday_Short", "calendar_Sunday_Short"};

std::string MonthLocalizationKeys::GetLongMonthLocKey(int monthIndex) {
    return KeyAt(LongMonthKeys, monthIndex, "month");
}

std::string MonthLocalizationKeys::GetShortMonthLocKey(int monthIndex) {
    return KeyAt(ShortMonthKeys, monthIndex, "month");
}

std::string MonthLocalizationKeys::GetShortDayLocKey(int dayIndex) { return KeyAt(ShortDayKeys, dayIndex, "day"); }

}  // namespace Tarnwick::Spades
