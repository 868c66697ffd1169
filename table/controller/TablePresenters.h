#pragma once

#include <string>

#include "table/controller/TablePart.h"

namespace Tarnwick::Spades {

class DailyDealResolution;
class TableSaves;

// The presenters of the board's events, one per family. Each is awaited by the board through the
// controller's dispatch table, so its waits pace the game.

// The deal and the tricks: the round's reset of the table, the cards dealt, played and won, and the HUD's
// half of a won trick (a broken nil, bags, the team's tricks and prediction, the bid met).
class DealAndTrickPresenter : public TablePart {
public:
    DealAndTrickPresenter(const TableContext& context, DailyDealResolution& dailyDeal, TableSaves& saves)
        : TablePart(context), _dailyDeal(dailyDeal), _saves(saves) {}

    Runtime::Task<> RoundStart(ContextPtr eventContext, Runtime::CancellationToken token);
    Runtime::Task<> CardDealt(ContextPtr eventContext, Runtime::CancellationToken token);
    Runtime::Task<> CardPlayed(ContextPtr eventContext, Runtime::CancellationToken token);
    Runtime::Task<> TrickWon(ContextPtr eventContext, Runtime::CancellationToken token);
    Runtime::Task<> TrickScored(ContextPtr eventContext, Runtime::CancellationToken token);
    // After each event: whose turn it is, and every seat's tricks over its bid.
    void FollowTheTable(const std::string& eventName, const ContextPtr& eventContext);

private:
    Runtime::Task<> RoundStart(Runtime::BoundTo, ContextPtr eventContext, Runtime::CancellationToken token);
    Runtime::Task<> TrickScored(Runtime::BoundTo, ContextPtr eventContext, Runtime::CancellationToken token);

    DailyDealResolution& _dailyDeal;
    TableSaves& _saves;
};

// The bidding: the team panels brought back for it, each bid shown at its seat and on the panels, the
// power-up's bid change and the bid-met effects of the spade collisions.
class BiddingPresenter : public TablePart {
public:
    using TablePart::TablePart;

    Runtime::Task<> BiddingStart(Runtime::CancellationToken token);
    Runtime::Task<> BidMade(ContextPtr eventContext, Runtime::CancellationToken token);
    void OnChangeBid(std::int32_t newBid);
    void OnTeamBidMet(std::int32_t team);

private:
    Runtime::Task<> BidMade(Runtime::BoundTo, ContextPtr eventContext, Runtime::CancellationToken token);
};

// The scores: the over-tricks of each seat's score, and the round over with its nil celebrations,
// announcement, replay offer and results popup.
class ScoringPresenter : public TablePart {
public:
    ScoringPresenter(const TableContext& context, DailyDealResolution& dailyDeal)
        : TablePart(context), _dailyDeal(dailyDeal) {}

    Runtime::Task<> Scored(ContextPtr eventContext, Runtime::CancellationToken token);
    Runtime::Task<> RoundOver(ContextPtr eventContext, Runtime::CancellationToken token);
    std::string GetRoundOverAnnouncementName(const ContextArray& seatContext) const;

private:
    Runtime::Task<> RoundOver(Runtime::BoundTo, ContextPtr eventContext, Runtime::CancellationToken token);
    Runtime::Task<> CelebrateNil(Runtime::BoundTo, ContextPtr seat, std::int32_t index, bool hasConfig,
                                 SpadesGameBoardConfig config);
    Runtime::Task<> RoundOverPresentation(Runtime::BoundTo, ContextPtr eventContext, ContextArray seats,
                                          std::shared_ptr<bool> resultsDismissed, Runtime::CancellationToken token);

    DailyDealResolution& _dailyDeal;
};

// The game over: the table cleared, the theme's or the remote style's announcement, the replay offer and
// the results popup. Ends when the popup has closed; the controller then starts the next game.
class GameOverPresenter : public TablePart {
public:
    using TablePart::TablePart;

    Runtime::Task<> GameOver(ContextPtr eventContext, Runtime::CancellationToken token);
    std::string ThemeGameOverAnnouncement() const;

private:
    Runtime::Task<> GameOver(Runtime::BoundTo, ContextPtr eventContext, Runtime::CancellationToken token);
};

}  // namespace Tarnwick::Spades
