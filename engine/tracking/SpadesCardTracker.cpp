/*
 * Keeps two records of the current round, the cards dealt to each seat and the cards out of play,
 * and feeds them from bus notifications. Initialize has to run first: it restores both records
 * from the recovery save and the key-value store, and only then subscribes. After that each event
 * is checked and added without duplicates, and a new played card also queues a write of the whole
 * played list. A round start empties both records and the stored copy.
 */
#include "engine/tracking/SpadesCardTracker.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/savedgames/SpadesVisualizedSaveLoad.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/JsonExtensions.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/core/PrefsManager.h"
#include "runtime/json/JsonError.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/store/KeyValueStore.h"

namespace Tarnwick::Spades {

namespace {

// Without a registered IDebug the text goes to the platform log, so the message is not lost.
void LogError(const std::string& text) {
    if (const auto debug = GameSystems::TryGet<IDebug>())
        debug->LogError(text);
    else
        Runtime::PlatformLog::Error(text);
}

bool Contains(const std::vector<Card>& cards, const Card& card) {
    return std::find(cards.begin(), cards.end(), card) != cards.end();
}

// Appends at the end, which preserves play order. The result tells whether the list changed, and
// RecordPlayed relies on it to skip needless writes.
bool AddOnce(std::vector<Card>& cards, const Card& card) {
    if (Contains(cards, card)) return false;
    cards.push_back(card);
    return true;
}

// A notification's entry of the expected type; none when the data lacks it or holds something else.
template <class T>
std::optional<T> Read(const NotificationPtr& notification, std::string_view key) {
    if (!notification || !notification->data) return std::nullopt;
    T value{};
    // A value that cannot be converted is treated like a missing one, so a malformed notification
    // is ignored by its handler instead of throwing into the bus.
    try {
        if (notification->data->TryGetAs(key, value)) return value;
    } catch (const ConversionError&) {
    }
    return std::nullopt;
}

}  // namespace

SpadesCardTracker::SpadesCardTracker()
    : SpadesCardTracker(SpadesVisualizedSaveLoad::Shared(), std::string(RecoverySaveName)) {}

SpadesCardTracker::SpadesCardTracker(std::shared_ptr<SpadesVisualizedSaveLoad> savedGames, std::string recoverySaveName)
    : _savedGames(std::move(savedGames)), _recoverySaveName(std::move(recoverySaveName)) {
    // The member is tested, not the parameter, which the move above has emptied.
    if (!_savedGames) throw std::invalid_argument("SpadesCardTracker needs a saved-game store");
}

SpadesCardTracker::~SpadesCardTracker() {
    if (_observing) NotificationManager::RemoveObserver(this);
}

// Start-up ----------------------------------------------------------------------------------------------

Runtime::Task<> SpadesCardTracker::Initialize() {
    // The first call starts the work and keeps its task. Later calls get that same task, so the
    // restore and the subscription are not repeated.
    if (!_initializing.IsValid()) _initializing = RunInitialize();
    return _initializing;
}

Runtime::Task<> SpadesCardTracker::RunInitialize() {
    // Taken before the first suspension. After each co_await an expired pointer means that the
    // tracker is gone and its members must not be touched.
    const std::weak_ptr<int> alive = _alive;
    Runtime::Task<> savedGames = _savedGames->Initialize();
    co_await savedGames;
    if (alive.expired()) co_return;

    SavedGame recovery;
    // Without a recovery save the stored played cards are not read either, because they have
    // meaning only together with the hands of that save.
    if (_savedGames->TryLoad(_recoverySaveName, recovery)) {
        for (const SpadesGameBoardPlayerFrame& frame : recovery.savedFrame.playerFrames) {
            // The seat comes from saved data and becomes an array index, so a frame outside 0 to 3
            // is skipped.
            if (frame.seat < 0 || frame.seat >= SeatCount) continue;
            for (const Card& card : frame.hand) AddOnce(handBySeat[static_cast<std::size_t>(frame.seat)], card);
        }

        Runtime::IKeyValueStore& store = Runtime::KeyValueStore::Shared();
        if (store.HasKey(PlayedCardsKey)) {
            auto parse = JsonExtensions::FromJsonAsync<std::vector<Card>>(store.GetString(PlayedCardsKey), PlayedCardsKey);
            std::vector<Card> stored;
            // The message is carried out of the catch block so that the check for a destroyed
            // tracker comes before both outcomes.
            std::optional<std::string> unreadable;
            try {
                stored = co_await parse;
            } catch (const Runtime::JsonError& e) {
                unreadable = e.what();
            }
            if (alive.expired()) co_return;
            if (unreadable) {
                // The list only mirrors what the table shows; losing it must not cost the tracker for
                // the whole session.
                LogError("SpadesCardTracker could not read the stored played cards, starting the round's list empty: " +
                         *unreadable);
            } else {
                // A card the recovered hands still hold belongs to the trick in progress at the save,
                // which the resumed game plays again.
                for (const Card& card : stored) {
                    // All four hands are searched because the stored list does not say who played
                    // a card. With a stored list of 3 of clubs and 10 of hearts, and the 10 still
                    // in a hand, only the 3 is restored; the 10 is added when the resumed trick
                    // plays it.
                    const bool stillHeld = std::any_of(handBySeat.begin(), handBySeat.end(),
                                                       [&](const std::vector<Card>& hand) { return Contains(hand, card); });
                    if (!stillHeld) AddOnce(*playedCards, card);
                }
            }
        }
    }
    // Subscribing last keeps events from changing the lists while the restore is still filling
    // them.
    Observe();
}

void SpadesCardTracker::Observe() {
    if (_observing) return;
    _observing = true;
    // This shared pointer addresses the tracker but shares the count of _alive, so releasing it
    // never deletes the tracker. The address is the same one the destructor passes to
    // RemoveObserver.
    const std::shared_ptr<const SpadesCardTracker> owner(_alive, this);
    NotificationManager::AddObserver("CardDealt", owner, [this](const NotificationPtr& n) { OnCardDealt(n); });
    NotificationManager::AddObserver("CardPlayed", owner, [this](const NotificationPtr& n) { OnCardPlayed(n); });
    NotificationManager::AddObserver("RoundStart", owner, [this](const NotificationPtr&) { OnRoundStart(); });
    NotificationManager::AddObserver("SuperSpadeUsed", owner, [this](const NotificationPtr& n) { OnSuperSpadeUsed(n); });
}

// Bus observers -------------------------------------------------------------------------------------------

void SpadesCardTracker::OnCardDealt(const NotificationPtr& notification) {
    const auto card = Read<Card>(notification, "card");
    const auto seat = Read<std::int32_t>(notification, "seat");
    // Both entries must be present and the seat in range before it is used as an index.
    if (!card || !seat || *seat < 0 || *seat >= SeatCount) return;
    AddOnce(handBySeat[static_cast<std::size_t>(*seat)], *card);
}

void SpadesCardTracker::OnCardPlayed(const NotificationPtr& notification) {
    const auto card = Read<Card>(notification, "card");
    // The Super Spade is not a card of the deck; the card it replaced comes with "SuperSpadeUsed".
    if (!card || card->rank > 14) return;
    RecordPlayed(*card);
}

void SpadesCardTracker::OnSuperSpadeUsed(const NotificationPtr& notification) {
    // If a Super Spade replaces the 5 of hearts, it is the 5 of hearts that enters the list,
    // through this handler and not through OnCardPlayed.
    if (const auto card = Read<Card>(notification, "cardReplaced")) RecordPlayed(*card);
}

void SpadesCardTracker::RecordPlayed(const Card& card) {
    if (!AddOnce(*playedCards, card)) return;
    // The shared list itself is handed over, not a copy. Code that changes the list must therefore
    // edit this vector in place, because a queued write would not see a replacement.
    PrefsManager::Save<std::vector<Card>>(PlayedCardsKey, playedCards);
}

void SpadesCardTracker::OnRoundStart() {
    // Cards announced before this notification are forgotten, so a round's deal has to follow its
    // "RoundStart".
    for (std::vector<Card>& hand : handBySeat) hand.clear();
    // Emptied in place: a write of the list still in the queue then stores the empty list.
    playedCards->clear();
    // Removing the entry at once keeps a restart before the next played card from finding the
    // previous round's list.
    Runtime::KeyValueStore::Shared().DeleteKey(PlayedCardsKey);
}

// Queries -------------------------------------------------------------------------------------------------

std::vector<Card> SpadesCardTracker::GetPlayedCards() const { return *playedCards; }

std::vector<Card> SpadesCardTracker::GetHandBySeat(std::int32_t seat) const {
    // Checked before the cast below, which would turn -1 into a huge index.
    if (seat < 0 || seat >= SeatCount) {
        LogError("SpadesCardTracker was asked for Seat " + std::to_string(seat) + "'s hand, that seat doesn't exist");
        return {};
    }
    return handBySeat[static_cast<std::size_t>(seat)];
}

std::vector<Card> SpadesCardTracker::GetAllPossibleCards() const {
    std::vector<Card> cards;
    cards.reserve(52);
    // Four suits of 13 ranks give the 52 cards. The Super Spade, whose rank lies above 14, is not
    // among them.
    for (const Suit suit : {Suit::Diamond, Suit::Club, Suit::Heart, Suit::Spade})
        for (std::int32_t rank = 2; rank <= 14; ++rank) cards.emplace_back(rank, suit);
    return cards;
}

}  // namespace Tarnwick::Spades
