/*
 * Tests layout groups by the rectangles their children end up with. A test builds panels on a
 * fresh stage, sets the group and perhaps a fitter, lets one frame or a forced rebuild do the
 * layout, and compares rectangles measured from the parent's top-left corner with y downwards.
 * Running a single frame is part of the check: nested groups and fitters must settle within it.
 * The first two tests share the same pair of children, and the row and grid cases are tables run
 * through one loop.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "LayoutTestSupport.h"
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

// One child of a row or column. Whether its own size or its element's sizes decide the result
// depends on the control flags of the group.
struct ChildCase {
    // Its own size (what a group that does not control sizes keeps).
    Vector2 size;
    // A layout element, when given.
    std::optional<LayoutTest::Sizes> element = std::nullopt;
    // Set as the child's local scale. The group makes room for it along the width when the case
    // also sets scaleWidth.
    Vector3 scale{1, 1, 1};
};

// One line of the table below, filled in by position, so the order of the fields matters. The
// fields with defaults come last so that most cases can leave them out.
struct RowCase {
    const char* name;
    bool vertical;
    // A controlled dimension is sized by the group from the child's layout values; otherwise the
    // child keeps its own. An expanded one spreads spare space over the cells, whether or not the
    // children are resized to fill them.
    bool controlWidth, controlHeight, expandWidth, expandHeight;
    LayoutGroup::Padding padding;
    float spacing;
    ChildAlignment alignment;
    std::vector<ChildCase> children;
    // From the group's top-left corner, y downwards.
    std::vector<Rect> expected;
    // With the padding below, this leaves 370 x 230 for the children.
    Vector2 groupSize{400, 300};
    // Lays the children out from last to first; expected still follows the order in which they
    // were created.
    bool reverse = false;
    bool scaleWidth = false;
};

// Two children with their own sizes (100 x 50 and 60 x 80) and, for groups that control sizes,
// elements that prefer 120 x 40 and 80 x 60 (at least 50 x 20 and 30 x 10).
const std::vector<ChildCase> twoChildren = {
    {{100, 50}, LayoutTest::Sizes{50, 120, -1, 20, 40, -1}},
    {{60, 80}, LayoutTest::Sizes{30, 80, -1, 10, 60, -1}},
};
// Left, right, top, bottom: the children's area starts at (10, 30) and ends at (380, 260).
const LayoutGroup::Padding padded{10, 20, 30, 40};

}  // namespace

TEST(LayoutGroups, RowsAndColumnsPlaceAndSizeTheirChildren) {
    // The centred row needs 100 + 5 + 60 = 165 of 370, so 205 is spare and the first child starts
    // at 10 + 102.5 = 112.5; across the row it sits at 30 + (230 - 50) / 2 = 120. With expansion,
    // the preferred widths and spacing take 205, and the spare 165 is split evenly: 120 + 82.5 =
    // 202.5 and 80 + 82.5 = 162.5. Where just the cells expand, the first cell is 202.5 wide too
    // and the child of 100 is centred in it: 10 + 51.25 = 61.25.
    const RowCase cases[] = {
        {"row keeping sizes, upper left", false, false, false, false, false, padded, 5, ChildAlignment::UpperLeft,
         twoChildren, {{10, 30, 100, 50}, {115, 30, 60, 80}}},
        {"row keeping sizes, centred", false, false, false, false, false, padded, 5, ChildAlignment::MiddleCenter,
         twoChildren, {{112.5f, 120, 100, 50}, {217.5f, 105, 60, 80}}},
        {"row keeping sizes, lower right", false, false, false, false, false, padded, 5, ChildAlignment::LowerRight,
         twoChildren, {{215, 210, 100, 50}, {320, 180, 60, 80}}},
        {"row at preferred sizes", false, true, true, false, false, padded, 5, ChildAlignment::UpperLeft, twoChildren,
         {{10, 30, 120, 40}, {135, 30, 80, 60}}},
        {"row expanding controlled sizes", false, true, true, true, true, padded, 5, ChildAlignment::UpperLeft,
         twoChildren, {{10, 30, 202.5f, 230}, {217.5f, 30, 162.5f, 230}}},
        // Expanded cells that do not resize their children: each child is aligned inside its cell.
        {"row expanding cells only, centred", false, false, false, true, true, padded, 5, ChildAlignment::MiddleCenter,
         twoChildren, {{61.25f, 120, 100, 50}, {268.75f, 105, 60, 80}}},
        {"reversed row", false, false, false, false, false, {}, 5, ChildAlignment::UpperLeft, twoChildren,
         {{65, 0, 100, 50}, {0, 0, 60, 80}}, {400, 300}, true},
        {"row of scaled children", false, false, false, false, false, {}, 5, ChildAlignment::UpperLeft,
         {{{100, 50}, std::nullopt, {2, 1, 1}}, {{60, 80}}}, {{0, 0, 200, 50}, {205, 0, 60, 80}}, {400, 300}, false,
         true},
        {"column at preferred sizes", true, true, true, false, false, padded, 5, ChildAlignment::UpperLeft, twoChildren,
         {{10, 30, 120, 40}, {10, 75, 80, 60}}},
        {"column keeping sizes, upper right", true, false, false, false, false, padded, 5, ChildAlignment::UpperRight,
         twoChildren, {{280, 30, 100, 50}, {320, 85, 60, 80}}},
        // 60 high for minimums of 30 and preferred sizes of 100: each child gets 3/7 of its range.
        {"squeezed column", true, true, true, false, false, {}, 0, ChildAlignment::UpperLeft, twoChildren,
         {{0, 0, 120, 20 + 20 * 3.0f / 7}, {0, 20 + 20 * 3.0f / 7, 80, 10 + 50 * 3.0f / 7}}, {400, 60}},
        // 120 left over shared 1 : 2 by the flexible children; the third keeps its preferred width.
        {"flexible widths share the remainder", false, true, false, false, false, {}, 0, ChildAlignment::UpperLeft,
         {{{10, 10}, LayoutTest::Sizes{-1, 80, 1, -1, -1, -1}},
          {{10, 10}, LayoutTest::Sizes{-1, 100, 2, -1, -1, -1}},
          {{10, 10}, LayoutTest::Sizes{-1, 100, -1, -1, -1, -1}}},
         {{0, 0, 120, 10}, {120, 0, 180, 10}, {300, 0, 100, 10}}},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new stage per case, so that no object or pending layout carries over from the one
        // before.
        LayoutTest::Stage stage;
        auto& panel = stage.Panel("Group", c.groupSize);
        // The shared base class lets the same setters serve rows and columns.
        HorizontalOrVerticalLayoutGroup* group = nullptr;
        if (c.vertical)
            group = &panel.AddComponent<VerticalLayoutGroup>();
        else
            group = &panel.AddComponent<HorizontalLayoutGroup>();
        // The control and expand flags are set in each case, even to false, so the results do not
        // hang on the group's defaults.
        group->SetChildControlWidth(c.controlWidth);
        group->SetChildControlHeight(c.controlHeight);
        group->SetChildForceExpandWidth(c.expandWidth);
        group->SetChildForceExpandHeight(c.expandHeight);
        group->SetPadding(c.padding);
        group->SetSpacing(c.spacing);
        group->SetChildAlignment(c.alignment);
        group->SetReverseArrangement(c.reverse);
        group->SetChildScaleWidth(c.scaleWidth);
        std::vector<RectTransform*> children;
        for (const ChildCase& wanted : c.children) {
            auto& child = stage.Panel("Child", wanted.size, &panel);
            child.GetTransform().SetLocalScale(wanted.scale);
            // Without an element the child has just its own size to offer, as in the case with
            // scaled children.
            if (wanted.element) LayoutTest::Stage::Element(child, *wanted.element);
            children.push_back(&child.GetTransform());
        }
        stage.loop.RunFrames(1);
        // Must come before the loop, which indexes expected by child. A mismatch ends the whole
        // test, including the cases still to come.
        ASSERT_EQ(children.size(), c.expected.size());
        for (std::size_t i = 0; i < children.size(); ++i)
            ExpectRect(Placed(*children[i]), c.expected[i], "child " + std::to_string(i));
    }
}

TEST(LayoutGroups, AGroupTellsItsParentTheSizesItNeeds) {
    LayoutTest::Stage stage;
    auto& panel = stage.Panel("Row", {400, 300});
    // The control flags keep their defaults here, and the expected sums are built from the
    // elements' values, such as 50 and 120, not from the children's own widths of 100 and 60.
    auto& row = panel.AddComponent<HorizontalLayoutGroup>();
    row.SetPadding({10, 20, 30, 40});
    row.SetSpacing(5);
    for (const ChildCase& child : twoChildren)
        LayoutTest::Stage::Element(stage.Panel("Child", child.size, &panel), *child.element);
    auto& flexible = stage.Panel("Flexible", {10, 10}, &panel);
    // The order is minimum, preferred and flexible width, then the same for height. A value of -1
    // is unset and adds nothing to the sums, so this child brings just its flexible shares.
    LayoutTest::Stage::Element(flexible, {-1, -1, 3, -1, -1, 0.5f});
    row.SetChildForceExpandWidth(false);
    row.SetChildForceExpandHeight(false);
    // Does the layout at once, so the sizes can be read without running a frame.
    LayoutRebuilder::ForceRebuildLayoutImmediate(panel.GetTransform());

    const RectTransform& t = panel.GetTransform();
    // Along the row: the sum with two spacings and the padding; across it: the largest child.
    EXPECT_FLOAT_EQ(LayoutUtility::GetMinWidth(t), 30 + 50 + 30 + 0 + 10);
    // 30 of padding from left and right, the preferred 120 and 80, nothing from the flexible
    // child, and two spacings of 5, since three children have two gaps.
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(t), 30 + 120 + 80 + 0 + 10);
    EXPECT_FLOAT_EQ(LayoutUtility::GetFlexibleWidth(t), 3);
    // 70 is the top and bottom padding, 30 + 40. The tallest minimum, 20, is added once; the
    // heights are not summed.
    EXPECT_FLOAT_EQ(LayoutUtility::GetMinHeight(t), 70 + 20);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(t), 70 + 60);
    // Across the row the largest flexible value counts, and the other two children set none.
    EXPECT_FLOAT_EQ(LayoutUtility::GetFlexibleHeight(t), 0.5f);
}

TEST(LayoutGroups, AGridFillsItsCellsFromTheStartCorner) {
    // The expected cells are counted from the upper left whatever the start corner, so a case from
    // another corner shows mirrored positions.
    struct GridCase {
        const char* name;
        GridLayoutGroup::Constraint constraint;
        // The number of columns or rows that the constraint fixes. The flexible case passes 2 and
        // still gets three columns, so the count has no say there.
        int count;
        GridLayoutGroup::Corner corner;
        // The direction in which neighbouring children follow one another: along a row when
        // horizontal, down a column when vertical.
        Axis startAxis;
        // The cell (column, row) of children 0, 4 and 6, counted from the upper left.
        std::array<std::pair<int, int>, 3> cells;
    };
    using C = GridLayoutGroup::Constraint;
    using K = GridLayoutGroup::Corner;
    // Seven children in three columns make three rows, the last with one child. From the lower
    // right, child 6 would be at column 0, row 2 and is mirrored to (2, 0). Filled downwards,
    // columns of three put child 4 at (1, 1) and child 6 at the top of the third. Two rows need
    // four columns for seven children, so child 4 opens the second row and child 6 is at (2, 1).
    const GridCase cases[] = {
        {"three columns from the upper left", C::FixedColumnCount, 3, K::UpperLeft, Axis::Horizontal,
         {{{0, 0}, {1, 1}, {0, 2}}}},
        {"three columns from the lower right", C::FixedColumnCount, 3, K::LowerRight, Axis::Horizontal,
         {{{2, 2}, {1, 1}, {2, 0}}}},
        {"three columns filled downwards", C::FixedColumnCount, 3, K::UpperLeft, Axis::Vertical,
         {{{0, 0}, {1, 1}, {2, 0}}}},
        {"three columns from the upper right", C::FixedColumnCount, 3, K::UpperRight, Axis::Horizontal,
         {{{2, 0}, {1, 1}, {2, 2}}}},
        {"two rows", C::FixedRowCount, 2, K::UpperLeft, Axis::Horizontal, {{{0, 0}, {0, 1}, {2, 1}}}},
        // 400 wide with padding 20 and cells of 110: three columns fit.
        {"as many columns as fit", C::Flexible, 2, K::UpperLeft, Axis::Horizontal, {{{0, 0}, {1, 1}, {0, 2}}}},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutTest::Stage stage;
        auto& panel = stage.Panel("Grid", {400, 300});
        auto& grid = panel.AddComponent<GridLayoutGroup>();
        grid.SetCellSize({100, 50});
        grid.SetSpacing({10, 5});
        // Left, right, top, bottom. The horizontal 20 leaves 380, and (380 + 10) / 110 = 3.5 gives
        // three columns in the flexible case.
        grid.SetPadding({10, 10, 20, 20});
        grid.SetConstraint(c.constraint);
        grid.SetConstraintCount(c.count);
        grid.SetStartCorner(c.corner);
        grid.SetStartAxis(c.startAxis);
        std::vector<RectTransform*> children;
        // The children's own 30 x 30 must not show in the result: a grid gives its children the
        // size of a cell.
        for (int i = 0; i < 7; ++i) children.push_back(&stage.Panel("Cell", {30, 30}, &panel).GetTransform());
        stage.loop.RunFrames(1);
        // The first child, one from the middle and the last are enough to tell the corners and
        // axes apart.
        const int indices[] = {0, 4, 6};
        for (int k = 0; k < 3; ++k) {
            const auto [column, row] = c.cells[static_cast<std::size_t>(k)];
            // A step is a cell plus its spacing, 110 across and 55 down, starting after the
            // padding. Cell (2, 0), for instance, is at (230, 20).
            ExpectRect(Placed(*children[static_cast<std::size_t>(indices[k])]),
                       {10 + 110.0f * static_cast<float>(column), 20 + 55.0f * static_cast<float>(row), 100, 50},
                       "child " + std::to_string(indices[k]));
        }
    }
}

TEST(LayoutGroups, AGridCentresWhatItOccupiesAndFitsToItsCells) {
    LayoutTest::Stage stage;
    auto& panel = stage.Panel("Grid", {400, 300});
    auto& grid = panel.AddComponent<GridLayoutGroup>();
    grid.SetCellSize({100, 50});
    grid.SetSpacing({10, 5});
    grid.SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid.SetConstraintCount(3);
    // Moves the occupied block as a whole. A last row that is not full is not centred by itself.
    grid.SetChildAlignment(ChildAlignment::MiddleCenter);
    std::vector<RectTransform*> children;
    for (int i = 0; i < 4; ++i) children.push_back(&stage.Panel("Cell", {30, 30}, &panel).GetTransform());
    stage.loop.RunFrames(1);
    // Three columns (320) by two rows (105) in the middle of 400 x 300.
    ExpectRect(Placed(*children[0]), {40, 97.5f, 100, 50});
    // The fourth child opens the second row: x stays at 40, and y is 97.5 + 55 = 152.5.
    ExpectRect(Placed(*children[3]), {40, 152.5f, 100, 50});

    auto& fitter = panel.AddComponent<ContentSizeFitter>();
    fitter.SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter.SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    stage.loop.RunFrames(1);
    // The preferred size is that of the three by two cells, 3 x 100 + 2 x 10 by 2 x 50 + 5. With
    // no space left over, the centring offset disappears and the fourth child moves to (0, 55).
    EXPECT_EQ(panel.GetTransform().GetRect().Size(), Vector2(320, 105));
    ExpectRect(Placed(*children[3]), {0, 55, 100, 50});
}

TEST(LayoutGroups, AFitterSizesAColumnToItsChildrenAroundItsPivot) {
    LayoutTest::Stage stage;
    auto& panel = stage.Panel("List", {300, 10});
    RectTransform& t = panel.GetTransform();
    // The pivot is on the top edge, so the panel grows downwards when its height changes. With a
    // pivot in the middle the top edge would move as well.
    t.SetPivot({0.5f, 1});
    t.SetAnchoredPosition({20, 400});
    auto& column = panel.AddComponent<VerticalLayoutGroup>();
    column.SetPadding({8, 8, 5, 15});
    column.SetSpacing(10);
    // With control off, the rows keep their own sizes, and those are what the column adds up for
    // the fitter.
    column.SetChildControlWidth(false);
    column.SetChildControlHeight(false);
    column.SetChildForceExpandHeight(false);
    const float heights[] = {40, 60, 80};
    for (float h : heights) stage.Panel("Row", {50, h}, &panel);
    auto& fitter = panel.AddComponent<ContentSizeFitter>();
    fitter.SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    // Taken before the frame, while the panel is still 10 high, to compare with the top edge after
    // it has grown to 220.
    const Vector3 topBefore = t.TransformPoint({0, t.GetRect().YMax(), 0});
    stage.loop.RunFrames(1);

    // 40 + 60 + 80, two spacings of 10, 5 above and 15 below.
    EXPECT_FLOAT_EQ(t.GetRect().height, 220);
    // No horizontal fit has been set, so the width is left as it was.
    EXPECT_FLOAT_EQ(t.GetRect().width, 300);
    EXPECT_EQ(t.AnchoredPosition(), Vector2(20, 400));
    const Vector3 topAfter = t.TransformPoint({0, t.GetRect().YMax(), 0});
    EXPECT_NEAR(topAfter.y, topBefore.y, 1e-3f);
    ExpectRect(Placed(t.GetChild(2)), {8, 5 + 40 + 10 + 60 + 10, 50, 80});

    fitter.SetVerticalFit(ContentSizeFitter::FitMode::MinSize);
    // The width now follows the widest row plus the padding of 8 on both sides: 50 + 16 = 66.
    fitter.SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    stage.loop.RunFrames(1);
    // Children of their own size count as fixed: their minimum is their size; across, the widest.
    EXPECT_EQ(t.GetRect().Size(), Vector2(66, 220));

    // Switched off, it keeps the size it gave; switched on again, it fits in the same frame.
    fitter.SetEnabled(false);
    // The new row would need more width and height, but with the fitter off the panel must stay at
    // 66 x 220.
    stage.Panel("Row", {90, 30}, &panel);
    stage.loop.RunFrames(1);
    EXPECT_EQ(t.GetRect().Size(), Vector2(66, 220));
    fitter.SetEnabled(true);
    stage.loop.RunFrames(1);
    // 90 + 16 = 106 wide, and 220 + 30 + 10 = 260 high, the new row having brought one more
    // spacing.
    EXPECT_EQ(t.GetRect().Size(), Vector2(106, 260));
}

TEST(LayoutGroups, NestedGroupsUnderAFitterSettleInOneFrame) {
    LayoutTest::Stage stage;
    // Starts at a size that matches no expected result, so a fitter that did nothing would be
    // noticed.
    auto& table = stage.Panel("Table", {10, 10});
    auto& column = table.AddComponent<VerticalLayoutGroup>();
    column.SetSpacing(10);
    // Keeps the rows at their preferred widths. If they were expanded, the second would be
    // stretched to the first one's 125 instead of staying at 100.
    column.SetChildForceExpandWidth(false);
    column.SetChildForceExpandHeight(false);
    auto& fitter = table.AddComponent<ContentSizeFitter>();
    fitter.SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter.SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    std::vector<GameObject*> rows;
    // Indexed by row and then by cell, in step with the heights below.
    std::vector<std::vector<float>> widths = {{50, 70}, {100}};
    std::vector<std::vector<float>> heights = {{30, 40}, {20}};
    // Collects the elements of both rows in order of creation, so back() is the single cell of the
    // second row.
    std::vector<LayoutElement*> last;
    for (std::size_t r = 0; r < widths.size(); ++r) {
        auto& row = stage.Panel("Row", {10, 10}, &table);
        auto& h = row.AddComponent<HorizontalLayoutGroup>();
        h.SetSpacing(5);
        h.SetChildForceExpandWidth(false);
        h.SetChildForceExpandHeight(false);
        for (std::size_t i = 0; i < widths[r].size(); ++i)
            last.push_back(&LayoutTest::Stage::Element(stage.Panel("Cell", {1, 1}, &row),
                                                       {-1, widths[r][i], -1, -1, heights[r][i], -1}));
        rows.push_back(&row);
    }
    stage.loop.RunFrames(1);
    // The first row is 50 + 5 + 70 = 125 wide and as high as its taller cell, 40. The table takes
    // the wider row and stacks 40 and 20 with a spacing of 10.
    EXPECT_EQ(table.GetTransform().GetRect().Size(), Vector2(125, 40 + 10 + 20));
    ExpectRect(Placed(rows[0]->GetTransform()), {0, 0, 125, 40});
    ExpectRect(Placed(rows[1]->GetTransform()), {0, 50, 100, 20});
    // Starts after the first cell's 50 and the spacing of 5.
    ExpectRect(Placed(rows[0]->GetTransform().GetChild(1)), {55, 0, 70, 40});

    // A cell deep inside asks for more: the whole table follows within the frame.
    last.back()->SetPreferredWidth(200);
    stage.loop.RunFrames(1);
    // The second row, now 200, overtakes the first row's 125 and sets the width, while the height
    // stays at 70.
    EXPECT_EQ(table.GetTransform().GetRect().Size(), Vector2(200, 70));
    ExpectRect(Placed(rows[1]->GetTransform()), {0, 50, 200, 20});
}

TEST(LayoutGroups, AFitterOnAGroupInsideAGroupSettlesInOneFrame) {
    LayoutTest::Stage stage;
    auto& outer = stage.Panel("Outer", {400, 600});
    auto& column = outer.AddComponent<VerticalLayoutGroup>();
    // The outer column takes its children's heights as they are, so the inner panel must have been
    // fitted before the outer one places what comes after it.
    column.SetChildControlHeight(false);
    column.SetChildForceExpandHeight(false);
    column.SetChildControlWidth(false);
    auto& inner = stage.Panel("Inner", {200, 10}, &outer);
    auto& innerColumn = inner.AddComponent<VerticalLayoutGroup>();
    innerColumn.SetChildForceExpandHeight(false);
    for (int i = 0; i < 3; ++i)
        LayoutTest::Stage::Element(stage.Panel("Line", {1, 1}, &inner), {-1, -1, -1, -1, 30, -1});
    // The fitter sits on the inner group itself and sizes it to its three lines of 30, while the
    // outer column just positions it.
    inner.AddComponent<ContentSizeFitter>().SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    auto& below = stage.Panel("Below", {200, 50}, &outer);
    stage.loop.RunFrames(1);
    ExpectRect(Placed(inner.GetTransform()), {0, 0, 200, 90});
    // y is 90, the fitted height of the inner panel. Had the outer column used the height from
    // before the fit, this panel would be at 10.
    ExpectRect(Placed(below.GetTransform()), {0, 90, 200, 50});
}
