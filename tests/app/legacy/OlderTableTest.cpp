/*
 * Drives the older card table and the card fan lab through the real start-up and plays seat 0 with
 * synthetic presses. The fixture launches the world once per test, then counts what seat 0 and the
 * games announce through notification observers. Opening a scene swaps it in through the scene
 * service, and the fixture's Step advances game time and answers whatever the table is showing. A
 * tap is spread over frames: the press is queued first and its release only after another step,
 * with `pressed` carrying the point between them. The tests read the counters, the driver's public
 * fields, the log and the save store to judge the outcome.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devtools/SampleSceneNames.h"
#include "devtools/legacy/DeprecatedHumanPlayer.h"
#include "devtools/legacy/PlayerCardLab.h"
#include "devtools/legacy/SpadesVisualizedController.h"
#include "engine/savedgames/SpadesVisualizedSaveLoad.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/scenes/SceneManagementService.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Time.h"
#include "runtime/input/Input.h"
#include "runtime/input/InputEvent.h"
#include "runtime/backend/Screenshot.h"
#include "runtime/ui/UiSystem.h"
#include "table/hand/SpadesCardFanController.h"
#include "tests/app/AppTapSupport.h"
#include "tests/app/launch/LaunchWorld.h"

namespace {

using Tarnwick::Notification;
using Tarnwick::NotificationManager;
using Tarnwick::NotificationPtr;
using Tarnwick::Spades::BidChoiceButton;
using Tarnwick::Spades::CardController;
using Tarnwick::Spades::ISpadesPlayer;
using Tarnwick::Spades::PlayerCardLab;
using Tarnwick::Spades::SpadesVisualizedController;
using Tarnwick::Spades::SpadesVisualizedDeprecatedPlayer;
namespace Names = Tarnwick::Spades::SampleSceneNames;

// Does nothing unless SPADES_SCREENSHOT_DIR is set, so the tests do not depend on the pictures.
// The picture is taken from the draw list as it stands, so a caller that wants the newest state
// steps the world first.
void Picture(const std::string& name) {
    if (const char* out = std::getenv("SPADES_SCREENSHOT_DIR"))
        Runtime::Screenshot::WritePng(Runtime::UiSystem::Current().GetDrawList(), std::string(out) + "/" + name);
}

// Searches the scene's root objects in order and returns the first match. Null means either that
// no scene of that name is loaded or that none of its roots holds the component, so callers check
// it before use.
template <class T>
T* FindInScene(std::string_view sceneName) {
    auto* scene = Runtime::SceneManager::Current().FindScene(sceneName);
    if (!scene) return nullptr;
    for (auto* root : scene->RootGameObjects())
        if (auto* found = root->GetComponentInChildren<T>(true)) return found;
    return nullptr;
}

// The real start-up, then one of the older table's scenes, with a person who answers by taps.
class OlderTableTest : public ::testing::Test {
protected:
    // The observers are added only after the launch and 30 further steps, so nothing announced
    // during the start-up enters the counters.
    void SetUp() override {
        world.Start();
        ASSERT_GT(world.RunUntilLaunched(20000), 0) << "the start-up did not reach the game scene";
        for (int i = 0; i < 30; ++i) world.Step();
        // The seat is tested before the bid is read, so bids of other seats leave `humanBids`
        // alone. A nil is recorded as 0, which keeps it apart from no bid at all, when the list
        // stays empty.
        NotificationManager::AddObserver("BidMade", anchor, [this](const NotificationPtr& n) {
            std::shared_ptr<ISpadesPlayer> player;
            std::int32_t bid = 0;
            if (n->data && n->data->TryGetAs("player", player) && player && player->seat() == 0 &&
                n->data->TryGetAs("bid", bid))
                humanBids.push_back(bid);
        });
        NotificationManager::AddObserver("CardPlayed", anchor, [this](const NotificationPtr& n) {
            std::shared_ptr<ISpadesPlayer> player;
            if (n->data && n->data->TryGetAs("player", player) && player && player->seat() == 0) ++humanCards;
        });
        NotificationManager::AddObserver("SpadesGameResults", anchor, [this](const NotificationPtr&) { ++gamesOver; });
        NotificationManager::AddObserver("BiddingOver", anchor,
                                         [this](const NotificationPtr&) { biddingOverAt = Now(); });
        // Only the first trick after the bidding is measured: the reset makes later tricks of that
        // round find no start time. Each new round overwrites the gap, so a test that plays
        // several rounds sees the last one measured.
        NotificationManager::AddObserver("TrickStart", anchor, [this](const NotificationPtr&) {
            if (biddingOverAt) gapToFirstTrick = Now() - *biddingOverAt;
            biddingOverAt.reset();
        });
    }

    // Opens the named scene as the console does: through the scene service, in place of the game scene.
    void Open(const char* name) {
        // A failed assertion here leaves only this helper, not the test that called it. Callers
        // therefore still have to check that they got a scene or a driver.
        auto scenes = Tarnwick::GameSystems::Get<Tarnwick::SceneManagement::SceneManagementService>();
        const int index = world.loop.Scenes().BuildIndexOf(name);
        ASSERT_GE(index, 2) << name;
        // A scene of the same name may already be open, as when a saved game is resumed.
        // Remembering the old object lets the loop wait for a different one instead of accepting
        // the one about to go.
        auto* before = world.loop.Scenes().FindScene(name);
        scenes->LoadScene(index).Forget();
        // The scene is looked up before each step, so the helper returns without stepping again
        // once it is there. That leaves OpenOlderTable the moment it needs to change fields before
        // the driver starts.
        for (int i = 0; i < 2000; ++i) {
            auto* now = world.loop.Scenes().FindScene(name);
            if (now && now != before) return;
            world.Step();
        }
        FAIL() << name << " did not open";
    }

    // Scaled game time, not the real clock, so measured gaps do not depend on how fast the machine
    // runs the test.
    static double Now() { return Runtime::FrameLoop::Current().GetTime().ScaledTime(); }

    // Opens the older table; `configure` changes the author's fields before the driver starts.
    SpadesVisualizedController* OpenOlderTable(const std::function<void(SpadesVisualizedController&)>& configure = {}) {
        // Returns null if the scene or its driver was not found. After 600 steps the driver is
        // returned even if it has not started, so a test that depends on the start asserts
        // HasStarted itself.
        Open(Names::OlderTable);
        auto* driver = FindInScene<SpadesVisualizedController>(Names::OlderTable);
        if (driver && configure) configure(*driver);
        for (int i = 0; i < 600 && driver && !driver->HasStarted(); ++i) world.Step();
        return driver;
    }

    // Queues only the press. The release must follow after at least one world step, either from
    // the next Step or by hand in tests that have no driver to pass to it.
    void Tap(Runtime::Vector2 at) {
        Runtime::Input::Queue(Runtime::InputEvent::Down(at));
        pressed = at;
    }
    // Taps a point where `object` (or a child of it) is the topmost target, right-hand columns first.
    bool TapVisiblePart(const Runtime::GameObject& object) {
        // With no visible point nothing is queued and `pressed` stays as it was. The false result
        // lets the caller try another object.
        const auto at = AppTests::VisiblePointOf(object, 8, AppTests::ColumnOrder::RightToLeft);
        if (at) Tap(*at);
        return at.has_value();
    }

    // One step of game time and, when the table waits for the person, one tap.
    void Step(SpadesVisualizedController& driver, bool answer = true) {
        // Advances 50 ms, then does at most one thing: release a held press, or answer the table.
        // The results window comes before the bid row and the bid row before the hand, so cards
        // are not tapped while either of them is up.
        world.Step(std::chrono::milliseconds(50));
        // A press queued at the end of one step is released at the end of the next, and that step
        // makes no new tap. This runs before `answer` is looked at, so a step without answers
        // still lets go of a held press.
        if (pressed) {
            Runtime::Input::Queue(Runtime::InputEvent::Up(*pressed));
            pressed.reset();
            return;
        }
        if (!answer) return;
        if (auto* results = driver.resultsWidget.Get(); results && results->GetGameObject().ActiveInHierarchy()) {
            if (auto* next = results->GetGameObject().FindInChildren("ButtonContinue")) TapVisiblePart(*next);
            return;
        }
        // The branch returns even when no button could be tapped, so an open bid row keeps the
        // person from playing a card.
        if (auto* panel = driver.bidChoiceWidget.Get(); panel && panel->ActiveInHierarchy()) {
            for (auto* child : driver.bidLayoutGroup->Children()) {
                auto* button = child->GetComponent<BidChoiceButton>();
                if (!button || !child->ActiveInHierarchy()) continue;
                const std::string caption = button->displayText ? button->displayText->GetText() : std::string();
                const bool blindQuestion = caption == SpadesVisualizedDeprecatedPlayer::BlindNilCaption ||
                                           caption == SpadesVisualizedDeprecatedPlayer::SeeCardsCaption;
                if (blindQuestion) {
                    ++blindQuestions;
                    // The first blind question is answered with the blind nil, later ones by
                    // asking to see the cards. The count is raised before the test: on the first
                    // question it is 1, so the blind nil caption matches and is tapped. On the
                    // second it is 2, so that caption fails, the count drops back to 1, and the
                    // see-cards button raises it to 2 again and is tapped. Undoing the count for a
                    // button that is passed over makes it count questions, not buttons.
                    if ((caption == SpadesVisualizedDeprecatedPlayer::BlindNilCaption) == (blindQuestions == 1)) {
                        TapVisiblePart(*child);
                        return;
                    }
                    --blindQuestions;
                    continue;
                }
                // Bids 3 when the row offers it before its end; otherwise the last button is
                // taken, so a row without a 3 still gets an answer.
                if (button->value == 3 || child == driver.bidLayoutGroup->Children().back()) {
                    TapVisiblePart(*child);
                    return;
                }
            }
            return;
        }
        // Takes the first card that lights up on hover and has a visible point. The tap is the
        // last condition, so a card that is fully covered passes the turn to the next one.
        if (auto* hand = driver.handControllerBySeat[0].Get())
            for (auto& ref : hand->cards)
                if (CardController* view = ref.Get();
                    view && view->HilightOnHover() && TapVisiblePart(view->GetGameObject()))
                    return;
    }

    // Declared first, so it is built before the other members and destroyed after them.
    AppTests::LaunchWorld world;
    // The observers of SetUp are all registered under this object; its number has no meaning.
    std::shared_ptr<int> anchor = std::make_shared<int>(0);
    // The point of a press whose release is not queued yet, empty when nothing is held.
    std::optional<Runtime::Vector2> pressed;
    std::vector<std::int32_t> humanBids;
    int humanCards = 0;
    int gamesOver = 0;
    int blindQuestions = 0;
    // Set when the bidding ends and emptied by the first trick, so it holds a value only between
    // the two.
    std::optional<double> biddingOverAt;
    std::optional<double> gapToFirstTrick;
};

TEST_F(OlderTableTest, APersonPlaysAWholeGameWithTapsIncludingABlindNilAndTheNextOneStarts) {
    auto* driver = OpenOlderTable([](SpadesVisualizedController& d) {
        d.scoreTarget = 150;
        d.nilBids = true;
        d.nilBidBlinds = true;
    });
    ASSERT_NE(driver, nullptr);
    ASSERT_TRUE(driver->HasStarted());
    EXPECT_EQ(driver->playerNameBySeat,
              (std::vector<std::string>{"Real Human", "expertlikeSpades", "expertlikeSpades", "expertlikeSpades"}));
    // The speed is turned into its inverse, a factor on the waits: 4 gives 1 / 4 = 0.25. The check
    // follows without a step, so the driver has to take the notification while it is being posted.
    NotificationManager::Post(
        std::make_shared<Notification>(nullptr, "SetSpadesGameSpeed", Tarnwick::MakeContext({{"value", 4.0f}})));
    EXPECT_FLOAT_EQ(driver->timingMultiplier, 0.25f);

    bool pictured = false, resultsPictured = false, roundPictured = false;
    // The limit of 60000 passes at 50 ms each is about 50 minutes of game time. The loop normally
    // ends earlier, when the second game starts.
    for (int frame = 0; frame < 60000 && driver->GamesStarted() < 2; ++frame) {
        if (!pictured && driver->bidChoiceWidget->ActiveInHierarchy() && blindQuestions > 0) {
            // Steps without answering, so the window is drawn and not tapped away before its
            // picture is taken. The flag keeps each picture to one.
            Step(*driver, false);
            Picture("older_table_bidding.png");
            pictured = true;
        }
        // Round results and game results share one widget, and only `gamesOver` tells them apart:
        // 0 while the game is still running, 1 once its results are announced.
        if (!roundPictured && gamesOver == 0 && driver->resultsWidget->GetGameObject().ActiveInHierarchy()) {
            Step(*driver, false);
            Picture("older_table_round_results.png");
            roundPictured = true;
        }
        if (!resultsPictured && gamesOver == 1 && driver->resultsWidget->GetGameObject().ActiveInHierarchy()) {
            Step(*driver, false);
            Picture("older_table_game_results.png");
            resultsPictured = true;
        }
        Step(*driver);
    }
    ASSERT_EQ(gamesOver, 1) << "the game did not end";
    EXPECT_EQ(driver->GamesStarted(), 2) << "dismissing the game results starts the next game";
    EXPECT_GE(blindQuestions, 1) << "the blind-nil question was put on the bid row";
    ASSERT_FALSE(humanBids.empty());
    EXPECT_EQ(humanBids.front(), 0) << "the blind nil answered by a tap is seat 0's first bid";
    EXPECT_GT(humanCards, 0) << "cards were played by taps";
    // The events the table does not present hold nothing up.
    ASSERT_TRUE(gapToFirstTrick.has_value());
    EXPECT_LT(*gapToFirstTrick, 1.0);
    EXPECT_TRUE(world.Logged("Spades Game Event BiddingStart occured, needs hookin' up!"));
    // The game results showed the game's totals: a seat's bids add up over the rounds.
    EXPECT_EQ(driver->gameEndStatsTracker.totalBidsBySeat.size(), 4u);
    Tarnwick::Spades::SavedGame unused;
    EXPECT_FALSE(driver->saveLoad->TryLoad(SpadesVisualizedController::saveGameKey, unused))
        << "the finished game's save is gone";
}

TEST_F(OlderTableTest, ASpeedOfZeroIsHeldAtTheMinimumAndAForfeitEndsTheGameWithoutTaps) {
    // A target of 5000 is far beyond what a round of Spades scores, so the end seen below comes
    // from the forfeit and not from the points.
    auto* driver = OpenOlderTable([](SpadesVisualizedController& d) { d.scoreTarget = 5000; });
    ASSERT_NE(driver, nullptr);
    NotificationManager::Post(
        std::make_shared<Notification>(nullptr, "SetSpadesGameSpeed", Tarnwick::MakeContext({{"value", 0.0f}})));
    // A speed of 0 has no inverse, so the minimum speed is used in its place and the factor stays
    // finite.
    EXPECT_FLOAT_EQ(driver->timingMultiplier, 1.0f / SpadesVisualizedController::MinimumGameSpeed);
    NotificationManager::Post(
        std::make_shared<Notification>(nullptr, "SetSpadesGameSpeed", Tarnwick::MakeContext({{"value", 20.0f}})));
    // The person answers the draw for the dealer and stops when asked to bid.
    for (int frame = 0; frame < 20000 && !driver->bidChoiceWidget->ActiveInHierarchy(); ++frame) Step(*driver);
    ASSERT_TRUE(driver->bidChoiceWidget->ActiveInHierarchy()) << "the bid row was never shown";
    Picture("older_table_bid_row.png");
    // Posted while the bid row is open, the hardest moment: the game is waiting for an answer that
    // the person will not give. The flag is set at once, and the row closes within the next step.
    NotificationManager::Post(std::make_shared<Notification>(nullptr, "RequestForfeit"));
    EXPECT_TRUE(driver->forfeitRequested);
    world.Step();
    EXPECT_FALSE(driver->bidChoiceWidget->ActiveInHierarchy()) << "the forfeit answered the open bid";
    // The round's results are dismissed by the person; the game then reports its results.
    for (int frame = 0; frame < 20000 && gamesOver == 0; ++frame) Step(*driver);
    ASSERT_EQ(gamesOver, 1) << "the forfeit did not finish the game";
    // The loop above may stop with a press still held. One step without answers queues its
    // release, so the press does not stay down into the next game.
    for (int frame = 0; frame < 10 && pressed; ++frame) Step(*driver, false);
    // The next game begins at once when the results are dismissed; its draw needs no tap after a forfeit.
    driver->resultsWidget->GetGameObject().SetActive(false);
    // From here no step answers the table, so reaching the next bid row shows that the draw went
    // by without the person. The unchanged count shows that no bid was made in seat 0's name on
    // the way.
    const int bidsBefore = static_cast<int>(humanBids.size());
    for (int frame = 0; frame < 20000 && !driver->bidChoiceWidget->ActiveInHierarchy(); ++frame) Step(*driver, false);
    EXPECT_EQ(driver->GamesStarted(), 2);
    EXPECT_TRUE(driver->bidChoiceWidget->ActiveInHierarchy()) << "the next game reached its bidding without a tap";
    EXPECT_EQ(static_cast<int>(humanBids.size()), bidsBefore);
}

TEST_F(OlderTableTest, APausedGameIsSavedAndResumedWithTheHumanSeatAndItsHandFaceUp) {
    auto* driver = OpenOlderTable();
    ASSERT_NE(driver, nullptr);
    NotificationManager::Post(
        std::make_shared<Notification>(nullptr, "SetSpadesGameSpeed", Tarnwick::MakeContext({{"value", 20.0f}})));
    for (int frame = 0; frame < 20000 && !driver->bidChoiceWidget->ActiveInHierarchy(); ++frame) Step(*driver);
    ASSERT_TRUE(driver->bidChoiceWidget->ActiveInHierarchy());
    // The step between the two requests lets the table see the pause and write its save before the
    // pause is withdrawn.
    world.loop.RequestApplicationPause(true);
    world.Step();
    world.loop.RequestApplicationPause(false);
    Tarnwick::Spades::SavedGame saved;
    ASSERT_TRUE(driver->saveLoad->TryLoad(SpadesVisualizedController::saveGameKey, saved));
    EXPECT_EQ(saved.playerNames.front(), "Real Human");
    std::vector<Tarnwick::Spades::Card> hand;
    // The seat is matched by its number instead of its position in the list. The hand is still 13
    // cards because the pause came during the bidding, before a card was played.
    for (const auto& frame : saved.savedFrame.playerFrames)
        if (frame.seat == 0) hand = frame.hand;
    ASSERT_EQ(hand.size(), 13u);

    // Opening the scene again brings a new driver. The old pointer belongs to the scene being
    // replaced and must not be used from here on.
    auto* resumed = OpenOlderTable();
    ASSERT_NE(resumed, nullptr);
    ASSERT_NE(resumed->currentGameBoard, nullptr);
    // Checks the player's class and not just the name: seat 0 has to come back as the person and
    // seat 2, below, as something else. The matching guid shows that the saved game was taken up
    // and no new one begun.
    EXPECT_TRUE(
        std::dynamic_pointer_cast<SpadesVisualizedDeprecatedPlayer>(resumed->currentGameBoard->PlayersBySeat()[0]));
    EXPECT_EQ(resumed->gameGuid, saved.guid);
    EXPECT_FALSE(
        std::dynamic_pointer_cast<SpadesVisualizedDeprecatedPlayer>(resumed->currentGameBoard->PlayersBySeat()[2]));
    for (int i = 0; i < 40; ++i) world.Step();
    auto* row = resumed->handControllerBySeat[0].Get();
    ASSERT_EQ(row->cards.size(), 13u);
    // Neighbours are compared strictly, so the 13 cards give 12 comparisons that prove the row is
    // ordered and holds no two equal cards.
    for (std::size_t i = 0; i < row->cards.size(); ++i) {
        EXPECT_EQ(row->cards[i]->Card().CurrentState(), Tarnwick::Spades::CardLibrary::CardState::FaceUp);
        if (i > 0) {
            EXPECT_LT(Tarnwick::Spades::CardFanController::CompareCardsSuitRank(*row->cards[i - 1], *row->cards[i]), 0);
        }
    }
    EXPECT_EQ(resumed->handControllerBySeat[2]->cards.size(), 13u);
    EXPECT_EQ(resumed->handControllerBySeat[2]->cards[0]->Card().CurrentState(),
              Tarnwick::Spades::CardLibrary::CardState::FaceDown);
    Picture("older_table_resumed.png");
}

TEST_F(OlderTableTest, AnUnmappedDifficultyPlaysTheExpertProfileAndSeatsWithoutTeamsPlayAlone) {
    auto* driver = OpenOlderTable([](SpadesVisualizedController& d) {
        d.tempFakeDifficulty = 9;
        d.tempFakeTeamsEnabled = false;
    });
    ASSERT_NE(driver, nullptr);
    ASSERT_NE(driver->currentGameBoard, nullptr);
    // 9 has no mapping, so the driver logs that and falls back. Seat 3 ends up with the same
    // expert name as under the default difficulty, which makes the log line the only sign of the
    // difference.
    EXPECT_TRUE(world.Logged("Tried to create an AI from difficulty [9] that wasn't mapped"));
    EXPECT_EQ(driver->playerNameBySeat[3], "expertlikeSpades");
    std::vector<std::int32_t> teams;
    for (const auto& player : driver->currentGameBoard->PlayersBySeat()) teams.push_back(player->team());
    // Four different numbers mean that no two seats are partners.
    EXPECT_EQ(teams, (std::vector<std::int32_t>{0, 1, 2, 3}));
    EXPECT_FALSE(world.Logged("AIProfileDataContainer asked for")) << "every seat found a profile to play";
}

TEST_F(OlderTableTest, EachSceneOpensAfterTheStartUpAndLeavesBackIntoTheGame) {
    // Each pass has to end in the game scene, because the next one opens its scene from there. For
    // the first pass SetUp has already brought the game there.
    for (const char* name : {Names::OlderTable, Names::CardFanLab}) {
        SCOPED_TRACE(name);
        Open(name);
        for (int i = 0; i < 120; ++i) world.Step();
        ASSERT_NE(world.loop.Scenes().FindScene(name), nullptr);
        EXPECT_EQ(world.GameScene(), nullptr);
        if (std::string(name) == Names::CardFanLab) {
            auto* lab = FindInScene<PlayerCardLab>(name);
            ASSERT_NE(lab, nullptr);
            auto* give = lab->GetGameObject().FindInChildren("ButtonGive");
            ASSERT_NE(give, nullptr);
            ASSERT_TRUE(TapVisiblePart(*give));
            // The lab has no driver for the fixture's Step, so the release is done by hand: one
            // step for the press, then the release at the same point. `pressed` is known to hold a
            // value because the tap was asserted.
            world.Step();
            Runtime::Input::Queue(Runtime::InputEvent::Up(*pressed));
            pressed.reset();
            for (int i = 0; i < 120; ++i) world.Step();
            EXPECT_EQ(lab->_cards.size(), 13u);
            EXPECT_EQ(lab->_numberOfCardsInput->GetText(), "13");
            Picture("card_fan_lab.png");
        } else {
            Picture("older_table_start.png");
        }
        auto* scene = world.loop.Scenes().FindScene(name);
        Runtime::GameObject* back = nullptr;
        for (auto* root : scene->RootGameObjects())
            if (!back) back = root->FindInChildren("ButtonBack");
        ASSERT_NE(back, nullptr);
        ASSERT_TRUE(TapVisiblePart(*back));
        world.Step();
        Runtime::Input::Queue(Runtime::InputEvent::Up(*pressed));
        pressed.reset();
        bool backInGame = false;
        for (int i = 0; i < 20000 && !backInGame; ++i) {
            world.Step();
            // Both conditions are needed: the game scene has to be back and the left scene gone,
            // or the next pass would start with two scenes open.
            backInGame = world.GameScene() != nullptr && world.loop.Scenes().FindScene(name) == nullptr;
        }
        ASSERT_TRUE(backInGame) << "leaving did not run the launch again into the game scene";
        for (int i = 0; i < 60; ++i) world.Step();
    }
    // Looked at once, after both scenes were left. The saves are kept as text under one key, so
    // searching that text for the older table's own key is enough.
    const auto savedAfter = world.store->GetString(std::string(Tarnwick::Spades::SpadesVisualizedSaveLoad::SaveKey));
    EXPECT_EQ(savedAfter.find(SpadesVisualizedController::saveGameKey), std::string::npos)
        << "no game of the older table was left among the saves";
}

}  // namespace
