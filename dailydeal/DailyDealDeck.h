#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dailydeal/IDailyDealPlayerHandStorage.h"
#include "engine/decks/IDeck.h"
#include "runtime/core/Task.h"
#include "runtime/util/Random.h"

namespace Tarnwick {

// The deck of a day's deal: seat 0 gets the day's thirteen cards, drawn once with a minimum of high
// cards, stored under the day's deck id and dealt again on every later attempt; the other seats deal
// from the remaining 39, shuffled anew. Main thread.
class DailyDealDeck final : public Spades::IDeck {
public:
    static constexpr std::int32_t FullHandValue = 13;

    // `reshuffle` draws a new hand at every start and stores none (a test switch of remote
    // configuration). `random` orders new hands; null gives a generator seeded by the system.
    DailyDealDeck(std::int32_t minimumHighCards, std::string deckSaveKey,
                  std::shared_ptr<IDailyDealPlayerHandStorage> storage, bool reshuffle = false,
                  std::shared_ptr<Runtime::Random> random = nullptr);

    static bool IsHighValue(const Spades::Card& card);

    // Loads the day's hand (unless reshuffling) and prepares the piles. Complete when returned.
    Runtime::Task<> Initialize();

    Spades::Card DealCard() override;                       // from the pool
    Spades::Card DealCard(const Context& context) override;  // "seat", 0 when absent
    Spades::Card DealCard(std::int32_t seat);
    std::int32_t Count() const override;
    void Shuffle() override;
    // Throws std::logic_error: the day's hand cannot lose cards.
    void Remove(const std::vector<Spades::Card>& forRemoval) override;

    // High cards among the day's thirteen; known after Initialize.
    std::int32_t GetHighValueCardsInLocalHand() const;

    const std::string& DeckSaveKey() const { return _deckSaveKey; }
    const std::vector<Spades::Card>& PlayersHand() const { return _playersHand; }
    const std::vector<Spades::Card>& CommonCardPool() const { return _commonCardPool; }
    const std::optional<std::vector<Spades::Card>>& LoadedHand() const { return _loadedHand; }

private:
    std::vector<Spades::Card> CreateNewPlayersHand();
    void SaveLocalPlayerHand();

    std::array<Spades::Card, 52> _rootCards{};
    std::vector<Spades::Card> _commonCardPool;
    std::vector<Spades::Card> _playersHand;
    std::optional<std::vector<Spades::Card>> _loadedHand;
    std::shared_ptr<Runtime::Random> _random;
    std::shared_ptr<IDailyDealPlayerHandStorage> _storage;
    std::int32_t _highCardMinimum = 0;
    std::string _deckSaveKey;
    bool _reshuffle = false;
};

}  // namespace Tarnwick
