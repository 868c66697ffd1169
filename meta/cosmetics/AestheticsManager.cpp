/*
 * Holds the template's member definitions and instantiates them for the card and table interfaces.
 * Initialize reads the kind's row, builds the controller and subscribes OnChanged to it; from then
 * on each change of the current choice is turned into a notification. Controller() is the guarded
 * way to the controller and throws until Initialize has succeeded.
 */
#include "meta/cosmetics/AestheticsManager.h"

#include <stdexcept>
#include <utility>

#include "foundation/core/GameSystems.h"
#include "foundation/core/NotificationManager.h"
#include "rules/data/IGameData.h"

namespace Tarnwick {

template <class Interface>
AestheticsManager<Interface>::AestheticsManager(const AestheticsKind& kind)
    : AestheticsManager(kind, GameSystems::Get<IGameData>()) {}

// The kind is kept by reference, so it must outlive the manager.
template <class Interface>
AestheticsManager<Interface>::AestheticsManager(const AestheticsKind& kind, std::shared_ptr<IGameData> gameData)
    : _kind(kind), _gameData(std::move(gameData)) {
    if (!_gameData) throw std::invalid_argument(std::string(_kind.managerName) + " needs the game data");
}

template <class Interface>
void AestheticsManager<Interface>::Initialize() {
    Initialize(Controller_t::Services::FromGameSystems());
}

template <class Interface>
void AestheticsManager<Interface>::Initialize(typename Controller_t::Services services) {
    if (_initializeRan) throw std::logic_error(std::string(_kind.managerName) + "::Initialize ran twice");
    // Set before the row is looked up, so a run that finds no row counts too and cannot be
    // repeated.
    _initializeRan = true;
    const auto row = _gameData->GetData<Controller_t::Parameters>(_kind.controllerParametersDataName);
    if (!row) return;
    _unlockableCosmeticsController =
        std::make_unique<Controller_t>(*row, std::string(_kind.controllerCosmeticType), std::move(services));
    // Subscribed before any view can be, so the selection is posted before the pictures change.
    _controllerSubscription = _unlockableCosmeticsController->SubscribeCurrentValueChanged(
        [this](const DisplayDataPtr& displayData) { OnChanged(displayData); });
}

template <class Interface>
typename AestheticsManager<Interface>::Controller_t& AestheticsManager<Interface>::Controller() {
    // The remembered run tells the two causes apart in the error text: a missing row or a missing
    // call.
    if (!_unlockableCosmeticsController) {
        throw std::logic_error(std::string(_kind.managerName) + " has no controller: " +
                               (_initializeRan
                                    ? "the row [" + std::string(_kind.controllerParametersDataName) + "] is missing"
                                    : std::string("Initialize has not run")));
    }
    return *_unlockableCosmeticsController;
}

template <class Interface>
void AestheticsManager<Interface>::OnChanged(const DisplayDataPtr& displayData) {
    // A change may arrive without display data; the name then comes from the controller.
    const std::string name = displayData ? displayData->name : Controller().CurrentItemName();
    // An observer that keeps this context will see its contents replaced by the next post.
    _selectionContext->Clear();
    _selectionContext->Set(_kind.idKey, name);
    _selectionContext->Set(_kind.unlockMethodKey, Controller().GetUnlockMethod(name));
    NotificationManager::Post(this, std::string(_kind.selectionNotification), _selectionContext);
}

// The header declares these instantiations extern, so a further interface needs its own line here.
template class AestheticsManager<ICardAestheticsManager>;
template class AestheticsManager<ITableAestheticsManager>;

}  // namespace Tarnwick
