/*
 * Checks TimeSpan, a signed 64-bit count of 100-nanosecond ticks: how it is built and split into
 * components, its arithmetic, its limits and its text form. Expected values are mostly given as
 * ticks or as a span built another way, so the factories and operators check each other. Results
 * that do not fit throw instead of wrapping.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "runtime/time/TimeSpan.h"

namespace {

using Runtime::TimeSpan;

TEST(TimeSpanTest, FactoriesComponentsAndTotals) {
    // 26.5 hours split into 1 day, 2 hours and 30 minutes: a component is what is left after the
    // larger units. A total expresses the whole span in one unit, here 1590 minutes.
    const TimeSpan span = TimeSpan::FromHours(26.5);
    EXPECT_EQ(span.Ticks(), 26 * TimeSpan::TicksPerHour + 30 * TimeSpan::TicksPerMinute);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 2);
    EXPECT_EQ(span.Minutes(), 30);
    EXPECT_DOUBLE_EQ(span.TotalDays(), 26.5 / 24);
    EXPECT_DOUBLE_EQ(span.TotalMinutes(), 1590);

    // Components of a negative span carry its sign.
    const TimeSpan negative = TimeSpan::FromMinutes(-90.5);
    // -90.5 minutes is -(1 h 30 min 30 s), so adding the components up gives the span again.
    EXPECT_EQ(negative.Hours(), -1);
    EXPECT_EQ(negative.Minutes(), -30);
    EXPECT_EQ(negative.Seconds(), -30);

    EXPECT_EQ(TimeSpan(1, 2, 3, 4, 5), TimeSpan::FromDays(1) + TimeSpan::FromHours(2) + TimeSpan::FromMinutes(3) +
                                           TimeSpan::FromSeconds(4) + TimeSpan::FromMilliseconds(5));
    EXPECT_EQ(TimeSpan(0, 90, 0), TimeSpan::FromHours(1.5));  // components may overflow their unit
    // Fractions keep tick precision rather than rounding to milliseconds.
    EXPECT_EQ(TimeSpan::FromSeconds(0.0001234).Ticks(), 1234);
    // A millisecond is 10,000 ticks, so a quarter of one is 2,500.
    EXPECT_EQ(TimeSpan::FromMilliseconds(0.25).Ticks(), 2500);
    // Large whole values stay exact.
    EXPECT_EQ(TimeSpan::FromDays(1'000'000).Ticks(), 1'000'000 * TimeSpan::TicksPerDay);
}

TEST(TimeSpanTest, ArithmeticAndComparison) {
    const TimeSpan a = TimeSpan::FromSeconds(90), b = TimeSpan::FromSeconds(30);
    EXPECT_EQ(a - b, TimeSpan::FromMinutes(1));
    EXPECT_EQ(-b + a, TimeSpan::FromMinutes(1));
    EXPECT_EQ(b * 3.0, a);
    EXPECT_EQ(a / 3.0, b);
    // Dividing by a span gives a plain ratio, while dividing by a number gives a span.
    EXPECT_DOUBLE_EQ(a / b, 3.0);
    EXPECT_EQ((b - a).Duration(), TimeSpan::FromMinutes(1));
    EXPECT_LT(b, a);
    EXPECT_GT(TimeSpan::Zero, -b);
    TimeSpan sum;
    sum += a;
    sum -= b;
    EXPECT_EQ(sum, TimeSpan::FromMinutes(1));
}

TEST(TimeSpanTest, OverflowAndNaNAreErrorsNotWraps) {
    EXPECT_THROW((void)(TimeSpan::MaxValue + TimeSpan(1)), std::overflow_error);
    EXPECT_THROW((void)(TimeSpan::MinValue - TimeSpan(1)), std::overflow_error);
    // MinValue is one tick further from zero than MaxValue, so its negation and its absolute value
    // cannot be held.
    EXPECT_THROW((void)-TimeSpan::MinValue, std::overflow_error);
    EXPECT_THROW((void)TimeSpan::MinValue.Duration(), std::overflow_error);
    EXPECT_THROW((void)TimeSpan::FromDays(1e20), std::overflow_error);
    EXPECT_THROW((void)TimeSpan::FromSeconds(std::numeric_limits<double>::infinity()), std::overflow_error);
    // Infinity counts as too large, but NaN is no amount at all and gets a different exception.
    // Zero divided by 0.0 below is also NaN.
    EXPECT_THROW((void)TimeSpan::FromSeconds(std::nan("")), std::invalid_argument);
    EXPECT_THROW((void)(TimeSpan::MaxValue * 2.0), std::overflow_error);
    EXPECT_THROW((void)(TimeSpan::Zero / 0.0), std::invalid_argument);
    // The day count alone comes to about 1.9e21 ticks, far above the 64-bit limit of about 9.2e18,
    // so the sum must be checked while it is built.
    EXPECT_THROW((void)TimeSpan(INT32_MAX, INT32_MAX, 0, 0, 0), std::overflow_error);
}

TEST(TimeSpanTest, ConstantTextForm) {
    struct Case {
        TimeSpan span;
        const char* text;
    };
    // Days appear only when they are not zero, and the fraction only when there is one, then with
    // all seven digits. The MinValue row fails if the text is made by negating the span first.
    const Case cases[] = {
        {TimeSpan::Zero, "00:00:00"},
        {TimeSpan(1, 2, 3, 4), "1.02:03:04"},
        {-TimeSpan::FromSeconds(1.5), "-00:00:01.5000000"},
        {TimeSpan(1), "00:00:00.0000001"},
        {TimeSpan::FromHours(49), "2.01:00:00"},
        {TimeSpan::MaxValue, "10675199.02:48:05.4775807"},
        {TimeSpan::MinValue, "-10675199.02:48:05.4775808"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.span.ToString(), c.text);
}

}  // namespace
