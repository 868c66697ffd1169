/*
 * Checks the components that lay out the table: moving canvases to other sorting layers and back,
 * placing markers outside the screen, and fitting rects to a reference. The fixture sets up a
 * services world with one LayersManager in it. The tests add objects to that world, run a frame
 * where a component has to start or a destroy has to take effect, and then read the objects, the
 * singletons or the world's log. Log lines pile up in the world until they are cleared, so a test
 * that counts them depends on when that was done.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/platform/Screen.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/ui/Canvas.h"
#include "table/layout/LayersManager.h"
#include "table/layout/OutsideScreenPositionsController.h"
#include "table/layout/ParentRelativeResizer.h"
#include "table/layout/ResizeToTable.h"
#include "table/layout/TableController.h"
#include "tests/ui/UiServicesWorld.h"

namespace {

using Tarnwick::RectRef;
using Tarnwick::Spades::LayersManager;
using Tarnwick::Spades::OutsideScreenPositionsController;
using Tarnwick::Spades::ParentRelativeResizer;
using Tarnwick::Spades::ResizeToTable;
using Tarnwick::Spades::TableController;
using Tarnwick::Spades::UILayerName;

class TableLayoutTest : public ::testing::Test {
protected:
    TableLayoutTest() {
        manager = &Runtime::GameObject::Create("LayersManager").AddComponent<LayersManager>();
        // A frame is run before the test body, so the tests meet a manager that has already been
        // through its first frame.
        world.loop.RunFrames(1);
    }
    Runtime::Canvas& MakeCanvas(const char* name, const char* layer, int order, bool overrideSorting) {
        auto& canvas = Runtime::GameObject::Create(name).AddComponent<Runtime::Canvas>();
        canvas.SetSortingLayerName(layer);
        canvas.SetSortingOrder(order);
        canvas.SetOverrideSorting(overrideSorting);
        return canvas;
    }
    // Picks the Info lines that mention the LayersManager out of everything logged so far, in
    // logging order, so a count reaches back to the last clear.
    std::vector<std::string> Infos() {
        std::vector<std::string> out;
        for (auto& [level, text] : world.lines)
            if (level == Runtime::LogLevel::Info && text.find("LayersManager") != std::string::npos)
                out.push_back(text);
        return out;
    }

    UiTest::UiServicesWorld world;
    LayersManager* manager = nullptr;
};

TEST_F(TableLayoutTest, ARestoreUndoesEveryChangeSinceTheFirst) {
    auto& canvas = MakeCanvas("Dragged", "Cards", 3, false);
    manager->ChangeLayer(canvas, UILayerName::HandPointer, 1);
    EXPECT_EQ(canvas.SortingLayerName(), "HandPointer");
    EXPECT_TRUE(canvas.OverrideSorting());
    // The second change must not overwrite the record made by the first, or the restore would
    // bring back HandPointer[1] with the override on instead of Cards[3] with it off.
    manager->ChangeLayer(canvas, UILayerName::HandPointer, 100);
    EXPECT_EQ(canvas.SortingOrder(), 100);
    manager->RestoreDefaultState(canvas);
    EXPECT_EQ(canvas.SortingLayerName(), "Cards");
    EXPECT_EQ(canvas.SortingOrder(), 3);
    EXPECT_FALSE(canvas.OverrideSorting());
    // The first restore used up the record, so this 9 is the canvas's own state and has to survive
    // another restore.
    canvas.SetSortingOrder(9);
    manager->RestoreDefaultState(canvas);
    EXPECT_EQ(canvas.SortingOrder(), 9) << "a second restore changes nothing";
    EXPECT_TRUE(Infos().empty()) << "changes are logged only with the dump on";
}

TEST_F(TableLayoutTest, TheDumpLogsChangesAndTheDisplacedCanvasesAlwaysLog) {
    manager->enableLayerLogDump = true;
    auto& a = MakeCanvas("A", "Cards", 3, false);
    manager->ChangeLayer(a, UILayerName::HandPointer, 0);
    manager->ChangeLayer(MakeCanvas("B", "Table", 1, true), UILayerName::VFX, 2);
    manager->ChangeLayer(MakeCanvas("C", "Default", 0, false), UILayerName::Window, 5);
    const auto changes = Infos();
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_NE(changes[0].find("Changed A: Cards[3] -> HandPointer[0]"), std::string::npos) << changes[0];
    // The flag governs the line logged for each change. It goes off here to show that the listing
    // of displaced canvases does not depend on it.
    manager->enableLayerLogDump = false;
    // The three change lines are cleared so that the next count holds the listing alone: a start
    // line, one line each for A, B and C, and an end line make 5.
    world.ClearLog();
    manager->LogDisplacedCanvases();
    const auto dump = Infos();
    ASSERT_EQ(dump.size(), 5u);
    EXPECT_NE(dump.front().find("LogDisplacedCanvases: Start"), std::string::npos);
    EXPECT_NE(dump[1].find("Canvas: A, current: HandPointer [0], default: Cards [3]"), std::string::npos) << dump[1];
    EXPECT_NE(dump.back().find("LogDisplacedCanvases: End"), std::string::npos);

    // A canvas destroyed while lifted takes its record with it.
    Runtime::Destroy(a.GetGameObject());
    world.loop.RunFrames(1);
    EXPECT_EQ(manager->DisplacedCount(), 2u);
}

TEST_F(TableLayoutTest, TheFirstLayersManagerStaysAndSingletonsReadAsNoneOnceDestroyed) {
    auto& second = Runtime::GameObject::Create("Second");
    second.AddComponent<LayersManager>();
    world.loop.RunFrames(1);
    EXPECT_EQ(LayersManager::Instance(), manager);

    auto& table = Runtime::GameObject::Create("Table").AddComponent<TableController>();
    // Held through a Ref because the component is expected to be destroyed: the Ref then tests
    // false, where a plain reference would dangle.
    Runtime::Ref<TableController> other(Runtime::GameObject::Create("OtherTable").AddComponent<TableController>());
    world.loop.RunFrames(1);
    EXPECT_EQ(TableController::Instance(), &table);
    EXPECT_FALSE(other) << "a second table controller removes itself";
    Runtime::Destroy(table.GetGameObject());
    world.loop.RunFrames(1);
    EXPECT_EQ(TableController::Instance(), nullptr);

    auto& markers = Runtime::GameObject::Create("Outside").AddComponent<OutsideScreenPositionsController>();
    // Asked without running a frame, so the instance has to be set by the time AddComponent
    // returns.
    EXPECT_EQ(OutsideScreenPositionsController::Instance(), &markers);
    Runtime::Destroy(markers.GetGameObject());
    world.loop.RunFrames(1);
    EXPECT_EQ(OutsideScreenPositionsController::Instance(), nullptr);
}

TEST_F(TableLayoutTest, OutsideMarkersSitHalfAScreenBeyondEachEdge) {
    OutsideScreenPositionsController* controller = nullptr;
    {
        // The padding and the four markers are filled in while the deferral is alive, so the
        // controller does not wake with them unset. No frame is run afterwards, so the markers
        // must be in place once this scope closes.
        Runtime::SceneManager::AwakeDeferral deferral;
        auto& root = Runtime::GameObject::Create("Outside");
        controller = &root.AddComponent<OutsideScreenPositionsController>();
        controller->paddingToScreenEdge = 50;
        controller->topMarker = RectRef(&Runtime::GameObject::Create("Top", &root).GetTransform());
        controller->bottomMarker = RectRef(&Runtime::GameObject::Create("Bottom", &root).GetTransform());
        controller->leftMarker = RectRef(&Runtime::GameObject::Create("Left", &root).GetTransform());
        controller->rightMarker = RectRef(&Runtime::GameObject::Create("Right", &root).GetTransform());
    }
    // With the padding of 50, the expected offsets from the centre are 1.5 x 1080 + 50 = 1670
    // across and 1.5 x 1920 + 50 = 2930 up and down.
    EXPECT_EQ(controller->leftMarker->LocalPosition().x, -1670);
    EXPECT_EQ(controller->rightMarker->LocalPosition().x, 1670);
    EXPECT_EQ(controller->topMarker->LocalPosition().y, 2930);
    EXPECT_EQ(controller->bottomMarker->LocalPosition().y, -2930);
}

TEST_F(TableLayoutTest, ResizersSizeToTheirReference) {
    auto& element = Runtime::GameObject::Create("Element");
    element.GetTransform().SetSizeDelta({400, 200});
    element.GetTransform().SetAnchors({0, 0}, {0.5f, 1});
    auto& resizer = element.AddComponent<ParentRelativeResizer>();
    resizer.widthPercentage = 50;
    resizer.heightPercentage = 50;
    // The limits are switched off so that the percentages alone decide the size: half of 400 x 200
    // is 200 x 100.
    resizer.enableMaxWidth = false;
    resizer.enableMaxHeight = false;
    world.loop.RunFrames(1);
    EXPECT_EQ(element.GetTransform().SizeDelta().x, 200);
    EXPECT_EQ(element.GetTransform().SizeDelta().y, 100);
    // The stretched anchors end up at their midpoint: 0.25 lies halfway between 0 and 0.5 across,
    // and 0.5 halfway between 0 and 1 upwards.
    EXPECT_EQ(element.GetTransform().AnchorMin().x, 0.25f);
    EXPECT_EQ(element.GetTransform().AnchorMax().y, 0.5f);

    auto& canvas = Runtime::GameObject::Create("Canvas");
    canvas.GetTransform().SetSizeDelta({1080, 1920});
    auto& tableObject = Runtime::GameObject::Create("Table", &canvas);
    tableObject.GetTransform().SetSizeDelta({900, 1200});
    tableObject.GetTransform().SetAnchoredPosition({20, 100});
    auto& table = tableObject.AddComponent<TableController>();
    // The panel finds the table through the controller and not through a field of its own, so the
    // controller has to know its rect before the frame runs.
    table.tableTransform = RectRef(&tableObject.GetTransform());
    auto& panel = Runtime::GameObject::Create("Panel", &canvas);
    auto& fit = panel.AddComponent<ResizeToTable>();
    fit.targetRect = RectRef(&panel.GetTransform());
    world.loop.RunFrames(1);
    EXPECT_EQ(panel.GetTransform().SizeDelta().x, 900);
    EXPECT_EQ(panel.GetTransform().SizeDelta().y, 1200);
    EXPECT_NEAR(panel.GetTransform().AnchoredPosition().x, 20, 1e-3);
    // The panel takes the table's size and horizontal position as they are but sits 33 lower, at
    // 67. The positions are compared with a tolerance because they are computed floats.
    EXPECT_NEAR(panel.GetTransform().AnchoredPosition().y, 100 - 33, 1e-3);
}

}  // namespace
