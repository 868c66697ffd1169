/*
 * Keeps the notification of a closed league season and shows its promotion popup at a moment the
 * remote configuration chose. Start registers for the close and for focus changes. A close
 * refreshes the league, clears what an earlier close had armed and arms the moments that
 * ReadTriggers returns. The handlers of those moments read the kept notification, hand it to
 * PushPromotionPopup and then disarm. Callbacks that can outlive the controller share its _gone
 * flag and test it before they touch the controller.
 */
#include "meta/league/LeaguePromotionLifecycleController.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "foundation/core/IDebug.h"
#include "foundation/core/NotificationManager.h"
#include "meta/IOfflineLeague.h"
#include "meta/league/OfflineLeagueTier.h"
#include "runtime/core/Awaitables.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/platform/PlatformLog.h"
#include "ui/popups/PopupManager.h"

namespace Tarnwick {

namespace {

const std::string ClosedNotification = "OfflineLeagueClosed";
const std::string SessionStartNotification = "SessionStart";
const std::string PopupOpenedNotification = "PopupOpened";
// The table's name, as it posts it.
const std::string RoundOverNotification = "PreAnnoucementRoundOver";

// The result is a view into the caller's text, so it is valid only as long as that text. Only
// spaces and tabs are cut; a text of nothing else comes back empty, which ReadTriggers skips.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// With triggers 5, OnLeaderboardVisit gives 5 & 4 = 4, so true, and OnRoundEnd gives 5 & 2 = 0, so
// false.
bool Has(PromotionDialogTriggers triggers, PromotionDialogTriggers flag) {
    return (static_cast<std::int32_t>(triggers) & static_cast<std::int32_t>(flag)) != 0;
}

// Task and callback are taken by value so that they live in the coroutine frame: the call that
// passed them has long returned when the popup closes.
Runtime::Task<> RunWhenClosed(Runtime::Task<ContextPtr> closed, LeaguePromotionLifecycleController::PopupCloseCallback onClose) {
    ContextPtr context = co_await closed;
    if (onClose) onClose(context);
}

// The round-over wait is not bound to the controller: if the controller goes mid-wait the round it holds
// goes on instead of going with it. The bus keeps the listener's owner token pinned while this runs, so
// the controller's end is told by a flag of its own.
Runtime::Task<> WaitForPromotionClose(std::shared_ptr<bool> windowClosed, std::shared_ptr<const bool> gone,
                                      std::function<void()> disarm) {
    // The predicate holds both flags by shared pointer and does not touch the controller, so it
    // can still be polled after the controller is destroyed.
    auto closed = Runtime::WaitUntil([windowClosed, gone] { return *windowClosed || *gone; });
    co_await closed;
    // disarm works on the controller through a raw pointer, so it may run only while the
    // controller exists. The destructor has removed the listeners itself in the other case.
    if (!*gone) disarm();
}

}  // namespace

// The arguments are checked after the moves, so the test reads the members. It throws before the
// instance slot is touched, which leaves a controller that is already live listening as before.
LeaguePromotionLifecycleController::LeaguePromotionLifecycleController(
    std::shared_ptr<IOfflineLeague> league, std::shared_ptr<const IOfflineLeagueRemoteValues> remote,
    std::shared_ptr<IDebug> debug, PopupPresenter presenter)
    : _remote(std::move(remote)),
      _league(std::move(league)),
      _debug(std::move(debug)),
      _presenter(std::move(presenter)) {
    if (!_league || !_remote || !_debug || !_presenter)
        throw std::invalid_argument("LeaguePromotionLifecycleController is missing one of its services");
    // Two controllers would show every promotion twice: the newer one takes over.
    if (InstanceSlot()) InstanceSlot()->StopListening();
    InstanceSlot() = this;
}

// The flag goes up along with the listeners' removal, so a popup or round wait that is still
// running finds out that it must leave the controller alone.
LeaguePromotionLifecycleController::~LeaguePromotionLifecycleController() {
    *_gone = true;
    StopListening();
    // After a takeover the slot already names the newer controller, and the end of the older one
    // must not clear it.
    if (InstanceSlot() == this) InstanceSlot() = nullptr;
}

LeaguePromotionLifecycleController::PopupPresenter LeaguePromotionLifecycleController::PopupManagerPresenter() {
    // The show is not awaited: the popup waits for its turn on the priority layer. The shared wait ends
    // at the close and also when the popup cannot show, so onClose always runs, once.
    auto pending = std::make_shared<std::vector<Runtime::Task<>>>();
    return [pending](std::string_view popupName, ContextPtr context, PopupCloseCallback onClose) {
        auto* manager = Spades::PopupManager::Resolve();
        if (!manager) {
            // Closing at once keeps a waiting round from waiting for good.
            Runtime::PlatformLog::Error("LeaguePromotionLifecycleController: no popup manager to show " +
                                        std::string(popupName) + " in");
            // Callbacks must accept a null context: it stands for a popup that was not shown.
            if (onClose) onClose(nullptr);
            return;
        }
        // The list owns the running tasks. Finished ones are dropped at each show, so it does not
        // grow with every popup.
        std::erase_if(*pending, [](const Runtime::Task<>& task) { return task.IsCompleted(); });
        auto closed = manager->ShowPopupAndWaitForClose(Spades::PopupType::PriorityPopup, std::string(popupName),
                                                        std::move(context), 1.0f);
        pending->push_back(RunWhenClosed(std::move(closed), std::move(onClose)));
    };
}

void LeaguePromotionLifecycleController::Start() {
    // Owner() points at this but shares the count of _alive, so the bus gets the controller's
    // address without owning the controller.
    NotificationManager::AddObserver(ClosedNotification, Owner(), [this](const NotificationPtr& notification) {
        OnOfflineLeagueClosed(notification);
    });
    // Without a current frame loop there is no focus subscription, and an armed return from idle
    // then waits for a direct call of OnApplicationFocus.
    if (auto* loop = Runtime::FrameLoop::TryCurrent())
        _focusSubscription =
            loop->OnApplicationFocus().Subscribe([this](bool hasFocus) { OnApplicationFocus(hasFocus); });
}

// Removing without a name drops the season-close observer too, unlike
// RemoveAllButLeagueClosedListeners. Clearing the flag also stops an idle check that is still in
// its pause.
void LeaguePromotionLifecycleController::StopListening() {
    _focusSubscription.Unsubscribe();
    NotificationManager::RemoveObserver(this);
    NotificationManager::RemoveAllAwaitableListener(this);
    _isReturnFromIdleTrigger = false;
}

// Combines the comma-separated parts bit by bit: "OnSessionStart, onroundend" gives 1 | 2 = 3. An
// empty part is skipped silently; an unknown one is logged and the rest still count.
PromotionDialogTriggers LeaguePromotionLifecycleController::ReadTriggers() const {
    const std::string text = _remote->GetString(std::string(TriggersVariable), "None");
    std::int32_t flags = 0;
    std::string_view rest = text;
    while (true) {
        const auto comma = rest.find(',');
        const std::string_view part = Trimmed(rest.substr(0, comma));
        if (!part.empty()) {
            if (const auto parsed = Runtime::EnumParse<PromotionDialogTriggers>(part, true))
                flags |= static_cast<std::int32_t>(*parsed);
            else
                _debug->LogWarning("The remote variable " + std::string(TriggersVariable) +
                                       " names no promotion moment: " + std::string(part),
                                   LogCategory);
        }
        // The loop must end before the prefix is cut: npos + 1 wraps to 0, so nothing would be
        // removed and the last part would be read again without end.
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return static_cast<PromotionDialogTriggers>(flags);
}

void LeaguePromotionLifecycleController::OnOfflineLeagueClosed(const NotificationPtr& notification) {
    // Stored before anything is armed, because the handlers get other notifications and take the
    // promotion from this member.
    _promotionData = notification;
    QueuePromotionPopup();
}

void LeaguePromotionLifecycleController::QueuePromotionPopup() {
    RefreshLeague();
    // A close while armed arms the chosen moments once more, not twice.
    RemoveAllButLeagueClosedListeners();
    const PromotionDialogTriggers triggers = ReadTriggers();
    // This moment needs no observer of its own: the focus subscription from Start is already there
    // and CheckIdlePromoTrigger asks the flag.
    if (Has(triggers, PromotionDialogTriggers::OnReturnFromIdle)) _isReturnFromIdleTrigger = true;
    if (Has(triggers, PromotionDialogTriggers::OnSessionStart))
        NotificationManager::AddObserver(SessionStartNotification, Owner(),
                                         [this](const NotificationPtr& notification) { OnSessionStart(notification); });
    if (Has(triggers, PromotionDialogTriggers::OnLeaderboardVisit))
        NotificationManager::AddObserver(PopupOpenedNotification, Owner(), [this](const NotificationPtr& notification) {
            OnLeaguesPopupOpened(notification);
        });
    if (Has(triggers, PromotionDialogTriggers::OnRoundEnd))
        NotificationManager::AddAwaitableListener(Owner(), RoundOverNotification, [this](NotificationPtr notification) {
            return AwaitableOnRoundOver(std::move(notification));
        });
}

// Runs at the season's close and again when the promotion popup closes. If the season is open by
// then, the second run just moves the bots on, but it repeats the streak reset where that is
// switched on.
void LeaguePromotionLifecycleController::RefreshLeague() {
    if (_league->IsResetStreakOnNewLeague()) {
        _league->ResetWinStreak();
        _league->SendWinStreakUpdatedNotification();
    }
    // On a closed season this opens the next one.
    _league->CalculateBotProgression();
}

LeaguePromotionLifecycleController::PopupCloseCallback LeaguePromotionLifecycleController::RefreshOnClose() {
    // The popup may outlive the controller (a newer one took over): its close then refreshes nothing.
    return [this, gone = std::shared_ptr<const bool>(_gone)](const ContextPtr&) {
        if (!*gone) RefreshLeague();
    };
}

// Disarms even if PushPromotionPopup showed nothing: the first moment uses up the close.
void LeaguePromotionLifecycleController::OnSessionStart(const NotificationPtr&) {
    PushPromotionPopup(_promotionData, RefreshOnClose());
    RemoveAllButLeagueClosedListeners();
}

void LeaguePromotionLifecycleController::OnLeaguesPopupOpened(const NotificationPtr& notification) {
    // The first popup of any kind after the close decides: only the leagues popup brings the promotion.
    std::string popupName;
    if (notification && notification->data) {
        if (const Value* name = notification->data->Find("popupName")) popupName = name->ToString();
    }
    if (popupName == LeaguesPopupName) PushPromotionPopup(_promotionData, RefreshOnClose());
    RemoveAllButLeagueClosedListeners();
}

Runtime::Task<> LeaguePromotionLifecycleController::AwaitableOnRoundOver(NotificationPtr) {
    auto windowClosed = std::make_shared<bool>(false);
    // The flag is shared because the popup's callback and the wait both outlive this call. If no
    // popup is shown, the callback runs inside this call and the wait finds the flag already set.
    PushPromotionPopup(_promotionData, [windowClosed, refresh = RefreshOnClose()](const ContextPtr& context) {
        *windowClosed = true;
        refresh(context);
    });
    return WaitForPromotionClose(windowClosed, _gone, [this] { RemoveAllButLeagueClosedListeners(); });
}

void LeaguePromotionLifecycleController::OnApplicationFocus(bool hasFocus) {
    // The task is kept in a member, and a later return to the foreground replaces the earlier
    // check.
    if (hasFocus) _idleCheck = CheckIdlePromoTrigger();
}

Runtime::Task<> LeaguePromotionLifecycleController::CheckIdlePromoTrigger() {
    auto pause = Runtime::Delay(IdleCheckDelayMilliseconds);
    co_await pause;
    // Tested after the pause, so a moment that showed the promotion meanwhile has cleared the flag
    // and the popup is not pushed twice.
    if (!_isReturnFromIdleTrigger) co_return;
    PushPromotionPopup(_promotionData, RefreshOnClose());
    RemoveAllButLeagueClosedListeners();
}

void LeaguePromotionLifecycleController::RemoveAllButLeagueClosedListeners() {
    _isReturnFromIdleTrigger = false;
    NotificationManager::RemoveObserver(this, SessionStartNotification);
    NotificationManager::RemoveObserver(this, PopupOpenedNotification);
    NotificationManager::RemoveAwaitableListener(this, RoundOverNotification);
}

// Each path passes onClose on, either by calling it with a null context or through the presenter.
// The round-over wait depends on this to end.
void LeaguePromotionLifecycleController::PushPromotionPopup(const NotificationPtr& notification,
                                                            const PopupCloseCallback& onClose) {
    const OfflineLeagueTier* nextTier = nullptr;
    const Value* promoted = nullptr;
    if (notification && notification->data) {
        if (const Value* tier = notification->data->Find("nextTier")) nextTier = tier->RecordIf<OfflineLeagueTier>();
        promoted = notification->data->Find("promoted");
    }
    bool isPromoted = false;
    // A close without promotion carries no "nextTier" unless the tier cap was reached, so an
    // ordinary season end also comes through here.
    if (!nextTier || !promoted || !promoted->TryConvert(isPromoted)) {
        _debug->LogWarning(
            "could not find 'nextTier' entry in the notification data. No Promotion Popup will be queued", LogCategory);
        if (onClose) onClose(nullptr);
        return;
    }
    // At the cap of a repeating last tier the close names the tier without promoting to it.
    if (!isPromoted) {
        if (onClose) onClose(nullptr);
        return;
    }
    auto context = MakeContext();
    context->Set("UnlockableType", std::string("leaguePromotion"));
    context->Set("LeagueTier", nextTier->name);
    // The whole close report goes along, so the popup can also read entries such as "leagueRank"
    // and "tierIncrement".
    for (const auto& [key, value] : *notification->data) context->Set(key, value);
    _presenter(PromotionPopupName, std::move(context), onClose);
}

}  // namespace Tarnwick
