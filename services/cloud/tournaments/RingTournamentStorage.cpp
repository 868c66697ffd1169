/*
 * Holds the tournament state in memory and mirrors it as a single JSON text in the shared
 * key-value store. Every change rewrites the whole text, so Load has to run before the first
 * change, or the records stored earlier are overwritten.
 */
#include "services/cloud/tournaments/RingTournamentStorage.h"

#include <exception>
#include <utility>

#include "runtime/json/JsonSerializer.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/store/KeyValueStore.h"

namespace OrrenvaleSDK::Services::Tournament {

void RingTournamentStorage::Load() {
    auto& store = Runtime::KeyValueStore::Shared();
    if (!store.HasKey(StorageKey)) return;
    try {
        _state = Runtime::JsonSerializer::Read<SavedState>(store.GetString(StorageKey), Runtime::JsonProfile::Plain,
                                                           std::string(StorageKey));
    } catch (const std::exception& e) {
        // Matters when Load runs on an object that already holds state: the failed read assigned
        // nothing, so the old records would otherwise stay.
        _state = SavedState();
        Runtime::PlatformLog::Error("RingTournamentStorage: the stored \"" + std::string(StorageKey) +
                                    "\" does not read and is ignored: " + e.what());
    }
}

void RingTournamentStorage::AddRecord(Record record) {
    _state.records.push_back(std::move(record));
    Write(true);
}

void RingTournamentStorage::SetCurrent(Record record) {
    _state.current = std::move(record);
    Write(true);
}

void RingTournamentStorage::SetDisplayName(std::string name) {
    _state.displayName = std::move(name);
    Write(true);
}

void RingTournamentStorage::ClearCurrent() {
    _state.current.reset();
    // Passing false sets the new text in the store but skips its Save.
    Write(false);
}

void RingTournamentStorage::Write(bool commit) const {
    auto& store = Runtime::KeyValueStore::Shared();
    store.SetString(StorageKey, Runtime::JsonSerializer::Write(_state, Runtime::JsonProfile::Plain));
    if (commit) store.Save();
}

}  // namespace OrrenvaleSDK::Services::Tournament
