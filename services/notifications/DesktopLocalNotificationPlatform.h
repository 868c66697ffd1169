#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/time/DateTime.h"
#include "services/notifications/ILocalNotificationPlatform.h"

namespace Tarnwick::LocalNotifications {

// The phone's notification service as the desktop build has it: it keeps and logs what would reach
// the system tray, on the one channel the game registers, and a tester (or a test) tells it that the
// player tapped one. The permission is answered at once, by default allowed.
class DesktopLocalNotificationPlatform final : public ILocalNotificationPlatform {
public:
    struct Channel {
        std::string id;
        std::string name;
        std::string description;
        int importance = 0;
        bool enableLights = false;
        bool enableVibration = false;
        bool canBypassDnd = false;
        bool canShowBadge = false;
    };

    // What the system holds for one scheduled notification.
    struct ScheduledNotification {
        std::string intentData;
        Runtime::DateTime fireTime;
        std::string title;
        std::string text;
        std::string smallIcon;
        std::string channelId;
    };

    static constexpr std::string_view ChannelId = "default";
    static constexpr std::string_view SmallIcon = "notification";

    DesktopLocalNotificationPlatform();

    bool IsInitialized() const override { return _isInitialized; }
    bool IsNotificationsEnabled() const override { return _isNotificationsEnabled; }
    std::string DeviceToken() const override { return {}; }
    std::optional<LocalNotification> LastRespondedNotification() const override { return _lastResponded; }
    Runtime::Task<> Initialize() override;
    void ScheduleNotification(const LocalNotification& notification) override;
    void ClearNotifications() override;

    // The answer the next Initialize gives to the permission request.
    void SetPermissionAnswer(bool allowed) { _permissionAllowed = allowed; }
    // The player opened the app through the scheduled notification of this id: from now on it is the
    // last responded one. False (and logged) when nothing of that id is scheduled.
    bool Tap(std::string_view notificationId);

    const Channel& RegisteredChannel() const { return _channel; }
    const std::vector<ScheduledNotification>& Scheduled() const { return _scheduled; }

private:
    Channel _channel;
    std::vector<ScheduledNotification> _scheduled;
    std::optional<LocalNotification> _lastResponded;
    bool _permissionAllowed = true;
    bool _isInitialized = false;
    bool _isNotificationsEnabled = false;
};

}  // namespace Tarnwick::LocalNotifications
