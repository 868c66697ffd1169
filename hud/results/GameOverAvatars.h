#pragma once

#include <memory>

#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

namespace Runtime {
class Image;
class Sprite;
class Text;
}  // namespace Runtime

namespace Tarnwick::Spades {

// The two teams' pictures on the game-over panel: the player's team on the left, the opponents on the
// right, each beside its score panel.
class GameOverAvatars : public Runtime::Component {
public:
    Runtime::Ref<Runtime::Image> leftAvatarImage;
    Runtime::Ref<Runtime::Image> rightAvatarImage;
    Runtime::Ref<Runtime::Text> leftNameText;

    // A null picture leaves its image empty; an image the template left out is skipped.
    void SetAvatars(std::shared_ptr<const Runtime::Sprite> leftAvatar,
                    std::shared_ptr<const Runtime::Sprite> rightAvatar);
};

}  // namespace Tarnwick::Spades
