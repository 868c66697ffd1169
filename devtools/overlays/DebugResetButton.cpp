#include "devtools/overlays/DebugResetButton.h"

#include <string>
#include <vector>

#include "foundation/core/GameSystems.h"
#include "foundation/core/NotificationManager.h"
#include "rules/values/IStatistics.h"
#include "rules/values/Statistic.h"
#include "runtime/core/Awaitables.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/platform/PlatformLog.h"
#include "table/GameExternalContext.h"
#include "ui/loading/LoadingWidgetManager.h"

namespace Tarnwick::Spades {

Runtime::Task<> DebugResetButton::Start() {
    _statistics = GameSystems::TryGet<IStatistics>();
    co_return;
}

bool DebugResetButton::ResetStatistics(IStatistics& statistics) {
    for (int pass = 0; pass < MaxStatisticPasses; ++pass) {
        // The list is a copy taken before any change: the listeners of each decrement may add, change
        // or reset statistics while it is gone through.
        const std::vector<Statistic> all = statistics.GetAll();
        bool changed = false;
        for (const Statistic& statistic : all) {
            // The amount as it stands now, not as it stood when the list was taken.
            const std::int64_t amount = statistics.Get(statistic.name);
            if (amount == 0) continue;
            // A copy of the game's facts for each change: a decrement writes its "statName", "amount" and
            // "delta" into its context, and the shared one would carry them on (and a nested change's
            // over them) to everyone reading it later.
            const ContextPtr& facts = GameExternalContext();
            statistics.Decrement(statistic.name, amount, facts ? std::make_shared<Context>(*facts) : MakeContext());
            changed = true;
        }
        if (!changed) return true;
    }
    std::string left;
    for (const Statistic& statistic : statistics.GetAll())
        if (statistics.Get(statistic.name) != 0) left += " " + statistic.ToString();
    if (left.empty()) return true;
    Runtime::PlatformLog::Warning("DebugResetButton: listeners kept setting statistics; still not 0 after " +
                                  std::to_string(MaxStatisticPasses) + " passes:" + left);
    return false;
}

Runtime::Task<> DebugResetButton::DebugReset() {
    NotificationManager::Post(this, std::string(ResetNotification));
    if (!_statistics) _statistics = GameSystems::TryGet<IStatistics>();
    if (_statistics)
        ResetStatistics(*_statistics);
    else
        Runtime::PlatformLog::Warning("DebugResetButton: no statistics service; the statistics are left as they are");

    LoadingWidgetManager* loading = LoadingWidgetManager::Instance();
    if (loading) loading->Show();
    auto wait = Runtime::Delay(LoadingMilliseconds, Runtime::DelayType::Unscaled);
    co_await wait;
    if ((loading = LoadingWidgetManager::Instance())) loading->Hide();
    if (Runtime::FrameLoop* loop = Runtime::FrameLoop::TryCurrent()) loop->RequestQuit();
}

}  // namespace Tarnwick::Spades
