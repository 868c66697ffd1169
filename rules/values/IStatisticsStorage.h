#pragma once

#include <vector>

#include "rules/values/Statistic.h"
#include "runtime/core/Task.h"

namespace Tarnwick {

// Where the statistics keep their counters and progress starts between runs. The declaration order is
// the slot order other parts of the game rely on.
class IStatisticsStorage {
public:
    virtual ~IStatisticsStorage() = default;

    // 0: each counter replaces the stored one of its name or is added.
    virtual void Save(const std::vector<Statistic>& statistics) = 0;
    // 1
    virtual void Save(const Statistic& statistic) = 0;
    // 2: a progress start, kept apart from the counters.
    virtual void SaveProgressStart(const Statistic& statistic) = 0;
    // 3: the stored counters.
    virtual Runtime::Task<std::vector<Statistic>> Load() = 0;
    // 4: the stored progress starts.
    virtual Runtime::Task<std::vector<Statistic>> LoadProgressStart() = 0;
};

}  // namespace Tarnwick
