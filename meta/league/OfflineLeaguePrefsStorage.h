#pragma once

#include <string_view>

#include "meta/league/IOfflineLeagueStorage.h"

namespace Tarnwick {

// The season in the key-value store, as one JSON text. Saves go straight to the store and are made
// durable at once: the season must survive a kill right after a score or a close.
class OfflineLeaguePrefsStorage final : public IOfflineLeagueStorage {
public:
    static constexpr std::string_view PrefsKey = "Offline League";
    static constexpr std::string_view LogCategory = "OfflineLeague";

    // A new season (started now, local time) when nothing is stored. A stored text that does not read
    // is kept aside under a backup key and logged, and the league starts again from a new season.
    Runtime::Task<StoredOfflineLeague> Load() override;
    void Save(const StoredOfflineLeague& storedData) override;

    // The record of a first launch: an unopened beginner season that started now.
    static StoredOfflineLeague NewRecord();
};

}  // namespace Tarnwick
