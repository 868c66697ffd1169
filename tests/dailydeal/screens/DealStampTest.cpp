#include <gtest/gtest.h>

#include "dailydeal/DealStamp.h"
#include "tests/dailydeal/screens/DailyDealScreenWorld.h"

namespace DailyDealScreens {
namespace {

using Tarnwick::DealStamp;
using Tarnwick::StampType;

// Every view shows the stamp the service gives: the deal under way keeps the stamp of the day it was
// started on across midnight, a won day keeps the stamp it was given, any other day is jeweled only
// while it is today.
TEST(DealStamp, EveryViewShowsTheStampTheServiceGives) {
    DailyDealScreenWorld world;
    world.Start();
    world.SetLocal(2026, 3, 14, 23, 50);
    auto started = world.service->StartDailyDealGame(Day(2026, 3, 14));
    ASSERT_TRUE(world.RunUntilReal([&started] { return started.IsCompleted(); }));
    const auto deal = world.service->GetCurrentGameData();
    ASSERT_NE(deal, nullptr);
    EXPECT_EQ(DealStamp::Of(*deal), StampType::Jeweled);

    world.SetLocal(2026, 3, 15, 0, 10);
    EXPECT_EQ(world.service->GetCurrentStampType(), StampType::Jeweled) << "started on its own day";
    EXPECT_EQ(DealStamp::Of(*deal), StampType::Jeweled);
    auto copy = *deal;
    copy.gameId = "2026-03-13";
    copy.dateTime = Day(2026, 3, 13);
    EXPECT_EQ(DealStamp::Of(copy), StampType::Regular) << "not the deal under way, not today";
    copy.dateTime = Day(2026, 3, 15);
    EXPECT_EQ(DealStamp::Of(copy), StampType::Jeweled) << "today's, not under way";

    auto stamped = world.service->SetGameStamp(*deal, Tarnwick::DayState::NotEligibleJeweledStamp);
    ASSERT_TRUE(world.RunUntilReal([&stamped] { return stamped.IsCompleted(); }));
    world.service->SetCompletionStatus(*deal, true);
    world.service->ExitDailyDealGame();
    world.SetLocal(2026, 3, 20, 9);
    const auto won = world.service->GetDailyDealGameData(Day(2026, 3, 14));
    ASSERT_NE(won, nullptr);
    EXPECT_EQ(DealStamp::Of(*won), StampType::Jeweled) << "a won day keeps its stamp";
    EXPECT_EQ(world.service->GetCurrentStampType(), StampType::Regular) << "idle";
}

}  // namespace
}  // namespace DailyDealScreens
