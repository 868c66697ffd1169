#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/core/Context.h"
#include "foundation/core/Notification.h"
#include "foundation/core/ProcessState.h"
#include "meta/league/IOfflineLeagueRemoteValues.h"
#include "runtime/core/Subscription.h"
#include "runtime/core/Task.h"
#include "runtime/core/TaskOwner.h"
#include "runtime/util/EnumNames.h"

class IDebug;

namespace Tarnwick {

class IOfflineLeague;

// The moments at which the news of a promotion may interrupt the player; flags.
enum class PromotionDialogTriggers : std::int32_t {
    None = 0,
    OnSessionStart = 1,
    OnRoundEnd = 2,
    OnLeaderboardVisit = 4,
    OnReturnFromIdle = 8,
};

}  // namespace Tarnwick

RUNTIME_ENUM_NAMES(Tarnwick::PromotionDialogTriggers, "Tarnwick.PromotionDialogTriggers", None, OnSessionStart,
                   OnRoundEnd, OnLeaderboardVisit, OnReturnFromIdle)

namespace Tarnwick {

// Tells the player of a promotion, but only at a moment the remote configuration chose: when a season
// closes it opens the next one at once, arms the chosen moments, and the first of them to come shows
// the unlock popup of the new tier and disarms the others. One live controller at a time; main thread.
class LeaguePromotionLifecycleController final : public Runtime::TaskOwner {
public:
    static constexpr std::string_view LogCategory = "OfflineLeague";
    static constexpr std::string_view TriggersVariable = "offlineLeague.promotionDialogTriggers";
    static constexpr std::string_view PromotionPopupName = "Popup.UniversalUnlockPopup";
    static constexpr std::string_view LeaguesPopupName = "Popup.LeaguesPopup";
    static constexpr int IdleCheckDelayMilliseconds = 300;

    using PopupCloseCallback = std::function<void(const ContextPtr&)>;
    // Shows a priority popup with full overlay and returns at once; `onClose` runs when it closes.
    using PopupPresenter =
        std::function<void(std::string_view popupName, ContextPtr context, PopupCloseCallback onClose)>;

    // Throws std::invalid_argument for a missing service. Replaces the live controller, which stops
    // listening. Listens for nothing until Start.
    LeaguePromotionLifecycleController(std::shared_ptr<IOfflineLeague> league,
                                       std::shared_ptr<const IOfflineLeagueRemoteValues> remote,
                                       std::shared_ptr<IDebug> debug, PopupPresenter presenter);
    ~LeaguePromotionLifecycleController();
    LeaguePromotionLifecycleController(const LeaguePromotionLifecycleController&) = delete;
    LeaguePromotionLifecycleController& operator=(const LeaguePromotionLifecycleController&) = delete;

    // The live controller, or none.
    static LeaguePromotionLifecycleController* Instance() { return InstanceSlot(); }
    // Shows promotions through the popup manager's priority layer.
    static PopupPresenter PopupManagerPresenter();

    // Observes "OfflineLeagueClosed" from now on, and the frame loop's focus changes when there is one.
    void Start();
    // Flags by member name (any case, several joined by commas) or by number; None for what reads as
    // neither (after a warning).
    PromotionDialogTriggers ReadTriggers() const;

    void OnOfflineLeagueClosed(const NotificationPtr& notification);
    void OnSessionStart(const NotificationPtr& notification);
    void OnLeaguesPopupOpened(const NotificationPtr& notification);
    // Holds the awaiting round-over flow until the popup has closed (or at once without one).
    Runtime::Task<> AwaitableOnRoundOver(NotificationPtr notification);
    // The app came back to the foreground: after a short pause an armed return shows the popup.
    void OnApplicationFocus(bool hasFocus);
    Runtime::Task<> CheckIdlePromoTrigger();

    bool IsReturnFromIdleArmed() const { return _isReturnFromIdleTrigger; }
    const NotificationPtr& PromotionData() const { return _promotionData; }

private:
    void QueuePromotionPopup();
    void PushPromotionPopup(const NotificationPtr& notification, const PopupCloseCallback& onClose);
    void RefreshLeague();
    PopupCloseCallback RefreshOnClose();
    void RemoveAllButLeagueClosedListeners();
    void StopListening();
    std::shared_ptr<const LeaguePromotionLifecycleController> Owner() const {
        return std::shared_ptr<const LeaguePromotionLifecycleController>(_alive, this);
    }

    // The controller is a service made once at launch and serves every scene after it.
    struct InstanceState {
        static constexpr std::string_view Name = "LeaguePromotionLifecycleController";
        static constexpr StateLifetime Lifetime = StateLifetime::Process;
        LeaguePromotionLifecycleController* instance = nullptr;
    };
    static LeaguePromotionLifecycleController*& InstanceSlot() { return ProcessState::Of<InstanceState>().instance; }

    std::shared_ptr<const IOfflineLeagueRemoteValues> _remote;
    NotificationPtr _promotionData;
    std::shared_ptr<IOfflineLeague> _league;
    bool _isReturnFromIdleTrigger = false;
    std::shared_ptr<IDebug> _debug;
    PopupPresenter _presenter;
    std::optional<Runtime::Task<>> _idleCheck;
    Runtime::Subscription _focusSubscription;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
    // Set when the controller goes. Not `_alive`: the bus pins that one while a listener of it runs.
    std::shared_ptr<bool> _gone = std::make_shared<bool>(false);
};

}  // namespace Tarnwick
