#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/ProcessState.h"
#include "meta/ILocalNotificationScheduler.h"
#include "runtime/core/Subscription.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "services/notifications/LocalNotification.h"
#include "ui/localization/StringTable.h"

class IDebug;

namespace Tarnwick::Spades::Managers {

// The game's side of local notifications: turns requests (the texts of data id X at time T) into
// localised notifications for the local-notification service, and reports on the bus each one it
// schedules ("NotificationScheduled") and each start or resume through a tapped one
// ("LocalNotificationOpen", once per tap).
//
// One per process, on a scene object of its own that survives scene loads; a second one destroys its
// own object. Main thread only.
class PushNotificationsHelper : public Runtime::Component {
public:
    using LocalNotificationRequest = Tarnwick::LocalNotificationRequest;

    static constexpr std::string_view DebugCategory = "PushNotificationsHelper";

    // The texts' table; the scene may name another before the helper wakes.
    std::string localizationStringTableName = "LocalNotifications";

    // The live helper; null before the start-up sequence made it.
    static PushNotificationsHelper* Instance() { return InstanceSlot().Get(); }

    // Drops (with a warning) each request whose data id has neither a title nor a message, replaces the
    // kept notification of each id, and hands the batch to the service. An empty batch touches nothing.
    void ScheduleNotifications(const std::vector<LocalNotificationRequest>& requests);
    // The notification a request makes with the table loaded now; none without title and message.
    std::optional<LocalNotifications::LocalNotification> BuildNotification(const LocalNotificationRequest& request);

    // The launch check waits for this before it reports a tapped notification, so that the analytics
    // rows listening for it are registered; without one it does not wait.
    void SetAnalyticsRowsReady(std::function<bool()> ready) { _launchCheck->analyticsRowsReady = std::move(ready); }
    // Whether the table of the selected language has been loaded.
    bool HasLocalizationTable() const { return _localizationTable.has_value(); }

protected:
    void Awake() override;
    Runtime::Task<> Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    void LoadLocalizationTable();
    // Stops a check still running and starts a new one.
    void RestartLaunchCheck();
    Runtime::Task<> LaunchCheck(unsigned generation);
    void Log(std::string_view text) const;
    void LogWarning(std::string_view text) const;

    // The helper is kept across scene changes with its object.
    struct InstanceState {
        static constexpr std::string_view Name = "PushNotificationsHelper";
        static constexpr StateLifetime Lifetime = StateLifetime::Process;
        Runtime::Ref<PushNotificationsHelper> _instance;
    };
    static Runtime::Ref<PushNotificationsHelper>& InstanceSlot() { return ProcessState::Of<InstanceState>()._instance; }

    std::shared_ptr<IDebug> _debug;
    std::optional<Spades::StringTable> _localizationTable;
    Runtime::Subscription _localeSubscription;
    // Shared with the frame poll of a running check, which may outlive the component by a frame.
    struct LaunchCheckState {
        unsigned generation = 0;
        std::function<bool()> analyticsRowsReady;
    };
    std::shared_ptr<LaunchCheckState> _launchCheck = std::make_shared<LaunchCheckState>();
    // The tapped notification already reported: the platform goes on answering with it at every resume
    // until the player taps another.
    std::optional<LocalNotifications::LocalNotification> _reportedResponse;
    bool _isDuplicate = false;
};

// The scheduler the league's reminders are handed to: the live helper, looked up at each call.
class SharedPushNotificationsScheduler final : public ILocalNotificationScheduler {
public:
    // Without a live helper the batch is dropped with an error.
    void ScheduleNotifications(const std::vector<LocalNotificationRequest>& requests) override;
};

}  // namespace Tarnwick::Spades::Managers
