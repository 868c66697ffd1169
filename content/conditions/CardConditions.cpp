/*
 * Answers questions about the player, card, trick and hand of an event as one integer for the
 * condition rows. Each type reads its context keys through ConditionReads, or as a raw value for
 * the local player test, and computes from those copies without changing the context. The front
 * card of "trick" is taken as the one that was led, so the order of that list matters. A 0 may be
 * a real answer or a missing key, and the result alone does not tell which.
 */
#include "content/conditions/CardConditions.h"

#include <algorithm>
#include <vector>

#include "content/conditions/IRunningGame.h"
#include "engine/cards/GameplayModelExtensions.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/JsonExtensions.h"
#include "rules/data/ConditionData.h"
#include "rules/values/DataExtensions.h"

namespace Tarnwick::Conditions {

using namespace ConditionReads;
using Spades::Card;
using Spades::GameplayModelExtensions;

namespace {

// Being local is a matter of the object's class, not of a flag or seat number. A null player is
// not local.
bool IsLocal(const std::shared_ptr<Spades::ISpadesPlayer>& player) {
    return player && dynamic_cast<const Spades::ISpadesLocalPlayer*>(player.get()) != nullptr;
}

}  // namespace

std::int64_t IsLocalPlayer::Evaluate(const ConditionData&, const Context& context) {
    // The stored value itself: anything that is not a player is simply not the local one.
    const Value* value = context.Find("player");
    if (value == nullptr) return 0;
    std::shared_ptr<Spades::ISpadesLocalPlayer> local;
    // The local type is tried first, then the general player type, where the object's class
    // decides. Working on the raw value avoids the ConversionError that a typed read would throw
    // for something that is no player.
    if (value->TryCast(local) && local) return 1;
    std::shared_ptr<Spades::ISpadesPlayer> player;
    return value->TryCast(player) && IsLocal(player) ? 1 : 0;
}

std::int64_t IsCardLocalPlayers::Evaluate(const ConditionData&, const Context& context) {
    const auto card = CardOf(context, "card");
    // The card is checked before the service, so an event without a card does not use up the
    // single missing-service report.
    if (!card) return 0;
    auto game = GameSystems::TryGet<Spades::IRunningGame>();
    if (!game) {
        ReportMissing("IsCardLocalPlayers", "running game");
        return 0;
    }
    // A card that the game finds no player for gives null here, which counts as not local.
    return IsLocal(game->PlayerDealtCard(*card)) ? 1 : 0;
}

std::int64_t PlayerTeam::Evaluate(const ConditionData&, const Context& context) {
    const auto player = Player(context);
    // An absent player reads the same as team 0, so a row that must tell them apart needs another
    // condition beside this one.
    return player ? TeamOf(*player) : 0;
}

std::int64_t PlayerSeat::Evaluate(const ConditionData&, const Context& context) {
    const auto player = Player(context);
    return player ? player->seat() : 0;
}

std::int64_t TrickCount::Evaluate(const ConditionData&, const Context& context) {
    const auto trick = CardsOf(context, "trick");
    return trick ? static_cast<std::int64_t>(trick->size()) : 0;
}

std::int64_t IsLead::Evaluate(const ConditionData&, const Context& context) {
    bool isLead = false;
    // The flag wins over the trick whenever it is present: isLead = false with an empty trick
    // still gives 0.
    if (context.TryGetAs("isLead", isLead)) return isLead ? 1 : 0;
    const auto trick = CardsOf(context, "trick");
    return trick && trick->empty() ? 1 : 0;
}

std::int64_t NumTrickCardsInHand::Evaluate(const ConditionData&, const Context& context) {
    const auto trick = CardsOf(context, "trick");
    const auto hand = CardsOf(context, "hand");
    if (!trick || !hand) return 0;
    // This must come before front(), which is undefined on an empty vector. With no suit led, the
    // whole hand counts.
    if (trick->empty()) return static_cast<std::int64_t>(hand->size());
    const Spades::Suit led = trick->front().suit;
    // With a heart led, a hand of two hearts and three clubs gives 2, and a hand without hearts
    // gives 0.
    return std::count_if(hand->begin(), hand->end(), [led](const Card& card) { return card.suit == led; });
}

std::int64_t CardSuitMatchTopTrick::Evaluate(const ConditionData&, const Context& context) {
    const auto card = CardOf(context, "card");
    const auto trick = CardsOf(context, "trick");
    if (!card || !trick || trick->empty()) return 0;
    return card->suit == trick->front().suit ? 1 : 0;
}

std::int64_t CardSuit::Evaluate(const ConditionData&, const Context& context) {
    const auto card = CardOf(context, "card");
    // The answer has to be an integer, so the name is hashed the same way ConfigString hashes its
    // text.
    return card ? DataExtensions::ToHash(SuitName(card->suit)) : 0;
}

std::int64_t CardRank::Evaluate(const ConditionData&, const Context& context) {
    const auto card = CardOf(context, "card");
    return card ? card->rank : 0;
}

std::int64_t CardRankVsTrick::Evaluate(const ConditionData&, const Context& context) {
    const auto card = CardOf(context, "card");
    const auto trick = CardsOf(context, "trick");
    if (!card || !trick || trick->empty()) return 0;
    // The result is signed and ignores suits: rank 10 against a led rank 12 gives -2. Equal ranks
    // give 0, as does a missing card or an empty trick.
    return static_cast<std::int64_t>(card->rank) - trick->front().rank;
}

std::int64_t PlayedCardWillStealTrick::Evaluate(const ConditionData&, const Context& context) {
    const auto card = CardOf(context, "card");
    const auto topCard = CardOf(context, "topCard");
    if (!card || !topCard) return 0;
    return GameplayModelExtensions::Beats(*card, *topCard) ? 1 : 0;
}

std::int64_t OnPlayNumWinningCards::Evaluate(const ConditionData&, const Context& context) {
    const auto trick = CardsOf(context, "trick");
    const auto hand = CardsOf(context, "hand");
    if (!trick || !hand) {
        // Unlike ReportMissing, this logs on every such evaluation.
        Debug().LogError(
            "OnPlayNumWinningCards called with missing context requirements, requires 'hand' and 'trick' params, it "
            "received:\n" +
            JsonExtensions::ToJsonPretty(context));
        return 0;
    }
    if (trick->empty()) return static_cast<std::int64_t>(hand->size());
    Card winning = trick->front();
    // Finds the card now holding the trick by comparing each later card with the best so far, in
    // play order. A trick of one card skips the loop and the led card stands. The hand is then
    // counted against this winner, not against the led card.
    for (auto card = trick->begin() + 1; card != trick->end(); ++card)
        if (GameplayModelExtensions::Beats(*card, winning)) winning = *card;
    return std::count_if(hand->begin(), hand->end(),
                         [&winning](const Card& card) { return GameplayModelExtensions::Beats(card, winning); });
}

}  // namespace Tarnwick::Conditions
