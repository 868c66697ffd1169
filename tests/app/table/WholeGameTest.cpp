#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/savedgames/SpadesVisualizedSaveLoad.h"
#include "runtime/backend/Screenshot.h"
#include "runtime/platform/Screen.h"
#include "runtime/scene/Scene.h"
#include "runtime/ui/UiSystem.h"
#include "tests/app/table/TablePlayer.h"
#include "ui/screen/ScreenFit.h"

namespace {

using AppTests::LaunchWorld;
using AppTests::TablePlayer;
using Tarnwick::NotificationManager;
using Tarnwick::NotificationPtr;
using Tarnwick::Spades::CarouselBidPopup;
using Tarnwick::Spades::GameController;
using Tarnwick::Spades::HumanPlayer;

int WholeGameFrames() {
    const char* limit = std::getenv("SPADES_WHOLE_GAME_FRAMES");
    return limit ? std::atoi(limit) : 200000;
}

// A whole game from the launch to its game over, the person at seat 0 bidding on the carousel and
// playing every card with taps, and the next game starting on its own.
TEST(WholeGame, APersonPlaysAWholeGameWithTapsAndTheNextOneStarts) {
    LaunchWorld world;
    world.Start();
    ASSERT_GT(world.RunUntilLaunched(20000), 0);
    TablePlayer person(world);
    std::string firstGame;
    for (int frame = 0; frame < WholeGameFrames() && person.gamesOver == 0; ++frame) {
        person.Step();
        if (firstGame.empty() && GameController::instance()) firstGame = GameController::instance()->gameGuid;
        ASSERT_FALSE(person.Stalled()) << person.StallReport();
    }
    if (person.gamesOver != 1)
        for (const std::string& error : world.errors) ADD_FAILURE() << error.substr(0, 600);
    ASSERT_EQ(person.gamesOver, 1) << "rounds over: " << person.roundsOver << ", bids " << person.humanBids.size()
                                   << ", cards " << person.humanCards << ", awaiting " << HumanPlayer::isAwaitingInput();
    EXPECT_GE(person.roundsOver, 1);
    EXPECT_EQ(person.humanBids.size(), static_cast<std::size_t>(person.roundsOver));
    EXPECT_EQ(person.humanCards, 13 * person.roundsOver);
    for (int frame = 0; frame < 200; ++frame) person.Step();
    ASSERT_NE(GameController::instance(), nullptr);
    EXPECT_NE(GameController::instance()->gameGuid, firstGame);
    EXPECT_FALSE(world.Logged("threw an exception, logging below"));
    // A fresh installation reads every remote variable the game asks for from the shipped settings,
    // the rule sets included, in the type the game reads it as.
    std::set<std::string> unread;
    for (const std::string& line : world.lines) {
        const bool missing = line.find("not found. Returning the default fallback.") != std::string::npos;
        if (missing || line.find("Unexpected variable type requested") != std::string::npos) unread.insert(line);
    }
    for (const std::string& line : unread) ADD_FAILURE() << line;
    for (const std::string& error : world.errors) {
        EXPECT_EQ(error.find("requested to resolve as"), std::string::npos) << error;
        EXPECT_EQ(error.find("Could not resolve variable"), std::string::npos) << error;
    }
}

// The table as a player sees it, drawn by the software renderer: the bidding screen over the dealt
// hand, a trick in progress and the round-over popup. Pixels are checked where the felt and the hand
// must show; the pictures go to SPADES_SCREENSHOT_DIR when it is set.
TEST(WholeGame, TheTableReadsAtEachStepOfARound) {
    LaunchWorld world;
    if (std::getenv("SPADES_FULL_SIZE")) Runtime::Screen::SetSize(1080, 1920);
    world.Start();
    ASSERT_GT(world.RunUntilLaunched(20000), 0);
    TablePlayer person(world);
    const char* dir = std::getenv("SPADES_SCREENSHOT_DIR");
    const auto shoot = [&](const std::string& name) {
        const Runtime::DrawList& list = Runtime::UiSystem::Current().GetDrawList();
        if (dir) Runtime::Screenshot::WritePng(list, std::string(dir) + "/table-" + name + ".png");
        return Runtime::Screenshot::Render(list);
    };
    // The bidding screen, once it has finished opening.
    for (int frame = 0; frame < 4000; ++frame) {
        auto* controller = GameController::instance();
        auto* bidding = controller ? controller->_bidPopupController.Get() : nullptr;
        if (bidding && bidding->IsOpen()) break;
        person.Step(false);
    }
    for (int frame = 0; frame < 30; ++frame) person.Step(false);
    auto bidding = shoot("bidding");
    ASSERT_TRUE(bidding);
    // Mid-trick: the person has played four cards and waits for the fifth.
    for (int frame = 0; frame < 20000 && !(person.humanCards >= 4 && HumanPlayer::isAwaitingInput()); ++frame)
        person.Step();
    for (int frame = 0; frame < 20; ++frame) person.Step(false);
    auto trick = shoot("trick");
    ASSERT_TRUE(trick);
    // The felt shows between the trick and the hand, and the hand's cards at the bottom, on top of the
    // action bar.
    const float scale = static_cast<float>(trick->Width()) / 1080.0f;
    const auto at = [&](float x, float yFromBottom) {
        return Runtime::Screenshot::PixelAt(*trick, static_cast<int>(x * scale), static_cast<int>(yFromBottom * scale));
    };
    const Runtime::Color felt = at(540, 560);
    EXPECT_GT(felt.g, felt.r);
    const Runtime::Color card = at(540, 170 + Tarnwick::Spades::ScreenFit::ActionBarHeight);
    // A card's paper, bright or dimmed while not playable: grey to white, never the green felt.
    EXPECT_GT(card.r + card.g + card.b, 1.2f) << card.r << " " << card.g << " " << card.b;
    EXPECT_NEAR(card.r, card.g, 0.1f);
    // The round-over popup.
    for (int frame = 0; frame < 40000 && person.roundsOver == 0; ++frame) person.Step();
    bool shown = false;
    for (int frame = 0; frame < 2000 && !shown; ++frame) {
        person.Step(false);
        if (auto* popups = Tarnwick::Spades::PopupManager::Resolve())
            shown = !popups->CurrentOpenPopups().empty();
    }
    EXPECT_TRUE(shown);
    for (int frame = 0; frame < 40; ++frame) person.Step(false);
    EXPECT_TRUE(shoot("round-over"));
}

// A new game asked for mid-round (the menus' "new game" confirmations post a forfeit): the game in
// progress ends, its recovery save goes, the table reloads and a fresh game with a new id begins.
TEST(WholeGame, AForfeitReloadsTheTableIntoAFreshGame) {
    LaunchWorld world;
    world.Start();
    ASSERT_GT(world.RunUntilLaunched(20000), 0);
    TablePlayer person(world);
    for (int frame = 0; frame < 20000 && !(person.humanCards >= 2 && HumanPlayer::isAwaitingInput()); ++frame)
        person.Step();
    GameController* first = GameController::instance();
    ASSERT_NE(first, nullptr);
    const std::string guid = first->gameGuid;
    first->SaveForRecovery();
    Tarnwick::NotificationManager::Post(nullptr, "RequestForfeit");
    for (int frame = 0; frame < 600; ++frame) {
        person.Step(false);
        GameController* now = GameController::instance();
        if (now && now != first && now->currentGameBoard && !now->gameGuid.empty() && now->gameGuid != guid) break;
    }
    GameController* second = GameController::instance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->gameGuid, guid);
    Tarnwick::Spades::SavedGame saved;
    EXPECT_FALSE(GameController::saveLoad()->TryLoad(GameController::recoverySaveGameKey, saved));
    // The new game is played on: the person is asked to bid again.
    const std::size_t bidsBefore = person.humanBids.size();
    for (int frame = 0; frame < 6000 && person.humanBids.size() == bidsBefore; ++frame) person.Step();
    EXPECT_EQ(person.humanBids.size(), bidsBefore + 1);
}

