#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "meta/cosmetics/AestheticsManager.h"
#include "meta/cosmetics/ITableAestheticsManager.h"

namespace Tarnwick {

// The table backs: one controller configured by the row "tableBacks". Every change of the current choice
// posts "TableSelection" with {"tableId", "tableUnlockMethod"} before the views subscribed later hear of it.
// Registered at start-up without a controller; Initialize builds it once the game data, the inventory
// and the conditions are loaded. Main thread only.
class TableAestheticsManager final : public AestheticsManager<ITableAestheticsManager> {
public:
    static constexpr std::string_view ControllerParametersDataName = "tableBacks";
    static constexpr std::string_view ControllerCosmeticType = "table";
    static constexpr std::string_view SelectionNotification = "TableSelection";
    static constexpr std::string_view IdKey = "tableId";
    static constexpr std::string_view UnlockMethodKey = "tableUnlockMethod";
    static constexpr AestheticsKind Kind{
        "TableAestheticsManager", ControllerParametersDataName, ControllerCosmeticType, SelectionNotification, IdKey,
        UnlockMethodKey};

    // Takes the game data from the service locator.
    TableAestheticsManager() : AestheticsManager(Kind) {}
    // Throws std::invalid_argument for a missing game data.
    explicit TableAestheticsManager(std::shared_ptr<IGameData> gameData)
        : AestheticsManager(Kind, std::move(gameData)) {}

    Runtime::Subscription SubscribeTableAestheticsChanged(CurrentValueChanged handler) override {
        return SubscribeChanged(std::move(handler));
    }
    void UnsubscribeTableAestheticsChanged(Runtime::Subscription& subscription) override {
        UnsubscribeChanged(subscription);
    }
    DisplayDataPtr GetTable() override { return Controller().GetCurrentItem(); }
    std::vector<DisplayDataPtr> GetAllTables() override { return Controller().GetAllItems(); }
    bool IsUnlocked(const std::string& tableName) override { return Controller().IsUnlocked(tableName); }
    DisplayDataPtr RandomlyUnlockNewTable() override { return Controller().RandomlyUnlockNewItem(); }
    void SetTable(const std::string& tableName) override { Controller().SetCurrentItemName(tableName); }
    std::int32_t GetNumLocked() override { return Controller().GetNumLocked(); }
    bool IsUnlockButtonEnabled() override { return Controller().IsUnlockButtonEnabled(); }
};

}  // namespace Tarnwick
