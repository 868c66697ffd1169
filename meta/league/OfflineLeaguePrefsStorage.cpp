/*
 * Stores the whole league season as one JSON entry and reads it back. Load ends in one of three
 * ways: a new record for an absent key, the parsed season, or a new record after the unreadable
 * entry was put aside and logged. Save replaces the entry and flushes the store before it returns.
 */
#include "meta/league/OfflineLeaguePrefsStorage.h"

#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "foundation/core/JsonExtensions.h"
#include "foundation/platform/LoggerFallback.h"
#include "runtime/json/JsonError.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/UnreadableEntry.h"
#include "runtime/time/WallClock.h"

namespace Tarnwick {

namespace {

// Takes the whole entry and not just a text, because a value of another type is also kept.
void KeepUnreadable(const Runtime::KeyValue& entry, const std::string& detail) {
    const std::string key(OfflineLeaguePrefsStorage::PrefsKey);
    const auto kept = Runtime::UnreadableEntry::Keep(Runtime::KeyValueStore::Shared(),
                                                     Runtime::UnreadableEntry::BackupKeyOf(key), entry);
    LoggerFallback::LogError("The stored league under [" + key + "] could not be read (" + detail +
                                 "); starting a new season, the unreadable text is kept under [" + kept.key + "]" +
                                 (kept.durable ? "" : ", not yet saved"),
                             OfflineLeaguePrefsStorage::LogCategory);
}

}  // namespace

IOfflineLeagueStorage::StoredOfflineLeague OfflineLeaguePrefsStorage::NewRecord() {
    StoredOfflineLeague record;
    // Every time the league keeps is local, the first one included.
    record.startTimeStamp = Runtime::WallClock::Current()->Now();
    // Copied from the first time stamp, not read from the clock again, so the two are exactly
    // equal.
    record.lastPlayerRankChange = record.startTimeStamp;
    return record;
}

Runtime::Task<IOfflineLeagueStorage::StoredOfflineLeague> OfflineLeaguePrefsStorage::Load() {
    const std::optional<Runtime::KeyValue> stored = Runtime::KeyValueStore::Shared().Find(PrefsKey);
    if (!stored) co_return NewRecord();
    std::optional<std::string> unreadable;
    // The pointer refers into the local optional, which lives in the coroutine frame and so stays
    // valid across the await below.
    if (const auto* text = std::get_if<std::string>(&*stored)) {
        try {
            auto parse = JsonExtensions::FromJsonAsync<StoredOfflineLeague>(*text, PrefsKey);
            StoredOfflineLeague parsed = co_await parse;
            // Null entries in the stored array are dropped here, so the loaded season holds no
            // null participants.
            std::erase(parsed.participants, nullptr);
            co_return parsed;
        } catch (const Runtime::JsonError& error) {
            // Only JSON errors count as unreadable data; another exception passes on to the
            // awaiting caller and no backup is made.
            unreadable = error.what();
        }
    } else {
        unreadable = "it is not a text";
    }
    KeepUnreadable(*stored, *unreadable);
    co_return NewRecord();
}

void OfflineLeaguePrefsStorage::Save(const StoredOfflineLeague& storedData) {
    auto& store = Runtime::KeyValueStore::Shared();
    store.SetString(PrefsKey, JsonExtensions::ToJson(storedData));
    store.Save();
}

}  // namespace Tarnwick