enum class SaveMoment { FocusLost, Paused, Quit };

struct Snapshot {
    std::vector<std::vector<Tarnwick::Spades::Card>> hands;
    std::vector<std::int32_t> bids;
    std::vector<std::int32_t> tricks;
    std::vector<std::int32_t> scores;
};

Snapshot Take(const Tarnwick::Spades::SpadesGameBoard& board) {
    return {board.HandBySeat(), board.BidBySeat(), board.TricksWonBySeat(), board.ScoreBySeat()};
}

class ResumeTest : public ::testing::TestWithParam<SaveMoment> {};

// The window closes in the middle of the first round (the table saves on losing focus, on going to the
// background or on quitting) and the process dies; the next start finds the very same table, hands,
// bids, tricks and scores, and the round plays on to its end with all thirteen tricks.
TEST_P(ResumeTest, AGameClosedMidRoundResumesWhereItWasAndFinishesTheRound) {
    auto store = std::make_shared<Runtime::MemoryKeyValueStore>();
    Snapshot saved;
    std::string guid;
    {
        LaunchWorld first(true, store);
        first.Start();
        ASSERT_GT(first.RunUntilLaunched(20000), 0);
        TablePlayer person(first);
        for (int frame = 0; frame < 40000 && !(person.humanCards >= 5 && HumanPlayer::isAwaitingInput()); ++frame) {
            person.Step();
            }
        ASSERT_GE(person.humanCards, 5);
        GameController* controller = GameController::instance();
        ASSERT_NE(controller, nullptr);
        switch (GetParam()) {
            case SaveMoment::FocusLost: first.loop.RequestApplicationFocus(false); break;
            case SaveMoment::Paused: first.loop.RequestApplicationPause(true); break;
            case SaveMoment::Quit: first.loop.RequestQuit(); break;
        }
        first.loop.RunFrame();
        saved = Take(*controller->currentGameBoard);
        guid = controller->gameGuid;
    }
    HumanPlayer::isAwaitingInput() = false;
    LaunchWorld second(true, store);
    second.Start();
    ASSERT_GT(second.RunUntilLaunched(20000), 0);
    TablePlayer person(second);
    for (int frame = 0; frame < 2000 && !(GameController::instance() && GameController::instance()->currentGameBoard);
         ++frame)
        person.Step();
    GameController* controller = GameController::instance();
    ASSERT_TRUE(controller && controller->currentGameBoard);
    EXPECT_EQ(controller->gameGuid, guid);
    const Snapshot resumed = Take(*controller->currentGameBoard);
    EXPECT_EQ(resumed.hands, saved.hands);
    EXPECT_EQ(resumed.bids, saved.bids);
    EXPECT_EQ(resumed.tricks, saved.tricks);
    EXPECT_EQ(resumed.scores, saved.scores);

    int tricksOfTheRound = -1;
    Tarnwick::NotificationManager::AddObserver("RoundOver", store, [&](const NotificationPtr& n) {
        std::shared_ptr<Tarnwick::ContextArray> seats;
        if (tricksOfTheRound >= 0 || !n->data || !n->data->TryGetAs("scoreContextBySeat", seats) || !seats) return;
        tricksOfTheRound = 0;
        for (const auto& seat : *seats) {
            std::int32_t tricks = 0;
            if (seat && seat->TryGetAs("tricksSolo", tricks)) tricksOfTheRound += tricks;
        }
    });
    for (int frame = 0; frame < 40000 && tricksOfTheRound < 0; ++frame) {
        person.Step();
    }
    EXPECT_EQ(tricksOfTheRound, 13);
}

INSTANTIATE_TEST_SUITE_P(EverySave, ResumeTest,
                         ::testing::Values(SaveMoment::FocusLost, SaveMoment::Paused, SaveMoment::Quit));

}  // namespace
