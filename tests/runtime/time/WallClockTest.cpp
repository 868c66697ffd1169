#include <gtest/gtest.h>

#include <memory>

#include "runtime/time/ScopedTimeZone.h"
#include "runtime/time/WallClock.h"

namespace {

using Runtime::DateTime;
using Runtime::DateTimeKind;
using Runtime::ManualWallClock;
using Runtime::TimeSpan;
using Runtime::WallClock;

TEST(WallClockTest, ManualClockIsSetAndAdvancedAndServesLocalTime) {
    RuntimeTests::ScopedTimeZone zone(RuntimeTests::Berlin);
    auto clock = std::make_shared<ManualWallClock>(DateTime(2026, 3, 29, 0, 30, 0, DateTimeKind::Utc));
    const auto previous = WallClock::SetCurrent(clock);

    EXPECT_EQ(WallClock::Current()->UtcNow(), DateTime(2026, 3, 29, 0, 30, 0));
    EXPECT_EQ(WallClock::Current()->UtcNow().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(WallClock::Current()->Now(), DateTime(2026, 3, 29, 1, 30, 0));
    EXPECT_EQ(WallClock::Current()->Now().Kind(), DateTimeKind::Local);

    // Across the change to summer time the local clock jumps; the UTC clock does not.
    clock->Advance(TimeSpan::FromHours(1));
    EXPECT_EQ(clock->UtcNow(), DateTime(2026, 3, 29, 1, 30, 0));
    EXPECT_EQ(clock->Now(), DateTime(2026, 3, 29, 3, 30, 0));

    // A local time given to Set is converted to UTC.
    clock->Set(DateTime(2026, 7, 1, 12, 0, 0, DateTimeKind::Local));
    EXPECT_EQ(clock->UtcNow(), DateTime(2026, 7, 1, 10, 0, 0));
    EXPECT_THROW(clock->Advance(TimeSpan::FromDays(3'000'000)), std::out_of_range);

    WallClock::SetCurrent(previous);
}

TEST(WallClockTest, NullRestoresTheSystemClock) {
    const auto previous = WallClock::SetCurrent(std::make_shared<ManualWallClock>());
    WallClock::SetCurrent(nullptr);
    const auto current = WallClock::Current();
    ASSERT_NE(current, nullptr);
    EXPECT_NE(dynamic_cast<Runtime::SystemWallClock*>(current.get()), nullptr);
    // The system clock reads the real date (this test was written in 2026).
    EXPECT_GE(current->UtcNow().Year(), 2026);
    EXPECT_EQ(current->UtcNow().Kind(), DateTimeKind::Utc);
    WallClock::SetCurrent(previous);
}

}  // namespace
