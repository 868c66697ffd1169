#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "devtools/samples/SettableSeatPlayer.h"
#include "engine/board/ISpadesPlayer.h"
#include "engine/decks/IDeck.h"
#include "runtime/scene/Ref.h"
#include "runtime/util/Random.h"

namespace Tarnwick::Sample {

class SpadesControllerSimpleExample;

// A seat played by a person at the example driver's choice buttons: every question goes to the driver
// with this seat, and the driver's answer comes back. The driver outlives its game's players.
class SimpleExamplePlayer final : public SettableSeatPlayer {
public:
    SimpleExamplePlayer(SpadesControllerSimpleExample& spadesController, std::int32_t seat, std::int32_t team);

    Runtime::Task<std::int32_t> Bid(const std::vector<Spades::Card>& hand, std::int32_t minimum, std::int32_t maximum,
                                    ContextPtr context) override;
    Runtime::Task<Spades::Card> PlayCard(const std::vector<Spades::Card>& hand, const std::vector<Spades::Card>& trick,
                                         std::int32_t bidCommitment, std::int32_t tricksWon, ContextPtr context) override;
    Runtime::Task<bool> PromptBlindRound() override;

private:
    Runtime::Ref<SpadesControllerSimpleExample> spadesController;
};

// A seat that answers every question at once with a random legal move: a uniform bid from minimum to
// maximum, both included, a uniform card of `hand` (which the board never leaves empty), and never blind
// nil. The two random players below differ only in their team and in whether they are the local seat.
class RandomMovesPlayer : public SettableSeatPlayer {
public:
    RandomMovesPlayer(std::shared_ptr<Runtime::Random> random, std::int32_t seat, std::int32_t team);

    Runtime::Task<std::int32_t> Bid(const std::vector<Spades::Card>& hand, std::int32_t minimum, std::int32_t maximum,
                                    ContextPtr context) override;
    Runtime::Task<Spades::Card> PlayCard(const std::vector<Spades::Card>& hand, const std::vector<Spades::Card>& trick,
                                         std::int32_t bidCommitment, std::int32_t tricksWon, ContextPtr context) override;
    Runtime::Task<bool> PromptBlindRound() override;

protected:
    std::shared_ptr<Runtime::Random> random;
};

// Random legal moves, at once; never blind nil. Counts as the local player's seat.
class RandomPlayer : public RandomMovesPlayer, public Spades::ISpadesLocalPlayer {
public:
    using RandomMovesPlayer::RandomMovesPlayer;
};

// A random player whose team is its own seat. Not a local player.
class SpadesHumanPlayer final : public RandomMovesPlayer {
public:
    SpadesHumanPlayer(std::shared_ptr<Runtime::Random> randomSource, std::int32_t seat)
        : RandomMovesPlayer(std::move(randomSource), seat, seat) {}
};

// A rigged deck for trying out a first game: seat 0 always wins the draw for dealer (a spade honour),
// and every round deals one whole suit to each seat. The draw sets are dealt while fewer than two
// shuffles have been made; from the second shuffle on the fixed order, rotated by one card at every
// shuffle from the fourth on, so that the suits follow the dealer round the table.
class ExampleSpadesFTUEDeck final : public Spades::IDeck {
public:
    ExampleSpadesFTUEDeck();

    Spades::Card DealCard() override;
    Spades::Card DealCard(const Context& context) override;
    std::int32_t Count() const override { return 52 - cardIndex; }
    void Shuffle() override;
    // Always refused: a four-seat game of Spades removes no cards.
    void Remove(const std::vector<Spades::Card>& forRemoval) override;

    std::array<std::array<Spades::Card, 4>, 4> cardsForDealer;
    std::array<Spades::Card, 52> setCards;
    std::int32_t cardIndex = 0;
    std::int32_t numShuffled = 0;
};

}  // namespace Tarnwick::Sample
