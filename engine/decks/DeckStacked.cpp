#include "engine/decks/DeckStacked.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/ai/ContextValueFetcher.h"
#include "engine/decks/Deck.h"
#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "rules/conditions/IConditionSystem.h"

namespace Tarnwick::Spades {

namespace {
using Dovrekant::Application::Configuration::RemoteConfigService;
}  // namespace

DeckStacked::DeckStacked(bool acesHigh) : DeckStacked(acesHigh, std::make_shared<Runtime::Random>()) {}

DeckStacked::DeckStacked(bool acesHigh, std::shared_ptr<Runtime::Random> generator, SearchDepthSource depthSource)
    : random(std::move(generator)),
      searchDepthSource(std::move(depthSource)),
      dataProcessor(std::make_shared<ContextValueFetcher>(GameSystems::Get<IDebug>()),
                    GameSystems::Get<IConditionSystem>()) {
    if (!random) throw std::invalid_argument("DeckStacked needs a random generator");
    Create(acesHigh);
}

void DeckStacked::Create(bool acesHigh) {
    rootCards = Deck::StandardPack(acesHigh);
    Shuffle();
}

std::int32_t DeckStacked::ReadSearchDepth() const {
    if (searchDepthSource) return searchDepthSource();
    // Tools and tests run decks without remote configuration; they get the shipped depth.
    const auto remoteConfig = GameSystems::TryGet<RemoteConfigService>();
    if (!remoteConfig) return defaultSearchDepth;
    return remoteConfig->GetVariable<std::int32_t>("deckStacked.searchDepth", defaultSearchDepth);
}

void DeckStacked::Shuffle() {
    // A depth below 1 would leave a seated deal nothing to choose from and end the game; it can only
    // mean "no leaning", which is a depth of 1.
    searchDepth = std::max(1, ReadSearchDepth());
    Deck::SwapShuffle(rootCards, *random);
    cards = rootCards;
}

Card DeckStacked::DealCard() {
    // A seated deal may have taken the last card without reshuffling.
    if (cards.empty()) Shuffle();
    const Card card = cards.front();
    cards.erase(cards.begin());
    if (cards.empty()) Shuffle();
    return card;
}

Card DeckStacked::DealCard(const Context& context) {
    std::int32_t seat = 0;
    if (!context.TryGetAs("seat", seat))
        throw std::invalid_argument("DeckStacked deals by seat, but the deal's context has no \"seat\"");
    // Dealing past the end of a deal starts the next one instead of failing the choice.
    if (cards.empty()) Shuffle();

    const std::size_t n = std::min(static_cast<std::size_t>(searchDepth), cards.size());
    const bool localTeam = seat == 0 || seat == 2;
    weightedChoices.clear();
    for (std::size_t i = 0; i < n; ++i) {
        const float weight = localTeam ? GetPlayerTeamWeight(cards[i]) : GetOpponentTeamWeight(cards[i]);
        weightedChoices.emplace_back(weight, std::vector<std::int32_t>{static_cast<std::int32_t>(i)});
    }
    std::vector<WeightedChoice> candidates = weightedChoices;
    const WeightedChoice chosen = dataProcessor.Choose(candidates, *random, weightThreshold);
    const auto index = static_cast<std::size_t>(chosen.choices.at(0));
    const Card card = cards.at(index);
    cards.erase(cards.begin() + static_cast<std::ptrdiff_t>(index));
    return card;
}

std::int32_t DeckStacked::Count() const { return static_cast<std::int32_t>(cards.size()); }

void DeckStacked::Remove(const std::vector<Card>&) {
    throw std::logic_error("Stacked Decks need support for card removal");
}

float DeckStacked::GetPlayerTeamWeight(const Card& card) { return static_cast<float>(16 - card.rank); }

float DeckStacked::GetOpponentTeamWeight(const Card& card) { return static_cast<float>(card.rank); }

}  // namespace Tarnwick::Spades
