#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/time/TimeSpan.h"

namespace Runtime {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// A point on the proleptic Gregorian calendar in 100-ns ticks since 0001-01-01 00:00:00, from
// MinValue (tick 0) to MaxValue (9999-12-31 23:59:59.9999999), with a kind that says whether the
// ticks are UTC, local wall-clock time of the system zone, or unspecified.
//
// The kind travels with the value through arithmetic but takes no part in comparisons: two values
// compare by their ticks alone, whatever their kinds.
//
// Local conversions use the system time zone (honouring TZ) with the offset valid at that instant.
class DateTime {
public:
    static const DateTime MinValue;
    static const DateTime MaxValue;
    static constexpr std::int64_t MinTicks = 0;
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;

    constexpr DateTime() = default;
    // Throws std::out_of_range when the ticks are outside [MinTicks, MaxTicks].
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    // Throws std::out_of_range for a date or time that does not exist (month 13, 30 February, hour 24).
    DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime SpecifyKind(DateTime value, DateTimeKind kind) { return DateTime(value._ticks, kind); }
    static bool IsLeapYear(int year);       // throws std::out_of_range outside 1..9999
    static int DaysInMonth(int year, int month);  // throws std::out_of_range for a bad year or month

    constexpr std::int64_t Ticks() const { return _ticks; }
    constexpr DateTimeKind Kind() const { return _kind; }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(_ticks / TimeSpan::TicksPerHour % 24); }
    int Minute() const { return static_cast<int>(_ticks / TimeSpan::TicksPerMinute % 60); }
    int Second() const { return static_cast<int>(_ticks / TimeSpan::TicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(_ticks / TimeSpan::TicksPerMillisecond % 1000); }
    Runtime::DayOfWeek DayOfWeek() const;
    int DayOfYear() const;                   // 1..366
    DateTime Date() const;                   // midnight of the same day, same kind
    TimeSpan TimeOfDay() const { return TimeSpan(_ticks % TimeSpan::TicksPerDay); }

    // Every Add keeps the kind and throws std::out_of_range when the result leaves the calendar.
    // The fractional ones round to the nearest tick.
    DateTime Add(TimeSpan span) const;
    DateTime AddTicks(std::int64_t ticks) const;
    DateTime AddMilliseconds(double value) const;
    DateTime AddSeconds(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddDays(double value) const;
    // Calendar months: the day is clamped to the length of the target month (31 Jan + 1 = 28/29 Feb).
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const;
    DateTime Subtract(TimeSpan span) const;
    TimeSpan Subtract(DateTime other) const { return TimeSpan(_ticks - other._ticks); }

    DateTime operator+(TimeSpan span) const { return Add(span); }
    DateTime operator-(TimeSpan span) const { return Subtract(span); }
    TimeSpan operator-(DateTime other) const { return Subtract(other); }
    DateTime& operator+=(TimeSpan span) { return *this = Add(span); }
    DateTime& operator-=(TimeSpan span) { return *this = Subtract(span); }

    constexpr bool operator==(const DateTime& other) const { return _ticks == other._ticks; }
    constexpr std::strong_ordering operator<=>(const DateTime& other) const { return _ticks <=> other._ticks; }

    // Unspecified values are taken as local by ToUniversalTime and as UTC by ToLocalTime, so each
    // conversion of an unspecified value does change it. Results are clamped to the calendar.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;
    // The system zone's offset from UTC at this instant (for Utc and Unspecified values the instant is
    // taken as UTC, for Local ones as local wall-clock time).
    TimeSpan LocalUtcOffset() const;

    // The 64-bit encoding that stored times use: Unspecified = ticks; Utc = ticks | bit 62; Local =
    // the instant in UTC ticks with bit 63 set, so the value survives a change of time zone and
    // FromBinary shows it in the zone that is current when it is read.
    std::int64_t ToBinary() const;
    // Throws std::invalid_argument for data that no ToBinary produced.
    static DateTime FromBinary(std::int64_t data);

    // Round-trip text: "2026-12-26T04:05:30.1234567Z" for UTC, "...+01:00" (the local offset at that
    // instant) for local, no suffix for unspecified.
    std::string ToIso8601() const;
    // The same without the fraction's trailing zeros, and without the fraction at all on a whole second:
    // "2026-12-26T04:05:30.12Z", "2026-12-26T04:05:30Z".
    std::string ToIso8601Trimmed() const;
    // Reads "yyyy-MM-dd", then optionally 'T' (or a blank) and "HH:mm", ":ss", a fraction of any
    // length (digits beyond the seventh are dropped), and 'Z' (a UTC value) or an offset "+hh:mm",
    // "+hhmm", "+hh" (converted to a local value). Without a suffix the value is unspecified.
    static std::optional<DateTime> TryParseIso8601(std::string_view text);
    static DateTime ParseIso8601(std::string_view text);  // throws std::invalid_argument naming the text

private:
    struct Unchecked {};
    constexpr DateTime(std::int64_t ticks, DateTimeKind kind, Unchecked) : _ticks(ticks), _kind(kind) {}

    struct Civil {
        int year, month, day;
    };
    Civil ToCivil() const;

    std::int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Unspecified;
};

inline constexpr DateTime DateTime::MinValue{};
inline constexpr DateTime DateTime::MaxValue{MaxTicks, DateTimeKind::Unspecified, Unchecked{}};

}  // namespace Runtime
