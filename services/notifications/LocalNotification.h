#pragma once

#include <string>
#include <utility>

#include "runtime/time/DateTime.h"

namespace Tarnwick::LocalNotifications {

// One notification the app wants shown: two with the same id are the same notification. The time is
// always held as local time, the clock the player reads the notification by.
class LocalNotification {
public:
    LocalNotification(std::string notificationId, std::string title, std::string message,
                      Runtime::DateTime scheduledTime)
        : _notificationId(std::move(notificationId)),
          _title(std::move(title)),
          _message(std::move(message)),
          _scheduledTime(scheduledTime.Kind() == Runtime::DateTimeKind::Local ? scheduledTime
                                                                              : scheduledTime.ToLocalTime()) {}

    const std::string& NotificationID() const { return _notificationId; }
    const std::string& Title() const { return _title; }
    const std::string& Message() const { return _message; }
    Runtime::DateTime ScheduledTime() const { return _scheduledTime; }

    bool operator==(const LocalNotification& other) const {
        return _notificationId == other._notificationId && _title == other._title && _message == other._message &&
               _scheduledTime == other._scheduledTime;
    }

private:
    std::string _notificationId;
    std::string _title;
    std::string _message;
    Runtime::DateTime _scheduledTime;
};

}  // namespace Tarnwick::LocalNotifications
