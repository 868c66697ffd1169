#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/core/Context.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

namespace Runtime {
class Dropdown;
}

namespace Tarnwick {
class IInventory;
}

namespace Tarnwick::Spades {

class AvatarWidget;

// A hand-made test scene's buttons: one unit of `item` in or out of the inventory, announced as unlock
// listeners expect ("InventoryAdded" / "InventoryRemoved" with "UnlockableType").
class InventoryAddRemoveTest : public Runtime::Component {
public:
    static constexpr std::string_view AddedNotification = "InventoryAdded";
    static constexpr std::string_view RemovedNotification = "InventoryRemoved";
    static constexpr std::string_view UnlockableTypeKey = "UnlockableType";

    std::string item;

    void AddItem();
    void RemoveItem();

protected:
    Runtime::Task<> Start() override;

private:
    void Announce(std::string_view notification);

    std::shared_ptr<IInventory> _inventory;
    ContextPtr manualTestInventoryEvents = MakeContext();
};

// Plays a seat's nil-bid win or bust on its avatar widget without a game: the nil icon opens at once,
// the presentation follows a second later. Each press starts a sequence of its own.
class TestNilBid : public Runtime::Component {
public:
    static constexpr int PresentationDelayMilliseconds = 1000;

    Runtime::Ref<AvatarWidget> playerAvatarWidget;         // seat 0
    Runtime::Ref<AvatarWidget> partnerAvatarWidget;        // seat 2
    Runtime::Ref<AvatarWidget> leftOpponentAvatarWidget;   // seat 1
    Runtime::Ref<AvatarWidget> rightOpponentAvatarWidget;  // seat 3
    Runtime::Ref<Runtime::Dropdown> playerSelector;        // the seat, 0 to 3
    Runtime::Ref<Runtime::Dropdown> actionSelector;        // 0 nil bid won, 1 nil bid bust

    std::int32_t CurrentPlayer() const { return currentPlayer; }
    std::int32_t CurrentAction() const { return currentAction; }

    // The seat's widget; null for any other index.
    AvatarWidget* WidgetOfSeat(std::int32_t seat) const;
    void OnButtonClick();

protected:
    Runtime::Task<> Start() override;

private:
    Runtime::Task<> PlaySequence(std::int32_t seat, std::int32_t action);

    std::int32_t currentPlayer = 0;
    std::int32_t currentAction = 0;
};

}  // namespace Tarnwick::Spades
