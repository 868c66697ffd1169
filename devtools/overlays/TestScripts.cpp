/*
 * Drives two hand-made test scenes from their buttons. An inventory press changes the stock by one
 * unit and then posts the matching notification. The nil-bid part mirrors two dropdowns in fields,
 * checks them on a press, shows the nil icon and hands seat and action to a delayed sequence that
 * ends in the win or bust presentation.
 */
#include "devtools/overlays/TestScripts.h"

#include "foundation/core/GameSystems.h"
#include "foundation/core/NotificationManager.h"
#include "hud/widgets/AvatarWidget.h"
#include "rules/values/IInventory.h"
#include "runtime/core/Awaitables.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/ui/Dropdown.h"

namespace Tarnwick::Spades {

// --- InventoryAddRemoveTest ---

Runtime::Task<> InventoryAddRemoveTest::Start() {
    _inventory = GameSystems::TryGet<IInventory>();
    if (!_inventory) Runtime::PlatformLog::Warning("InventoryAddRemoveTest: no inventory service");
    co_return;
}

void InventoryAddRemoveTest::Announce(std::string_view notification) {
    // One context serves both buttons' posts, so it is emptied before the item goes in.
    manualTestInventoryEvents->Clear();
    manualTestInventoryEvents->Set(UnlockableTypeKey, item);
    NotificationManager::Post(this, std::string(notification), manualTestInventoryEvents);
}

void InventoryAddRemoveTest::AddItem() {
    // A service registered after Start is still found here; while there is none, a press changes
    // nothing and posts nothing.
    if (!_inventory) _inventory = GameSystems::TryGet<IInventory>();
    if (!_inventory) return;
    _inventory->Add(item, 1);
    Announce(AddedNotification);
}

void InventoryAddRemoveTest::RemoveItem() {
    if (!_inventory) _inventory = GameSystems::TryGet<IInventory>();
    if (!_inventory) return;
    _inventory->Remove(item, 1);
    Announce(RemovedNotification);
}

// --- TestNilBid ---

Runtime::Task<> TestNilBid::Start() {
    if (Runtime::Dropdown* seats = playerSelector.Get()) {
        currentPlayer = seats->Value();
        seats->OnValueChanged().Subscribe(*this, [this](int index) { currentPlayer = index; });
    }
    if (Runtime::Dropdown* actions = actionSelector.Get()) {
        currentAction = actions->Value();
        actions->OnValueChanged().Subscribe(*this, [this](int index) { currentAction = index; });
    }
    co_return;
}

AvatarWidget* TestNilBid::WidgetOfSeat(std::int32_t seat) const {
    switch (seat) {
        case 0:
            return playerAvatarWidget.Get();
        case 1:
            return leftOpponentAvatarWidget.Get();
        case 2:
            return partnerAvatarWidget.Get();
        case 3:
            return rightOpponentAvatarWidget.Get();
        default:
            return nullptr;
    }
}

void TestNilBid::OnButtonClick() {
    // PlaySequence takes whatever is not 0 as a bust, so a further dropdown entry, such as 2, has
    // to be stopped here.
    if (currentAction != 0 && currentAction != 1) return;
    AvatarWidget* widget = WidgetOfSeat(currentPlayer);
    if (!widget) return;
    widget->SetAsNilBid();
    // Not awaited, so presses can overlap; seat and action go by value and stay as they were at
    // this press.
    PlaySequence(currentPlayer, currentAction).Forget();
}

Runtime::Task<> TestNilBid::PlaySequence(std::int32_t seat, std::int32_t action) {
    auto wait = Runtime::Delay(PresentationDelayMilliseconds);
    co_await wait;
    // The same seat's widget as at the press (the selection may have changed since).
    AvatarWidget* widget = WidgetOfSeat(seat);
    // The widget may have gone during the delay, so the check made at the press is repeated.
    if (!widget) co_return;
    if (action == 0) {
        auto played = widget->DebugNilBidWin(seat);
        co_await played;
    } else {
        auto played = widget->DebugNilBidBust(seat);
        co_await played;
    }
}

}  // namespace Tarnwick::Spades
