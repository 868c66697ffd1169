#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Tarnwick::Spades {

class IUIHelper;

// The plain-language account of one team's standing that the team-score popup shows when a team widget
// is tapped: tricks won against the combined bid, what the team stands to gain or lose, and what a standing
// or broken nil means. Built from the in-game model's figures; every sentence and word is a localization
// entry of "GameLanguageTable", so the account follows the selected language.
struct TeamScoreExplanation {
    // The miniature widget's tricks over bids: markup, the same in every language.
    static constexpr std::string_view TricksOverBidFormat = "{0} <size=52><voffset=6px>/</voffset></size> {1}";
    // Localization entries.
    static constexpr std::string_view HeaderPlayerKey = "teamScore_headerPlayer";
    static constexpr std::string_view HeaderOpponentKey = "teamScore_headerOpponent";
    static constexpr std::string_view BidMetLabelKey = "teamScore_bidMet";
    static constexpr std::string_view BidNotMetPlayerKey = "teamScore_bidNotMetPlayer";
    static constexpr std::string_view BidNotMetOpponentKey = "teamScore_bidNotMetOpponent";
    static constexpr std::string_view BidMetPlayerKey = "teamScore_bidMetPlayer";
    static constexpr std::string_view BidMetOpponentKey = "teamScore_bidMetOpponent";
    static constexpr std::string_view BidMetPlayerWithBagsKey = "teamScore_bidMetPlayerWithBags";
    static constexpr std::string_view BidMetOpponentWithBagsKey = "teamScore_bidMetOpponentWithBags";
    static constexpr std::string_view NilActivePlayerKey = "teamScore_bidNotMetPlayerNilBidActive";
    static constexpr std::string_view NilActiveOpponentKey = "teamScore_bidNotMetOpponentNilBidActive";
    static constexpr std::string_view NilBustPlayerKey = "teamScore_playerNilBidBust";
    static constexpr std::string_view NilBustOpponentKey = "teamScore_opponentNilBidBust";
    static constexpr std::string_view TrickKey = "teamScore_trick";
    static constexpr std::string_view TricksKey = "teamScore_tricks";
    static constexpr std::string_view PointKey = "teamScore_point";
    static constexpr std::string_view PointsKey = "teamScore_points";
    static constexpr std::string_view BagKey = "teamScore_bag";
    static constexpr std::string_view BagsKey = "teamScore_bags";

    // What the explanation is made of.
    struct Standing {
        bool isPlayer = true;
        std::int32_t bids = 0;
        std::int32_t tricks = 0;
        std::int32_t bidMetPoints = 10;
        std::int32_t nilBidPenalty = -100;
        // A nil of the team still stands; a nil of the team was broken (only counted when none stands).
        bool nilBidActive = false;
        bool bustedNilBid = false;
        // The predicted round score as the tapped widget showed it ("-50", "+40").
        std::string currentScore;
    };

    // The team's standing from the model: seats 0 and 2 for the player's team, 1 and 3 for the opponents.
    static Standing FromModel(const IUIHelper& model, bool isPlayer, std::string currentScore);

    // The singular exactly for a count of 1, the plural for every other count (0 included).
    static std::string_view Pluralize(std::int32_t count, std::string_view singular, std::string_view plural);
    // `text` without one leading "-".
    static std::string WithoutLeadingMinus(std::string text);

    bool bidMet = false;
    std::string header;
    std::string helpText;
    // The miniature widget's two lines: the predicted score and "Bid Met" or tricks over bids.
    std::string bidPenaltyText;
    std::string tricksBidText;

    static TeamScoreExplanation Explain(const Standing& standing);
};

}  // namespace Tarnwick::Spades
