#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/Context.h"
#include "meta/cosmetics/IAvatarManager.h"
#include "meta/cosmetics/UnlockableCosmeticsController.h"
#include "runtime/core/Event.h"

namespace Tarnwick {

class IGameData;

// The avatars: one controller per seat role, configured by the rows "avatars" + the role's name
// (avatarsPlayer, avatarsLeftOpponent, avatarsPartner, avatarsRightOpponent). A change of any seat's
// choice raises the avatar-changed handlers first and then posts "AvatarSelection" with
// {"avatarId", "avatarSeat", "avatarUnlockMethod"}, the method judged by that seat's own row.
// Registered at start-up without controllers; Initialize builds them once the game data, the
// inventory and the conditions are loaded. Main thread only.
class AvatarManager final : public IAvatarManager {
public:
    static constexpr std::string_view ControllerParametersDataNamePrefix = "avatars";
    static constexpr std::string_view ControllerCosmeticType = "avatar";
    static constexpr std::string_view SelectionNotification = "AvatarSelection";
    static constexpr std::string_view DefaultUnlockedListVariable = "avatars.default.unlockedList";
    // What the remote text defaults to: the four built-in avatars, the same the controllers fall back
    // on, so an installation without remote configuration still starts with avatars it owns.
    static constexpr std::string_view DefaultUnlockedList =
        R"(["avatarPitbullGrey","avatarCatCream","avatarBulldogBlack","avatarTabbyBrown"])";
    static constexpr std::array<AvatarType, 4> AvatarTypes = {AvatarType::Player, AvatarType::LeftOpponent,
                                                              AvatarType::Partner, AvatarType::RightOpponent};

    // "Player", "LeftOpponent", "Partner", "RightOpponent"; std::invalid_argument for any other number.
    static std::string_view AvatarTypeName(AvatarType type);
    // "avatars" + the role's name.
    static std::string ParametersDataName(AvatarType type);

    // Takes the game data from the service locator.
    AvatarManager();
    // Throws std::invalid_argument for a missing game data.
    explicit AvatarManager(std::shared_ptr<IGameData> gameData);

    // Builds the four controllers, then adds the remote list of avatars unlocked from the start to the
    // player seat's default list and grants each one the inventory has never held. A missing row is
    // logged by the game data and leaves that seat without a controller. A remote list that is not a
    // JSON array of names throws (std::runtime_error) after the controllers are in place, and grants
    // nothing. Running it twice is a programming error (std::logic_error).
    void Initialize();
    void Initialize(Spades::GameCosmetics::UnlockableCosmeticsController::Services services);

    DisplayDataPtr GetAvatar(AvatarType type) override;
    std::vector<DisplayDataPtr> GetAllAvatars() override;
    bool IsUnlocked(const std::string& avatarName) override;
    DisplayDataPtr RandomlyUnlockNewAvatar() override;
    void SetAvatar(AvatarType avatarType, const std::string& avatarName) override;
    std::int32_t GetNumLocked() override;
    bool IsUnlockButtonEnabled() override;
    Runtime::Subscription SubscribeAvatarChanged(AvatarChanged handler) override;
    void UnsubscribeAvatarChanged(Runtime::Subscription& subscription) override;

    // A seat role's controller, for the picker. Throws std::logic_error when the seat has none (before
    // Initialize, or when its row is missing) and std::invalid_argument for a number outside 0 to 3.
    Spades::GameCosmetics::UnlockableCosmeticsController& Controller(AvatarType type);

private:
    void OnAvatarChanged(AvatarType type, const DisplayDataPtr& displayData);
    std::vector<std::string> ReadDefaultUnlockedList(const ICosmeticsRemoteValues* remoteValues) const;

    std::shared_ptr<IGameData> _gameData;
    std::array<std::unique_ptr<Spades::GameCosmetics::UnlockableCosmeticsController>, 4> _controllerForType;
    std::vector<Runtime::Subscription> _controllerSubscriptions;
    bool _initializeRan = false;
    Runtime::Event<AvatarType, const DisplayDataPtr&> _onAvatarChanged;
    // One dictionary reused for every post.
    ContextPtr _setAvatarContext = MakeContext();
};

}  // namespace Tarnwick
