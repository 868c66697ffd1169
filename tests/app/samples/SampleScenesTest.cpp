// The sample scenes opened from the running game, as the console's scene selector and `--scene` open
// them, and left again by their "Back to the game" button.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "devtools/SampleSceneNames.h"
#include "devtools/console/DebugConsoleTouchSummoner.h"
#include "devtools/samples/CoreGameSystems.h"
#include "devtools/samples/OfflineLeagueSampleScene.h"
#include "devtools/samples/SampleScreen.h"
#include "devtools/samples/SpadesControllerSimpleExample.h"
#include "devtools/samples/StoreSampleScene.h"
#include "engine/savedgames/SavedGame.h"
#include "engine/savedgames/SpadesVisualizedSaveLoad.h"
#include "foundation/core/DebugManager.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/JsonExtensions.h"
#include "foundation/scenes/SceneManagementService.h"
#include "meta/league/OfflineLeague.h"
#include "rules/values/IInventory.h"
#include "runtime/backend/Screenshot.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/UiSystem.h"
#include "table/GameController.h"
#include "ui/popups/PopupBase.h"
#include "ui/popups/PopupManager.h"
#include "tests/app/table/TablePlayer.h"

namespace {

using namespace AppTests;
using Tarnwick::GameSystems;
namespace Sample = Tarnwick::Sample;
namespace Names = Tarnwick::Spades::SampleSceneNames;

void Picture(const std::string& name) {
    if (const char* out = std::getenv("SPADES_SCREENSHOT_DIR"))
        Runtime::Screenshot::WritePng(Runtime::UiSystem::Current().GetDrawList(), std::string(out) + "/" + name);
}

template <class T>
T* FindInScene(LaunchWorld& world, const char* sceneName) {
    if (Runtime::Scene* scene = world.loop.Scenes().FindScene(sceneName))
        for (Runtime::GameObject* root : scene->RootGameObjects())
            if (T* found = root->GetComponentInChildren<T>(true)) return found;
    return nullptr;
}

Runtime::Button* BackButton(LaunchWorld& world, const char* sceneName) {
    if (Runtime::Scene* scene = world.loop.Scenes().FindScene(sceneName))
        for (Runtime::GameObject* root : scene->RootGameObjects())
            if (root->Name() == "SampleScreen")
                if (auto* bar = root->FindChild("TitleBar"))
                    if (auto* back = bar->FindChild("ButtonBack")) return back->GetComponent<Runtime::Button>();
    return nullptr;
}

bool StepUntil(LaunchWorld& world, const std::function<bool()>& done, int limit = 3000) {
    for (int frame = 0; frame < limit; ++frame) {
        if (done()) return true;
        world.Step(std::chrono::milliseconds(50));
    }
    return done();
}

// The game from the real start-up until the person has bid and played a card, so that the table's
// recovery save holds a board in the middle of a round.
class SampleFromTheGame : public ::testing::Test {
protected:
    void SetUp() override {
        world.Start();
        ASSERT_GT(world.RunUntilLaunched(20000), 0);
        TablePlayer player(world);
        for (int frame = 0; frame < 6000 && player.humanCards == 0; ++frame) player.Step();
        ASSERT_GT(player.humanCards, 0) << "the person never played a card";
        // A few frames more: the trick's checkpoint is written.
        for (int frame = 0; frame < 40; ++frame) player.Step(false);
        savedGames = world.store->GetString(std::string(Tarnwick::Spades::SpadesVisualizedSaveLoad::SaveKey));
        ASSERT_NE(savedGames.find("recoverySlot"), std::string::npos) << savedGames.substr(0, 200);
    }

    // Opens the named sample as the console does: through the scene service, in place of the game scene.
    void Open(const char* name) {
        auto scenes = GameSystems::Get<Tarnwick::SceneManagement::SceneManagementService>();
        const int index = world.loop.Scenes().BuildIndexOf(name);
        ASSERT_GE(index, 2) << name;
        scenes->LoadScene(index).Forget();
        ASSERT_TRUE(StepUntil(world, [&] { return world.loop.Scenes().FindScene(name) != nullptr; }));
    }

    // Leaves it by its button and waits for the launch to reach the game scene again.
    void Leave(const char* name) {
        Runtime::Button* back = BackButton(world, name);
        ASSERT_NE(back, nullptr);
        back->Click();
        const bool resumed = StepUntil(world, [&] {
            auto* controller = Tarnwick::Spades::GameController::instance();
            return world.loop.Scenes().FindScene(name) == nullptr && world.GameScene() && controller &&
                   controller->currentGameBoard;
        }, 20000);
        if (!resumed) {
            for (const auto& line : world.errors) std::cout << line.substr(0, 300) << "\n";
        }
        ASSERT_TRUE(resumed);
    }

