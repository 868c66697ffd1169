/*
 * Stands in for a real inventory storage: each call only writes a log line, and Load completes
 * with an empty map, so an inventory loading from it starts with no items.
 */
#include "rules/values/InventoryDummyStorage.h"

#include <stdexcept>

#include <fmt/format.h>

namespace Tarnwick {

// The logger is checked here once, because the other methods use it without a test.
InventoryDummyStorage::InventoryDummyStorage(std::shared_ptr<IDebug> debug) : _debug(std::move(debug)) {
    if (!_debug) throw std::invalid_argument("InventoryDummyStorage needs a logger");
}

Runtime::Task<InventoryItemsByType> InventoryDummyStorage::Load(std::string /*playerId*/) {
    _debug->Log("Dummy Inventory Storage loaded nothing! but it was successful ;)", debugCategory);
    co_return InventoryItemsByType{};
}

// Accepts whatever index it is given, negative ones included, since no list is behind it.
void InventoryDummyStorage::ItemChange(std::string_view type, std::int32_t index, std::int64_t amountChange,
                                       std::string_view playerId) {
    _debug->Log(fmt::format("[{0}] at index [{1}] for Player [{2}] change: {3}", type, index, playerId, amountChange),
                debugCategory);
}

void InventoryDummyStorage::SaveAll() {
    _debug->Log("Pretend Saving Inventory! but not actually, cause we're just an empty dummy", debugCategory);
}

}  // namespace Tarnwick
