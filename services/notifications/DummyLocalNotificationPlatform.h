#pragma once

#include <optional>
#include <string>

#include "runtime/core/TaskCompletionSource.h"
#include "services/notifications/ILocalNotificationPlatform.h"

namespace Tarnwick::LocalNotifications {

// A device without a notification system of its own: every operation succeeds and does nothing.
class DummyLocalNotificationPlatform : public ILocalNotificationPlatform {
public:
    bool IsInitialized() const override { return false; }
    bool IsNotificationsEnabled() const override { return true; }
    std::string DeviceToken() const override { return {}; }
    std::optional<LocalNotification> LastRespondedNotification() const override { return std::nullopt; }
    Runtime::Task<> Initialize() override { return Runtime::CompletedTask(); }
    void ScheduleNotification(const LocalNotification&) override {}
    void ClearNotifications() override {}
};

// The game does not reach the iOS notification centre yet.
class IOSLocalNotificationPlatform final : public DummyLocalNotificationPlatform {};

}  // namespace Tarnwick::LocalNotifications
