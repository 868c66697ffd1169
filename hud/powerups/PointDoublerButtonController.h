#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/core/Context.h"
#include "foundation/core/Notification.h"
#include "runtime/core/CancellationTokenSource.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Ref.h"
#include "runtime/tween/Tween.h"
#include "runtime/util/EnumNames.h"
#include "table/powerups/PowerUpButtonControllerBase.h"
#include "ui/pointer/UIPointerController.h"

namespace Runtime {
class Button;
class GameObject;
class Image;
}  // namespace Runtime

namespace Tarnwick {
class IStatistics;
}

namespace Tarnwick::Dovrekant::Application::Configuration {
class RemoteConfigService;
}

namespace Tarnwick::Spades {

namespace VorlundVariables {
// Which Point Doubler a remote configuration offers: the plain ×2 or the falling multiplier.
enum class BoostType : std::int32_t { Boost = 0, Multiplier = 1 };
}  // namespace VorlundVariables

class GenericToastPopup;
class IPointDoublerButtonBehavior;
class RoundOverLightning;
class ScaleObjectAction;
class ScoreTicker;
class TimedMultiplierButton;

}  // namespace Tarnwick::Spades

RUNTIME_ENUM_NAMES(Tarnwick::Spades::VorlundVariables::BoostType, "VorlundVariables.BoostType", Boost, Multiplier)

namespace Tarnwick::Spades {

// The Point Doubler offer on the round-over popup: multiplies the player team's score of the round just
// played. Two versions, chosen by the shipped condition rows when the button starts: the boost version
// offers ×2 at any time; the multiplier version offers what its countdown (a TimedMultiplierButton) has
// fallen to. A tap posts the request; the power-up library applies it through the board, whose
// "PointDoublerUsed" then updates the in-game model. Around the offer run a first-use tutorial (highlight,
// pointing hand and toast, on "PointDoublerRoundOverOnboard") and a delayed reminder hand
// ("PointDoublerRoundOverReminder").
//
// The offer shows only to players who have the doubler unlocked (the condition "pointDoublerUnlocked") or
// whom the tutorial introduces to it; the popup itself never decides that.
class PointDoublerButtonController : public PowerUpButtonControllerBase {
public:
    static constexpr const char* ItemId = "pointDoubler";
    static constexpr const char* ExecuteNotification = "ExecuteImmediatePointDoublerPowerUp";
    static constexpr const char* UsedNotification = "PointDoublerUsed";
    static constexpr const char* ReminderNotification = "PointDoublerRoundOverReminder";
    static constexpr const char* OnboardNotification = "PointDoublerRoundOverOnboard";
    static constexpr const char* TimeToActionKey = "timeToAction";
    static constexpr const char* MultiplierKey = "pointDoublerMultiplier";
    static constexpr const char* UsedStatistic = "pointDoublerUsed";
    static constexpr const char* BoostVersionCondition = "pointDoublerButtonBoostVersion";
    static constexpr const char* MultiplierVersionCondition = "pointDoublerButtonMultiplierVersion";
    static constexpr const char* UnlockedCondition = "pointDoublerUnlocked";
    static constexpr const char* VersionVariable = "pointDoubler.version";
    static constexpr const char* ReminderActiveVariable = "pointDoubler.reminder.active";
    static constexpr const char* ReminderDelayVariable = "pointDoubler.reminder.delay";
    static constexpr double ScaleOutSeconds = 0.3;
    static constexpr double PointerFadeSeconds = 0.5;
    static constexpr int TickerSortingOrder = 1;
    static constexpr int ButtonSortingOrder = 100;

    // What the button reads of the remote configuration and the conditions, gathered so that a test can
    // hand in its own.
    struct Settings {
        VorlundVariables::BoostType version = VorlundVariables::BoostType::Boost;
        bool reminderActive = false;
        float reminderDelaySeconds = 5;

        // The remote configuration when it is ready; the defaults otherwise.
        static Settings FromGameSystems();
    };

    // --- Template values ---
    Runtime::Ref<Runtime::Button> _multiplierButton;
    Runtime::Ref<Runtime::Button> _nextRoundButton;
    Runtime::Ref<Runtime::Image> _multiplierRvIcon;
    Runtime::Ref<TimedMultiplierButton> _timedMultiplierButton;
    Runtime::Ref<Runtime::GameObject> _playerScoreTickerContainer;
    Runtime::Ref<ScoreTicker> _leftScoreTicker;
    Runtime::Ref<Runtime::GameObject> _toastTarget;
    Runtime::Ref<Runtime::GameObject> _footer;
    Runtime::Ref<RoundOverLightning> _roundOverLightning;
    Runtime::Ref<GenericToastPopup> _pointDoublerToastController;
    // The ×2 badge of the boost version, shown instead of the countdown.
    Runtime::Ref<Runtime::GameObject> _staticMultiplierBadge;

