/*
 * Moves each given sprite pointer into its side's image; without that image the pointer is just
 * released with the parameter.
 */
#include "hud/results/GameOverAvatars.h"

#include <utility>

#include "runtime/ui/Image.h"

namespace Tarnwick::Spades {

void GameOverAvatars::SetAvatars(std::shared_ptr<const Runtime::Sprite> leftAvatar,
                                 std::shared_ptr<const Runtime::Sprite> rightAvatar) {
    if (auto* left = leftAvatarImage.Get()) left->SetSprite(std::move(leftAvatar));
    if (auto* right = rightAvatarImage.Get()) right->SetSprite(std::move(rightAvatar));
}

}  // namespace Tarnwick::Spades
