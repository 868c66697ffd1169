#pragma once

#include "table/controller/BoardEventTable.h"
#include "table/controller/DailyDealResolution.h"
#include "table/controller/TablePart.h"
#include "table/controller/TablePresenters.h"
#include "table/controller/TableSaves.h"

namespace Tarnwick::Spades {

// The game controller's collaborators, made together over one table context: the shared HUD operations,
// the saves, the daily deal's resolution, the four presenters and the table of board events that leads
// to them.
struct TableParts {
    TableParts(const TableContext& context, TableSaves::SeatPlayers seatPlayers)
        : table(context),
          saves(context, std::move(seatPlayers)),
          dailyDeal(context),
          dealAndTrick(context, dailyDeal, saves),
          bidding(context),
          scoring(context, dailyDeal),
          gameOver(context) {}

    TablePart table;
    TableSaves saves;
    DailyDealResolution dailyDeal;
    DealAndTrickPresenter dealAndTrick;
    BiddingPresenter bidding;
    ScoringPresenter scoring;
    GameOverPresenter gameOver;
    BoardEventTable events;
};

}  // namespace Tarnwick::Spades
