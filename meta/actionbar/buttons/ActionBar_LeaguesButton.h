#pragma once

#include <memory>

#include "foundation/core/NotificationManager.h"
#include "runtime/core/Subscription.h"
#include "runtime/core/Task.h"
#include "runtime/math/Color.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "ui/localization/LocalizedString.h"

namespace Runtime {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace Runtime

namespace Tarnwick {
class IOfflineLeague;
}

namespace Tarnwick::Spades {

class ActionBarIcon;
class ToolTipStyle_ActionBarTooltip;

// The leagues button of the action bar: opens and closes the leagues window once a league runs; before
// the first league it asks for a username and starts the league; while leagues are locked a tap shows
// the rounds left. Its badge shows the win-streak multiplier.
class ActionBar_LeaguesButton : public Runtime::Component {
public:
    static constexpr const char* WindowName = "Popup.LeaguesPopup";
    static constexpr const char* UsernamePopupName = "Popup.UsernameSelection";
    static constexpr const char* UnlockedCondition = "offlineLeagueUnlocked";

    std::shared_ptr<IOfflineLeague> _offlineLeague;
    // Template values.
    Runtime::Ref<Runtime::Button> leaguesButton;
    Runtime::Ref<ActionBarIcon> leaguesActionBarIcon;
    Runtime::Ref<Runtime::Text> leaguesIconText;
    LocalizedString roundsToUnlockLocKey;
    LocalizedString roundsToUnlockLocKeySingular;
    LocalizedString levelsToUnlockLocKey;
    Runtime::Color lockedStateColour = Runtime::Color(1, 1, 1, 0.4f);
    Runtime::Color unlockedStateColour = Runtime::Color::White();
    float showDuration = 3;
    Runtime::Ref<Runtime::GameObject> winStreakWidget;
    Runtime::Ref<Runtime::Image> winStreakImage;
    Runtime::Ref<Runtime::Text> winStreakText;

    Runtime::Ref<ToolTipStyle_ActionBarTooltip> currentTooltip;
    bool isAnimating = false;

    bool IsOpen() const;
    bool AreLeaguesUnlocked() const;
    bool AreLeaguesActive() const;

    void OnLeaguesClicked();
    Runtime::Task<> HandleLeagueWindowOpen();
    Runtime::Task<> HandlePopupDisplay();
    Runtime::Task<> ShowLeaguesPopup();
    void HandleSetName();
    void ShowUnlockTooltip();
    void CloseTooltip();
    void ResetTooltip();
    void UpdateWinStreakWidget();
    void OnWinStreakUpdated(const NotificationPtr& notification);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    Runtime::Task<> Start() override;
    void OnDestroy() override;

private:
    Runtime::Task<> RunClick();
    Runtime::Task<> RunSetName();
    void OnUsernameClosed();
    void ApplyRoundLock(bool locked);

    Runtime::Subscription _clickSubscription;
    Runtime::Subscription _tooltipClosed;
};

}  // namespace Tarnwick::Spades
