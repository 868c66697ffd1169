/*
 * Checks that layout groups place their children where the numbers say, lay out again when
 * something relevant to them changes, and cope with sizes that are not usable numbers. The usual
 * path is to build objects on a Stage, change something, let stage.loop run a frame and compare
 * where the children ended up. Positions come from Placed, so x and y count from the parent's
 * top-left corner. LayoutRebuilder::RebuildCount() and the counter in the custom group tell a
 * frame that laid out from one that did not, so the earlier figure has to be read just before the
 * change or idle frames under test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "LayoutTestSupport.h"
#include "core/LogCapture.h"
#include "runtime/platform/Screen.h"
#include "runtime/ui/ContentSizeFitter.h"
#include "runtime/ui/GridLayoutGroup.h"
#include "runtime/ui/HorizontalLayoutGroup.h"
#include "runtime/ui/LayoutRebuilder.h"
#include "runtime/ui/LayoutUtility.h"
#include "runtime/ui/VerticalLayoutGroup.h"

using namespace Runtime;
using LayoutTest::ExpectRect;
using LayoutTest::Placed;

namespace {

// A row of fixed 50 x 20 cells, 10 apart: the usual subject of these tests.
struct Row {
    // The group neither sizes nor stretches the cells, so they keep their 50 x 20 and pack from
    // the left: cell i lands at i * (50 + 10), giving 0, 60, 120 for the default three.
    explicit Row(LayoutTest::Stage& stage, int cells = 3) : object(stage.Panel("Row", {400, 100})) {
        group = &object.AddComponent<HorizontalLayoutGroup>();
        group->SetChildControlWidth(false);
        group->SetChildControlHeight(false);
        group->SetChildForceExpandWidth(false);
        group->SetChildForceExpandHeight(false);
        group->SetSpacing(10);
        for (int i = 0; i < cells; ++i) Add(stage, "Cell" + std::to_string(i));
    }
    // Passing the row as parent matters, since Panel would otherwise put the cell straight under
    // the canvas.
    GameObject& Add(LayoutTest::Stage& stage, const std::string& name) { return stage.Panel(name, {50, 20}, &object); }
    // The index is the sibling index, not the number in the cell's name. It shifts when children
    // are reordered or destroyed, and a deactivated child still holds its place in it.
    float X(std::size_t i) const { return Placed(object.GetTransform().GetChild(i)).x; }

    GameObject& object;
    HorizontalLayoutGroup* group;
};

// A hand of cards, each a step to the right of the last and a little lower: a layout of the game's own
// kind, through the hooks every layout group has.
class FanLayoutGroup : public LayoutGroup {
public:
    // The empty case is split off because size() is unsigned, and taking 1 from 0 would wrap to a
    // huge count. The 60 is the width of the cards the test makes, so three of them need 40 * 2 +
    // 60 = 140.
    void CalculateLayoutInputHorizontal() override {
        ++calculations;
        const float width = RectChildren().empty() ? 0 : step * static_cast<float>(RectChildren().size() - 1) + 60;
        SetLayoutInputForAxis(width, width, 0, Axis::Horizontal);
    }
    // Takes the lowest reach of the cards rather than that of the last one, so a tall early card
    // still counts. Three cards 90 high give 90, 95 and 100, hence 100.
    void CalculateLayoutInputVertical() override {
        float height = 0;
        for (std::size_t i = 0; i < RectChildren().size(); ++i)
            height = std::max(height, RectChildren()[i]->GetRect().height + drop * static_cast<float>(i));
        SetLayoutInputForAxis(height, height, 0, Axis::Vertical);
    }
    // Counts the attempt before it can throw, so a failed layout shows in the counter too; the
    // test relies on this to see whether a failure is tried again.
    void SetLayoutHorizontal() override {
        ++layouts;
        if (fail) throw std::runtime_error("the fan is broken");
        for (std::size_t i = 0; i < RectChildren().size(); ++i)
            SetChildAlongAxis(*RectChildren()[i], Axis::Horizontal, step * static_cast<float>(i));
    }
    // Ignores the fail flag, so the vertical pass can still be checked after the horizontal one
    // has thrown.
    void SetLayoutVertical() override {
        for (std::size_t i = 0; i < RectChildren().size(); ++i)
            SetChildAlongAxis(*RectChildren()[i], Axis::Vertical, drop * static_cast<float>(i));
    }

    // These are plain fields: writing to them tells the rebuilder nothing, and a test has to cause
    // a layout some other way, such as by adding a card.
    float step = 40;
    float drop = 5;
    bool fail = false;
    int calculations = 0;
    int layouts = 0;
};

// An element whose sizes are not numbers, and that insists on them.
class BrokenElement : public Component, public ILayoutElement {
public:
    float PreferredWidth() const override { return std::numeric_limits<float>::quiet_NaN(); }
    float FlexibleWidth() const override { return std::numeric_limits<float>::quiet_NaN(); }
    float MinHeight() const override { return std::numeric_limits<float>::infinity(); }
    // Higher than the 2 used in the priority test, so these values would win there if they were
    // counted as opinions.
    int LayoutPriority() const override { return 5; }
};

}  // namespace

TEST(LayoutRebuild, AFrameWithoutChangesLaysOutNothing) {
    LayoutTest::Stage stage;
    Row row(stage);
    stage.loop.RunFrames(1);
    const auto afterFirst = LayoutRebuilder::RebuildCount();
    // Adding the group, its five settings and the three cells all come down to a single rebuild.
    EXPECT_EQ(afterFirst, 1u);
    stage.loop.RunFrames(3);
    EXPECT_EQ(LayoutRebuilder::RebuildCount(), afterFirst);

    // Moving the group or a child by hand, or setting what is already set, is no change to its layout.
    row.object.GetTransform().SetAnchoredPosition({30, 40});
    row.object.GetTransform().GetChild(0).SetLocalEulerAngles({0, 0, 15});
    row.group->SetSpacing(10);
    stage.loop.RunFrames(1);
    EXPECT_EQ(LayoutRebuilder::RebuildCount(), afterFirst);

    row.group->SetSpacing(20);
    // Two frames run but the count may rise by one: the second finds nothing left to do.
    stage.loop.RunFrames(2);
    EXPECT_EQ(LayoutRebuilder::RebuildCount(), afterFirst + 1);
    // Two cells and two gaps come before the third cell: 2 * (50 + 20) = 140.
    EXPECT_FLOAT_EQ(row.X(2), 140);
}

// Every step gets exactly one frame, so a layout put off to the next frame would fail. The steps
// build on each other, and the traces stay in scope to the end, so a late failure lists the
// earlier labels as well; the latest one names the step.
TEST(LayoutRebuild, ChangedChildrenAreLaidOutInTheSameFrame) {
    LayoutTest::Stage stage;
    Row row(stage);
    stage.loop.RunFrames(1);
    RectTransform& t = row.object.GetTransform();

    SCOPED_TRACE("added");
    GameObject& added = row.Add(stage, "Added");
    stage.loop.RunFrames(1);
    EXPECT_FLOAT_EQ(Placed(added.GetTransform()).x, 180);

    SCOPED_TRACE("deactivated and activated");
    t.GetChild(0).GetGameObject().SetActive(false);
    stage.loop.RunFrames(1);
    // The deactivated cell keeps index 0 but takes no room, so index 1 moves to the left edge and
    // the added cell from 180 to 120.
    EXPECT_FLOAT_EQ(row.X(1), 0);
    EXPECT_FLOAT_EQ(Placed(added.GetTransform()).x, 120);
    t.GetChild(0).GetGameObject().SetActive(true);
    stage.loop.RunFrames(1);
    EXPECT_FLOAT_EQ(row.X(1), 60);

    SCOPED_TRACE("reordered");
    added.GetTransform().SetAsFirstSibling();
    stage.loop.RunFrames(1);
    EXPECT_FLOAT_EQ(Placed(added.GetTransform()).x, 0);
    // The new cell now leads, so index 3 is the last of the original three.
    EXPECT_FLOAT_EQ(row.X(3), 180);

    SCOPED_TRACE("resized");
    added.GetTransform().SetSizeDelta({100, 20});
    stage.loop.RunFrames(1);
    // The leading cell is 100 wide now, and 100 + 10 puts the next at 110.
    EXPECT_FLOAT_EQ(row.X(1), 110);

    SCOPED_TRACE("destroyed");
    Destroy(added);
    stage.loop.RunFrames(1);
    // With the added cell gone the indices are those of the first three cells again.
    EXPECT_FLOAT_EQ(row.X(0), 0);
    EXPECT_FLOAT_EQ(row.X(2), 120);

    SCOPED_TRACE("moved to another parent");
    auto& elsewhere = stage.Panel("Elsewhere", {100, 100});
    t.GetChild(0).GetGameObject().SetParent(&elsewhere);
    stage.loop.RunFrames(1);
    // Two cells remain in the row, and the one now at index 1 has closed up from 120 to 60.
    EXPECT_FLOAT_EQ(row.X(1), 60);
}

TEST(LayoutRebuild, AnIgnoredChildIsNeitherPlacedNorWatched) {
    LayoutTest::Stage stage;
    Row row(stage);
    stage.loop.RunFrames(1);
    RectTransform& middle = row.object.GetTransform().GetChild(1);
    auto& element = middle.GetGameObject().AddComponent<LayoutElement>();
    element.SetIgnoreLayout(true);
    stage.loop.RunFrames(1);
    // The last cell closes up as if the middle one were not there, so both now sit at 60 and
    // overlap.
    EXPECT_FLOAT_EQ(row.X(2), 60);
    EXPECT_FLOAT_EQ(row.X(1), 60);  // left where it was

    const auto count = LayoutRebuilder::RebuildCount();
    middle.SetSizeDelta({300, 300});
    middle.SetPivot({0, 0});
    stage.loop.RunFrames(1);
    EXPECT_EQ(LayoutRebuilder::RebuildCount(), count);

    // A disabled element no longer asks to be ignored, so the middle cell is back in the row with
    // its new width: 60 + 300 + 10 = 370 for the one after it.
    element.SetEnabled(false);
    stage.loop.RunFrames(1);
    EXPECT_FLOAT_EQ(row.X(2), 370);
}

TEST(LayoutRebuild, ADisabledGroupLeavesItsChildrenAloneUntilEnabled) {
    LayoutTest::Stage stage;
    Row row(stage);
    stage.loop.RunFrames(1);
    row.group->SetEnabled(false);
    // Read after disabling, so that whatever the switch itself causes is not held against the
    // changes below.
    const auto count = LayoutRebuilder::RebuildCount();

    // Tweened by hand, and changed in ways that would lay an enabled group out again.
    RectTransform& first = row.object.GetTransform().GetChild(0);
    first.SetAnchoredPosition(first.AnchoredPosition() + Vector2(0, 35));
    row.object.GetTransform().GetChild(2).GetGameObject().SetActive(false);
    row.group->SetSpacing(30);
    GameObject& added = row.Add(stage, "Added");
    added.GetTransform().SetAnchoredPosition({-150, 0});
    stage.loop.RunFrames(3);
    EXPECT_EQ(LayoutRebuilder::RebuildCount(), count);
    // The position was raised by 35 with y upwards, while Placed measures y downwards, hence -35.
    ExpectRect(Placed(first), {0, -35, 50, 20});
    EXPECT_FLOAT_EQ(row.X(1), 60);
    // Where its own anchors and position put it: 150 left of the centre of the 400-wide row.
    EXPECT_FLOAT_EQ(Placed(added.GetTransform()).x, 25);

    row.group->SetEnabled(true);
    stage.loop.RunFrames(1);
    ExpectRect(Placed(first), {0, 0, 50, 20});
    // The spacing set while disabled takes effect now: 50 + 30 = 80. The deactivated third cell is
    // skipped, so the added one follows at 160.
    EXPECT_FLOAT_EQ(row.X(1), 80);
    EXPECT_FLOAT_EQ(Placed(added.GetTransform()).x, 160);
}

TEST(LayoutRebuild, AStretchedGroupFollowsTheScreenSizeInTheSameFrame) {
    LayoutTest::Stage stage;
    auto& bar = stage.Panel("Bar", {0, 100});
    // Anchored to both sides with a width of 0 added, the bar is exactly as wide as the canvas and
    // changes with it.
    bar.GetTransform().SetAnchors({0, 0.5f}, {1, 0.5f});
    auto& row = bar.AddComponent<HorizontalLayoutGroup>();
    row.SetChildForceExpandHeight(false);
    for (int i = 0; i < 3; ++i) stage.Panel("Cell", {10, 10}, &bar);
    stage.loop.RunFrames(1);
    const float wide = stage.canvas.GetTransform().GetRect().width;
    EXPECT_FLOAT_EQ(Placed(bar.GetTransform().GetChild(2)).x, wide * 2 / 3);

    Screen::SetSize(960, 540);
    stage.loop.RunFrames(1);
    const float landscape = stage.canvas.GetTransform().GetRect().width;
    // Guards the checks below: if the canvas had kept its width, they would pass without the group
    // having followed anything.
    ASSERT_NE(landscape, wide);
    EXPECT_NEAR(Placed(bar.GetTransform().GetChild(2)).x, landscape * 2 / 3, 1e-3f);
    EXPECT_NEAR(Placed(bar.GetTransform().GetChild(2)).width, landscape / 3, 1e-3f);
}

TEST(LayoutRebuild, ACustomLayoutGroupWorksThroughTheHooks) {
    LayoutTest::Stage stage;
    auto& hand = stage.Panel("Hand", {10, 10});
    auto& fan = hand.AddComponent<FanLayoutGroup>();
    auto& fitter = hand.AddComponent<ContentSizeFitter>();
    fitter.SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter.SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    for (int i = 0; i < 3; ++i) stage.Panel("Card", {60, 90}, &hand);
    stage.loop.RunFrames(1);
    // The hand started at 10 x 10, so this size can only come from the fitter reading the group's
    // figures: 40 * 2 + 60 across and 90 + 5 * 2 down.
    EXPECT_EQ(hand.GetTransform().GetRect().Size(), Vector2(140, 100));
    ExpectRect(Placed(hand.GetTransform().GetChild(2)), {80, 10, 60, 90});
    const int layouts = fan.layouts;

    stage.loop.RunFrames(2);
    EXPECT_EQ(fan.layouts, layouts);

    stage.Panel("Card", {60, 90}, &hand);
    stage.loop.RunFrames(1);
    // One more layout and no second, although the fitter resizes the hand in the same frame.
    EXPECT_EQ(fan.layouts, layouts + 1);
    // A fourth card adds one step and one drop: 40 * 3 + 60 = 180 and 90 + 5 * 3 = 105.
    EXPECT_EQ(hand.GetTransform().GetRect().Size(), Vector2(180, 105));
    ExpectRect(Placed(hand.GetTransform().GetChild(3)), {120, 15, 60, 90});

    SCOPED_TRACE("a failing layout");
    RuntimeTest::LogCapture log;
    fan.fail = true;
    fan.step = 10;
    // The new card is what brings on the layout that throws.
    stage.Panel("Card", {60, 90}, &hand);
    stage.loop.RunFrames(1);
    EXPECT_TRUE(log.AnyErrorContains("SetLayoutHorizontal on 'Hand' threw")) << log.Dump();
    // The heights are still laid out, and the next frame tries no more than a frame without changes.
    EXPECT_FLOAT_EQ(Placed(hand.GetTransform().GetChild(4)).y, 20);
    // Already includes the attempt that threw, so a retry in either of the next two frames would
    // push the counter past it.
    const int failed = fan.layouts;
    stage.loop.RunFrames(2);
    EXPECT_EQ(fan.layouts, failed);
}

TEST(LayoutRebuild, ForcedRebuildsLayOutAtOnceAndDestroyedGroupsAreForgotten) {
    LayoutTest::Stage stage;
    Row row(stage);
    // No frame has run yet; the positions checked next come from this call alone.
    LayoutRebuilder::ForceRebuildLayoutImmediate(row.object.GetTransform());
    EXPECT_FLOAT_EQ(row.X(2), 120);

    // Destroyed with work pending, in the middle of a frame's changes.
    row.group->SetSpacing(30);
    Row other(stage);
    // The spacing change has just left this row waiting for a layout. Its members must not be used
    // from here on, as they refer to destroyed objects.
    Destroy(row.object);
    other.Add(stage, "Extra");
    stage.loop.RunFrames(2);
    EXPECT_FLOAT_EQ(other.X(3), 180);
    // Removes the group but leaves its object and cells. Index 3 below is "Extra", which stays at
    // 180; "Late" sits at index 4.
    Destroy(other.group);
    other.Add(stage, "Late");
    stage.loop.RunFrames(1);
    EXPECT_FLOAT_EQ(other.X(3), 180);
}

TEST(LayoutRebuild, TheHighestPriorityWithAnOpinionDecides) {
    LayoutTest::Stage stage;
    auto& object = stage.Panel("Sized", {10, 10});
    const RectTransform& t = object.GetTransform();
    // The numbers follow the order of Sizes: minimum, preferred and flexible width, then the same
    // for height.
    auto& low = LayoutTest::Stage::Element(object, {10, 50, 2, -1, -1, -1});
    auto& high = LayoutTest::Stage::Element(object, {-1, 30, -1, -1, -1, -1});
    auto& equal = LayoutTest::Stage::Element(object, {-1, 40, -1, -1, -1, -1});
    // Both rank above the first element, whose preferred width of 50 therefore loses although it
    // is the largest. Between the two equals the larger value wins, 40 over 30.
    high.SetLayoutPriority(2);
    equal.SetLayoutPriority(2);
    object.AddComponent<BrokenElement>();
    const ILayoutElement* source = nullptr;
    EXPECT_FLOAT_EQ(LayoutUtility::GetLayoutProperty(t, [](const ILayoutElement& e) { return e.PreferredWidth(); }, 0,
                                                     &source),
                    40);
    EXPECT_EQ(source, &equal);
    // No higher element has an opinion on these; the broken one's are not numbers and count as none.
    EXPECT_FLOAT_EQ(LayoutUtility::GetMinWidth(t), 10);
    EXPECT_FLOAT_EQ(LayoutUtility::GetFlexibleWidth(t), 2);
    EXPECT_FLOAT_EQ(LayoutUtility::GetMinHeight(t), 0);
    // A preferred width is never reported below the minimum: the preferred 40 gives way to 60
    // here, and returns once the element is disabled.
    low.SetMinWidth(60);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(t), 60);
    low.SetEnabled(false);
    EXPECT_FLOAT_EQ(LayoutUtility::GetMinWidth(t), 0);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(t), 40);
}

TEST(LayoutRebuild, BadSizesAreRefusedOrClampedAndLogged) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    LayoutTest::Stage stage;
    auto& panel = stage.Panel("Grid", {400, 300});
    auto& grid = panel.AddComponent<GridLayoutGroup>();
    auto& element = LayoutTest::Stage::Element(stage.Panel("Cell", {10, 10}, &panel), {-1, 70, -1, -1, -1, -1});
    auto& columnObject = stage.Panel("Column", {400, 300});
    auto& column = columnObject.AddComponent<VerticalLayoutGroup>();

    // One row of the table: act makes a single bad call, and holds tells whether the value left
    // behind is the right one.
    struct Case {
        const char* name;
        std::function<void()> act;
        std::function<bool()> holds;
    };
    // The rows run in order on shared objects and some lean on earlier ones: the cell size that is
    // not a number must leave the (0, 30) of the row before it. Negative lengths are raised to 0
    // and a count of 0 to 1, while values that are not finite leave the old setting whole.
    const Case cases[] = {
        {"a preferred width that is not a number", [&] { element.SetPreferredWidth(nan); },
         [&] { return element.PreferredWidth() == 70; }},
        {"a negative minimum height", [&] { element.SetMinHeight(-5); }, [&] { return element.MinHeight() == -1; }},
        {"a padding that is not a number", [&] { column.SetPadding({1, nan, 2, 3}); },
         [&] { return column.GetPadding() == LayoutGroup::Padding{}; }},
        {"a negative padding", [&] { column.SetPadding({4, -3, 2, 1}); },
         [&] { return column.GetPadding() == LayoutGroup::Padding{4, 0, 2, 1}; }},
        {"a negative spacing", [&] { column.SetSpacing(-8); }, [&] { return column.Spacing() == 0; }},
        {"an infinite spacing", [&] {
             // A valid value first, so that a refusal (6 stays) can be told from a fall back to 0.
             // It must log nothing, as one error is allowed for the whole row.
             column.SetSpacing(6);
             column.SetSpacing(std::numeric_limits<float>::infinity());
         },
         [&] { return column.Spacing() == 6; }},
        {"a negative cell size", [&] { grid.SetCellSize({-20, 30}); },
         [&] { return grid.CellSize() == Vector2(0, 30); }},
        {"a cell size that is not a number", [&] { grid.SetCellSize({nan, 1}); },
         [&] { return grid.CellSize() == Vector2(0, 30); }},
        {"no columns", [&] { grid.SetConstraintCount(0); }, [&] { return grid.ConstraintCount() == 1; }},
        {"an alignment from nowhere", [&] { column.SetChildAlignment(static_cast<ChildAlignment>(12)); },
         [&] { return column.GetChildAlignment() == ChildAlignment::UpperLeft; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each row, so the count below covers that row's call alone.
        RuntimeTest::LogCapture log;
        c.act();
        EXPECT_TRUE(c.holds());
        // Stops the test on a wrong count, since the next line takes the first error and needs one
        // to exist.
        ASSERT_EQ(log.ErrorCount(), 1) << log.Dump();
        const std::string error = log.Errors().front();
        EXPECT_TRUE(error.find("'Cell'") != std::string::npos || error.find("'Grid'") != std::string::npos ||
                    error.find("'Column'") != std::string::npos)
            << error;
    }
    element.SetMinHeight(LayoutElement::Unset);
    // Lays out the grid and the column once with what the table left in them.
    stage.loop.RunFrames(1);
}

TEST(LayoutRebuild, SizesThatAreNotNumbersCountAsUnset) {
    LayoutTest::Stage stage;
    auto& panel = stage.Panel("Row", {400, 100});
    auto& row = panel.AddComponent<HorizontalLayoutGroup>();
    row.SetChildForceExpandWidth(false);
    row.SetChildForceExpandHeight(false);
    auto& overridden = stage.Panel("Overridden", {10, 10}, &panel);
    overridden.AddComponent<BrokenElement>();
    // Gives usable sizes next to the broken ones on the same object: 70 wide and 20 high.
    LayoutTest::Stage::Element(overridden, {-1, 70, -1, -1, 20, -1});
    auto& broken = stage.Panel("Broken", {10, 10}, &panel);
    broken.AddComponent<BrokenElement>();
    RuntimeTest::LogCapture log;
    stage.loop.RunFrames(1);
    ExpectRect(Placed(overridden.GetTransform()), {0, 0, 70, 20});
    // Nothing usable is left for this child, so it gets no size at all and starts where its
    // neighbour ends, at 70.
    ExpectRect(Placed(broken.GetTransform()), {70, 0, 0, 0});
    EXPECT_FLOAT_EQ(row.PreferredWidth(), 70);
    EXPECT_FLOAT_EQ(row.FlexibleWidth(), 0);
    // Unlike the setters, which log what they refuse, reading such a value from an element passes
    // over it quietly.
    EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}
