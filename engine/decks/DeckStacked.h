#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/ai/DataDrivenProcessor.h"
#include "engine/ai/WeightedChoice.h"
#include "engine/decks/IDeck.h"
#include "runtime/util/Random.h"

namespace Tarnwick::Spades {

// A deck that leans each deal: the receiving seat gets one of the next few cards, drawn by weight, so
// the local team (seats 0 and 2) tends to get low cards and the opponents (seats 1 and 3) high ones.
// One pack of 52, reshuffled by the deals without a seat when they run out.
class DeckStacked : public IDeck {
public:
    static constexpr std::int32_t defaultSearchDepth = 4;
    // Every candidate with a sensible rank stays in the draw (the lightest weighs 2 of at most 14).
    static constexpr float weightThreshold = 0.05f;

    // Where a shuffle reads how many cards a seated deal looks at.
    using SearchDepthSource = std::function<std::int32_t()>;

    // Takes IDebug and IConditionSystem from the service locator for its processor (which fails for a
    // missing one) and reads the search depth from the remote variable "deckStacked.searchDepth".
    explicit DeckStacked(bool acesHigh);
    // With a generator of the caller's (a seeded deal) and, when given, a search depth source in place
    // of the remote variable. Throws std::invalid_argument for a missing generator.
    DeckStacked(bool acesHigh, std::shared_ptr<Runtime::Random> random, SearchDepthSource searchDepthSource = {});

    // The 52 cards in the standard order, then a shuffle.
    void Create(bool acesHigh);

    // The next card in shuffled order; the deck reshuffles once that was the last one.
    Card DealCard() override;
    // One of the first `searchDepth` cards for the context's "seat" (an integer; std::invalid_argument
    // when it is missing, ConversionError when it is not a number), weighted by GetPlayerTeamWeight for
    // seats 0 and 2 and GetOpponentTeamWeight for the others. The deal that takes the last card does
    // not reshuffle; the board shuffles at the start of every round.
    Card DealCard(const Context& context) override;
    std::int32_t Count() const override;
    // Re-reads the search depth (at least 1), then shuffles the whole pack back into the deal.
    void Shuffle() override;
    // Throws std::logic_error: dealing by weight has no notion of missing cards.
    void Remove(const std::vector<Card>& forRemoval) override;

    static float GetPlayerTeamWeight(const Card& card);
    static float GetOpponentTeamWeight(const Card& card);

    // The cards left, next card first.
    const std::vector<Card>& Cards() const { return cards; }
    std::int32_t SearchDepth() const { return searchDepth; }

private:
    std::int32_t ReadSearchDepth() const;

    std::vector<Card> rootCards;
    std::vector<Card> cards;
    std::shared_ptr<Runtime::Random> random;
    std::int32_t searchDepth = defaultSearchDepth;
    SearchDepthSource searchDepthSource;
    DataDrivenProcessor dataProcessor;
    std::vector<WeightedChoice> weightedChoices;
};

}  // namespace Tarnwick::Spades
