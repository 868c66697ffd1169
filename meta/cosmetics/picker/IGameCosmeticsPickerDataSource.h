#pragma once

#include <string>
#include <vector>

#include "meta/cosmetics/picker/GameCosmeticItem.h"

namespace Tarnwick::Spades {

// One cosmetics manager as the picker sees it. The declaration order is the slot order other parts of
// the game rely on. Main thread only.
class IGameCosmeticsPickerDataSource {
public:
    virtual ~IGameCosmeticsPickerDataSource() = default;

    // The current choice, as an unlocked item.
    virtual GameCosmeticItem CurrentItem() = 0;
    // Every cosmetic of the kind in the manager's order, each with its lock state.
    virtual std::vector<GameCosmeticItem> AllItems() = 0;
    // Whether the random unlock is offered: locking is on and something is still locked.
    virtual bool IsUnlockRandomItemEnabled() = 0;
    virtual std::string PopupTitle() = 0;
    virtual std::string PopupSubtitle() = 0;
    virtual std::string UnlockPopupTitle() = 0;
    virtual std::string UnlockPopupSubtitle() = 0;
    // Grants one locked item chosen at random and returns it unlocked (no display data when nothing was
    // locked).
    virtual GameCosmeticItem UnlockRandomItem() = 0;
    // Makes the item the current choice and reports it.
    virtual void SetCurrentItem(const GameCosmeticItem& item) = 0;
};

}  // namespace Tarnwick::Spades
