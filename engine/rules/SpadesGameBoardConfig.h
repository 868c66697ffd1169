#pragma once

#include <cstdint>
#include <limits>
#include <tuple>

#include "runtime/json/JsonMembers.h"

namespace Tarnwick::Spades {

// The rules of one game: every number of the scoring and the end of the game, and the switches of
// play. The board keeps one for the whole game and the saved frame carries it.
//
// JSON (remote rule sets, saved frames): exactly the eleven fields under their own names
// ("_scoreTarget", ...). The game's JSON rules leave out zeros and read a missing member as 0 or
// false, not as the initial values below, so a rule set has to spell out every non-zero number.
class SpadesGameBoardConfig {
public:
    // The losing floor of a game without one (the mercy rule switched off): no total reaches it.
    static constexpr std::int32_t NoScoreBottom = std::numeric_limits<std::int32_t>::min();

    SpadesGameBoardConfig() = default;
    explicit SpadesGameBoardConfig(std::int32_t scoreTarget) : _scoreTarget(scoreTarget) {}
    // The blind bonus is the third argument and the nil penalty the fourth; the bid points keep 10
    // and -10.
    SpadesGameBoardConfig(std::int32_t scoreTarget, std::int32_t nilBidScore, std::int32_t nilBidBlindBonus,
                          std::int32_t nilBidPenaltyScore, std::int32_t bagPenaltyTarget, std::int32_t bagPenaltyScore,
                          bool useBrokenSpades, std::int32_t scoreBottom, std::int32_t startingSeat)
        : SpadesGameBoardConfig(scoreTarget, 10, -10, nilBidScore, nilBidBlindBonus, bagPenaltyTarget, bagPenaltyScore,
                                useBrokenSpades, scoreBottom, startingSeat, nilBidPenaltyScore) {}
    // Every field; the nil penalty comes last.
    SpadesGameBoardConfig(std::int32_t scoreTarget, std::int32_t bidMetPoints, std::int32_t bidFailPenalty,
                          std::int32_t nilBidScore, std::int32_t nilBidBlindBonus, std::int32_t bagPenaltyTarget,
                          std::int32_t bagPenaltyScore, bool useBrokenSpades, std::int32_t scoreBottom,
                          std::int32_t startingSeat, std::int32_t nilBidPenaltyScore)
        : _scoreTarget(scoreTarget),
          _nilBidScore(nilBidScore),
          _nilBidPenaltyScore(nilBidPenaltyScore),
          _nilBidBlindBonus(nilBidBlindBonus),
          _bagPenaltyTarget(bagPenaltyTarget),
          _bagPenaltyScore(bagPenaltyScore),
          _useBrokenSpades(useBrokenSpades),
          _scoreBottom(scoreBottom),
          _startingSeat(startingSeat),
          _bidMetPoints(bidMetPoints),
          _bidFailPenalty(bidFailPenalty) {}

    // A seat whose total reaches it or more ends the game.
    std::int32_t ScoreTarget() const { return _scoreTarget; }
    // Points for a made nil; nil bids are offered only when it is 1 or more.
    std::int32_t NilBidScore() const { return _nilBidScore; }
    // Points for a failed nil (negative).
    std::int32_t NilBidPenaltyScore() const { return _nilBidPenaltyScore; }
    // Extra points for a made blind nil; blind nil is offered only when it is above 0.
    std::int32_t NilBidBlindBonus() const { return _nilBidBlindBonus; }
    // Bags per penalty; bags are counted only when it is above 0.
    std::int32_t BagPenaltyTarget() const { return _bagPenaltyTarget; }
    // Points added for each bag penalty (negative).
    std::int32_t BagPenaltyScore() const { return _bagPenaltyScore; }
    // Spades may not be led until a spade has been played.
    bool UseBrokenSpades() const { return _useBrokenSpades; }
    // The losing floor: a seat whose total is at or below it ends the game; NoScoreBottom for none.
    std::int32_t ScoreBottom() const { return _scoreBottom; }
    bool HasScoreBottom() const { return _scoreBottom != NoScoreBottom; }
    // The seat that bids and leads first in the first round; -1 (or any seat the table lacks) means
    // the dealer is drawn.
    std::int32_t StartingSeat() const { return _startingSeat; }
    // Points per bid trick when a team makes its bid.
    std::int32_t BidMetPoints() const { return _bidMetPoints; }
    // Points per bid trick when a team is set (negative).
    std::int32_t BidFailPenalty() const { return _bidFailPenalty; }

    void SetScoreBottom(std::int32_t newBottom) { _scoreBottom = newBottom; }
    void SetBlindNilBonus(std::int32_t bonus) { _nilBidBlindBonus = bonus; }

    bool operator==(const SpadesGameBoardConfig&) const = default;

    // The member table of the JSON form (see RuntimeJsonMembers below); the fields are private.
    static const auto& JsonMembers() {
        static const auto members = std::make_tuple(
            Runtime::JsonField("_scoreTarget", &SpadesGameBoardConfig::_scoreTarget),
            Runtime::JsonField("_nilBidScore", &SpadesGameBoardConfig::_nilBidScore),
            Runtime::JsonField("_nilBidPenaltyScore", &SpadesGameBoardConfig::_nilBidPenaltyScore),
            Runtime::JsonField("_nilBidBlindBonus", &SpadesGameBoardConfig::_nilBidBlindBonus),
            Runtime::JsonField("_bagPenaltyTarget", &SpadesGameBoardConfig::_bagPenaltyTarget),
            Runtime::JsonField("_bagPenaltyScore", &SpadesGameBoardConfig::_bagPenaltyScore),
            Runtime::JsonField("_useBrokenSpades", &SpadesGameBoardConfig::_useBrokenSpades),
            Runtime::JsonField("_scoreBottom", &SpadesGameBoardConfig::_scoreBottom),
            Runtime::JsonField("_startingSeat", &SpadesGameBoardConfig::_startingSeat),
            Runtime::JsonField("_bidMetPoints", &SpadesGameBoardConfig::_bidMetPoints),
            Runtime::JsonField("_bidFailPenalty", &SpadesGameBoardConfig::_bidFailPenalty));
        return members;
    }

private:
    std::int32_t _scoreTarget = 500;
    std::int32_t _nilBidScore = 0;
    std::int32_t _nilBidPenaltyScore = -100;
    std::int32_t _nilBidBlindBonus = 0;
    std::int32_t _bagPenaltyTarget = 0;
    std::int32_t _bagPenaltyScore = -100;
    bool _useBrokenSpades = false;
    std::int32_t _scoreBottom = -200;
    std::int32_t _startingSeat = -1;
    std::int32_t _bidMetPoints = 10;
    std::int32_t _bidFailPenalty = -10;
};

[[maybe_unused]] inline const auto& RuntimeJsonMembers(Runtime::JsonTag<SpadesGameBoardConfig>) {
    return SpadesGameBoardConfig::JsonMembers();
}

}  // namespace Tarnwick::Spades