    // The board the table resumed equals the one it had saved before the sample opened.
    void ExpectTheSavedBoardResumed() {
        const auto saved = nlohmann::json::parse(savedGames);
        ASSERT_TRUE(saved.contains("recoverySlot"));
        const auto frame = JsonExtensions::FromJson<Tarnwick::Spades::SavedGame>(saved["recoverySlot"].dump());
        auto* controller = Tarnwick::Spades::GameController::instance();
        ASSERT_NE(controller, nullptr);
        const auto resumed = controller->currentGameBoard->GetCurrentSavedFrame();
        EXPECT_EQ(resumed.round, frame.savedFrame.round);
        ASSERT_EQ(resumed.playerFrames.size(), frame.savedFrame.playerFrames.size());
        for (std::size_t seat = 0; seat < resumed.playerFrames.size(); ++seat) {
            EXPECT_EQ(resumed.playerFrames[seat].hand, frame.savedFrame.playerFrames[seat].hand) << seat;
            EXPECT_EQ(resumed.playerFrames[seat].score, frame.savedFrame.playerFrames[seat].score) << seat;
            EXPECT_EQ(resumed.playerFrames[seat].bid, frame.savedFrame.playerFrames[seat].bid) << seat;
        }
    }

    LaunchWorld world;
    std::string savedGames;
};

// Each scene installs its own services over the launch's, and leaving it runs the launch again: the
// game goes on from the board it had saved, which the sample left as it was.
class EverySampleScene : public SampleFromTheGame, public ::testing::WithParamInterface<const char*> {};

TEST_P(EverySampleScene, OpensOverTheGameAndLeavesIntoTheSavedBoard) {
    const char* name = GetParam();
    Open(name);
    const bool loaded = StepUntil(world, [&] {
        if (auto* driver = FindInScene<Sample::SpadesControllerSimpleExample>(world, name)) return driver->IsLoaded();
        if (auto* league = FindInScene<Sample::OfflineLeagueSampleScene>(world, name)) return league->IsLoaded();
        if (auto* store = FindInScene<Sample::StoreSampleScene>(world, name)) return store->Redraws() > 0;
        return false;
    });
    ASSERT_TRUE(loaded) << name;
    EXPECT_NE(std::dynamic_pointer_cast<Sample::CoreGameSystems>(GameSystems::Container()), nullptr);
    world.Step();
    Picture(std::string("sample-") + name + ".png");
    EXPECT_EQ(world.store->GetString(std::string(Tarnwick::Spades::SpadesVisualizedSaveLoad::SaveKey)), savedGames);

    Leave(name);
    EXPECT_EQ(std::dynamic_pointer_cast<Sample::CoreGameSystems>(GameSystems::Container()), nullptr);
    ExpectTheSavedBoardResumed();
    world.Step();
    Picture(std::string("sample-") + name + "-left.png");
}

// Opened while the table waits for the person's bid, a sample takes the table down quietly: the bid
// screen goes with its scene, which is no bid refused.
TEST(SampleOverTheBidScreen, TakesTheTableDownWithoutAnError) {
    LaunchWorld world;
    world.Start();
    ASSERT_GT(world.RunUntilLaunched(20000), 0);
    TablePlayer person(world);
    ASSERT_TRUE(person.WaitForBidding());
    auto scenes = GameSystems::Get<Tarnwick::SceneManagement::SceneManagementService>();
    scenes->LoadScene(world.loop.Scenes().BuildIndexOf(Names::Store)).Forget();
    ASSERT_TRUE(StepUntil(world, [&] { return world.loop.Scenes().FindScene(Names::Store) != nullptr; }));
    for (int frame = 0; frame < 20; ++frame) world.Step(std::chrono::milliseconds(50));
    EXPECT_EQ(world.GameScene(), nullptr);
    EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

// Leaving a sample runs the launch with a new asset system: the console opens again afterwards, its pages
// made from the templates of the run (it once read the registry the old asset system had taken away).
TEST_F(SampleFromTheGame, TheConsoleOpensAgainAfterASampleWasLeft) {
    Tarnwick::DebugManager::SetForceDebug(true);
    Open(Names::Store);
    Leave(Names::Store);
    Tarnwick::Spades::DebugConsoleTouchSummoner::DisplayDebugConsole();
    const auto console = [] () -> Tarnwick::Spades::PopupBase* {
        if (auto* popups = Tarnwick::Spades::PopupManager::Resolve())
            for (const auto& popup : popups->CurrentOpenPopups())
                if (popup && popup->GetGameObject().Name() == Tarnwick::Spades::DebugConsoleTouchSummoner::PopupName)
                    return popup.Get();
        return nullptr;
    };
    ASSERT_TRUE(StepUntil(world, [&] { return console() != nullptr; }, 100));
    Runtime::GameObject* tabs = console()->GetGameObject().FindInChildren("TabButtons");
    ASSERT_NE(tabs, nullptr);
    EXPECT_GE(tabs->ChildCount(), 10u);
    Tarnwick::DebugManager::SetForceDebug(false);
}

INSTANTIATE_TEST_SUITE_P(SampleScenes, EverySampleScene,
                         ::testing::Values(Names::ExampleDriver, Names::League, Names::Store));

// The league on its own: a first score starts a season with the tiers up to the player's, and a reset
// leaves no league and no second row behind.
TEST_F(SampleFromTheGame, TheLeagueSampleStartsASeasonOnAFirstScoreAndHidesEveryRowWithoutOne) {
    Open(Names::League);
    Sample::OfflineLeagueSampleScene* scene = nullptr;
    ASSERT_TRUE(StepUntil(world, [&] {
        scene = FindInScene<Sample::OfflineLeagueSampleScene>(world, Names::League);
        return scene && scene->IsLoaded();
    }));
    auto league = std::dynamic_pointer_cast<Tarnwick::OfflineLeague>(GameSystems::Get<Tarnwick::IOfflineLeague>());
    ASSERT_NE(league, nullptr);
    league->ResetAll();
    scene->VisuallyUpdateLeagues();
    scene->AddScore(120);
    world.Step();
    ASSERT_TRUE(league->IsActive());
    EXPECT_EQ(league->GetCurrentPlayerState().name, scene->playerName);
    Runtime::GameObject* rows = scene->layoutGroup.Get();
    ASSERT_NE(rows, nullptr);
    std::size_t unlocked = 0;
    for (const auto& tier : league->GetLeagueTiers()) {
        if (tier.isLocked) break;
        ++unlocked;
    }
    ASSERT_GE(unlocked, 1u);
    EXPECT_EQ(rows->ChildCount(), unlocked);
    EXPECT_TRUE(rows->GetChild(0)->ActiveSelf());
    // Some rows more than one, so that a reset has a second row to take away.
    scene->AddDays(0.5f);
    scene->ScoreForBots();
    world.Step();
    Picture("sample-league-started.png");

    scene->ResetAll();
    world.Step();
    EXPECT_FALSE(league->IsActive());
    ASSERT_EQ(rows->ChildCount(), 1u);
    EXPECT_FALSE(rows->GetChild(0)->ActiveSelf());
    EXPECT_EQ(scene->backgroundImage->GetColor(), scene->closedColor);
}

// The store: every catalog with its items; a purchase the inventory can pay is made by the buy button,
// and the redraw that follows shows what it cost.
TEST_F(SampleFromTheGame, TheStoreSampleBuysWithTheButtonAndRedrawsAfterThePurchase) {
    Open(Names::Store);
    Sample::StoreSampleScene* scene = nullptr;
    ASSERT_TRUE(StepUntil(world, [&] {
        scene = FindInScene<Sample::StoreSampleScene>(world, Names::Store);
        return scene && scene->Redraws() > 0;
    }));
    auto inventory = GameSystems::Get<Tarnwick::IInventory>();
    Runtime::GameObject* catalogs = scene->catalogLayoutGroup.Get();
    ASSERT_NE(catalogs, nullptr);
    ASSERT_GE(catalogs->ChildCount(), 1u);
    auto* items = catalogs->GetChild(0)->FindChild("StoreItemLayoutGroup");
    ASSERT_NE(items, nullptr);
    ASSERT_GE(items->ChildCount(), 1u);
    auto* buy = items->GetChild(0)->FindChild("ButtonBuy");
    ASSERT_NE(buy, nullptr);

    // Enough coins for the first item, then a redraw so that its button can buy.
    const std::int64_t before = inventory->GetCurrentAmount("coins");
    inventory->Add("coins", 1000);
    const int redraws = scene->Redraws();
    scene->UpdateVisualState().Forget();
    ASSERT_TRUE(StepUntil(world, [&] { return scene->Redraws() > redraws; }));
    EXPECT_EQ(buy->GetComponent<Runtime::Image>()->GetColor(), scene->canBuycolor);
    const int beforePurchase = scene->Redraws();
    buy->GetComponent<Runtime::Button>()->Click();
    ASSERT_TRUE(StepUntil(world, [&] { return scene->Redraws() > beforePurchase; }));
    EXPECT_LT(inventory->GetCurrentAmount("coins"), before + 1000);
    world.Step();
    Picture("sample-store-bought.png");
}

// The example driver plays whole games with its example players: a person at the choice buttons and
// random players. A game saved half-way ends at once, comes back as a load choice, resumes from the
// saved board and plays to its end; after each game the choices come back.
TEST_F(SampleFromTheGame, TheExampleDriverPlaysSavesAndResumesAWholeGame) {
    Open(Names::ExampleDriver);
    Sample::SpadesControllerSimpleExample* driver = nullptr;
    ASSERT_TRUE(StepUntil(world, [&] {
        driver = FindInScene<Sample::SpadesControllerSimpleExample>(world, Names::ExampleDriver);
        return driver && driver->IsLoaded();
    }));
    driver->players = {"You", "Random", "easyAi", "Random"};
    driver->scoreTarget = 120;
    driver->delayByGameEvents.clear();
    driver->saveLoad.DestroyAllSaves();

    const auto choices = [&] {
        std::vector<std::pair<std::string, Runtime::Button*>> shown;
        Runtime::GameObject* group = driver->choiceLayoutGroup.Get();
        for (std::size_t i = 0; group && i < group->ChildCount(); ++i) {
            Runtime::GameObject* child = group->GetChild(i);
            if (child->IsDestroyed()) continue;
            auto* text = child->GetComponentInChildren<Runtime::Text>(true);
            shown.emplace_back(text ? text->GetText() : "", child->GetComponent<Runtime::Button>());
        }
        return shown;
    };
    const auto click = [&](const std::string& prefix) {
        for (auto& [label, button] : choices())
            if (label.rfind(prefix, 0) == 0 && button) {
                button->Click();
                return true;
            }
        return false;
    };
    // The person answers every question with its first choice.
    const auto playUntil = [&](const std::function<bool()>& done, int limit) {
        for (int frame = 0; frame < limit; ++frame) {
            if (done()) return true;
            auto shown = choices();
            if (!shown.empty() && shown.front().first.rfind("Start New Game", 0) != 0 && shown.front().second)
                shown.front().second->Click();
            world.Step(std::chrono::milliseconds(50));
        }
        return done();
    };

    ASSERT_TRUE(StepUntil(world, [&] { return click("Start New Game"); }));
    // Half-way through the first round, the game is saved and ends.
    ASSERT_TRUE(playUntil([&] { return driver->cardsBySeat.size() == 4 && driver->cardsBySeat[0].size() == 7 &&
                                       driver->currentGameBoard; }, 20000))
        << driver->outputTextBox->GetText() << " / " << (world.errors.empty() ? "" : world.errors.back());
    Picture("sample-example-driver-playing.png");
    const auto savedFrame = driver->currentGameBoard->GetCurrentSavedFrame();
    driver->SaveCurrentGame();
    ASSERT_TRUE(playUntil([&] { return driver->GamesEnded() == 1; }, 5000));
    world.Step();
    EXPECT_TRUE(world.store->HasKey(Sample::SpadesControllerSimpleExampleSaveLoad::StoreKey));
    ASSERT_EQ(driver->saveLoad.savedGameByName.size(), 1u);
    EXPECT_EQ(driver->saveLoad.savedGameByName.front().second.savedFrame, savedFrame);

    // The load choice is offered with the new-game choice; it seats the saved names and their board.
    ASSERT_TRUE(StepUntil(world, [&] { return !choices().empty(); }, 50))
        << driver->outputTextBox->GetText() << " / " << (world.errors.empty() ? "" : world.errors.back());
    driver->players = {"Someone", "Else", "Entirely", "Here"};
    ASSERT_TRUE(click("Load\nYou:"));
    world.Step();
    world.Step();
    EXPECT_EQ(driver->players, (std::vector<std::string>{"You", "Random", "easyAi", "Random"}));
    ASSERT_EQ(driver->cardsBySeat.size(), 4u);
    EXPECT_EQ(driver->cardsBySeat[1], savedFrame.playerFrames[1].hand);

    ASSERT_TRUE(playUntil([&] { return driver->GamesEnded() == 2; }, 60000)) << "the resumed game never ended";
    world.Step();
    world.Step();
    EXPECT_NE(driver->outputTextBox->GetText().find("won the game with a final score of"), std::string::npos)
        << driver->outputTextBox->GetText();
    const auto after = choices();
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.front().first, "Start New Game");
    Picture("sample-example-driver-over.png");
}

}  // namespace
