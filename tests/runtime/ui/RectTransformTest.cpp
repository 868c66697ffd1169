/*
 * Checks how a RectTransform turns anchors, pivot, position and size into rectangles, world
 * corners and screen points, and how it behaves under resizing, rotation, reparenting and values
 * that are not finite. The tests mostly set local values and read the result back by another
 * route, such as RectInParentSpace or WorldCorners. Corners run from the bottom left by way of the
 * top left: 1 is top left, 2 top right, 3 bottom right, with y upwards. Objects made without a
 * parent are roots whose world units are the numbers set, while the tests with a canvas run a
 * frame before they read world positions, as the canvas scale enters into them.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "core/LogCapture.h"
#include "runtime/ui/Camera.h"
#include "runtime/ui/RectTransformUtility.h"

using namespace Runtime;

namespace {

// Compares the components one by one and goes on after a mismatch, so a failure shows all the axes
// that are off.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct AnchorCase {
    const char* name;
    // Used with the parent spanning -200 to 200 and -100 to 100: an anchor of 0 is its left or
    // bottom edge, 1 its right or top edge.
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    // The child's rectangle in its parent's space, for a 400 x 200 parent whose pivot is at its centre.
    Rect expected;
};

}  // namespace

TEST(RectTransform, AnchorsPivotAndSizeResolveAgainstTheParent) {
    // In the top-right case the anchor point is (200, 100), the offset moves the pivot to (195,
    // 95), and as the pivot is the child's own top-right corner, its rectangle starts 50 lower and
    // further left, at (145, 45). Where the anchors are apart, the size is added to the span
    // between them: 400 - 20 = 380.
    const AnchorCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {-50, -25, 100, 50}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 40}, {-190, -80, 30, 40}},
        {"top-right, pivot top-right", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {50, 50}, {145, 45, 50, 50}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {-190, -80, 380, 160}},
        {"stretched horizontally at the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, {-200, 70, 400, 30}},
    };
    UiTest::Stage stage;
    auto& parent = GameObject::Create("Parent");
    parent.GetTransform().SetSizeDelta({400, 200});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new child for each case, so no setting carries over from the one before.
        auto& child = GameObject::Create(c.name, &parent);
        RectTransform& t = child.GetTransform();
        t.SetAnchors(c.anchorMin, c.anchorMax);
        t.SetPivot(c.pivot);
        t.SetAnchoredPosition(c.anchoredPosition);
        t.SetSizeDelta(c.sizeDelta);
        EXPECT_EQ(t.RectInParentSpace(), c.expected);
        // The world corners of an unrotated child of an unmoved root are the same rectangle.
        const auto corners = t.WorldCorners();
        // Corners 0 and 2 lie opposite each other, which is enough to fix an unrotated rectangle.
        ExpectNear(corners[0], Vector3(c.expected.x, c.expected.y, 0));
        ExpectNear(corners[2], Vector3(c.expected.XMax(), c.expected.YMax(), 0));
    }
}

TEST(RectTransform, StretchedChildrenFollowTheCanvasAcrossAWindowResize) {
    UiTest::Stage stage(540, 960);
    auto& canvas = stage.MakeCanvas();
    auto& bar = GameObject::Create("TopBar", &canvas.GetGameObject());
    RectTransform& t = bar.GetTransform();
    t.SetAnchors({0, 1}, {1, 1});
    // With anchor and pivot both on the top edge, the bar hangs down from it and its height grows
    // downwards.
    t.SetPivot({0.5f, 1});
    t.SetSizeDelta({0, 200});
    int sizeChanges = 0;
    // Subscribed after the size has been set, so the setup above is not counted.
    t.OnSizeChanged().Subscribe(bar, [&] { ++sizeChanges; });
    stage.loop.RunFrames(1);
    // 1080 units across, at half scale.
    EXPECT_NEAR(t.WorldCorners()[1].x, 0, 1e-3);
    EXPECT_NEAR(t.WorldCorners()[2].x, 540, 1e-3);
    EXPECT_NEAR(t.WorldCorners()[2].y, 960, 1e-3);
    EXPECT_EQ(sizeChanges, 0);

    // A landscape window: the scaler blends width and height, and the bar still spans the top edge.
    Screen::SetSize(1200, 800);
    stage.loop.RunFrames(1);
    const auto corners = t.WorldCorners();
    EXPECT_NEAR(corners[1].x, 0, 1e-2);
    EXPECT_NEAR(corners[2].x, 1200, 1e-2);
    EXPECT_NEAR(corners[2].y, 800, 1e-2);
    // The height is fixed in canvas units, so on screen it follows the scale factor, whereas the
    // width follows the window.
    EXPECT_NEAR(corners[2].y - corners[3].y, 200 * canvas.ScaleFactor(), 1e-2);
    // The canvas is now a different number of units wide, which the stretched bar reports once;
    // the unchanged frame after it reports nothing.
    EXPECT_EQ(sizeChanges, 1);
    stage.loop.RunFrames(1);
    EXPECT_EQ(sizeChanges, 1);
}

TEST(RectTransform, OffsetsAndSizeWithCurrentAnchorsKeepTheOtherEdge) {
    UiTest::Stage stage;
    auto& parent = GameObject::Create("Parent");
    parent.GetTransform().SetSizeDelta({400, 200});
    auto& child = GameObject::Create("Child", &parent);
    RectTransform& t = child.GetTransform();
    t.SetAnchors({0, 0}, {1, 1});
    t.SetSizeDelta({0, 0});
    t.SetOffsetMin({10, 20});
    // The lower left corner moves in by (10, 20) while the upper right stays at (200, 100), so the
    // size falls to 390 x 180.
    EXPECT_EQ(t.RectInParentSpace(), Rect(-190, -80, 390, 180));
    t.SetOffsetMax({-30, -40});
    // Now the upper right corner moves in to (170, 60) and the lower left one stays at (-190,
    // -80).
    EXPECT_EQ(t.RectInParentSpace(), Rect(-190, -80, 360, 140));
    // Takes the wanted width itself, not a difference from the anchors, and leaves the height
    // alone.
    t.SetSizeWithCurrentAnchors(Axis::Horizontal, 100);
    EXPECT_FLOAT_EQ(t.GetRect().width, 100);
    EXPECT_FLOAT_EQ(t.GetRect().height, 140);
}

TEST(RectTransform, RotationsStayIn0To360AndFlipAboutY) {
    UiTest::Stage stage;
    auto& card = GameObject::Create("Card");
    RectTransform& t = card.GetTransform();
    t.SetLocalEulerAngles({0, 0, -90});
    // Angles are brought into the range by whole turns: -90 + 360 = 270, and below 540 - 360 = 180
    // and 720 - 720 = 0.
    EXPECT_FLOAT_EQ(t.LocalEulerAngles().z, 270);
    t.SetLocalEulerAngles({0, 540, 720});
    EXPECT_EQ(t.LocalEulerAngles(), Vector3(0, 180, 0));
    // Half-way through a flip the card is seen edge-on: its width collapses on screen.
    t.SetSizeDelta({100, 140});
    t.SetLocalEulerAngles({0, 90, 0});
    const auto corners = t.WorldCorners();
    // The left and right bottom corners share one x, as the card's width now runs along z.
    EXPECT_NEAR(corners[0].x, corners[3].x, 1e-3);
    // Rotation read back from the world matrix agrees with what was set.
    auto& child = GameObject::Create("Pip", &card);
    child.GetTransform().SetLocalEulerAngles({0, 0, 30});
    t.SetLocalEulerAngles({0, 0, 45});
    // The parent was turned after the child, and the child's world angle includes it: 45 + 30 =
    // 75.
    ExpectNear(child.GetTransform().EulerAngles(), Vector3(0, 0, 75));
}

TEST(RectTransform, PointsRoundTripBetweenLocalWorldAndScreen) {
    UiTest::Stage stage(540, 960);
    auto& canvas = stage.MakeCanvas();
    auto& panel = GameObject::Create("Panel", &canvas.GetGameObject());
    RectTransform& t = panel.GetTransform();
    // Offset, turned and scaled, under a canvas that is itself scaled, so a conversion that leaves
    // out any one of these steps would miss the point.
    t.SetAnchoredPosition({100, -200});
    t.SetSizeDelta({300, 300});
    t.SetLocalEulerAngles({0, 0, 30});
    t.SetLocalScale({2, 2, 1});
    stage.loop.RunFrames(1);

    const Vector3 local(40, -25, 0);
    const Vector3 world = t.TransformPoint(local);
    ExpectNear(t.InverseTransformPoint(world), local);
    // Vectors carry direction and length but no position, so the panel's offset must not enter in
    // either direction.
    ExpectNear(t.InverseTransformVector(t.TransformVector({1, 2, 0})), Vector3(1, 2, 0));
    // Overlay canvas: the world is the screen.
    const auto back = RectTransformUtility::ScreenPointToLocalPointInRectangle(t, world.XY(), nullptr);
    // The result may be empty and is dereferenced next, so the test has to stop here if it is.
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->x, 40, 1e-2);
    EXPECT_NEAR(back->y, -25, 1e-2);
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(t, world.XY(), nullptr));

    // Through an orthographic camera.
    auto& cameraObject = GameObject::Create("Camera");
    auto& camera = cameraObject.AddComponent<Camera>();
    // The size is half the height of the view, so 10 shows 20 units from bottom to top.
    camera.SetOrthographicSize(10);
    cameraObject.GetTransform().SetLocalPosition({3, 4, -10});
    const Vector3 p(5, 6, 0);
    // The point is 2 units right of the camera and 2 above it, so it lands 96 px from the centre
    // of the screen on both axes.
    const Vector3 screen = camera.WorldToScreenPoint(p);
    EXPECT_NEAR(screen.x, 270 + 2 * 48, 1e-3);  // 960 px show 20 units: 48 px a unit
    EXPECT_NEAR(screen.y, 480 + 2 * 48, 1e-3);
    // The screen point goes back whole, with its z, so the world z can be recovered as well.
    ExpectNear(camera.ScreenToWorldPoint(screen), p);
    EXPECT_EQ(Camera::Main(), &camera);
}

TEST(RectTransform, ReparentingKeepsWorldPlacementOrLocalValues) {
    UiTest::Stage stage;
    auto& a = GameObject::Create("A");
    a.GetTransform().SetLocalPosition({100, 50, 0});
    a.GetTransform().SetLocalEulerAngles({0, 0, 90});
    a.GetTransform().SetLocalScale({2, 2, 2});
    auto& b = GameObject::Create("B");
    b.GetTransform().SetLocalPosition({-20, 10, 0});
    auto& item = GameObject::Create("Item", &a);
    item.GetTransform().SetLocalPosition({10, 0, 0});
    const Vector3 world = item.GetTransform().Position();
    // The item's local (10, 0) is doubled to (20, 0), turned by 90 degrees to (0, 20) and moved by
    // (100, 50).
    ExpectNear(world, Vector3(100, 70, 0));

    item.GetTransform().SetParent(&b.GetTransform(), true);
    // The new parent has no rotation or scale of its own, so to stay in place the item has to take
    // the 90 degrees and the factor 2 into its local values.
    ExpectNear(item.GetTransform().Position(), world);
    ExpectNear(item.GetTransform().EulerAngles(), Vector3(0, 0, 90));
    ExpectNear(item.GetTransform().LossyScale(), Vector3(2, 2, 2));

    item.GetTransform().SetParent(&a.GetTransform(), false);
    // The local position worked out under B, (100 + 20, 70 - 10), is kept as it stands, so this
    // time the item moves in the world.
    ExpectNear(item.GetTransform().LocalPosition(), Vector3(120, 60, 0));
    EXPECT_EQ(item.GetTransform().SiblingIndex(), 0u);
}

TEST(RectTransform, NonFiniteValuesAreRefusedWithTheObjectNamed) {
    UiTest::Stage stage;
    RuntimeTest::LogCapture log;
    auto& o = GameObject::Create("Badge");
    RectTransform& t = o.GetTransform();
    t.SetSizeDelta({50, 60});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One bad component refuses the whole value: the valid 10 is not taken over either, and the
    // size stays 50 x 60.
    t.SetSizeDelta({nan, 10});
    t.SetAnchoredPosition({0, std::numeric_limits<float>::infinity()});
    t.SetLocalScale({nan, 1, 1});
    EXPECT_EQ(t.SizeDelta(), Vector2(50, 60));
    EXPECT_EQ(t.AnchoredPosition(), Vector2(0, 0));
    EXPECT_EQ(t.LocalScale(), Vector3(1, 1, 1));
    // One error for each refused call; the valid size set first logs nothing.
    EXPECT_EQ(log.ErrorCount(), 3);
    EXPECT_TRUE(log.AnyErrorContains("'Badge'"));
}

TEST(RectTransform, KeptWorldRotationsFollowEveryAncestorAndStillPlacementsChangeNothing) {
    UiTest::Stage stage;
    auto& top = GameObject::Create("Top");
    auto& middle = GameObject::Create("Middle", &top);
    auto& leaf = GameObject::Create("Leaf", &middle);
    auto& other = GameObject::Create("Other");
    middle.GetTransform().SetLocalEulerAngles({0, 0, 20});
    leaf.GetTransform().SetLocalEulerAngles({0, 0, 5});
    // This first read matters: it gives the leaf a world rotation that the changes below could
    // leave out of date.
    ExpectNear(leaf.GetTransform().EulerAngles(), Vector3(0, 0, 25));
    // Read once, then changed two levels up, on another branch, and by a move under another parent.
    top.GetTransform().SetLocalEulerAngles({0, 0, 30});
    // 30 + 20 + 5, with the change made two levels above the leaf.
    ExpectNear(leaf.GetTransform().EulerAngles(), Vector3(0, 0, 55));
    other.GetTransform().SetLocalEulerAngles({0, 0, 100});
    ExpectNear(leaf.GetTransform().EulerAngles(), Vector3(0, 0, 55));
    leaf.SetParent(&other);
    // This way of changing parent keeps the local angle, so the leaf's 5 now adds to the other
    // object's 100.
    ExpectNear(leaf.GetTransform().EulerAngles(), Vector3(0, 0, 105));
    leaf.GetTransform().SetRotation(Quaternion::Euler(0, 0, 10));
    // The world angle asked for is 10 under a parent at 100, so the local one is -90, read back as
    // 270.
    ExpectNear(leaf.GetTransform().LocalEulerAngles(), Vector3(0, 0, 270));

    // Placed again where it is, an object and its subtree keep their versions (kept vertices stay).
    other.GetTransform().SetLocalPosition({40, 30, 2});
    const std::uint64_t otherVersion = other.GetTransform().Version();
    const std::uint64_t leafVersion = leaf.GetTransform().Version();
    other.GetTransform().SetLocalPosition({40, 30, 2});
    other.GetTransform().SetPosition(other.GetTransform().Position());
    // 460 is 100 plus a full turn, the rotation it already has, so it must not count as a change.
    other.GetTransform().SetLocalEulerAngles({0, 0, 460});
    EXPECT_EQ(other.GetTransform().Version(), otherVersion);
    EXPECT_EQ(leaf.GetTransform().Version(), leafVersion);
    other.GetTransform().SetLocalPosition({40, 31, 2});
    // The leaf itself was not touched; its version changes because its parent moved.
    EXPECT_NE(leaf.GetTransform().Version(), leafVersion);
    EXPECT_NE(leaf.GetTransform().Version(), other.GetTransform().Version()) << "no number is handed out twice";
}
