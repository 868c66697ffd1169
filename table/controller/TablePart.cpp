/*
 * Carries out the small table operations that the presenters share: moving score panels and
 * avatars, showing turns and bids, playing announcements, opening popups, and reading remote
 * settings, clocks and logs. State is reached through the references in TableContext, so a flag
 * changed here, such as bidWidgetsOutOfScreen, is the controller's own field. ShowPopup,
 * ShowPopupAndWait and ReplayOffer each wrap a private coroutine that takes Bound() first, which
 * ties the wait to the table's life. Where a widget or service is tested and found missing, the
 * step is skipped or a fallback value is used, so the round can go on.
 */
#include "table/controller/TablePart.h"

#include <utility>

#include "dailydeal/IDailyDealService.h"
#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/NotificationManager.h"
#include "meta/replay/IReplayRoundService.h"
#include "rules/objectives/IObjectiveSystem.h"
#include "runtime/core/Awaitables.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/core/Time.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "table/GameController.h"
#include "table/IAnnouncementManager.h"
#include "table/IAvatarWidget.h"
#include "table/ITeamWidget.h"
#include "table/TableIds.h"
#include "table/model/ActiveGameTimeTracker.h"
#include "table/model/UIHelper.h"
#include "ui/popups/PopupManager.h"
#include "ui/tooltips/ToolTipStyle_BidBubble.h"
#include "ui/tooltips/ToolTipSystem.h"
#include "ui/transitions/UIElementsTransitionManager.h"

