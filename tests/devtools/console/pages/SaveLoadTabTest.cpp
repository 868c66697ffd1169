/*
 * Tests the console's save and load page against a store that holds one shared and one local save.
 * The fixture writes the shared file, initializes the store, adds the local save, then hands the
 * store to the page and refreshes its list. SetLabel selects a row and fills the label that Load
 * works from; Delete and ExportToShared take the row itself. Loading closes the console, asks for
 * a forfeit and waits for the game over notification before it fills the recovery slot.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "devtools/console/DebugConsolePageIds.h"
#include "devtools/console/pages/DebugConsoleSaveLoadTab.h"
#include "engine/savedgames/SpadesVisualizedSaveLoad.h"
#include "runtime/io/DataFolders.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/InputField.h"
#include "table/GameController.h"
#include "tests/devtools/console/pages/PagesTestSupport.h"

namespace {

using namespace PagesTests;

// Builds one player for each bid, with tricks and score worked out from the seat: seat 0 gets 1
// trick and -20, seat 3 gets 4 tricks and 10. The same bids give an equal frame, which the export
// test uses to compare.
SpadesGameBoardFrame Frame(std::vector<int> bids) {
    SpadesGameBoardFrame frame;
    frame.round = 3;
    for (int seat = 0; seat < static_cast<int>(bids.size()); ++seat) {
        SpadesGameBoardPlayerFrame player;
        player.seat = seat;
        player.bid = bids[static_cast<std::size_t>(seat)];
        player.tricksWon = seat + 1;
        player.score = 10 * seat - 20;
        frame.playerFrames.push_back(player);
    }
    return frame;
}

struct SaveLoadTab : ::testing::Test {
    SaveLoadTab() {
        // A shared save shipped beside the game, then the store's start.
        SpadesVisualizedSaveLoad::SavedGameMap shared;
        SavedGame shipped;
        shipped.savedFrame = Frame({2, 3, 1, 4});
        shipped.guid = "shipped";
        shared.insert_or_assign("shipped", shipped);
        world.WriteFile("sharedSavedGames.json", SpadesVisualizedSaveLoad::ToStoredText(shared));
        // Initialize reads the shared file, so the file has to be written before this runs.
        GameDataTestSupport::RunToEnd(world.loop, store->Initialize());
        store->Save(Frame({0, 4, -1, 2}), {"Real Human", "a", "b", "c"}, "mine", "guid-mine", 12, 34, {"x", "y", "z"});
        // The page was opened by its member initializer, before this store had any saves, so it
        // needs the store and a refresh now.
        tab->saveLoad = store;
        tab->DisplayAllItems();
    }
    // Inactive children are left out, so the result matches the rows on show.
    std::vector<GenericDisplayable*> Rows() const {
        std::vector<GenericDisplayable*> rows;
        for (auto* row : tab->layoutGroup->Children())
            if (row->ActiveSelf()) rows.push_back(row->GetComponent<GenericDisplayable>());
        return rows;
    }
    // A child that is missing gives false just like a hidden one. The expectations of true further
    // down are what prove that the names are right.
    static bool ButtonShown(GenericDisplayable& row, const std::string& name) {
        for (auto* child : row.GetGameObject().Children())
            if (child->Name() == name) return child->ActiveSelf();
        return false;
    }
    void CloseMessage() {
        // Messages come up on the priority layer; with none there, this only lets time pass.
        if (PopupBase* popup = world.manager->GetCurrentPopup(PopupType::PriorityPopup).Get()) popup->CloseAsVoid();
        world.Seconds(0.5);
    }

    PagesWorld world;
    std::shared_ptr<SpadesVisualizedSaveLoad> store = std::make_shared<SpadesVisualizedSaveLoad>();
    // world has to stay above tab, since members are initialized in the order they are declared
    // and tab is opened through it.
    DebugConsoleSaveLoadTab* tab = &world.Open<DebugConsoleSaveLoadTab>(DebugConsolePageIds::SaveLoad);
};

TEST_F(SaveLoadTab, ListsSharedThenLocalSavesWithEachSeat) {
    auto rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->displayName->GetText(), "shipped");
    EXPECT_EQ(rows[1]->displayName->GetText(), "mine");
    // Bids of 0 and -1 both read as none.
    EXPECT_EQ(rows[1]->description->GetText(),
              "Seat[0] Bid: none, Tricks Won: 1, Score: -20\n"
              "Seat[1] Bid: 4, Tricks Won: 2, Score: -10\n"
              "Seat[2] Bid: none, Tricks Won: 3, Score: 0\n"
              "Seat[3] Bid: 2, Tricks Won: 4, Score: 10");
    EXPECT_EQ(tab->labelInput->GetText(), "");
    for (auto* row : rows) {
        EXPECT_FALSE(ButtonShown(*row, "deleteButton"));
        EXPECT_FALSE(ButtonShown(*row, "exportButton"));
    }
}

TEST_F(SaveLoadTab, SelectingShowsTheLocalSavesButtonsOnlyAndDeleteTakesLocalSavesOnly) {
    auto rows = Rows();
    tab->SetLabel(*rows[0]);
    EXPECT_EQ(tab->labelInput->GetText(), "shipped");
    EXPECT_EQ(rows[0]->background->GetColor(), tab->selectedColor);
    EXPECT_FALSE(ButtonShown(*rows[0], "deleteButton")) << "a shared save cannot be deleted";
    EXPECT_FALSE(ButtonShown(*rows[0], "exportButton"));
    tab->Delete(*rows[0]);
    world.Seconds(0.5);
    EXPECT_EQ(world.Message(), "Tried to Delete a game that wasn't locally saved: shipped");
    CloseMessage();

    tab->SetLabel(*rows[1]);
    EXPECT_EQ(rows[0]->background->GetColor(), tab->unselectedColor);
    EXPECT_TRUE(ButtonShown(*rows[1], "deleteButton"));
    EXPECT_TRUE(ButtonShown(*rows[1], "exportButton")) << "export is offered on the selected local save";
    // rows was fetched before this refresh and is used after it, so the test also relies on the
    // page reusing its row objects.
    tab->DisplayAllItems();
    EXPECT_TRUE(ButtonShown(*rows[1], "exportButton")) << "a refresh keeps the selection";

    tab->Delete(*rows[1]);
    EXPECT_FALSE(store->IsLocalSave("mine"));
    EXPECT_EQ(tab->currentlySelected.Get(), nullptr);
    world.loop.RunFrames(1);
    EXPECT_EQ(Rows().size(), 1u);
}

TEST_F(SaveLoadTab, SavingAndLoadingNeedALabelThatNamesASave) {
    tab->Save();
    world.Seconds(0.5);
    EXPECT_EQ(world.Message(), "Tried to save a game without setting a label first, you'll have to set a label first!");
    CloseMessage();
    tab->labelInput->SetText("nothing here");
    tab->Load();
    world.Seconds(0.5);
    EXPECT_EQ(world.Message(), "Tried to Load a game that couldn't be found of name: nothing here");
    // A label that finds no save must not cost the player the current game.
    EXPECT_EQ(world.Posted("RequestForfeit"), 0);
}

TEST_F(SaveLoadTab, LoadingForfeitsAndPutsTheSaveInTheRecoverySlotOnceTheGameIsOver) {
    // The console the page lives in.
    world.manager->ShowPopup(PopupType::Window, "Popup.GenericDialogPopup").Forget();
    world.Seconds(0.5);
    PopupBase* console = world.manager->GetCurrentPopup(PopupType::Window).Get();
    ASSERT_NE(console, nullptr);
    // Gives the page the window it lives in, which is the one Load closes.
    tab->Inject(world.services, console);

    tab->SetLabel(*Rows()[1]);
    tab->Load();
    EXPECT_TRUE(console->IsClosing() || console->IsDestroyed());
    EXPECT_EQ(world.Posted("RequestForfeit"), 1);
    EXPECT_FALSE(store->IsLocalSave(GameController::recoverySaveGameKey)) << "not before the game is over";

    NotificationManager::Post("PostGameOver");
    SavedGame recovered, loaded;
    ASSERT_TRUE(store->TryLoad(GameController::recoverySaveGameKey, recovered));
    ASSERT_TRUE(store->TryLoad("mine", loaded));
    EXPECT_EQ(recovered, loaded);

    // Only the first game over after the load.
    store->DeleteSave(GameController::recoverySaveGameKey);
    // A listener still attached after the first notification would fill the emptied slot again
    // here.
    NotificationManager::Post("PostGameOver");
    EXPECT_FALSE(store->IsLocalSave(GameController::recoverySaveGameKey));
}

TEST_F(SaveLoadTab, ExportWritesTheSharedFileThenDropsTheLocalSaveAndAFreshStoreReadsItBack) {
    auto rows = Rows();
    tab->SetLabel(*rows[1]);
    tab->ExportToShared(*rows[1]);
    EXPECT_FALSE(store->IsLocalSave("mine"));
    const auto file = Runtime::DataFolders::Current().StreamingAssets() / "sharedSavedGames.json";
    ASSERT_TRUE(std::filesystem::exists(file));

    // A new store shares no memory with the first, so "mine" can only come from what was stored.
    auto fresh = std::make_shared<SpadesVisualizedSaveLoad>();
    GameDataTestSupport::RunToEnd(world.loop, fresh->Initialize());
    SavedGame imported;
    ASSERT_TRUE(fresh->TryLoad("mine", imported));
    EXPECT_EQ(imported.guid, "guid-mine");
    EXPECT_EQ(imported.savedFrame, Frame({0, 4, -1, 2}));
    EXPECT_FALSE(fresh->IsLocalSave("mine")) << "it comes back as a shared save";
    EXPECT_EQ(fresh->GetAllSavedNames(), (std::vector<std::string>{"shipped", "mine"}));
}

TEST_F(SaveLoadTab, AnExportThatCannotBeWrittenKeepsTheLocalSave) {
    // The shared file's folder cannot be made: a plain file stands where it would be.
    const auto blocked = world.root / "blocked";
    // The temporary stream closes at the end of this statement, so the file is in place before the
    // folders are switched.
    std::ofstream(blocked) << "in the way";
    const auto folders = Runtime::DataFolders::Current();
    Runtime::DataFolders::SetCurrent(Runtime::DataFolders(world.root / "persistent", blocked / "streaming", world.root / "temp"));

    auto rows = Rows();
    tab->SetLabel(*rows[1]);
    tab->ExportToShared(*rows[1]);
    world.Seconds(0.5);
    // Restored before the assertions, since a failed ASSERT_TRUE leaves the test at once and the
    // current folders are shared by the whole process.
    Runtime::DataFolders::SetCurrent(folders);

    EXPECT_TRUE(store->IsLocalSave("mine"));
    SavedGame kept;
    ASSERT_TRUE(store->TryLoad("mine", kept));
    EXPECT_EQ(kept.guid, "guid-mine");
    EXPECT_NE(world.Message().find("the local save is kept"), std::string::npos) << world.Message();
    EXPECT_FALSE(world.Errors().empty());
}

TEST_F(SaveLoadTab, Screenshot) {
    tab->SetLabel(*Rows()[1]);
    world.Seconds(0.2);
    PagesWorld::Picture("console_saveload.png");
}

}  // namespace
