/*
 * Builds the thirteen cards of the player's hand and the pool of the other 39, then deals from the
 * two piles. Initialize takes a stored hand if there is a full one and calls Shuffle, which draws
 * and saves a hand when none is held and fills the pool with the rest. _loadedHand keeps the whole
 * hand while _playersHand shrinks with the dealing, so every later Shuffle restores the same
 * thirteen cards. Initialize has to come before the first deal, or an empty pile makes DealCard
 * shuffle without looking for a stored hand.
 */
#include "dailydeal/DailyDealDeck.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "foundation/core/CollectionExtensions.h"
#include "foundation/platform/LoggerFallback.h"
#include "runtime/core/TaskCompletionSource.h"

namespace Tarnwick {

using Spades::Card;
using Spades::Suit;

namespace {

constexpr std::string_view LogCategory = "DailyDealService";

// Takes its arguments by value: the coroutine keeps them alive while the write runs, even if the
// deck is gone by then.
Runtime::Task<> SaveHand(std::shared_ptr<IDailyDealPlayerHandStorage> storage, std::string key, std::vector<Card> hand) {
    auto save = storage->Save(key, std::move(hand));
    co_await save;
    LoggerFallback::Log("successfully saved the players hand data for key: " + key, LogCategory);
}

}  // namespace

DailyDealDeck::DailyDealDeck(std::int32_t minimumHighCards, std::string deckSaveKey,
                             std::shared_ptr<IDailyDealPlayerHandStorage> storage, bool reshuffle,
                             std::shared_ptr<Runtime::Random> random)
    : _random(random ? std::move(random) : std::make_shared<Runtime::Random>()),
      _storage(std::move(storage)),
      _highCardMinimum(minimumHighCards),
      _deckSaveKey(std::move(deckSaveKey)),
      _reshuffle(reshuffle) {
    if (!_storage) throw std::invalid_argument("DailyDealDeck " + _deckSaveKey + ": no hand storage");
    std::size_t i = 0;
    for (Suit suit : {Suit::Diamond, Suit::Club, Suit::Heart, Suit::Spade})
        for (std::int32_t rank = 2; rank <= 14; ++rank) _rootCards[i++] = Card(rank, suit);
    _commonCardPool.reserve(39);
}

// Spades count from 8 (seven cards), the other suits from 12 (three each), so the deck holds 7 + 9
// = 16 high cards.
bool DailyDealDeck::IsHighValue(const Card& card) { return card.suit == Suit::Spade ? card.rank >= 8 : card.rank >= 12; }

Runtime::Task<> DailyDealDeck::Initialize() {
    if (!_reshuffle) {
        std::vector<Card> stored = _storage->TryGetHand(_deckSaveKey);
        // A stored hand of another length is ignored, and Shuffle then draws and saves a new one.
        if (static_cast<std::int32_t>(stored.size()) == FullHandValue) {
            _loadedHand = std::move(stored);
            LoggerFallback::Log("successfully loaded the players hand data for key: " + _deckSaveKey, LogCategory);
        }
    }
    Shuffle();
    return Runtime::CompletedTask();
}

void DailyDealDeck::Shuffle() {
    // This order decides which cards a new hand gets; _random only arranges them within the hand.
    CollectionExtensions::Shuffle(_rootCards);
    if (_loadedHand) {
        _playersHand = *_loadedHand;
    } else {
        _playersHand = CreateNewPlayersHand();
        SaveLocalPlayerHand();
    }
    _commonCardPool.clear();
    for (const Card& card : _rootCards)
        if (std::find(_playersHand.begin(), _playersHand.end(), card) == _playersHand.end())
            _commonCardPool.push_back(card);
    CollectionExtensions::Shuffle(_commonCardPool);
}

std::vector<Card> DailyDealDeck::CreateNewPlayersHand() {
    std::vector<Card> hand;
    hand.reserve(FullHandValue);
    std::int32_t highCards = 0;
    // With a minimum of 4, this pass takes the first four high cards and the next fills nine
    // places with whatever comes, high cards included. The minimum is thus a lower bound, and 13
    // is the most it can bring.
    for (const Card& card : _rootCards) {
        if (highCards >= _highCardMinimum || static_cast<std::int32_t>(hand.size()) >= FullHandValue) break;
        if (IsHighValue(card)) {
            hand.push_back(card);
            ++highCards;
        }
    }
    for (const Card& card : _rootCards) {
        if (static_cast<std::int32_t>(hand.size()) >= FullHandValue) break;
        if (std::find(hand.begin(), hand.end(), card) == hand.end()) hand.push_back(card);
    }
    // The high cards come first so far; random keys spread them over the deal.
    std::vector<std::pair<std::uint32_t, Card>> keyed;
    keyed.reserve(hand.size());
    for (const Card& card : hand) keyed.emplace_back(_random->NextUInt32() >> 1, card);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < hand.size(); ++i) hand[i] = keyed[i].second;
    return hand;
}

void DailyDealDeck::SaveLocalPlayerHand() {
    if (static_cast<std::int32_t>(_playersHand.size()) < FullHandValue) return;
    // Kept even when reshuffling: the high-card count and later shuffles of this deck need it.
    _loadedHand = _playersHand;
    if (_reshuffle) return;
    // The deck goes on dealing; the stored copy follows when the write ends, and a failed write goes
    // to the platform log.
    SaveHand(_storage, _deckSaveKey, _playersHand).Forget();
}

Card DailyDealDeck::DealCard(std::int32_t seat) {
    // Seat 0 has its own pile; every other number, such as the -1 of DealCard(), draws from the
    // pool. An empty pile triggers a Shuffle that refills both.
    std::vector<Card>& pile = seat == 0 ? _playersHand : _commonCardPool;
    while (pile.empty()) Shuffle();
    const Card card = pile.back();
    pile.pop_back();
    return card;
}

Card DailyDealDeck::DealCard() { return DealCard(-1); }

Card DailyDealDeck::DealCard(const Context& context) {
    std::int32_t seat = 0;
    if (!context.TryGetAs("seat", seat)) seat = 0;
    return DealCard(seat);
}

std::int32_t DailyDealDeck::Count() const {
    return static_cast<std::int32_t>(_playersHand.size() + _commonCardPool.size());
}

void DailyDealDeck::Remove(const std::vector<Card>&) {
    throw std::logic_error("Remove not supported by DailyDealDeck right now");
}

std::int32_t DailyDealDeck::GetHighValueCardsInLocalHand() const {
    // Counts in _loadedHand because _playersHand loses cards as they are dealt.
    if (!_loadedHand) throw std::logic_error("DailyDealDeck " + _deckSaveKey + ": the hand is asked before Initialize");
    return static_cast<std::int32_t>(std::ranges::count_if(*_loadedHand, IsHighValue));
}

}  // namespace Tarnwick
