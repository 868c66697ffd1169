/*
 * Checks the helpers that format numbers, compute rectangles, place scroll content and animate
 * scene objects. The first three tests run plain functions over tables of cases. The others share
 * a fixture with a root object called "Fan", a recording debug service and a manual clock that
 * moves 125 ms a frame, so the value of an animation after a given number of frames can be worked
 * out by hand.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "foundation/support/RecordingDebug.h"
#include "foundation/support/ScopedServices.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/ManualClock.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/ScrollRect.h"
#include "ui/extensions/GeometryExtensions.h"
#include "ui/extensions/NumberExtensions.h"
#include "ui/extensions/SceneObjectExtensions.h"
#include "ui/extensions/ScrollViewExtensions.h"
#include "ui/extensions/ToStringExtensions.h"
#include "ui/extensions/TransformExtensions.h"

namespace {

using namespace Runtime;

TEST(NumberExtensionsTest, MillisecondsTruncateTowardZeroAndOverflowGivesTheSmallestInt) {
    struct Case {
        float seconds;
        std::int32_t milliseconds;
    };
    const std::int32_t smallest = std::numeric_limits<std::int32_t>::min();
    // 1.9999 gives 1999 and -0.0015 gives -1, so nothing is rounded away from zero. 2,000,000
    // seconds still fit, as 2,000,000,000 is below the limit of 2,147,483,647, but 3,000,000
    // seconds do not. A plain cast of a value out of range, an infinity or a NaN is undefined in
    // C++, so the smallest int is a result the helper has to produce itself.
    const Case cases[] = {{0.25f, 250},
                          {1.9999f, 1999},
                          {0, 0},
                          {-0.0015f, -1},
                          {-1.9999f, -1999},
                          {2000000.0f, 2000000000},
                          {std::numeric_limits<float>::infinity(), smallest},
                          {-std::numeric_limits<float>::infinity(), smallest},
                          {std::numeric_limits<float>::quiet_NaN(), smallest},
                          {3e6f, smallest}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(NumberExtensions::ToMilliseconds(c.seconds), c.milliseconds);
    }
}

TEST(ToStringExtensionsTest, ShortAmountsWithSuffixesAndDollarAmountsWithSeparators) {
    struct Case {
        float value;
        const char* text;
    };
    // Values are cut to two decimals with trailing zeros dropped: 2345678 is 2.345678 million and
    // becomes "2.35m", while 1e9 becomes "1b". The suffix is chosen before rounding, which is why
    // 999999 gives "1000k" and not "1m". Negative amounts are not shortened.
    const Case cases[] = {{999, "999"},       {1500, "1.5k"},  {2345678, "2.35m"}, {1e9f, "1b"},
                          {0, "0"},           {12.345f, "12.35"}, {1000, "1k"},    {999999, "1000k"},
                          {-1500, "-1500"},   {0.004f, "0"},   {2.5e9f, "2.5b"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ToStringExtensions::ToStringSI(c.value), c.text);
        EXPECT_EQ(ToStringExtensions::ToStringSIC(c.value), std::string("$") + c.text);
    }
    // The explicit types pick the integer overloads. 4,000,000,000 is above the largest signed
    // 32-bit value and must still be shown as positive.
    EXPECT_EQ(ToStringExtensions::ToStringSI(std::int32_t{1500}), "1.5k");
    EXPECT_EQ(ToStringExtensions::ToStringSIC(std::uint32_t{4000000000u}), "$4b");

    EXPECT_EQ(ToStringExtensions::ToStringC(std::int32_t{0}), "$0");
    EXPECT_EQ(ToStringExtensions::ToStringC(std::int32_t{999}), "$999");
    EXPECT_EQ(ToStringExtensions::ToStringC(std::int32_t{1234567}), "$1,234,567");
    // The dollar sign comes before the minus.
    EXPECT_EQ(ToStringExtensions::ToStringC(std::int32_t{-1000}), "$-1,000");
    // The smallest int has no positive counterpart in 32 bits, so code that negated it before
    // adding the separators would overflow.
    EXPECT_EQ(ToStringExtensions::ToStringC(std::numeric_limits<std::int32_t>::min()), "$-2,147,483,648");
    // Fractions are cut off toward zero, not rounded: 1999.99 gives 1,999 and -2.7 gives -2.
    EXPECT_EQ(ToStringExtensions::ToStringC(1999.99f), "$1,999");
    EXPECT_EQ(ToStringExtensions::ToStringC(-2.7f), "$-2");
    EXPECT_EQ(ToStringExtensions::ToStringC(std::uint32_t{4294967295u}), "$-1");
}

TEST(GeometryExtensionsTest, UnionIsTheOverlapOrTheZeroRectangle) {
    struct Case {
        Runtime::Rect a, b, overlap;
    };
    // In the first case the overlap runs from 5 to 10 on both axes, so it is 5 wide and 5 high.
    // Rectangles that only touch, as in the third case, keep their position and height with a
    // width of 0. Rectangles that are apart give zeros throughout, even if they overlap on one
    // axis.
    const Case cases[] = {{{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
                          {{0, 0, 10, 10}, {20, 0, 5, 5}, {0, 0, 0, 0}},
                          {{0, 0, 10, 10}, {10, 2, 5, 5}, {10, 2, 0, 5}},
                          {{0, 0, 10, 10}, {2, 2, 3, 3}, {2, 2, 3, 3}},
                          {{0, 0, 10, 10}, {2, -20, 3, 3}, {0, 0, 0, 0}}};
    for (const Case& c : cases) {
        const Runtime::Rect u = GeometryExtensions::Union(c.a, c.b);
        EXPECT_EQ(u.x, c.overlap.x);
        EXPECT_EQ(u.y, c.overlap.y);
        EXPECT_EQ(u.width, c.overlap.width);
        EXPECT_EQ(u.height, c.overlap.height);
    }
    EXPECT_EQ(GeometryExtensions::Area(GeometryExtensions::Union({0, 0, 10, 10}, {5, 5, 10, 10})), 25);
}

class ExtensionSceneTest : public ::testing::Test {
protected:
    ExtensionSceneTest() {
        services.container->AddService<IDebug>(debug);
        loop.Scenes().CreateScene("Test");
        // 0.125 is exact in binary, so four frames add up to exactly half a second and the final
        // values can be compared without a tolerance.
        loop.GetManualClock().SetStep(std::chrono::milliseconds(125));
        root = &GameObject::Create("Fan");
        root->GetTransform().SetSizeDelta({1000, 1000});
    }
    GameObject& Card(const char* name, Vector2 position, Vector2 size = {100, 150}) {
        auto& card = GameObject::Create(name, root);
        card.GetTransform().SetSizeDelta(size);
        card.GetTransform().SetAnchoredPosition(position);
        return card;
    }

    // Members are destroyed in reverse order, so with this one first the services outlive the
    // loop.
    TestSupport::ScopedServices services;
    std::shared_ptr<TestSupport::RecordingDebug> debug = std::make_shared<TestSupport::RecordingDebug>();
    FrameLoop loop;
    GameObject* root = nullptr;
};

TEST_F(ExtensionSceneTest, CardsOverlapInTheFansSpaceAndTouchingDoesNotCount) {
    // The fan is moved and scaled: its position is not subtracted, its scale is undone.
    root->GetTransform().SetPosition({500, 300, 0});
    root->GetTransform().SetLocalScale({2, 2, 1});
    // Each card is 100 wide around its centre. Across the fan, a covers -50 to 50, b covers 10 to
    // 110 and c covers 50 to 150. So a and b share 40, while a and c meet only at the edge.
    auto& a = Card("a", {0, 0});
    auto& b = Card("b", {60, 0});
    auto& c = Card("c", {100, 0});
    const RectTransform& fan = root->GetTransform();
    const Runtime::Rect ra = GeometryExtensions::GetRectInLocalCoords(a.GetTransform(), fan);
    EXPECT_NEAR(ra.width, 100, 1e-3f);
    EXPECT_NEAR(ra.height, 150, 1e-3f);
    EXPECT_NEAR(ra.x, 250 - 50, 1e-3f) << "world x 500 - 100, halved";
    // As points the fan's position (500, 300) is taken off too, before the scale is undone.
    const Runtime::Rect pa = GeometryExtensions::RectInLocalPoints(a.GetTransform(), fan);
    EXPECT_NEAR(pa.x, ra.x - 250, 1e-3f);
    EXPECT_NEAR(pa.y, ra.y - 150, 1e-3f);
    EXPECT_NEAR(pa.width, ra.width, 1e-3f);
    EXPECT_NEAR(pa.height, ra.height, 1e-3f);
    EXPECT_TRUE(GeometryExtensions::Intersects(a.GetTransform(), b.GetTransform(), fan));
    EXPECT_FALSE(GeometryExtensions::Intersects(a.GetTransform(), c.GetTransform(), fan));
    // The first argument is a rectangle already in the fan's space, so it must come from
    // GetRectInLocalCoords with the same fan. One from RectInLocalPoints would be shifted by the
    // fan's position.
    const Runtime::Rect overlap = GeometryExtensions::Intersection(ra, b.GetTransform(), fan);
    EXPECT_NEAR(overlap.width, 40, 1e-3f);
    // The tolerance is wider here because multiplying by 150 enlarges the small error in the
    // width.
    EXPECT_NEAR(GeometryExtensions::Area(overlap), 40 * 150, 1e-2f);
    EXPECT_FALSE(GeometryExtensions::Intersects(ra, c.GetTransform(), fan));
}

TEST_F(ExtensionSceneTest, HorizontalOffsetsClampAndCentreOnAChild) {
    auto& view = GameObject::Create("Scroll");
    view.GetTransform().SetSizeDelta({400, 100});
    auto& content = GameObject::Create("Content", &view);
    content.GetTransform().SetSizeDelta({1400, 100});
    auto& scroll = view.AddComponent<ScrollRect>();
    scroll.SetContent(&content.GetTransform());
    scroll.SetMovementType(ScrollRect::MovementType::Clamped);
    loop.RunFrames(1);

    struct Case {
        float x, normalised;
    };
    // The content is 1400 wide and the view 400, which leaves 1000 to scroll. An offset of 500 is
    // therefore 0.5, and 5000 and -300 stop at the two ends.
    const Case cases[] = {{500, 0.5f}, {0, 0}, {1000, 1}, {5000, 1}, {-300, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        UIExtensions::SetHorizontalOffset(scroll, c.x);
        EXPECT_NEAR(scroll.HorizontalNormalizedPosition(), c.normalised, 1e-4f);
    }
    // Half of the view is subtracted before dividing: (700 - 200) / 1000 is 0.5, and (-800 - 200)
    // / 1000 is -1. This function only computes; CenterOnHorizontalPosition below also moves the
    // content.
    EXPECT_FLOAT_EQ(UIExtensions::HorizontalOffsetForCenter(scroll, 700), 0.5f);
    EXPECT_FLOAT_EQ(UIExtensions::HorizontalOffsetForCenter(scroll, -800), -1.0f) << "not clamped";
    UIExtensions::CenterOnHorizontalPosition(scroll, 700);
    EXPECT_NEAR(scroll.HorizontalNormalizedPosition(), 0.5f, 1e-4f);

    // Content no wider than the viewport has nothing to scroll rather than a division by zero.
    content.GetTransform().SetSizeDelta({400, 100});
    UIExtensions::SetHorizontalOffset(scroll, 100);
    EXPECT_FLOAT_EQ(scroll.HorizontalNormalizedPosition(), 0);
    EXPECT_FLOAT_EQ(UIExtensions::HorizontalOffsetForCenter(scroll, 100), 0);

    // This object is not inside the content, so there is no position to scroll to. The helper
    // reports that through the debug service that the fixture registered, and does not throw.
    auto& stranger = GameObject::Create("Stranger");
    UIExtensions::CenterOnChild(scroll, stranger.GetTransform());
    const auto errors = debug->Of(TestSupport::RecordingDebug::Level::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text, "Invalid child object specified");
}

TEST_F(ExtensionSceneTest, CentreAndSwitchBetweenRectangles) {
    auto& a = Card("a", {120, -40});
    // The holder gives b a different parent from a, so copying the anchored position of a would
    // put b in the wrong place. Seen from the holder at (-200, 100), the point (120, -40) is (320,
    // -140).
    auto& holder = GameObject::Create("Holder", root);
    holder.GetTransform().SetSizeDelta({300, 300});
    holder.GetTransform().SetAnchoredPosition({-200, 100});
    auto& b = GameObject::Create("b", &holder);
    b.GetTransform().SetSizeDelta({50, 50});
    // The pivot sits in the middle: the local centre is the anchored position for a centred anchor.
    const Vector2 centre = UIExtensions::LocalCenter(a.GetTransform());
    EXPECT_NEAR(centre.x, 120, 1e-3f);
    EXPECT_NEAR(centre.y, -40, 1e-3f);
    // The anchored position that puts b on a: moving b there lines their world positions up.
    const Vector2 onA = UIExtensions::switchToRectTransform(a.GetTransform(), b.GetTransform());
    b.GetTransform().SetAnchoredPosition(onA);
    EXPECT_NEAR(b.GetTransform().Position().x, a.GetTransform().Position().x, 1e-3f);
    EXPECT_NEAR(b.GetTransform().Position().y, a.GetTransform().Position().y, 1e-3f);
}

TEST_F(ExtensionSceneTest, ScaleFadeAndColourAnimationsReachTheirEnds) {
    auto& card = Card("card", {0, 0});
    auto& image = card.AddComponent<Image>();
    image.SetColor(Color(1, 1, 1, 1));
    TransformExtensions::ScaleTo(card.GetTransform(), Vector3(0.5f, 0.5f, 0.5f), 0.5f, Ease::Linear);
    SceneObjectExtensions::FadeTo(card, 0.25f, 0.5f, Ease::Linear);
    // Two frames are 0.25 of 0.5 seconds, half of the way. The scale goes from 1 to 0.5 and is at
    // 0.75; the alpha goes from 1 to 0.25 and is at 0.625.
    loop.RunFrames(2);
    EXPECT_NEAR(card.GetTransform().LocalScale().x, 0.75f, 1e-5f);
    EXPECT_NEAR(image.GetColor().a, 0.625f, 1e-5f);
    loop.RunFrames(2);
    // The comparison is exact because an animation has to finish on its end value, not merely
    // close to it.
    EXPECT_EQ(card.GetTransform().LocalScale(), Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_FLOAT_EQ(image.GetColor().a, 0.25f);

    // From: the given value at once, back to the current one.
    SceneObjectExtensions::ScaleFrom(card, 2.0f, 0.5f, Ease::Linear);
    SceneObjectExtensions::ColorFrom(card, Color(1, 0, 0, 1), 0.5f, Ease::Linear);
    // No frame has run since the calls, so the start values must be set by the calls themselves.
    // Otherwise the old look would flash up for a frame.
    EXPECT_EQ(card.GetTransform().LocalScale(), Vector3(2, 2, 2));
    EXPECT_EQ(image.GetColor(), Color(1, 0, 0, 1));
    loop.RunFrames(4);
    EXPECT_EQ(card.GetTransform().LocalScale(), Vector3(0.5f, 0.5f, 0.5f));
    // The way back leads to the colour the image had at the call, including the alpha of 0.25 left
    // by the earlier fade.
    EXPECT_EQ(image.GetColor(), Color(1, 1, 1, 0.25f));

    // A canvas group takes the fade when there is one; an object with nothing to fade is logged.
    auto& group = card.AddComponent<CanvasGroup>();
    // The image is still on the card, and its alpha has to stay at 0.25. Fading both would make
    // the card fade twice over.
    SceneObjectExtensions::FadeTo(card, 0, 0.25f, Ease::Linear);
    loop.RunFrames(2);
    EXPECT_FLOAT_EQ(group.Alpha(), 0);
    EXPECT_FLOAT_EQ(image.GetColor().a, 0.25f);
    auto& bare = Card("bare", {0, 0});
    // The capture has to exist before the call. This error goes to the platform log, not to the
    // recording debug service used for the scroll view.
    TestSupport::CapturedPlatformLog log;
    // There is neither an image nor a canvas group to animate, so the returned animation is
    // inactive and the error names the object.
    EXPECT_FALSE(SceneObjectExtensions::FadeTo(bare, 0, 1, Ease::Linear).IsActive());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("'bare'"), std::string::npos);
}

}  // namespace
