#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/ProcessState.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "services/notifications/ILocalNotificationPlatform.h"
#include "services/notifications/ILocalNotificationService.h"
#include "services/notifications/LocalNotification.h"

namespace Tarnwick::LocalNotifications {

// Keeps the notifications the app wants shown and hands them to the operating system only while the
// app is in the background: every pause schedules each kept notification whose time lies ahead, every
// resume cancels them all again (the kept ones stay for the next pause). A player who switched
// notifications off gets none scheduled, but what is kept stays, so switching back on takes effect at
// the next pause. Nothing kept is stored: after a restart the game schedules afresh.
//
// One component on its own scene object, kept across scene loads. Whoever adds the component makes it
// the shared one (a second one replaces the first); Shared makes one when there is none. Main thread.
class LocalNotificationService : public Runtime::Component, public ILocalNotificationService {
public:
    static constexpr std::string_view LocalNotificationsEnabledPrefsKey =
        "LocalNotificationService_LocalNotificationsEnabled";

    // Without a platform, the one of this device.
    explicit LocalNotificationService(std::unique_ptr<ILocalNotificationPlatform> platform = nullptr);

    static LocalNotificationService& Shared();
    // The shared one if there is one; makes none.
    static LocalNotificationService* TryShared();
    // The platform this device has: the desktop build stands in for the phone's notification service.
    static std::unique_ptr<ILocalNotificationPlatform> CreateDevicePlatform();

    bool IsInitialized() const override { return _platform->IsInitialized(); }
    bool IsNotificationsEnabled() const override { return _platform->IsNotificationsEnabled(); }
    std::string DeviceToken() const override { return _platform->DeviceToken(); }
    std::optional<LocalNotification> LastRespondedNotification() const {
        return _platform->LastRespondedNotification();
    }

    // The player's switch, stored as 1 or 0; on unless the stored value is 0 or less.
    bool LocalNotificationsEnabled() const override;
    void SetLocalNotificationsEnabled(bool enabled) override;

    Runtime::Task<> Initialize();

    // Keeps one notification in place of any of the same id; one whose time has passed is refused and
    // removes the kept one of its id. While paused, everything is scheduled again at once.
    void ScheduleLocalNotification(const LocalNotification& localNotification);
    // The same for each in order, scheduling again once at the end.
    void ScheduleNotificationsInBatch(const std::vector<LocalNotification>& notifications);
    // Forgets the kept notification of the same id; the operating system is not touched.
    void RemoveLocalNotification(const LocalNotification& localNotification);

    // In the order they were first kept.
    const std::vector<LocalNotification>& KeptNotifications() const { return _notifications; }
    ILocalNotificationPlatform& Platform() { return *_platform; }
    bool IsPausing() const { return _isPausing; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    void Keep(const LocalNotification& notification);
    void SchedulePlatformNotifications();

    // The service is kept across scene changes with its object.
    struct InstanceState {
        static constexpr std::string_view Name = "LocalNotificationService";
        static constexpr StateLifetime Lifetime = StateLifetime::Process;
        Runtime::Ref<LocalNotificationService> sharedInstance;
    };
    static Runtime::Ref<LocalNotificationService>& InstanceSlot() {
        return ProcessState::Of<InstanceState>().sharedInstance;
    }
    std::vector<LocalNotification> _notifications;
    std::unique_ptr<ILocalNotificationPlatform> _platform;
    bool _isPausing = false;
};

// What the launch registers in the service locator under ILocalNotificationService. The component
// belongs to its scene object, not to the locator, so the entry asks the shared component each time,
// which Shared makes when there is none.
class SharedLocalNotificationService final : public ILocalNotificationService {
public:
    bool IsInitialized() const override { return LocalNotificationService::Shared().IsInitialized(); }
    bool IsNotificationsEnabled() const override { return LocalNotificationService::Shared().IsNotificationsEnabled(); }
    std::string DeviceToken() const override { return LocalNotificationService::Shared().DeviceToken(); }
};

}  // namespace Tarnwick::LocalNotifications
