#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "meta/cosmetics/AestheticsManager.h"
#include "meta/cosmetics/ICardAestheticsManager.h"

namespace Tarnwick {

// The card backs: one controller configured by the row "cardBacks". Every change of the current choice
// posts "CardSelection" with {"cardId", "cardUnlockMethod"} before the views subscribed later hear of it.
// Registered at start-up without a controller; Initialize builds it once the game data, the inventory
// and the conditions are loaded. Main thread only.
class CardAestheticsManager final : public AestheticsManager<ICardAestheticsManager> {
public:
    static constexpr std::string_view ControllerParametersDataName = "cardBacks";
    static constexpr std::string_view ControllerCosmeticType = "cardBack";
    static constexpr std::string_view SelectionNotification = "CardSelection";
    static constexpr std::string_view IdKey = "cardId";
    static constexpr std::string_view UnlockMethodKey = "cardUnlockMethod";
    static constexpr AestheticsKind Kind{
        "CardAestheticsManager", ControllerParametersDataName, ControllerCosmeticType, SelectionNotification, IdKey,
        UnlockMethodKey};

    // Takes the game data from the service locator.
    CardAestheticsManager() : AestheticsManager(Kind) {}
    // Throws std::invalid_argument for a missing game data.
    explicit CardAestheticsManager(std::shared_ptr<IGameData> gameData)
        : AestheticsManager(Kind, std::move(gameData)) {}

    DisplayDataPtr GetCard() override { return Controller().GetCurrentItem(); }
    std::vector<DisplayDataPtr> GetAllCards() override { return Controller().GetAllItems(); }
    bool IsUnlocked(const std::string& cardName) override { return Controller().IsUnlocked(cardName); }
    DisplayDataPtr RandomlyUnlockNewCard() override { return Controller().RandomlyUnlockNewItem(); }
    void SetCard(const std::string& cardName) override { Controller().SetCurrentItemName(cardName); }
    std::int32_t GetNumLocked() override { return Controller().GetNumLocked(); }
    bool IsUnlockButtonEnabled() override { return Controller().IsUnlockButtonEnabled(); }
    Runtime::Subscription SubscribeCardAestheticsChanged(CurrentValueChanged handler) override {
        return SubscribeChanged(std::move(handler));
    }
    void UnsubscribeCardAestheticsChanged(Runtime::Subscription& subscription) override {
        UnsubscribeChanged(subscription);
    }
};

}  // namespace Tarnwick
