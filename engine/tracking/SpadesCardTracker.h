#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tracking/ICardTracker.h"
#include "foundation/core/Notification.h"
#include "runtime/core/Task.h"

namespace Tarnwick::Spades {

class SpadesVisualizedSaveLoad;

// Follows the game notifications on the bus ("CardDealt", "CardPlayed", "RoundStart",
// "SuperSpadeUsed") to remember which cards each seat was dealt and which have left play this
// round. The played list is also kept under "playedCards" in the key-value store, so that after a
// restart it comes back together with the recovery save.
//
// No card is ever tracked twice. A recovery frame taken in the middle of a trick still holds that
// trick's cards in the hands (they leave a hand only when the trick is complete), and the resumed game
// plays the trick again: so the stored played cards that the recovered hands still hold are dropped
// at start-up, and a card already in a list is not added again.
//
// Main thread only; the tracker must outlive a running Initialize.
class SpadesCardTracker final : public ICardTracker {
public:
    static constexpr std::string_view PlayedCardsKey = "playedCards";
    // The table's recovery save.
    static constexpr std::string_view RecoverySaveName = "recoverySlot";
    static constexpr std::int32_t SeatCount = 4;

    // The process-wide saved-game store and the recovery save "recoverySlot".
    SpadesCardTracker();
    SpadesCardTracker(std::shared_ptr<SpadesVisualizedSaveLoad> savedGames, std::string recoverySaveName);
    ~SpadesCardTracker() override;
    SpadesCardTracker(const SpadesCardTracker&) = delete;
    SpadesCardTracker& operator=(const SpadesCardTracker&) = delete;

    // Awaits the saved-game store; with a recovery save, takes its hands and the stored played cards
    // (parsed on a worker); then observes the bus. A stored list that cannot be read is logged and
    // dropped, and the tracker still starts. A second call changes nothing.
    Runtime::Task<> Initialize();

    std::vector<Card> GetPlayedCards() const override;
    // An error in the log and an empty array for a seat other than 0 to 3.
    std::vector<Card> GetHandBySeat(std::int32_t seat) const override;
    // Diamonds, clubs, hearts, spades; within a suit the ranks 2 to 14.
    std::vector<Card> GetAllPossibleCards() const override;

private:
    Runtime::Task<> RunInitialize();
    void Observe();
    void OnCardDealt(const NotificationPtr& notification);
    void OnCardPlayed(const NotificationPtr& notification);
    void OnSuperSpadeUsed(const NotificationPtr& notification);
    void OnRoundStart();
    void RecordPlayed(const Card& card);

    std::shared_ptr<SpadesVisualizedSaveLoad> _savedGames;
    std::string _recoverySaveName;
    std::array<std::vector<Card>, SeatCount> handBySeat;
    // Queued by reference: the queued write stores the list as it is when the queue is flushed, so a
    // round start that empties it in the same frame cannot be undone by a write queued before it.
    std::shared_ptr<std::vector<Card>> playedCards = std::make_shared<std::vector<Card>>();
    Runtime::Task<> _initializing;
    bool _observing = false;
    // Owns the bus subscriptions: the tracker is not always held by a shared pointer.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace Tarnwick::Spades
