/*
 * Fills a seat's widget for a player: sets the avatar and name views that exist and starts both
 * counts again at zero.
 */
#include "table/seats/PlayerWidget.h"

namespace Tarnwick::Spades {

void PlayerWidget::SetPlayer(const std::string& playerName, std::shared_ptr<const Runtime::Sprite> avatarSprite,
                             std::int32_t /*team*/) {
    if (auto* avatar = _avatarImage.Get()) avatar->SetSprite(std::move(avatarSprite));
    if (auto* name = _nameText.Get()) name->SetText(playerName);
    _bidNumber = 0;
    _trickNumber = 0;
}

}  // namespace Tarnwick::Spades