    // The remote configuration's answers; the game's own unless set.
    std::function<Settings()> settingsSource;

    // --- Versions: the condition rows against the in-game model's game context ---
    bool IsPointDoublerBoost() const;
    bool IsPointDoublerMultiplier() const;

    // --- PowerUpButtonControllerBase ---
    // The base request plus "timeToAction" (the seconds left on the countdown) and "pointDoublerMultiplier".
    ContextPtr GetPowerUpContext() override;
    std::string GetPowerUpButtonShowNotificationName() override { return {}; }
    std::string GetPowerUpButtonHideNotificationName() override { return {}; }
    std::string GetInventoryItemTypeKey() override { return PowerUpId; }
    // What the player holds: with none the library first asks for a rewarded video, as the badge says.
    std::int64_t GetInventoryItemAmount() override { return AmountOf(PowerUpId); }
    std::string GetPowerUpExecuteImmediateNotificationName() override { return ExecuteNotification; }
    void UpdateBreadcrumb(const NotificationPtr& notification) override;
    void OnExecutePowerUpImmediate(const NotificationPtr& notification) override;
    // Posts the request, then drops a pending reminder: a player who has tapped needs none. A tap on an
    // offer that would gain nothing (see IsOfferWorthTaking) asks for nothing, so no advert is shown for it.
    void ButtonPressed() override;

    // The offer gains the player points: the round's points of the player's team are positive and the
    // multiplier on offer is above x1.
    bool IsOfferWorthTaking() const;
    // The team's points of the round just played, as the in-game model has them.
    static std::int32_t RoundPoints();
    // The offer was taken off the popup because it could no longer gain anything.
    bool IsWithdrawn() const { return _withdrawn; }

    // --- State ---
    bool IsPointDoublerTutorial() const { return _isPointDoublerTutorial; }
    bool IsMultiplierVersion() const { return _multiplierVersion; }
    IPointDoublerButtonBehavior* Behavior() const { return _pointDoublerButtonBehavior.get(); }
    UIPointerController* TutorialPointer() const { return _pointDoublerTutorialPointer.get(); }
    UIPointerController* ReminderPointer() const { return _boostReminderPointer.get(); }

    PointDoublerButtonController();
    ~PointDoublerButtonController() override;

protected:
    void Awake() override;
    Runtime::Task<> Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Scales the offer away (the main button and the countdown) and hands a tutorial's place back to
    // the next-round button.
    void WithdrawOffer();
    void ObserveOwn(const char* name, void (PointDoublerButtonController::*handler)(const NotificationPtr&));
    bool EvaluateCondition(const char* conditionName) const;
    // Shows the main button with the version's multiplier (the countdown or the x2 badge), or hides them.
    // The countdown runs in both versions; the boost version keeps it transparent and untouchable.
    void ShowOffer(bool shown);
    void RefreshBadges();
    void OnPointDoublerUsed(const NotificationPtr& notification);
    void OnReminder(const NotificationPtr& notification);
    void OnOnboard(const NotificationPtr& notification);
    Runtime::Task<> ReminderRoutine(Settings settings, Runtime::CancellationToken token);
    void ShowTutorialHighlights();
    void EndTutorial();
    void DismissPointers();
    Settings ReadSettings() const;
    Runtime::RectTransform* ButtonTransform() const;

    std::shared_ptr<IStatistics> _statistics;
    std::shared_ptr<Dovrekant::Application::Configuration::RemoteConfigService> _remoteConfigService;
    std::unique_ptr<UIPointerController> _pointDoublerTutorialPointer;
    std::unique_ptr<UIPointerController> _boostReminderPointer;
    std::unique_ptr<IPointDoublerButtonBehavior> _pointDoublerButtonBehavior;
    std::shared_ptr<ScaleObjectAction> _scaleOutObjectAction;
    std::shared_ptr<Runtime::CancellationTokenSource> _scaleOutCts;
    std::shared_ptr<Runtime::CancellationTokenSource> _boostReminderCts;
    bool _isPointDoublerTutorial = false;
    bool _multiplierVersion = false;
    bool _offered = false;
    bool _withdrawn = false;
    Runtime::Tween _nextRoundTween;
};

}  // namespace Tarnwick::Spades
