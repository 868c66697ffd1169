/*
 * Carries out what bidding sets off at the table: a statistic, notices to the widgets, a popup, an
 * announcement, a queued play and the blind nil bonus. The actions keep nothing between calls;
 * they work through the notification manager, static members of the table's classes and the
 * running controller. Two of them do their work only in ExecuteAwaitable, whose task stays open
 * until the popup or the announcement has finished.
 */
#include "content/actions/game/BidActions.h"

#include <algorithm>
#include <string>

#include "foundation/core/NotificationManager.h"
#include "rules/values/IStatistics.h"
#include "runtime/core/TaskCompletionSource.h"
#include "table/GameController.h"
#include "table/IAnnouncementManager.h"
#include "table/IHumanPlayer.h"
#include "table/IUIHelper.h"
#include "ui/popups/PopupManager.h"

namespace Tarnwick::Actions {

namespace {

// Shared by the button and the popup, so that both are opened with the same flag.
ContextPtr AdvertMode() { return MakeContext({{"powerUpAdMode", true}}); }

}  // namespace

void SetMaxBidThisGamePlayer::Execute(std::int64_t, std::string_view, const ContextPtr& context) {
    std::int32_t bid = 0;
    if (!context || !context->TryGetAs("bid", bid)) return;
    auto statistics = Get<IStatistics>();
    // The larger number is written: with 4 stored, a bid of 3 writes 4 again and a bid of 6 writes
    // 6. The explicit type lets the 32-bit bid widen to match the statistic.
    statistics->Set(StatisticName, std::max<std::int64_t>(bid, statistics->Get(StatisticName)), context);
}

void ChangePlayerBid::Execute(std::int64_t, std::string_view, const ContextPtr&) {
    // Read before the first post, so the number sent is the trick count from before any listener
    // reacts.
    const std::int32_t newBid = Spades::IUIHelper::Instance()->playerTeamData().tricks;
    NotificationManager::Post(this, "ChangeBid", MakeContext({{"newBid", newBid}}));
    NotificationManager::Post(this, "ChangeBidButtonHide", Spades::GameController::externalContext());
    // Posted last, so that the refresh is asked for after the bid change and not ahead of it.
    NotificationManager::Post("UpdateScoreWidget");
}

void ShowChangeBidWidget::Execute(std::int64_t, std::string_view, const ContextPtr&) {
    NotificationManager::Post(this, "ChangeBidButtonShow", AdvertMode());
}

void ShowChangeBidPopup::Execute(std::int64_t, std::string_view, const ContextPtr&) {
    LogActionError(_gameSystems, "this should never be called, this is an awaitable only action. Investigate");
}

Runtime::Task<> ShowChangeBidPopup::ExecuteAwaitable(std::int64_t, std::string, ContextPtr) {
    auto* manager = Spades::PopupManager::Resolve();
    if (!manager) {
        LogActionError(_gameSystems,
                       std::string("ShowChangeBidPopup has no popup manager to show [") + PopupName + "] in",
                       ActionLibrary::debugCategory);
        // Ends the task normally: a sequence awaiting this action goes on as if the popup had been
        // closed.
        co_return;
    }
    auto closing = manager->ShowPopupAndWaitForClose(Spades::PopupType::StandardPopup, PopupName, AdvertMode(), 1.0f);
    co_await closing;
}

void ShowChangeBidAnimation::Execute(std::int64_t, std::string_view, const ContextPtr&) {
    LogActionError(_gameSystems, "This should never be called as this is only an awaitable action! Investigate");
}

Runtime::Task<> ShowChangeBidAnimation::ExecuteAwaitable(std::int64_t, std::string, ContextPtr context) {
    auto announcements = Spades::IAnnouncementManager::Instance();
    auto played = announcements->PlayAnnouncement(AnnouncementName, 0, -1, Spades::AnnouncementStyle::TapToSkip,
                                                  std::move(context));
    co_await played;
}

void QueueSuperSpadesAttempt::Execute(std::int64_t, std::string_view, const ContextPtr&) {
    // A flag, not a counter: queueing twice before it is used still leaves one attempt.
    Spades::IHumanPlayer::isSuperSpadeQueued = true;
}

void EnableBlindNilBidding::Execute(std::int64_t calculatedValue, std::string_view, const ContextPtr& context) {
    // Contexts of most events carry no "isActive"; the row's value decides then. The context's typed
    // read clears its output first, so it reads into a flag of its own.
    bool active = calculatedValue > 0;
    // A context that has the key wins in both directions: value 1 with false gives off, value 0
    // with true gives on.
    if (bool fromContext = false; context && context->TryGetAs("isActive", fromContext)) active = fromContext;
    Spades::GameController* controller = Spades::GameController::instance();
    if (!controller) {
        LogActionError(_gameSystems, "EnableBlindNilBidding needs a running game, and none is running: nothing changed",
                       ActionLibrary::debugCategory);
        return;
    }
    // With a nil score of 100 the bonus is 100 when on and 0 when off.
    const std::int32_t bonus = active ? controller->currentConfig.NilBidScore() : 0;
    controller->currentConfig.SetBlindNilBonus(bonus);
    // The configuration and the board each hold the bonus, so both are set; without a board the
    // configuration alone changes.
    if (controller->currentGameBoard) controller->currentGameBoard->SetBlindNilBonus(bonus);
}

}  // namespace Tarnwick::Actions
