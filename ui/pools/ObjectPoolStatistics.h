#pragma once

#include <string>
#include <vector>

#include "foundation/core/IDebug.h"
#include "foundation/core/ObjectPool.h"

namespace Tarnwick {

// The report of how each registered object pool was used: objects made, handed out again and returned.
class ObjectPoolStatistics {
public:
    // "ObjectPool Statistics:" and one line per pool, or a line saying there is none; each line ends with
    // a line break.
    static std::string Report(const std::vector<ObjectPool::PoolStatistics>& pools);
    // The report of every registered pool, logged once as a plain line (kept in debug mode only).
    static void DumpPoolStats(IDebug& debug);
};

}  // namespace Tarnwick
