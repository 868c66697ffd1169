#pragma once

#include <optional>
#include <string>

#include "runtime/core/Task.h"
#include "services/notifications/LocalNotification.h"

namespace Tarnwick::LocalNotifications {

// The operating system's side of local notifications. The service cancels everything at once, so a
// platform need not remember what it scheduled. The declaration order is the slot order.
class ILocalNotificationPlatform {
public:
    virtual ~ILocalNotificationPlatform() = default;

    virtual bool IsInitialized() const = 0;
    // Whether the operating system lets the app show notifications.
    virtual bool IsNotificationsEnabled() const = 0;
    virtual std::string DeviceToken() const = 0;
    // The notification through which the app was last opened, if any.
    virtual std::optional<LocalNotification> LastRespondedNotification() const = 0;
    // Where the player is asked for the permission to notify, on systems that ask.
    virtual Runtime::Task<> Initialize() = 0;
    virtual void ScheduleNotification(const LocalNotification& notification) = 0;
    // Cancels every notification of the app, scheduled or shown.
    virtual void ClearNotifications() = 0;
};

}  // namespace Tarnwick::LocalNotifications
