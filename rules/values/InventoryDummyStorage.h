#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "foundation/core/IDebug.h"
#include "rules/values/IInventoryStorage.h"

namespace Tarnwick {

// Keeps nothing and says so in the log.
class InventoryDummyStorage final : public IInventoryStorage {
public:
    static constexpr std::string_view debugCategory = "InventoryDummyStorage";

    // Throws std::invalid_argument without a logger.
    explicit InventoryDummyStorage(std::shared_ptr<IDebug> debug);

    Runtime::Task<InventoryItemsByType> Load(std::string playerId) override;
    void ItemChange(std::string_view type, std::int32_t index, std::int64_t amountChange, std::string_view playerId) override;
    void SaveAll() override;

private:
    std::shared_ptr<IDebug> _debug;
};

}  // namespace Tarnwick
