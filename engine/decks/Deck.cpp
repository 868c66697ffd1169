/*
 * Deals by moving a position through one array instead of taking cards out, so a reshuffle brings
 * back the cards dealt before. The constructors that take a pack count end in Create, which fills
 * the array and shuffles it, while the one for a saved state keeps the stored order and position.
 * Once the position reaches the end, the next deal shuffles the same array and starts over.
 */
#include "engine/decks/Deck.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "engine/cards/GameplayModelExtensions.h"
#include "foundation/core/CollectionExtensions.h"

namespace Tarnwick::Spades {

namespace {
void RequirePacks(std::int32_t numMixedDecks) {
    if (numMixedDecks < 1)
        throw std::invalid_argument(fmt::format("Deck needs at least one pack of cards, was asked for {}", numMixedDecks));
}
}  // namespace

Deck::Deck(std::int32_t numMixedDecks, bool acesHigh) : Deck(std::make_shared<Runtime::Random>(), numMixedDecks, acesHigh) {}

Deck::Deck(std::uint64_t randomSeed, std::int32_t numMixedDecks, bool acesHigh)
    : Deck(std::make_shared<Runtime::Random>(randomSeed), numMixedDecks, acesHigh) {}

Deck::Deck(std::shared_ptr<Runtime::Random> generator, std::int32_t numMixedDecks, bool acesHigh)
    : random(std::move(generator)) {
    if (!random) throw std::invalid_argument("Deck needs a random generator");
    Create(numMixedDecks, acesHigh);
}

Deck::Deck(DeckSaveState saveState)
    : index(saveState.index), cards(std::move(saveState.cards)), random(std::make_shared<Runtime::Random>()) {
    if (cards.empty()) throw std::invalid_argument("Deck save state holds no cards");
    // A position past the last card is accepted: the first deal then reshuffles and starts from
    // the front.
    if (index < 0) throw std::invalid_argument(fmt::format("Deck save state has a negative deal position: {}", index));
}

std::vector<Card> Deck::StandardPack(bool acesHigh) {
    std::vector<Card> pack;
    pack.reserve(52);
    const std::int32_t raise = acesHigh ? 1 : 0;
    for (Suit suit : lazySuitArray)
        for (std::int32_t rank = 1; rank <= 13; ++rank) pack.emplace_back(rank + raise, suit);
    return pack;
}

void Deck::SwapShuffle(std::vector<Card>& cards, Runtime::Random& random) { CollectionExtensions::Shuffle(cards, random); }

bool Deck::IsHighValue(const Card& card) { return card.suit == Suit::Spade ? card.rank >= 8 : card.rank >= 12; }

void Deck::Create(std::int32_t numDecks, bool acesHigh) {
    RequirePacks(numDecks);
    const std::vector<Card> pack = StandardPack(acesHigh);
    cards.clear();
    cards.reserve(pack.size() * static_cast<std::size_t>(numDecks));
    for (std::int32_t copy = 0; copy < numDecks; ++copy) cards.insert(cards.end(), pack.begin(), pack.end());
    Shuffle();
}

Card Deck::DealCard() {
    // Without this check an empty array would fall through to the reshuffle below and read a front
    // card that does not exist.
    if (cards.empty()) throw std::logic_error("Deck has no cards left to deal: every card was removed");
    if (index >= 0 && static_cast<std::size_t>(index) < cards.size()) return cards[static_cast<std::size_t>(index++)];
    Shuffle();
    // Shuffle has set the position to 0, but the front card is handed out right here, so the next
    // deal must start at 1.
    index = 1;
    return cards.front();
}

Card Deck::DealCard(const Context&) { return DealCard(); }

// With 52 cards, 50 dealt and 13 then removed, 39 - 50 gives -11, which is reported as 0.
std::int32_t Deck::Count() const {
    // Removing cards after a deal can leave the position past the end; nothing is left then.
    return std::max<std::int32_t>(0, static_cast<std::int32_t>(cards.size()) - index);
}

void Deck::Shuffle() {
    index = 0;
    SwapShuffle(cards, *random);
}

void Deck::Remove(const std::vector<Card>& forRemoval) {
    std::erase_if(cards, [&](const Card& card) {
        return std::find(forRemoval.begin(), forRemoval.end(), card) != forRemoval.end();
    });
}

// The generator is not part of the state: a deck resumed from it deals the same remaining cards,
// but its next shuffle draws from a new generator.
DeckSaveState Deck::GetSaveState() const { return DeckSaveState{index, cards}; }

std::string Deck::RandomPrint() const {
    const auto state = random->GetState();
    return fmt::format("Deck index: {} random state: {:016x}{:016x}{:016x}{:016x} cards: {}", index, state.s[0], state.s[1],
                       state.s[2], state.s[3], GameplayModelExtensions::ToSmallString(cards));
}

}  // namespace Tarnwick::Spades
