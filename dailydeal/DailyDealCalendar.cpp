/*
 * Reduces date-times to local calendar days and renders those days as texts. DayKey, DayStamp,
 * ShortDate and StampKey pass their argument through DayOf first, so a UTC instant is named by the
 * local day it falls on. MonthsBetween compares the year and month fields as they are given.
 */
#include "dailydeal/DailyDealCalendar.h"

#include <fmt/format.h>

#include "runtime/time/WallClock.h"

namespace Tarnwick {

Runtime::DateTime DailyDealCalendar::Now() { return Runtime::WallClock::Current()->Now(); }

Runtime::DateTime DailyDealCalendar::Today() { return Now().Date(); }

Runtime::DateTime DailyDealCalendar::DayOf(Runtime::DateTime value) {
    // Convert before cutting the time off: at UTC+2, 23:30 UTC on 3 May belongs to 4 May.
    if (value.Kind() == Runtime::DateTimeKind::Utc) value = value.ToLocalTime();
    return Runtime::DateTime::SpecifyKind(value.Date(), Runtime::DateTimeKind::Local);
}

bool DailyDealCalendar::SameDay(Runtime::DateTime a, Runtime::DateTime b) { return DayOf(a) == DayOf(b); }

Runtime::DateTime DailyDealCalendar::StartOfTomorrow() { return Today().AddDays(1); }

std::string DailyDealCalendar::DayKey(Runtime::DateTime day) {
    day = DayOf(day);
    return fmt::format("{:04}-{:02}-{:02}", day.Year(), day.Month(), day.Day());
}

std::string DailyDealCalendar::DayStamp(Runtime::DateTime day) {
    day = DayOf(day);
    return fmt::format("{:04}{:02}{:02}", day.Year(), day.Month(), day.Day());
}

std::string DailyDealCalendar::ShortDate(Runtime::DateTime day) {
    day = DayOf(day);
    return fmt::format("{}/{}/{:04}", day.Month(), day.Day(), day.Year());
}

std::string DailyDealCalendar::StampKey(Runtime::DateTime day) {
    day = DayOf(day);
    return fmt::format("{}-{}", day.Month(), day.Year());
}

int DailyDealCalendar::MonthsBetween(Runtime::DateTime from, Runtime::DateTime to) {
    // November 2023 to February 2024 gives 12 + 2 - 11 = 3.
    return (to.Year() - from.Year()) * 12 + to.Month() - from.Month();
}

}  // namespace Tarnwick
