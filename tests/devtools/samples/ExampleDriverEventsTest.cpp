/*
 * Feeds named game events and a bid question straight into the sample Spades driver and checks how
 * long it waits and what it writes. The fixture builds the text boxes and the choice row by hand,
 * then fills in the players and per-seat state that a real game would supply. Events go through
 * WaitOf, which runs frames until the driver's task ends and returns the game time spent. Seat
 * state builds up from one event to the next, so the order of events within a test matters.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "devtools/samples/ExamplePlayers.h"
#include "devtools/samples/SpadesControllerSimpleExample.h"
#include "engine/cards/CardValue.h"
#include "foundation/core/ProcessState.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Time.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "tests/foundation/support/RecordingDebug.h"

namespace {

using Tarnwick::Context;
using Tarnwick::ContextPtr;
using Tarnwick::MakeContext;
using Tarnwick::Sample::KeyFloatPair;
using Tarnwick::Sample::RandomPlayer;
using Tarnwick::Sample::SpadesControllerSimpleExample;
using Tarnwick::Spades::Card;
using Tarnwick::Spades::Suit;

// A driver on a bare stage: four seat buttons, a main line and a choice row, and computer seats for
// the events to name. Its own data load finds no services and stops there.
class DriverStage : public ::testing::Test {
protected:
    // Swaps in an in-memory store before the driver exists, so that nothing it saves or reads
    // touches the real one. The earlier store is kept for the destructor to put back.
    DriverStage() {
        Tarnwick::ProcessState::ResetForTests();
        previous = Runtime::KeyValueStore::SetShared(store);
        loop.Scenes().CreateScene("Stage");
        auto& root = Runtime::GameObject::Create("Stage");
        stage = root;
        driver = &root.AddComponent<SpadesControllerSimpleExample>();
        driver->outputTextBox = Runtime::GameObject::Create("Main", &root).AddComponent<Runtime::Text>();
        choices = Runtime::GameObject::Create("Choices", &root);
        driver->choiceLayoutGroup = choices;
        // The driver calls this for each choice button. The label sits on a child object, which is
        // why the tests read it with GetComponentInChildren.
        driver->choiceTemplate = [](Runtime::GameObject& parent) -> Runtime::Button& {
            auto& button = Runtime::GameObject::Create("Choice", &parent);
            Runtime::GameObject::Create("Text", &button).AddComponent<Runtime::Text>();
            return button.AddComponent<Runtime::Button>();
        };
        // Lets the driver's own start run and stop first; the fields below are filled in after it.
        loop.RunFrames(2);
        driver->iDebug = debug;
        driver->players = {"North", "East", "South", "West"};
        // The per-seat lists need one entry for each of the four players, since events index them
        // by seat.
        driver->playerStateBySeat.assign(4, Context());
        driver->cardsBySeat.assign(4, {});
        for (int seat = 0; seat < 4; ++seat) {
            auto& button = Runtime::GameObject::Create("Seat", &root);
            driver->playerTextBySeat.emplace_back(&button.AddComponent<Runtime::Text>());
            // The players get no random source: they are there to be named by events, not to bid
            // or play. Seats 0 and 2 are given team 0, seats 1 and 3 team 1.
            seats.push_back(std::make_shared<RandomPlayer>(nullptr, seat, seat % 2));
        }
    }
    ~DriverStage() override {
        // The reference is empty if the stage is already gone. Destruction takes effect with a
        // frame, so one is run while the test store is still in place.
        if (auto* left = stage.Get()) Runtime::Destroy(*left);
        loop.RunFrames(1);
        Runtime::KeyValueStore::SetShared(previous);
    }

    // Milliseconds of game time until the event has been presented (frames a little over 16 ms).
    int WaitOf(const std::string& name, ContextPtr context) {
        const double start = loop.GetTime().ScaledTime();
        auto task = driver->GameEvent(name, std::move(context), {});
        // The cap of 2000 frames, over 30 s of game time, turns an event that does not end into a
        // failed expectation instead of a hang.
        for (int frame = 0; frame < 2000 && !task.IsCompleted(); ++frame) loop.RunFrame();
        EXPECT_TRUE(task.IsCompleted()) << name;
        // Adding 0.5 before the cast rounds to the nearest millisecond instead of cutting off.
        return static_cast<int>((loop.GetTime().ScaledTime() - start) * 1000.0 + 0.5);
    }

    // Builds an event context about one seat, with extra entries set after the player.
    ContextPtr Of(int seat, std::vector<Context::Entry> entries = {}) {
        auto context = MakeContext();
        // The cast makes the context hold an ISpadesPlayer pointer, the type readers ask for,
        // instead of a RandomPlayer one.
        context->Set("player", std::static_pointer_cast<Tarnwick::Spades::ISpadesPlayer>(seats[static_cast<std::size_t>(seat)]));
        for (auto& [key, value] : entries) context->Set(key, value);
        return context;
    }

    std::string Button(int seat) { return driver->playerTextBySeat[static_cast<std::size_t>(seat)]->GetText(); }

    // Declared first and so destroyed last, after the members that refer to objects in its scenes.
    Runtime::FrameLoop loop;
    std::shared_ptr<Runtime::MemoryKeyValueStore> store = std::make_shared<Runtime::MemoryKeyValueStore>();
    std::shared_ptr<Runtime::IKeyValueStore> previous;
    std::shared_ptr<TestSupport::RecordingDebug> debug = std::make_shared<TestSupport::RecordingDebug>();
    Runtime::Ref<Runtime::GameObject> stage;
    Runtime::Ref<Runtime::GameObject> choices;
    SpadesControllerSimpleExample* driver = nullptr;
    std::vector<std::shared_ptr<RandomPlayer>> seats;
};

// Delays are given in seconds and compared in milliseconds. With no delay set, BidMade ends at
// once, while TrickStart, which the driver does not present, pauses for 300 ms.
TEST_F(DriverStage, EventsWaitTheirConfiguredTimeAndAnUnpresentedOneAShortPause) {
    const auto card = Tarnwick::Spades::CardValue(Card(10, Suit::Heart));
    struct Case {
        std::vector<KeyFloatPair> delays;
        std::string event;
        ContextPtr context;
        int milliseconds;
    };
    // The two entries for DrawForDealer add up, 200 + 300 = 500, whereas the same pair for Scored
    // gives 200.
    const std::vector<Case> cases{
        {{}, "BidMade", Of(1, {{"bid", 3}}), 0},
        {{}, "TrickStart", Of(1), 300},
        {{{"BidMade", 0.6f}}, "BidMade", Of(1, {{"bid", 3}}), 600},
        // Every draw entry counts; only the first of any other name does.
        {{{"DrawForDealer", 0.2f}, {"DrawForDealer", 0.3f}}, "DrawForDealer", Of(2, {{"card", card}}), 500},
        {{{"Scored", 0.2f}, {"Scored", 0.3f}}, "Scored", Of(2, {{"scoreAdded", 10}, {"scoreTotal", 10}}), 200},
        // A listed event without its keys only waits.
        {{{"TrickWon", 0.4f}}, "TrickWon", Of(3), 400},
        {{{"RoundOver", 0.1f}}, "RoundOver", MakeContext(), 100},
    };
    for (const Case& c : cases) {
        driver->delayByGameEvents = c.delays;
        // The tolerance is one frame, because a wait can end only on a frame boundary.
        EXPECT_NEAR(WaitOf(c.event, c.context), c.milliseconds, 17) << c.event;
    }
    // The unpresented event's red line goes back to the colour it had.
    EXPECT_EQ(driver->outputTextBox->GetColor(), (Runtime::Color{1, 1, 1, 1}));
}

TEST_F(DriverStage, SeatButtonsFollowBidsTricksBagsAndScores) {
    // Without configured delays the test follows the texts and does not have to sit through the
    // waits.
    driver->delayByGameEvents.clear();
    WaitOf("CardDealt", Of(0, {{"card", Tarnwick::Spades::CardValue(Card(2, Suit::Club))}}));
    WaitOf("BidMade", Of(0, {{"bid", 4}}));
    EXPECT_EQ(driver->outputTextBox->GetText(), "North has bid 4");
    WaitOf("TrickWon", Of(0, {{"card", Tarnwick::Spades::CardValue(Card(2, Suit::Club))}, {"tricksWonTotal", 1}}));
    // The one dealt card gives hand size 1, and winning a trick with it does not lower that count;
    // the later CardPlayed does.
    EXPECT_EQ(Button(0), "North\nHand Size 1\nBid 4\nTricks 1");
    // A new bid takes the tricks line away.
    WaitOf("BidMade", Of(0, {{"bid", 2}}));
    EXPECT_EQ(Button(0), "North\nHand Size 1\nBid 2");
    // No bags line for a total of 0; a score of 0 still shows.
    WaitOf("Scored", Of(0, {{"scoreAdded", 0}, {"scoreTotal", 0}, {"bagsTotal", 0}, {"bagsEarned", 0}}));
    WaitOf("CardPlayed", Of(0, {{"card", Tarnwick::Spades::CardValue(Card(2, Suit::Club))},
                                {"trick", std::vector<Card>{Card(2, Suit::Club)}}}));
    // Playing the card brings the hand from 1 to 0, and the size is still shown at zero. The bid
    // of 2 outlasts the score event.
    EXPECT_EQ(Button(0), "North\nHand Size 0\nBid 2\nScore: 0");
    // Without "isLead" the line shows the trick.
    EXPECT_EQ(driver->outputTextBox->GetText(), "Current Trick: (C2)");
}

TEST_F(DriverStage, TheResultsNameTheWinningTeamsSeatsAndOfferTheGameChoicesAgain) {
    // The board reports the winning team, not a seat.
    driver->delayByGameEvents.clear();
    // The context has no "player" entry, so the driver must build the line from the team number
    // and score alone.
    auto results = MakeContext();
    results->Set("winningTeam", 1);
    results->Set("winningScore", 310);
    WaitOf("SpadesGameResults", results);
    EXPECT_EQ(driver->outputTextBox->GetText(), "Team 1 won the game with a final score of 310!");
    // A frame passes before the children are counted, so that changes to the choice row have taken
    // effect.
    loop.RunFrames(1);
    ASSERT_EQ(choices->ChildCount(), 1u);
    EXPECT_EQ(choices->GetChild(0)->GetComponentInChildren<Runtime::Text>(true)->GetText(), "Start New Game");
}

TEST_F(DriverStage, ABidQuestionOffersEveryValueInOrderAndAChoiceClearsTheRow) {
    // The range 0 to 13 includes both ends and so gives 14 buttons. The last argument is the seat,
    // and index 2 of the player list is "South". The task stays open until a button is clicked.
    auto bid = driver->FetchBidChoice({Card(3, Suit::Spade)}, 0, 13, 2);
    loop.RunFrames(1);
    ASSERT_EQ(choices->ChildCount(), 14u);
    for (std::size_t i = 0; i < 14; ++i)
        EXPECT_EQ(choices->GetChild(i)->GetComponentInChildren<Runtime::Text>(true)->GetText(), "Bid " + std::to_string(i));
    EXPECT_EQ(driver->outputTextBox->GetText(), "South has a bid to make! Hand: (S3)");
    // Values start at 0, so child 5 is the button for a bid of 5.
    choices->GetChild(5)->GetComponent<Runtime::Button>()->Click();
    // Frames are needed both for the waiting task to resume and for the used buttons to leave the
    // row.
    loop.RunFrames(2);
    ASSERT_TRUE(bid.IsCompleted());
    EXPECT_EQ(bid.Result(), 5);
    EXPECT_EQ(choices->ChildCount(), 0u);
}

}  // namespace
