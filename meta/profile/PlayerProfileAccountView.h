#pragma once

#include <memory>
#include <string>

#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

namespace Runtime {
class Image;
class Sprite;
class Text;
}  // namespace Runtime

namespace Tarnwick::Spades {

// The texts and pictures of the profile's account page: the avatar, the league's badge, title and
// rank, and the player's name.
class PlayerProfileAccountView : public Runtime::Component {
public:
    // Template values.
    Runtime::Ref<Runtime::Image> _avatarImage;
    Runtime::Ref<Runtime::Image> _leagueImage;
    Runtime::Ref<Runtime::Text> _leagueTitleText;
    Runtime::Ref<Runtime::Text> _leaguePositionText;
    Runtime::Ref<Runtime::Text> _currentNameText;

    void UpdateAvatarView(const std::shared_ptr<const Runtime::Sprite>& sprite);
    void UpdateLeaguesView(const std::shared_ptr<const Runtime::Sprite>& leagueSprite, const std::string& leagueTitle,
                           const std::string& positionString);
    void UpdateUsernameView(const std::string& name);
};

}  // namespace Tarnwick::Spades
