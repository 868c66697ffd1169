/*
 * Writes what it is handed into the account page's images and labels, skipping a label or image
 * whose reference is empty, so a layout may leave some out.
 */
#include "meta/profile/PlayerProfileAccountView.h"

#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

namespace Tarnwick::Spades {

void PlayerProfileAccountView::UpdateAvatarView(const std::shared_ptr<const Runtime::Sprite>& sprite) {
    if (auto* image = _avatarImage.Get(); image && sprite) image->SetSprite(sprite);
}

// A null badge keeps the picture already shown, while the title and position are still written,
// empty texts included.
void PlayerProfileAccountView::UpdateLeaguesView(const std::shared_ptr<const Runtime::Sprite>& leagueSprite,
                                                 const std::string& leagueTitle, const std::string& positionString) {
    if (auto* image = _leagueImage.Get(); image && leagueSprite) image->SetSprite(leagueSprite);
    if (auto* title = _leagueTitleText.Get()) title->SetText(leagueTitle);
    if (auto* position = _leaguePositionText.Get()) position->SetText(positionString);
}

void PlayerProfileAccountView::UpdateUsernameView(const std::string& name) {
    if (auto* text = _currentNameText.Get()) text->SetText(name);
}

}  // namespace Tarnwick::Spades
