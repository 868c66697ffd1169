/*
 * Turns the end of a round into its presentation. Scored gathers overtricks seat by seat;
 * RoundOver then celebrates made nil bids, clears the table, adds the totals to the seat contexts
 * and passes on to RoundOverPresentation for the announcement, replay offer and popup. A shared
 * flag, resultsDismissed, joins these two: RoundOver does not finish its normal flow until the
 * flag is true, so a path that shows no popup must set it itself. A daily deal judged when the bid
 * is met leaves this flow near its start.
 */
#include <cmath>
#include <memory>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "content/IFtueService.h"
#include "foundation/core/JsonExtensions.h"
#include "foundation/core/NotificationManager.h"
#include "meta/IOfflineLeague.h"
#include "meta/replay/IReplayRoundService.h"
#include "rules/values/IStatistics.h"
#include "runtime/core/Awaitables.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/core/OperationCanceledError.h"
#include "table/GameController.h"
#include "table/IAnnouncementManager.h"
#include "table/IAvatarWidget.h"
#include "table/ITeamWidget.h"
#include "table/TableIds.h"
#include "table/choreography/TableCardChoreographer.h"
#include "table/controller/DailyDealResolution.h"
#include "table/controller/InterstitialPlacements.h"
#include "table/controller/TablePresenters.h"
#include "table/model/PresentationUtil.h"
#include "table/model/UIHelper.h"
#include "ui/tooltips/ToolTipSystem.h"

