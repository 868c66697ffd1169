#pragma once

#include <string>

namespace Tarnwick::Spades {

// The names of the board's game events, in the order a game sends them. The table, the bus and the
// data tables match them exactly.
struct SpadesGameEventNames {
    static inline const std::string DrawForDealer = "DrawForDealer";
    static inline const std::string DrawForDealerWinner = "DrawForDealerWinner";
    static inline const std::string RoundStart = "RoundStart";
    static inline const std::string CardDealt = "CardDealt";
    static inline const std::string BiddingStart = "BiddingStart";
    static inline const std::string BidMade = "BidMade";
    static inline const std::string BiddingOver = "BiddingOver";
    static inline const std::string TrickStart = "TrickStart";
    static inline const std::string CardPlayed = "CardPlayed";
    static inline const std::string TrickWon = "TrickWon";
    static inline const std::string PostPlayerTrickWon = "PostPlayerTrickWon";
    static inline const std::string Scored = "Scored";
    static inline const std::string RoundOver = "RoundOver";
    static inline const std::string SpadesGameResults = "SpadesGameResults";
};

}  // namespace Tarnwick::Spades
