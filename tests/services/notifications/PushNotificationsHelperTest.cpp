/*
 * Follows a request through the helper: its text is looked up and filled in, the service keeps the
 * result, and the bus reports it. The way back is covered too, from a tap on the platform through
 * a resume or a start to one report on the bus. Most tests share a fixture with a started helper;
 * the last two build their own world because they need the time before a helper exists, or no
 * helper at all. Requests go in directly or through the shared scheduler, which is not handed a
 * helper.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "NotificationsTestWorld.h"
#include "foundation/core/Value.h"
#include "services/notifications/PushNotificationsHelper.h"

namespace NotificationsTest {
namespace {

using Tarnwick::LocalNotificationRequest;
using Tarnwick::Spades::Managers::PushNotificationsHelper;
using Tarnwick::Spades::Managers::SharedPushNotificationsScheduler;

class PushNotificationsHelperTest : public ::testing::Test {
protected:
    NotificationsWorld world;
    // Initialised from world, which therefore has to be declared above it.
    PushNotificationsHelper& helper = world.MakeHelper();
};

TEST_F(PushNotificationsHelperTest, RequestsBecomeLocalisedNotificationsReportedOnTheBus) {
    const auto at = world.LocalNow().AddHours(2);
    // Five requests, four results: "missing" has no entry in the table and is dropped without
    // stopping the ones after it. An id given as the fourth field is used as it is; otherwise the
    // id is "local-notification-" followed by the text's name.
    helper.ScheduleNotifications({
        {"greeting", at, {Tarnwick::Value(std::string("Ace")), Tarnwick::Value(250)}},
        {"missing", at},
        {"titleOnly", at.AddHours(1)},
        {"comeBack", at, {}, std::string("re-engagement-comeBack")},
        {"comeBack", at.AddHours(3)},
    });
    // The same texts under the league's default id and under a re-engagement override live side by side.
    EXPECT_EQ(world.KeptIds(), (std::vector<std::string>{"local-notification-greeting", "local-notification-titleOnly",
                                                         "re-engagement-comeBack", "local-notification-comeBack"}));
    const auto& kept = world.service->KeptNotifications();
    // Title and message index the same argument list: {0} is "Ace" here and {1} is 250 in the
    // message.
    EXPECT_EQ(kept[0].Title(), "Hello Ace");
    EXPECT_EQ(kept[0].Message(), "You have 250 chips");
    // A title alone is enough. Only a text with neither part is refused, with the warning checked
    // below.
    EXPECT_EQ(kept[1].Message(), "");
    EXPECT_FALSE(world.debug->Find("warning", "Local notification can not have both title and message empty: missing")
                     .empty());
    // The number logged is that of the notifications built, not the five asked for.
    EXPECT_TRUE(world.debug->Has("log", "Scheduling 4 notifications", PushNotificationsHelper::DebugCategory));

    const auto posts = world.Posts("NotificationScheduled");
    ASSERT_EQ(posts.size(), 4u);
    // The name posted is the finished title, while the id is what identifies the notification.
    EXPECT_EQ(posts[0]->GetString("notificationName"), "Hello Ace");
    EXPECT_EQ(posts[0]->GetString("notificationId"), "local-notification-greeting");
    EXPECT_EQ(posts[0]->Get<Runtime::DateTime>("impressionTime"), at);
    // Nothing reaches the system while the app is in front.
    EXPECT_TRUE(world.platform->Scheduled().empty());
}

TEST_F(PushNotificationsHelperTest, TwoLeagueRequestsOfOneTextBecomeTheLaterOne) {
    const auto at = world.LocalNow().AddHours(2);
    SharedPushNotificationsScheduler scheduler;
    // Both requests get the id local-notification-league, so the second replaces the first and one
    // stays, five hours later than the first asked for.
    scheduler.ScheduleNotifications({{"league", at}, {"league", at.AddHours(5)}});
    ASSERT_EQ(world.KeptIds(), (std::vector<std::string>{"local-notification-league"}));
    EXPECT_EQ(world.service->KeptNotifications()[0].ScheduledTime(), at.AddHours(5));

    // Nothing to build: the service is not touched and nothing is logged or posted.
    world.posted.clear();
    // A batch whose only text is missing ends like an empty one; the single kept notification is
    // the league one from above.
    helper.ScheduleNotifications({{"missing", at}});
    helper.ScheduleNotifications({});
    EXPECT_TRUE(world.Posts("NotificationScheduled").empty());
    EXPECT_EQ(world.KeptIds().size(), 1u);
}

TEST_F(PushNotificationsHelperTest, ASecondHelperRemovesItselfAndTheLanguageChangeReloadsTheTexts) {
    auto& second = Runtime::GameObject::Create("Second").AddComponent<PushNotificationsHelper>();
    (void)second;
    // The second helper finds the first one during this frame, so the frame must run before
    // Instance is checked.
    world.loop.RunFrames(1);
    EXPECT_EQ(PushNotificationsHelper::Instance(), &helper);
    EXPECT_FALSE(world.debug->Find("log", "Helper instance already exists. Exiting early").empty());

    auto& localization = Tarnwick::Spades::LocalizationSettings::Current();
    localization.AddLocale({"fr", "Français", ""});
    Tarnwick::Spades::StringTable french;
    french.Set("comeBack.title", "Reviens");
    localization.SetTable("LocalNotifications", "fr", french);
    // Selecting the locale is the only signal given; the helper is not told to reload. Locale and
    // table must be in place before it.
    localization.SelectLocale(*localization.FindLocale("fr"));
    // The French table holds a title and no message, which still builds, and "Reviens" can come
    // only from that table.
    const auto built = helper.BuildNotification({"comeBack", world.LocalNow().AddHours(1)});
    ASSERT_TRUE(built.has_value());
    EXPECT_EQ(built->Title(), "Reviens");
}

// The player taps a notification while away and comes back: reported once the analytics rows are
// there, and only once for that tap.
TEST_F(PushNotificationsHelperTest, ATappedNotificationIsReportedOncePerTap) {
    bool rowsRegistered = false;
    // The flag is read by reference, so the test can open and shut this gate between frames
    // without setting a new callback.
    helper.SetAnalyticsRowsReady([&rowsRegistered] { return rowsRegistered; });
    const auto at = world.LocalNow().AddHours(2);
    helper.ScheduleNotifications({{"comeBack", at}, {"bonus", at}});

    // A resume without a tap reports nothing.
    world.loop.RequestApplicationPause(true);
    world.loop.RequestApplicationPause(false);
    // The gate is open here, so the silence comes from the lack of a tap and not from waiting for
    // the rows.
    rowsRegistered = true;
    world.loop.RunFrames(2);
    EXPECT_TRUE(world.Posts("LocalNotificationOpen").empty());

    rowsRegistered = false;
    world.loop.RequestApplicationPause(true);
    // The tap has to come between pause and resume: the platform holds the notification only while
    // the app is away.
    ASSERT_TRUE(world.platform->Tap("local-notification-comeBack"));
    world.loop.RequestApplicationPause(false);
    // Three frames with the gate shut show that the report is held back, and the single frame
    // after it opens shows that it was not lost.
    world.loop.RunFrames(3);
    EXPECT_TRUE(world.Posts("LocalNotificationOpen").empty());
    rowsRegistered = true;
    world.loop.RunFrames(1);
    auto opened = world.Posts("LocalNotificationOpen");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]->GetString("localNotificationId"), "local-notification-comeBack");
    EXPECT_TRUE(world.debug->Has("log", "Launched through notification: local-notification-comeBack",
                                 PushNotificationsHelper::DebugCategory));

    // The platform keeps answering with that tap; later resumes do not report it again.
    for (int i = 0; i < 2; ++i) {
        world.loop.RequestApplicationPause(true);
        world.loop.RequestApplicationPause(false);
        world.loop.RunFrames(2);
    }
    EXPECT_EQ(world.Posts("LocalNotificationOpen").size(), 1u);

    world.loop.RequestApplicationPause(true);
    ASSERT_TRUE(world.platform->Tap("local-notification-bonus"));
    world.loop.RequestApplicationPause(false);
    world.loop.RunFrames(2);
    opened = world.Posts("LocalNotificationOpen");
    // The posts add up over the test, so index 1 is the new tap; a tap with another id is reported
    // although one was reported before.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1]->GetString("localNotificationId"), "local-notification-bonus");
}

// Started by a tap: the helper's start initialises the service and then reports it.
TEST(PushNotificationsLaunchTest, AnAppStartedThroughANotificationReportsItAfterStart) {
    NotificationsWorld world;
    // Goes straight to the platform, past the service, which is not yet initialised, to set up a
    // notification that was there before this start.
    world.platform->ScheduleNotification({"re-engagement-bonus", "Bonus", "", world.LocalNow().AddHours(1)});
    ASSERT_TRUE(world.platform->Tap("re-engagement-bonus"));
    EXPECT_FALSE(world.service->IsInitialized());
    // Its one frame covers the whole start: the service is initialised and the tap reported. No
    // readiness callback is set here, and the report does not wait for one.
    world.MakeHelper();
    EXPECT_TRUE(world.service->IsInitialized());
    const auto opened = world.Posts("LocalNotificationOpen");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]->GetString("localNotificationId"), "re-engagement-bonus");
}

// The world is built without MakeHelper, so the scheduler has nobody to pass the batch to. It logs
// an error and returns instead of throwing, and the service keeps nothing.
TEST(PushNotificationsSchedulerTest, WithoutAHelperTheBatchIsDroppedWithAnError) {
    NotificationsWorld world;
    SharedPushNotificationsScheduler scheduler;
    scheduler.ScheduleNotifications({{"league", world.LocalNow().AddHours(1)}});
    EXPECT_TRUE(world.KeptIds().empty());
    EXPECT_FALSE(world.debug->Find("error", "No PushNotificationsHelper").empty());
}

}  // namespace
}  // namespace NotificationsTest
