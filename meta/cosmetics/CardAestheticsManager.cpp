/*
 * Forwards card-back questions and choices to a single cosmetics controller and announces changes
 * of the choice through NotificationManager. Initialize has to run first: it builds the controller
 * from its data row and subscribes the announcement to it, and calls that go through Controller
 * throw until then. A choice travels from SetCard into the controller, which saves it and calls
 * back into OnCardChanged, then into the handlers the views subscribed.
 */
#include "meta/cosmetics/CardAestheticsManager.h"

#include <stdexcept>
#include <utility>

#include "foundation/core/GameSystems.h"
#include "foundation/core/NotificationManager.h"
#include "rules/data/IGameData.h"

namespace Tarnwick {

using Spades::GameCosmetics::UnlockableCosmeticsController;

CardAestheticsManager::CardAestheticsManager() : CardAestheticsManager(GameSystems::Get<IGameData>()) {}

CardAestheticsManager::CardAestheticsManager(std::shared_ptr<IGameData> gameData) : _gameData(std::move(gameData)) {
    // The default constructor delegates here, so this check covers both ways of building the
    // manager.
    if (!_gameData) throw std::invalid_argument("CardAestheticsManager needs the game data");
}

void CardAestheticsManager::Initialize() { Initialize(UnlockableCosmeticsController::Services::FromGameSystems()); }

void CardAestheticsManager::Initialize(UnlockableCosmeticsController::Services services) {
    if (_initializeRan) throw std::logic_error("CardAestheticsManager::Initialize ran twice");
    // Set before the row is looked up, so a missing row also counts as a run: a second call
    // throws, and Controller can name the right cause in its message.
    _initializeRan = true;
    const auto row = _gameData->GetData<UnlockableCosmeticsController::Parameters>(ControllerParametersDataName);
    if (!row) return;
    _unlockableCosmeticsController = std::make_unique<UnlockableCosmeticsController>(
        *row, std::string(ControllerCosmeticType), std::move(services));
    // Subscribed before any view can be, so the selection is posted before the pictures change.
    _controllerSubscription = _unlockableCosmeticsController->SubscribeCurrentValueChanged(
        [this](const DisplayDataPtr& displayData) { OnCardChanged(displayData); });
}

UnlockableCosmeticsController& CardAestheticsManager::Controller() {
    if (!_unlockableCosmeticsController) {
        throw std::logic_error(std::string("CardAestheticsManager has no controller: ") +
                               (_initializeRan ? "the row [cardBacks] is missing" : "Initialize has not run"));
    }
    return *_unlockableCosmeticsController;
}

ICardAestheticsManager::DisplayDataPtr CardAestheticsManager::GetCard() { return Controller().GetCurrentItem(); }

std::vector<ICardAestheticsManager::DisplayDataPtr> CardAestheticsManager::GetAllCards() {
    return Controller().GetAllItems();
}

bool CardAestheticsManager::IsUnlocked(const std::string& cardName) { return Controller().IsUnlocked(cardName); }

ICardAestheticsManager::DisplayDataPtr CardAestheticsManager::RandomlyUnlockNewCard() {
    return Controller().RandomlyUnlockNewItem();
}

void CardAestheticsManager::SetCard(const std::string& cardName) { Controller().SetCurrentItemName(cardName); }

std::int32_t CardAestheticsManager::GetNumLocked() { return Controller().GetNumLocked(); }

bool CardAestheticsManager::IsUnlockButtonEnabled() { return Controller().IsUnlockButtonEnabled(); }

// Throws without a controller, so a view cannot get in ahead of the manager's own handler.
Runtime::Subscription CardAestheticsManager::SubscribeCardAestheticsChanged(CurrentValueChanged handler) {
    return Controller().SubscribeCurrentValueChanged(std::move(handler));
}

// Ends the subscription without going through Controller, so it does not throw when there is none.
void CardAestheticsManager::UnsubscribeCardAestheticsChanged(Runtime::Subscription& subscription) {
    subscription.Unsubscribe();
}

void CardAestheticsManager::OnCardChanged(const DisplayDataPtr& displayData) {
    // The display data is null for a name without a display row. The controller has already
    // switched to the new name when it calls back, so asking it still gives the right id.
    const std::string name = displayData ? displayData->name : Controller().CurrentItemName();
    _setCardContext->Clear();
    _setCardContext->Set(IdKey, name);
    _setCardContext->Set(UnlockMethodKey, Controller().GetUnlockMethod(name));
    NotificationManager::Post(this, std::string(SelectionNotification), _setCardContext);
}

}  // namespace Tarnwick
