#include <gtest/gtest.h>

#include <stdexcept>

#include "dailydeal/IDailyDealService.h"
#include "runtime/core/FrameLoop.h"

namespace {

using Tarnwick::NoDailyDealService;

// The answers a game without daily deals gives the table, the players and the screens: nothing runs,
// nothing is stored, and a start fails instead of passing for a deal that never begins.
TEST(NoDailyDealService, AnswersAsAGameWithoutDeals) {
    Runtime::FrameLoop loop;
    NoDailyDealService service;
    Tarnwick::IDailyDealService& asked = service;
    EXPECT_FALSE(asked.IsActive());
    EXPECT_EQ(asked.GetCurrentGameData(), nullptr);
    EXPECT_EQ(asked.GetCurrentDeck(), nullptr);
    EXPECT_EQ(asked.GetSaveKey(), "defaultGameSaveKey");
    EXPECT_EQ(asked.GetDateFormat(), "yyyy-MM-dd");
    EXPECT_FALSE(asked.GetLoadDefaultGameFlag());
    EXPECT_FALSE(asked.HasEligibleDaysLeft());
    EXPECT_EQ(asked.GetDailyDealGameData(Runtime::DateTime(2024, 5, 3)), nullptr);
    EXPECT_EQ(asked.GetCurrentStampCount(Runtime::DateTime(2024, 5, 3)).Result(), 0);

    auto start = asked.StartDailyDealGame(Runtime::DateTime(2024, 5, 3));
    ASSERT_TRUE(start.IsFaulted());
    EXPECT_THROW(start.Result(), std::logic_error);
    EXPECT_FALSE(asked.IsActive());
}

}  // namespace
