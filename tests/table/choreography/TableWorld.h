/*
 * Builds a full card table in a test scene and sends its choreographer the events a board would
 * send. The constructor lays out the felt, the fans, the trick slots and the piles, then creates
 * the choreographer and wires it to them. Prepare must come next, since it makes the card views
 * and the shuffled deck that dealing draws from; DealRound or DealAndSettle follows. The
 * choreographer's calls return tasks, and the table advances only while frames are run, which
 * Finish does until a given task completes.
 */
#pragma once

#include <array>
#include <chrono>
#include <memory>
#include <vector>

#include "engine/board/ISpadesPlayer.h"
#include "engine/cards/CardValue.h"
#include "engine/decks/Deck.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/core/ManualClock.h"
#include "runtime/ui/Image.h"
#include "table/choreography/TableCardChoreographer.h"
#include "table/hand/GameBoardArea.h"
#include "table/hand/SpadesCardFanController.h"
#include "tests/table/cards/CardTestSupport.h"

namespace ChoreographyTests {

using Tarnwick::Spades::Card;
using Tarnwick::Spades::GameBoardArea;
using Tarnwick::Spades::ISpadesPlayer;
using Tarnwick::Spades::SpadesCardFanController;
using Tarnwick::Spades::Suit;
using Tarnwick::Spades::TableCardChoreographer;

// A seat as the board reports it in its events; it is never asked to play.
class SeatPlayer final : public ISpadesPlayer {
public:
    explicit SeatPlayer(std::int32_t seat) : _seat(seat) {}
    std::int32_t seat() const override { return _seat; }
    // Seats 0 and 2 give team 0, seats 1 and 3 give team 1, so partners sit opposite each other.
    std::int32_t team() const override { return _seat % 2; }
    Runtime::Task<std::int32_t> Bid(const std::vector<Card>&, std::int32_t, std::int32_t,
                                    Tarnwick::ContextPtr) override {
        return Runtime::FromResult<std::int32_t>(1);
    }
    Runtime::Task<Card> PlayCard(const std::vector<Card>& hand, const std::vector<Card>&, std::int32_t, std::int32_t,
                                 Tarnwick::ContextPtr) override {
        // front() needs a hand with at least one card. The task is already completed when
        // returned, so no frame has to run for the answer.
        return Runtime::FromResult(Card(hand.front()));
    }
    Runtime::Task<bool> PromptBlindRound() override { return Runtime::FromResult<bool>(false); }

private:
    std::int32_t _seat;
};

// The card world with a whole table on a green felt: the deck pile, the four hands (seat 0 at the bottom,
// then left, top and right), the trick in the middle with a slot per seat, the four won-trick piles, and
// the choreographer that moves the cards between them. The clock steps 20 ms a frame.
class TableWorld : public CardTests::CardWorld {
public:
    // Must agree with the step given to the clock in the constructor. At this step 30 frames are
    // 0.6 s of table time.
    static constexpr float StepSeconds = 0.02f;

    TableWorld() {
        InstallBusAndStore();
        loop.GetManualClock().SetStep(std::chrono::milliseconds(20));
        auto& felt = Runtime::GameObject::Create("Felt", canvasObject);
        felt.GetTransform().StretchToParent();
        // As the first sibling the felt is drawn before the rest of the canvas and stays behind
        // the cards.
        felt.GetTransform().SetAsFirstSibling();
        felt.AddComponent<Runtime::Image>().SetColor(Runtime::Color::FromRgba8(0x1B, 0x5E, 0x3A));

        holder = &Runtime::GameObject::Create("VisualCardsHolder", table);
        deck = &MakeFan("DeckPile", {-400, 620}, {150, 210}, 0, 1);
        // Zero spacing stacks the pile's cards on one spot instead of fanning them out.
        deck->spacing = 0;
        hands[0] = &MakeFan("PlayerHand", {-25, -800}, {1000, 210}, 0, 1);
        hands[0]->_isPlayerHand = true;
        hands[0]->legalSpacing = 1.6f;
        hands[1] = &MakeFan("LeftHand", {-470, 150}, {420, 130}, 270, 0.55f);
        hands[2] = &MakeFan("PartnerHand", {0, 720}, {420, 130}, 180, 0.55f);
        hands[3] = &MakeFan("RightHand", {470, 150}, {420, 130}, 90, 0.55f);
        for (int seat = 1; seat < 4; ++seat) hands[seat]->spacing = 18;

        auto& trickObject = Runtime::GameObject::Create("TrickArea", table);
        trickObject.GetTransform().SetSizeDelta({520, 520});
        trickObject.GetTransform().SetAnchoredPosition({0, 60});
        trick = &trickObject.AddComponent<GameBoardArea>();
        trick->cardScale = 0.87f;
        // Offsets from the trick area's centre in seat order: seat 0 lies 130 below it, seat 1
        // lies 150 to the left. The tilt of 352 degrees is 8 degrees the other way, so the left
        // and right cards mirror each other.
        const std::array<Runtime::Vector2, 4> slots{{{0, -130}, {-150, 0}, {0, 130}, {150, 0}}};
        const std::array<float, 4> tilts{0, 8, 0, 352};
        for (std::size_t seat = 0; seat < 4; ++seat) {
            // The slot is a child of the trick area, so its local position can be compared
            // directly with that of a card moved under the same parent.
            auto& slot = Runtime::GameObject::Create("Seat" + std::to_string(seat), &trickObject);
            slot.GetTransform().SetLocalPosition({slots[seat].x, slots[seat].y, 0});
            slot.GetTransform().SetLocalEulerAngles({0, 0, tilts[seat]});
            trick->_playerCardPositions[seat] = slot;
        }
        const std::array<Runtime::Vector2, 4> piles{{{330, -560}, {-440, -330}, {330, 700}, {440, -330}}};
        for (std::size_t seat = 0; seat < 4; ++seat)
            won[seat] = &MakeFan("TricksWon" + std::to_string(seat), piles[seat], {150, 210}, 0, 0.4f);

        // Comes last because Wire dereferences the fans, the trick area and the holder made above.
        choreographer = &Runtime::GameObject::Create("GameController", table).AddComponent<TableCardChoreographer>();
        Wire(*choreographer);
        for (std::int32_t seat = 0; seat < 4; ++seat) players[seat] = std::make_shared<SeatPlayer>(seat);
    }

