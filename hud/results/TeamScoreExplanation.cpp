/*
 * Turns one team's figures into the localized header, help text and two widget lines of the score
 * popup. FromModel reads bids, tricks and rule values from the game model into a plain Standing;
 * Explain then needs nothing but that Standing and the localization tables. The help text is one
 * main sentence, chosen by whether the bid is met, with at most one further sentence about bags or
 * a nil appended to it.
 */
#include "hud/results/TeamScoreExplanation.h"

#include <utility>

#include "table/IUIHelper.h"
#include "ui/localization/LocalizationManager.h"

namespace Tarnwick::Spades {

namespace {

std::string Text(std::string_view key, const LocParameters& parameters = {}) {
    return LocalizationManager::Localize(key, parameters);
}

std::string Word(std::int32_t count, std::string_view singularKey, std::string_view pluralKey) {
    return Text(TeamScoreExplanation::Pluralize(count, singularKey, pluralKey));
}

}  // namespace

std::string_view TeamScoreExplanation::Pluralize(std::int32_t count, std::string_view singular,
                                                 std::string_view plural) {
    return count == 1 ? singular : plural;
}

std::string TeamScoreExplanation::WithoutLeadingMinus(std::string text) {
    if (!text.empty() && text.front() == '-') text.erase(0, 1);
    return text;
}

TeamScoreExplanation::Standing TeamScoreExplanation::FromModel(const IUIHelper& model, bool isPlayer,
                                                               std::string currentScore) {
    Standing standing;
    standing.isPlayer = isPlayer;
    const TeamData team = isPlayer ? model.playerTeamData() : model.opponentTeamData();
    standing.bids = team.bids;
    standing.tricks = team.tricks;
    const CurrentGameConfigData rules = model.currentGameConfigData();
    standing.bidMetPoints = rules.bidMetPoints;
    standing.nilBidPenalty = rules.nilBidPenalty;
    // Partners sit two seats apart: the player's team reads seats 0 and 2, the opponents 1 and 3.
    const std::int32_t first = isPlayer ? 0 : 1;
    const std::int32_t second = first + 2;
    standing.nilBidActive = model.GetNilBidStatus(first) || model.GetNilBidStatus(second);
    // If one partner's nil is broken while the other's still stands, this stays false and only the
    // standing nil is reported.
    standing.bustedNilBid =
        !standing.nilBidActive && (model.GetNilBidBustStatus(first) || model.GetNilBidBustStatus(second));
    standing.currentScore = std::move(currentScore);
    return standing;
}

TeamScoreExplanation TeamScoreExplanation::Explain(const Standing& standing) {
    TeamScoreExplanation result;
    const bool player = standing.isPlayer;
    result.header = Text(player ? HeaderPlayerKey : HeaderOpponentKey);
    result.bidPenaltyText = standing.currentScore;
    const std::string nilPenalty = WithoutLeadingMinus(std::to_string(standing.nilBidPenalty));
    // Reaching the bid exactly counts as met, and so does a bid of 0 with no tricks.
    result.bidMet = standing.tricks >= standing.bids;

    if (result.bidMet) {
        result.tricksBidText = Text(BidMetLabelKey);
        // With 4 bid, 6 won and 10 points per bid trick, the sentence receives 4, 6, the plural
        // word and 40.
        std::string text = Text(player ? BidMetPlayerKey : BidMetOpponentKey,
                                {standing.bids, standing.tricks, Word(standing.tricks, TrickKey, TricksKey),
                                 standing.bids * standing.bidMetPoints});
        // A broken nil takes the place of the bags sentence, even when the team also has extra
        // tricks.
        if (standing.bustedNilBid) {
            text += Text(player ? NilBustPlayerKey : NilBustOpponentKey, {nilPenalty});
        } else if (standing.tricks > standing.bids) {
            // The same count serves as points and as bags: 6 tricks on a bid of 4 give 2 of each,
            // so both words are pluralized by it.
            const std::int32_t extra = standing.tricks - standing.bids;
            text += Text(player ? BidMetPlayerWithBagsKey : BidMetOpponentWithBagsKey,
                         {extra, Word(extra, PointKey, PointsKey), Word(extra, BagKey, BagsKey)});
        }
        result.helpText = std::move(text);
        return result;
    }

    result.tricksBidText = LocalizationManager::Format(TricksOverBidFormat, {standing.tricks, standing.bids});
    // At least 1 here, because a met bid has already returned: 3 tricks on a bid of 5 leave 2
    // missing.
    const std::int32_t missing = standing.bids - standing.tricks;
    std::string text = Text(player ? BidNotMetPlayerKey : BidNotMetOpponentKey,
                            {standing.tricks, Word(standing.tricks, TrickKey, TricksKey), standing.bids, missing,
                             Word(missing, TrickKey, TricksKey), WithoutLeadingMinus(standing.currentScore)});
    if (standing.nilBidActive)
        text += Text(player ? NilActivePlayerKey : NilActiveOpponentKey, {nilPenalty});
    else if (standing.bustedNilBid)
        text += Text(player ? NilBustPlayerKey : NilBustOpponentKey, {nilPenalty});
    result.helpText = std::move(text);
    return result;
}

}  // namespace Tarnwick::Spades
