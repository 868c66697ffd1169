#pragma once

#include <string>

#include "runtime/time/DateTime.h"
#include "runtime/time/TimeSpan.h"

namespace Tarnwick {

// Local calendar days of the daily deal, read from the settable wall clock and the time zone at each
// call: nothing here is kept, so a game that runs across midnight sees the new day.
class DailyDealCalendar {
public:
    static Runtime::DateTime Now();    // local
    static Runtime::DateTime Today();  // local midnight of today
    // Midnight of the value's own calendar day, kind Local (an Unspecified value is taken as local).
    static Runtime::DateTime DayOf(Runtime::DateTime value);
    static bool SameDay(Runtime::DateTime a, Runtime::DateTime b);
    // Local midnight that starts tomorrow.
    static Runtime::DateTime StartOfTomorrow();

    static std::string DayKey(Runtime::DateTime day);    // "yyyy-MM-dd"
    static std::string DayStamp(Runtime::DateTime day);  // "yyyyMMdd"
    static std::string ShortDate(Runtime::DateTime day); // "M/d/yyyy"
    // "{month}-{year}" without leading zeros: May 2024 is "5-2024".
    static std::string StampKey(Runtime::DateTime day);

    // Calendar months with the day cut to the target month's length (31 March - 1 = 29 February 2024).
    static Runtime::DateTime AddMonths(Runtime::DateTime day, int months) { return day.AddMonths(months); }
    static int DaysInMonth(int year, int month) { return Runtime::DateTime::DaysInMonth(year, month); }
    // Months from the first date's month to the second's (negative when the second comes first).
    static int MonthsBetween(Runtime::DateTime from, Runtime::DateTime to);
};

}  // namespace Tarnwick
