/*
 * Splits one shuffled pack into a reserved pile of high cards and a common pile, then deals from
 * the backs of both. Each shuffle rebuilds the two piles from the root pack, which keeps its cards
 * throughout, so a split drops whatever was still undealt. Deals trigger that split themselves
 * when they run out, and the shuffle and the size draw share one generator.
 */
#include "engine/decks/DeckHotHand.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/ai/ContextValueFetcher.h"
#include "engine/decks/Deck.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/WholeNumbers.h"
#include "rules/conditions/IConditionSystem.h"
#include "rules/data/IGameData.h"
#include "rules/data/WeightedContentData.h"

namespace Tarnwick::Spades {

namespace {

Card PopBack(std::vector<Card>& pile) {
    const Card card = pile.back();
    pile.pop_back();
    return card;
}

}  // namespace

DeckHotHand::DeckHotHand(bool acesHigh, std::int32_t minimumHighCards)
    : DeckHotHand(acesHigh, minimumHighCards, std::make_shared<Runtime::Random>()) {}

DeckHotHand::DeckHotHand(bool acesHigh, std::int32_t minimumHighCards, std::shared_ptr<Runtime::Random> generator,
                         ContextPtr context)
    : random(std::move(generator)),
      dataProcessor(std::make_shared<ContextValueFetcher>(GameSystems::Get<IDebug>()),
                    GameSystems::Get<IConditionSystem>()),
      highCardMinimum(minimumHighCards),
      externalContext(context ? std::move(context) : MakeContext()) {
    // Checked before Create, whose shuffle dereferences the generator.
    if (!random) throw std::invalid_argument("DeckHotHand needs a random generator");
    Create(acesHigh);
}

void DeckHotHand::Create(bool acesHigh) {
    rootCards = Deck::StandardPack(acesHigh);
    Shuffle();
}

void DeckHotHand::Shuffle() {
    cards.clear();
    hotHandCards.clear();
    // The shuffle consumes the generator before the size draw does; swapping the two would change
    // the deals a seeded generator gives.
    Deck::SwapShuffle(rootCards, *random);
    const auto hot = static_cast<std::size_t>(GetHotHandCardNum());
    for (const Card& card : rootCards) {
        // High cards past the limit join the common pile: with 4 to reserve, the fifth high card
        // goes there, leaving 48 common cards.
        if (Deck::IsHighValue(card) && hotHandCards.size() < hot)
            hotHandCards.push_back(card);
        else
            cards.push_back(card);
    }
}

std::int32_t DeckHotHand::GetHotHandCardNum() {
    std::int32_t drawn = 0;
    // A missing row is logged by the game data; the power-up's minimum still holds then.
    if (const auto row = GameSystems::Get<IGameData>()->GetData<WeightedContentData>(hotHandMinimumCardsDataName))
        // A whole number as the row's content writes it, white space around it allowed.
        drawn = ParseWholeNumber<std::int32_t>(TrimAsciiSpace(dataProcessor.GetResult(*row, *random, *externalContext)))
                    .value_or(0);
    // With a minimum of 3, a draw of 0 gives 3, 5 stays 5 and 20 becomes 13.
    return std::clamp(std::max(drawn, highCardMinimum), 0, maximumHotHandCards);
}

Card DeckHotHand::DealCard() {
    if (!hotHandCards.empty()) return PopBack(hotHandCards);
    if (cards.empty()) Shuffle();
    // After a shuffle the set-aside cards come first again.
    if (!hotHandCards.empty()) return PopBack(hotHandCards);
    return PopBack(cards);
}

Card DeckHotHand::DealCard(const Context& context) {
    const Value* seatValue = context.Find("seat");
    // A missing or unconvertible seat stays -1 and so draws from the common pile.
    std::int32_t seat = -1;
    const bool isSeatZero = seatValue != nullptr && seatValue->TryConvert(seat) && seat == 0;
    if (!hotHandCards.empty() && isSeatZero) return PopBack(hotHandCards);
    if (cards.empty()) {
        Shuffle();
        // Dealing again lets seat 0 take from the new reserved pile. The recursion ends there,
        // since at most 13 of the 52 cards are reserved and the common pile is refilled.
        return DealCard(context);
    }
    return PopBack(cards);
}

std::int32_t DeckHotHand::Count() const { return static_cast<std::int32_t>(cards.size() + hotHandCards.size()); }

void DeckHotHand::Remove(const std::vector<Card>&) {
    throw std::logic_error("Remove not supported by HotHand Deck right now");
}

}  // namespace Tarnwick::Spades
