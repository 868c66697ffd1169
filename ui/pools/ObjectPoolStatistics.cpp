/*
 * Formats the counters of object pools as text and logs the report as one message.
 */
#include "ui/pools/ObjectPoolStatistics.h"

namespace Tarnwick {

// Pools appear in the order given, and an unused pool still gets its line, with zero counts.
std::string ObjectPoolStatistics::Report(const std::vector<ObjectPool::PoolStatistics>& pools) {
    std::string text = "ObjectPool Statistics:\n";
    for (const ObjectPool::PoolStatistics& pool : pools)
        text += "  " + pool.typeName + ": allocs: " + std::to_string(pool.allocations) +
                "; reuses: " + std::to_string(pool.reuses) + "; releases: " + std::to_string(pool.releases) + "\n";
    if (pools.empty()) text += "  No registered object pools\n";
    return text;
}

void ObjectPoolStatistics::DumpPoolStats(IDebug& debug) { debug.Log(Report(ObjectPool::Statistics())); }

}  // namespace Tarnwick
