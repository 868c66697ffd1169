#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/board/ISpadesBoostGameplay.h"
#include "engine/board/ISpadesPlayer.h"
#include "rules/cards/Card.h"
#include "engine/scripted/IOnTheRailsManager.h"
#include "foundation/core/Context.h"
#include "foundation/core/NotificationManager.h"
#include "runtime/core/Task.h"
#include "table/GameController.h"
#include "table/players/HumanPlayer.h"

namespace HumanPlayerTests {

using Tarnwick::Context;
using Tarnwick::ContextPtr;
using Tarnwick::MakeContext;
using Tarnwick::NotificationPtr;
using Tarnwick::Spades::Card;
using Tarnwick::Spades::HumanPlayer;
using Tarnwick::Spades::ISpadesPlayer;
using Tarnwick::Spades::Suit;

// The board's Super Spade swap: it takes one "superSpade" when the inventory has one and gives back
// `lowest` as the replaced card.
class FakeBoard final : public Tarnwick::Spades::ISpadesBoostGameplay {
public:
    bool SuperSpadeCardReplace(std::int32_t seat, Tarnwick::IInventory& inventory, const ContextPtr&,
                               Card& cardReplaced) override {
        ++swapsAsked;
        askedSeat = seat;
        cardReplaced = Card::SuperSpade();
        if (!inventory.CanAfford(superSpadeItem, 1)) return false;
        inventory.Remove(superSpadeItem, 1);
        cardReplaced = lowest;
        return true;
    }
    void SetNextRoundCustomDeck(std::shared_ptr<Tarnwick::Spades::IDeck>) override { Unused(); }
    bool EndOfRoundPointDoubler(std::int32_t, Tarnwick::IInventory&, const ContextPtr&, float) override { Unused(); }
    Runtime::Task<bool> EndOfRoundPointDoublerAwaitable(std::int32_t, Tarnwick::IInventory&, ContextPtr) override {
        Unused();
    }
    bool HotHandBidRedeal(Tarnwick::IInventory&, const ContextPtr&, std::int32_t&, std::int32_t) override { Unused(); }
    std::int32_t TeamPointAdditive(std::int32_t, std::int32_t) override { Unused(); }
    std::int32_t TeamPointMultiply(std::int32_t, float) override { Unused(); }

    Card lowest{2, Suit::Club};
    int swapsAsked = 0;
    std::int32_t askedSeat = -1;

private:
    [[noreturn]] static void Unused() { throw std::logic_error("the human player only swaps Super Spades"); }
};

// Scripted first-game moves: the bid and the card for seat 0, when there are some.
class FakeRails final : public Tarnwick::Spades::IOnTheRailsManager {
public:
    bool IsOnTheRails(const Context&) override { return onTheRails; }
    bool TryGetBid(const Context&, std::int32_t& bidAmount) override {
        bidAmount = bid.value_or(0);
        return bid.has_value();
    }
    bool TryGetCard(const Context&, Card& cardToPlay) override {
        cardToPlay = card.value_or(Card(1, Suit::Diamond));
        return card.has_value();
    }

    bool onTheRails = true;
    std::optional<std::int32_t> bid;
    std::optional<Card> card;
};

// The posts of the names it is told to listen to, in order, with their data.
class Heard {
public:
    struct Post {
        std::string name;
        const void* sender;
        ContextPtr data;
    };

    void Listen(const std::string& name) {
        Tarnwick::NotificationManager::AddObserver(name, [this, name](const NotificationPtr& posted) {
            posts.push_back({name, posted->sender, posted->data});
        });
    }
    std::vector<Post> Named(const std::string& name) const {
        std::vector<Post> found;
        for (const Post& post : posts)
            if (post.name == name) found.push_back(post);
        return found;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Post& post : posts) names.push_back(post.name);
        return names;
    }

    std::vector<Post> posts;
};

// The process-wide state the human player shares with the power-ups and the table, set back around
// every test.
struct ProcessStateReset {
    ProcessStateReset() { Reset(); }
    ~ProcessStateReset() { Reset(); }
    static void Reset() {
        HumanPlayer::isSuperSpadeQueued = false;
        HumanPlayer::isAwaitingInput() = false;
        Tarnwick::Spades::GameController::externalContext()->Clear();
    }
};

// The context the board passes with a request: the seat's own player, as the board sets it.
inline ContextPtr BoardContext(const std::shared_ptr<HumanPlayer>& player) {
    auto context = MakeContext();
    context->Set("player", std::shared_ptr<ISpadesPlayer>(player));
    context->Set("round", std::int32_t{1});
    context->Set("trickCount", std::int32_t{2});
    return context;
}

}  // namespace HumanPlayerTests
