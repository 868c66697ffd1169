/*
 * Holds the app's planned notifications in a list in memory and mirrors that list to the platform
 * when the app pauses or this component is destroyed. Notifications are added through Keep, which
 * leaves at most one entry per id and turns away past times. SchedulePlatformNotifications then
 * rebuilds the platform's side from nothing, so the two sides need no comparison. Awake puts the
 * component in the shared slot that Shared and TryShared read.
 */
#include "services/notifications/LocalNotificationService.h"

#include <algorithm>
#include <utility>

#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/time/WallClock.h"
#include "services/notifications/DesktopLocalNotificationPlatform.h"

namespace Tarnwick::LocalNotifications {

// Passing null selects the device's platform, so the other methods use _platform without a null
// check.
LocalNotificationService::LocalNotificationService(std::unique_ptr<ILocalNotificationPlatform> platform)
    : _platform(platform ? std::move(platform) : CreateDevicePlatform()) {}

std::unique_ptr<ILocalNotificationPlatform> LocalNotificationService::CreateDevicePlatform() {
    return std::make_unique<DesktopLocalNotificationPlatform>();
}

LocalNotificationService& LocalNotificationService::Shared() {
    if (!InstanceSlot()) {
        auto& object =
            Runtime::SceneManager::Current().DontDestroyOnLoadScene().CreateGameObject("LocalNotificationService");
        // Adding the component has to run Awake before it returns, because Awake fills the slot
        // dereferenced below.
        object.AddComponent<LocalNotificationService>();
    }
    return *InstanceSlot();
}

LocalNotificationService* LocalNotificationService::TryShared() { return InstanceSlot().Get(); }

void LocalNotificationService::Awake() {
    if (auto* existing = InstanceSlot().Get(); existing != nullptr && existing != this) {
        Runtime::PlatformLog::Error(
            "Unexpected double initialization of Tarnwick.LocalNotifications.LocalNotificationService. Destroying "
            "the existing instance");
        Runtime::Destroy(existing->GetGameObject());
    }
    InstanceSlot() = this;
    auto& object = GetGameObject();
    // Only a root object is marked to survive scene loads; one with a parent is left where it is.
    if (object.Parent() == nullptr) Runtime::DontDestroyOnLoad(object);
    // An earlier run may have left notifications with the system; they were planned for a player who
    // has since come back.
    _platform->ClearNotifications();
}

void LocalNotificationService::OnDestroy() {
    // The app is going away: what is kept is all the player will get until the next start.
    SchedulePlatformNotifications();
}

void LocalNotificationService::OnApplicationPause(bool paused) {
    // Remembered so that a notification added while the app is in the background reaches the
    // platform at once, without waiting for another pause.
    _isPausing = paused;
    if (paused)
        SchedulePlatformNotifications();
    else
        _platform->ClearNotifications();
}

bool LocalNotificationService::LocalNotificationsEnabled() const {
    if (!Runtime::KeyValueStore::HasShared()) return true;
    return Runtime::KeyValueStore::Shared().GetInt(LocalNotificationsEnabledPrefsKey, 1) > 0;
}

void LocalNotificationService::SetLocalNotificationsEnabled(bool enabled) {
    if (!Runtime::KeyValueStore::HasShared()) {
        Runtime::PlatformLog::Error("LocalNotificationService: no key-value store to keep the notification switch in");
        return;
    }
    Runtime::KeyValueStore::Shared().SetInt(LocalNotificationsEnabledPrefsKey, enabled ? 1 : 0);
}

// Sets no flag of its own, since IsInitialized and IsNotificationsEnabled read the platform's
// state.
Runtime::Task<> LocalNotificationService::Initialize() {
    Runtime::Task<> initializing = _platform->Initialize();
    co_await initializing;
}

void LocalNotificationService::ScheduleLocalNotification(const LocalNotification& localNotification) {
    Keep(localNotification);
    if (_isPausing) SchedulePlatformNotifications();
}

void LocalNotificationService::ScheduleNotificationsInBatch(const std::vector<LocalNotification>& notifications) {
    // Within a batch, a later notification replaces an earlier one of the same id.
    for (const auto& notification : notifications) Keep(notification);
    if (_isPausing) SchedulePlatformNotifications();
}

void LocalNotificationService::RemoveLocalNotification(const LocalNotification& localNotification) {
    std::erase_if(_notifications, [&localNotification](const LocalNotification& kept) {
        return kept.NotificationID() == localNotification.NotificationID();
    });
}

void LocalNotificationService::Keep(const LocalNotification& notification) {
    const auto kept = std::find_if(_notifications.begin(), _notifications.end(), [&notification](const auto& n) {
        return n.NotificationID() == notification.NotificationID();
    });
    // At 12:00, offering id A for 09:00 drops a kept A planned for 18:00 and adds nothing; a time
    // of exactly 12:00 is still accepted.
    if (notification.ScheduledTime() < Runtime::WallClock::Current()->Now()) {
        Runtime::PlatformLog::Warning("Attempt to schedule an invalid notification'$" + notification.NotificationID() +
                                      "' detected! Removing");
        if (kept != _notifications.end()) _notifications.erase(kept);
        return;
    }
    if (kept != _notifications.end())
        *kept = notification;
    else
        _notifications.push_back(notification);
}

void LocalNotificationService::SchedulePlatformNotifications() {
    // The platform may still hold the previous pass, and the desktop one appends without checking
    // ids, so it must be emptied before it is filled again.
    _platform->ClearNotifications();
    const bool enabled = LocalNotificationsEnabled();
    // Read once so that the whole pass is measured against the same moment.
    const Runtime::DateTime now = Runtime::WallClock::Current()->Now();
    for (const auto& notification : _notifications) {
        if (!enabled) {
            Runtime::PlatformLog::Info(
                "Local notifications are disabled. Skipping the scheduling of platform notifications");
            continue;
        }
        // A time can pass after Keep accepted it; such an entry is skipped here but stays in the
        // list.
        if (notification.ScheduledTime() < now) continue;
        Runtime::PlatformLog::Info("Local Push Notification: Scheduling [" + notification.Title() +
                                   "] to show up later: " + (notification.ScheduledTime() - now).ToString());
        _platform->ScheduleNotification(notification);
    }
}

}  // namespace Tarnwick::LocalNotifications
