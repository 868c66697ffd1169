#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/board/SpadesGameBoardPlayerFrame.h"
#include "engine/rules/SpadesGameBoardConfig.h"
#include "runtime/json/JsonMembers.h"

namespace Tarnwick::Spades {

// The saved state of a running game, as the board makes it and saved games store it. It holds no
// deck state, no trick in progress (those cards are still in the hands) and no one-round deck: a
// game resumed from it deals afresh when the hands are empty and replays an unfinished trick.
struct SpadesGameBoardFrame {
    SpadesGameBoardConfig config;
    std::int32_t currentDealerSeat = 0;
    std::int32_t currentLeadSeat = 0;
    std::int32_t round = 0;
    bool spadesBroken = false;
    std::vector<SpadesGameBoardPlayerFrame> playerFrames;

    SpadesGameBoardFrame() = default;
    SpadesGameBoardFrame(SpadesGameBoardConfig boardConfig, std::int32_t dealerSeat, std::int32_t leadSeat,
                         std::int32_t roundNumber, bool spadesWereBroken,
                         std::vector<SpadesGameBoardPlayerFrame> seatFrames)
        : config(std::move(boardConfig)), currentDealerSeat(dealerSeat), currentLeadSeat(leadSeat), round(roundNumber),
          spadesBroken(spadesWereBroken), playerFrames(std::move(seatFrames)) {}

    bool operator==(const SpadesGameBoardFrame&) const = default;
};

RUNTIME_JSON_MEMBERS(SpadesGameBoardFrame, (config, "config"), (currentDealerSeat, "currentDealerSeat"),
                     (currentLeadSeat, "currentLeadSeat"), (round, "round"), (spadesBroken, "spadesBroken"),
                     (playerFrames, "playerFrames"))

}  // namespace Tarnwick::Spades
