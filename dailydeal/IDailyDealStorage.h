#pragma once

#include <map>
#include <string>

#include "dailydeal/DailyDealGameData.h"
#include "runtime/core/Task.h"

namespace Tarnwick {

// Where the per-day records live between launches.
class IDailyDealStorage {
public:
    using Table = std::map<std::string, DailyDealGameData>;

    virtual ~IDailyDealStorage() = default;

    // The stored records by day key; empty when nothing is stored. Complete when returned.
    virtual Runtime::Task<Table> Load() = 0;
    // Writes the whole table at once.
    virtual void Save(const Table& dailyDealGames) = 0;
};

}  // namespace Tarnwick
