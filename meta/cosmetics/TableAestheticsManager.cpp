/*
 * Puts the table backs in front of a cosmetics controller that does the real work, and adds a
 * notification when the choice changes. The controller exists only after Initialize has found the
 * data row; Controller guards access to it and throws otherwise. SetTable leads into the
 * controller, whose change event comes back to OnTableChanged, where the id and the unlock method
 * are put into one shared dictionary and posted.
 */
#include "meta/cosmetics/TableAestheticsManager.h"

#include <stdexcept>
#include <utility>

#include "foundation/core/GameSystems.h"
#include "foundation/core/NotificationManager.h"
#include "rules/data/IGameData.h"

namespace Tarnwick {

using Spades::GameCosmetics::UnlockableCosmeticsController;

TableAestheticsManager::TableAestheticsManager() : TableAestheticsManager(GameSystems::Get<IGameData>()) {}

TableAestheticsManager::TableAestheticsManager(std::shared_ptr<IGameData> gameData) : _gameData(std::move(gameData)) {
    if (!_gameData) throw std::invalid_argument("TableAestheticsManager needs the game data");
}

void TableAestheticsManager::Initialize() { Initialize(UnlockableCosmeticsController::Services::FromGameSystems()); }

void TableAestheticsManager::Initialize(UnlockableCosmeticsController::Services services) {
    if (_initializeRan) throw std::logic_error("TableAestheticsManager::Initialize ran twice");
    _initializeRan = true;
    const auto row = _gameData->GetData<UnlockableCosmeticsController::Parameters>(ControllerParametersDataName);
    // No exception here: the game goes on without a controller, and the first call that needs one
    // throws from Controller.
    if (!row) return;
    _unlockableCosmeticsController = std::make_unique<UnlockableCosmeticsController>(
        *row, std::string(ControllerCosmeticType), std::move(services));
    // Subscribed before any view can be, so the selection is posted before the pictures change.
    _controllerSubscription = _unlockableCosmeticsController->SubscribeCurrentValueChanged(
        [this](const DisplayDataPtr& displayData) { OnTableChanged(displayData); });
}

UnlockableCosmeticsController& TableAestheticsManager::Controller() {
    // The flag separates a call made too early from a row that was looked up and not found.
    if (!_unlockableCosmeticsController) {
        throw std::logic_error(std::string("TableAestheticsManager has no controller: ") +
                               (_initializeRan ? "the row [tableBacks] is missing" : "Initialize has not run"));
    }
    return *_unlockableCosmeticsController;
}

Runtime::Subscription TableAestheticsManager::SubscribeTableAestheticsChanged(CurrentValueChanged handler) {
    return Controller().SubscribeCurrentValueChanged(std::move(handler));
}

void TableAestheticsManager::UnsubscribeTableAestheticsChanged(Runtime::Subscription& subscription) {
    subscription.Unsubscribe();
}

ITableAestheticsManager::DisplayDataPtr TableAestheticsManager::GetTable() { return Controller().GetCurrentItem(); }

std::vector<ITableAestheticsManager::DisplayDataPtr> TableAestheticsManager::GetAllTables() {
    return Controller().GetAllItems();
}

bool TableAestheticsManager::IsUnlocked(const std::string& tableName) { return Controller().IsUnlocked(tableName); }

// Grants the table but does not select it: the current choice stays, and nothing is posted until
// SetTable changes it.
ITableAestheticsManager::DisplayDataPtr TableAestheticsManager::RandomlyUnlockNewTable() {
    return Controller().RandomlyUnlockNewItem();
}

void TableAestheticsManager::SetTable(const std::string& tableName) { Controller().SetCurrentItemName(tableName); }

// Zero while the unlock switch is off, because the controller then counts every item as unlocked.
std::int32_t TableAestheticsManager::GetNumLocked() { return Controller().GetNumLocked(); }

bool TableAestheticsManager::IsUnlockButtonEnabled() { return Controller().IsUnlockButtonEnabled(); }

void TableAestheticsManager::OnTableChanged(const DisplayDataPtr& displayData) {
    const std::string name = displayData ? displayData->name : Controller().CurrentItemName();
    // The dictionary is a member filled again for the next post, so a receiver that needs the
    // values later has to copy them.
    _setTableContext->Clear();
    _setTableContext->Set(IdKey, name);
    _setTableContext->Set(UnlockMethodKey, Controller().GetUnlockMethod(name));
    NotificationManager::Post(this, std::string(SelectionNotification), _setTableContext);
}

}  // namespace Tarnwick
