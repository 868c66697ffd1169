#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "rules/cards/Card.h"
#include "engine/decks/IDeck.h"
#include "foundation/core/Context.h"
#include "rules/values/IInventory.h"
#include "runtime/core/Task.h"

namespace Tarnwick::Spades {

// What the power-ups, the game's actions, the table and the debug console may do to a running game:
// the Super Spade, Hot Hand, Point Doubler, direct score changes and a scripted deck for the next
// round. They are called while the game loop waits for a player or an event handler, and they take
// effect at once. The declaration order is the slot order other parts of the game rely on.
//
// Each power-up reports itself to the game's event handler with its own event (below), sent without
// waiting except by the awaitable doubler. A board that is not running a game has nobody to tell,
// and then sends nothing.
class ISpadesBoostGameplay {
public:
    static inline const std::string superSpadeUsedEvent = "SuperSpadeUsed";
    static inline const std::string hotHandUsedEvent = "HotHandUsed";
    static inline const std::string pointDoublerUsedEvent = "PointDoublerUsed";
    static inline const std::string superSpadeItem = "superSpade";
    static inline const std::string hotHandItem = "hotHand";
    static inline const std::string pointDoublerItem = "pointDoubler";

    virtual ~ISpadesBoostGameplay() = default;

    // The next deal takes its cards from this deck and then forgets it; a second call before that
    // deal replaces the first deck.
    virtual void SetNextRoundCustomDeck(std::shared_ptr<IDeck> oneShotDeck) = 0;
    // Adds (scoreAdded x multiplier, toward zero) - scoreAdded to the team's totals, scoreAdded being
    // the team's points of the round in `context`'s "scoreContextBySeat". False, with nothing changed
    // and nothing sent, when the context has no score contexts or none of them is the team's. Takes
    // no item from the inventory; reads how many "pointDoubler" items are left.
    virtual bool EndOfRoundPointDoubler(std::int32_t team, IInventory& inventory, const ContextPtr& context,
                                        float multiplier) = 0;
    // The round's points count twice, and the event is awaited. The inventory is read before the
    // task first waits.
    virtual Runtime::Task<bool> EndOfRoundPointDoublerAwaitable(std::int32_t team, IInventory& inventory,
                                                                ContextPtr context) = 0;
    // With a "hotHand" item: takes it, makes the next deal a Hot Hand deal with at least
    // `minHighCards` high cards for seat 0, writes "minHighCards" and "chosen" (-2) into `context`,
    // sends that context as "HotHandUsed" and answers the re-deal bid -2. Without one: false and 0.
    // `context` must not be null.
    virtual bool HotHandBidRedeal(IInventory& inventory, const ContextPtr& context, std::int32_t& bidAmountReturn,
                                  std::int32_t minHighCards) = 0;
    // With a "superSpade" item: takes it and replaces one of the seat's lowest cards with the Super
    // Spade, in place, and gives the replaced card. Without one (or with an empty hand, where there is
    // nothing to replace and the item is kept): false, and the Super Spade card as the out value.
    virtual bool SuperSpadeCardReplace(std::int32_t seat, IInventory& inventory, const ContextPtr& context,
                                       Card& cardReplaced) = 0;
    // Add to / multiply (toward zero) the total of every seat of the team; the last updated total, 0
    // when the team has no seat.
    virtual std::int32_t TeamPointAdditive(std::int32_t team, std::int32_t value) = 0;
    virtual std::int32_t TeamPointMultiply(std::int32_t team, float value) = 0;
};

}  // namespace Tarnwick::Spades
