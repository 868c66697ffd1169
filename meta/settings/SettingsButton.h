#pragma once

#include <memory>
#include <string_view>

#include "foundation/core/NotificationManager.h"
#include "runtime/core/Subscription.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

namespace Runtime {
class Button;
}

namespace Tarnwick {
class IFtueService;
}

namespace Tarnwick::Spades {

class PopupManager;

// The table's way to the settings. It is switched off while the onboarding round runs and while a
// power-up tutorial holds the table, and back on when a round starts or a bid is made. One settings
// popup at a time: taps while the one it opened is showing do nothing.
class SettingsButton : public Runtime::Component {
public:
    static constexpr std::string_view PopupId = "Popup.SettingsPopup";

    bool IsShowing() const { return _isShowing; }
    Runtime::Button* Button() const { return _button.Get(); }
    void SetButton(Runtime::Button* button) { _button = button; }

    void HandleButtonClick();
    void OnBidMade(const NotificationPtr& notification);
    void OnRoundStart(const NotificationPtr& notification);
    void DisableButton(const NotificationPtr& notification);

protected:
    void Awake() override;
    Runtime::Task<> Start() override;
    void OnDestroy() override;

private:
    void SetEnabled(bool enabled);
    bool OnboardingActive() const;
    Runtime::Task<> ShowSettings();

    bool _isShowing = false;
    Runtime::Ref<PopupManager> popupManager;
    std::shared_ptr<IFtueService> ftueService;
    Runtime::Ref<Runtime::Button> _button;
    Runtime::Subscription _click;
};

}  // namespace Tarnwick::Spades
