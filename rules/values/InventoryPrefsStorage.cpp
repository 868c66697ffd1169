/*
 * Mirrors the inventory's lists in one shared map and writes that map as a whole to the
 * preferences. Until Load settles, changes are applied to the map, also queued in `_heldBack`, and
 * their write is postponed. Load then puts the stored lists in the map, replays the queue on top
 * and lets Settle make up for the postponed write. Without this, an early change would overwrite
 * the stored items before they were read.
 */
#include "rules/values/InventoryPrefsStorage.h"

#include <optional>
#include <stdexcept>
#include <utility>
#include <variant>

#include "foundation/core/JsonExtensions.h"
#include "foundation/core/PrefsManager.h"
#include "foundation/platform/LoggerFallback.h"
#include "runtime/json/JsonError.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/UnreadableEntry.h"
#include "runtime/util/SaturatingMath.h"

namespace Tarnwick {

namespace {

using Runtime::SaturatingAdd;
using Runtime::SaturatingSubtract;
}  // namespace

// Missing entries are filled in at 0: a change at index 2 of an unknown type creates entries 0, 1
// and 2 and alters only the last.
void InventoryPrefsStorage::Apply(const Change& change) {
    auto list = lazyBlob->find(change.type);
    if (list == lazyBlob->end()) list = lazyBlob->emplace(change.type, std::vector<InventoryItem>{}).first;
    auto& entries = list->second;
    while (entries.size() <= static_cast<std::size_t>(change.index)) entries.push_back({change.type, 0});
    auto& entry = entries[static_cast<std::size_t>(change.index)];
    entry = InventoryItem{change.type, SaturatingAdd(entry.amount, change.amountChange)};
}

void InventoryPrefsStorage::ItemChange(std::string_view type, std::int32_t index, std::int64_t amountChange,
                                       std::string_view /*playerId*/) {
    if (index < 0)
        throw std::invalid_argument("Inventory storage change of [" + std::string(type) + "] at negative index " +
                                    std::to_string(index));
    // Applied at once and queued as well, because Load replaces the lists with the stored ones and
    // has to repeat the change there.
    Change change{std::string(type), index, amountChange};
    Apply(change);
    if (!_loaded) _heldBack.push_back(std::move(change));
    SaveAll();
}

void InventoryPrefsStorage::SaveAll() {
    if (!_loaded) {
        _writeHeldBack = true;
        return;
    }
    // Passes on the map itself, not a copy, so changes made before a queued write runs are part of
    // it.
    PrefsManager::Save(PrefsKey, std::shared_ptr<const InventoryItemsByType>(lazyBlob));
}

// `_loaded` has to be set first, or SaveAll would merely postpone the write again.
void InventoryPrefsStorage::Settle() {
    _loaded = true;
    _heldBack.clear();
    if (std::exchange(_writeHeldBack, false)) SaveAll();
}

void InventoryPrefsStorage::KeepUnreadable(const Runtime::KeyValue& entry, const std::string& detail) {
    const auto kept = Runtime::UnreadableEntry::Keep(Runtime::KeyValueStore::Shared(),
                                                     Runtime::UnreadableEntry::BackupKeyOf(PrefsKey), entry);
    const std::string message = "The stored inventory under [" + std::string(PrefsKey) + "] could not be read (" +
                                detail + "); starting without the stored items, the unreadable text is kept under [" +
                                kept.key + "]" + (kept.durable ? "" : ", not yet saved");
    LoggerFallback::LogError(message, LogCategory);
}

Runtime::Task<InventoryItemsByType> InventoryPrefsStorage::Load(std::string /*playerId*/) {
    const std::optional<Runtime::KeyValue> stored = Runtime::KeyValueStore::Shared().Find(PrefsKey);
    if (stored) {
        std::optional<std::string> unreadable;
        if (const auto* text = std::get_if<std::string>(&*stored)) {
            try {
                auto parse = JsonExtensions::FromJsonAsync<InventoryItemsByType>(*text, PrefsKey);
                auto parsed = co_await parse;
                // Filled in place: a write already queued refers to this very object.
                *lazyBlob = std::move(parsed);
                // With 100 stored and 5 added before the load, the list showed 5, then 100, and
                // the replay makes it 105. Changes that arrive during the await above are in the
                // queue too.
                for (const auto& change : _heldBack) Apply(change);
            } catch (const Runtime::JsonError& error) {
                unreadable = error.what();
            } catch (...) {
                // Not the text's fault: the load fails, and what this run changes is kept from now on.
                Settle();
                throw;
            }
        } else {
            unreadable = "it is not a text";
        }
        // The lists stay as they are (at start, just the changes made so far): the first of them to be
        // written replaces the unreadable text, which is therefore kept aside first.
        if (unreadable) KeepUnreadable(*stored, *unreadable);
    }
    Settle();
    // Returns a copy, so the inventory's later changes reach this map only through ItemChange.
    co_return *lazyBlob;
}

}  // namespace Tarnwick
