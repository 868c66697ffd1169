/*
 * Evaluates the conditions that depend on the state of the table, drawing on the event's context,
 * the shared external context, the UI model and the registered running game. The two Change Bid
 * conditions first test the remote mode flag, then hold the tricks still needed against the remote
 * margin. The last-trick one finally asks PredictLastTrickWinner whether the needed trick is
 * already on its way.
 */
#include "content/conditions/TableConditions.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "content/conditions/IRunningGame.h"
#include "content/conditions/RemoteConfigConditionValues.h"
#include "foundation/core/GameSystems.h"
#include "rules/data/ConditionData.h"
#include "table/GameController.h"
#include "table/IUIHelper.h"

namespace Tarnwick::Conditions {

using namespace ConditionReads;
using Spades::Card;
using Spades::Suit;

namespace {

constexpr const char* ModeVariable = "changeBid.mode";
constexpr const char* MarginVariable = "changeBid.tricksMargin";
constexpr std::int32_t TricksPerRound = 13;

bool Has(ChangeBidTriggers flags, ChangeBidTriggers flag) {
    return (static_cast<std::int32_t>(flags) & static_cast<std::int32_t>(flag)) != 0;
}

// The fallback "None" parses to no flags, so without a configured mode neither Change Bid
// condition passes.
ChangeBidTriggers Mode(const IConditionRemoteValues& remote) {
    return ParseChangeBidTriggers(remote.GetString(ModeVariable, "None"));
}

}  // namespace

// Parts are combined bit by bit: "LastTrickStart,RoundEnd" gives 1 | 2 = 3. One unreadable part
// discards the flags gathered before it, and the whole text counts as None.
ChangeBidTriggers ParseChangeBidTriggers(std::string_view text) {
    std::int32_t flags = 0;
    while (true) {
        const std::size_t comma = text.find(',');
        const auto part = Runtime::EnumParse<ChangeBidTriggers>(text.substr(0, comma), true);
        if (!part) return ChangeBidTriggers::None;
        flags |= static_cast<std::int32_t>(*part);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return static_cast<ChangeBidTriggers>(flags);
}

// Sorting by falling rank makes the first card found in a suit its highest; `remaining` is a copy,
// so the caller's order is untouched. The team is the seat modulo 2: if team 1's heart is on top,
// no spade is left to play and seat 2 holds a higher heart, the result is 2 % 2 = 0.
std::int32_t PredictLastTrickWinner(const Context& context, std::vector<std::pair<std::int32_t, Card>> remaining) {
    const auto topCardTeam = Int32Of(context, "topCardTeam");
    const auto topCard = CardOf(context, "topCard");
    if (!topCardTeam || !topCard) return 0;
    std::stable_sort(remaining.begin(), remaining.end(),
                     [](const auto& a, const auto& b) { return a.second.rank > b.second.rank; });
    const auto firstOfSuit = [&remaining](Suit suit) {
        return std::find_if(remaining.begin(), remaining.end(),
                            [suit](const auto& entry) { return entry.second.suit == suit; });
    };
    // Spades are trumps, so the highest remaining one beats a top card of another suit at once;
    // against a top spade the ranks decide.
    auto best = firstOfSuit(Suit::Spade);
    if (best != remaining.end()) {
        if (topCard->suit != Suit::Spade) return best->first % 2;
    } else {
        best = firstOfSuit(topCard->suit);
        if (best == remaining.end()) return *topCardTeam;
    }
    return topCard->rank < best->second.rank ? best->first % 2 : *topCardTeam;
}

std::int64_t LastTrickCount::Evaluate(const ConditionData&, const Context&) {
    return Int32Of(*Spades::GameController::externalContext(), "trickCount").value_or(0);
}

// With 9 as `trickCount`, 4 tricks are left; if the other team bid 6 and has 4, it needs 2 and the
// result is 4 - 2 = 2. A negative result means it needs more tricks than are left.
std::int64_t TrickWonOtherTeamBidDistanceVsCardsLeft::Evaluate(const ConditionData&, const Context& context) {
    const auto trickCount = Int32Of(context, "trickCount");
    const auto player = Player(context);
    if (!trickCount || !player) return 0;
    const auto model = Spades::IUIHelper::Instance();
    const Spades::TeamData other = TeamOf(*player) == 0 ? model->opponentTeamData() : model->playerTeamData();
    const std::int64_t need = static_cast<std::int64_t>(other.bids) - other.tricks;
    if (need <= 0) return 0;
    return std::llabs(static_cast<std::int64_t>(*trickCount) - TricksPerRound) - need;
}

std::int64_t NilBidScoreValue::Evaluate(const ConditionData&, const Context&) {
    auto game = GameSystems::TryGet<Spades::IRunningGame>();
    if (!game) {
        ReportMissing("NilBidScoreValue", "running game");
        return 0;
    }
    return game->NilBidScore();
}

std::int64_t RoundOverPlayerTeamBidFailed::Evaluate(const ConditionData&, const Context&) {
    const Spades::TeamData team = Spades::IUIHelper::Instance()->playerTeamData();
    return team.tricks < team.bids ? 1 : 0;
}

std::int64_t CanShowChangeBidLastTrick::Evaluate(const ConditionData&, const Context& context) {
    auto remote = RemoteConfigConditionValues::Resolve();
    if (!remote->IsAvailable()) ReportMissing("CanShowChangeBidLastTrick", "remote configuration");
    if (!Has(Mode(*remote), ChangeBidTriggers::LastTrickStart)) return 0;

    const auto model = Spades::IUIHelper::Instance();
    const Spades::TeamData team = model->playerTeamData();
    const std::int64_t need = static_cast<std::int64_t>(team.bids) - team.tricks;
    const std::int64_t margin = remote->GetInt(MarginVariable, 0);
    // The margin falls back to 0, and since a need of at least 1 exceeds that, an unset margin
    // turns the offer off.
    if (need < 1 || model->GetNilBidStatus(0) || need > margin) return 0;
    // One trick cannot cover a need of 2 or more, so who wins it does not matter.
    if (need != 1) return 1;

    auto game = GameSystems::TryGet<Spades::IRunningGame>();
    if (!game) ReportMissing("CanShowChangeBidLastTrick", "running game");
    // Without a running game the empty list leaves the decision to the context's "topCardTeam";
    // with the top card keys missing the prediction is 0 and nothing is offered.
    const std::int32_t winner = PredictLastTrickWinner(context, game ? game->GetCardsLeftToPlayLastTrick()
                                                                     : std::vector<std::pair<std::int32_t, Card>>{});
    if (winner != 0) return 1;
    Debug().Log("The player team will win this trick, and they only need 1 more trick to win. Not showing widget",
                "ChangeBid");
    return 0;
}

std::int64_t CanShowChangeBidRoundOver::Evaluate(const ConditionData&, const Context&) {
    auto remote = RemoteConfigConditionValues::Resolve();
    if (!remote->IsAvailable()) ReportMissing("CanShowChangeBidRoundOver", "remote configuration");
    if (!Has(Mode(*remote), ChangeBidTriggers::RoundEnd)) return 0;
    auto game = GameSystems::TryGet<Spades::IRunningGame>();
    if (!game) {
        ReportMissing("CanShowChangeBidRoundOver", "running game");
        return 0;
    }
    // Bids and tricks come from the running game here, not from the UI model. A bid of 5 with 3
    // tricks needs 2, which passes with a margin of 2 but not of 1.
    const std::int64_t need = static_cast<std::int64_t>(game->GetTeamBids(0)) - game->GetTeamTricks(0);
    const std::int64_t margin = remote->GetInt(MarginVariable, 0);
    return !Spades::IUIHelper::Instance()->GetNilBidStatus(0) && need > 0 && need <= margin ? 1 : 0;
}

std::int64_t CanShowAutoPlayButton::Evaluate(const ConditionData&, const Context& context) {
    const auto player = Player(context);
    const auto teamBid = Int32Of(context, "teamBid");
    const auto teamTricks = Int32Of(context, "teamTricks");
    const auto trickCount = Int32Of(context, "trickCount");
    // The button stays allowed when the restriction cannot be established: a key is missing or the
    // event belongs to the other team.
    if (!player || !teamBid || !teamTricks || !trickCount || TeamOf(*player) != 0) return 1;
    if (*teamTricks != *teamBid || *trickCount > 11) return 1;
    const auto model = Spades::IUIHelper::Instance();
    for (std::int32_t seat = 0; seat < 4; ++seat)
        if (model->GetNilBidStatus(seat)) return 0;
    return 1;
}

}  // namespace Tarnwick::Conditions
