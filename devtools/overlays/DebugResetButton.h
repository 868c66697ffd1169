#pragma once

#include <memory>
#include <string_view>

#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"

namespace Tarnwick {
class IStatistics;
}

namespace Tarnwick::Spades {

// The developer's reset of the player's progress: announces "DebugReset" (the table, the cosmetics and
// the session count forget theirs), brings every statistic to 0, shows the loading overlay for a second
// and quits the application.
class DebugResetButton : public Runtime::Component {
public:
    static constexpr std::string_view ResetNotification = "DebugReset";
    // How many times the statistics are gone over when listeners of the changes set some again.
    static constexpr int MaxStatisticPasses = 4;
    static constexpr int LoadingMilliseconds = 1000;

    // The button's click. Ends when the application has been asked to quit.
    Runtime::Task<> DebugReset();

    // Every statistic to 0 through decrements (each posts "StatisticChange"); what a listener of one of
    // those changes does to the statistics is taken into account. True when all read 0 afterwards.
    static bool ResetStatistics(IStatistics& statistics);

protected:
    Runtime::Task<> Start() override;

private:
    std::shared_ptr<IStatistics> _statistics;
};

}  // namespace Tarnwick::Spades
