/*
 * Checks which local notifications the service keeps, and when it hands them to the platform.
 * Notifications are kept by id in the service; a pause or the component's destruction passes those
 * still ahead to the platform, and a resume cancels them there while the service keeps its own
 * list. The fixture swaps the shared store and clock for ones the tests control and fixes the time
 * zone, so due times can be worked out exactly. Those have to be in place before a service is
 * made.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/core/FrameLoop.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"
#include "runtime/time/WallClock.h"
#include "services/notifications/DesktopLocalNotificationPlatform.h"
#include "services/notifications/DummyLocalNotificationPlatform.h"
#include "services/notifications/ILocalNotificationService.h"
#include "services/notifications/LocalNotificationService.h"
#include "tests/runtime/core/LogCapture.h"
#include "tests/runtime/time/ScopedTimeZone.h"

namespace Tarnwick::LocalNotifications {
namespace {

using Platform = DesktopLocalNotificationPlatform;

// Differs from the dummy in each of these three answers, so a test can tell which platform is
// replying.
class RefusingPlatform final : public DummyLocalNotificationPlatform {
public:
    bool IsInitialized() const override { return true; }
    bool IsNotificationsEnabled() const override { return false; }
    std::string DeviceToken() const override { return "token-1"; }
};

class LocalNotificationServiceTest : public ::testing::Test {
protected:
    LocalNotificationServiceTest() {
        loop.Scenes().CreateScene("Test");
        previousStore = Runtime::KeyValueStore::SetShared(store);
        previousClock = Runtime::WallClock::SetCurrent(clock);
    }
    // The body runs before the members are destroyed, so the loop is torn down after the earlier
    // clock and store are back in place.
    ~LocalNotificationServiceTest() override {
        Runtime::WallClock::SetCurrent(previousClock);
        Runtime::KeyValueStore::SetShared(previousStore);
    }

    // A service on a desktop platform the test can look into.
    LocalNotificationService& MakeService() {
        // The component takes ownership, and the fixture keeps a plain pointer, taken before the
        // move, that is valid only while the component lives.
        auto owned = std::make_unique<Platform>();
        platform = owned.get();
        return Runtime::GameObject::Create("Notifications").AddComponent<LocalNotificationService>(std::move(owned));
    }
    // Counts from the manual clock's present time, so the same argument means a later moment once
    // a test has moved the clock.
    Runtime::DateTime InMinutes(double minutes) const { return clock->UtcNow().ToLocalTime().AddMinutes(minutes); }
    std::vector<std::string> ScheduledIds() const {
        std::vector<std::string> ids;
        // The platform carries a notification's id as its intent data.
        for (const auto& s : platform->Scheduled()) ids.push_back(s.intentData);
        return ids;
    }
    static std::vector<std::string> KeptIds(const LocalNotificationService& service) {
        std::vector<std::string> ids;
        for (const auto& n : service.KeptNotifications()) ids.push_back(n.NotificationID());
        return ids;
    }

    // In POSIX notation this is one hour ahead of UTC with no summer time, so 12:00 UTC is 13:00
    // local.
    RuntimeTests::ScopedTimeZone zone{"CET-1"};
    RuntimeTest::LogCapture log;
    Runtime::FrameLoop loop;
    std::shared_ptr<Runtime::MemoryKeyValueStore> store = std::make_shared<Runtime::MemoryKeyValueStore>();
    std::shared_ptr<Runtime::ManualWallClock> clock = std::make_shared<Runtime::ManualWallClock>(
        Runtime::DateTime(2026, 3, 1, 12, 0, 0, Runtime::DateTimeKind::Utc));
    Platform* platform = nullptr;
    std::shared_ptr<ILocalNotificationService> entry = std::make_shared<SharedLocalNotificationService>();

private:
    std::shared_ptr<Runtime::IKeyValueStore> previousStore;
    std::shared_ptr<Runtime::WallClock> previousClock;
};

// The locator's entry answers for whichever component is the shared one at the time of the call.
TEST_F(LocalNotificationServiceTest, TheLocatorEntryAnswersForTheSharedComponent) {
    // None yet: the entry makes one on the device's platform, as Shared does.
    EXPECT_FALSE(entry->IsInitialized());
    LocalNotificationService& made = LocalNotificationService::Shared();
    EXPECT_EQ(made.GetGameObject().Name(), "LocalNotificationService");
    auto initializing = made.Initialize();
    EXPECT_TRUE(initializing.IsCompleted());
    EXPECT_TRUE(entry->IsInitialized());
    EXPECT_TRUE(entry->IsNotificationsEnabled());

    // A component added later replaces it as the shared one, and the same entry follows.
    auto& object = Runtime::GameObject::Create("Notifications");
    // A second component is logged as an error but still takes over as the shared one.
    object.AddComponent<LocalNotificationService>(std::make_unique<RefusingPlatform>());
    EXPECT_FALSE(entry->IsNotificationsEnabled());
    EXPECT_TRUE(entry->IsInitialized());
    EXPECT_EQ(entry->DeviceToken(), "token-1");
    EXPECT_TRUE(log.AnyErrorContains("Unexpected double initialization"));
}

TEST_F(LocalNotificationServiceTest, KeepingReplacesBySameIdAndAPastTimeRemovesTheKeptOne) {
    auto& service = MakeService();
    service.ScheduleLocalNotification({"a", "First", "one", InMinutes(10)});
    service.ScheduleLocalNotification({"b", "Other", "two", InMinutes(20)});
    // The newer "a" takes the place of the older one, so the order stays a, b.
    service.ScheduleLocalNotification({"a", "Second", "three", InMinutes(30)});
    EXPECT_EQ(KeptIds(service), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(service.KeptNotifications()[0].Title(), "Second");

    // A time already past does not leave the earlier "a" to fire; the kept one is removed as well.
    service.ScheduleLocalNotification({"a", "Late", "four", InMinutes(-1)});
    EXPECT_EQ(KeptIds(service), (std::vector<std::string>{"b"}));
    // The dollar sign is part of the logged text, so the expected string has to carry it.
    EXPECT_TRUE(log.Contains("Attempt to schedule an invalid notification'$a' detected! Removing"));

    // Removal goes by id alone, whatever the title and text, and an unknown id is ignored.
    service.RemoveLocalNotification({"b", "", "", InMinutes(1)});
    service.RemoveLocalNotification({"missing", "", "", InMinutes(1)});
    EXPECT_TRUE(service.KeptNotifications().empty());
}

// The system holds the app's notifications only while the app is away.
TEST_F(LocalNotificationServiceTest, PauseSchedulesWhatLiesAheadAndResumeCancelsItAll) {
    auto& service = MakeService();
    service.ScheduleLocalNotification({"soon", "Soon", "s", InMinutes(5)});
    service.ScheduleLocalNotification({"later", "Later", "l", InMinutes(60)});
    loop.RunFrames(1);
    EXPECT_TRUE(platform->Scheduled().empty());

    // Valid when kept, past by the time the app leaves: kept, but not handed to the system.
    clock->Set(clock->UtcNow().AddMinutes(10));
    // It is now 12:10 UTC. "soon" was due at 12:05 and is skipped; "later" is due at 13:00, which
    // is why its fire time is checked as 50 minutes from now.
    loop.RequestApplicationPause(true);
    EXPECT_EQ(ScheduledIds(), (std::vector<std::string>{"later"}));
    EXPECT_EQ(platform->Scheduled()[0].channelId, "default");
    EXPECT_EQ(platform->Scheduled()[0].title, "Later");
    EXPECT_EQ(platform->Scheduled()[0].text, "l");
    EXPECT_EQ(platform->Scheduled()[0].fireTime, InMinutes(50));

    // A batch arriving while away is scheduled together with the rest at once.
    service.ScheduleNotificationsInBatch({{"x", "X", "", InMinutes(30)}, {"later", "Later 2", "", InMinutes(90)}});
    // The batch's "later" replaces the kept one in its place, and "x" follows. The whole list is
    // scheduled anew, so "later" does not appear twice.
    EXPECT_EQ(ScheduledIds(), (std::vector<std::string>{"later", "x"}));

    loop.RequestApplicationPause(false);
    EXPECT_TRUE(platform->Scheduled().empty());
    // Resuming empties the platform only. The service still keeps "soon", "later" and "x", though
    // "soon" is past, and the next pause leaves it out again.
    EXPECT_EQ(service.KeptNotifications().size(), 3u);
    loop.RequestApplicationPause(true);
    EXPECT_EQ(ScheduledIds(), (std::vector<std::string>{"later", "x"}));
}

TEST_F(LocalNotificationServiceTest, ThePlayersSwitchIsStoredAndOffSchedulesNothing) {
    auto& service = MakeService();
    EXPECT_TRUE(service.LocalNotificationsEnabled());
    service.ScheduleLocalNotification({"a", "A", "", InMinutes(5)});

    service.SetLocalNotificationsEnabled(false);
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(store->GetInt(LocalNotificationService::LocalNotificationsEnabledPrefsKey, -1), 0);
    loop.RequestApplicationPause(true);
    EXPECT_TRUE(platform->Scheduled().empty());
    EXPECT_TRUE(log.Contains("Local notifications are disabled"));
    loop.RequestApplicationPause(false);

    service.SetLocalNotificationsEnabled(true);
    EXPECT_EQ(store->GetInt(LocalNotificationService::LocalNotificationsEnabledPrefsKey, -1), 1);
    // "a" was not scheduled again by the test, so it must have stayed in the service while the
    // switch was off.
    loop.RequestApplicationPause(true);
    EXPECT_EQ(ScheduledIds(), (std::vector<std::string>{"a"}));
}

TEST_F(LocalNotificationServiceTest, StartingCancelsWhatAnEarlierRunLeftAndQuittingSchedulesWhatIsKept) {
    auto owned = std::make_unique<Platform>();
    Platform* leftOver = owned.get();
    // Put on the platform before any component exists, as if left by an earlier run; adding the
    // component has to cancel it.
    leftOver->ScheduleNotification({"old", "Old", "", InMinutes(5)});
    auto& object = Runtime::GameObject::Create("Notifications");
    auto& service = object.AddComponent<LocalNotificationService>(std::move(owned));
    EXPECT_TRUE(leftOver->Scheduled().empty());

    service.ScheduleLocalNotification({"kept", "Kept", "", InMinutes(5)});
    // The platform dies with the component, so look at it through the log.
    Runtime::Destroy(object);
    // No pause takes place in this test, so a log line for "Kept" can only come from the component
    // being destroyed. The frame is run first so that the destruction is carried out.
    loop.RunFrames(1);
    EXPECT_TRUE(log.Contains("CreatingNotification: Kept"));
}

TEST_F(LocalNotificationServiceTest, TimesAreHeldAsLocalTime) {
    const Runtime::DateTime utc(2026, 3, 1, 12, 0, 0, Runtime::DateTimeKind::Utc);
    const LocalNotification fromUtc("a", "", "", utc);
    EXPECT_EQ(fromUtc.ScheduledTime().Kind(), Runtime::DateTimeKind::Local);
    EXPECT_EQ(fromUtc.ScheduledTime().Hour(), 13);
    const Runtime::DateTime local(2026, 3, 1, 9, 0, 0, Runtime::DateTimeKind::Local);
    // A time that is already local is held unchanged.
    EXPECT_EQ(LocalNotification("b", "", "", local).ScheduledTime(), local);
}

TEST(LocalNotificationPlatformTest, TheDesktopStandInRegistersItsChannelAndReportsATap) {
    RuntimeTest::LogCapture log;
    Platform platform;
    EXPECT_EQ(platform.RegisteredChannel().id, "default");
    EXPECT_EQ(platform.RegisteredChannel().name, "Notifications");
    EXPECT_EQ(platform.RegisteredChannel().description, "Game notifications");
    EXPECT_EQ(platform.RegisteredChannel().importance, 4);
    EXPECT_FALSE(platform.IsNotificationsEnabled());
    // Has to be set before Initialize, which takes it as the player's answer. A refusal still
    // leaves the platform initialized, only with notifications off.
    platform.SetPermissionAnswer(false);
    EXPECT_TRUE(platform.Initialize().IsCompleted());
    EXPECT_TRUE(platform.IsInitialized());
    EXPECT_FALSE(platform.IsNotificationsEnabled());

    // Given as local time because this test fixes no zone: nothing is converted, so the comparison
    // after the tap holds on a machine in any zone.
    const Runtime::DateTime at(2030, 1, 1, 8, 0, 0, Runtime::DateTimeKind::Local);
    platform.ScheduleNotification({"id-7", "Title", "Text", at});
    EXPECT_EQ(platform.Scheduled()[0].smallIcon, "notification");
    EXPECT_FALSE(platform.LastRespondedNotification().has_value());
    // A tap on an id that is not scheduled reports false; the matching tap after it is what sets
    // the last responded notification.
    EXPECT_FALSE(platform.Tap("id-8"));
    ASSERT_TRUE(platform.Tap("id-7"));
    EXPECT_EQ(platform.LastRespondedNotification(), LocalNotification("id-7", "Title", "Text", at));

    DummyLocalNotificationPlatform dummy;
    EXPECT_FALSE(dummy.IsInitialized());
    // The dummy says notifications are enabled while it is not initialized, so the one answer does
    // not imply the other.
    EXPECT_TRUE(dummy.IsNotificationsEnabled());
    EXPECT_EQ(dummy.DeviceToken(), "");
    EXPECT_FALSE(dummy.LastRespondedNotification().has_value());
    EXPECT_TRUE(dummy.Initialize().IsCompleted());
}

}  // namespace
}  // namespace Tarnwick::LocalNotifications
