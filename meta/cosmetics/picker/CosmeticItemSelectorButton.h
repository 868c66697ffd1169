#pragma once

#include <cstdint>

#include "meta/cosmetics/picker/GameCosmeticItem.h"
#include "runtime/math/Color.h"
#include "runtime/math/Vector3.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"

namespace Runtime {
class Button;
class Image;
}  // namespace Runtime

namespace Tarnwick::Spades {

namespace GameCosmetics {
class GameCosmeticsPickerPopup;
}

// One cell of the picker's grid: the item's picture, dimmed with a padlock while it is locked, and the
// selection marker. A tap selects an unlocked item; on a locked one the padlock shakes and the random
// unlock button pulses, pointing the player to the way of unlocking it.
class CosmeticItemSelectorButton : public Runtime::Component {
public:
    // Template values.
    Runtime::Ref<Runtime::Button> button;
    Runtime::Ref<Runtime::GameObject> itemSelected;
    Runtime::Ref<Runtime::Image> itemImage;
    Runtime::Color lockedColor{0.35f, 0.35f, 0.35f, 1};
    Runtime::Ref<Runtime::Image> lockImage;
    Runtime::Vector3 growSize{1.25f, 1.25f, 1.25f};
    Runtime::Vector3 leftRotation{0, 0, 8};
    Runtime::Vector3 rightRotation{0, 0, -8};
    std::int32_t numberOfShakes = 4;

    static constexpr double StepSeconds = 0.2;
    static constexpr double UnlockFadeSeconds = 0.2;

    void SetupButton(const GameCosmeticItem& item, GameCosmetics::GameCosmeticsPickerPopup& targetGameCosmeticsPickerPopup);
    void SelectItem();
    void UnselectItem();

    const GameCosmeticItem& Item() const { return _item; }
    bool IsMarked() const;

protected:
    void Awake() override;

private:
    void PlayLockedItemAttention();

    Runtime::Ref<GameCosmetics::GameCosmeticsPickerPopup> _gameCosmeticsPickerPopup;
    GameCosmeticItem _item;
};

}  // namespace Tarnwick::Spades
