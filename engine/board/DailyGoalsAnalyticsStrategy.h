#pragma once

#include <memory>
#include <string_view>

#include "foundation/core/Context.h"
#include "foundation/framework/IDisposable.h"
#include "runtime/core/Task.h"

class IDebug;

namespace Tarnwick {
class IStatistics;
}

namespace Tarnwick::Spades {

// The per-round and per-game counts of what the local player did, for the daily goals and the
// analytics of a finished round or game. The counts are lifetime statistics; at each "RoundStart" on
// the bus their values are written straight into the key-value store, so a round resumed after a
// restart still reports against the values taken when it began. The board copies both reports into
// its "RoundOver" and "SpadesGameResults" contexts.
class DailyGoalsAnalyticsStrategy final : public Dovrekant::Framework::IDisposable {
public:
    static constexpr std::string_view LogCategory = "DailyGoalsAnalyticsStrategy";

    DailyGoalsAnalyticsStrategy() = default;
    ~DailyGoalsAnalyticsStrategy() override;
    DailyGoalsAnalyticsStrategy(const DailyGoalsAnalyticsStrategy&) = delete;
    DailyGoalsAnalyticsStrategy& operator=(const DailyGoalsAnalyticsStrategy&) = delete;

    // Takes the logger and the statistics from the service locator and starts observing
    // "RoundStart". Completes at once.
    Runtime::Task<> Initialize();
    void Dispose() override;

    // Both reports fill and return one dictionary owned by this service, emptied by the next report:
    // copy it before asking again.
    const Context& GetRoundOverData();
    const Context& GetGameOverData();

private:
    void OnRoundStart();
    std::int32_t Statistic(std::string_view name) const;
    bool PlayerWonRound() const;
    std::int32_t EstimatedLeaguePoints() const;

    std::shared_ptr<IStatistics> _statistics;
    std::shared_ptr<IDebug> _debug;
    Context _data;
    bool _observing = false;
    // Owns the bus subscription: the service itself is not always held by a shared pointer.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace Tarnwick::Spades
