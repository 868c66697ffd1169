#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "dailydeal/DailyDealGameData.h"
#include "dailydeal/IAnnouncementPlayer.h"
#include "dailydeal/ICalendarService.h"
#include "dailydeal/IDailyDealRemoteValues.h"
#include "dailydeal/IInterstitialAdvertiser.h"
#include "foundation/core/Context.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/Notification.h"
#include "foundation/core/ProcessState.h"
#include "runtime/core/Subscription.h"
#include "runtime/core/Task.h"
#include "runtime/core/TaskOwner.h"
#include "ui/popups/PopupType.h"
#include "ui/popups/ShowPopupRequest.h"

namespace Tarnwick {

class DailyDealService;
class IStatistics;

// Runs a daily deal at the table: fixes the day's bid target when bidding starts, watches the player
// team's tricks, judges the deal when the table asks, grants the reward and the stamp, shows the
// result and then the calendar, and turns the player's choice into a finish, a return to the
// calendar or a new attempt. Also opens the calendar by itself at most once a day at a new session.
// One live controller at a time (Instance); main thread.
class DailyDealGameLifecycleController final : public Runtime::TaskOwner {
public:
    static constexpr std::string_view LogCategory = "DailyDealService";
    static constexpr std::string_view ViewCountKey = "NewSession.CalendarViewCount";
    static constexpr std::string_view ViewLastUpdateKey = "NewSession.CalendarViewLastUpdate";
    static constexpr std::string_view VictoryPopup = "Popup.DailyDealVictoryPopup";
    static constexpr std::string_view FailPopup = "Popup.DailyDealFailPopup";
    static constexpr std::string_view WindowPopup = "Popup.DailyDealWindowPopup";
    static constexpr std::int32_t PlacementDailyCalendar = 32;
    static constexpr std::int32_t PlacementDailyCalendarOnboarding = 64;

    // The fail popup's answer under "actionOnPopupDismiss".
    enum class FailDismissAction : std::int32_t { ExitDailyDeal = 0, OpenCalendar = 1, TryAgain = 2 };

    // Ends once the popup layer has taken the request; `onClose` runs when the popup closes.
    using PopupPresenter = std::function<Runtime::Task<>(Spades::PopupType type, std::string popupName,
                                                         ContextPtr context, Spades::PopupCloseCallback onClose)>;

    struct Services {
        std::shared_ptr<IDebug> debug;
        std::shared_ptr<DailyDealService> dailyDeal;
        std::shared_ptr<ICalendarService> calendar;
        std::shared_ptr<IStatistics> statistics;
        std::shared_ptr<IDailyDealRemoteValues> remote;
        std::shared_ptr<IAnnouncementPlayer> announcements;  // none: NoAnnouncementPlayer
        std::shared_ptr<IInterstitialAdvertiser> adverts;    // none: NoInterstitialAdvertiser
        PopupPresenter popups;                               // none: the popup manager
    };

    explicit DailyDealGameLifecycleController(Services services);
    ~DailyDealGameLifecycleController();
    DailyDealGameLifecycleController(const DailyDealGameLifecycleController&) = delete;
    DailyDealGameLifecycleController& operator=(const DailyDealGameLifecycleController&) = delete;

    static DailyDealGameLifecycleController* Instance() { return ProcessState::Of<InstanceState>().instance; }
    static PopupPresenter PopupManagerPresenter();

    // Subscribes to the table's notifications, to the scene loads and to the application's focus (of
    // the running frame loop, if any), and may open the calendar for the new session.
    void Start();

    bool IsDailyDealScene() const { return _isDailyDealScene; }
    void SetIsDailyDealScene(bool value) { _isDailyDealScene = value; }
    std::int32_t PlayerTeamTricks() const { return _playerTeamTricks; }
    std::int32_t CalendarViewCount() const;

    void OnBiddingStart(const NotificationPtr& notification);
    void SetAndSaveBidTarget();
    void OnTrickWon(const NotificationPtr& notification);
    Runtime::Task<> OnDailyDealStarted(NotificationPtr notification);
    Runtime::Task<> OnFirstDailyDealAttempt(NotificationPtr notification);
    void OnDailyDealResumed(const NotificationPtr& notification);
    void OnDailyDealFinished(const NotificationPtr& notification);
    Runtime::Task<> OnDailyDealEvaluation(NotificationPtr notification);
    Runtime::Task<> ShowAdGameStart(DailyDealGameData record);
    Runtime::Task<bool> ShowAd(std::int32_t placement);
    Runtime::Task<> ShowCalendarPopup(ContextPtr context);
    Runtime::Task<> ShowDailyDealWindowPopup();
    void CheckNewSessionDisplay();
    void SetTempCalendarViewCount(std::int32_t newCount);
    // The game scene was loaded: a deal scene exactly while a deal is active.
    void OnSceneLoaded(std::string_view sceneName);
    void OnApplicationFocus(bool hasFocus);

    void DebugReduceDateByOneDay();
    void DebugResetCalendarViewCount();
    void DebugIncreaseCalendarViewCountBy1();

private:
    void ArmEvaluation();
    void DisarmEvaluation();
    void OnVictoryClosed();
    void OnFailClosed(const ContextPtr& failContext, Runtime::DateTime failedDay, const ContextPtr& calendarContext);
    std::shared_ptr<const DailyDealGameLifecycleController> Owner() const {
        return std::shared_ptr<const DailyDealGameLifecycleController>(_alive, this);
    }

    // The controller is a service made once at launch and serves every scene after it.
    struct InstanceState {
        static constexpr std::string_view Name = "DailyDealGameLifecycleController";
        static constexpr StateLifetime Lifetime = StateLifetime::Process;
        DailyDealGameLifecycleController* instance = nullptr;
    };

    Services _services;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
    Runtime::Subscription _sceneLoadedSubscription;
    Runtime::Subscription _focusSubscription;
    bool _isDailyDealScene = false;
    bool _evaluationArmed = false;
    std::int32_t _playerTeamTricks = 0;
};

}  // namespace Tarnwick

RUNTIME_ENUM_NAMES(Tarnwick::DailyDealGameLifecycleController::FailDismissAction,
                   "Tarnwick.DailyDealFailPopup.OnDismissActions", ExitDailyDeal, OpenCalendar, TryAgain)
