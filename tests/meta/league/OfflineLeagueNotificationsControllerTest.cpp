#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "LeagueTestSupport.h"
#include "engine/ai/DataDrivenProcessor.h"
#include "meta/league/OfflineLeagueNotificationsController.h"

namespace LeagueTests {
namespace {

using Controller = OfflineLeagueNotificationsController;
using Request = Controller::Request;

Runtime::DateTime At(int hour) { return LeagueWorld::Today().AddHours(hour); }
std::string GroupOf(std::string_view group) { return std::string(group); }

class RecordingScheduler final : public ILocalNotificationScheduler {
public:
    void ScheduleNotifications(const std::vector<LocalNotificationRequest>& requests) override {
        scheduled.push_back(requests);
    }
    std::vector<std::vector<LocalNotificationRequest>> scheduled;
};

TEST(OfflineLeagueNotificationsPlanTest, OvertakesComeFirstAndTheCountCutsTheList) {
    const std::vector<std::pair<Runtime::DateTime, std::int32_t>> forecast{
        {At(6), 4}, {At(12), 6}, {At(18), 5}, {At(21), 7}};
    const std::string overtake(Controller::OvertakeNotificationsGroupName);
    const std::string complete(Controller::LeagueCompleteNotificationsGroupName);
    EXPECT_EQ(Controller::Plan(forecast, 5, At(24), 3, GroupOf),
              (std::vector<Request>{{overtake, At(12)}, {overtake, At(21)}, {complete, At(24)}}));
    EXPECT_EQ(Controller::Plan(forecast, 5, At(24), 1, GroupOf), (std::vector<Request>{{overtake, At(12)}}));
    EXPECT_EQ(Controller::Plan(forecast, 5, At(24), 2, GroupOf),
              (std::vector<Request>{{overtake, At(12)}, {overtake, At(21)}}));
    EXPECT_EQ(Controller::Plan(forecast, 7, At(24), 1, GroupOf), (std::vector<Request>{{complete, At(24)}}));
    EXPECT_TRUE(Controller::Plan(forecast, 5, At(24), 0, GroupOf).empty());
}

TEST(OfflineLeagueNotificationsControllerTest, SchedulesTheSeasonEndForAStillTierAndNothingWithoutALeague) {
    LeagueWorld world;
    for (const auto& name :
         {Controller::OvertakeNotificationsGroupName, Controller::LeagueCompleteNotificationsGroupName}) {
        auto row = WeightedContentData::FromRawWeights(
            std::vector<std::pair<std::string, float>>{{std::string(name) + "Text", 1}});
        row.name = name;
        world.gameData->Add(row);
    }
    std::shared_ptr<OfflineLeague> league(world.MakeLeague().release());
    auto scheduler = std::make_shared<RecordingScheduler>();
    const auto& scheduled = scheduler->scheduled;
    Controller controller(
        league, world.gameData,
        std::make_shared<Spades::DataDrivenProcessor>(world.valueFetcher, std::make_shared<PassingConditions>()),
        world.remote, world.debug, scheduler);
    league->Restore(StoredLeague{});
    controller.ScheduleNotifications();
    EXPECT_TRUE(scheduled.empty());
    EXPECT_FALSE(world.debug->Find("warning", "League is inactive or max notification count is zero").empty());

    SeasonBuilder builder(LeagueWorld::Today());
    builder.Bots(1, {90, 80}).Player(1, 55).Bots(1, {50, 40});
    league->Restore(builder.season);
    controller.ScheduleNotifications();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0],
              (std::vector<Request>{{"leagueCompleteNotificationText", LeagueWorld::Today().AddDays(1)}}));
    // Each with the texts' own id: a later plan replaces the reminders of an earlier one.
    EXPECT_EQ(scheduled[0][0].NotificationId(), "local-notification-leagueCompleteNotificationText");
    EXPECT_TRUE(scheduled[0][0].localizationArguments.empty());
}

}  // namespace
}  // namespace LeagueTests
