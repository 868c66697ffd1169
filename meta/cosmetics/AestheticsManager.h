#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "foundation/core/Context.h"
#include "meta/cosmetics/ICardAestheticsManager.h"
#include "meta/cosmetics/ITableAestheticsManager.h"
#include "meta/cosmetics/UnlockableCosmeticsController.h"
#include "runtime/core/Subscription.h"

namespace Tarnwick {

class IGameData;

// The words that tell one single-choice cosmetic kind from another: the game-data row that configures
// its controller, the cosmetic word the controller is built with, and the notification (with its two
// keys) posted for every change of the current choice. `managerName` opens the manager's error texts.
struct AestheticsKind {
    std::string_view managerName;
    std::string_view controllerParametersDataName;
    std::string_view controllerCosmeticType;
    std::string_view selectionNotification;
    std::string_view idKey;
    std::string_view unlockMethodKey;
};

// What the card-back and table-back managers share: one controller built from the kind's row, and a
// post of the kind's selection notification, from the manager itself, on every change of the current
// choice before the views subscribed later hear of it. `Interface` is the manager's service interface;
// the manager names its operations and forwards each to `Controller()`. Main thread only.
template <class Interface>
class AestheticsManager : public Interface {
public:
    using DisplayDataPtr = typename Interface::DisplayDataPtr;
    using CurrentValueChanged = typename Interface::CurrentValueChanged;
    using Controller_t = Spades::GameCosmetics::UnlockableCosmeticsController;

    // Builds the controller with its services from the service locator. A missing row is logged by
    // the game data and leaves the manager without a controller. Running it twice is a programming
    // error (std::logic_error).
    void Initialize();
    void Initialize(Controller_t::Services services);
    bool IsInitialized() const { return _unlockableCosmeticsController != nullptr; }

    // The controller, for the picker. Throws std::logic_error before a successful Initialize.
    Controller_t& Controller();

protected:
    // Takes the game data from the service locator.
    explicit AestheticsManager(const AestheticsKind& kind);
    // Throws std::invalid_argument for a missing game data.
    AestheticsManager(const AestheticsKind& kind, std::shared_ptr<IGameData> gameData);

    Runtime::Subscription SubscribeChanged(CurrentValueChanged handler) {
        return Controller().SubscribeCurrentValueChanged(std::move(handler));
    }
    static void UnsubscribeChanged(Runtime::Subscription& subscription) { subscription.Unsubscribe(); }

private:
    void OnChanged(const DisplayDataPtr& displayData);

    const AestheticsKind& _kind;
    std::shared_ptr<IGameData> _gameData;
    std::unique_ptr<Controller_t> _unlockableCosmeticsController;
    bool _initializeRan = false;
    // One dictionary reused for every post.
    ContextPtr _selectionContext = MakeContext();
    Runtime::Subscription _controllerSubscription;
};

extern template class AestheticsManager<ICardAestheticsManager>;
extern template class AestheticsManager<ITableAestheticsManager>;

}  // namespace Tarnwick
