/*
 * Keeps the daily deal records as one JSON text under a single key of the shared key-value store.
 * Load parses that text into a table and hands back an already completed task, which
 * DailyDealService relies on because it loads in its constructor. Save turns the whole table into
 * text, puts it in the store and has the store saved in the same call.
 */
#include "dailydeal/DailyDealPrefsStorage.h"

#include <optional>
#include <string>
#include <variant>

#include "foundation/core/JsonExtensions.h"
#include "foundation/platform/LoggerFallback.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/json/JsonError.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/UnreadableEntry.h"

namespace Tarnwick {

std::string DailyDealPrefsStorage::ToText(const Table& dailyDealGames) { return JsonExtensions::ToJson(dailyDealGames); }

// PrefsKey goes along with the text as the second argument; a text that does not parse throws, and
// Load catches that.
IDailyDealStorage::Table DailyDealPrefsStorage::FromText(std::string_view text) {
    return JsonExtensions::FromJson<Table>(text, PrefsKey);
}

Runtime::Task<IDailyDealStorage::Table> DailyDealPrefsStorage::Load() {
    auto& store = Runtime::KeyValueStore::Shared();
    const std::optional<Runtime::KeyValue> stored = store.Find(PrefsKey);
    // No entry is the normal state of a first start, so it gives an empty table without a log line
    // or a backup.
    if (!stored) return Runtime::FromResult(Table{});
    std::string problem;
    // A stored value can be of another type than text; that is handled like a text that fails to
    // parse, with its own reason in the log.
    if (const auto* text = std::get_if<std::string>(&*stored)) {
        try {
            Table table = FromText(*text);
            LoggerFallback::Log("Successfully loaded the 'DailyDealGameData' dict", LogCategory);
            return Runtime::FromResult(std::move(table));
        } catch (const Runtime::JsonError& error) {
            problem = error.what();
        }
    } else {
        problem = "it is not a text";
    }
    const std::string key(PrefsKey);
    // The value is kept exactly as it was found, whatever its type, before the empty table goes
    // back to a caller whose next Save overwrites PrefsKey.
    const auto kept = Runtime::UnreadableEntry::Keep(store, Runtime::UnreadableEntry::BackupKeyOf(key), *stored);
    LoggerFallback::LogError("Error when trying to load 'DailyDealGameData'. " + problem +
                                 "; the daily deals start from no records, the unreadable text is kept under [" +
                                 kept.key + "]" + (kept.durable ? "" : ", not yet saved"),
                             LogCategory);
    return Runtime::FromResult(Table{});
}

void DailyDealPrefsStorage::Save(const Table& dailyDealGames) {
    auto& store = Runtime::KeyValueStore::Shared();
    store.SetString(PrefsKey, ToText(dailyDealGames));
    if (!store.Save()) {
        LoggerFallback::LogError("Error when trying to save 'DailyDealGameData'. The store could not save; the "
                                 "records stay pending for its next save",
                                 LogCategory);
        return;
    }
    LoggerFallback::Log("Successfully saved the 'DailyDealGameData' dict", LogCategory);
}

}  // namespace Tarnwick
