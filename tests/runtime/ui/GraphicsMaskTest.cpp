#include <gtest/gtest.h>

#include <cmath>

#include "GraphicsTestSupport.h"
#include "runtime/ui/RectMask.h"

using namespace Runtime;
using namespace GraphicsTest;

namespace {

Image& Masked(GameObject& parent, const std::string& name, Vector2 position, Vector2 size) {
    auto& image = UiTest::Stage::MakeImage(parent, name, position, size);
    image.GetGameObject().AddComponent<RectMask>();
    return image;
}

const DrawCommand& Only(const DrawList& list, const std::string& name) {
    const auto commands = list.CommandsOf(name);
    EXPECT_EQ(commands.size(), 1u) << name;
    return *commands.at(0);
}

bool Hit(const std::vector<RaycastResult>& hits, const std::string& name) {
    for (const auto& h : hits)
        if (h.gameObject->Name() == name) return true;
    return false;
}

}  // namespace

// Outer 400 x 400 in the middle of the screen; Inner 300 x 300 up and to the right, half outside it; Leaf
// inside Inner. A mask clips what is below it, not its own graphic; nested masks clip to their common part.
TEST(GraphicsMask, MasksClipTheirDescendantsAndNestedMasksIntersect) {
    PixelStage stage;
    auto& outer = Masked(stage.Root(), "Outer", {0, 0}, {400, 400});
    auto& inner = Masked(outer.GetGameObject(), "Inner", {100, 100}, {300, 300});
    UiTest::Stage::MakeImage(inner.GetGameObject(), "Leaf", {0, 0}, {600, 600});
    const DrawList& list = stage.Frame();
    EXPECT_FALSE(Only(list, "Outer").clipped);
    ASSERT_TRUE(Only(list, "Inner").clipped);
    EXPECT_EQ(Only(list, "Inner").clip, Rect(340, 760, 400, 400));
    ASSERT_TRUE(Only(list, "Leaf").clipped);
    EXPECT_EQ(Only(list, "Leaf").clip, Rect(490, 910, 250, 250));

    // A disabled mask clips nothing.
    inner.GetComponent<RectMask>()->SetEnabled(false);
    const DrawList& loose = stage.Frame();
    EXPECT_EQ(Only(loose, "Leaf").clip, Rect(340, 760, 400, 400));
}

TEST(GraphicsMask, MasksThatDoNotOverlapLeaveNothingToDraw) {
    PixelStage stage;
    auto& outer = Masked(stage.Root(), "Outer", {0, 0}, {100, 100});
    auto& inner = Masked(outer.GetGameObject(), "Inner", {300, 0}, {100, 100});
    UiTest::Stage::MakeImage(inner.GetGameObject(), "Leaf", {0, 0}, {100, 100});
    const DrawList& list = stage.Frame();
    EXPECT_TRUE(list.CommandsOf("Leaf").empty());
    EXPECT_EQ(list.CommandsOf("Inner").size(), 1u) << "clipped away by the list's back end, but listed";
}

// A 200 x 200 mask under a parent turned 45 degrees clips to the square that holds it on screen.
TEST(GraphicsMask, UnderARotatedParentAMaskClipsToItsBoundsOnScreen) {
    PixelStage stage;
    auto& turntable = stage.Object("Turntable", {200, 200});
    turntable.GetTransform().SetLocalEulerAngles({0, 0, 45});
    auto& mask = GameObject::Create("Window", &turntable);
    mask.GetTransform().SetSizeDelta({200, 200});
    mask.AddComponent<RectMask>();
    UiTest::Stage::MakeImage(mask, "Card", {0, 0}, {400, 400});
    const DrawList& list = stage.Frame();
    const DrawCommand& card = Only(list, "Card");
    ASSERT_TRUE(card.clipped);
    const float h = 100 * std::sqrt(2.0f);
    EXPECT_NEAR(card.clip.x, 540 - h, 1e-2f);
    EXPECT_NEAR(card.clip.y, 960 - h, 1e-2f);
    EXPECT_NEAR(card.clip.width, 2 * h, 1e-2f);
    EXPECT_NEAR(card.clip.height, 2 * h, 1e-2f);

    // Raycasts clip the same way: the card, a diamond on screen reaching 283 pixels to the right, is hit only
    // within the bounds.
    EXPECT_TRUE(Hit(UiSystem::Current().RaycastAll({540 + 130, 960}), "Card"));
    EXPECT_FALSE(Hit(UiSystem::Current().RaycastAll({540 + 170, 960}), "Card"));
}

// A 600 x 600 image under a 400 x 400 mask: taps on the part the mask hides are not taps on it.
TEST(GraphicsMask, HitsOutsideTheClipAreNotHits) {
    PixelStage stage;
    auto& outer = Masked(stage.Root(), "Outer", {0, 0}, {400, 400});
    UiTest::Stage::MakeImage(outer.GetGameObject(), "Big", {0, 0}, {600, 600});
    stage.Frame();
    const auto inside = UiSystem::Current().RaycastAll({600, 960});
    ASSERT_EQ(inside.size(), 2u);
    EXPECT_EQ(inside[0].gameObject->Name(), "Big");
    EXPECT_EQ(inside[1].gameObject->Name(), "Outer");
    const auto hidden = UiSystem::Current().RaycastAll({800, 960});
    EXPECT_TRUE(hidden.empty());

    auto& inner = Masked(outer.GetGameObject(), "Inner", {150, 0}, {100, 100});
    UiTest::Stage::MakeImage(inner.GetGameObject(), "Leaf", {0, 0}, {300, 300});
    stage.Frame();
    EXPECT_TRUE(Hit(UiSystem::Current().RaycastAll({690, 960}), "Leaf"));
    EXPECT_FALSE(Hit(UiSystem::Current().RaycastAll({760, 960}), "Leaf")) << "inside Inner, outside Outer";
    EXPECT_FALSE(Hit(UiSystem::Current().RaycastAll({620, 960}), "Leaf")) << "inside Outer, outside Inner";
    EXPECT_TRUE(Hit(UiSystem::Current().RaycastAll({620, 960}), "Big"));
}
