/*
 * Checks how DateTime turns calendar fields into a count of 100-nanosecond ticks since 0001-01-01
 * and back, and how it does arithmetic, converts between local time and UTC, and reads and writes
 * its binary and ISO 8601 forms. Equality looks at ticks alone, so wherever the kind matters a
 * test compares Kind() in a separate check. Tests that touch local time first create a
 * ScopedTimeZone, which changes the TZ variable of the whole process and puts it back when the
 * test ends. Tests sharing that variable must therefore not run at the same time in one process.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <stdexcept>

#include "runtime/time/DateTime.h"
#include "runtime/time/ScopedTimeZone.h"

namespace {

using Runtime::DateTime;
using Runtime::DateTimeKind;
using Runtime::DayOfWeek;
using Runtime::TimeSpan;
using RuntimeTests::ScopedTimeZone;

constexpr std::int64_t Hour = TimeSpan::TicksPerHour;

// Each row is checked in both directions, fields to ticks and ticks to fields, against a literal
// tick count, so two errors that cancel out in a round trip would still show.
TEST(DateTimeTest, CalendarFieldsFromTicksAndBack) {
    struct Case {
        int year, month, day, hour, minute, second, millisecond;
        std::int64_t ticks;
        DayOfWeek dayOfWeek;
        int dayOfYear;
    };
    // The rows sit on edges. Tick 0 is a Monday; 29 February 2000 is day 60 (31 + 29); the last
    // day of a leap year is day 366. A millisecond is 10,000 ticks, so the last row, at .999 of
    // the final second, still lies 9,999 ticks below MaxTicks.
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0, 0, 0, DayOfWeek::Monday, 1},
        {1970, 1, 1, 0, 0, 0, 0, 621'355'968'000'000'000, DayOfWeek::Thursday, 1},
        {2000, 2, 29, 0, 0, 0, 0, 630'873'792'000'000'000, DayOfWeek::Tuesday, 60},
        {2026, 12, 26, 4, 5, 30, 0, 639'338'547'300'000'000, DayOfWeek::Saturday, 360},
        {2024, 12, 31, 23, 59, 59, 999, 638'712'863'999'990'000, DayOfWeek::Tuesday, 366},
        {9999, 12, 31, 23, 59, 59, 999, DateTime::MaxTicks - 9999, DayOfWeek::Friday, 365},
    };
    for (const Case& c : cases) {
        // Puts the row's tick count into any failure message, since all rows share the same
        // assertions.
        SCOPED_TRACE(c.ticks);
        const DateTime made(c.year, c.month, c.day, c.hour, c.minute, c.second, c.millisecond, DateTimeKind::Utc);
        EXPECT_EQ(made.Ticks(), c.ticks);
        EXPECT_EQ(made.Kind(), DateTimeKind::Utc);
        const DateTime read(c.ticks);
        EXPECT_EQ(read.Year(), c.year);
        EXPECT_EQ(read.Month(), c.month);
        EXPECT_EQ(read.Day(), c.day);
        EXPECT_EQ(read.Hour(), c.hour);
        EXPECT_EQ(read.Minute(), c.minute);
        EXPECT_EQ(read.Second(), c.second);
        EXPECT_EQ(read.Millisecond(), c.millisecond);
        EXPECT_EQ(read.DayOfWeek(), c.dayOfWeek);
        EXPECT_EQ(read.DayOfYear(), c.dayOfYear);
    }
    EXPECT_EQ(DateTime::MaxValue.Ticks(), DateTime::MaxTicks);
    // A default-constructed value is tick 0, the start of the calendar, not a separate "unset"
    // state.
    EXPECT_EQ(DateTime::MinValue, DateTime());
}

// Fields outside their range throw instead of being carried over, so 31 April does not quietly
// become 1 May.
TEST(DateTimeTest, ImpossibleDatesAndTicksAreRefused) {
    EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
    // 1900 can be divided by 100 but not by 400, so it has no 29 February. 2000 can be divided by
    // 400, and the last line of this test accepts its leap day.
    EXPECT_THROW(DateTime(1900, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime(2024, 4, 31), std::out_of_range);
    EXPECT_THROW(DateTime(2024, 13, 1), std::out_of_range);
    EXPECT_THROW(DateTime(2024, 1, 0), std::out_of_range);
    EXPECT_THROW(DateTime(0, 1, 1), std::out_of_range);
    EXPECT_THROW(DateTime(10000, 1, 1), std::out_of_range);
    // Hour 24 is not taken as another way to write the next midnight.
    EXPECT_THROW(DateTime(2024, 1, 1, 24, 0, 0), std::out_of_range);
    EXPECT_THROW(DateTime(2024, 1, 1, 0, 60, 0), std::out_of_range);
    EXPECT_THROW(DateTime(2024, 1, 1, 0, 0, 0, 1000), std::out_of_range);
    // The tick range includes both ends, 0 and MaxTicks; these two values are one step outside it.
    EXPECT_THROW(DateTime(-1), std::out_of_range);
    EXPECT_THROW(DateTime(DateTime::MaxTicks + 1), std::out_of_range);
    EXPECT_NO_THROW(DateTime(2000, 2, 29));
}

TEST(DateTimeTest, LeapYearsAndMonthLengths) {
    EXPECT_TRUE(DateTime::IsLeapYear(2000));
    EXPECT_TRUE(DateTime::IsLeapYear(2024));
    EXPECT_FALSE(DateTime::IsLeapYear(1900));
    EXPECT_FALSE(DateTime::IsLeapYear(2023));
    EXPECT_EQ(DateTime::DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DateTime::DaysInMonth(2023, 2), 28);
    EXPECT_EQ(DateTime::DaysInMonth(2023, 4), 30);
    EXPECT_EQ(DateTime::DaysInMonth(2023, 12), 31);
    // A month or year outside the calendar throws here too, so callers get no made-up length or
    // leap answer.
    EXPECT_THROW(DateTime::DaysInMonth(2023, 0), std::out_of_range);
    EXPECT_THROW(DateTime::IsLeapYear(0), std::out_of_range);
}

// The month is moved first, then the day is cut to the length of the month reached. Time of day
// and kind pass through unchanged.
TEST(DateTimeTest, AddMonthsClampsTheDayAndKeepsTimeAndKind) {
    struct Case {
        DateTime from;
        int months;
        DateTime expected;
    };
    // 31 January plus one month gives 29 February in 2024 and 28 February in 2023, never a day in
    // March. Going back 13 months from January 2024 crosses two year ends and lands in December
    // 2022. Adding 0 months leaves the 31st alone, and 12 months from a leap day gives 28
    // February.
    const Case cases[] = {
        {DateTime(2024, 1, 31, 10, 30, 0), 1, DateTime(2024, 2, 29, 10, 30, 0)},
        {DateTime(2023, 1, 31, 10, 30, 0), 1, DateTime(2023, 2, 28, 10, 30, 0)},
        {DateTime(2024, 3, 31), -1, DateTime(2024, 2, 29)},
        {DateTime(2024, 12, 15), 1, DateTime(2025, 1, 15)},
        {DateTime(2024, 1, 15), -13, DateTime(2022, 12, 15)},
        {DateTime(2024, 5, 31), 0, DateTime(2024, 5, 31)},
        {DateTime(2024, 2, 29), 12, DateTime(2025, 2, 28)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.ToIso8601() + " + " + std::to_string(c.months));
        EXPECT_EQ(c.from.AddMonths(c.months), c.expected);
    }
    const DateTime utc(2024, 1, 31, 8, 0, 0, DateTimeKind::Utc);
    // The table above cannot show a lost kind, because equality ignores it.
    EXPECT_EQ(utc.AddMonths(1).Kind(), DateTimeKind::Utc);
    EXPECT_EQ(utc.AddYears(-1), DateTime(2023, 1, 31, 8, 0, 0));
    // Leaving the calendar throws at either end; the result is not clamped as it is in the zone
    // conversions.
    EXPECT_THROW((void)DateTime::MaxValue.AddMonths(1), std::out_of_range);
    EXPECT_THROW((void)DateTime::MinValue.AddMonths(-1), std::out_of_range);
    EXPECT_THROW((void)DateTime::MinValue.AddYears(10000), std::out_of_range);
}

TEST(DateTimeTest, AddingTimeCrossesMonthAndYearEnds) {
    const DateTime newYearsEve(2025, 12, 31, 23, 0, 0, DateTimeKind::Local);
    EXPECT_EQ(newYearsEve.AddHours(2), DateTime(2026, 1, 1, 1, 0, 0));
    EXPECT_EQ(newYearsEve.AddHours(2).Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime(2024, 2, 28).AddDays(1), DateTime(2024, 2, 29));
    EXPECT_EQ(DateTime(2023, 2, 28).AddDays(1), DateTime(2023, 3, 1));
    // One day back from 1 March 2024 is 29 February at midnight, and the remaining half day gives
    // noon on the 28th.
    EXPECT_EQ(DateTime(2024, 3, 1).AddDays(-1.5), DateTime(2024, 2, 28, 12, 0, 0));
    EXPECT_EQ(DateTime(2024, 3, 1).AddMinutes(-1), DateTime(2024, 2, 29, 23, 59, 0));
    EXPECT_EQ(DateTime(2024, 3, 1).AddSeconds(0.5).Millisecond(), 500);
    // 0.0001 ms is exactly one tick, so fractional amounts must not be rounded to whole
    // milliseconds on the way.
    EXPECT_EQ(DateTime(2024, 3, 1).AddMilliseconds(0.0001).Ticks() - DateTime(2024, 3, 1).Ticks(), 1);
    EXPECT_EQ(DateTime(2024, 3, 1).AddTicks(7).Ticks() - DateTime(2024, 3, 1).Ticks(), 7);
    // 1 March 2025 is 365 days after 1 March 2024, because the leap day falls before the start;
    // the 366th day is therefore 2 March.
    EXPECT_EQ(DateTime(2024, 3, 1) + TimeSpan::FromDays(366), DateTime(2025, 3, 2));
    EXPECT_EQ(DateTime(2024, 3, 1) - TimeSpan::FromDays(1), DateTime(2024, 2, 29));

    EXPECT_THROW((void)DateTime::MaxValue.AddTicks(1), std::out_of_range);
    EXPECT_THROW((void)DateTime::MinValue.AddSeconds(-1), std::out_of_range);
    // Neither 1e300 nor NaN has a tick count, and converting such a double to an integer is
    // undefined in C++, so it has to be caught before the cast. These methods report it as
    // out_of_range, whereas the TimeSpan factories throw overflow_error or invalid_argument.
    EXPECT_THROW((void)DateTime::MinValue.AddDays(1e300), std::out_of_range);
    EXPECT_THROW((void)DateTime::MinValue.AddDays(std::nan("")), std::out_of_range);
    // Subtracting by negating the span first would overflow, since the lowest 64-bit value has no
    // positive counterpart. The true result, 2^63 ticks, lies far beyond MaxTicks.
    EXPECT_THROW((void)(DateTime::MinValue - TimeSpan::MinValue), std::out_of_range);
}

TEST(DateTimeTest, DifferencesDatesAndComparisonByTicksAlone) {
    // The same pair of months differs by 28 or 29 days depending on the leap year, and a later
    // right-hand side gives a negative span.
    EXPECT_EQ(DateTime(2026, 3, 1) - DateTime(2026, 2, 1), TimeSpan::FromDays(28));
    EXPECT_EQ(DateTime(2024, 3, 1) - DateTime(2024, 2, 1), TimeSpan::FromDays(29));
    EXPECT_EQ(DateTime(2024, 1, 1) - DateTime(2024, 1, 2), TimeSpan::FromDays(-1));

    const DateTime evening(2026, 5, 6, 21, 45, 10, 250, DateTimeKind::Utc);
    // Date() cuts the value back to midnight but keeps the kind; TimeOfDay() is the part that was
    // cut off.
    EXPECT_EQ(evening.Date(), DateTime(2026, 5, 6));
    EXPECT_EQ(evening.Date().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(evening.TimeOfDay(), TimeSpan(0, 21, 45, 10, 250));

    // The kind plays no part in comparisons.
    EXPECT_EQ(DateTime(1000, DateTimeKind::Utc), DateTime(1000, DateTimeKind::Local));
    // A local and a UTC value with equal ticks compare equal even though they may name different
    // instants. Convert both to one kind before comparing moments.
    EXPECT_LT(DateTime(999, DateTimeKind::Local), DateTime(1000, DateTimeKind::Unspecified));
    // SpecifyKind only changes the label and leaves the ticks alone, unlike ToLocalTime and
    // ToUniversalTime, which shift them.
    EXPECT_EQ(DateTime::SpecifyKind(evening, DateTimeKind::Local).Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime::SpecifyKind(evening, DateTimeKind::Local).Ticks(), evening.Ticks());
}

// The zone has to be in place before the first conversion. New York is four hours behind UTC in
// summer and five in winter, so one fixed offset could not pass both halves.
TEST(DateTimeTest, LocalConversionsUseTheOffsetValidAtThatInstant) {
    ScopedTimeZone zone(RuntimeTests::NewYork);
    const DateTime summerUtc(2026, 7, 1, 16, 0, 0, DateTimeKind::Utc);
    const DateTime summerLocal = summerUtc.ToLocalTime();
    EXPECT_EQ(summerLocal, DateTime(2026, 7, 1, 12, 0, 0));
    EXPECT_EQ(summerLocal.Kind(), DateTimeKind::Local);
    // The offset is local time minus UTC: 12:00 - 16:00 = -4 hours. Going back to UTC subtracts it
    // again.
    EXPECT_EQ(summerLocal.LocalUtcOffset(), TimeSpan::FromHours(-4));
    EXPECT_EQ(summerLocal.ToUniversalTime(), summerUtc);
    EXPECT_EQ(summerLocal.ToUniversalTime().Kind(), DateTimeKind::Utc);

    const DateTime winterLocal(2026, 1, 15, 12, 0, 0, DateTimeKind::Local);
    EXPECT_EQ(winterLocal.ToUniversalTime(), DateTime(2026, 1, 15, 17, 0, 0));

    // Conversions to their own kind change nothing; unspecified reads as local or UTC as needed.
    EXPECT_EQ(summerUtc.ToUniversalTime().Ticks(), summerUtc.Ticks());
    EXPECT_EQ(summerLocal.ToLocalTime().Ticks(), summerLocal.Ticks());
    // An unspecified value therefore shifts in opposite directions depending on the call: 12:00
    // read as local becomes 17:00 UTC, and 17:00 read as UTC becomes 12:00 local.
    EXPECT_EQ(DateTime(2026, 1, 15, 12, 0, 0).ToUniversalTime(), DateTime(2026, 1, 15, 17, 0, 0));
    EXPECT_EQ(DateTime(2026, 1, 15, 17, 0, 0).ToLocalTime(), DateTime(2026, 1, 15, 12, 0, 0));

    // 01:30 on 1 November happens twice: taken as standard time. 02:30 on 8 March never happens:
    // the offset before the change applies.
    EXPECT_EQ(DateTime(2026, 11, 1, 1, 30, 0, DateTimeKind::Local).ToUniversalTime(), DateTime(2026, 11, 1, 6, 30, 0));
    // With the winter offset still applied, 02:30 + 5 hours gives 07:30 UTC.
    EXPECT_EQ(DateTime(2026, 3, 8, 2, 30, 0, DateTimeKind::Local).ToUniversalTime(), DateTime(2026, 3, 8, 7, 30, 0));
    // The clocks change at 07:00 UTC, so 07:30 UTC already has the summer offset and shows as
    // 03:30. A skipped local time thus does not come back as itself.
    EXPECT_EQ(DateTime(2026, 3, 8, 7, 30, 0, DateTimeKind::Utc).ToLocalTime(), DateTime(2026, 3, 8, 3, 30, 0));

    // At the ends of the calendar the result is clamped rather than thrown.
    EXPECT_EQ(DateTime(0, DateTimeKind::Utc).ToLocalTime(), DateTime::MinValue);
    // Five hours past the last tick would leave the calendar, so the result stays at MaxTicks. The
    // UTC start of the calendar is held at MinValue in the same way.
    EXPECT_EQ(DateTime(DateTime::MaxTicks, DateTimeKind::Local).ToUniversalTime().Ticks(),
              DateTime::MaxTicks);  // UTC is later than New York time
}

// The kind sits in the bits above the ticks. Unspecified sets none, so the encoding equals the
// ticks; UTC sets bit 62, which adds 4,611,686,018,427,387,904 to them. The literals fix this
// layout, so values stored earlier stay readable.
TEST(DateTimeTest, BinaryEncodingOfUtcAndUnspecifiedIsBitExact) {
    const std::int64_t ticks = 639'338'547'300'000'000;  // 2026-12-26T04:05:30
    EXPECT_EQ(DateTime(2026, 12, 26, 4, 5, 30).ToBinary(), ticks);
    EXPECT_EQ(DateTime(2026, 12, 26, 4, 5, 30, DateTimeKind::Utc).ToBinary(), 5'251'024'565'727'387'904);
    EXPECT_EQ(DateTime::MinValue.ToBinary(), 0);

    for (const DateTimeKind kind : {DateTimeKind::Unspecified, DateTimeKind::Utc}) {
        // Zero and MaxTicks are the extremes: the largest tick count must still fit below the two
        // kind bits.
        for (const std::int64_t t : {std::int64_t{0}, ticks, DateTime::MaxTicks}) {
            const DateTime back = DateTime::FromBinary(DateTime(t, kind).ToBinary());
            EXPECT_EQ(back.Ticks(), t);
            EXPECT_EQ(back.Kind(), kind);
        }
    }
    // Ticks beyond the calendar were never written by ToBinary.
    EXPECT_THROW(DateTime::FromBinary(DateTime::MaxTicks + 1), std::invalid_argument);
    // Here bit 63 is clear and bit 62 is set, so it reads as UTC, but the remaining bits hold more
    // than MaxTicks. A bad encoding gives invalid_argument, not the constructor's out_of_range.
    EXPECT_THROW(DateTime::FromBinary(static_cast<std::int64_t>(0x7FFF'FFFF'FFFF'FFFF)), std::invalid_argument);
}

TEST(DateTimeTest, BinaryEncodingOfLocalTimesStoresUtcAndReadsInTheCurrentZone) {
    ScopedTimeZone zone(RuntimeTests::NewYork);
    // 12:00 EDT is 16:00 UTC; the stored value is those UTC ticks with bit 63 set.
    const DateTime summer(2026, 7, 1, 12, 0, 0, DateTimeKind::Local);
    const std::int64_t stored = summer.ToBinary();
    // Bit 63 makes the number negative: -2^63 plus 639,185,184,000,000,000, the ticks of 16:00
    // UTC.
    EXPECT_EQ(stored, -8'584'186'852'854'775'808);
    // The winter value is stored as 17:00 UTC, so the offset comes from the date being encoded,
    // not from today's.
    EXPECT_EQ(DateTime(2026, 1, 15, 12, 0, 0, DateTimeKind::Local).ToBinary(), -8'584'331'104'854'775'808);

    const DateTime back = DateTime::FromBinary(stored);
    EXPECT_EQ(back.Kind(), DateTimeKind::Local);
    EXPECT_EQ(back, summer);

    // Read after a move to Berlin, the same instant shows as 18:00 CEST.
    ScopedTimeZone::Set(RuntimeTests::Berlin);
    // Set changes the zone without touching what the guard saved, so the zone from before the test
    // is still restored. 16:00 UTC plus two hours is 18:00.
    EXPECT_EQ(DateTime::FromBinary(stored), DateTime(2026, 7, 1, 18, 0, 0));

    // Just after midnight on 0001-01-01 in Berlin is before tick 0 in UTC: the encoding wraps and
    // still reads back.
    const DateTime earliest(1, 1, 1, 0, 30, 0, DateTimeKind::Local);
    // 00:30 less Berlin's one hour is -18,000,000,000 ticks. Clamping to 0, as ToUniversalTime
    // does, would lose those 30 minutes and read back as 01:00.
    EXPECT_EQ(DateTime::FromBinary(earliest.ToBinary()), earliest);
    // At the other end UTC is an hour earlier and stays in range; reading must add the hour back
    // and land exactly on MaxTicks.
    const DateTime latest(DateTime::MaxTicks, DateTimeKind::Local);
    EXPECT_EQ(DateTime::FromBinary(latest.ToBinary()), latest);
}

// The fraction always has seven digits, one per tick place, so no precision is lost. The suffix
// carries the kind: Z for UTC, nothing for unspecified, the offset valid on that date for local.
TEST(DateTimeTest, IsoTextIsWrittenInRoundTripForm) {
    ScopedTimeZone zone(RuntimeTests::NewYork);
    const DateTime utc = DateTime(2026, 12, 26, 4, 5, 30, DateTimeKind::Utc).AddTicks(1'234'567);
    EXPECT_EQ(utc.ToIso8601(), "2026-12-26T04:05:30.1234567Z");
    EXPECT_EQ(DateTime::SpecifyKind(utc, DateTimeKind::Unspecified).ToIso8601(), "2026-12-26T04:05:30.1234567");
    EXPECT_EQ(DateTime(2026, 7, 1, 12, 0, 0, DateTimeKind::Local).ToIso8601(), "2026-07-01T12:00:00.0000000-04:00");
    // POSIX TZ rules count hours west of Greenwich as positive, so -5:30 here means +05:30 in the
    // text. The half hour checks that the offset's minutes are written.
    ScopedTimeZone::Set("IST-5:30");
    EXPECT_EQ(DateTime(2026, 7, 1, 12, 0, 0, DateTimeKind::Local).ToIso8601(), "2026-07-01T12:00:00.0000000+05:30");
}

TEST(DateTimeTest, TrimmedIsoTextDropsTheFractionsTrailingZeros) {
    ScopedTimeZone zone(RuntimeTests::NewYork);
    const DateTime second = DateTime(2026, 12, 26, 4, 5, 30, DateTimeKind::Utc);
    EXPECT_EQ(second.AddTicks(1'234'567).ToIso8601Trimmed(), "2026-12-26T04:05:30.1234567Z");
    // 1,200,000 ticks are 0.1200000 s, which trims to .12. When the whole fraction is zero the
    // point goes too.
    EXPECT_EQ(second.AddTicks(1'200'000).ToIso8601Trimmed(), "2026-12-26T04:05:30.12Z");
    EXPECT_EQ(second.ToIso8601Trimmed(), "2026-12-26T04:05:30Z");
    EXPECT_EQ(DateTime(2026, 7, 1, 12, 0, 0, DateTimeKind::Local).ToIso8601Trimmed(), "2026-07-01T12:00:00-04:00");
    // Zeros in front of the last non-zero digit are kept: 5 ticks are .0000005.
    EXPECT_EQ(DateTime::SpecifyKind(second, DateTimeKind::Unspecified).AddTicks(5).ToIso8601Trimmed(),
              "2026-12-26T04:05:30.0000005");
    EXPECT_EQ(DateTime::ParseIso8601(second.AddTicks(1'200'000).ToIso8601Trimmed()), second.AddTicks(1'200'000));
}

TEST(DateTimeTest, IsoTextParsesTheCommonForms) {
    ScopedTimeZone zone(RuntimeTests::NewYork);
    struct Case {
        // A row with no expected value must be refused. The kind defaults to Unspecified, which is
        // right for texts without a suffix.
        const char* text;
        std::optional<DateTime> expected;
        DateTimeKind kind = DateTimeKind::Unspecified;
    };
    const DateTime base(2026, 12, 26, 4, 5, 30);
    // Digits past the seventh are cut, not rounded: .123456789 gives 1,234,567 ticks, where
    // rounding would give 1,234,568. With +01:00, 04:05:30 is 03:05:30 UTC, which is 22:05:30 on
    // the day before in New York. The refused rows cover missing parts, fields out of range and
    // trailing characters.
    const Case cases[] = {
        {"2026-12-26", DateTime(2026, 12, 26)},
        {"2026-12-26T04:05", DateTime(2026, 12, 26, 4, 5, 0)},
        {"2026-12-26 04:05:30", base},
        {"2026-12-26t04:05:30", base},
        {"2026-12-26T04:05:30.5", base.AddMilliseconds(500)},
        {"2026-12-26T04:05:30,25", base.AddMilliseconds(250)},
        {"2026-12-26T04:05:30.1234567Z", base.AddTicks(1'234'567), DateTimeKind::Utc},
        {"2026-12-26T04:05:30.123456789Z", base.AddTicks(1'234'567), DateTimeKind::Utc},
        {"2026-12-26T04:05:30z", base, DateTimeKind::Utc},
        // An offset gives the instant, shown as local time (New York is UTC-5 in December).
        {"2026-12-26T04:05:30+01:00", DateTime(2026, 12, 25, 22, 5, 30), DateTimeKind::Local},
        {"2026-12-26T04:05:30+0100", DateTime(2026, 12, 25, 22, 5, 30), DateTimeKind::Local},
        {"2026-12-26T04:05:30+01", DateTime(2026, 12, 25, 22, 5, 30), DateTimeKind::Local},
        {"2026-12-26T04:05:30-05:00", base, DateTimeKind::Local},
        {"2026-12-26T04:05:30-05:30", base.AddMinutes(30), DateTimeKind::Local},
        {"2024-02-29T23:59:59.9999999Z", DateTime(2024, 3, 1).AddTicks(-1), DateTimeKind::Utc},
        {"", std::nullopt},
        {"2026-13-01", std::nullopt},
        {"2026-02-29", std::nullopt},
        {"0000-01-01", std::nullopt},
        {"26-12-26", std::nullopt},
        {"2026-12-26T", std::nullopt},
        {"2026-12-26T04", std::nullopt},
        {"2026-12-26T24:00", std::nullopt},
        {"2026-12-26T04:60", std::nullopt},
        {"2026-12-26T04:05:61", std::nullopt},
        {"2026-12-26T04:05:30.", std::nullopt},
        {"2026-12-26T04:05:30Zjunk", std::nullopt},
        {"2026-12-26T04:05:30+1", std::nullopt},
        {"2026-12-26T04:05:30+01:0", std::nullopt},
        {"2026-12-26T04:05:30+25:00", std::nullopt},
        {"2026-12-26 ", std::nullopt},
        {"0001-01-01T00:00:00+01:00", std::nullopt},  // before the calendar begins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = DateTime::TryParseIso8601(c.text);
        // A mismatch ends the whole test here, because the lines below would otherwise read an
        // empty optional.
        ASSERT_EQ(parsed.has_value(), c.expected.has_value());
        if (!parsed) continue;
        EXPECT_EQ(*parsed, *c.expected);
        EXPECT_EQ(parsed->Kind(), c.kind);
    }
    // ParseIso8601 throws for text that TryParseIso8601 answers with an empty result.
    EXPECT_THROW(DateTime::ParseIso8601("tomorrow"), std::invalid_argument);
}

TEST(DateTimeTest, IsoTextRoundTripsEveryKind) {
    ScopedTimeZone zone(RuntimeTests::Berlin);
    // The local values fall in summer and winter, so both +02:00 and +01:00 are written and read.
    // The first local one is the last tick before midnight: 999 ms plus 9,999 ticks. The two
    // calendar ends carry no local offset, so parsing them shifts nothing.
    const DateTime values[] = {
        DateTime(2026, 12, 26, 4, 5, 30, DateTimeKind::Utc).AddTicks(1'234'567),
        DateTime(2026, 7, 1, 23, 59, 59, 999, DateTimeKind::Local).AddTicks(9'999),
        DateTime(2026, 1, 1, 0, 0, 0, DateTimeKind::Local),
        DateTime(1999, 12, 31, 12, 0, 0),
        DateTime::MinValue,
        DateTime::SpecifyKind(DateTime::MaxValue, DateTimeKind::Utc),
    };
    for (const DateTime& value : values) {
        SCOPED_TRACE(value.ToIso8601());
        const DateTime back = DateTime::ParseIso8601(value.ToIso8601());
        // Ticks and kind are compared one by one, since comparing the values would let a wrong
        // kind through.
        EXPECT_EQ(back.Ticks(), value.Ticks());
        EXPECT_EQ(back.Kind(), value.Kind());
    }
}

}  // namespace
