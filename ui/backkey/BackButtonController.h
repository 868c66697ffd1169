#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

namespace Tarnwick::Spades {

class PopupBase;
class PopupManager;

// Turns the system back key (Escape) into closing the popup opened last or, with none open, into the
// question whether to leave the game. Off unless the remote switch "backButton.active" is on, suspended
// while a tutorial overlay is shown, never closes the popups of its exclusion list, and answers a held
// key once per cooldown.
class BackButtonController : public Runtime::Component {
public:
    static constexpr const char* RemoteSwitchName = "backButton.active";
    static constexpr const char* leaveGameTitleLocKey = "leaveGame_confirmation_popup";
    static constexpr const char* leaveGameSubTitleLocKey = "leaveGame_confirmation_areYouSure";
    static constexpr const char* confirmLocKey = "Confirm";
    static constexpr const char* cancelLocKey = "Cancel";
    static constexpr const char* TutorialOverlayEnabledNotification = "TutorialOverlayIsEnabled";
    static constexpr const char* TutorialOverlayDisabledNotification = "TutorialOverlayIsDisabled";
    static constexpr std::string_view PopupNamePrefix = "Popup.";

    // The remote switch once it can be read; none while the remote configuration is not ready yet.
    using RemoteSwitchSource = std::function<std::optional<bool>()>;
    using QuitApplication = std::function<void()>;

    // Seconds of game time between two handled presses.
    float backButtonDelay = 0.5f;
    std::vector<std::string> exclusionList;

    // Where the remote switch is read (by default the registered RemoteConfigService); set before the
    // first frame.
    void SetRemoteSwitchSource(RemoteSwitchSource source) { _remoteSwitchSource = std::move(source); }
    // What leaving the game does (by default a quit request to the frame loop).
    void SetQuitApplication(QuitApplication quit) { _quitApplication = std::move(quit); }

    // Handled at all: the remote switch is on and no tutorial overlay suspends it.
    bool IsFeatureAvailable() const { return _remoteSwitch && !_suspendedByTutorial; }
    bool CanPressBackButton() const { return _canPressBackButton; }
    // Whether the back key leaves a popup of this name open.
    bool IsExcluded(std::string_view popupName) const;

protected:
    void Awake() override;
    Runtime::Task<> Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Trigger();
    void ShowLeaveGameConfirmation();
    Runtime::Task<> RunCooldown();
    PopupManager* Manager();
    static bool TutorialPointerShown();

    bool _canPressBackButton = true;
    bool _remoteSwitch = false;
    bool _suspendedByTutorial = false;
    Runtime::Ref<PopupManager> _popupManager;
    RemoteSwitchSource _remoteSwitchSource;
    QuitApplication _quitApplication;
};

}  // namespace Tarnwick::Spades
