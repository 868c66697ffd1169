#pragma once

#include <string_view>

#include "dailydeal/IDailyDealStorage.h"

namespace Tarnwick {

// The records as one compact JSON object in the key-value store, written and made durable at once: a
// win must survive a kill right after it.
class DailyDealPrefsStorage final : public IDailyDealStorage {
public:
    static constexpr std::string_view PrefsKey = "AllDailyDealGameData";
    static constexpr std::string_view LogCategory = "DailyDealService";

    // A stored text that does not read is copied under a backup key and logged, and the table starts
    // empty: the next save then cannot destroy the player's only copy of the history.
    Runtime::Task<Table> Load() override;
    void Save(const Table& dailyDealGames) override;

    // The stored form of a table, and back (throws Runtime::JsonError).
    static std::string ToText(const Table& dailyDealGames);
    static Table FromText(std::string_view text);
};

}  // namespace Tarnwick
