#include "rules/values/StatisticsStoragePrefs.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "foundation/core/JsonExtensions.h"
#include "foundation/core/PrefsManager.h"
#include "foundation/platform/LoggerFallback.h"
#include "runtime/json/JsonError.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/UnreadableEntry.h"

namespace Tarnwick {

void StatisticsStoragePrefs::Upsert(std::vector<Statistic>& list, const Statistic& statistic) {
    auto found = std::find_if(list.begin(), list.end(), [&](const Statistic& s) { return s.name == statistic.name; });
    if (found != list.end())
        *found = statistic;
    else
        list.push_back(statistic);
}

void StatisticsStoragePrefs::Put(const StoredList& list, const Statistic& statistic) {
    Upsert(*list.entries, statistic);
    if (!*list.loaded) Upsert(*list.heldBack, statistic);
}

void StatisticsStoragePrefs::Write(const StoredList& list) {
    if (!*list.loaded) return;
    // A snapshot: the queued write shows the list as it is now, whatever happens to it before the flush.
    PrefsManager::Save(list.key, std::make_shared<const std::vector<Statistic>>(*list.entries));
}

void StatisticsStoragePrefs::Settle(const StoredList& list) {
    *list.loaded = true;
    if (list.heldBack->empty()) return;
    for (const auto& statistic : *list.heldBack) Upsert(*list.entries, statistic);
    list.heldBack->clear();
    Write(list);
}

void StatisticsStoragePrefs::Save(const Statistic& statistic) {
    const auto list = Counters();
    Put(list, statistic);
    Write(list);
}

void StatisticsStoragePrefs::Save(const std::vector<Statistic>& statistics) {
    const auto list = Counters();
    // Every element is matched against what is stored so far, its own predecessors included: one stored
    // entry per name, so no stale twin can come back on the next load.
    for (const auto& statistic : statistics) Put(list, statistic);
    Write(list);
}

void StatisticsStoragePrefs::SaveProgressStart(const Statistic& statistic) {
    const auto list = ProgressStarts();
    Put(list, statistic);
    Write(list);
}

void StatisticsStoragePrefs::KeepUnreadable(const StoredList& list, const Runtime::KeyValue& entry,
                                            const std::string& detail) {
    const auto kept = Runtime::UnreadableEntry::Keep(Runtime::KeyValueStore::Shared(),
                                                     Runtime::UnreadableEntry::BackupKeyOf(list.key), entry);
    const std::string message = "The stored statistics under [" + std::string(list.key) + "] could not be read (" +
                                detail + "); starting without them, the unreadable text is kept under [" + kept.key +
                                "]" + (kept.durable ? "" : ", not yet saved");
    LoggerFallback::LogError(message, LogCategory);
}

Runtime::Task<std::vector<Statistic>> StatisticsStoragePrefs::LoadList(StoredList list, bool parseOnWorker) {
    const std::optional<Runtime::KeyValue> stored = Runtime::KeyValueStore::Shared().Find(list.key);
    std::vector<Statistic> loaded;
    std::optional<std::string> unreadable;
    if (!stored) {
        // Nothing stored: nothing to read.
    } else if (const auto* text = std::get_if<std::string>(&*stored)) {
        try {
            if (parseOnWorker) {
                auto parse = JsonExtensions::FromJsonAsync<std::vector<Statistic>>(*text, list.key);
                loaded = co_await parse;
            } else {
                loaded = JsonExtensions::FromJson<std::vector<Statistic>>(*text, list.key);
            }
            *list.entries = loaded;
        } catch (const Runtime::JsonError& error) {
            unreadable = error.what();
        } catch (...) {
            // Not the text's fault: the load fails; the saves of this run are kept from then on.
            Settle(list);
            throw;
        }
    } else {
        unreadable = "it is not a text";
    }
    // The list stays as it is (at start, just the saves made so far); the first write of it replaces
    // the unreadable text, which is therefore kept aside first.
    if (unreadable) KeepUnreadable(list, *stored, *unreadable);
    Settle(list);
    co_return loaded;
}

Runtime::Task<std::vector<Statistic>> StatisticsStoragePrefs::Load() { return LoadList(Counters(), true); }

Runtime::Task<std::vector<Statistic>> StatisticsStoragePrefs::LoadProgressStart() {
    return LoadList(ProgressStarts(), false);
}

}  // namespace Tarnwick
