#include "rules/values/InventoryPrefsStorage.h"

#include <stdexcept>
#include <utility>

#include "foundation/core/JsonExtensions.h"
#include "foundation/core/PrefsManager.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/util/SaturatingMath.h"

namespace Tarnwick {

namespace {

using Runtime::SaturatingAdd;
using Runtime::SaturatingSubtract;
}  // namespace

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
    PrefsManager::Save(PrefsKey, std::shared_ptr<const InventoryItemsByType>(lazyBlob));
}

Runtime::Task<InventoryItemsByType> InventoryPrefsStorage::Load(std::string /*playerId*/) {
    auto& store = Runtime::KeyValueStore::Shared();
    if (store.HasKey(PrefsKey)) {
        try {
            auto parse = JsonExtensions::FromJsonAsync<InventoryItemsByType>(store.GetString(PrefsKey));
            auto parsed = co_await parse;
            // Filled in place: a write already queued refers to this very object.
            *lazyBlob = std::move(parsed);
            for (const auto& change : _heldBack) Apply(change);
        } catch (...) {
            // Unreadable: the load fails, and what this run changes is kept from now on.
            _loaded = true;
            _heldBack.clear();
            if (std::exchange(_writeHeldBack, false)) SaveAll();
            throw;
        }
    }
    _loaded = true;
    _heldBack.clear();
    if (std::exchange(_writeHeldBack, false)) SaveAll();
    co_return *lazyBlob;
}

}  // namespace Tarnwick
