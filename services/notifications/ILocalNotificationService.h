#pragma once

#include <string>
#include <string_view>

#include "runtime/store/KeyValueStore.h"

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

    // The player's own switch, kept in the key-value store as 1 or 0: on unless stored as 0 or less.
    // The settings reach it here; every service reads the same stored choice.
    static constexpr std::string_view EnabledPrefsKey = "LocalNotificationService_LocalNotificationsEnabled";
    virtual bool LocalNotificationsEnabled() const {
        if (!Runtime::KeyValueStore::HasShared()) return true;
        return Runtime::KeyValueStore::Shared().GetInt(EnabledPrefsKey, 1) > 0;
    }
    virtual void SetLocalNotificationsEnabled(bool enabled) {
        if (!Runtime::KeyValueStore::HasShared()) return;
        auto& store = Runtime::KeyValueStore::Shared();
        store.SetInt(EnabledPrefsKey, enabled ? 1 : 0);
        store.Save();
    }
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
