#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/Context.h"
#include "meta/cosmetics/ICardAestheticsManager.h"
#include "meta/cosmetics/UnlockableCosmeticsController.h"

namespace Tarnwick {

class IGameData;

// The card backs: one controller configured by the row "cardBacks". Every change of the current choice
// posts "CardSelection" with {"cardId", "cardUnlockMethod"} before the views subscribed later hear of it.
// Registered at start-up without a controller; Initialize builds it once the game data, the inventory
// and the conditions are loaded. Main thread only.
class CardAestheticsManager final : public ICardAestheticsManager {
public:
    static constexpr std::string_view ControllerParametersDataName = "cardBacks";
    static constexpr std::string_view ControllerCosmeticType = "cardBack";
    static constexpr std::string_view SelectionNotification = "CardSelection";
    static constexpr std::string_view IdKey = "cardId";
    static constexpr std::string_view UnlockMethodKey = "cardUnlockMethod";

    // Takes the game data from the service locator.
    CardAestheticsManager();
    // Throws std::invalid_argument for a missing game data.
    explicit CardAestheticsManager(std::shared_ptr<IGameData> gameData);

    // Builds the controller with its services from the service locator. A missing row is logged by
    // the game data and leaves the manager without a controller. Running it twice is a programming
    // error (std::logic_error).
    void Initialize();
    void Initialize(Spades::GameCosmetics::UnlockableCosmeticsController::Services services);
    bool IsInitialized() const { return _unlockableCosmeticsController != nullptr; }

    DisplayDataPtr GetCard() override;
    std::vector<DisplayDataPtr> GetAllCards() override;
    bool IsUnlocked(const std::string& cardName) override;
    DisplayDataPtr RandomlyUnlockNewCard() override;
    void SetCard(const std::string& cardName) override;
    std::int32_t GetNumLocked() override;
    bool IsUnlockButtonEnabled() override;
    Runtime::Subscription SubscribeCardAestheticsChanged(CurrentValueChanged handler) override;
    void UnsubscribeCardAestheticsChanged(Runtime::Subscription& subscription) override;

    // The controller, for the picker. Throws std::logic_error before a successful Initialize.
    Spades::GameCosmetics::UnlockableCosmeticsController& Controller();

private:
    void OnCardChanged(const DisplayDataPtr& displayData);

    std::shared_ptr<IGameData> _gameData;
    std::unique_ptr<Spades::GameCosmetics::UnlockableCosmeticsController> _unlockableCosmeticsController;
    bool _initializeRan = false;
    // One dictionary reused for every post.
    ContextPtr _setCardContext = MakeContext();
    Runtime::Subscription _controllerSubscription;
};

}  // namespace Tarnwick