namespace Tarnwick::Spades {

namespace Announcements = TableIds::Announcements;

// Adds to a running count for the seat, and just when the seat gained points: 5 tricks on a bid of
// 3 with a positive score adds 2. It awaits nothing, so it returns a completed task.
Runtime::Task<> ScoringPresenter::Scored(ContextPtr eventContext, Runtime::CancellationToken) {
    if (auto* helper = UIHelper::Instance()) helper->InjectScoredData(eventContext);
    std::shared_ptr<ISpadesPlayer> player;
    std::int32_t scoreAdded = 0, bid = 0, tricksWon = 0;
    if (eventContext->TryGetAs("player", player) && player && eventContext->TryGetAs("scoreAdded", scoreAdded) &&
        eventContext->TryGetAs("bid", bid) && eventContext->TryGetAs("tricksWon", tricksWon) && scoreAdded >= 1) {
        const auto seat = static_cast<std::size_t>(player->seat());
        if (seat < overTricksBySeat.size()) overTricksBySeat[seat] += tricksWon - bid;
    }
    return Runtime::CompletedTask();
}

// Picks the announcement by comparing the scores added for seats 0 and 1, one from each side. It
// throws if either cannot be read, so callers must check the contexts first, as RoundOver does.
std::string ScoringPresenter::GetRoundOverAnnouncementName(const ContextArray& seatContext) const {
    std::int32_t player = 0, opponent = 0;
    if (seatContext.size() < 2 || !seatContext[0] || !seatContext[1] || !seatContext[0]->TryGetAs("scoreAdded", player) ||
        !seatContext[1]->TryGetAs("scoreAdded", opponent)) {
        ContextArray copy = seatContext;
        const std::string parent = JsonExtensions::ToJsonPretty(Value(copy));
        // A missing or null child is printed as "null", so that building the error message cannot
        // itself dereference one.
        const std::string first = seatContext.size() > 0 && seatContext[0] ? JsonExtensions::ToJsonPretty(*seatContext[0]) : "null";
        const std::string second = seatContext.size() > 1 && seatContext[1] ? JsonExtensions::ToJsonPretty(*seatContext[1]) : "null";
        throw std::out_of_range("Could not find data in the given context.\nParent context: " + parent +
                                "\nchild context 1: " + first + "\nchild context 2: " + second);
    }
    std::string name = Announcements::RoundComplete;
    if (player > opponent)
        name = std::abs(player - opponent) < _roundOverScoreBuffer ? Announcements::ExcellentRound : Announcements::IncredibleRound;
    Log(fmt::format("Showing announcement [{0}], player score: {1}. opponent score: {2}", name, player, opponent));
    return name;
}

Runtime::Task<> ScoringPresenter::RoundOver(ContextPtr eventContext, Runtime::CancellationToken token) {
    return RoundOver(Bound(), std::move(eventContext), std::move(token));
}

Runtime::Task<> ScoringPresenter::RoundOver(Runtime::BoundTo, ContextPtr eventContext, Runtime::CancellationToken token) {
    auto preAnnouncement = NotificationManager::PostAwaitableNotification(
        std::make_shared<Notification>(sender, "PreAnnoucementRoundOver", eventContext));
    // Listeners finish before the table is touched or the deal is judged.
    co_await preAnnouncement;
    // For such a deal the choice replaces the round-over flow: nil celebrations, scores and popup
    // are all passed over.
    if (_dailyDeal.DailyDealJudgedAt("PostAnnouncementBidMet")) {
        auto resolution = _dailyDeal.DailyDealRoundOverResolution(eventContext);
        co_await resolution;
        co_return;
    }
    token.ThrowIfCancellationRequested();

    std::shared_ptr<ContextArray> seatList;
    const bool hasSeats = eventContext->TryGetAs("scoreContextBySeat", seatList) && seatList;
    // The same per-seat dictionaries: what is written into them reaches the popup.
    const ContextArray seats = hasSeats ? *seatList : ContextArray{};
    SpadesGameBoardConfig config;
    const bool hasConfig = eventContext->TryGetAs("config", config);
    // Nil bids are celebrated one after another, so that their announcements do not overlap. The
    // SeatCount limit matters because CelebrateNil indexes the avatars with i.
    for (std::size_t i = 0; hasSeats && i < seats.size() && i < GameController::SeatCount; ++i) {
        auto celebrating = CelebrateNil(Bound(), seats[i], static_cast<std::int32_t>(i), hasConfig, config);
        co_await celebrating;
        token.ThrowIfCancellationRequested();
    }

    if (choreographer) choreographer->ClearTopCard();
    // These values belong to the round that has ended. RoundStart sets isReDeal on a redeal and
    // does not clear it, so it has to go here.
    for (const char* key : {"topTrickCard", "isReDeal", "hotHandCurrentHighValueCount", "hotHandPreviousHighValueCount",
                            "hotHandTimeToRespond"})
        GameController::externalContext()->Remove(key);
    HideAvatars();
    if (auto* tooltips = ToolTipSystem::Instance()) tooltips->DismissActiveToolTip();
    if (auto* helper = UIHelper::Instance()) helper->InjectRoundOverData(eventContext);
    // The clean-up above has been done by now even for an event that carries no scores to present.
    if (!hasSeats || !eventContext->Contains("round")) co_return;

    if (choreographer) choreographer->CollectCards();

    std::int32_t winningTeam = 0, best = 0;
    for (const ContextPtr& seat : seats) {
        std::int32_t added = 0;
        std::shared_ptr<ISpadesPlayer> player;
        // The comparison is strict and starts from 0, so a seat that gained nothing cannot lead,
        // and of equal scores the earlier seat counts. With 40, 63, 40, 63 it is seat 1 whose team
        // is taken.
        if (seat && seat->TryGetAs("scoreAdded", added) && added > best && seat->TryGetAs("player", player) && player) {
            best = added;
            winningTeam = player->team();
        }
    }
    const auto& league = services._offlineLeagueService;
    // A daily deal's round does not count towards the league statistic, even while a league is
    // active.
    if (winningTeam == 0 && league && league->IsActive() && !DailyDealActive() && services._statistics)
        services._statistics->Increment("lifetimeLeaguesRoundWinCount", 1, eventContext);

    // Written into the shared seat contexts before the popup opens. A seat without a count gets 0,
    // so the popup finds the key for each seat that has a context.
    for (std::size_t i = 0; i < seats.size(); ++i)
        if (seats[i]) seats[i]->Set("overTricks", i < overTricksBySeat.size() ? overTricksBySeat[i] : 0);
    eventContext->Set("gameScoreTarget", currentConfig.ScoreTarget());
    auto resultsDismissed = std::make_shared<bool>(false);

    if (choreographer) {
        // The cards are moved to their holder before any announcement or popup covers the table.
        auto reparenting = choreographer->ReparentCardsToHolder(token);
        co_await reparenting;
    }

    std::int32_t number = 0;
    bool isFinalRound = false;
    std::shared_ptr<ISpadesPlayer> seatZero;
    // Checks up front what the presentation reads, above all the two scoreAdded values without
    // which GetRoundOverAnnouncementName throws. The number read here is not used further.
    const bool scoresReadable = seats.size() >= 2 && seats[0] && seats[1] && seats[0]->TryGetAs("scoreAdded", number) &&
                                seats[0]->Contains("scoreTotal") && seats[1]->Contains("scoreAdded") &&
                                seats[1]->Contains("scoreTotal") && eventContext->TryGetAs("isFinalRound", isFinalRound) &&
                                seats[0]->TryGetAs("player", seatZero);
    if (scoresReadable) {
        std::int32_t total = 0;
        seats[0]->TryGetAs("scoreTotal", total);
        if (auto* helper = UIHelper::Instance()) helper->SetPlayerTeamPreBoostedFinalScore(total);
        // The game-over flow shows the result of the last round, so no popup opens here. Setting
        // the flag lets the wait below pass at once.
        if (isFinalRound) {
            LogWarning("this round is a game winning round, skipping the round over flow.");
            *resultsDismissed = true;
        } else {
            auto presenting = RoundOverPresentation(Bound(), eventContext, seats, resultsDismissed, token);
            co_await presenting;
        }
    } else {
        // Without readable scores there is no popup to dismiss; the next round must still come.
        LogError("Round over without readable scores: the round-over popup is skipped");
        *resultsDismissed = true;
    }

    // The onboarding deck must reach the board before this method ends and the next round is
    // dealt.
    if (services._ftueService->IsFtueOnboardingActive() && currentGameBoard)
        currentGameBoard->SetNextRoundCustomDeck(services._ftueService->GetDeck());
    // Sent without regard to whether the popup has closed; PostPopupRoundOverClose, further down,
    // is the event that follows the dismissal.
    DataEvent("PostPopupRoundOver", eventContext);
    playersBid = 0;
    for (ITeamWidget* widget : {blueTeamScoreWidget.Get(), redTeamScoreWidget.Get()}) {
        if (!widget) continue;
        widget->ResetScores();
        widget->BlankOutScores();
    }
    // Keeps the next round back until the player has closed the popup. Cancelling the token ends
    // the wait.
    auto dismissed = Runtime::WaitUntil([resultsDismissed] { return *resultsDismissed; }, token);
    co_await dismissed;
    // The presentation uses the same key for its own placements, so it is overwritten here before
    // the last request.
    eventContext->Set("InterstitialPlacements", static_cast<std::int32_t>(InterstitialPlacements::RoundOverDismiss));
    NotificationManager::Post(sender, "PostPopupRoundOverClose", eventContext);
    auto interstitial = DataEventAwaitable("InterstitialShowRequest", eventContext);
    co_await interstitial;
}

// Celebrates a nil bid that was kept and does nothing for other seats. The seat and config are
// taken by value so that they stay valid while the coroutine is suspended.
Runtime::Task<> ScoringPresenter::CelebrateNil(Runtime::BoundTo, ContextPtr seat, std::int32_t index, bool hasConfig,
                                               SpadesGameBoardConfig config) {
    std::int32_t bidSolo = -1, tricksSolo = -1, bid = 0, tricksWon = 0;
    if (!seat || !hasConfig || !seat->Contains("player") || !seat->TryGetAs("bidSolo", bidSolo) ||
        !seat->TryGetAs("tricksSolo", tricksSolo) || !seat->TryGetAs("bid", bid) || !seat->TryGetAs("tricksWon", tricksWon))
        co_return;
    // A kept nil is a solo bid of 0 with 0 solo tricks. The -1 defaults cannot be mistaken for it.
    if (bidSolo != 0 || tricksSolo != 0 || !seat->Contains("scoreBreakdown")) co_return;
    ContextPtr breakdown;
    seat->TryGetAs("scoreBreakdown", breakdown);
    // The seat's solo figures go in first, then the bid and tricks it shares with its partner, in
    // the order FinalScorePrediction expects.
    const std::int32_t prediction = PresentationUtil::FinalScorePrediction(bidSolo, tricksSolo, bid, tricksWon, config);
    std::int32_t nilScore = 0, blindScore = 0;
    // The blind part is added when both can be read: 100 and 100 give 200. If just the blind part
    // is missing, the plain nil score stands alone.
    if (breakdown && breakdown->TryGetAs("nilScore", nilScore) && breakdown->TryGetAs("nilBlindScore", blindScore))
        nilScore += blindScore;
    // Seats 0 and 2 are partners, so seat 2's nil also counts for the player's side.
    const bool playerTeam = index == 0 || index == 2;
    if (auto& avatar = avatarWidgetBySeat[static_cast<std::size_t>(index)]) avatar->NilBidWin();
    auto announcing = IAnnouncementManager::Instance()->PlayAnnouncement(
        playerTeam ? Announcements::PlayerTeamNilBidWin : Announcements::OpponentTeamNilBidWin, 0, index,
        AnnouncementStyle::DelayNoSkip, nullptr);
    co_await announcing;
    if (ITeamWidget* widget = TeamWidget(playerTeam ? 0 : 1)) {
        // The text shows the prediction with the nil score on top, and the effect plays the nil
        // score alone.
        widget->SetBidPenaltyText(prediction + nilScore);
        auto vfx = widget->PlayScoreVfx(nilScore);
        co_await vfx;
    }
}

// Runs the visible part of the round's end, from advert and announcement to popup. It takes the
// seats by value and shares resultsDismissed, because the popup's callback can outlive this
// coroutine.
Runtime::Task<> ScoringPresenter::RoundOverPresentation(Runtime::BoundTo, ContextPtr eventContext, ContextArray seats,
                                                        std::shared_ptr<bool> resultsDismissed,
                                                        Runtime::CancellationToken token) {
    // Worked out before the try block, so unreadable scores raise an error to the caller and are
    // not logged as a failed announcement.
    const std::string name = GetRoundOverAnnouncementName(seats);
    try {
        eventContext->Set("InterstitialPlacements", static_cast<std::int32_t>(InterstitialPlacements::BeforeRoundOver));
        auto interstitial = DataEventAwaitable("InterstitialShowRequest", eventContext);
        co_await interstitial;
        auto announcing = PlayAnnouncement(name, -1);
        co_await announcing;
    } catch (const Runtime::OperationCanceledError&) {
        throw;
    } catch (const std::exception& error) {
        // A failed advert or announcement is logged and passed over, since the popup still has to
        // appear for the round to go on.
        LogError(std::string("The round-over announcement failed: ") + error.what());
    }
    // The second judging point for a daily deal, after the announcement. The evaluation receives
    // the round's context here, where the bid-met path passes null.
    if (_dailyDeal.DailyDealJudgedAt("PostAnnoucementRoundOver")) {
        auto choice = _dailyDeal.AwaitDailyDealChoice(eventContext);
        co_await choice;
    }
    // The choice can take minutes, so the token is tested again before a replay is offered.
    token.ThrowIfCancellationRequested();
    auto offering = ReplayOffer(eventContext, token);
    co_await offering;
    auto postAnnouncement = DataEventAwaitable("PostAnnoucementRoundOver", eventContext);
    co_await postAnnouncement;
    SlideScoreBoards(false);
    bool replay = false;
    // Read after the offer has ended. A replay shows no popup, so the flag is set by hand;
    // otherwise RoundOver would keep waiting for a dismissal.
    if (eventContext->TryGetAs("replayRound", replay) && replay) {
        auto reviving = PlayAnnouncement(Announcements::WinStreakReviveAnimation, -1);
        co_await reviving;
        if (services._replayRoundService) services._replayRoundService->StartReplayRound(eventContext);
        *resultsDismissed = true;
        co_return;
    }
    // Copied in before the event and the popup that use it, and cleared afterwards so that the
    // next popup does not repeat old league data.
    for (const auto& [key, value] : *_leagueClosedData) eventContext->Set(key, value);
    DataEvent("PrePopupRoundOver", eventContext);
    _leagueClosedData->Clear();
    // The callback sets the flag RoundOver waits on, which keeps the popup's closing separate from
    // the end of the showing task.
    auto showing = ShowPopup(TableIds::Popups::RoundOver, eventContext, [resultsDismissed] { *resultsDismissed = true; });
    co_await showing;
    // Replaces the BeforeRoundOver value set earlier, so this request is made for the placement
    // over the popup.
    eventContext->Set("InterstitialPlacements", static_cast<std::int32_t>(InterstitialPlacements::OverRoundOver));
    auto interstitial = DataEventAwaitable("InterstitialShowRequest", eventContext);
    co_await interstitial;
}

}  // namespace Tarnwick::Spades
