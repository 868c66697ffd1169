#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "meta/ILocalNotificationScheduler.h"
#include "runtime/core/Subscription.h"
#include "runtime/time/DateTime.h"
#include "runtime/util/Random.h"

class IDebug;

namespace Runtime {
class FrameLoop;
}

namespace Tarnwick {

class IGameData;
class IOfflineLeagueRemoteValues;
class IOfflineLeague;
namespace Spades {
class IDataDrivenProcessor;
}

// The league's local reminders, planned each time the game goes to the background: one for every
// later checkpoint at which the player is forecast to have lost places, then one for the season's end,
// at most a configured number in all.
class OfflineLeagueNotificationsController {
public:
    static constexpr std::string_view OvertakeNotificationsGroupName = "leagueOvertakeNotification";
    static constexpr std::string_view LeagueCompleteNotificationsGroupName = "leagueCompleteNotification";
    static constexpr std::string_view MaxCountVariable = "offlineLeague.localNotifications.maxCount";

    // One reminder: the notification data id and when it fires (local time), without arguments or
    // id override.
    using Request = LocalNotificationRequest;

    // Throws std::invalid_argument for a missing service. `scheduler` hands the reminders to the
    // platform's notifications.
    OfflineLeagueNotificationsController(std::shared_ptr<IOfflineLeague> league, std::shared_ptr<IGameData> gameData,
                                         std::shared_ptr<Spades::IDataDrivenProcessor> processor,
                                         std::shared_ptr<const IOfflineLeagueRemoteValues> remote,
                                         std::shared_ptr<IDebug> debug,
                                         std::shared_ptr<ILocalNotificationScheduler> scheduler);

    void SeedRandom(std::uint64_t seed) { _random.Seed(seed); }
    // The reminders of now, or none (with a warning) before the remote configuration is ready, without a
    // league or with a count of 0.
    std::vector<Request> BuildRequests();
    void ScheduleNotifications();
    // Plans the reminders each time `loop` reports the game going to the background, until this
    // controller is destroyed or listens to another loop.
    void ListenForBackground(Runtime::FrameLoop& loop);

    // The overtake reminders of the forecast drops below `currentRank`, in forecast order, then the
    // season's end, cut to the first `maxCount`; `pick` draws the data id of a group.
    static std::vector<Request> Plan(const std::vector<std::pair<Runtime::DateTime, std::int32_t>>& forecast,
                                     std::int32_t currentRank, Runtime::DateTime seasonEnd, std::int32_t maxCount,
                                     const std::function<std::string(std::string_view)>& pick);

private:
    std::string PickDataId(std::string_view groupName);

    std::shared_ptr<IOfflineLeague> _league;
    std::shared_ptr<IGameData> _gameData;
    std::shared_ptr<Spades::IDataDrivenProcessor> _processor;
    std::shared_ptr<const IOfflineLeagueRemoteValues> _remote;
    std::shared_ptr<IDebug> _debug;
    std::shared_ptr<ILocalNotificationScheduler> _scheduler;
    Runtime::Random _random;
    Runtime::Subscription _pauseSubscription;
};

}  // namespace Tarnwick
