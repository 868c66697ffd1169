#include <gtest/gtest.h>

#include "tests/dailydeal/screens/DailyDealScreenWorld.h"

namespace DailyDealScreens {
namespace {

// The world's services answer as the game's do: a past day won there reads as stamped in its month.
TEST(DailyDealScreenWorld, APastDayWonReadsStampedInItsMonth) {
    DailyDealScreenWorld world;
    world.Start();
    world.Win(Day(2026, 3, 10));
    const auto month = world.service->GetMonthData(3, 2026);
    ASSERT_EQ(month.size(), 31u);
    EXPECT_EQ(month[9]->dayState, Tarnwick::DayState::NotEligibleRegularStamp);
    EXPECT_EQ(month[13]->dayState, Tarnwick::DayState::PresentDayNotStamped);
    auto count = world.service->GetCurrentStampCount(Day(2026, 3, 1));
    ASSERT_TRUE(world.RunUntilReal([&count] { return count.IsCompleted(); }));
    EXPECT_EQ(count.Result(), 1);
}

}  // namespace
}  // namespace DailyDealScreens
