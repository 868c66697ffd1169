#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/Context.h"
#include "meta/cosmetics/ITableAestheticsManager.h"
#include "meta/cosmetics/UnlockableCosmeticsController.h"

namespace Tarnwick {

class IGameData;

// The table backs: one controller configured by the row "tableBacks". Every change of the current choice
// posts "TableSelection" with {"tableId", "tableUnlockMethod"} before the views subscribed later hear of it.
// Registered at start-up without a controller; Initialize builds it once the game data, the inventory
// and the conditions are loaded. Main thread only.
class TableAestheticsManager final : public ITableAestheticsManager {
public:
    static constexpr std::string_view ControllerParametersDataName = "tableBacks";
    static constexpr std::string_view ControllerCosmeticType = "table";
    static constexpr std::string_view SelectionNotification = "TableSelection";
    static constexpr std::string_view IdKey = "tableId";
    static constexpr std::string_view UnlockMethodKey = "tableUnlockMethod";

    // Takes the game data from the service locator.
    TableAestheticsManager();
    // Throws std::invalid_argument for a missing game data.
    explicit TableAestheticsManager(std::shared_ptr<IGameData> gameData);

    // Builds the controller with its services from the service locator. A missing row is logged by
    // the game data and leaves the manager without a controller. Running it twice is a programming
    // error (std::logic_error).
    void Initialize();
    void Initialize(Spades::GameCosmetics::UnlockableCosmeticsController::Services services);
    bool IsInitialized() const { return _unlockableCosmeticsController != nullptr; }

    Runtime::Subscription SubscribeTableAestheticsChanged(CurrentValueChanged handler) override;
    void UnsubscribeTableAestheticsChanged(Runtime::Subscription& subscription) override;
    DisplayDataPtr GetTable() override;
    std::vector<DisplayDataPtr> GetAllTables() override;
    bool IsUnlocked(const std::string& tableName) override;
    DisplayDataPtr RandomlyUnlockNewTable() override;
    void SetTable(const std::string& tableName) override;
    std::int32_t GetNumLocked() override;
    bool IsUnlockButtonEnabled() override;

    // The controller, for the picker. Throws std::logic_error before a successful Initialize.
    Spades::GameCosmetics::UnlockableCosmeticsController& Controller();

private:
    void OnTableChanged(const DisplayDataPtr& displayData);

    std::shared_ptr<IGameData> _gameData;
    std::unique_ptr<Spades::GameCosmetics::UnlockableCosmeticsController> _unlockableCosmeticsController;
    bool _initializeRan = false;
    // One dictionary reused for every post.
    ContextPtr _setTableContext = MakeContext();
    Runtime::Subscription _controllerSubscription;
};

}  // namespace Tarnwick
