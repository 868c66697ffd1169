#include <gtest/gtest.h>

#include "tests/runtime/ui/UiTestSupport.h"

namespace {

// A screen built in one go (its components wake together at the end) with a scaled canvas nested under
// the root canvas, as the table's popup layers are: the nested canvas takes its root's scale and fills
// its parent instead of being laid out as a second root, so what it holds is drawn at the root's size.
TEST(NestedCanvasTest, ACanvasNestedWhileItsRootWaitsToWakeIsNotScaledAgain) {
    UiTest::Stage stage(540, 960);
    Runtime::Canvas* root = nullptr;
    Runtime::Canvas* nested = nullptr;
    Runtime::Image* panel = nullptr;
    {
        Runtime::SceneManager::AwakeDeferral building;
        root = &stage.MakeCanvas("Table");
        auto& layer = Runtime::GameObject::Create("Popups", &root->GetGameObject());
        layer.GetTransform().StretchToParent();
        nested = &layer.AddComponent<Runtime::Canvas>();
        nested->SetOverrideSorting(true);
        layer.AddComponent<Runtime::CanvasScaler>();
        panel = &UiTest::Stage::MakeImage(layer, "Panel", {0, 0}, {960, 800});
    }
    stage.loop.RunFrames(2);
    EXPECT_FLOAT_EQ(root->ScaleFactor(), 0.5f);
    EXPECT_FLOAT_EQ(nested->ScaleFactor(), 0.5f);
    EXPECT_FLOAT_EQ(nested->GetTransform().LocalScale().x, 1.0f);
    EXPECT_NEAR(nested->GetTransform().GetRect().width, 1080, 0.01f);
    const auto corners = panel->GetTransform().WorldCorners();
    EXPECT_NEAR(corners[2].x - corners[0].x, 480, 0.5f) << "960 reference units at half size";
}

}  // namespace
