/*
 * Builds, combines and prints tick-based durations, with a range check wherever a result could
 * leave 64 bits. The fractional factories go through FromScaled, while scaling by a double goes
 * through CheckedTicks; both round to a whole tick before testing the range. Sums and differences
 * stay in integers, so they are exact or throw. No operation changes its operands, so a throw
 * leaves them intact.
 */
#include "runtime/time/TimeSpan.h"

#include <cmath>
#include <fmt/format.h>
#include <stdexcept>

namespace Runtime {

namespace {

// long double carries 64 mantissa bits here, so value * scale is exact for every tick count a
// double can ask for; only the final rounding decides the tick.
TimeSpan FromScaled(double value, std::int64_t scale, const char* what) {
    if (std::isnan(value)) throw std::invalid_argument(fmt::format("TimeSpan::{}: the value is NaN", what));
    // Halves round away from zero. FromSeconds(1.5) gives 1.5 * 10,000,000 = 15,000,000 ticks.
    const long double ticks = std::roundl(static_cast<long double>(value) * scale);
    // The upper bound is exclusive because 2^63 is one past INT64_MAX, while -2^63 is itself a
    // valid tick count. Infinities fail this test too and end in overflow_error. The cast below is
    // undefined for values out of range, so the check must come first.
    if (!(ticks >= -9223372036854775808.0L && ticks < 9223372036854775808.0L)) {
        throw std::overflow_error(fmt::format("TimeSpan::{}({}) does not fit in a TimeSpan", what, value));
    }
    return TimeSpan(static_cast<std::int64_t>(ticks));
}

// Takes a result already computed in ticks. Dividing a non-zero span by zero arrives as infinity
// and throws overflow_error; zero divided by zero arrives as NaN and throws invalid_argument.
std::int64_t CheckedTicks(long double ticks, const char* what) {
    if (std::isnan(ticks)) throw std::invalid_argument(fmt::format("TimeSpan::{}: the result is NaN", what));
    const long double rounded = std::roundl(ticks);
    if (!(rounded >= -9223372036854775808.0L && rounded < 9223372036854775808.0L)) {
        throw std::overflow_error(fmt::format("TimeSpan::{}: the result does not fit in a TimeSpan", what));
    }
    return static_cast<std::int64_t>(rounded);
}

}  // namespace

TimeSpan::TimeSpan(int hours, int minutes, int seconds) : TimeSpan(0, hours, minutes, seconds, 0) {}

// Only the total is checked, so signs may be mixed: 1 day and -1 hour give 23 hours, or
// 828,000,000,000 ticks.
TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds) {
    // Every component fits easily in 128 bits; checking once at the end is enough.
    const __int128 ticks = static_cast<__int128>(days) * TicksPerDay + static_cast<__int128>(hours) * TicksPerHour +
                           static_cast<__int128>(minutes) * TicksPerMinute +
                           static_cast<__int128>(seconds) * TicksPerSecond +
                           static_cast<__int128>(milliseconds) * TicksPerMillisecond;
    // The limit is about 10,675,199 days either way, well inside the range of an int day count.
    if (ticks < INT64_MIN || ticks > INT64_MAX) {
        throw std::overflow_error(fmt::format("TimeSpan({}, {}, {}, {}, {}) does not fit in a TimeSpan", days, hours,
                                              minutes, seconds, milliseconds));
    }
    _ticks = static_cast<std::int64_t>(ticks);
}

TimeSpan TimeSpan::FromDays(double value) { return FromScaled(value, TicksPerDay, "FromDays"); }
TimeSpan TimeSpan::FromHours(double value) { return FromScaled(value, TicksPerHour, "FromHours"); }
TimeSpan TimeSpan::FromMinutes(double value) { return FromScaled(value, TicksPerMinute, "FromMinutes"); }
TimeSpan TimeSpan::FromSeconds(double value) { return FromScaled(value, TicksPerSecond, "FromSeconds"); }
TimeSpan TimeSpan::FromMilliseconds(double value) {
    return FromScaled(value, TicksPerMillisecond, "FromMilliseconds");
}

TimeSpan TimeSpan::Add(TimeSpan other) const {
    std::int64_t result = 0;
    // The builtin reports overflow without performing a signed wrap, which would be undefined
    // behaviour.
    if (__builtin_add_overflow(_ticks, other._ticks, &result)) {
        throw std::overflow_error("TimeSpan addition overflowed");
    }
    return TimeSpan(result);
}

TimeSpan TimeSpan::Subtract(TimeSpan other) const {
    std::int64_t result = 0;
    if (__builtin_sub_overflow(_ticks, other._ticks, &result)) {
        throw std::overflow_error("TimeSpan subtraction overflowed");
    }
    return TimeSpan(result);
}

TimeSpan TimeSpan::Negate() const {
    // INT64_MIN has no positive counterpart in 64 bits. Duration relies on this check as well, so
    // it throws for MinValue.
    if (_ticks == INT64_MIN) throw std::overflow_error("TimeSpan::MinValue cannot be negated");
    return TimeSpan(-_ticks);
}

TimeSpan TimeSpan::Duration() const { return _ticks < 0 ? Negate() : *this; }

TimeSpan TimeSpan::Multiply(double factor) const {
    return TimeSpan(CheckedTicks(static_cast<long double>(_ticks) * factor, "Multiply"));
}

TimeSpan TimeSpan::Divide(double divisor) const {
    return TimeSpan(CheckedTicks(static_cast<long double>(_ticks) / divisor, "Divide"));
}

// A plain ratio with no checks: 90 minutes over 1 hour is 1.5. A zero divisor yields infinity, or
// NaN when both spans are zero.
double TimeSpan::Divide(TimeSpan divisor) const {
    return static_cast<double>(_ticks) / static_cast<double>(divisor._ticks);
}

std::string TimeSpan::ToString() const {
    // Work on the magnitude as unsigned so that MinValue prints instead of overflowing.
    const bool negative = _ticks < 0;
    // Adding 1 before negating keeps the signed step in range; the 1 is restored in unsigned
    // arithmetic. MinValue thus becomes 9,223,372,036,854,775,808.
    const std::uint64_t magnitude =
        negative ? static_cast<std::uint64_t>(-(_ticks + 1)) + 1 : static_cast<std::uint64_t>(_ticks);
    const std::uint64_t days = magnitude / TicksPerDay;
    const std::uint64_t rest = magnitude % TicksPerDay;
    std::string text = negative ? "-" : "";
    if (days != 0) text += fmt::format("{}.", days);
    // The hours need no modulo because rest is already less than a day.
    text += fmt::format("{:02}:{:02}:{:02}", rest / TicksPerHour, rest / TicksPerMinute % 60,
                        rest / TicksPerSecond % 60);
    // Seven digits, since a tick is a ten-millionth of a second: half a second is 5,000,000 ticks
    // and prints as ".5000000", a single tick as ".0000001".
    if (const std::uint64_t fraction = rest % TicksPerSecond; fraction != 0) text += fmt::format(".{:07}", fraction);
    return text;
}

}  // namespace Runtime