    // The fan belongs to its scene object under the table, so the reference holds only until that
    // object is destroyed.
    SpadesCardFanController& MakeFan(const std::string& name, Runtime::Vector2 at, Runtime::Vector2 size,
                                     float rotation, float scale) {
        auto& object = Runtime::GameObject::Create(name, table);
        object.GetTransform().SetSizeDelta(size);
        object.GetTransform().SetAnchoredPosition(at);
        object.GetTransform().SetLocalEulerAngles({0, 0, rotation});
        auto& fan = object.AddComponent<SpadesCardFanController>();
        fan.cardScale = scale;
        return fan;
    }

    // Also ties a replacement choreographer to the same table. It does not hand over the card
    // views, which the target must get separately.
    void Wire(TableCardChoreographer& target) {
        target.deckCardController = *deck;
        for (std::size_t seat = 0; seat < 4; ++seat) {
            target.handControllerBySeat[seat] = *hands[seat];
            target.tricksWonControllerBySeat[seat] = *won[seat];
        }
        target.trickCardController = *trick;
        target.visualCardsHolder = *holder;
    }

    // Returns false when the task is still open after maxFrames; the default of 2000 frames is 40
    // s of table time. It asks only whether the task completed, not whether it succeeded.
    template <class T>
    bool Finish(const Runtime::Task<T>& task, int maxFrames = 2000) {
        return loop.RunUntil([&task] { return task.IsCompleted(); }, maxFrames);
    }

    // Uses two decks: with the default seed, one seeded 7 from which the views are made, and one
    // seeded 8 that is shuffled and dealt. Failure throws because derived tables call this from
    // their constructors, where gtest's ASSERT macros cannot be used.
    void Prepare(std::uint64_t seed = 7) {
        Tarnwick::Spades::Deck source(seed, 1, true);
        auto preparing = choreographer->PrepareVisualCards(source);
        if (!Finish(preparing)) throw std::logic_error("the card views were not made");
        dealDeck = std::make_unique<Tarnwick::Spades::Deck>(seed + 1, 1, true);
        dealDeck->Shuffle();
    }

    // The seat is used as an index without a check, so it must be 0 to 3. The context shares
    // ownership of the player.
    Tarnwick::ContextPtr Event(std::int32_t seat, const Card& card) const {
        auto context = Tarnwick::MakeContext();
        context->Set("player", Tarnwick::Value(std::shared_ptr<ISpadesPlayer>(players[seat])));
        context->Set("card", Tarnwick::Spades::CardValue(card));
        return context;
    }

    // The board's 52 "CardDealt" events, round robin from seat 0; the last plays the deal.
    Runtime::Task<> DealRound(bool isReDeal = false) {
        // Card i goes to seat i % 4, so cards 0, 4, 8 and on to 48 make up seat 0's thirteen. Only
        // the last event's task is kept. No frame runs here, so the caller must run the loop for
        // the deal to finish.
        Runtime::Task<> last;
        for (int i = 0; i < 52; ++i) {
            auto context = Event(i % 4, dealDeck->DealCard());
            // In an ordinary deal the entry is absent, not false.
            if (isReDeal) context->Set("isReDeal", true);
            last = choreographer->CardDealt(context, {});
        }
        return last;
    }

    void DealAndSettle(bool isReDeal = false) {
        auto dealing = DealRound(isReDeal);
        if (!Finish(dealing)) throw std::logic_error("the deal did not finish");
        // Another 0.6 s, so that motion outlasting the deal's task can end before a test looks at
        // positions.
        loop.RunFrames(30);
    }

    // These pointers do not own their objects. Once a test destroys one, its pointer must be
    // replaced or left alone.
    Runtime::GameObject* holder = nullptr;
    SpadesCardFanController* deck = nullptr;
    std::array<SpadesCardFanController*, 4> hands{};
    std::array<SpadesCardFanController*, 4> won{};
    GameBoardArea* trick = nullptr;
    TableCardChoreographer* choreographer = nullptr;
    std::array<std::shared_ptr<ISpadesPlayer>, 4> players;
    // Null until Prepare has run; DealRound dereferences it.
    std::unique_ptr<Tarnwick::Spades::Deck> dealDeck;
};

}  // namespace ChoreographyTests
