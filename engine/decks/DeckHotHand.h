#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/ai/DataDrivenProcessor.h"
#include "engine/decks/IDeck.h"
#include "foundation/core/Context.h"
#include "runtime/util/Random.h"

namespace Tarnwick::Spades {

// The Hot Hand power-up's deck for the round it re-deals: seat 0's first deals come from a pile of
// high cards set aside at the shuffle, everything else (and seat 0's remaining deals) from the common
// pile. How many cards are set aside is drawn from the weighted-content row "hotHandMinimumCards",
// never fewer than the power-up's minimum.
class DeckHotHand : public IDeck {
public:
    static constexpr std::string_view hotHandMinimumCardsDataName = "hotHandMinimumCards";
    // Seat 0 takes 13 cards a round. Setting aside more would strand the surplus and leave the other
    // seats short, so the reserved pile never holds more.
    static constexpr std::int32_t maximumHotHandCards = 13;

    // Takes IDebug and IConditionSystem from the service locator for its processor (which fails for a
    // missing one); the shuffle reads the game data, so IGameData must be registered as well. The
    // row's weights see an empty context.
    DeckHotHand(bool acesHigh, std::int32_t minimumHighCards);
    // With a generator of the caller's and the context the row's weights are computed against (the
    // table's context of current game facts). Throws std::invalid_argument for a missing generator.
    DeckHotHand(bool acesHigh, std::int32_t minimumHighCards, std::shared_ptr<Runtime::Random> random,
                ContextPtr externalContext = nullptr);

    // The 52 cards in the standard order, then a shuffle.
    void Create(bool acesHigh);

    // A new split: the pack shuffled, then the first GetHotHandCardNum() high cards in shuffled order
    // set aside for seat 0, the rest the common pile.
    void Shuffle() override;
    // The row's drawn number (0 when its text is no integer, or when the row is missing, which the
    // game data logs), at least the minimum, between 0 and maximumHotHandCards.
    std::int32_t GetHotHandCardNum();

    // A set-aside card while any is left, else a common one; an empty deck starts a new split.
    Card DealCard() override;
    // Seat 0 (the context's "seat") gets the set-aside cards first; every deal is from the top of
    // its pile. A common pile that has run out starts a new split.
    Card DealCard(const Context& context) override;
    std::int32_t Count() const override;
    // Throws std::logic_error.
    void Remove(const std::vector<Card>& forRemoval) override;

    // Both piles deal from their back.
    const std::vector<Card>& HotHandCards() const { return hotHandCards; }
    const std::vector<Card>& CommonCards() const { return cards; }

private:
    std::vector<Card> rootCards;
    std::vector<Card> cards;
    std::vector<Card> hotHandCards;
    std::shared_ptr<Runtime::Random> random;
    DataDrivenProcessor dataProcessor;
    std::int32_t highCardMinimum = 0;
    ContextPtr externalContext;
};

}  // namespace Tarnwick::Spades
