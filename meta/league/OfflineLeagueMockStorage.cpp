/*
 * Answers each load with a default record whose start and last rank change share one clock
 * reading, in a task that is already complete.
 */
#include "meta/league/OfflineLeagueMockStorage.h"

#include "runtime/core/TaskCompletionSource.h"
#include "runtime/time/WallClock.h"

namespace Tarnwick {

Runtime::Task<IOfflineLeagueStorage::StoredOfflineLeague> OfflineLeagueMockStorage::Load() {
    StoredOfflineLeague record;
    record.startTimeStamp = Runtime::WallClock::Current()->Now();
    record.lastPlayerRankChange = record.startTimeStamp;
    return Runtime::FromResult(std::move(record));
}

}  // namespace Tarnwick
