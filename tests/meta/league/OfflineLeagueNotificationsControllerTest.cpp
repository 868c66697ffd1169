/*
 * Checks how league reminders are planned and handed to the notification scheduler. The planning
 * step is first tested alone with a hand-written forecast. The later tests restore a season and
 * let the controller go from stored participants through the forecast and the weighted reminder
 * texts to a list of requests. A LeagueWorld supplies the shared fakes, and the tests steer the
 * controller by changing its remote values between calls. A season must be restored and the
 * configuration ready before anything is planned.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "LeagueTestSupport.h"
#include "engine/ai/DataDrivenProcessor.h"
#include "foundation/config/RemoteConfigService.h"
#include "meta/league/OfflineLeagueNotificationsController.h"
#include "meta/league/RemoteConfigLeagueValues.h"
#include "runtime/core/FrameLoop.h"

namespace LeagueTests {
namespace {

using Controller = OfflineLeagueNotificationsController;
using Request = Controller::Request;

// Hours count from midnight of the test day, so At(24) is the next midnight, where the one-day
// season ends.
Runtime::DateTime At(int hour) { return LeagueWorld::Today().AddHours(hour); }
// Takes the place of the text lookup and returns the group name itself, so the expected requests
// can be written with group names and no weighted draw is involved.
std::string GroupOf(std::string_view group) { return std::string(group); }

// Keeps one entry per call: the outer size tells how often the controller scheduled, and the inner
// vector what it asked for in that call.
class RecordingScheduler final : public ILocalNotificationScheduler {
public:
    void ScheduleNotifications(const std::vector<LocalNotificationRequest>& requests) override {
        scheduled.push_back(requests);
    }
    std::vector<std::vector<LocalNotificationRequest>> scheduled;
};

// One text id per reminder group: the group's name + "Text".
void AddReminderTexts(LeagueWorld& world) {
    for (const auto& name :
         {Controller::OvertakeNotificationsGroupName, Controller::LeagueCompleteNotificationsGroupName}) {
        // A single entry of weight 1 leaves the draw one possible result, which makes the text ids
        // predictable: leagueCompleteNotification gives leagueCompleteNotificationText.
        auto row = WeightedContentData::FromRawWeights(
            std::vector<std::pair<std::string, float>>{{std::string(name) + "Text", 1}});
        row.name = name;
        world.gameData->Add(row);
    }
}

// A forecast entry becomes an overtake reminder when its rank number is greater than the current
// rank. With a current rank of 5, the 6 at hour 12 and the 7 at hour 21 qualify, while 4 and 5 do
// not. The season end is added behind them and the count cuts from the back, so a count of 2 drops
// the season end.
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
    // With a current rank of 7 the forecast 7 is no drop, so the season end is the sole candidate
    // and even a count of 1 keeps it.
    EXPECT_EQ(Controller::Plan(forecast, 7, At(24), 1, GroupOf), (std::vector<Request>{{complete, At(24)}}));
    EXPECT_TRUE(Controller::Plan(forecast, 5, At(24), 0, GroupOf).empty());
}

TEST(OfflineLeagueNotificationsControllerTest, SchedulesTheSeasonEndForAStillTierAndNothingBeforeConfigOrLeague) {
    LeagueWorld world;
    AddReminderTexts(world);
    std::shared_ptr<OfflineLeague> league(world.MakeLeague().release());
    auto scheduler = std::make_shared<RecordingScheduler>();
    const auto& scheduled = scheduler->scheduled;
    Controller controller(
        league, world.gameData,
        std::make_shared<Spades::DataDrivenProcessor>(world.valueFetcher, std::make_shared<PassingConditions>()),
        world.remote, world.debug, scheduler);
    // An empty stored league leaves the controller without an active season, which ends in a
    // warning and no call to the scheduler at all, not a call with an empty list.
    league->Restore(StoredLeague{});
    controller.ScheduleNotifications();
    EXPECT_TRUE(scheduled.empty());
    EXPECT_FALSE(world.debug->Find("warning", "League is inactive or max notification count is zero").empty());

    SeasonBuilder builder(LeagueWorld::Today());
    builder.Bots(1, {90, 80}).Player(1, 55).Bots(1, {50, 40});
    league->Restore(builder.season);
    // Before the configuration arrives the count and the texts are unknown: nothing is planned on defaults.
    world.remote->ready = false;
    controller.ScheduleNotifications();
    EXPECT_TRUE(scheduled.empty());
    EXPECT_FALSE(world.debug->Find("warning", "RemoteConfigService is not ready yet. Exiting early").empty());
    world.remote->ready = true;
    controller.ScheduleNotifications();
    // Has to stop the test on failure, because the checks below index into the first batch.
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0],
              (std::vector<Request>{{"leagueCompleteNotificationText", LeagueWorld::Today().AddDays(1)}}));
    // Each with the texts' own id: a later plan replaces the reminders of an earlier one.
    EXPECT_EQ(scheduled[0][0].NotificationId(), "local-notification-leagueCompleteNotificationText");
    EXPECT_TRUE(scheduled[0][0].localizationArguments.empty());

    // Going to the background plans them; coming back does not.
    Runtime::FrameLoop loop;
    controller.ListenForBackground(loop);
    // The request is followed by one frame before the result is read. The batch count goes from 1
    // to 2 on the pause and stays at 2 on the resume.
    loop.RequestApplicationPause(true);
    loop.RunFrames(1);
    EXPECT_EQ(scheduled.size(), 2u);
    loop.RequestApplicationPause(false);
    loop.RunFrames(1);
    EXPECT_EQ(scheduled.size(), 2u);
}

// Two hard bots behind the player wait for the three-quarter mark and then jump to their floor, above
// the player: both checkpoints there forecast a drop to fifth.
TEST(OfflineLeagueNotificationsControllerTest, ForecastDropsComeBeforeTheSeasonEndUpToTheCount) {
    LeagueWorld world;
    AddReminderTexts(world);
    // Each step is a time and the share added there. The middle step adds nothing, but it keeps
    // the upper share at 0 until 0.75; without it the next step would be the full one, and the
    // bots could already move before that time.
    world.gameData->Add(ScoreType("late", {{0.0f, 0.0f, ""}, {0.75f, 0.0f, ""}, {0.75f, 1.0f, ""}}));
    std::shared_ptr<OfflineLeague> league(world.MakeLeague().release());
    SeasonBuilder builder(LeagueWorld::Today());
    builder.Bots(1, {90, 80}).Player(1, 55).Bots(1, {50, 40});
    // The participants are in builder order: bots at 0 and 1, the player at 2, so 3 and 4 are the
    // two bots behind the player.
    for (std::size_t late : {3u, 4u}) {
        builder.season.participants[late]->accumulationType = "late";
        builder.season.participants[late]->difficulty = Difficulty::hard;
    }
    league->Restore(builder.season);
    // The forecast is compared with this rank: once both late bots have passed, third becomes
    // fifth.
    ASSERT_EQ(league->GetPlayerRank(), 3);
    auto scheduler = std::make_shared<RecordingScheduler>();
    Controller controller(
        league, world.gameData,
        std::make_shared<Spades::DataDrivenProcessor>(world.valueFetcher, std::make_shared<PassingConditions>()),
        world.remote, world.debug, scheduler);

    const Runtime::DateTime overtaken = LeagueWorld::Today().AddDays(0.75);
    const Request overtake{"leagueOvertakeNotificationText", overtaken};
    const Request end{"leagueCompleteNotificationText", LeagueWorld::Today().AddDays(1)};
    // Both drops fall on the same time and text, and equal requests are not merged, so they take
    // two places of the count.
    EXPECT_EQ(controller.BuildRequests(), (std::vector<Request>{overtake, overtake, end}));
    // The count is read again on the next call. With 2 places the two overtakes fill the list and
    // the season end falls out.
    world.remote->ints[std::string(Controller::MaxCountVariable)] = 2;
    EXPECT_EQ(controller.BuildRequests(), (std::vector<Request>{overtake, overtake}));
    // The forecast is only a forecast: the season itself has not moved.
    EXPECT_EQ(league->GetPlayerRank(), 3);
}

// The remote configuration refuses reads until it is ready; a game sent to the background during
// start-up plans nothing rather than fail.
TEST(OfflineLeagueNotificationsControllerTest, BeforeTheRemoteConfigurationIsReadyNothingIsReadOrPlanned) {
    LeagueWorld world;
    AddReminderTexts(world);
    std::shared_ptr<OfflineLeague> league(world.MakeLeague().release());
    SeasonBuilder builder(LeagueWorld::Today());
    builder.Bots(1, {90}).Player(1, 55);
    league->Restore(builder.season);
    // Uses the real adapter over a freshly made configuration service in place of the fake, so the
    // refusal to read before readiness is the real one.
    auto remote = std::make_shared<RemoteConfigLeagueValues>(
        std::make_shared<Dovrekant::Application::Configuration::RemoteConfigService>());
    EXPECT_FALSE(remote->IsReady());
    auto scheduler = std::make_shared<RecordingScheduler>();
    Controller controller(
        league, world.gameData,
        std::make_shared<Spades::DataDrivenProcessor>(world.valueFetcher, std::make_shared<PassingConditions>()),
        remote, world.debug, scheduler);
    // The season is active here, so the readiness check is what stops the planning, and it must
    // come before the first read or the call would throw.
    EXPECT_NO_THROW(controller.ScheduleNotifications());
    EXPECT_TRUE(scheduler->scheduled.empty());
    EXPECT_FALSE(world.debug->Find("warning", "RemoteConfigService is not ready yet").empty());
}

}  // namespace
}  // namespace LeagueTests