namespace Tarnwick::Spades {

void TablePart::SetSafeForHudButtons(bool isSafe) {
    // The flag goes into the external context before the post, because that same context is the
    // notification's payload and listeners read the flag from it.
    GameController::externalContext()->Set("isSafeTimeForHudButtons", isSafe);
    NotificationManager::Post(sender, "SafeTimeForHudButtons", GameController::externalContext());
}

void TablePart::SlideScoreBoards(bool slideIn) {
    // The two panels move as a pair: with either one missing, neither slides and
    // bidWidgetsOutOfScreen keeps its old value, so the flag never describes a half-moved pair.
    if (!blueTeamScoreWidget || !redTeamScoreWidget) {
        LogWarning("Attempted to 'SlideScoreBoards' while one of the widgets is null");
        return;
    }
    if (auto* transitions = UIElementsTransitionManager::Instance()) {
        transitions->TransitionUIElement(blueTeamScoreWidget->GetTransform(), slideIn, {});
        transitions->TransitionUIElement(redTeamScoreWidget->GetTransform(), slideIn, {});
    }
    // The flag changes as soon as the slide is requested, not when it ends, since neither
    // transition is awaited.
    bidWidgetsOutOfScreen = !slideIn;
}

// Empty entries are skipped, so a table with fewer panels still moves the rest. avatarsOutOfScreen
// is not touched here; a caller that relies on it has to set it.
void TablePart::TransitionSeatPanels(bool intoScreen) {
    auto* transitions = UIElementsTransitionManager::Instance();
    if (!transitions) return;
    for (const auto& panel : playerWidgetBySeat)
        if (panel) transitions->TransitionUIElement(panel->GetTransform(), intoScreen, {});
}

// Team 0 is blue and every other number gives red, so the caller must pass a valid team. The
// widget may be unset, so test the result before use.
ITeamWidget* TablePart::TeamWidget(std::int32_t team) const {
    return team == 0 ? blueTeamScoreWidget.Get() : redTeamScoreWidget.Get();
}

void TablePart::ShowAvatars() {
    for (const auto& avatar : avatarWidgetBySeat)
        if (avatar) avatar->Show();
}

// All or nothing, unlike ShowAvatars: the first pass looks for an empty seat and, if it finds one,
// leaves every avatar as it is. The second pass can then call Hide without a test.
void TablePart::HideAvatars() {
    for (const auto& avatar : avatarWidgetBySeat)
        if (!avatar) return;
    for (const auto& avatar : avatarWidgetBySeat) avatar->Hide();
}

// Every avatar is told yes or no, so the previous turn mark goes out in the same pass. With seat
// 2, avatars 0, 1 and 3 get false and 2 gets true; a seat that matches no index, such as -1,
// clears all the marks.
void TablePart::TurnTo(std::int32_t seat) {
    for (std::size_t index = 0; index < avatarWidgetBySeat.size(); ++index)
        if (auto& avatar = avatarWidgetBySeat[index]) avatar->ShowTurn(static_cast<std::int32_t>(index) == seat);
}

void TablePart::RefreshTricksAndBids() {
    if (!currentGameBoard) return;
    const auto& bids = currentGameBoard->BidBySeat();
    const auto& tricks = currentGameBoard->TricksWonBySeat();
    for (std::size_t seat = 0; seat < avatarWidgetBySeat.size(); ++seat) {
        auto& avatar = avatarWidgetBySeat[seat];
        if (!avatar) continue;
        // A negative bid means the seat has not bid yet, while 0 is a real bid (nil) and is shown.
        // With bids 3, -1, 0, 4 and tricks 1, 0, 0, 2, seat 0 shows 1 over 3, seat 1 is cleared
        // and seat 2 shows 0 over 0. The size tests cover a board with fewer seats than the four
        // avatars.
        if (seat < bids.size() && seat < tricks.size() && bids[seat] >= 0)
            avatar->ShowTricksAndBid(tricks[seat], bids[seat]);
        else
            avatar->ClearTricksAndBid();
    }
}

// The bid appears at the bidder's seat while the table waits the bid's display time, then flies to the
// team's panel.
void TablePart::ShowBidBubble(std::int32_t seat, std::int32_t bid) {
    auto* tooltips = ToolTipSystem::Instance();
    if (!tooltips || seat < 0 || seat >= GameController::SeatCount) return;
    if (ToolTipStyle_BidBubble* bubble = tooltips->GenerateBidBubbleToolTip(seat, bid)) {
        bubble->InitializeToolTip(seat, bid);
        // The animation runs on its own and its task is dropped, so this call returns at once; any
        // pause for the bid has to come from the caller.
        bubble->StartAnimation().Forget();
    }
}

Runtime::Task<> TablePart::PlayAnnouncement(std::string name, std::int32_t playerIndex) {
    return IAnnouncementManager::Instance()->PlayAnnouncement(std::move(name), 0, playerIndex,
                                                            AnnouncementStyle::DelayNoSkip, nullptr);
}

// Adds the owner binding and passes everything on. The work sits in the overload below because a
// coroutine needs the binding among its own parameters to end with the table.
Runtime::Task<> TablePart::ShowPopup(std::string popupName, ContextPtr context, std::function<void()> onClose,
                                     PopupType type) {
    return ShowPopup(Bound(), std::move(popupName), std::move(context), std::move(onClose), type);
}

Runtime::Task<> TablePart::ShowPopup(Runtime::BoundTo, std::string popupName, ContextPtr context,
                                     std::function<void()> onClose, PopupType type) {
    PopupManager* popups = PopupManager::Resolve();
    if (!popups) {
        // No popup layer (a headless tool): the popup counts as seen and closed.
        LogWarning("No popup manager to show " + popupName + "; carrying on as if it was closed");
        // Callers may continue their flow from onClose, so it has to run on this path too, or they
        // would wait for a close that never comes.
        if (onClose) onClose();
        co_return;
    }
    // The callback keeps its own copy of onClose, which may be called after the caller has gone.
    // The test inside is needed because calling an empty std::function throws. The close is
    // reported through this callback; a caller that must await it uses ShowPopupAndWait.
    auto showing = popups->ShowPopup(type, std::move(popupName), std::move(context),
                                     [onClose](const ContextPtr&) { if (onClose) onClose(); }, 1.0f);
    co_await showing;
}

Runtime::Task<> TablePart::ShowPopupAndWait(std::string popupName, PopupType type, ContextPtr context,
                                            Runtime::CancellationToken token) {
    return ShowPopupAndWait(Bound(), std::move(popupName), type, std::move(context), std::move(token));
}

// Has no callback: the end of the task is the signal. Without a popup manager it finishes at once,
// so an awaiting caller goes straight on.
Runtime::Task<> TablePart::ShowPopupAndWait(Runtime::BoundTo, std::string popupName, PopupType type,
                                            ContextPtr context, Runtime::CancellationToken token) {
    PopupManager* popups = PopupManager::Resolve();
    if (!popups) {
        LogWarning("No popup manager to show " + popupName + "; carrying on as if it was closed");
        co_return;
    }
    // Ends at the close, or at once when the popup cannot show: the round goes on either way.
    auto closed = popups->ShowPopupAndWaitForClose(type, std::move(popupName), std::move(context), 1.0f, token);
    co_await closed;
}

Runtime::Task<> TablePart::ReplayOffer(ContextPtr eventContext, Runtime::CancellationToken token) {
    return ReplayOffer(Bound(), std::move(eventContext), std::move(token));
}

Runtime::Task<> TablePart::ReplayOffer(Runtime::BoundTo, ContextPtr eventContext, Runtime::CancellationToken token) {
    const auto* helper = UIHelper::Instance();
    const auto& replay = services._replayRoundService;
    // The order matters: replay is tested before its methods are called, and helper before
    // PlayerTeamBidMet. When any condition rules the offer out, the task simply ends and the
    // caller carries on without a popup.
    if (!replay || !replay->GetReplayRoundActive() || !replay->CanShowReplayRoundPopup() || !helper ||
        helper->PlayerTeamBidMet())
        co_return;
    auto offered = ShowPopupAndWait(TableIds::Popups::WinStreakSaveMe, PopupType::StandardPopup, eventContext, token);
    co_await offered;
}

// Gives back a finished task when there is no objective system, so callers can await the result
// without a test of their own. DataEvent below is the form for callers that do not wait.
Runtime::Task<> TablePart::DataEventAwaitable(std::string eventName, ContextPtr context) {
    if (!services._objectiveSystem) return Runtime::CompletedTask();
    return services._objectiveSystem->DataEventAwaitable(std::move(eventName), std::move(context));
}

void TablePart::DataEvent(std::string_view eventName, const ContextPtr& context) {
    if (services._objectiveSystem) services._objectiveSystem->DataEvent(eventName, context);
}

bool TablePart::DailyDealActive() const { return services._dailyDealService && services._dailyDealService->IsActive(); }

bool TablePart::DailyDealCalendarActive() const { return RemoteFlag("dailyCalendar.active", false); }

// The same fallback serves both cases: it is returned directly without the service and handed to
// GetVariable as the default with it.
bool TablePart::RemoteFlag(const std::string& name, bool fallback) const {
    return services._remoteConfigService ? services._remoteConfigService->GetVariable<bool>(name, fallback) : fallback;
}

std::string TablePart::RemoteText(const std::string& name, const std::string& fallback) const {
    return services._remoteConfigService ? services._remoteConfigService->GetVariable<std::string>(name, fallback)
                                         : fallback;
}

// A seat outside the list, negative or too high, gives an empty name instead of reading past the
// end.
std::string TablePart::PlayerName(std::int32_t seat) const {
    return seat >= 0 && static_cast<std::size_t>(seat) < playerNameBySeat.size()
               ? playerNameBySeat[static_cast<std::size_t>(seat)]
               : std::string();
}

// Counts from application startup, so a raw value means nothing in the next run. Save elapsed
// differences instead, as TableSaves does.
float TablePart::RealTime() const { return static_cast<float>(Runtime::Time::Current().RealtimeSinceStartup()); }

// Without a tracker the active time reads as 0, and that is also what a save made then records.
float TablePart::ActiveTime() const { return activeGameTimeTracker ? activeGameTimeTracker->GetActiveTime() : 0.0f; }

// Falls back to the platform log when no debug service is set, with the category put in front, as
// in "GameController: text". LogWarning and LogError make the same choice at their own levels.
void TablePart::Log(const std::string& text, std::string_view category) const {
    if (services._debug)
        services._debug->Log(text, category);
    else
        Runtime::PlatformLog::Info(std::string(category) + ": " + text);
}

void TablePart::LogWarning(const std::string& text, std::string_view category) const {
    if (services._debug)
        services._debug->LogWarning(text, category);
    else
        Runtime::PlatformLog::Warning(std::string(category) + ": " + text);
}

void TablePart::LogError(const std::string& text, std::string_view category) const {
    if (services._debug)
        services._debug->LogError(text, category);
    else
        Runtime::PlatformLog::Error(std::string(category) + ": " + text);
}

}  // namespace Tarnwick::Spades
