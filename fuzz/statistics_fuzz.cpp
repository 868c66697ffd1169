// The statistics storage loaded from arbitrary stored text: the input is what the key-value store
// holds under "Statistics" and "StatisticsProgressStart" (the counters are parsed on a worker, the
// progress starts at once). Text that does not read either fails the load with a Runtime::JsonError
// or is kept, exactly, under the backup key while the list starts empty; text that reads is saved
// again through the storage and loads back as what was saved.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "LoaderFuzzSupport.h"
#include "rules/values/StatisticsStoragePrefs.h"
#include "runtime/store/UnreadableEntry.h"

namespace {

using LoaderFuzz::Fault;
using Tarnwick::Statistic;
using Tarnwick::StatisticsStoragePrefs;
using Statistics = std::vector<Statistic>;

// None when the load failed on the text as documented.
std::optional<Statistics> Load(LoaderFuzz::Session& session, const Runtime::Task<Statistics>& load) {
    return LoaderFuzz::AwaitLoad(session, load);
}

struct List {
    std::string_view key;
    bool progressStarts;
};

Runtime::Task<Statistics> LoadList(StatisticsStoragePrefs& storage, const List& list) {
    return list.progressStarts ? storage.LoadProgressStart() : storage.Load();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const List list : {List{StatisticsStoragePrefs::StatisticsKey, false},
                            List{StatisticsStoragePrefs::ProgressStartKey, true}}) {
        const std::string backupKey = Runtime::UnreadableEntry::BackupKeyOf(list.key);
        LoaderFuzz::Session session;
        session.store->SetString(list.key, text);

        StatisticsStoragePrefs storage;
        const auto loaded = Load(session, LoadList(storage, list));
        if (!loaded) continue;
        if (const auto kept = session.store->Find(backupKey)) {
            LOADER_FUZZ_CHECK(*kept == Runtime::KeyValue(text));
            LOADER_FUZZ_CHECK(loaded->empty());
            continue;
        }
        LOADER_FUZZ_CHECK(*loaded == (list.progressStarts ? storage.StoredProgressStarts() : storage.StoredStatistics()));

        // Saving what was read changes nothing but twins: each save replaces the first entry of its
        // name, so the first of a name ends as the last saved of it and later twins stay as they were.
        if (list.progressStarts) {
            for (const Statistic& statistic : *loaded) storage.SaveProgressStart(statistic);
        } else {
            storage.Save(*loaded);
        }
        const Statistics saved = list.progressStarts ? storage.StoredProgressStarts() : storage.StoredStatistics();
        LOADER_FUZZ_CHECK(saved.size() == loaded->size());
        for (std::size_t i = 0; i < saved.size(); ++i) {
            std::size_t first = i;
            for (std::size_t j = 0; j < i && first == i; ++j)
                if ((*loaded)[j].name == (*loaded)[i].name) first = j;
            const Statistic* expected = &(*loaded)[i];
            if (first == i)
                for (const Statistic& candidate : *loaded)
                    if (candidate.name == (*loaded)[i].name) expected = &candidate;
            LOADER_FUZZ_CHECK(saved[i] == *expected);
        }
        session.Flush();
        StatisticsStoragePrefs restarted;
        const auto reloaded = Load(session, LoadList(restarted, list));
        if (!reloaded) Fault("the list that was read does not read once written");
        LOADER_FUZZ_CHECK(!session.store->HasKey(backupKey));
        LOADER_FUZZ_CHECK(*reloaded == saved);
    }
    return 0;
}
