/*
 * Implements a calendar date and time as a count of ticks since 0001-01-01 plus a kind, and
 * converts it to and from civil fields, the system zone, a 64-bit stored form and ISO-8601 text.
 * DaysFromCivil and ToCivil are inverse day-count formulas beneath the calendar code, while
 * OffsetAtUtc and OffsetForLocal supply the zone offsets. Public constructors check their input;
 * code that uses the Unchecked constructor has to make sure of the range first. The zone is read
 * anew at each conversion, so results for local values follow the current TZ.
 */
#include "runtime/time/DateTime.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <fmt/format.h>
#include <stdexcept>

namespace Runtime {

namespace {

constexpr std::int64_t TicksPerDay = TimeSpan::TicksPerDay;
constexpr std::int64_t TicksPerSecond = TimeSpan::TicksPerSecond;
constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01T00:00:00
constexpr std::int64_t DaysTo1970 = UnixEpochTicks / TicksPerDay;

// The stored form keeps ticks in the low 62 bits and the kind in the top two; with both bits clear
// the value is Unspecified.
constexpr std::uint64_t KindUtcBit = 0x4000'0000'0000'0000ULL;
constexpr std::uint64_t KindLocalBit = 0x8000'0000'0000'0000ULL;
constexpr std::uint64_t TicksMask = 0x3FFF'FFFF'FFFF'FFFFULL;
// Local values are stored as UTC ticks; one that falls before tick 0 (a time early on 0001-01-01 in a
// zone east of UTC) wraps to just below this ceiling and is unwrapped on reading.
constexpr std::int64_t TicksCeiling = 0x4000'0000'0000'0000LL;

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must already be within 1..12, as it indexes the table unchecked.
int MonthLength(int year, int month) {
    static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : lengths[month - 1];
}

// Days since 0001-01-01 of a civil date (after H. Hinnant's days_from_civil, shifted to our epoch).
std::int64_t DaysFromCivil(int year, int month, int day) {
    // Years are counted from March, so that a leap day comes last and shifts no later month.
    // January and February therefore belong to the year before.
    const int y = year - (month <= 2 ? 1 : 0);
    const int era = y / 400;  // years are positive here
    const int yoe = y - era * 400;
    const int mp = (month + 9) % 12;
    // (153 * mp + 2) / 5 is the number of days before month mp, with March as 0: April gives 155 /
    // 5 = 31.
    const int doy = (153 * mp + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the days in 400 years, and 719468 the days from 0000-03-01 to 1970-01-01. For
    // 2000-03-01, era is 5 and doe 0, so 730485 - 719468 = 11017 days after 1970-01-01, and adding
    // DaysTo1970 gives 730179.
    return static_cast<std::int64_t>(era) * 146097 + doe - 719468 + DaysTo1970;
}

void CheckTicks(std::int64_t ticks, const char* what) {
    if (ticks < DateTime::MinTicks || ticks > DateTime::MaxTicks) {
        throw std::out_of_range(fmt::format("{}: {} ticks lie outside the calendar (0001-01-01 to 9999-12-31)", what,
                                            ticks));
    }
}

std::int64_t DateTicks(int year, int month, int day) {
    if (year < 1 || year > 9999) throw std::out_of_range(fmt::format("DateTime: year {} is outside 1..9999", year));
    if (month < 1 || month > 12) throw std::out_of_range(fmt::format("DateTime: month {} is outside 1..12", month));
    if (day < 1 || day > MonthLength(year, month)) {
        throw std::out_of_range(fmt::format("DateTime: {:04}-{:02} has no day {}", year, month, day));
    }
    return DaysFromCivil(year, month, day) * TicksPerDay;
}

std::int64_t TimeTicks(int hour, int minute, int second, int millisecond) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999) {
        throw std::out_of_range(
            fmt::format("DateTime: {:02}:{:02}:{:02}.{:03} is not a time of day", hour, minute, second, millisecond));
    }
    return hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute + second * TicksPerSecond +
           millisecond * TimeSpan::TicksPerMillisecond;
}

struct ZoneOffset {
    std::int64_t ticks;
    bool daylight;
};

// The system zone's offset at a UTC instant. tzset() on every call so that a TZ changed while the
// process runs (the tests do) is honoured; glibc makes a repeated call with an unchanged TZ cheap.
ZoneOffset OffsetAtUtc(std::int64_t utcTicks) {
    // OffsetForLocal probes a day to either side, which can step outside the calendar at its ends;
    // the offset at the nearest end is used there.
    if (utcTicks < DateTime::MinTicks) utcTicks = DateTime::MinTicks;
    if (utcTicks > DateTime::MaxTicks) utcTicks = DateTime::MaxTicks;
    const std::int64_t since1970 = utcTicks - UnixEpochTicks;
    std::int64_t seconds = since1970 / TicksPerSecond;
    // Division truncates towards zero, so an instant before 1970 is moved down to the second it
    // lies in: one tick before the epoch gives 0 and then -1.
    if (since1970 % TicksPerSecond < 0) --seconds;
    const std::time_t t = static_cast<std::time_t>(seconds);
    ::tzset();
    std::tm parts{};
    if (::localtime_r(&t, &parts) == nullptr) return {0, false};
    return {static_cast<std::int64_t>(parts.tm_gmtoff) * TicksPerSecond, parts.tm_isdst > 0};
}

// The offset to subtract from a local wall-clock time to reach UTC. A time that occurs twice (the
// hour repeated when clocks go back) is taken as standard time; a time that never occurs (the hour
// skipped when clocks go forward) uses the offset in force before the change.
std::int64_t OffsetForLocal(std::int64_t localTicks) {
    // A day to each side brackets a nearby clock change. Equal offsets are taken to mean that
    // there is none, which skips the tests below.
    const ZoneOffset before = OffsetAtUtc(localTicks - TicksPerDay);
    const ZoneOffset after = OffsetAtUtc(localTicks + TicksPerDay);
    if (before.ticks == after.ticks) return before.ticks;
    // An offset fits when the UTC instant it leads to really has that offset.
    const bool beforeFits = OffsetAtUtc(localTicks - before.ticks).ticks == before.ticks;
    const bool afterFits = OffsetAtUtc(localTicks - after.ticks).ticks == after.ticks;
    // Both fit in a repeated hour. With clocks going back from UTC+2 to UTC+1 at 01:00 UTC, local
    // 02:30 can be 00:30 or 01:30 UTC; the offset before the change is daylight time, so UTC+1 is
    // returned.
    if (beforeFits && afterFits) {
        if (before.daylight != after.daylight) return before.daylight ? after.ticks : before.ticks;
        return std::min(before.ticks, after.ticks);
    }
    if (afterFits) return after.ticks;
    // Also reached when neither fits. With clocks going from UTC+1 to UTC+2 at 01:00 UTC, local
    // 02:30 never occurs; it is read with UTC+1 and becomes 01:30 UTC, which shows as 03:30.
    return before.ticks;
}

std::int64_t Clamp(std::int64_t ticks) {
    return ticks < DateTime::MinTicks ? DateTime::MinTicks : ticks > DateTime::MaxTicks ? DateTime::MaxTicks : ticks;
}

std::int64_t ScaledTicks(double value, std::int64_t scale, const char* what) {
    if (std::isnan(value)) throw std::out_of_range(fmt::format("DateTime::{}: the value is NaN", what));
    // Rounds to the nearest tick, halves away from zero: AddSeconds(1.5) becomes 15000000 ticks.
    const long double ticks = std::roundl(static_cast<long double>(value) * scale);
    // Anything beyond the calendar's span cannot produce a valid date, whatever the start.
    if (!(ticks >= -static_cast<long double>(DateTime::MaxTicks) && ticks <= DateTime::MaxTicks)) {
        throw std::out_of_range(fmt::format("DateTime::{}({}) leaves the calendar", what, value));
    }
    return static_cast<std::int64_t>(ticks);
}

}  // namespace

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : _ticks(ticks), _kind(kind) {
    CheckTicks(ticks, "DateTime");
}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : _ticks(DateTicks(year, month, day)), _kind(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : _ticks(DateTicks(year, month, day) + TimeTicks(hour, minute, second, 0)), _kind(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : _ticks(DateTicks(year, month, day) + TimeTicks(hour, minute, second, millisecond)), _kind(kind) {}

bool DateTime::IsLeapYear(int year) {
    if (year < 1 || year > 9999) throw std::out_of_range(fmt::format("DateTime: year {} is outside 1..9999", year));
    return IsLeap(year);
}

int DateTime::DaysInMonth(int year, int month) {
    if (year < 1 || year > 9999) throw std::out_of_range(fmt::format("DateTime: year {} is outside 1..9999", year));
    if (month < 1 || month > 12) throw std::out_of_range(fmt::format("DateTime: month {} is outside 1..12", month));
    return MonthLength(year, month);
}

DateTime::Civil DateTime::ToCivil() const {
    // H. Hinnant's civil_from_days on days since 1970-03-01.
    const std::int64_t z = _ticks / TicksPerDay - DaysTo1970 + 719468;
    // z counts days from 0000-03-01, the same start DaysFromCivil uses, and is split into 400-year
    // eras of 146097 days.
    const std::int64_t era = z / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes out the leap days so that dividing by 365 gives the year of the era. The last term
    // matters on an era's final day: for 2000-02-29, doe is 146096 and the sum 145999, so yoe is
    // 399; without that term it would be 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

int DateTime::Year() const { return ToCivil().year; }
int DateTime::Month() const { return ToCivil().month; }
int DateTime::Day() const { return ToCivil().day; }

Runtime::DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<Runtime::DayOfWeek>((_ticks / TicksPerDay + 1) % 7);
}

int DateTime::DayOfYear() const {
    const Civil civil = ToCivil();
    return static_cast<int>(_ticks / TicksPerDay - DaysFromCivil(civil.year, 1, 1)) + 1;
}

DateTime DateTime::Date() const { return DateTime(_ticks - _ticks % TicksPerDay, _kind, Unchecked{}); }

DateTime DateTime::AddTicks(std::int64_t ticks) const {
    std::int64_t result = 0;
    if (__builtin_add_overflow(_ticks, ticks, &result) || result < MinTicks || result > MaxTicks) {
        throw std::out_of_range(fmt::format("DateTime: adding {} ticks to {} leaves the calendar", ticks, ToIso8601()));
    }
    return DateTime(result, _kind, Unchecked{});
}

DateTime DateTime::Add(TimeSpan span) const { return AddTicks(span.Ticks()); }

DateTime DateTime::Subtract(TimeSpan span) const {
    // The most negative 64-bit value has no positive counterpart, so negating it would overflow.
    if (span.Ticks() == INT64_MIN) throw std::out_of_range("DateTime: subtracting TimeSpan::MinValue leaves the calendar");
    return AddTicks(-span.Ticks());
}

DateTime DateTime::AddMilliseconds(double value) const {
    return AddTicks(ScaledTicks(value, TimeSpan::TicksPerMillisecond, "AddMilliseconds"));
}
DateTime DateTime::AddSeconds(double value) const {
    return AddTicks(ScaledTicks(value, TicksPerSecond, "AddSeconds"));
}
DateTime DateTime::AddMinutes(double value) const {
    return AddTicks(ScaledTicks(value, TimeSpan::TicksPerMinute, "AddMinutes"));
}
DateTime DateTime::AddHours(double value) const {
    return AddTicks(ScaledTicks(value, TimeSpan::TicksPerHour, "AddHours"));
}
DateTime DateTime::AddDays(double value) const { return AddTicks(ScaledTicks(value, TicksPerDay, "AddDays")); }

DateTime DateTime::AddMonths(int months) const {
    const Civil civil = ToCivil();
    // Months are numbered from year 0 with January as 0, which lets one division carry across
    // years in both directions. 2024-01-31 plus 1 gives 24289: year 2024, remainder 1, so
    // February, and the day is cut to 29.
    const std::int64_t total = static_cast<std::int64_t>(civil.year) * 12 + (civil.month - 1) + months;
    const std::int64_t year = total / 12;
    // Fewer than 12 means a year before 1. Throwing here also keeps a negative remainder from
    // reaching MonthLength as a month outside 1..12.
    if (total < 12 || year > 9999) {
        throw std::out_of_range(fmt::format("DateTime: adding {} months to {} leaves the calendar", months, ToIso8601()));
    }
    const int month = static_cast<int>(total % 12) + 1;
    const int day = std::min(civil.day, MonthLength(static_cast<int>(year), month));
    return DateTime(DaysFromCivil(static_cast<int>(year), month, day) * TicksPerDay + _ticks % TicksPerDay, _kind,
                    Unchecked{});
}

DateTime DateTime::AddYears(int years) const {
    // Bounds the argument so that years * 12 fits an int; AddMonths does the exact check.
    if (years < -10000 || years > 10000) {
        throw std::out_of_range(fmt::format("DateTime: adding {} years to {} leaves the calendar", years, ToIso8601()));
    }
    return AddMonths(years * 12);
}

TimeSpan DateTime::LocalUtcOffset() const {
    return TimeSpan(_kind == DateTimeKind::Local ? OffsetForLocal(_ticks) : OffsetAtUtc(_ticks).ticks);
}

DateTime DateTime::ToUniversalTime() const {
    if (_kind == DateTimeKind::Utc) return *this;
    // Near the ends of the calendar the result stops at the limit instead of throwing, so
    // converting back may give another time.
    return DateTime(Clamp(_ticks - OffsetForLocal(_ticks)), DateTimeKind::Utc, Unchecked{});
}

DateTime DateTime::ToLocalTime() const {
    // An Unspecified value is read as UTC here and in LocalUtcOffset, but as local time by
    // ToUniversalTime.
    if (_kind == DateTimeKind::Local) return *this;
    return DateTime(Clamp(_ticks + OffsetAtUtc(_ticks).ticks), DateTimeKind::Local, Unchecked{});
}

std::int64_t DateTime::ToBinary() const {
    switch (_kind) {
        case DateTimeKind::Unspecified:
            return _ticks;
        case DateTimeKind::Utc:
            return static_cast<std::int64_t>(static_cast<std::uint64_t>(_ticks) | KindUtcBit);
        case DateTimeKind::Local: {
            // Stores the instant, not the wall-clock time. Midnight on 0001-01-01 at UTC+1 is one
            // hour below 0, and adding the ceiling turns it into a positive number that leaves the
            // kind bits clear.
            std::int64_t utc = _ticks - OffsetForLocal(_ticks);
            if (utc < 0) utc += TicksCeiling;
            return static_cast<std::int64_t>(static_cast<std::uint64_t>(utc) | KindLocalBit);
        }
    }
    throw std::logic_error("DateTime::ToBinary: unknown kind");
}

DateTime DateTime::FromBinary(std::int64_t data) {
    const auto bits = static_cast<std::uint64_t>(data);
    if ((bits & KindLocalBit) != 0) {
        std::int64_t ticks = static_cast<std::int64_t>(bits & TicksMask);
        // No tick count of the calendar comes within a day of the ceiling, so a value up there has
        // to be a wrapped negative one.
        if (ticks > TicksCeiling - TicksPerDay) ticks -= TicksCeiling;
        // Uses the zone in force at reading, so a value written in another zone keeps its instant
        // and may show a different local time.
        ticks += OffsetAtUtc(ticks).ticks;
        // A time late on 9999-12-31 UTC can read as just past the calendar in a zone east of UTC, and
        // one early on 0001-01-01 as before it; those are the only values ToBinary can make that way.
        if (ticks < 0) ticks += TicksPerDay;
        if (ticks < MinTicks || ticks > MaxTicks) {
            throw std::invalid_argument(fmt::format("DateTime::FromBinary: {} is not a stored local time", data));
        }
        return DateTime(ticks, DateTimeKind::Local, Unchecked{});
    }
    const auto ticks = static_cast<std::int64_t>(bits & TicksMask);
    if (ticks > MaxTicks) {
        throw std::invalid_argument(fmt::format("DateTime::FromBinary: {} holds ticks beyond the calendar", data));
    }
    return DateTime(ticks, (bits & KindUtcBit) != 0 ? DateTimeKind::Utc : DateTimeKind::Unspecified, Unchecked{});
}

std::string DateTime::ToIso8601() const {
    const Civil civil = ToCivil();
    std::string text = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:07}", civil.year, civil.month, civil.day,
                                   Hour(), Minute(), Second(), _ticks % TicksPerSecond);
    if (_kind == DateTimeKind::Utc) {
        text += 'Z';
    } else if (_kind == DateTimeKind::Local) {
        const std::int64_t offsetMinutes = OffsetForLocal(_ticks) / TimeSpan::TicksPerMinute;
        // The sign is printed separately, since -90 would otherwise split into -1 and -30; the
        // magnitude gives -01:30.
        const std::int64_t magnitude = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
        text += fmt::format("{}{:02}:{:02}", offsetMinutes < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
    }
    return text;
}

std::string DateTime::ToIso8601Trimmed() const {
    std::string text = ToIso8601();
    // "yyyy-MM-ddTHH:mm:ss.fffffff" is 27 characters; the zone follows.
    constexpr std::size_t fractionStart = 20;
    constexpr std::size_t fractionEnd = 27;
    std::size_t end = fractionEnd;
    while (end > fractionStart && text[end - 1] == '0') --end;
    // An all-zero fraction takes its point along: .5000000 becomes .5, while .0000000 vanishes and
    // leaves whole seconds. The Z or offset behind the fraction moves up.
    const std::size_t cutFrom = end == fractionStart ? fractionStart - 1 : end;
    text.erase(cutFrom, fractionEnd - cutFrom);
    return text;
}

namespace {

// A cursor over text it does not own. Accept moves on only when the character matches; Number may
// stop midway at a wrong character, so the caller has to give up on failure, as TryParseIso8601
// does.
class IsoReader {
public:
    explicit IsoReader(std::string_view text) : _text(text) {}

    bool AtEnd() const { return _pos == _text.size(); }
    bool Peek(char c) const { return _pos < _text.size() && _text[_pos] == c; }
    bool Accept(char c) {
        if (!Peek(c)) return false;
        ++_pos;
        return true;
    }
    bool PeekDigit() const { return _pos < _text.size() && _text[_pos] >= '0' && _text[_pos] <= '9'; }
    // Exactly `count` digits.
    std::optional<int> Number(int count) {
        int value = 0;
        for (int i = 0; i < count; ++i) {
            if (!PeekDigit()) return std::nullopt;
            value = value * 10 + (_text[_pos++] - '0');
        }
        return value;
    }
    // A fraction of a second of any length, as ticks.
    std::int64_t FractionTicks() {
        std::int64_t ticks = 0;
        int digits = 0;
        while (PeekDigit()) {
            // Digits past the seventh are read and dropped without rounding, as a tick is a
            // ten-millionth of a second. A shorter fraction is padded below: .25 gives 25 and then
            // 2500000.
            if (digits < 7) {
                ticks = ticks * 10 + (_text[_pos] - '0');
                ++digits;
            }
            ++_pos;
        }
        for (; digits < 7; ++digits) ticks *= 10;
        return ticks;
    }

private:
    std::string_view _text;
    std::size_t _pos = 0;
};

}  // namespace

std::optional<DateTime> DateTime::TryParseIso8601(std::string_view text) {
    IsoReader reader(text);
    const auto year = reader.Number(4);
    if (!year || !reader.Accept('-')) return std::nullopt;
    const auto month = reader.Number(2);
    if (!month || !reader.Accept('-')) return std::nullopt;
    const auto day = reader.Number(2);
    // The order matters: MonthLength is reached with a month already known to be valid. Four
    // digits cannot exceed 9999, so the year needs no upper test.
    if (!day || *year < 1 || *month < 1 || *month > 12 || *day < 1 || *day > MonthLength(*year, *month)) {
        return std::nullopt;
    }
    std::int64_t ticks = DaysFromCivil(*year, *month, *day) * TicksPerDay;

    if (reader.Accept('T') || reader.Accept('t') || reader.Accept(' ')) {
        const auto hour = reader.Number(2);
        if (!hour || !reader.Accept(':')) return std::nullopt;
        const auto minute = reader.Number(2);
        if (!minute || *hour > 23 || *minute > 59) return std::nullopt;
        ticks += *hour * TimeSpan::TicksPerHour + *minute * TimeSpan::TicksPerMinute;
        if (reader.Accept(':')) {
            const auto second = reader.Number(2);
            if (!second || *second > 59) return std::nullopt;
            ticks += *second * TicksPerSecond;
            if (reader.Accept('.') || reader.Accept(',')) {
                if (!reader.PeekDigit()) return std::nullopt;
                ticks += reader.FractionTicks();
            }
        }
    }

    // Without a zone nothing ties the value to UTC or local time, so it stays Unspecified.
    if (reader.AtEnd()) return DateTime(ticks, DateTimeKind::Unspecified, Unchecked{});
    if (reader.Accept('Z') || reader.Accept('z')) {
        if (!reader.AtEnd()) return std::nullopt;
        return DateTime(ticks, DateTimeKind::Utc, Unchecked{});
    }
    const bool negative = reader.Peek('-');
    if (!reader.Accept('+') && !reader.Accept('-')) return std::nullopt;
    const auto offsetHours = reader.Number(2);
    if (!offsetHours) return std::nullopt;
    int offsetMinutes = 0;
    if (!reader.AtEnd()) {
        // The colon is optional and the minutes may be absent: +05, +0530 and +05:30 are accepted.
        reader.Accept(':');
        const auto minutes = reader.Number(2);
        if (!minutes || !reader.AtEnd()) return std::nullopt;
        offsetMinutes = *minutes;
    }
    if (*offsetHours > 23 || offsetMinutes > 59) return std::nullopt;
    const std::int64_t offset =
        (negative ? -1 : 1) * (*offsetHours * TimeSpan::TicksPerHour + offsetMinutes * TimeSpan::TicksPerMinute);
    // 12:00+02:00 becomes 10:00 UTC, which is then converted to the system's zone. The offset that
    // was written is not kept.
    const std::int64_t utc = ticks - offset;
    // The offset can push a date at either end over the limit, and the Unchecked constructor would
    // let it through.
    if (utc < MinTicks || utc > MaxTicks) return std::nullopt;
    return DateTime(utc, DateTimeKind::Utc, Unchecked{}).ToLocalTime();
}

DateTime DateTime::ParseIso8601(std::string_view text) {
    if (auto value = TryParseIso8601(text)) return *value;
    throw std::invalid_argument(fmt::format("\"{}\" is not an ISO-8601 date or date and time", text));
}

}  // namespace Runtime
