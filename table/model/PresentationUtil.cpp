#include "table/model/PresentationUtil.h"

#include <fmt/format.h>

#include <memory>

#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"

namespace Tarnwick::Spades {

std::int32_t PresentationUtil::FinalScorePrediction(std::int32_t bid, std::int32_t tricksTaken, std::int32_t teamBid,
                                                    std::int32_t teamTricksTaken, const SpadesGameBoardConfig& config) {
    std::int32_t nilPart = 0;
    if (bid == 0) {
        if (tricksTaken != 0) nilPart = config.NilBidPenaltyScore();
    } else if (teamBid == bid && teamTricksTaken != tricksTaken) {
        // The whole team bid is this seat's, so the partner bid nil, and the partner has taken a trick.
        nilPart = config.NilBidPenaltyScore();
    }
    const std::int32_t bidPart = teamTricksTaken < teamBid
                                     ? teamBid * config.BidFailPenalty()
                                     : teamBid * config.BidMetPoints() + (teamTricksTaken - teamBid);
    const std::int32_t result = nilPart + bidPart;
    if (auto debug = GameSystems::TryGet<IDebug>())
        debug->Log(fmt::format("Final Score Prediction was passed: bid[{0}] teamBid[{1}] tricks[{2}] teamTricks[{3}]"
                               " score: {4}",
                               bid, teamBid, tricksTaken, teamTricksTaken, result),
                   "GameController");
    return result;
}

}  // namespace Tarnwick::Spades
