#pragma once

#include <memory>

#include "runtime/core/Event.h"
#include "runtime/core/Task.h"
#include "runtime/math/Color.h"
#include "runtime/render/Sprite.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "ui/localization/LocalizedString.h"

namespace Runtime {
class Button;
class Image;
class Text;
}  // namespace Runtime

namespace Tarnwick::Spades {

// One button of the table's action bar: an icon, a localized caption and a locked and an unlocked look.
// Whoever owns the button decides when it is locked; the icon only applies the state. Every tap also
// posts "playerCardDraggingEnd", so a card being dragged goes back to the hand when a bar button is hit.
class ActionBarIcon : public Runtime::Component {
public:
    static constexpr const char* DraggingEndNotification = "playerCardDraggingEnd";

    // Template values.
    Runtime::Ref<Runtime::Image> actionBarIconImage;
    Runtime::Ref<Runtime::Button> actionBarIconButton;
    Runtime::Ref<Runtime::Text> actionBarIconText;
    std::shared_ptr<const Runtime::Sprite> lockedStateIcon;
    std::shared_ptr<const Runtime::Sprite> unlockedStateIcon;
    Runtime::Color lockedStateColour = Runtime::Color(1, 1, 1, 0.4f);
    Runtime::Color unlockedStateColour = Runtime::Color::White();
    LocalizedString actionBarIconName;
    // Raised by every UnlockIcon / LockIcon, even when the state does not change.
    Runtime::Event<> onUnlockIcon;
    Runtime::Event<> onLockIcon;

    // The state the last UnlockIcon / LockIcon left; a new icon reads as unlocked.
    bool isUnlocked = true;

    // Writes the localized name into the caption.
    void SetupActionBarButton();
    // True unlocks, false locks.
    void ToggleConditionalState(bool conditionResult);
    // Unlocked sprite and caption colour, clickable.
    void UnlockIcon();
    // Locked sprite and caption colour, not clickable.
    void LockIcon();

protected:
    Runtime::Task<> Start() override;
    void OnDestroy() override;

private:
    void ApplyState(bool unlocked);
    bool _listening = false;
};

}  // namespace Tarnwick::Spades
