/*
 * Plays the part of a phone's notification system in memory, with the log as its only outward
 * sign. Construction fills in the channel, and ScheduleNotification stamps that channel's id on
 * each entry it appends to the scheduled list. Tap searches the same list, so an id can be tapped
 * only between its scheduling and the next ClearNotifications.
 */
#include "services/notifications/DesktopLocalNotificationPlatform.h"

#include <algorithm>

#include "runtime/core/TaskCompletionSource.h"
#include "runtime/platform/PlatformLog.h"

namespace Tarnwick::LocalNotifications {

DesktopLocalNotificationPlatform::DesktopLocalNotificationPlatform() {
    // High importance (4): the reminders are the point of the channel, so they may sound and light up.
    _channel = Channel{std::string(ChannelId), "Notifications", "Game notifications", 4, true, true, false, false};
    Runtime::PlatformLog::Info("Registered notification channel \"" + _channel.id + "\"");
}

Runtime::Task<> DesktopLocalNotificationPlatform::Initialize() {
    // The permission answer is copied here, so a later SetPermissionAnswer changes
    // IsNotificationsEnabled only once Initialize runs again.
    _isNotificationsEnabled = _permissionAllowed;
    Runtime::PlatformLog::Info(std::string("Notifications permission status: ") +
                               (_permissionAllowed ? "Allowed" : "Denied"));
    _isInitialized = true;
    return Runtime::CompletedTask();
}

void DesktopLocalNotificationPlatform::ScheduleNotification(const LocalNotification& notification) {
    Runtime::PlatformLog::Info("CreatingNotification: " + notification.Title());
    // Entries are appended without comparing ids: scheduling one id twice leaves two entries, and
    // Tap takes the first.
    _scheduled.push_back({notification.NotificationID(), notification.ScheduledTime(), notification.Title(),
                          notification.Message(), std::string(SmallIcon), _channel.id});
    Runtime::PlatformLog::Info("Notification \"" + notification.NotificationID() + "\" on channel \"" + _channel.id +
                               "\" at " + notification.ScheduledTime().ToIso8601() + ": " + notification.Title() +
                               " / " + notification.Message());
}

void DesktopLocalNotificationPlatform::ClearNotifications() {
    Runtime::PlatformLog::Info("Clearing Notifications");
    _scheduled.clear();
}

bool DesktopLocalNotificationPlatform::Tap(std::string_view notificationId) {
    const auto found =
        std::find_if(_scheduled.begin(), _scheduled.end(),
                     [notificationId](const ScheduledNotification& s) { return s.intentData == notificationId; });
    if (found == _scheduled.end()) {
        Runtime::PlatformLog::Warning("No scheduled notification \"" + std::string(notificationId) + "\" to tap");
        return false;
    }
    // A tap copies the entry and leaves it scheduled. The copy outlives ClearNotifications, which
    // empties only the list.
    _lastResponded = LocalNotification(found->intentData, found->title, found->text, found->fireTime);
    return true;
}

}  // namespace Tarnwick::LocalNotifications
