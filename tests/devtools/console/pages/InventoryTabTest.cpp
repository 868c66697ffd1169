/*
 * Drives the inventory page through its dropdown, amount field and add and remove methods, then
 * checks both the inventory behind it and the rows it draws. The two can differ: a removal changes
 * the inventory at once, while the rows keep the old amount until the page is refreshed. The later
 * tests swap whole services under the open page to reach the fallback row and the shrinking of the
 * list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devtools/console/DebugConsolePageIds.h"
#include "devtools/console/pages/DebugConsoleInventoryTab.h"
#include "runtime/ui/Dropdown.h"
#include "runtime/ui/InputField.h"
#include "tests/devtools/console/pages/PagesTestSupport.h"

namespace {

using namespace PagesTests;

struct InventoryTab : ::testing::Test {
    PagesWorld world;
    // The page belongs to the scene in world, so this is a plain pointer. Its initializer uses
    // world, which therefore has to be declared above it.
    DebugConsoleInventoryTab* tab = &world.Open<DebugConsoleInventoryTab>(DebugConsolePageIds::Inventory);

    // Picks the option by its text, since its index depends on the game-data order. An unknown
    // type leaves the earlier selection in place, which the assertion reports. A failed assertion
    // here leaves this helper, not the calling test.
    void Choose(const std::string& itemType, const std::string& amount) {
        const auto& options = tab->definedItemsDropdown->Options();
        for (std::size_t i = 0; i < options.size(); ++i)
            if (options[i].text == itemType) tab->definedItemsDropdown->SetValueWithoutNotify(static_cast<int>(i));
        ASSERT_EQ(options[static_cast<std::size_t>(tab->definedItemsDropdown->Value())].text, itemType);
        tab->amountInput->SetText(amount);
    }
    // The layout keeps a hidden row even when nothing is listed, so counting children would give 1
    // for an empty inventory; counting active rows gives 0.
    std::vector<Runtime::GameObject*> ShownRows() const {
        std::vector<Runtime::GameObject*> shown;
        for (auto* row : tab->layoutGroup->Children())
            if (row->ActiveSelf()) shown.push_back(row);
        return shown;
    }
    static std::string Name(Runtime::GameObject& row) { return row.GetComponent<GenericDisplayable>()->displayName->GetText(); }
};

TEST_F(InventoryTab, OffersEveryDisplayRowAndListsAnEmptyInventoryAsItsHiddenFirstRow) {
    const auto& options = tab->definedItemsDropdown->Options();
    const auto rows = world.gameData->GetAllOfType<EngineDisplayData>();
    // The loop below indexes both lists by the same i, so a difference in size has to stop the
    // test first.
    ASSERT_EQ(options.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(options[i].text, rows[i]->name) << "game-data order";
    EXPECT_EQ(tab->amountInput->GetText(), "1");
    ASSERT_EQ(tab->layoutGroup->ChildCount(), 1u);
    EXPECT_TRUE(ShownRows().empty());
}

TEST_F(InventoryTab, AddsTheTypedAmountAndListsEachItemWithItsDisplayData) {
    // superSpade goes in before coins so that the row order checked below cannot be mistaken for
    // the order of adding.
    Choose("superSpade", "3");
    tab->AddCurrentToInventory();
    Choose("coins", "250");
    tab->AddCurrentToInventory();
    EXPECT_EQ(world.inventory->GetCurrentAmount("superSpade"), 3);
    EXPECT_EQ(world.inventory->GetCurrentAmount("coins"), 250);

    auto rows = ShownRows();
    ASSERT_EQ(rows.size(), 2u);
    std::shared_ptr<const EngineDisplayData> coins;
    ASSERT_TRUE(world.gameData->TryGetData("coins", coins));
    const auto display = coins->scriptableObject.As<GenericDisplayData>();
    EXPECT_EQ(Name(*rows[0]), "[coins] " + display->displayName) << "inventory order: types sorted";
    EXPECT_EQ(rows[0]->GetComponent<GenericDisplayable>()->description->GetText(), display->description);
    EXPECT_EQ(PagesWorld::TextOf(*rows[0], "amount"), "250");
    EXPECT_EQ(PagesWorld::TextOf(*rows[1], "amount"), "3");

    // Removing is not shown until the next refresh; enabling the page again refreshes it.
    Choose("coins", "250");
    tab->Remove();
    EXPECT_EQ(world.inventory->GetCurrentAmount("coins"), 0);
    EXPECT_EQ(PagesWorld::TextOf(*rows[0], "amount"), "250");
    // Switching the page off and on triggers the refresh without calling DisplayAllItems directly.
    tab->GetGameObject().SetActive(false);
    tab->GetGameObject().SetActive(true);
    rows = ShownRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(PagesWorld::TextOf(*rows[0], "amount"), "0") << "the inventory keeps the emptied entry";
    EXPECT_EQ(tab->layoutGroup->Children()[0], rows[0]) << "the first row is reused";
}

TEST_F(InventoryTab, RemoveLogsWhetherItCanAffordAndTakesNothingItCannot) {
    Choose("hotHand", "2");
    tab->AddCurrentToInventory();
    // Asking for 5 while 2 are held must fail as a whole: the amount stays 2 and does not drop to
    // 0.
    Choose("hotHand", "5");
    tab->Remove();
    EXPECT_EQ(world.inventory->GetCurrentAmount("hotHand"), 2);
    EXPECT_FALSE(world.debug->Find("log", "Can afford? :False").empty());
    EXPECT_FALSE(world.debug->Find("log", "can't afford: 5 of item: hotHand. Current val: 2").empty());
    Choose("hotHand", "2");
    tab->Remove();
    // This line can only come from the second removal, as the first one asked for more than was
    // held.
    EXPECT_FALSE(world.debug->Find("log", "Can afford? :True").empty());
    EXPECT_EQ(world.inventory->GetCurrentAmount("hotHand"), 0);
}

TEST_F(InventoryTab, AnAmountThatIsNoWholePositiveNumberChangesNothing) {
    // The cases cover empty text, a word, a fraction, trailing letters, a negative number and a
    // value too large for any built-in integer.
    for (const char* typed : {"", "two", "1.5", "3x", "-4", "99999999999999999999"}) {
        SCOPED_TRACE(typed);
        Choose("pointDoubler", typed);
        // Errors pile up over the loop, so each case compares with its own starting count: one
        // more from adding and one more from removing.
        const auto errorsBefore = world.debug->Errors().size();
        tab->AddCurrentToInventory();
        tab->Remove();
        EXPECT_EQ(world.inventory->GetAll().size(), 0u);
        EXPECT_EQ(world.debug->Errors().size(), errorsBefore + 2) << "each attempt reports the amount as an error";
    }
}

TEST_F(InventoryTab, ATypeWithoutDisplayRowShowsTheMissingAssetRowAndSurplusRowsGo) {
    // A game data with the fallback row the page falls back on.
    auto provider = std::make_shared<GenericDisplayDataProvider>("Test");
    provider->displayData.push_back(std::make_shared<GenericDisplayData>(
        GenericDisplayData{"missingAsset", "Missing", "No display data for this item", nullptr}));
    provider->displayData.push_back(std::make_shared<GenericDisplayData>(GenericDisplayData{"coins", "Coins", "Money", nullptr}));
    auto own = std::make_shared<Tarnwick::GameData>(world.debug);
    // The load is run to its end before the service is registered, so the page finds complete
    // data.
    GameDataTestSupport::RunToEnd(world.loop, own->Load({provider}));
    world.services->AddService<IGameData>(own);

    // Only coins has display data of its own here. The other two take the name and description of
    // missingAsset but keep their own type in the brackets.
    for (const char* type : {"coins", "mysteryBox", "zeta"}) world.inventory->Add(type, 1);
    tab->DisplayAllItems();
    auto rows = ShownRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(Name(*rows[0]), "[coins] Coins");
    EXPECT_EQ(Name(*rows[1]), "[mysteryBox] Missing");
    EXPECT_EQ(rows[1]->GetComponent<GenericDisplayable>()->description->GetText(), "No display data for this item");

    // A smaller inventory: the surplus rows go, except the first, which is only ever hidden.
    auto smaller = std::make_shared<Inventory>(std::make_shared<InventoryDummyStorage>(world.debug),
                                               std::make_shared<Dummy::DummyObjectiveSystem>(), std::make_shared<NoAdverts>());
    world.services->AddService<IInventory>(smaller);
    tab->DisplayAllItems();
    // Destroyed rows leave the layout when a frame runs; the count is checked after that, going
    // from three rows to one.
    world.loop.RunFrames(1);
    EXPECT_EQ(tab->layoutGroup->ChildCount(), 1u);
    EXPECT_TRUE(ShownRows().empty());
    // The remaining row was hidden for the empty inventory, so this also checks that it is shown
    // again and filled with new data.
    smaller->Add("zeta", 2);
    tab->DisplayAllItems();
    ASSERT_EQ(ShownRows().size(), 1u);
    EXPECT_EQ(Name(*ShownRows()[0]), "[zeta] Missing");
}

TEST_F(InventoryTab, Screenshot) {
    for (const char* type : {"superSpade", "hotHand", "pointDoubler", "coins", "changeBid"}) world.inventory->Add(type, 7);
    tab->DisplayAllItems();
    world.Seconds(0.2);
    PagesWorld::Picture("console_inventory.png");
}

}  // namespace
