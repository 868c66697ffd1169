/*
 * Holds the player's hands in a table in memory and mirrors the whole table as one JSON text in
 * the key-value store. Initialize has to finish before TryGetHand can see hands from earlier runs:
 * it takes over the older one-file-per-hand folder if that is not done yet, then loads the text.
 * Migration and loading both read through ReadStored, which sets unreadable entries aside. Save
 * changes the table first and then writes all of it, numbering its calls so that overlapping saves
 * cannot put an older text over a newer one.
 */
#include "dailydeal/DailyDealPlayerHandStorage.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <variant>

#include "foundation/core/JsonExtensions.h"
#include "foundation/platform/LoggerFallback.h"
#include "runtime/io/DataFolders.h"
#include "runtime/io/Files.h"
#include "runtime/json/JsonError.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/UnreadableEntry.h"

namespace Tarnwick {

DailyDealPlayerHandStorage::DailyDealPlayerHandStorage()
    : DailyDealPlayerHandStorage(Runtime::DataFolders::Current().Temporary() / LegacyFolderName) {}

// The folder is only remembered here; MigrateData reads it.
DailyDealPlayerHandStorage::DailyDealPlayerHandStorage(std::filesystem::path legacyFolder)
    : _legacyFolder(std::move(legacyFolder)) {}

Runtime::Task<> DailyDealPlayerHandStorage::Initialize() {
    // The flag becomes 1 only at the end of MigrateData, so a missing or unlistable folder means
    // another try at the next Initialize. Migration comes before Load because Load reads the text
    // that migration writes.
    if (Runtime::KeyValueStore::Shared().GetInt(MigratedKey) != 1) {
        auto migrate = MigrateData();
        co_await migrate;
    }
    auto load = Load();
    co_await load;
}

// Gives a table only when the stored text parses. Nothing stored, an empty text and an unreadable
// entry all give nullopt; only the unreadable ones are logged and copied to a backup key.
Runtime::Task<std::optional<DailyDealPlayerHandStorage::Table>> DailyDealPlayerHandStorage::ReadStored() {
    auto& store = Runtime::KeyValueStore::Shared();
    const std::optional<Runtime::KeyValue> stored = store.Find(PrefsKey);
    const auto* text = stored ? std::get_if<std::string>(&*stored) : nullptr;
    // The key holds a value of another type, which is kept as it is.
    if (stored && text == nullptr) {
        const auto kept = Runtime::UnreadableEntry::Keep(store, Runtime::UnreadableEntry::BackupKeyOf(PrefsKey), *stored);
        LoggerFallback::LogError("The stored hands under [" + std::string(PrefsKey) +
                                     "] are not a text; they are kept under [" + kept.key + "]",
                                 LogCategory);
        co_return std::nullopt;
    }
    if (text == nullptr || text->empty()) co_return std::nullopt;
    std::string problem;
    try {
        auto parse = JsonExtensions::FromJsonAsync<Table>(*text, PrefsKey);
        Table table = co_await parse;
        co_return table;
    } catch (const Runtime::JsonError& error) {
        problem = error.what();
    }
    const auto kept = Runtime::UnreadableEntry::Keep(store, Runtime::UnreadableEntry::BackupKeyOf(PrefsKey), *stored);
    LoggerFallback::LogError("The stored hands under [" + std::string(PrefsKey) + "] could not be read (" + problem +
                                 "); the unreadable text is kept under [" + kept.key + "]" +
                                 (kept.durable ? "" : ", not yet saved"),
                             LogCategory);
    co_return std::nullopt;
}

// Merges the older files into the stored table, the file name without ".json" being the key. The
// files themselves are left in the folder.
Runtime::Task<> DailyDealPlayerHandStorage::MigrateData() {
    if (!Runtime::Files::Exists(_legacyFolder)) {
        LoggerFallback::LogWarning(
            "No data found at path: " + _legacyFolder.string() + " so there was no data to migrate", LogCategory);
        co_return;
    }
    auto listed = Runtime::Files::ListFiles(_legacyFolder);
    if (!listed) {
        LoggerFallback::LogError(listed.Error().message + "; the older hands stay where they are", LogCategory);
        co_return;
    }
    std::vector<std::filesystem::path> files = listed.Value();
    // Gives the reading and its log lines an order that does not depend on the folder listing.
    std::ranges::sort(files);
    Table migrated;
    for (const auto& file : files) {
        if (file.extension() != ".json") continue;
        auto text = Runtime::Files::TryReadText(file);
        if (!text) {
            LoggerFallback::LogError(text.Error().message + "; that hand is not taken over", LogCategory);
            continue;
        }
        // A file that does not parse costs only its own hand; the loop goes on with the next.
        try {
            migrated[file.stem().string()] = JsonExtensions::FromJson<std::vector<Spades::Card>>(text.Value(), file.string());
        } catch (const Runtime::JsonError& error) {
            LoggerFallback::LogError(std::string("The older hand ") + file.string() + " could not be read (" +
                                         error.what() + "); it is not taken over and stays in place",
                                     LogCategory);
        }
    }
    // Hands stored in the newer layout are the later ones: they win over an older file of the same day.
    auto readStored = ReadStored();
    std::optional<Table> stored = co_await readStored;
    // A stored text that does not read has been kept aside by now, so writing over it loses nothing.
    if (stored) {
        // With files for A and B and stored hands for B and C, the result has A from its file and
        // B and C from the store.
        for (auto& [key, hand] : *stored) migrated[key] = std::move(hand);
    }
    auto write = JsonExtensions::ToJsonAsync(migrated);
    const std::string text = co_await write;
    auto& store = Runtime::KeyValueStore::Shared();
    // Text and flag are set together, with no suspension between them, and one Save covers both.
    store.SetString(PrefsKey, text);
    store.SetInt(MigratedKey, 1);
    store.Save();
    LoggerFallback::Log("Migrated the older player hands: " + text, LogCategory);
}

Runtime::Task<> DailyDealPlayerHandStorage::Load() {
    auto readStored = ReadStored();
    std::optional<Table> stored = co_await readStored;
    if (!stored) {
        // ReadStored has already logged an unreadable text, so this warning is for a key without
        // one.
        if (Runtime::KeyValueStore::Shared().GetString(PrefsKey).empty())
            LoggerFallback::LogWarning("The key [" + std::string(PrefsKey) + "] holds no value; no stored hands",
                                       LogCategory);
        co_return;
    }
    // Replaces the whole table; the early return above leaves it as it was.
    _playerHandsDict = std::move(*stored);
}

// Returns a copy, so changing it does not touch the table. An unknown key gives an empty hand,
// which only the log tells apart from a stored empty one.
std::vector<Spades::Card> DailyDealPlayerHandStorage::TryGetHand(const std::string& key) {
    if (auto found = _playerHandsDict.find(key); found != _playerHandsDict.end()) return found->second;
    LoggerFallback::Log("could not find player hand for key: " + key + " in dict: " +
                            JsonExtensions::ToJsonPretty(_playerHandsDict) + ". Returning new empty hand",
                        LogCategory);
    return {};
}

// Both parameters are taken by value, so they live in the coroutine across the wait below.
Runtime::Task<> DailyDealPlayerHandStorage::Save(std::string key, std::vector<Spades::Card> value) {
    _playerHandsDict[key] = std::move(value);
    const std::uint64_t number = ++_nextSave;
    auto write = JsonExtensions::ToJsonAsync(_playerHandsDict);
    std::string text = co_await write;
    // Another save may have finished during the wait. If save 5 ends before save 4, _lastWritten
    // is 5 and save 4 stops here; its hand is not lost, since it was in the table before save 5
    // began writing.
    if (number < _lastWritten) co_return;
    _lastWritten = number;
    auto& store = Runtime::KeyValueStore::Shared();
    store.SetString(PrefsKey, std::move(text));
    store.Save();
}

}  // namespace Tarnwick
