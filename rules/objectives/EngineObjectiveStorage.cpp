/*
 * Saves the list of objectives under one key and reads it back, with a missing or unreadable entry
 * giving an empty list instead of an error. Unreadable content is first put aside under a backup
 * key and reported, so progress is not lost without a trace.
 */
#include "rules/objectives/EngineObjectiveStorage.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "foundation/core/JsonExtensions.h"
#include "foundation/core/PrefsManager.h"
#include "foundation/platform/LoggerFallback.h"
#include "runtime/json/JsonError.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/UnreadableEntry.h"

namespace Tarnwick {

namespace {
using Objectives = std::vector<std::shared_ptr<ObjectiveInstance>>;

void ReportUnreadable(const std::string& detail, const Runtime::UnreadableEntry::Kept& kept) {
    const std::string message = "Stored objectives under [" + std::string(EngineObjectiveStorage::key) +
                                "] could not be read (" + detail +
                                "); starting without stored progress, the unreadable text is kept under [" +
                                kept.key + "]" + (kept.durable ? "" : ", not yet saved");
    LoggerFallback::LogError(message, "Objectives");
}
}  // namespace

void EngineObjectiveStorage::Save(Objectives objectives) {
    PrefsManager::Save<Objectives>(key, std::make_shared<const Objectives>(std::move(objectives)));
}

Runtime::Task<Objectives> EngineObjectiveStorage::Load() {
    const std::optional<Runtime::KeyValue> stored = Runtime::KeyValueStore::Shared().Find(key);
    if (!stored) co_return Objectives{};
    // Stays as the reason when the stored value is not a string; a parse error replaces it below.
    std::string failure = "the entry is not text";
    if (const auto* text = std::get_if<std::string>(&*stored)) {
        try {
            auto parse = JsonExtensions::FromJsonAsync<Objectives>(*text, key);
            auto objectives = co_await parse;
            // Null entries in the stored list are dropped, so callers receive only real instances.
            std::erase(objectives, nullptr);
            co_return objectives;
        } catch (const Runtime::JsonError& error) {
            // Only JSON errors lead to the backup; another exception leaves through the task.
            failure = error.WithoutSource();
        }
    }
    // Never over a text kept at an earlier start, and durable before the next flush of the write
    // queue can replace the unreadable entry under `key`.
    const auto kept = Runtime::UnreadableEntry::Keep(Runtime::KeyValueStore::Shared(), backupKey, *stored);
    ReportUnreadable(failure, kept);
    co_return Objectives{};
}

}  // namespace Tarnwick
