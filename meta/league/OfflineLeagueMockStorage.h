#pragma once

#include "meta/league/IOfflineLeagueStorage.h"

namespace Tarnwick {

// A season that lives in memory only: every launch starts unopened, nothing is kept.
class OfflineLeagueMockStorage final : public IOfflineLeagueStorage {
public:
    Runtime::Task<StoredOfflineLeague> Load() override;
    void Save(const StoredOfflineLeague&) override {}
};

}  // namespace Tarnwick
