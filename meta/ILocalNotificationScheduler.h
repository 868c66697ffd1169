#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/core/Value.h"
#include "runtime/time/DateTime.h"

namespace Tarnwick {

// One local notification to show later: the localization entries "<data id>.title" and
// "<data id>.message", formatted with the arguments, at a local time.
struct LocalNotificationRequest {
    std::string notificationDataId;
    Runtime::DateTime time;
    std::vector<Value> localizationArguments;
    std::optional<std::string> notificationIdOverride;

    LocalNotificationRequest(std::string dataId, Runtime::DateTime fireTime, std::vector<Value> arguments = {},
                             std::optional<std::string> idOverride = std::nullopt)
        : notificationDataId(std::move(dataId)),
          time(fireTime),
          localizationArguments(std::move(arguments)),
          notificationIdOverride(std::move(idOverride)) {}

    // The override when given, else one id per data id, so a later request of the same texts replaces
    // the earlier one.
    std::string NotificationId() const {
        return notificationIdOverride ? *notificationIdOverride : "local-notification-" + notificationDataId;
    }
    bool operator==(const LocalNotificationRequest&) const = default;
};

// Where the game hands the local notifications it wants shown while it is away: the platform's
// notifications localize and schedule them.
class ILocalNotificationScheduler {
public:
    virtual ~ILocalNotificationScheduler() = default;

    virtual void ScheduleNotifications(const std::vector<LocalNotificationRequest>& requests) = 0;
};

}  // namespace Tarnwick
