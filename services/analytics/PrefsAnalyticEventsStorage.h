#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/store/IKeyValueStore.h"
#include "services/analytics/IAnalyticEventsStorage.h"

namespace Tarnwick {

// The game's storage of the data-driven analytics history, in the key-value store: "dynamicAnalytics"
// (row name -> reached targets) and "sentAnalyticEventIds" (a JSON array of names). Writes go through
// PrefsManager. Stored text that does not read is kept aside under a backup key and the history starts
// empty, so that the analytics go on. Main thread only; parsing runs on a worker.
class PrefsAnalyticEventsStorage final : public IAnalyticEventsStorage {
public:
    static constexpr std::string_view prefsKey = "dynamicAnalytics";
    static constexpr std::string_view sentEventIdsKey = "sentAnalyticEventIds";

    Runtime::Task<std::shared_ptr<AnalyticEventHistory>> Load() override;
    Runtime::Task<std::set<std::string>> LoadSentEventIds() override;
    void Save(const std::string& dataName, const std::vector<std::int64_t>& dataNameHistory) override;
    void SaveSentEventIds(const std::set<std::string>& sentEventIds) override;

private:
    static void KeepUnreadable(std::string_view key, const Runtime::KeyValue& entry, const std::string& detail);

    std::shared_ptr<AnalyticEventHistory> history = std::make_shared<AnalyticEventHistory>();
};

}  // namespace Tarnwick
