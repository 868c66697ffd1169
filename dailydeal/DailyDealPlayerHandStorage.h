#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "dailydeal/IDailyDealPlayerHandStorage.h"

namespace Tarnwick {

// Every day's hand as one JSON object in the key-value store ({"DailyDealDeck_2024-05-03":[{"rank":
// 14,"suit":"Spade"},...]}), written at once. Older versions kept one file per hand in the temporary
// folder; the first start that finds them takes them over. Main thread; the JSON work runs on workers.
class DailyDealPlayerHandStorage final : public IDailyDealPlayerHandStorage {
public:
    using Table = std::map<std::string, std::vector<Spades::Card>>;

    static constexpr std::string_view PrefsKey = "DailyDealPlayerHandDataKey";
    static constexpr std::string_view MigratedKey = "DailyDealPlayerHandDataMigratedKey";
    static constexpr std::string_view LegacyFolderName = "DailyDealPlayerHandData";
    static constexpr std::string_view LogCategory = "DailyDealService";

    // The older layout's folder in the temporary folder.
    DailyDealPlayerHandStorage();
    explicit DailyDealPlayerHandStorage(std::filesystem::path legacyFolder);

    // Takes over the older files once, then loads the stored hands. A stored text that does not read
    // is kept under a backup key and logged; the table stays as it was.
    Runtime::Task<> Initialize();

    std::vector<Spades::Card> TryGetHand(const std::string& key) override;
    Runtime::Task<> Save(std::string key, std::vector<Spades::Card> value) override;

    const Table& Hands() const { return _playerHandsDict; }

private:
    Runtime::Task<> MigrateData();
    Runtime::Task<> Load();
    // The stored table, or none when the key holds nothing; an unreadable text is kept aside first.
    Runtime::Task<std::optional<Table>> ReadStored();

    std::filesystem::path _legacyFolder;
    Table _playerHandsDict;
    // The texts of overlapping saves are made on workers and may come back in any order; only a text
    // newer than the one last written replaces it.
    std::uint64_t _nextSave = 0;
    std::uint64_t _lastWritten = 0;
};

}  // namespace Tarnwick
