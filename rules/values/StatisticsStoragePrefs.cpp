#include "rules/values/StatisticsStoragePrefs.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>

#include "foundation/core/JsonExtensions.h"
#include "foundation/core/PrefsManager.h"
#include "runtime/store/KeyValueStore.h"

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

Runtime::Task<std::vector<Statistic>> StatisticsStoragePrefs::Load() {
    const auto list = Counters();
    auto& store = Runtime::KeyValueStore::Shared();
    if (!store.HasKey(StatisticsKey)) {
        Settle(list);
        co_return std::vector<Statistic>{};
    }
    std::vector<Statistic> loaded;
    try {
        auto parse = JsonExtensions::FromJsonAsync<std::vector<Statistic>>(store.GetString(StatisticsKey, "[]"));
        loaded = co_await parse;
    } catch (...) {
        // The unreadable text fails the load; the saves of this run are kept from then on.
        Settle(list);
        throw;
    }
    storedStatistics = loaded;
    Settle(list);
    co_return loaded;
}

Runtime::Task<std::vector<Statistic>> StatisticsStoragePrefs::LoadProgressStart() {
    const auto list = ProgressStarts();
    auto& store = Runtime::KeyValueStore::Shared();
    if (!store.HasKey(ProgressStartKey)) {
        Settle(list);
        co_return std::vector<Statistic>{};
    }
    std::vector<Statistic> loaded;
    try {
        loaded = JsonExtensions::FromJson<std::vector<Statistic>>(store.GetString(ProgressStartKey, "[]"));
    } catch (...) {
        Settle(list);
        throw;
    }
    storedProgressStarts = loaded;
    Settle(list);
    co_return loaded;
}

}  // namespace Tarnwick
