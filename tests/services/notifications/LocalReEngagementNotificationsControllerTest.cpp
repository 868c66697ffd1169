/*
 * Takes the re-engagement controller from two JSON texts to the requests it builds, and from there
 * to the notifications the desktop platform holds. Each test first writes weights and a schedule
 * through Configure, then either calls Plan, which bypasses the application loop, or pauses the
 * loop and reads the world. A fake remote store supplies the texts, a fixed seed steers the draws
 * and HourConditions decides which hours pass. Because the draw decides which text lands in which
 * slot, the tests compare times in order but ids as sets.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "NotificationsTestWorld.h"
#include "engine/ai/DataDrivenProcessor.h"
#include "rules/conditions/IConditionSystem.h"
#include "services/notifications/LocalReEngagementNotificationsController.h"
#include "tests/meta/league/LeagueTestSupport.h"

namespace NotificationsTest {
namespace {

using Controller = Tarnwick::LocalReEngagementNotifications::LocalReEngagementNotificationsController;

// Passes a named condition when the hour it is told lies in the condition's range.
class HourConditions final : public Tarnwick::IConditionSystem {
public:
    // The name must have an entry in ranges, since at() throws std::out_of_range otherwise. Both
    // ends count, so {10, 20} passes eleven hours. The hour starts at -1, outside any range of
    // real hours, so an hour that is never filled in fails.
    bool Evaluate(std::string_view name, const Tarnwick::Context& context) override {
        const auto range = ranges.at(std::string(name));
        int hour = -1;
        context.TryGetAs("localHour", hour);
        // Recorded before the verdict, so hours that fail are counted too; the slot test needs
        // this to see all 50 slots.
        hoursAsked.push_back(hour);
        return hour >= range.first && hour <= range.second;
    }
    bool Evaluate(std::span<const std::string>, const Tarnwick::Context&, bool) override { return true; }
    bool Evaluate(const Tarnwick::ConditionData&, const Tarnwick::Context&) override { return true; }
    bool Evaluate(std::span<const Tarnwick::ConditionData>, const Tarnwick::Context&, bool) override { return true; }

    std::map<std::string, std::pair<int, int>> ranges;
    std::vector<int> hoursAsked;
};

// Builds a JSON object of equally weighted texts: 3 gives {"id0":1,"id1":1,"id2":1}, with the
// comma written from the second entry on, and 0 gives {}.
std::string WeightsOf(int count) {
    std::string json = "{";
    for (int i = 0; i < count; ++i) json += (i ? ",\"id" : "\"id") + std::to_string(i) + "\":1";
    return json + "}";
}

class ReEngagementTest : public ::testing::Test {
protected:
    // The member initialisers have run before this body, so the world, its logger and the helper
    // exist by the time the controller is added.
    ReEngagementTest() {
        auto& object = Runtime::GameObject::Create("LocalReEngagementNotificationsController");
        controller = &object.AddComponent<Controller>();
        controller->SetServices(world.debug, remote,
                                std::make_shared<Tarnwick::Spades::DataDrivenProcessor>(
                                    std::make_shared<::LeagueTests::FakeValueFetcher>(),
                                    std::make_shared<::LeagueTests::PassingConditions>()),
                                conditions);
        // A fixed seed gives every run the same draws, so a failure can be repeated.
        controller->SeedRandom(7);
    }

    // Overwrites both values, so a second call in one test leaves nothing of the first
    // configuration.
    void Configure(const std::string& weights, const std::string& schedule) {
        remote->strings[std::string(Controller::WeightsVariable)] = weights;
        remote->strings[std::string(Controller::ScheduleVariable)] = schedule;
    }
    std::vector<Tarnwick::LocalNotificationRequest> Plan() { return controller->BuildRequests(); }
    // Measured against the world's settable clock, which stands still between planning and
    // measuring, so exact comparison of minutes works.
    std::vector<double> MinutesAhead(const std::vector<Tarnwick::LocalNotificationRequest>& requests) const {
        std::vector<double> minutes;
        for (const auto& r : requests) minutes.push_back((r.time - world.LocalNow()).TotalMinutes());
        return minutes;
    }
    // Equal ids collapse in the set, so a size equal to the number of requests proves that no text
    // was used twice.
    static std::set<std::string> DistinctIds(const std::vector<Tarnwick::LocalNotificationRequest>& requests) {
        std::set<std::string> ids;
        for (const auto& r : requests) ids.insert(r.NotificationId());
        return ids;
    }

    // Must stay above helper, whose initialiser calls into the world; it is also destroyed after
    // the members below it.
    NotificationsWorld world;
    Tarnwick::Spades::Managers::PushNotificationsHelper& helper = world.MakeHelper();
    std::shared_ptr<::LeagueTests::FakeRemoteValues> remote =
        std::make_shared<::LeagueTests::FakeRemoteValues>();
    std::shared_ptr<HourConditions> conditions = std::make_shared<HourConditions>();
    // Not owned here: the component belongs to its game object.
    Controller* controller = nullptr;
};

TEST_F(ReEngagementTest, ARecurringEntryUsesEachTextOnceAtItsSteps) {
    Configure(R"({"comeBack":1,"dailyDeal":2,"bonus":3})", R"([{"Delay":30,"RecurringDelay":120}])");
    const auto requests = Plan();
    ASSERT_EQ(requests.size(), 3u);
    // Slots lie at 30 + n * 120 minutes. The recurrence could go on, but three texts fill three
    // slots and then the plan ends.
    EXPECT_EQ(MinutesAhead(requests), (std::vector<double>{30, 150, 270}));
    EXPECT_EQ(DistinctIds(requests), (std::set<std::string>{"re-engagement-comeBack", "re-engagement-dailyDeal",
                                                             "re-engagement-bonus"}));
    for (const auto& r : requests) EXPECT_TRUE(r.localizationArguments.empty());
}

TEST_F(ReEngagementTest, FiftyAtMostAndOneEachForPlainEntries) {
    // With 100 texts the limit of 50 ends the plan, not a lack of texts. The recurring entry takes
    // slots 0 to 49, the last at 49 * 60 = 2940 minutes, and so leaves no place for the entry at
    // 10 minutes.
    Configure(WeightsOf(100), R"([{"delay":0,"recurringDelay":60},{"Delay":10}])");
    const auto capped = Plan();
    EXPECT_EQ(capped.size(), 50u);
    EXPECT_EQ(DistinctIds(capped).size(), 50u);
    EXPECT_DOUBLE_EQ(MinutesAhead(capped).back(), 49 * 60.0);

    // Member names in any case.
    Configure(R"({"comeBack":1,"bonus":1})", R"([{"DELAY":60},{"delay":1440}])");
    const auto plain = Plan();
    // An entry without a recurring delay gives one request, and the texts already used stay used
    // across entries, hence two ids for two entries.
    EXPECT_EQ(MinutesAhead(plain), (std::vector<double>{60, 1440}));
    EXPECT_EQ(DistinctIds(plain).size(), 2u);
}

// 10:00 local now; hourly slots from 08:00 tomorrow, of which only those from 10 to 20 pass. The 50
// slots are all there are: a failing slot is not made up for by a later draw.
TEST_F(ReEngagementTest, ASlotWhoseHourFailsTheConditionStaysEmpty) {
    conditions->ranges["daytime"] = {10, 20};
    // 1320 minutes after 10:00 is 08:00 tomorrow. Fifty hourly slots cover 8 to 23, then 0 to 23,
    // then 0 to 9, which is 16 + 24 + 10. Hours 10 to 20 occur on the first two days only, so 2 *
    // 11 = 22 pass, fewer than the 40 texts on offer.
    Configure(WeightsOf(40), R"([{"Delay":1320,"RecurringDelay":60,"ConditionName":"daytime"}])");
    const auto requests = Plan();
    ASSERT_EQ(requests.size(), 22u);
    for (const auto& r : requests) {
        EXPECT_GE(r.time.Hour(), 10);
        EXPECT_LE(r.time.Hour(), 20);
    }
    EXPECT_EQ(DistinctIds(requests).size(), 22u);
    // One question for each slot, passing or not, beginning with the 08:00 one.
    ASSERT_EQ(conditions->hoursAsked.size(), 50u);
    EXPECT_EQ(conditions->hoursAsked.front(), 8);
}

TEST_F(ReEngagementTest, ZeroWeightsNeverWinAndAllZeroPlansNothingWithoutFailingThePause) {
    Configure(R"({"comeBack":0,"bonus":2,"league":0})", R"([{"Delay":5,"RecurringDelay":5}])");
    const auto requests = Plan();
    // The entry recurs every five minutes, yet only one text has a weight above zero, so the plan
    // stops after one slot instead of repeating it.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].NotificationId(), "re-engagement-bonus");

    Configure(R"({"comeBack":0,"bonus":0})", R"([{"Delay":5,"RecurringDelay":5}])");
    // Made before the pause so that it catches whatever the pause logs. This part goes through the
    // loop, not Plan, because it is the pause that must survive a total weight of zero.
    RuntimeTest::LogCapture log;
    world.loop.RequestApplicationPause(true);
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_TRUE(world.platform->Scheduled().empty());
    EXPECT_FALSE(world.debug->Find("warning", "is zero").empty());
    // The zero total is a warning, not an abort: the scheduling step still runs and reports its
    // count.
    EXPECT_TRUE(world.debug->Has("log", "Scheduling 0 notifications", Controller::DebugCategory));
}

TEST_F(ReEngagementTest, BadOrMissingConfigurationPlansNothingAndSaysWhy) {
    struct Case {
        const char* weights;
        const char* schedule;
        const char* logged;  // an error fragment, or none
    };
    const Case cases[] = {
        {"{}", R"([{"Delay":5}])", nullptr},
        {R"({"bonus":1})", "[]", nullptr},
        {"{nope", R"([{"Delay":5}])", "does not read as JSON"},
        {R"({"bonus":1})", R"({"Delay":5})", "is not a JSON array"},
        {R"({"bonus":"high"})", R"([{"Delay":5}])", "is not a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weights + std::string(" ") + c.schedule);
        // Without this an error left by an earlier case could satisfy the search below.
        world.debug->Clear();
        Configure(c.weights, c.schedule);
        EXPECT_TRUE(Plan().empty());
        // A null fragment marks an empty but well-formed configuration, for which only the empty
        // plan is checked.
        if (c.logged) {
            EXPECT_FALSE(world.debug->Find("error", c.logged).empty());
        }
    }
    // The configuration that follows would plan one notification, so the empty result comes from
    // the remote values not being ready.
    remote->ready = false;
    Configure(R"({"bonus":1})", R"([{"Delay":5}])");
    EXPECT_TRUE(Plan().empty());
}

// The whole road: the app leaves, the plan reaches the system; it comes back, all is withdrawn.
TEST_F(ReEngagementTest, PausingSchedulesThePlanWithTheSystemAndResumingCancelsIt) {
    Configure(R"({"comeBack":1,"bonus":1})", R"([{"Delay":60,"RecurringDelay":1440}])");
    world.loop.RequestApplicationPause(true);
    const auto scheduled = world.ScheduledIds();
    // Compared as a set because the draw decides which of the two texts gets the earlier slot.
    EXPECT_EQ(std::set<std::string>(scheduled.begin(), scheduled.end()),
              (std::set<std::string>{"re-engagement-comeBack", "re-engagement-bonus"}));
    EXPECT_EQ(world.Posts("NotificationScheduled").size(), 2u);
    world.loop.RequestApplicationPause(false);
    EXPECT_TRUE(world.platform->Scheduled().empty());
    // Resuming empties the platform's list but not the service's own, which still keeps both.
    EXPECT_EQ(world.service->KeptNotifications().size(), 2u);

    // The next departure plans afresh: the same ids are replaced with new times.
    world.clock->Set(world.clock->UtcNow().AddMinutes(30));
    world.loop.RequestApplicationPause(true);
    // Two and not four: the new plan carries the same two ids, and a kept notification is replaced
    // by one with its id.
    EXPECT_EQ(world.platform->Scheduled().size(), 2u);
    EXPECT_EQ(world.service->KeptNotifications().size(), 2u);
}

}  // namespace
}  // namespace NotificationsTest
