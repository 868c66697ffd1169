#pragma once

#include <string>

namespace Tarnwick::LocalNotifications {

// The local-notification service as the lower folders ask it: what the operating system allows. The
// launch registers the service under this interface; the folders below services/ fetch it from the
// service locator, and go on with the least service below while none is registered. Main thread only.
class ILocalNotificationService {
public:
    virtual ~ILocalNotificationService() = default;

    virtual bool IsInitialized() const = 0;
    // Whether the operating system lets the app show notifications.
    virtual bool IsNotificationsEnabled() const = 0;
    virtual std::string DeviceToken() const = 0;
};

// The service of a device without a notification system of its own: nothing to initialise, nothing
// refused, no token.
class NoLocalNotificationService final : public ILocalNotificationService {
public:
    bool IsInitialized() const override { return false; }
    bool IsNotificationsEnabled() const override { return true; }
    std::string DeviceToken() const override { return {}; }
};

}  // namespace Tarnwick::LocalNotifications
