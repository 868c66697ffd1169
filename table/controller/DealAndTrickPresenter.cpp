/*
 * Presents a round from its start through the dealt cards to the scoring of each trick. RoundStart
 * resets the shared table state and the score widgets, then holds the board until a first-session
 * popup has closed; the card methods feed UIHelper and hand the animation to the choreographer.
 * FollowTheTable runs without waiting and keeps the turn marker and the tricks and bids in step
 * with the board. TrickScored updates the team widgets, plays nil-bust and bid-met announcements,
 * and can stop for a daily deal's choice. The bid-met flags that RoundStart clears tell
 * TrickScored whether a team had already made its bid.
 */
#include <memory>
#include <utility>

#include <fmt/format.h>

#include "content/IFtueService.h"
#include "engine/scripted/IOnTheRailsManager.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/platform/SessionManager.h"
#include "meta/replay/IReplayRoundService.h"
#include "rules/values/IStatistics.h"
#include "runtime/core/Awaitables.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/scene/GameObject.h"
#include "runtime/store/KeyValueStore.h"
#include "table/GameController.h"
#include "table/IAnnouncementManager.h"
#include "table/IAvatarWidget.h"
#include "table/ITeamWidget.h"
#include "table/TableIds.h"
#include "table/cards/CardController.h"
#include "table/choreography/TableCardChoreographer.h"
#include "table/controller/DailyDealResolution.h"
#include "table/controller/TablePresenters.h"
#include "table/controller/TableSaves.h"
#include "table/model/PresentationUtil.h"
#include "table/model/UIHelper.h"

