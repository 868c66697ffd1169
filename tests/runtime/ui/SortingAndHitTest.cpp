/*
 * Checks that canvases, images and canvas groups come out in the right order, both when drawn and
 * when hit by a ray. Each test builds its scene on a Stage and runs a frame before reading names
 * through DrawOrder or HitsAt. The screen is 540 x 960 and root canvases scale from 1080 x 1920,
 * so a canvas unit is half a pixel and {270, 480} is the centre. A 200 x 200 image there covers
 * 100 x 100 pixels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "core/LogCapture.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/UiSystem.h"

using namespace Runtime;

namespace {

// Gives one name per draw command, back to front, so an image that emitted two commands would
// appear twice and fail the comparison.
std::vector<std::string> DrawOrder() {
    std::vector<std::string> names;
    for (const auto& c : UiSystem::Current().GetDrawList().commands) names.push_back(c.source->Name());
    return names;
}

// Takes screen pixels, not canvas units, and lists the hits frontmost first, the reverse of
// DrawOrder for images that overlap.
std::vector<std::string> HitsAt(Vector2 point) {
    std::vector<std::string> names;
    for (const auto& hit : UiSystem::Current().RaycastAll(point)) names.push_back(hit.gameObject->Name());
    return names;
}

using Names = std::vector<std::string>;

}  // namespace

TEST(Sorting, LayerThenOrderThenHierarchyForDrawingAndHits) {
    UiTest::Stage stage;
    // Built out of order on purpose: the layer decides before the order, the order before the hierarchy.
    auto& popups = stage.MakeCanvas("Popups", "StandardPopups", 0);
    // Created before Table and on the same layer, so only its order of 5 can put Chip above Felt
    // and Card.
    auto& tableHigh = stage.MakeCanvas("TableHigh", "Table", 5);
    auto& table = stage.MakeCanvas("Table", "Table", 0);
    UiTest::Stage::MakeImage(popups.GetGameObject(), "Popup", {0, 0}, {200, 200});
    UiTest::Stage::MakeImage(tableHigh.GetGameObject(), "Chip", {0, 0}, {200, 200});
    auto& felt = UiTest::Stage::MakeImage(table.GetGameObject(), "Felt", {0, 0}, {1080, 1920});
    UiTest::Stage::MakeImage(felt.GetGameObject(), "Card", {0, 0}, {200, 200});
    stage.loop.RunFrames(1);

    EXPECT_EQ(DrawOrder(), (Names{"Felt", "Card", "Chip", "Popup"}));
    EXPECT_EQ(HitsAt({270, 480}), (Names{"Popup", "Chip", "Card", "Felt"}));
    // Only Felt reaches this corner: the 200 x 200 images span 220 to 320 across and 430 to 530 in
    // height.
    EXPECT_EQ(HitsAt({10, 10}), (Names{"Felt"}));
}

TEST(Sorting, ANestedCanvasWithOverrideSortingIsLiftedAboveAnOverlay) {
    UiTest::Stage stage;
    auto& table = stage.MakeCanvas("Table", "Table");
    auto& window = stage.MakeCanvas("Window", "Window");
    auto& card = UiTest::Stage::MakeImage(table.GetGameObject(), "Card", {0, 0}, {200, 200});
    UiTest::Stage::MakeImage(window.GetGameObject(), "Overlay", {0, 0}, {1080, 1920}, Color(0, 0, 0, 0.6f));
    stage.loop.RunFrames(1);
    EXPECT_EQ(HitsAt({270, 480}).front(), "Overlay");

    // A tutorial lifts the card above the dim overlay with a canvas of its own, then puts it back.
    auto& lift = card.GetGameObject().AddComponent<Canvas>();
    // With the override the nested canvas sorts by its own layer instead of its parent's, which
    // puts Card above Overlay.
    lift.SetOverrideSorting(true);
    lift.SetSortingLayerName("HandPointer");
    stage.loop.RunFrames(1);
    EXPECT_EQ(DrawOrder(), (Names{"Overlay", "Card"}));
    EXPECT_EQ(HitsAt({270, 480}), (Names{"Card", "Overlay"}));

    Destroy(lift);
    stage.loop.RunFrames(1);
    EXPECT_EQ(DrawOrder(), (Names{"Card", "Overlay"}));
    // A nested canvas without override draws with its parent.
    auto& plain = card.GetGameObject().AddComponent<Canvas>();
    plain.SetSortingLayerName("HandPointer");
    stage.loop.RunFrames(1);
    EXPECT_EQ(DrawOrder(), (Names{"Card", "Overlay"}));
}

TEST(Sorting, CanvasGroupsFadeSubtreesAndCanLetTapsThrough) {
    UiTest::Stage stage;
    auto& canvas = stage.MakeCanvas();
    auto& back = UiTest::Stage::MakeImage(canvas.GetGameObject(), "Back", {0, 0}, {400, 400});
    auto& panel = GameObject::Create("Panel", &canvas.GetGameObject());
    auto& group = panel.AddComponent<CanvasGroup>();
    UiTest::Stage::MakeImage(panel, "Front", {0, 0}, {400, 400}, Color(1, 1, 1, 0.5f));
    stage.loop.RunFrames(1);
    EXPECT_EQ(HitsAt({270, 480}).front(), "Front");

    group.SetAlpha(0.5f);
    group.SetBlocksRaycasts(false);
    stage.loop.RunFrames(1);
    EXPECT_EQ(HitsAt({270, 480}), (Names{"Back"}));
    const auto& list = UiSystem::Current().GetDrawList();
    const auto front = list.CommandsOf("Front");
    // Has to be fatal, as front[0] is read next. The vertex is found through the command's first
    // index, and its colour keeps alpha in the top byte.
    ASSERT_EQ(front.size(), 1u);
    // 0.5 of the image times 0.5 of the group.
    EXPECT_EQ(list.vertices[list.indices[front[0]->firstIndex]].color >> 24, Color::ToByte(0.25f));

    // Invisible graphics are not drawn, but still hit (a transparent blocker is a blocker).
    group.SetBlocksRaycasts(true);
    group.SetAlpha(0);
    // With Back out of the raycast, a hit can only come from the invisible Front.
    back.SetRaycastTarget(false);
    stage.loop.RunFrames(1);
    EXPECT_TRUE(UiSystem::Current().GetDrawList().CommandsOf("Front").empty());
    EXPECT_EQ(HitsAt({270, 480}), (Names{"Front"}));
    EXPECT_TRUE(CanvasGroup::AllowsInteraction(panel));
    group.SetInteractable(false);
    EXPECT_FALSE(CanvasGroup::AllowsInteraction(panel));
}

TEST(Sorting, InactiveObjectsAndGraphicsOutsideCanvasesAreNeitherDrawnNorHit) {
    UiTest::Stage stage;
    auto& canvas = stage.MakeCanvas();
    auto& hidden = UiTest::Stage::MakeImage(canvas.GetGameObject(), "Hidden", {0, 0}, {400, 400});
    hidden.GetGameObject().SetActive(false);
    auto& loose = GameObject::Create("Loose");
    loose.AddComponent<Image>();
    stage.loop.RunFrames(1);
    EXPECT_TRUE(UiSystem::Current().GetDrawList().commands.empty());
    EXPECT_TRUE(HitsAt({270, 480}).empty());
}

// A button scaled away to nothing (an offer that has run out) must not take the taps meant for the
// button that came in its place, even at the very point it collapsed to.
TEST(Sorting, AnElementScaledToNothingIsNotHit) {
    UiTest::Stage stage;
    auto& canvas = stage.MakeCanvas();
    UiTest::Stage::MakeImage(canvas.GetGameObject(), "Fallback", {0, 0}, {200, 200});
    auto& offer = UiTest::Stage::MakeImage(canvas.GetGameObject(), "Offer", {0, 0}, {200, 200});
    UiTest::Stage::MakeImage(offer.GetGameObject(), "Badge", {0, 0}, {50, 50});
    stage.loop.RunFrames(1);
    const Vector2 centre{270, 480};
    EXPECT_EQ(HitsAt(centre), (Names{"Badge", "Offer", "Fallback"}));
    // No frame runs after the scale changes, so the raycast has to use the transform as it is now.
    // Badge goes too, because it inherits its parent's zero scale.
    offer.GetTransform().SetLocalScale({0, 0, 0});
    EXPECT_EQ(HitsAt(centre), (Names{"Fallback"}));
    // One flat axis is enough: with y at 0 the rectangle has no area left, though x is still 1.
    offer.GetTransform().SetLocalScale({1, 0, 1});
    EXPECT_EQ(HitsAt(centre), (Names{"Fallback"}));
}

TEST(Sorting, RaycastsOutsideTheScreenOrNotANumberHitNothingAndSaySo) {
    UiTest::Stage stage;
    RuntimeTest::LogCapture log;
    auto& canvas = stage.MakeCanvas();
    // 5000 units are 2500 pixels, so Felt spans x from -980 to 1520 and does lie under {-5, 100};
    // only the screen check can turn that point away.
    UiTest::Stage::MakeImage(canvas.GetGameObject(), "Felt", {0, 0}, {5000, 5000});
    stage.loop.RunFrames(1);
    EXPECT_TRUE(HitsAt({-5, 100}).empty());
    // NaN compares false with every number, so a plain test for too small or too large would let
    // it through.
    EXPECT_TRUE(HitsAt({100, std::numeric_limits<float>::quiet_NaN()}).empty());
    EXPECT_EQ(log.ErrorCount(), 2);
    EXPECT_TRUE(log.AnyErrorContains("outside the 540 x 960 screen"));
}
