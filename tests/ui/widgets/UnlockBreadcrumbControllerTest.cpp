/*
 * Checks a badge that shows how many of one item the inventory holds and keeps the count current
 * from posted notifications. The tests set amounts in a stand-alone inventory, set the badge up
 * for an item, and then post notifications by hand or run frames. An amount has to be changed
 * before the post, because the badge reads the inventory when it hears of a change. Visibility and
 * count are read from the text object, scale from the badge that holds it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "foundation/core/Context.h"
#include "foundation/core/NotificationManager.h"
#include "runtime/core/ManualClock.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/ui/Text.h"
#include "tests/rules/conditions/FixedAmounts.h"
#include "tests/ui/UiServicesWorld.h"
#include "ui/widgets/UnlockBreadcrumbController.h"

namespace {

using Tarnwick::MakeContext;
using Tarnwick::NotificationManager;
using Tarnwick::Spades::UnlockBreadcrumbController;

// A badge ("Badge", scaled) holding its count text, over an inventory the test fills; frames of 1/60 s.
class UnlockBreadcrumbTest : public ::testing::Test, public UiTest::UiServicesWorld {
protected:
    // The inventory is registered before the badge is created, so the badge can find it from its
    // first use.
    UnlockBreadcrumbTest() {
        InstallServices(R"({ "assetType": "WidgetAssets", "assets": {} })", "Widgets.json");
        services->AddService<Tarnwick::IInventory>(inventory);
        loop.GetManualClock().SetStep(std::chrono::nanoseconds(16'666'667));
        // Lives until the constructor ends, so the deferral is lifted only after the badge's text
        // and transform have been assigned.
        Runtime::SceneManager::AwakeDeferral deferral;
        auto& object = Runtime::GameObject::Create("Badge");
        auto& text = Runtime::GameObject::Create("Count", &object).AddComponent<Runtime::Text>();
        badge = &object.AddComponent<UnlockBreadcrumbController>();
        badge->breadcrumbText = text;
        badge->breadcrumbTransform = &object.GetTransform();
    }

    // Looks at the text object alone, so it says nothing about whether the badge object is active.
    bool Shown() const { return badge->breadcrumbText->GetGameObject().ActiveSelf(); }
    std::string Count() const { return badge->breadcrumbText->GetText(); }
    float Scale() const { return badge->GetTransform().LocalScale().x; }
    static void Changed(const char* name, const Tarnwick::ContextPtr& data) {
        NotificationManager::Post(nullptr, name, data);
    }
    // Adding half a frame before the cast rounds to the nearest frame: 1.9 s gives 114 and 0.5 s
    // gives 30.
    void Seconds(double seconds) { loop.RunFrames(static_cast<int>(seconds * 60 + 0.5)); }

    // Initialised before the constructor body runs, so the services are given the same object that
    // the tests fill.
    std::shared_ptr<FixedAmounts::FixedInventory> inventory = std::make_shared<FixedAmounts::FixedInventory>();
    UnlockBreadcrumbController* badge = nullptr;
};

TEST_F(UnlockBreadcrumbTest, AnItemNotHeldShowsNoCountUntilItArrivesThenAtFullSize) {
    // The inventory has no entry for this item, which must count as none held.
    badge->SetupBreadcrumb("superSpade", true);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Scale(), 0.0f) << "the entrance waits";

    inventory->amounts["superSpade"] = 1;
    Changed("InventoryAdded", MakeContext({{"UnlockableType", std::string("superSpade")}}));
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Count(), "x1");
    EXPECT_EQ(Scale(), 1.0f) << "a count that arrives before the entrance ran shows at once";

    // The amount is read afresh, not taken from the notification.
    inventory->amounts["superSpade"] = 4;
    Changed("InventoryAdded", MakeContext({{"UnlockableType", std::string("superSpade")}, {"amount", 1}}));
    EXPECT_EQ(Count(), "x4");

    inventory->amounts["superSpade"] = 0;
    Changed("InventoryRemoved", MakeContext({{"UnlockableType", std::string("superSpade")}}));
    EXPECT_FALSE(Shown());
}

TEST_F(UnlockBreadcrumbTest, OnlyItsOwnItemUnderTheTwoNamesMovesIt) {
    inventory->amounts["autoPlay"] = 2;
    badge->SetupBreadcrumb("autoPlay", false);
    ASSERT_TRUE(Shown());
    ASSERT_EQ(Count(), "x2");
    // Changed without a notification, so a post wrongly acted on below would turn the text into
    // "x5".
    inventory->amounts["autoPlay"] = 5;
    // Another item, no item, an item that is not a text, the inventory's own report: all left alone.
    Changed("InventoryAdded", MakeContext({{"UnlockableType", std::string("hotHand")}}));
    Changed("InventoryAdded", MakeContext({{"itemType", std::string("autoPlay")}}));
    Changed("InventoryAdded", MakeContext({{"UnlockableType", 3}}));
    Changed("InventoryAdded", nullptr);
    Changed("InventoryUpdated", MakeContext({{"UnlockableType", std::string("autoPlay")}}));
    EXPECT_EQ(Count(), "x2");
    // A removal also leads to a fresh read, so the count goes up from x2 to x5 here.
    Changed("InventoryRemoved", MakeContext({{"UnlockableType", std::string("autoPlay")}}));
    EXPECT_EQ(Count(), "x5");
}

TEST_F(UnlockBreadcrumbTest, TheEntranceGrowsTheBadgeAfterItsDelay) {
    inventory->amounts["autoPlay"] = 3;
    badge->SetupBreadcrumb("autoPlay", true);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Count(), "x3");
    // After 114 frames the growth has not begun; after 144 in all it is complete.
    Seconds(1.9);
    EXPECT_EQ(Scale(), 0.0f);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);

    // Set up again without the entrance: at full size at once.
    badge->SetupBreadcrumb("autoPlay", true);
    // No frame runs between the two calls, so the entrance is still waiting when the second setup
    // replaces it.
    badge->SetupBreadcrumb("autoPlay", false);
    EXPECT_EQ(Scale(), 1.0f);
    Seconds(2.5);
    EXPECT_EQ(Scale(), 1.0f) << "the first entrance was called off";
}

TEST_F(UnlockBreadcrumbTest, ADestroyedBadgeHearsNothingMore) {
    badge->SetupBreadcrumb("autoPlay", false);
    // The frame run next lets the destruction take effect before the post. The raw badge pointer
    // must not be used after that.
    Runtime::Destroy(badge->GetGameObject());
    loop.RunFrames(1);
    inventory->amounts["autoPlay"] = 1;
    Changed("InventoryAdded", MakeContext({{"UnlockableType", std::string("autoPlay")}}));  // must not crash
    SUCCEED();
}

}  // namespace
