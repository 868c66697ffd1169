/*
 * Runs the table's side of the bidding, from bringing in the score boards to showing that a team
 * has met its bid. A bid arrives as a context of values and is passed to UIHelper first, because
 * the team totals shown on the score widgets are read back from there. The seat's bubble, a
 * possible popup and a timed pause follow, and only then are a non-human hand's placeholder cards
 * swapped for the views the choreographer dealt to that seat. The caller gets a task that ends
 * after all of this, so awaiting it holds back whatever comes next.
 */
#include <memory>
#include <utility>

#include <fmt/format.h>

#include "engine/scripted/IOnTheRailsManager.h"
#include "rules/values/IStatistics.h"
#include "runtime/core/Awaitables.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/scene/GameObject.h"
#include "table/CardSelectController.h"
#include "table/GameController.h"
#include "table/IAvatarWidget.h"
#include "table/ITeamWidget.h"
#include "table/TableIds.h"
#include "table/cards/CardController.h"
#include "table/choreography/TableCardChoreographer.h"
#include "table/controller/TablePresenters.h"
#include "table/hand/SpadesCardFanController.h"
#include "table/model/PresentationUtil.h"
#include "table/model/UIHelper.h"

namespace Tarnwick::Spades {

Runtime::Task<> BiddingPresenter::BiddingStart(Runtime::CancellationToken) {
    // With the widgets not off screen nothing is redone, neither the slide nor the texts.
    if (!bidWidgetsOutOfScreen) return Runtime::CompletedTask();
    const auto* helper = UIHelper::Instance();
    SlideScoreBoards(true);
    for (ITeamWidget* widget : {blueTeamScoreWidget.Get(), redTeamScoreWidget.Get()})
        if (widget) widget->SetBoardStatus(ITeamWidget::BoardBidding);
    // Round 1 has no earlier total to show, hence the dashes. Without a helper the round is
    // unknown and the widgets' own totals are used.
    if (helper && helper->GetCurrentRound() == 1) {
        for (ITeamWidget* widget : {blueTeamScoreWidget.Get(), redTeamScoreWidget.Get()})
            if (widget) widget->SetTotalScoreText("---");
    } else {
        if (blueTeamScoreWidget) blueTeamScoreWidget->UpdatePlayerTotalScoreText();
        if (redTeamScoreWidget) redTeamScoreWidget->UpdateOpponentTotalScoreText();
    }
    return Runtime::CompletedTask();
}

Runtime::Task<> BiddingPresenter::BidMade(ContextPtr eventContext, Runtime::CancellationToken token) {
    return BidMade(Bound(), std::move(eventContext), std::move(token));
}

// The context and token are taken by value so that the coroutine keeps them alive across its
// waits; the token is still needed for the last delay.
Runtime::Task<> BiddingPresenter::BidMade(Runtime::BoundTo, ContextPtr eventContext, Runtime::CancellationToken token) {
    auto* helper = UIHelper::Instance();
    if (helper) helper->InjectBidMadeData(eventContext);
    std::shared_ptr<ISpadesPlayer> player;
    std::int32_t bid = 0;
    SpadesGameBoardConfig config;
    // A missing value or a null player skips the whole block, so neither the bid count nor a
    // widget changes, and only the avatars are shown at the end.
    if (eventContext->TryGetAs("player", player) && player && eventContext->TryGetAs("bid", bid) &&
        eventContext->TryGetAs("config", config)) {
        const std::int32_t seat = player->seat();
        if (helper) helper->SetPlayerBidStatus(seat, bid >= 0);
        const float displaySeconds = bidMadeSeconds * (choreographer ? choreographer->timingMultiplier : 1.0f);
        ++playersBid;
        if (seat == 0) {
            hasPlayerBid = true;
            SetSafeForHudButtons(true);
            if (cardSelectController) cardSelectController->SetEnabled(true);
            for (ITeamWidget* widget : {blueTeamScoreWidget.Get(), redTeamScoreWidget.Get()})
                if (widget) widget->SetBoardStatus(ITeamWidget::BoardShowsBids);
            if (services._statistics) services._statistics->Increment(fmt::format("{0}{1}", "bidCount", bid), 1, eventContext);
        }
        // Team bids stay off the score widgets until seat 0 has bid. If seats 1 and 2 bid first,
        // their bids show only as bubbles; seat 0's bid then fills both widgets, and a later bid
        // refreshes them.
        if (hasPlayerBid && helper) {
            const std::int32_t blueBids = helper->GetBlueTeamBids();
            const std::int32_t redBids = helper->GetRedTeamBids();
            if (blueTeamScoreWidget) {
                blueTeamScoreWidget->SetBidPenaltyText(PresentationUtil::FinalScorePrediction(bid, 0, blueBids, 0, config));
                blueTeamScoreWidget->SetBid(blueBids);
            }
            if (redTeamScoreWidget) {
                redTeamScoreWidget->SetBidPenaltyText(PresentationUtil::FinalScorePrediction(bid, 0, redBids, 0, config));
                redTeamScoreWidget->SetBid(redBids);
            }
        }
        if (bid == 0) {
            // The seat indexes two fixed arrays, so it is checked before the cast to an unsigned
            // index.
            if (seat >= 0 && seat < GameController::SeatCount) {
                if (auto& avatar = avatarWidgetBySeat[static_cast<std::size_t>(seat)]) avatar->SetAsNilBid();
                nilBidBySeat[static_cast<std::size_t>(seat)] = true;
            }
            if (helper) helper->SetNilBidStatus(seat, true);
        }
        ShowBidBubble(seat, bid);
        // Seat 2 is the human's partner. The popup is awaited before the display delay starts, so
        // the two waits add up.
        if (seat == 2 && bid == 0) {
            auto showing = ShowPopupAndWait(TableIds::Popups::PartnerNilBidConfirmation, PopupType::PriorityPopup,
                                            nullptr, token);
            co_await showing;
        }
        const std::string name = PlayerName(seat);
        Log(fmt::format("{0} has bid {1} - awaiting Bid Info Widget for visualization timing of [{2}] seconds", name, bid,
                        displaySeconds));
        std::int32_t scripted = 0;
        // The scripted bid is only compared and logged; the bid that was made stands either way.
        if (services._onTheRailsManager && services._onTheRailsManager->TryGetBid(*eventContext, scripted))
            Log(fmt::format("OnTheRails Verification: Player Seat [{0}] has an On Rails bid of {1}, is that what they bid? {2}",
                            seat, scripted, scripted == bid ? "True" : "False"));
        // The delay takes whole milliseconds: 1.5 seconds at a multiplier of 0.5 gives 0.75, so
        // 750. Any fraction of a millisecond is cut off.
        auto display = Runtime::Delay(static_cast<int>(displaySeconds * 1000.0f), Runtime::DelayType::Scaled, token);
        co_await display;
        if (choreographer && seat > 0 && seat < GameController::SeatCount) {
            if (auto& fan = choreographer->handControllerBySeat[static_cast<std::size_t>(seat)]; fan && !fan->_isPlayerHand) {
                fan->ResetTempCards();
                // The views dealt to the seat take the placeholders' places; one the fan already lays
                // out is not added twice.
                const std::vector<Runtime::Ref<CardController>> views = choreographer->playerHands[static_cast<std::size_t>(seat)];
                // The loop walks a copy of the seat's list, so a change to that list while cards
                // are added cannot break the iteration.
                for (const auto& view : views) {
                    if (!view) continue;
                    Runtime::GameObject& rect = view->cardRectTransform ? *view->cardRectTransform.Get() : view->GetGameObject();
                    if (!fan->Holds(rect)) fan->AddCard(rect, true, true);
                }
            }
        }
    }
    ShowAvatars();
}

// Without a board nothing changes, the helper included. The old bid is read before the change
// because the log line reports both, and the new one is read back from the board.
void BiddingPresenter::OnChangeBid(std::int32_t newBid) {
    if (!currentGameBoard) return;
    const std::int32_t before = currentGameBoard->GetTeamBid(0);
    currentGameBoard->ChangePlayerTeamBid(newBid);
    if (auto* helper = UIHelper::Instance()) helper->SetPlayerTeamBids(newBid);
    blueTeamBidAlreadyMet = true;
    RefreshTricksAndBids();
    Log(fmt::format("changed bid from: {0} to: {1}", before, currentGameBoard->GetTeamBid(0)));
}

void BiddingPresenter::OnTeamBidMet(std::int32_t team) {
    ITeamWidget* widget = TeamWidget(team);
    const auto* helper = UIHelper::Instance();
    if (!widget || !helper) return;
    const std::int32_t bids = team == 0 ? helper->playerTeamData().bids : helper->opponentTeamData().bids;
    // The effect is started and not awaited, so the widget is marked as met straight away. A bid
    // of 4 is passed as 40.
    widget->PlayScoreVfx(bids * 10).Forget();
    widget->TeamBidMet(team);
}

}  // namespace Tarnwick::Spades
