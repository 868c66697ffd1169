/*
 * Reads and writes two analytics records in the key-value store: the history of each row and the
 * set of sent event ids. Both loads find the entry, parse it if it is a text, and pass an
 * unreadable one to KeepUnreadable. The history stays in a member that is shared with Load's
 * caller and written out by Save, while the ids are not kept here between calls.
 */
#include "services/analytics/PrefsAnalyticEventsStorage.h"

#include <utility>
#include <variant>

#include "foundation/core/JsonExtensions.h"
#include "foundation/core/PrefsManager.h"
#include "runtime/json/JsonError.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/UnreadableEntry.h"

namespace Tarnwick {

void PrefsAnalyticEventsStorage::KeepUnreadable(std::string_view key, const Runtime::KeyValue& entry,
                                                const std::string& detail) {
    const auto kept = Runtime::UnreadableEntry::Keep(Runtime::KeyValueStore::Shared(),
                                                     Runtime::UnreadableEntry::BackupKeyOf(key), entry);
    Runtime::PlatformLog::Error("The stored analytics history under [" + std::string(key) + "] could not be read (" +
                                detail + "); starting without it, the unreadable text is kept under [" + kept.key +
                                "]" + (kept.durable ? "" : ", not yet saved"));
}

Runtime::Task<std::shared_ptr<AnalyticEventHistory>> PrefsAnalyticEventsStorage::Load() {
    const std::optional<Runtime::KeyValue> stored = Runtime::KeyValueStore::Shared().Find(prefsKey);
    if (stored) {
        std::optional<std::string> unreadable;
        // An entry can hold something other than a text; get_if then gives null, and the entry
        // takes the same backup path as a text that does not parse.
        if (const auto* text = std::get_if<std::string>(&*stored)) {
            try {
                // The result is assigned only when the parse succeeds, so a JsonError leaves the
                // history as it was.
                auto parse = JsonExtensions::FromJsonAsync<AnalyticEventHistory>(*text, prefsKey);
                *history = co_await parse;
            } catch (const Runtime::JsonError& error) {
                unreadable = error.what();
            }
        } else {
            unreadable = "it is not a text";
        }
        if (unreadable) KeepUnreadable(prefsKey, *stored, *unreadable);
    }
    co_return history;
}

Runtime::Task<std::set<std::string>> PrefsAnalyticEventsStorage::LoadSentEventIds() {
    std::set<std::string> ids;
    const std::optional<Runtime::KeyValue> stored = Runtime::KeyValueStore::Shared().Find(sentEventIdsKey);
    if (stored) {
        std::optional<std::string> unreadable;
        if (const auto* text = std::get_if<std::string>(&*stored)) {
            try {
                auto parse = JsonExtensions::FromJsonAsync<std::set<std::string>>(*text, sentEventIdsKey);
                ids = co_await parse;
            } catch (const Runtime::JsonError& error) {
                unreadable = error.what();
            }
        } else {
            unreadable = "it is not a text";
        }
        if (unreadable) KeepUnreadable(sentEventIdsKey, *stored, *unreadable);
    }
    co_return ids;
}

// The whole map is written, not just one row: with rows A and B loaded, saving A with {10}
// replaces A's list and stores B again. Load has to come first, or only the rows saved so far
// would be written.
void PrefsAnalyticEventsStorage::Save(const std::string& dataName, const std::vector<std::int64_t>& dataNameHistory) {
    (*history)[dataName] = dataNameHistory;
    PrefsManager::Save<AnalyticEventHistory>(prefsKey, history);
}

void PrefsAnalyticEventsStorage::SaveSentEventIds(const std::set<std::string>& sentEventIds) {
    // The set is copied into a shared object of its own, so later changes by the caller do not
    // reach what PrefsManager was given.
    PrefsManager::Save<std::set<std::string>>(sentEventIdsKey, std::make_shared<const std::set<std::string>>(sentEventIds));
}

}  // namespace Tarnwick
