#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "rules/values/IStatisticsStorage.h"
#include "runtime/store/IKeyValueStore.h"

namespace Tarnwick {

// The statistics storage of the game: the counters under "Statistics", the progress starts under
// "StatisticsProgressStart", each a JSON array of Statistic written through the PrefsManager queue.
// Keeps one stored entry per name.
//
// Each list is written in full, so a list saved before it was loaded would replace everything the
// store holds with the few entries saved so far. Saves made before the first load are therefore held
// back and laid over the loaded list once it is there; from then on every save writes at once.
class StatisticsStoragePrefs final : public IStatisticsStorage {
public:
    static constexpr std::string_view StatisticsKey = "Statistics";
    static constexpr std::string_view ProgressStartKey = "StatisticsProgressStart";
    static constexpr std::string_view LogCategory = "Statistics";

    void Save(const std::vector<Statistic>& statistics) override;
    void Save(const Statistic& statistic) override;
    void SaveProgressStart(const Statistic& statistic) override;
    // Parsed on a worker thread. Gives what the store held, without the held-back saves.
    //
    // A stored text that cannot be read (of either load) is kept under "<key>.unreadable" (".2",
    // ".3"… when an earlier one is kept there), logged as an error, and read as an empty list, so the
    // game goes on and its next save does not destroy the only copy. Only other failures fail the task.
    Runtime::Task<std::vector<Statistic>> Load() override;
    // Parsed at once; the task is complete when returned.
    Runtime::Task<std::vector<Statistic>> LoadProgressStart() override;

    const std::vector<Statistic>& StoredStatistics() const { return storedStatistics; }
    const std::vector<Statistic>& StoredProgressStarts() const { return storedProgressStarts; }

private:
    struct StoredList {
        std::vector<Statistic>* entries;
        std::vector<Statistic>* heldBack;
        bool* loaded;
        std::string_view key;
    };
    StoredList Counters() { return {&storedStatistics, &heldBackStatistics, &statisticsLoaded, StatisticsKey}; }
    StoredList ProgressStarts() {
        return {&storedProgressStarts, &heldBackProgressStarts, &progressStartsLoaded, ProgressStartKey};
    }

    static void Upsert(std::vector<Statistic>& list, const Statistic& statistic);
    static void Put(const StoredList& list, const Statistic& statistic);
    static void Write(const StoredList& list);
    // After a load (or a failed one): the held-back saves go over the list and are written.
    static void Settle(const StoredList& list);
    static void KeepUnreadable(const StoredList& list, const Runtime::KeyValue& entry, const std::string& detail);
    // Both loads: the counters parse on the worker pool, the progress starts at once.
    Runtime::Task<std::vector<Statistic>> LoadList(StoredList list, bool parseOnWorker);

    std::vector<Statistic> storedStatistics;
    std::vector<Statistic> storedProgressStarts;
    std::vector<Statistic> heldBackStatistics;
    std::vector<Statistic> heldBackProgressStarts;
    bool statisticsLoaded = false;
    bool progressStartsLoaded = false;
};

}  // namespace Tarnwick
