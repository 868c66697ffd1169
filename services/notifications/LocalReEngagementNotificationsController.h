#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "meta/ILocalNotificationScheduler.h"
#include "runtime/json/JsonAdapter.h"
#include "runtime/scene/Component.h"
#include "runtime/util/Random.h"

class IDebug;

namespace Tarnwick {
class IConditionSystem;
class IOfflineLeagueRemoteValues;
namespace Spades {
class IDataDrivenProcessor;
}
}  // namespace Tarnwick

namespace Tarnwick::LocalReEngagementNotifications {

// Each time the app goes to the background, plans up to 50 reminders that bring the player back: the
// remote schedule gives the times, the remote weights the texts, drawn by weight without repeating a
// text in one plan, and each time may have to pass a named condition that is told the hour.
class LocalReEngagementNotificationsController : public Runtime::Component {
public:
    // One entry of the remote schedule.
    struct ReEngagementScheduleEntry {
        // Minutes from the plan to the entry's first reminder.
        float delay = 0.0f;
        // When present the entry repeats, this many minutes apart.
        std::optional<float> recurringDelay;
        // Empty: no condition.
        std::string conditionName;
    };

    static constexpr int MaxPreScheduledReEngagementNotifications = 50;
    static constexpr std::string_view DebugCategory = "LocalReEngagementNotificationsController";
    static constexpr std::string_view WeightsVariable = "localNotifications.reEngagement.weights";
    static constexpr std::string_view ScheduleVariable = "localNotifications.reEngagement.schedule";
    static constexpr std::string_view LocalHourContextKey = "localHour";
    static constexpr std::string_view NotificationIdPrefix = "re-engagement-";

    LocalReEngagementNotificationsController();

    // Services a tool or a test hands in; those left null are fetched from the service locator when
    // first needed (the remote values from the game's remote configuration).
    void SetServices(std::shared_ptr<IDebug> debug, std::shared_ptr<const IOfflineLeagueRemoteValues> remote,
                     std::shared_ptr<Spades::IDataDrivenProcessor> processor,
                     std::shared_ptr<IConditionSystem> conditions);
    void SeedRandom(std::uint64_t seed) { _random.Seed(seed); }
    // Where the plan goes; by default the live PushNotificationsHelper.
    void SetScheduler(std::shared_ptr<ILocalNotificationScheduler> scheduler) { _scheduler = std::move(scheduler); }

    // The plan of now, without scheduling it.
    std::vector<LocalNotificationRequest> BuildRequests();
    void ScheduleReEngagementNotifications();

    // The weights as (data id, weight) in their order. Weights that can never win a draw (zero,
    // negative, or not a number) are left out, so an all-zero configuration plans nothing instead of
    // failing the draw. Unreadable text is logged and reads as no weights.
    std::vector<std::pair<std::string, float>> ReadWeights(const std::string& text);
    // Member names in any case; unreadable text or entries are logged and left out.
    std::vector<ReEngagementScheduleEntry> ReadSchedule(const std::string& text);

protected:
    void OnApplicationPause(bool paused) override;

private:
    void FetchMissingServices();
    void Log(std::string_view text) const;
    void LogWarning(std::string_view text) const;
    void LogError(std::string_view text) const;

    Runtime::Random _random;
    std::shared_ptr<IDebug> _debug;
    std::shared_ptr<const IOfflineLeagueRemoteValues> _remote;
    std::shared_ptr<Spades::IDataDrivenProcessor> _processor;
    std::shared_ptr<IConditionSystem> _conditions;
    std::shared_ptr<ILocalNotificationScheduler> _scheduler;
};

}  // namespace Tarnwick::LocalReEngagementNotifications
