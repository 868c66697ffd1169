#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "runtime/math/Color.h"
#include "runtime/tween/Tween.h"
#include "table/powerups/PowerUpButtonControllerBase.h"
#include "ui/actions/ObjectActionSupport.h"

namespace Runtime {
class CanvasGroup;
class GameObject;
class RectTransform;
}  // namespace Runtime

namespace Tarnwick {
class IStatistics;
}

namespace Tarnwick::Spades {

class ButtonAttentionVfx;
class UnlockBreadcrumbController;

// The Super Spade button on the table's HUD. It slides in from the screen's edge on
// "SuperSpadeButtonShow" and out on "SuperSpadeButtonHide"; a tap asks the power-up library for a Super
// Spade. From the execute notification until the Super Spade has been played (or refused) it waits:
// a spinner over a darkened face, not tappable. Data rows make it pulse ("SuperSpadeSuggestion") until
// the player plays a card or the change-bid tutorial takes over.
//
// Its badges: the rewarded-video mark whenever none are held (a tap then asks for a video), and, once
// the player has used a Super Spade, the count while some are held.
class SuperSpadeButton : public PowerUpButtonControllerBase {
public:
    static constexpr const char* ItemId = "superSpade";
    static constexpr const char* ShowNotification = "SuperSpadeButtonShow";
    static constexpr const char* HideNotification = "SuperSpadeButtonHide";
    static constexpr const char* ExecuteNotification = "ExecuteImmediateSuperSpadePowerUp";
    static constexpr const char* UsedStatistic = "SuperSpadeUsed";
    static constexpr const char* DueCondition = "superSpadeButtonDue";
    static constexpr double SparklesOutTime = 0.2;
    static constexpr double DarkenTime = 0.33;
    static constexpr double SpinnerInTime = 0.25;
    static constexpr double SparklesInTime = 0.33;
    static constexpr double BrightenTime = 0.5;
    static constexpr double SpinnerOutTime = 0.5;

    // Template values.
    float transitionInDuration = 1;
    Runtime::Ref<Runtime::GameObject> _buttonVisualsRectTransform;
    float _transitionOutDuration = 0.5f;
    Runtime::Ref<Runtime::CanvasGroup> _sparklesCanvasGroup;
    Runtime::Ref<Runtime::Image> _buttonImage;
    Runtime::Ref<UnlockBreadcrumbController> _breadCrumbController;
    Runtime::Ref<Runtime::GameObject> _spinnerObject;
    Runtime::Ref<Runtime::CanvasGroup> _spinnerCanvasGroup;
    Runtime::Color _darkColor{0.35f, 0.35f, 0.35f, 1};
    Runtime::Ref<ButtonAttentionVfx> _buttonAttentionVfx;

    ButtonAttentionVfx* ButtonVfx() const { return _buttonAttentionVfx.Get(); }
    bool IsSuperSpadeEverUsed() const;

    std::string GetPowerUpButtonShowNotificationName() override { return ShowNotification; }
    std::string GetPowerUpButtonHideNotificationName() override { return HideNotification; }
    std::string GetInventoryItemTypeKey() override { return PowerUpId; }
    std::int64_t GetInventoryItemAmount() override { return AmountOf(PowerUpId); }
    std::string GetPowerUpExecuteImmediateNotificationName() override { return ExecuteNotification; }

    void OnShowButton(const NotificationPtr& notification) override;
    void OnHideButton(const NotificationPtr& notification) override;
    // Back on screen when the resumed round is one the local bid would have shown it for
    // (the condition "superSpadeButtonDue" against the notification's "player").
    void OnGameResumed(const NotificationPtr& notification) override;
    void UpdateBreadcrumb(const NotificationPtr& notification) override;
    void OnExecutePowerUpImmediate(const NotificationPtr& notification) override;

    // Sparkles, the tap and the badge's tint together.
    void SetInteractable(bool value);
    bool IsWaiting() const { return _waiting; }
    // Whether the last move was the slide in.
    bool IsOnScreen() const { return _onScreen; }
    void RefreshBreadcrumb();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void ObserveOwn(const char* name, void (SuperSpadeButton::*handler)(const NotificationPtr&));
    void OnTrickWinAnimationsCompleted(const NotificationPtr& notification);
    void OnSuggestion(const NotificationPtr& notification);
    void OnSuperSpadeDone(const NotificationPtr& notification);
    void OnCardPlayed(const NotificationPtr& notification);
    void OnTutorial(const NotificationPtr& notification);
    void StartWaiting();
    void EndWaiting();
    void StopPulse();

    Runtime::RectTransform* _rectTransform = nullptr;
    std::optional<Runtime::Sequence> _waitingSequence;
    ObjectActionSupport::SourcePtr _showButtonCts = std::make_shared<Runtime::CancellationTokenSource>();
    ObjectActionSupport::SourcePtr _hideButtonCts = std::make_shared<Runtime::CancellationTokenSource>();
    std::shared_ptr<IStatistics> _statistics;
    bool _waiting = false;
    bool _onScreen = false;
};

}  // namespace Tarnwick::Spades
