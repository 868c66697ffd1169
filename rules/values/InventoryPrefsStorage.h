#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rules/values/IInventoryStorage.h"
#include "runtime/store/IKeyValueStore.h"

namespace Tarnwick {

// The inventory storage of the game: the item lists as one JSON object under "localInventory", written
// through the PrefsManager queue. It applies each change exactly as the inventory does (entries are
// kept, also at 0, so entry indices always mean the same entry on both sides).
//
// The whole object is written at once, so one written before the stored one was read would replace
// the player's inventory with the few changes made so far. Changes made before the first load are
// therefore held back and applied on top of what was loaded; from then on every change writes.
class InventoryPrefsStorage final : public IInventoryStorage {
public:
    static constexpr std::string_view PrefsKey = "localInventory";
    static constexpr std::string_view LogCategory = "Inventory";

    // Parsed on a worker thread. Gives a copy of the stored lists with the held-back changes applied.
    // A stored text that cannot be read is kept under "localInventory.unreadable" (".2", ".3"… when an
    // earlier one is kept there), logged as an error, and the lists stay as they were: empty at start,
    // with the changes made so far. Only other failures fail the task.
    Runtime::Task<InventoryItemsByType> Load(std::string playerId) override;
    // Throws std::invalid_argument for a negative index. The player id is not used.
    void ItemChange(std::string_view type, std::int32_t index, std::int64_t amountChange, std::string_view playerId) override;
    void SaveAll() override;

    const InventoryItemsByType& Items() const { return *lazyBlob; }

private:
    struct Change {
        std::string type;
        std::int32_t index;
        std::int64_t amountChange;
    };

    void Apply(const Change& change);
    // After a load, read or not: changes write at once from now on, the held-back ones first.
    void Settle();
    void KeepUnreadable(const Runtime::KeyValue& entry, const std::string& detail);

    // One object for the whole run: a queued write refers to it and writes what it holds at the flush.
    std::shared_ptr<InventoryItemsByType> lazyBlob = std::make_shared<InventoryItemsByType>();
    std::vector<Change> _heldBack;
    bool _loaded = false;
    bool _writeHeldBack = false;
};

}  // namespace Tarnwick
