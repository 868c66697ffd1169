/*
 * Tests that layout components place and size children as worked out by hand. A test builds a
 * container with children, sets the layout's properties and runs a frame, whose layout phase does
 * the placing; a change of alignment places the children without waiting for one. Containers have
 * their origin in the middle, so a 400 x 100 row spans -200..200 by -50..50. A child's position is
 * that of its pivot, not of a corner, which is why most expected values include half of its size.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/FrameLoop.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "tests/runtime/core/LogCapture.h"
#include "ui/layout/AdvancedGridLayoutGroup.h"
#include "ui/layout/HorizontalFlowLayout.h"
#include "ui/layout/VerticalFlowLayout.h"

namespace {

using Runtime::GameObject;
using Runtime::Vector2;
using Runtime::Vector3;
using Align = FlowLayout::AlignmentType;

struct ChildShape {
    Vector2 size{100, 50};
    Vector2 pivot{0.5f, 0.5f};
    float scaleX = 1;
};

class FlowLayoutTest : public ::testing::Test {
protected:
    FlowLayoutTest() { loop.Scenes().CreateScene("Test"); }

    GameObject& Container(Vector2 size) {
        GameObject& root = GameObject::Create("Container");
        root.GetTransform().SetSizeDelta(size);
        return root;
    }
    static GameObject& Child(GameObject& parent, const ChildShape& shape, const std::string& name = "Child") {
        GameObject& child = GameObject::Create(name, &parent);
        child.GetTransform().SetSizeDelta(shape.size);
        child.GetTransform().SetPivot(shape.pivot);
        child.GetTransform().SetLocalScale({shape.scaleX, 1, 1});
        return child;
    }
    static Vector2 At(const GameObject& object) {
        const Vector3 p = object.GetTransform().LocalPosition();
        return {p.x, p.y};
    }

    Runtime::FrameLoop loop;
};

// One row of a table shared by the row and column tests. Padding is given as left, right, top,
// bottom. positions needs an entry for each child, in the same order, because the checks index it
// by child.
struct Case {
    const char* name;
    Align alignment;
    Runtime::LayoutGroup::Padding padding;
    float spacing;
    Vector2 container;
    std::vector<ChildShape> children;
    std::vector<Vector2> positions;
};

TEST_F(FlowLayoutTest, HorizontalRowsPlaceChildrenByAlignmentPaddingPivotAndScale) {
    const ChildShape plain;
    // Worked through for the centred pair: 100 + 10 + 100 = 210, so the row starts at -105 and the
    // pivots lie at -55 and 55. In the scaled case the first child takes 200 and starts at -200,
    // so its pivot is at -100 and the next child's at -200 + 200 + 10 + 50 = 60.
    const Case cases[] = {
        {"centred pair", Align::MiddleCenter, {}, 10, {400, 100}, {plain, plain}, {{-55, 0}, {55, 0}}},
        {"top left with padding", Align::TopLeft, {5, 0, 7, 0}, 10, {400, 100}, {plain, plain},
         {{-145, 18}, {-35, 18}}},
        // The last child ends at the right padding.
        {"bottom right with padding", Align::BottomRight, {0, 3, 0, 4}, 10, {400, 100}, {plain, plain},
         {{37, -21}, {147, -21}}},
        {"centred with even padding", Align::MiddleCenter, {20, 20, 0, 0}, 10, {400, 100}, {plain, plain},
         {{-55, 0}, {55, 0}}},
        {"scaled first child, low pivot", Align::MiddleLeft, {}, 10, {400, 100},
         {{{100, 50}, {0.5f, 0}, 2}, plain}, {{-100, -25}, {60, 0}}},
        {"top pivot at the top edge", Align::TopCenter, {}, 10, {400, 100}, {{{100, 50}, {0, 1}, 1}, plain},
         {{-105, 50}, {55, 25}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& row = Container(c.container);
        std::vector<GameObject*> children;
        for (const ChildShape& shape : c.children) children.push_back(&Child(row, shape));
        auto& layout = row.AddComponent<HorizontalFlowLayout>();
        layout.spacing = c.spacing;
        layout.SetPadding(c.padding);
        layout.SetAlignment(c.alignment);
        loop.RunFrames(1);
        for (std::size_t i = 0; i < children.size(); ++i) {
            EXPECT_NEAR(At(*children[i]).x, c.positions[i].x, 1e-3f) << "child " << i;
            EXPECT_NEAR(At(*children[i]).y, c.positions[i].y, 1e-3f) << "child " << i;
        }
        Runtime::Destroy(row);
        // Lets the destroyed row go before the next case builds its own.
        loop.RunFrames(1);
    }
}

TEST_F(FlowLayoutTest, VerticalColumnsStackFromTheTopTheMiddleOrTheBottom) {
    const ChildShape tall{{100, 50}};
    const ChildShape low{{100, 30}};
    // For the centred column, 50 + 10 + 30 = 90 puts the top at 45, and the pivots at 45 - 25 = 20
    // and 45 - 50 - 10 - 15 = -30. From the bottom with padding 6, the first child is at -200 + 6
    // + 25 = -169 and the next at -194 + 50 + 10 + 15 = -119.
    const Case cases[] = {
        {"top left with padding", Align::TopLeft, {4, 0, 5, 0}, 10, {200, 400}, {tall, low}, {{-46, 170}, {-46, 120}}},
        {"centred", Align::MiddleCenter, {}, 10, {200, 400}, {tall, low}, {{0, 20}, {0, -30}}},
        // The first child sits lowest and the others stack upwards.
        {"bottom right with padding", Align::BottomRight, {0, 2, 0, 6}, 10, {200, 400}, {tall, low},
         {{48, -169}, {48, -119}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& column = Container(c.container);
        std::vector<GameObject*> children;
        for (const ChildShape& shape : c.children) children.push_back(&Child(column, shape));
        auto& layout = column.AddComponent<VerticalFlowLayout>();
        layout.spacing = c.spacing;
        layout.SetPadding(c.padding);
        layout.SetAlignment(c.alignment);
        loop.RunFrames(1);
        for (std::size_t i = 0; i < children.size(); ++i) {
            EXPECT_NEAR(At(*children[i]).x, c.positions[i].x, 1e-3f) << "child " << i;
            EXPECT_NEAR(At(*children[i]).y, c.positions[i].y, 1e-3f) << "child " << i;
        }
        Runtime::Destroy(column);
        loop.RunFrames(1);
    }
}

TEST_F(FlowLayoutTest, AnInactiveChildTakesNoSpaceAndKeepsItsPlace) {
    GameObject& row = Container({400, 100});
    GameObject& first = Child(row, {});
    GameObject& hidden = Child(row, {});
    GameObject& last = Child(row, {});
    // An unusual position, so that any attempt by the layout to place the hidden child would show.
    hidden.GetTransform().SetLocalPosition({7, 8, 0});
    hidden.SetActive(false);
    auto& layout = row.AddComponent<HorizontalFlowLayout>();
    layout.spacing = 10;
    loop.RunFrames(1);
    EXPECT_NEAR(At(first).x, -55, 1e-3f);
    EXPECT_NEAR(At(last).x, 55, 1e-3f);
    EXPECT_EQ(At(hidden), Vector2(7, 8));
    // 100 + 10 + 100: the hidden child adds neither its width nor a second gap.
    EXPECT_FLOAT_EQ(layout.RequiredWidth(), 210);

    // Shown again, it joins the row at the next layout phase.
    hidden.SetActive(true);
    loop.RunFrames(1);
    // Three children need 300 + 20 = 320, so the row starts at -160. The child shown again takes
    // the middle place, in child order, and loses its old position.
    EXPECT_NEAR(At(first).x, -110, 1e-3f);
    EXPECT_NEAR(At(hidden).x, 0, 1e-3f);
    EXPECT_NEAR(At(last).x, 110, 1e-3f);
}

TEST_F(FlowLayoutTest, AutoResizeSizesTheContainerBeforePlacingOnEveryPass) {
    GameObject& row = Container({400, 100});
    Child(row, {});
    GameObject& second = Child(row, {});
    auto& layout = row.AddComponent<HorizontalFlowLayout>();
    layout.spacing = 10;
    layout.SetPadding({5, 5, 0, 0});
    layout.autoResize = true;
    layout.SetAlignment(Align::MiddleLeft);
    loop.RunFrames(1);
    // 5 + 100 + 10 + 100 + 5 = 220. A row changes only its width, and the column below only its
    // height.
    EXPECT_FLOAT_EQ(row.GetTransform().GetRect().width, 220);
    EXPECT_FLOAT_EQ(row.GetTransform().GetRect().height, 100);
    // Left-aligned in the new width: the first child starts at the left padding.
    EXPECT_NEAR(At(second).x, -105 + 110 + 50, 1e-3f);

    GameObject& third = Child(row, {});
    loop.RunFrames(1);
    // The extra child adds its own 100 and one more gap of 10. The content then fills the padded
    // width exactly, so the third child ends 5 short of the right edge at 165.
    EXPECT_FLOAT_EQ(row.GetTransform().GetRect().width, 330);
    EXPECT_NEAR(At(third).x, 165 - 5 - 50, 1e-3f);

    GameObject& column = Container({200, 10});
    Child(column, {{100, 50}});
    Child(column, {{100, 30}});
    auto& vertical = column.AddComponent<VerticalFlowLayout>();
    vertical.spacing = 10;
    vertical.autoResize = true;
    loop.RunFrames(1);
    EXPECT_FLOAT_EQ(column.GetTransform().GetRect().height, 90);
    EXPECT_FLOAT_EQ(column.GetTransform().GetRect().width, 200);
}

TEST_F(FlowLayoutTest, ChangingTheAlignmentPlacesTheChildrenAtOnce) {
    GameObject& row = Container({400, 100});
    GameObject& child = Child(row, {});
    auto& layout = row.AddComponent<HorizontalFlowLayout>();
    loop.RunFrames(1);
    EXPECT_NEAR(At(child).x, 0, 1e-3f);
    layout.SetAlignment(Align::TopRight);
    EXPECT_TRUE(layout.isRight() && layout.isTop() && !layout.isCenter() && !layout.isMiddle());
    // No frame has run since the change, so SetAlignment itself must have moved the child: 200 -
    // 50 = 150 across and 50 - 25 = 25 up.
    EXPECT_NEAR(At(child).x, 150, 1e-3f);
    EXPECT_NEAR(At(child).y, 25, 1e-3f);

    RuntimeTest::LogCapture log;
    // An alignment outside the enum is refused with one error, and the one in force stays.
    layout.SetAlignment(static_cast<Align>(12));
    EXPECT_EQ(layout.alignment(), Align::TopRight);
    EXPECT_EQ(log.ErrorCount(), 1);
}

// The cell width is what remains after padding and gaps, shared by the cells of a line: (1000 - 40
// - 2 * 10) / 3 = 313.333. The height is that width times aspectRatio, 313.333 * 1.5 = 470. At a
// width of 520 the same sum gives 460 / 3 = 153.333.
TEST_F(FlowLayoutTest, GridCellsFollowTheContainerWidth) {
    GameObject& grid = Container({1000, 2000});
    std::vector<GameObject*> cells;
    for (int i = 0; i < 4; ++i) cells.push_back(&Child(grid, {}));
    auto& layout = grid.AddComponent<AdvancedGridLayoutGroup>();
    layout.SetPadding({20, 20, 0, 0});
    layout.SetSpacing({10, 0});
    layout.cellsPerLine = 3;
    layout.aspectRatio = 1.5f;
    loop.RunFrames(1);
    EXPECT_NEAR(layout.CellSize().x, 313.333f, 1e-2f);
    EXPECT_NEAR(layout.CellSize().y, 470, 1e-2f);
    EXPECT_NEAR(cells[0]->GetTransform().GetRect().width, 313.333f, 1e-2f);
    EXPECT_NEAR(cells[0]->GetTransform().GetRect().height, 470, 1e-2f);
    // Three to a line: the fourth starts the second line.
    EXPECT_NEAR(cells[2]->GetTransform().RectInParentSpace().XMax(), 500 - 20, 1e-2f);
    EXPECT_NEAR(cells[3]->GetTransform().RectInParentSpace().x, cells[0]->GetTransform().RectInParentSpace().x, 1e-2f);

    grid.GetTransform().SetSizeDelta({520, 2000});
    loop.RunFrames(2);
    EXPECT_NEAR(layout.CellSize().x, 153.333f, 1e-2f);
}

TEST_F(FlowLayoutTest, GridWithoutCellsPerLineCountsOneAndTooNarrowGivesEmptyCells) {
    GameObject& grid = Container({100, 500});
    Child(grid, {});
    auto& layout = grid.AddComponent<AdvancedGridLayoutGroup>();
    RuntimeTest::LogCapture log;
    layout.cellsPerLine = 0;
    loop.RunFrames(3);
    EXPECT_FLOAT_EQ(layout.CellSize().x, 100);
    EXPECT_EQ(log.ErrorCount(), 1) << "logged once, not at every pass";

    layout.cellsPerLine = 4;
    layout.SetPadding({40, 40, 0, 0});
    layout.SetSpacing({30, 0});
    loop.RunFrames(2);
    // Padding takes 80 and three gaps take 90 of a width of 100, which leaves -70. The size stops
    // at zero instead of going negative, and the height follows it.
    EXPECT_FLOAT_EQ(layout.CellSize().x, 0);
    EXPECT_FLOAT_EQ(layout.CellSize().y, 0);
}

}  // namespace