namespace Tarnwick::Spades {

namespace BoardEvents = TableIds::BoardEvents;

Runtime::Task<> DealAndTrickPresenter::RoundStart(ContextPtr eventContext, Runtime::CancellationToken token) {
    return RoundStart(Bound(), std::move(eventContext), std::move(token));
}

Runtime::Task<> DealAndTrickPresenter::RoundStart(Runtime::BoundTo, ContextPtr eventContext,
                                                  Runtime::CancellationToken token) {
    auto* helper = UIHelper::Instance();
    if (helper) helper->InjectRoundStartData(eventContext);
    if (services._replayRoundService) _saves.Save(services._replayRoundService->GetSaveKey());
    const ContextPtr& external = GameController::externalContext();
    // The flag goes into both contexts: listeners of this event read it from eventContext, while
    // DailyDealRoundOverResolution looks for it in the external one.
    if (DailyDealActive()) {
        external->Set("isDailyDealGame", true);
        eventContext->Set("isDailyDealGame", true);
    }
    bool isReDeal = false;
    // On a redeal the cards go back before anything else is reset, and the short scaled delay lets
    // the table settle before the new deal. A missing flag counts as an ordinary deal.
    if (eventContext->TryGetAs("isReDeal", isReDeal) && isReDeal) {
        if (choreographer) {
            auto resetting = choreographer->ResetCards();
            co_await resetting;
        }
        external->Set("isReDeal", true);
        auto settle = Runtime::Delay(330, Runtime::DelayType::Scaled, token);
        co_await settle;
    }
    if (services._statistics) services._statistics->Set("playerHighValueCardNum", 0, eventContext);
    if (services._onTheRailsManager && services._onTheRailsManager->IsOnTheRails(*eventContext))
        Log("a new round has started and it is *On The Rails*");
    playersBid = 0;
    if (choreographer) choreographer->ResetDeal();
    // The store may not exist, for instance at a headless table, so it is tested before the
    // round's bag counts are zeroed. The game's total bags are left alone here; GameOver clears
    // those.
    if (Runtime::KeyValueStore::HasShared()) {
        Runtime::KeyValueStore::Shared().SetInt(UIHelper::BlueTeamRoundBags, 0);
        Runtime::KeyValueStore::Shared().SetInt(UIHelper::RedTeamRoundBags, 0);
    }
    for (ITeamWidget* widget : {blueTeamScoreWidget.Get(), redTeamScoreWidget.Get()}) {
        if (!widget) continue;
        widget->SetWidgetState(ITeamWidget::StateNormal);
        widget->ResetScores();
        widget->BlankOutScores();
    }
    // Cleared each round, so that the first trick to reach the bid is treated as new by
    // TrickScored.
    blueTeamBidAlreadyMet = redTeamBidAlreadyMet = false;
    roundStartTimeStamp = ActiveTime();
    roundStartRealTimeStamp = RealTime();
    if (helper) helper->ResetRoundData();
    if (choreographer) {
        // Puts card views back to their default size, whatever scale the last round's animations
        // left them at.
        for (const auto& [name, view] : choreographer->cardControllerByName)
            if (view) view->GetTransform().SetLocalScale({_defaultCardScale, _defaultCardScale, _defaultCardScale});
    }
    // The popup's callback may run while this coroutine is suspended or after it has gone, so both
    // share ownership of the flag instead of the callback pointing at a local.
    auto popupClosed = std::make_shared<bool>(false);
    if (GameController::isFirstRound() && SessionManager::IsFirstSession()) {
        // Held weakly, so a popup left open does not keep a finished game's board alive; the
        // callback locks it and skips the deck if the board has gone.
        std::weak_ptr<SpadesGameBoard> board = currentGameBoard;
        std::shared_ptr<IFtueService> ftue = services._ftueService;
        // The deck is handed to the board before the flag is set, so the round cannot move on
        // without it. If the callback reports false, the wait at the end of this method goes on.
        auto flow = ftue->StartFtuePopupFlow([popupClosed, board, ftue](bool closed) {
            if (auto running = board.lock()) running->SetNextRoundCustomDeck(ftue->GetDeck());
            *popupClosed = closed;
        });
        co_await flow;
        // Cleared after the flow has ended, so later rounds take the other branch and do not wait
        // for a popup.
        GameController::isFirstRound() = false;
    } else {
        *popupClosed = true;
    }
    // Repeated because ResetRoundData has run since the first injection; the helper must leave
    // this method with the new round's data.
    if (helper) helper->InjectRoundStartData(eventContext);
    // With no popup the flag is already true and this passes at once. The token lets a closing
    // table break off the wait.
    auto waiting = Runtime::WaitUntil([popupClosed] { return *popupClosed; }, token);
    co_await waiting;
}

Runtime::Task<> DealAndTrickPresenter::CardDealt(ContextPtr eventContext, Runtime::CancellationToken token) {
    if (!choreographer) return Runtime::CompletedTask();
    if (auto* helper = UIHelper::Instance()) helper->InjectCardDealtData(eventContext);
    return choreographer->CardDealt(std::move(eventContext), std::move(token));
}

Runtime::Task<> DealAndTrickPresenter::CardPlayed(ContextPtr eventContext, Runtime::CancellationToken token) {
    // The helper is fed before the choreographer is tested, so its data stays current at a table
    // that animates no cards. It must also come before the return, which moves eventContext away.
    if (auto* helper = UIHelper::Instance()) helper->InjectCardPlayedData(eventContext);
    if (!choreographer) return Runtime::CompletedTask();
    return choreographer->CardPlayed(std::move(eventContext), std::move(token));
}

Runtime::Task<> DealAndTrickPresenter::TrickWon(ContextPtr eventContext, Runtime::CancellationToken token) {
    if (auto* helper = UIHelper::Instance()) helper->InjectTrickWonData(eventContext);
    if (!choreographer) return Runtime::CompletedTask();
    return choreographer->TrickWon(std::move(eventContext), std::move(token));
}

// Updates the turn marker and the seat widgets for a board event, synchronously. TurnTo(-1) means
// that no seat is on turn.
void DealAndTrickPresenter::FollowTheTable(const std::string& eventName, const ContextPtr& eventContext) {
    if (eventName == BoardEvents::RoundStart) {
        TurnTo(-1);
        for (const auto& avatar : avatarWidgetBySeat)
            if (avatar) avatar->ClearTricksAndBid();
        return;
    }
    // These events are handled ahead of the board check because they need nothing from the board.
    if (eventName == BoardEvents::RoundOver || eventName == BoardEvents::GameResults) {
        TurnTo(-1);
        return;
    }
    if (!currentGameBoard) return;
    const SpadesGameBoard& board = *currentGameBoard;
    const std::int32_t seats = board.NumberOfSeats();
    // The seat count is the divisor in the turn arithmetic below, so zero must not get past here.
    if (seats <= 0) return;
    // The next seat from the lead on that still has to bid; none once all have.
    const auto nextBidder = [&]() -> std::int32_t {
        const auto& bids = board.BidBySeat();
        for (std::int32_t k = 0; k < seats; ++k) {
            // Walks once round the table from the lead. With 4 seats, a lead of 2 and bids in from
            // seats 2 and 3, k = 2 gives (2 + 2) % 4 = 0, so seat 0 is next to bid.
            const std::int32_t seat = (board.CurrentLeadSeat() + k) % seats;
            // A seat beyond the end of the bid list is skipped, not counted as waiting to bid.
            if (static_cast<std::size_t>(seat) < bids.size() && bids[static_cast<std::size_t>(seat)] == SpadesGameBoard::needsBidAmount)
                return seat;
        }
        return -1;
    };
    if (eventName == BoardEvents::BiddingStart) {
        TurnTo(nextBidder());
    } else if (eventName == BoardEvents::BidMade) {
        // The bid just made is shown before the marker moves on to the next bidder.
        RefreshTricksAndBids();
        TurnTo(nextBidder());
    } else if (eventName == BoardEvents::BiddingOver) {
        // Whoever leads the first trick is on turn once the bids are in.
        TurnTo(board.CurrentLeadSeat());
    } else if (eventName == BoardEvents::CardPlayed) {
        std::shared_ptr<ISpadesPlayer> player;
        std::vector<Card> trick;
        if (!eventContext || !eventContext->TryGetAs("player", player) || !player) return;
        // A full trick leaves nobody on turn until TrickWon names the next leader. Otherwise the
        // next seat plays: at 4 seats, seat 3 is followed by (3 + 1) % 4 = 0. A missing trick
        // counts as not full.
        const bool trickFull = eventContext->TryGetAs("trick", trick) && static_cast<std::int32_t>(trick.size()) >= seats;
        TurnTo(trickFull ? -1 : (player->seat() + 1) % seats);
    } else if (eventName == BoardEvents::TrickWon) {
        RefreshTricksAndBids();
        std::shared_ptr<ISpadesPlayer> player;
        if (!eventContext || !eventContext->TryGetAs("player", player) || !player) return;
        // The winner leads the next trick, when there is one.
        const auto seat = static_cast<std::size_t>(player->seat());
        const auto& hands = board.HandBySeat();
        // An empty hand means the last trick has been played, so the marker is cleared. The size
        // test keeps a seat without a hand entry from being read.
        TurnTo(seat < hands.size() && !hands[seat].empty() ? player->seat() : -1);
    }
}

Runtime::Task<> DealAndTrickPresenter::TrickScored(ContextPtr eventContext, Runtime::CancellationToken token) {
    return TrickScored(Bound(), std::move(eventContext), std::move(token));
}

Runtime::Task<> DealAndTrickPresenter::TrickScored(Runtime::BoundTo, ContextPtr eventContext,
                                                   Runtime::CancellationToken token) {
    std::shared_ptr<ISpadesPlayer> player;
    Card card;
    std::int32_t tricksWonTotal = 0, bid = 0, teamTricks = 0, teamBid = 0;
    SpadesGameBoardConfig config;
    // Without these four values there is nothing to show or log, so the event is passed over.
    if (!eventContext->TryGetAs("player", player) || !player || !eventContext->TryGetAs("card", card) ||
        !eventContext->TryGetAs("tricksWonTotal", tricksWonTotal) || !eventContext->TryGetAs("bid", bid))
        co_return;
    const std::int32_t seat = player->seat();
    std::int32_t prediction = 0;
    // The team figures and the config are optional. Without them the widgets stay as they are and
    // the log reports a prediction of 0.
    if (eventContext->TryGetAs("teamTricks", teamTricks) && eventContext->TryGetAs("teamBid", teamBid) &&
        eventContext->TryGetAs("config", config)) {
        auto* helper = UIHelper::Instance();
        const std::string icon = RemoteText("nilBid.bustWidgetIcon", "");
        // A seat still marked as nil has just taken a trick, so its nil bid is lost. The range
        // test comes before the lookup because the seat also indexes the per-seat arrays.
        if (helper && seat >= 0 && seat < GameController::SeatCount && helper->GetNilBidStatus(seat)) {
            if (auto& avatar = avatarWidgetBySeat[static_cast<std::size_t>(seat)]) avatar->NilBidBust();
            nilBidBySeat[static_cast<std::size_t>(seat)] = false;
            // Both records are cleared before the announcement is awaited, so a later trick by
            // this seat does not announce the bust again.
            helper->SetNilBidStatus(seat, false);
            auto announcing = IAnnouncementManager::Instance()->PlayAnnouncement(
                TableIds::Announcements::NilBidBust, 0, seat, AnnouncementStyle::DelayNoSkip, nullptr);
            co_await announcing;
            if (ITeamWidget* widget = TeamWidget(player->team() == 0 ? 0 : 1)) {
                // Not awaited: the penalty effect plays on while the trick's own scoring goes
                // ahead.
                widget->PlayScoreVfx(config.NilBidPenaltyScore()).Forget();
                if (icon == "IconOnWidget") widget->ShowNilBustIcon();
            }
        }
        // The context's figures give the first prediction; the player's team may have it replaced
        // below from the board.
        prediction = PresentationUtil::FinalScorePrediction(bid, tricksWonTotal, teamBid, teamTricks, config);
        const bool bidMetEnabled = RemoteFlag("experiences.bidMetEnabled", true);
        const bool opponentBidMetEnabled = RemoteFlag("experiences.opponentBidMetEnabled", false);
        const bool bagAnimationEnabled = RemoteFlag("BagAnimationEnabled", true);
        if (choreographer) choreographer->PlayTrickWonSound();
        const bool playerTeam = player->team() == 0;
        ITeamWidget* widget = TeamWidget(playerTeam ? 0 : 1);
        // Tricks beyond the bid are bags: with a bid of 4, the fifth trick raises the bag and
        // plays a score effect of 1.
        if (teamTricks > teamBid) {
            if (choreographer) choreographer->RaiseTeamBags(playerTeam ? 0 : 1);
            if (widget && bagAnimationEnabled) {
                auto vfx = widget->PlayScoreVfx(1);
                auto bag = widget->ShowBagAnimation();
                // Both tasks are created before either is awaited, and scoring resumes when both
                // have finished.
                co_await vfx;
                co_await bag;
            }
        }
        if (playerTeam)
            NotificationManager::Post(sender, TableCardChoreographer::CardsMovedToScoreboardNotification, eventContext);
        // A reference, so that setting it below changes the shared flag of whichever team took the
        // trick.
        bool& alreadyMet = playerTeam ? blueTeamBidAlreadyMet : redTeamBidAlreadyMet;
        // While the bid is still open, the player's team takes its figures from the board and
        // recalculates the prediction, which then also goes to the log. The other team keeps the
        // context's prediction and takes its bid and tricks from the helper.
        if (teamTricks < teamBid) {
            if (playerTeam && currentGameBoard) {
                const auto& board = *currentGameBoard;
                prediction = PresentationUtil::FinalScorePrediction(board.GetPlayerBid(seat), board.GetPlayerTricks(seat),
                                                                    board.GetTeamBid(0), board.GetTeamTricks(0), config);
                if (widget) {
                    widget->SetBidPenaltyText(prediction);
                    widget->SetBid(board.GetTeamBid(0));
                    widget->SetTricks(board.GetTeamTricks(0));
                }
            } else if (widget && helper) {
                widget->SetBidPenaltyText(prediction);
                widget->SetBid(helper->GetRedTeamBids());
                widget->SetTricks(helper->GetRedTeamTricks());
            }
        } else {
            // A bid met earlier needs just its text refreshed. With a bid of 4, trick 4 sets the
            // flag and leads to the announcement below; trick 5 finds the flag set and updates the
            // text here.
            if (alreadyMet) {
                if (widget) widget->SetBidPenaltyText(prediction);
            } else {
                alreadyMet = true;
            }
            // Equality picks out the one trick that completes the bid, so later bags do not
            // announce it again.
            if (teamTricks == teamBid) {
                if (playerTeam && widget && helper) widget->SetTricks(helper->GetBlueTeamTricks());
                const bool announce = playerTeam ? bidMetEnabled : opponentBidMetEnabled;
                if (!announce) {
                    if (widget) {
                        // With the announcement switched off, the widget shows the gain itself: a
                        // bid of 4 plays an effect of 40.
                        widget->PlayScoreVfx(teamBid * 10).Forget();
                        widget->TeamBidMet(playerTeam ? 0 : 1);
                    }
                } else {
                    // The player team's spade carries the trick's context, so its landing names the
                    // winner (the daily deal's scoreboard turns to bid met on it).
                    auto announcing =
                        playerTeam ? IAnnouncementManager::Instance()->PlayAnnouncement(
                                         TableIds::Announcements::BidMet, 0, -1, AnnouncementStyle::DelayNoSkip, eventContext)
                                   : PlayAnnouncement(TableIds::Announcements::BidMetOpponent, -1);
                    co_await announcing;
                    // A deal judged here takes its choice as soon as the bid is met.
                    // ScoringPresenter::RoundOver tests for the same event name and then leaves
                    // out its normal flow.
                    if (playerTeam && _dailyDeal.DailyDealJudgedAt("PostAnnouncementBidMet")) {
                        auto choice = _dailyDeal.AwaitDailyDealChoice(nullptr);
                        co_await choice;
                    }
                }
                // Set after the announcement and any daily deal choice, so the new figure does not
                // appear ahead of them.
                if (widget) widget->SetBidPenaltyText(prediction);
            }
        }
    }
    const std::string name = PlayerName(seat);
    Log(fmt::format("{0} won the trick with a {1}! ", name, card.ToString()) +
        fmt::format("Total Tricks Won for them: {0}, ", tricksWonTotal) + fmt::format("Score Prediction: {0}", prediction));
    // Checked last, so that a trick whose presentation was cancelled ends as cancelled for the
    // caller and not as completed.
    token.ThrowIfCancellationRequested();
}

}  // namespace Tarnwick::Spades
