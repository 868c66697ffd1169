#pragma once

#include <memory>

#include "meta/cosmetics/IAvatarManager.h"
#include "runtime/core/Subscription.h"
#include "ui/cosmetics/CosmeticImageView.h"

namespace Tarnwick::Spades::UIHelpers {

// The current avatar of one seat role; changes of the other seats are ignored.
class AvatarImageController final : public CosmeticImageView {
public:
    IAvatarManager::AvatarType targetAvatarType = IAvatarManager::AvatarType::Player;

    void UpdateSprite();
    void OnAvatarChanged(IAvatarManager::AvatarType avatarType, const IAvatarManager::DisplayDataPtr& avatarDisplayData);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::shared_ptr<IAvatarManager> _avatarManager;
    Runtime::Subscription _subscription;
};

}  // namespace Tarnwick::Spades::UIHelpers
