#pragma once

#include <memory>

#include "runtime/render/Sprite.h"

namespace Runtime {

// The sprites a control's target image shows in each state (see Selectable); a state without one shows
// the image's own sprite, as the normal state does.
struct SpriteState {
    std::shared_ptr<const Sprite> highlightedSprite;
    std::shared_ptr<const Sprite> pressedSprite;
    std::shared_ptr<const Sprite> selectedSprite;
    std::shared_ptr<const Sprite> disabledSprite;
};

}  // namespace Runtime
