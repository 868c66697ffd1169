#pragma once

#include <cstdint>
#include <memory>

#include "foundation/core/NotificationManager.h"
#include "runtime/core/Subscription.h"
#include "runtime/core/Task.h"
#include "runtime/math/Color.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/tween/Tween.h"
#include "ui/localization/LocalizedString.h"

namespace Runtime {
class Button;
class Image;
class Text;
}  // namespace Runtime

namespace Tarnwick {
class IDailyDealService;
}

namespace Tarnwick::Spades {

class ToolTipStyle_ActionBarTooltip;

// The new-game button of the action bar: after a confirmation it forfeits the running game so that a
// new one starts, or during a daily deal restarts the deal. Until enough rounds or games are played a
// tap shows how many are left. During a deal it pulses once the deal's bid can no longer be reached.
class ActionBar_NewGameButton : public Runtime::Component {
public:
    static constexpr const char* UnlockedCondition = "newGameUnlocked";
    static constexpr const char* GameUnlockCondition = "newGameUseGameUnlock";
    static constexpr const char* DailyDealTitleKey = "restartDailyDealPopup_newGame";
    static constexpr const char* TitleKey = "restartGamePopup_newGame";
    static constexpr const char* DescriptionKey = "restartGamePopup_areYouSure";
    static constexpr const char* IconName = "iconWarning";
    static constexpr const char* InterstitialEvent = "InterstitialNewGameButton";
    static constexpr std::int32_t ActionBarNewGamePlacement = 128;

    // One confirmation dialog's outcome.
    struct ConfirmationState {
        bool restartConfirmed = false;
        bool confirmationClosed = false;
    };

    // Template values.
    Runtime::Ref<Runtime::Button> newGameButton;
    Runtime::Ref<Runtime::Image> newGameImage;
    Runtime::Ref<Runtime::Image> hightlightImage;
    Runtime::Ref<Runtime::Text> newGameText;
    Runtime::Color lockedStateColour = Runtime::Color(1, 1, 1, 0.4f);
    Runtime::Color unlockedStateColour = Runtime::Color::White();
    LocalizedString gamesToUnlockLocKey;
    LocalizedString gamesToUnlockLocKeyPlural;
    LocalizedString roundsToUnlockLocKey;
    LocalizedString roundsToUnlockLocKeyPlural;
    float showDuration = 3;
    std::shared_ptr<IDailyDealService> dailyDealService;
    float highlightFadeDuration = 0.25f;
    float highlightFadeDelay = 2;
    std::int32_t highlightFadesPerLoop = 2;
    float highlightPeakAlpha = 0.75f;

    Runtime::Ref<ToolTipStyle_ActionBarTooltip> currentTooltip;
    Runtime::Sequence highlightSequence;
    std::int32_t amountToUnlock = 1;
    std::int32_t leftToPlay = 0;
    LocalizedString unlockLocKeyToUse;

    bool IsNewGameUnlocked() const;
    bool isGameToUnlock() const;

    void OnNewGameClicked();
    Runtime::Task<> DisplayConfirmationPopup();
    Runtime::Task<> RestartDailyDealGame();
    void SetToolTipStringToUse();
    void ShowUnlockTooltip();
    void CloseTooltip();
    void ResetTooltip();
    void StartHighlightAnimation();
    void StopHighlightAnimation();
    void OnDailyDealBidNotMet(const NotificationPtr& notification);
    Runtime::Task<> OnPreAnnoucementRoundOver(NotificationPtr notification);

protected:
    void Awake() override;
    Runtime::Task<> Start() override;
    void OnDestroy() override;

private:
    Runtime::Task<> RunClick();
    Runtime::Task<> OnConfirmationClosed(std::shared_ptr<ConfirmationState> state);
    bool DailyDealRunning() const;

    bool _bidNotMetObserved = false;
    bool _clickRunning = false;
    Runtime::Subscription _clickSubscription;
    Runtime::Subscription _tooltipClosed;
};

}  // namespace Tarnwick::Spades
