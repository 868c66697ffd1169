/*
 * Gives notification tests one place to build the surroundings they share and to read back what
 * happened. The constructor swaps process-wide state (store, clock, notification manager, locale)
 * and then creates the service on a desktop platform; the destructor resets the process state and
 * puts the earlier clock and store back. A test calls MakeHelper if it needs the helper, drives
 * the loop by frames, pauses and resumes, and then compares three records: what the bus posted,
 * what the service keeps and what the platform has scheduled.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/core/IDebug.h"
#include "foundation/core/Notification.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/core/ProcessState.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"
#include "runtime/time/WallClock.h"
#include "services/notifications/DesktopLocalNotificationPlatform.h"
#include "services/notifications/LocalNotificationService.h"
#include "services/notifications/PushNotificationsHelper.h"
#include "tests/foundation/support/RecordingDebug.h"
#include "tests/foundation/support/ScopedServices.h"
#include "tests/runtime/time/ScopedTimeZone.h"
#include "ui/localization/LocalizationSettings.h"
#include "ui/localization/StringTable.h"

namespace NotificationsTest {

// A headless loop in a fixed time zone with what the notification road reaches: a recording logger, an
// in-memory key-value store, a settable wall clock, a recorded bus, the "LocalNotifications" table of
// English, and the service on the desktop platform (the test looks into the platform).
class NotificationsWorld {
public:
    NotificationsWorld() {
        loop.Scenes().CreateScene("Test");
        services.container->AddService<IDebug>(debug);
        // SetShared and SetCurrent hand back what was in place before, which the destructor needs
        // to restore it.
        previousStore = Runtime::KeyValueStore::SetShared(store);
        previousClock = Runtime::WallClock::SetCurrent(clock);
        Tarnwick::NotificationManager::SetStatic(std::make_shared<Tarnwick::NotificationManager>(debug, nullptr));
        // Keeps this object's address, so the world has to stay where it was built.
        Tarnwick::NotificationManager::AddObserver([this](const Tarnwick::NotificationPtr& n) { posted.push_back(n); });

        auto& localization = Tarnwick::Spades::LocalizationSettings::Current();
        localization.AddLocale({"en", "English", ""});
        localization.SetTable("LocalNotifications", "en", EnglishTable());
        // FindLocale's result is dereferenced unchecked, so the locale must have been added first;
        // its table is set before the selection too.
        localization.SelectLocale(*localization.FindLocale("en"));

        auto owned = std::make_unique<Tarnwick::LocalNotifications::DesktopLocalNotificationPlatform>();
        // Taken before the move below, after which the unique_ptr no longer gives access. The
        // service owns the platform, so this pointer is good only while the service lives.
        platform = owned.get();
        service = &Runtime::GameObject::Create("LocalNotificationService")
                       .AddComponent<Tarnwick::LocalNotifications::LocalNotificationService>(std::move(owned));
    }
    // The body runs before any member is destroyed, so the earlier clock and store are already
    // back while the loop and the services are torn down.
    ~NotificationsWorld() {
        Tarnwick::ProcessState::ResetForTests();
        Runtime::WallClock::SetCurrent(previousClock);
        Runtime::KeyValueStore::SetShared(previousStore);
    }
    // A copy would restore the shared state a second time, and the observer would still write to
    // the first object.
    NotificationsWorld(const NotificationsWorld&) = delete;
    NotificationsWorld& operator=(const NotificationsWorld&) = delete;

    // Four texts have a title and a message. The greeting splits its arguments, {0} in the title
    // and {1} in the message, to show that both draw on one list, and titleOnly lacks a message on
    // purpose.
    static Tarnwick::Spades::StringTable EnglishTable() {
        Tarnwick::Spades::StringTable table;
        for (const char* id : {"comeBack", "dailyDeal", "league", "bonus"}) {
            table.Set(std::string(id) + ".title", std::string("Title of ") + id);
            table.Set(std::string(id) + ".message", std::string("Message of ") + id);
        }
        table.Set("greeting.title", "Hello {0}");
        table.Set("greeting.message", "You have {1} chips");
        table.Set("titleOnly.title", "Only a title");
        return table;
    }

    // Runs one frame so that the helper has started on return; the launch test relies on the
    // service being initialised by then.
    Tarnwick::Spades::Managers::PushNotificationsHelper& MakeHelper() {
        auto& helper = Runtime::GameObject::Create("PushNotificationsHelper")
                           .AddComponent<Tarnwick::Spades::Managers::PushNotificationsHelper>();
        loop.RunFrames(1);
        return helper;
    }

    // Reads the clock on each call, so it follows a test that moves the clock.
    Runtime::DateTime LocalNow() const { return clock->UtcNow().ToLocalTime(); }
    // The platform carries the notification id as intent data, so these can be compared directly
    // with KeptIds.
    std::vector<std::string> ScheduledIds() const {
        std::vector<std::string> ids;
        for (const auto& s : platform->Scheduled()) ids.push_back(s.intentData);
        return ids;
    }
    // Lists what the service holds, which goes on being filled while the app is in front and the
    // platform's list is empty.
    std::vector<std::string> KeptIds() const {
        std::vector<std::string> ids;
        for (const auto& n : service->KeptNotifications()) ids.push_back(n.NotificationID());
        return ids;
    }
    // Keeps the order of posting, and counts from the start of the world unless a test clears
    // posted.
    std::vector<Tarnwick::NotificationPtr> Posts(const std::string& name) const {
        std::vector<Tarnwick::NotificationPtr> found;
        for (const auto& n : posted)
            if (n->name == name) found.push_back(n);
        return found;
    }

    // In the POSIX form the sign is reversed: CET-1 is one hour ahead of UTC, here without
    // daylight saving. Declared first, the zone is set before the loop exists and outlives it.
    RuntimeTests::ScopedTimeZone zone{"CET-1"};
    Runtime::FrameLoop loop;
    TestSupport::ScopedServices services;
    std::shared_ptr<TestSupport::RecordingDebug> debug = std::make_shared<TestSupport::RecordingDebug>();
    std::shared_ptr<Runtime::MemoryKeyValueStore> store = std::make_shared<Runtime::MemoryKeyValueStore>();
    // 09:00 UTC, 10:00 local.
    std::shared_ptr<Runtime::ManualWallClock> clock = std::make_shared<Runtime::ManualWallClock>(
        Runtime::DateTime(2026, 3, 1, 9, 0, 0, Runtime::DateTimeKind::Utc));
    std::vector<Tarnwick::NotificationPtr> posted;
    Tarnwick::LocalNotifications::DesktopLocalNotificationPlatform* platform = nullptr;
    Tarnwick::LocalNotifications::LocalNotificationService* service = nullptr;

private:
    std::shared_ptr<Runtime::IKeyValueStore> previousStore;
    std::shared_ptr<Runtime::WallClock> previousClock;
};

}  // namespace NotificationsTest
