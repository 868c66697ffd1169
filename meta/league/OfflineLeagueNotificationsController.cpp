/*
 * Turns the league's rank forecast into a short list of reminders and hands it to the scheduler
 * when the application pauses. ScheduleNotifications asks BuildRequests for the list; that checks
 * the preconditions, gathers the league's current state and leaves the choice to Plan. Plan is
 * static and reads no clock or service, so its outcome rests on its arguments and on the pick
 * function it is given.
 */
#include "meta/league/OfflineLeagueNotificationsController.h"

#include <stdexcept>
#include <utility>

#include "engine/ai/IDataDrivenProcessor.h"
#include "foundation/core/Context.h"
#include "foundation/core/IDebug.h"
#include "meta/IOfflineLeague.h"
#include "meta/league/IOfflineLeagueRemoteValues.h"
#include "rules/data/IGameData.h"
#include "rules/data/WeightedContentData.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/time/WallClock.h"

namespace Tarnwick {

OfflineLeagueNotificationsController::OfflineLeagueNotificationsController(
    std::shared_ptr<IOfflineLeague> league, std::shared_ptr<IGameData> gameData,
    std::shared_ptr<Spades::IDataDrivenProcessor> processor, std::shared_ptr<const IOfflineLeagueRemoteValues> remote,
    std::shared_ptr<IDebug> debug, std::shared_ptr<ILocalNotificationScheduler> scheduler)
    : _league(std::move(league)),
      _gameData(std::move(gameData)),
      _processor(std::move(processor)),
      _remote(std::move(remote)),
      _debug(std::move(debug)),
      _scheduler(std::move(scheduler)),
      _random(static_cast<std::uint64_t>(Runtime::WallClock::Current()->UtcNow().Ticks())) {
    // The test reads the members because the parameters have already been moved from.
    if (!_league || !_gameData || !_processor || !_remote || !_debug || !_scheduler)
        throw std::invalid_argument("OfflineLeagueNotificationsController is missing one of its services");
}

std::string OfflineLeagueNotificationsController::PickDataId(std::string_view groupName) {
    const auto row = _gameData->GetData<WeightedContentData>(groupName);
    // A group without a row gives an empty id instead of an exception.
    if (!row) return {};
    const Context empty;
    return _processor->GetResult(*row, _random, empty);
}

std::vector<OfflineLeagueNotificationsController::Request> OfflineLeagueNotificationsController::BuildRequests() {
    // Readiness is checked first because the maximum count below is read from the same remote
    // values.
    if (!_remote->IsReady()) {
        _debug->LogWarning("RemoteConfigService is not ready yet. Exiting early without scheduling.");
        return {};
    }
    const std::int32_t maxCount = _remote->GetInt(std::string(MaxCountVariable), 3);
    if (maxCount <= 0 || !_league->IsActive()) {
        _debug->LogWarning("League is inactive or max notification count is zero. Nothing to schedule");
        return {};
    }
    // Now, not UtcNow: the league keeps local times, and the forecast and the season's end must
    // share one clock.
    const Runtime::DateTime end = Runtime::WallClock::Current()->Now() + _league->GetTimeRemaining();
    return Plan(_league->GetPredictedPlayerRankAtCheckpoints(), _league->GetCurrentPlayerState().rank, end, maxCount,
                [this](std::string_view group) { return PickDataId(group); });
}

std::vector<OfflineLeagueNotificationsController::Request> OfflineLeagueNotificationsController::Plan(
    const std::vector<std::pair<Runtime::DateTime, std::int32_t>>& forecast, std::int32_t currentRank,
    Runtime::DateTime seasonEnd, std::int32_t maxCount, const std::function<std::string(std::string_view)>& pick) {
    std::vector<Request> requests;
    if (maxCount <= 0) return requests;
    for (const auto& [time, rank] : forecast) {
        if (requests.size() >= static_cast<std::size_t>(maxCount)) return requests;
        // A larger number is a worse rank. Each checkpoint is compared with the current rank, not
        // with the one before it, so staying behind yields a reminder each time. With rank 3, a
        // maximum of 3 and a forecast of 2, 4, 4, two overtake reminders are made and the season's
        // end takes the third place; a forecast of 4, 5, 6 fills all three and leaves it out.
        if (rank > currentRank) requests.push_back({pick(OvertakeNotificationsGroupName), time});
    }
    if (requests.size() < static_cast<std::size_t>(maxCount))
        requests.push_back({pick(LeagueCompleteNotificationsGroupName), seasonEnd});
    return requests;
}

void OfflineLeagueNotificationsController::ScheduleNotifications() {
    auto requests = BuildRequests();
    // With nothing planned the scheduler is not called at all.
    if (!requests.empty()) _scheduler->ScheduleNotifications(requests);
}

// The callback captures this. The subscription is the last member declared, so it is destroyed
// first, before the services the callback uses.
void OfflineLeagueNotificationsController::ListenForBackground(Runtime::FrameLoop& loop) {
    // A reminder is only worth planning when the player leaves; coming back needs nothing, the next
    // departure plans afresh.
    _pauseSubscription = loop.OnApplicationPause().Subscribe([this](bool paused) {
        if (paused) ScheduleNotifications();
    });
}

}  // namespace Tarnwick
