#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rules/display/EngineDisplayData.h"
#include "runtime/core/Subscription.h"

namespace Tarnwick {

// The avatars of the four seat roles. The picture list, the lock state, the unlock pool and the unlock
// switch are the player seat's for every seat; each seat keeps its own current choice. The declaration
// order is the slot order other parts of the game rely on.
class IAvatarManager {
public:
    // The table's seat numbers: callers pass a seat number wherever an avatar type is asked for.
    enum class AvatarType : std::int32_t { Player = 0, LeftOpponent = 1, Partner = 2, RightOpponent = 3 };
    using DisplayDataPtr = std::shared_ptr<const GenericDisplayData>;
    using AvatarChanged = std::function<void(AvatarType avatarType, const DisplayDataPtr& avatarDisplayData)>;

    virtual ~IAvatarManager() = default;

    // 1: the current avatar of that seat role; null when its name has no display row (logged).
    virtual DisplayDataPtr GetAvatar(AvatarType type) = 0;
    // 2
    virtual std::vector<DisplayDataPtr> GetAllAvatars() = 0;
    // 3
    virtual bool IsUnlocked(const std::string& avatarName) = 0;
    // 4: null when nothing is locked.
    virtual DisplayDataPtr RandomlyUnlockNewAvatar() = 0;
    // 5
    virtual void SetAvatar(AvatarType avatarType, const std::string& avatarName) = 0;
    // 6
    virtual std::int32_t GetNumLocked() = 0;
    // 7
    virtual bool IsUnlockButtonEnabled() = 0;
    // 8: subscribed until the subscription ends (or is passed to UnsubscribeAvatarChanged); handlers
    // run in subscription order, inside the change.
    virtual Runtime::Subscription SubscribeAvatarChanged(AvatarChanged handler) = 0;
    virtual void UnsubscribeAvatarChanged(Runtime::Subscription& subscription) = 0;
};

}  // namespace Tarnwick
