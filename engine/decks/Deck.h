#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/decks/DeckSaveState.h"
#include "engine/decks/IDeck.h"
#include "runtime/util/Random.h"

namespace Tarnwick::Spades {

// The plain deck: one or more 52-card packs in one array, dealt front to back and reshuffled when
// they run out. Each deck owns its generator, so a seeded deck deals the same game everywhere.
class Deck : public IDeck {
public:
    // The order in which every full set of cards is built. The shuffles start from it, so a seeded
    // deal depends on it: never reorder.
    static constexpr std::array<Suit, 4> lazySuitArray{Suit::Heart, Suit::Diamond, Suit::Spade, Suit::Club};

    // Each throws std::invalid_argument for fewer than one pack.
    Deck(std::int32_t numMixedDecks, bool acesHigh);
    Deck(std::uint64_t randomSeed, std::int32_t numMixedDecks, bool acesHigh);
    Deck(std::shared_ptr<Runtime::Random> random, std::int32_t numMixedDecks, bool acesHigh);
    // Resumes a saved deal as it stands (no shuffle) with a fresh generator. Throws
    // std::invalid_argument for a state without cards or with a negative position.
    explicit Deck(DeckSaveState saveState);

    // numDecks packs, pack by pack in the standard order, then a shuffle.
    void Create(std::int32_t numDecks, bool acesHigh);

    Card DealCard() override;
    Card DealCard(const Context& context) override;
    std::int32_t Count() const override;
    void Shuffle() override;
    // Keeps only the cards equal to none of the listed ones, in their order; the deal position stays.
    void Remove(const std::vector<Card>& forRemoval) override;

    DeckSaveState GetSaveState() const;
    // Position, generator state and every card, for the developer tools.
    std::string RandomPrint() const;

    const std::vector<Card>& Cards() const { return cards; }
    std::int32_t Index() const { return index; }
    const std::shared_ptr<Runtime::Random>& RandomGenerator() const { return random; }

    // Shared deck rules, also used by the weighted decks.
    //
    // One pack in the standard order: ranks 1 to 13 per suit, raised by one when aces are high.
    static std::vector<Card> StandardPack(bool acesHigh);
    // A uniform shuffle (every order equally likely) with the deck's own generator.
    static void SwapShuffle(std::vector<Card>& cards, Runtime::Random& random);
    // High cards for the Hot Hand and the replayed round: spades from 8, other suits from the queen.
    static bool IsHighValue(const Card& card);

private:
    std::int32_t index = 0;
    std::vector<Card> cards;
    std::shared_ptr<Runtime::Random> random;
};

}  // namespace Tarnwick::Spades
