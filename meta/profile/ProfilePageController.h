#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/core/Notification.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

class IDebug;

namespace Runtime {
class Button;
class GameObject;
class Image;
}  // namespace Runtime

namespace Tarnwick {
class IGameData;
class IOfflineLeague;
namespace Dovrekant::Application::Configuration {
class RemoteConfigService;
}
}  // namespace Tarnwick

namespace Tarnwick::VorlundVariables {
// Which of the profile's change buttons show; flags, read from the remote configuration as a number.
enum class PlayerProfileWidgets : std::int32_t { None = 0, Avatar = 1, Cards = 2, Table = 4, Username = 8 };
}  // namespace Tarnwick::VorlundVariables

namespace Tarnwick::Spades {

class PlayerProfileAccountView;
class PopupManager;

// The account page of the profile: the player's name and avatar, the league with the rank and the
// day's move, and the buttons that open the cosmetics pickers and the name change.
class ProfilePageController : public Runtime::Component {
public:
    static constexpr std::string_view LogCategory = "PlayerProfilePopup";
    static constexpr std::string_view UsernameChangedNotification = "UsernameChanged";
    static constexpr std::string_view PickerPopupId = "Popup.GameCosmeticsPickerPopup";
    static constexpr std::string_view ActiveWidgetsVariable = "playerProfile.activeWidgets";

    // Template values.
    Runtime::Ref<Runtime::GameObject> disabledLeagues;
    Runtime::Ref<Runtime::GameObject> lockedLeagues;
    Runtime::Ref<Runtime::GameObject> unlockedLeagues;
    Runtime::Ref<Runtime::Button> _avatarIconButton;
    Runtime::Ref<Runtime::Button> _avatarButton;
    Runtime::Ref<Runtime::Button> _cardBacksButton;
    Runtime::Ref<Runtime::Button> _tablesButton;
    Runtime::Ref<Runtime::GameObject> _usernameButton;
    Runtime::Ref<PlayerProfileAccountView> _accountView;
    Runtime::Ref<Runtime::Image> _avatarButtonImage;
    std::string _positiveString =
        "<color=#4DB306><size=40><voffset=0.55em><sprite=0 color=#4DB306></voffset></size>";
    std::string _negativeString =
        "<color=#A83846><size=40><voffset=0.55em><rotate=180><sprite=0 color=#A83846></rotate></voffset></size>";
    std::string _neutralString = "<color=#F4CD42>";
    bool areLeaguesEnabled = false;
    bool areLeaguesUnlocked = false;

    void UpdateAccountView();
    void SetWidgets();
    void ToggleLeaguesEnabled(bool conditionResult);
    void ToggleLeaguesUnlocked(bool conditionResult);
    void SetLeaguesContainers();
    void OnUsernameChanged(const NotificationPtr& notification);
    void UpdateUsernameView(const std::string& currentAccountName);
    void ShowAvatarSelectorPopup();
    void ShowCardBackSelectorPopup();
    void ShowTableBackgroundSelectorPopup();

    // "#{rank}  {mark}" for a rank and the day's change (negative: up the table).
    std::string PositionText(std::int32_t rank, std::int32_t change) const;

protected:
    void Awake() override;
    Runtime::Task<> Start() override;
    void OnDestroy() override;

private:
    void ShowPicker(std::int32_t cosmeticsType, bool withSeat);
    void LogError(const std::string& text) const;

    std::shared_ptr<Dovrekant::Application::Configuration::RemoteConfigService> _configService;
    std::shared_ptr<IDebug> _debug;
    std::shared_ptr<IOfflineLeague> _league;
    std::shared_ptr<IGameData> _gameData;
    bool _observing = false;
};

}  // namespace Tarnwick::Spades
