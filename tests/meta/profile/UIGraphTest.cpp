/*
 * Checks how the statistics tab's graph turns the stored "gameCountByDay" record into seven
 * points, and when a theme change recolours it. The parameterised test writes a record, makes the
 * graph on a hidden page, runs the loop until the graph has drawn itself and compares points, dots
 * and labels with the expected counts. The theme test calls OnThemeChanged directly and uses a
 * marker colour to tell whether the graph was skinned again. Both rest on the drawing being
 * delayed: the graph is not yet drawn when the page is made.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "meta/profile/UIGraph.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasScaler.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Polyline.h"
#include "runtime/ui/Text.h"
#include "tests/meta/profile/ProfileTestSupport.h"
#include "ui/themes/ThemeIdentifierSO.h"
#include "ui/themes/ThemeIdentifiers.h"

namespace {

using Tarnwick::Spades::UIGraph;

// One stored record and the counts it should lead to. shown needs seven entries, as the test
// indexes it by day.
struct GraphCase {
    const char* name;
    std::optional<std::string> stored;  // "gameCountByDay" as kept, none when never written
    std::vector<int> shown;             // the counts the seven dots stand for, today first
};

class UIGraphTest : public ::testing::TestWithParam<GraphCase>, public ProfileTests::ProfileWorld {
protected:
    // The scene objects are made by hand, with no popup around them. A test has to write its
    // record to the store before calling this, so that it is there whenever the graph reads it.
    UIGraph& MakeGraph() {
        auto& canvas = Runtime::GameObject::Create("Canvas");
        canvas.AddComponent<Runtime::Canvas>();
        canvas.AddComponent<Runtime::CanvasScaler>();
        auto& page = system->Templates().Instantiate("Tab_StatsPage", &canvas);
        // Hidden, as the statistics tab is while another tab is chosen: the graph is drawn all the same.
        page.SetActive(false);
        // The page is inactive by now, so the search has to be told to include inactive objects.
        return *page.GetComponentInChildren<UIGraph>(true);
    }
    static std::vector<Runtime::GameObject*> Children(Runtime::GameObject& parent) {
        std::vector<Runtime::GameObject*> children;
        for (Runtime::GameObject* child : parent.Children()) children.push_back(child);
        return children;
    }
};

TEST_P(UIGraphTest, DotsStandForTheGamesOfEachDayOnAScaleOfAHundred) {
    const GraphCase& c = GetParam();
    // With std::nullopt the key is never written, which is a different case from a key holding a
    // useless value.
    if (c.stored) store->SetString("gameCountByDay", *c.stored);
    UIGraph& graph = MakeGraph();
    EXPECT_FALSE(graph.IsDrawn());
    loop.RunFrames(3);
    EXPECT_FALSE(graph.IsDrawn());  // a tenth of a second after it is made
    // Fifteen frames in all since the graph was made, by which time the delayed drawing must have
    // happened.
    loop.RunFrames(12);
    ASSERT_TRUE(graph.IsDrawn());

    const Runtime::RectTransform& plot = *graph.container.Get();
    const Runtime::Rect rect = plot.GetRect();
    const Runtime::Vector2 pivot = plot.Pivot();
    const auto& points = graph.PointList();
    ASSERT_EQ(points.size(), 7u);
    for (int day = 0; day < 7; ++day) {
        // Seven points span the width in six steps, measured from the pivot. With a width of 600
        // and a pivot of 0.5, day 0 lies at -300, day 3 at 0 and day 6 at 300.
        EXPECT_FLOAT_EQ(points[day].x, rect.width * day / 6.0f - rect.width * pivot.x) << day;
        // A count of 100 reaches the top edge and nothing is clamped. With a height of 200 and a
        // pivot of 0.5, 10 games give 20 - 100 = -80, and 150 games give 300 - 100 = 200, above
        // the top edge at 100.
        EXPECT_FLOAT_EQ(points[day].y, c.shown[day] / 100.0f * rect.height - rect.height * pivot.y) << day;
    }
    EXPECT_EQ(graph.lineRenderer->Points(), points);
    EXPECT_EQ(graph.maxDataPointsText->GetText(), "100");
    EXPECT_EQ(graph.midDataPointsText->GetText(), "50");

    const auto dots = Children(plot.GetGameObject());
    ASSERT_EQ(dots.size(), 7u);
    EXPECT_FLOAT_EQ(dots[0]->GetTransform().SizeDelta().x, graph.circleSize);
    EXPECT_EQ(Children(*graph.daysPointsContainer).size(), 7u);
    // The labels run from 1 to 7 while the points are indexed from 0, hence day + 1 below.
    const auto days = Children(*graph.daysContainer);
    ASSERT_EQ(days.size(), 7u);
    for (int day = 0; day < 7; ++day)
        EXPECT_EQ(days[day]->GetComponentInChildren<Runtime::Text>(true)->GetText(), std::to_string(day + 1));
}

// A list shorter than seven is filled up with zeros: "[10]" becomes ten games today and six empty
// days. Records that yield no list draw a flat line at zero instead of failing. The names end up
// in the test names, so they must be unique and hold letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Records, UIGraphTest,
    ::testing::Values(GraphCase{"FreshInstall", std::nullopt, {0, 0, 0, 0, 0, 0, 0}},
                      GraphCase{"TenGamesToday", "[10]", {10, 0, 0, 0, 0, 0, 0}},
                      GraphCase{"AHundredAndFiftyOnOneDay", "[0,0,150,3]", {0, 0, 150, 3, 0, 0, 0}},
                      GraphCase{"EmptyRecord", "", {0, 0, 0, 0, 0, 0, 0}},
                      GraphCase{"UnreadableRecord", "{not a list", {0, 0, 0, 0, 0, 0, 0}},
                      GraphCase{"EmptyList", "[]", {0, 0, 0, 0, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<GraphCase>& param) { return std::string(param.param.name); });

class UIGraphThemeTest : public ::testing::Test, public ProfileTests::ProfileWorld {};

TEST_F(UIGraphThemeTest, AThemeChangeReSkinsOnlyWhileBothListsHoldSomething) {
    auto& canvas = Runtime::GameObject::Create("Canvas");
    canvas.AddComponent<Runtime::Canvas>();
    auto& page = system->Templates().Instantiate("Tab_StatsPage", &canvas);
    UIGraph& graph = *page.GetComponentInChildren<UIGraph>(true);
    // The axis labels are left out: until the graph is drawn no text is there to skin.
    graph.graphLineTexts.clear();
    const auto theme = themes->CurrentTheme();

    graph.OnThemeChanged(theme);
    // The line is painted magenta as a marker. If OnThemeChanged skins the graph the marker is
    // replaced, and if it returns early the marker stays.
    Runtime::Image& line = *graph.graphLines.front().Get();
    const Runtime::Color lineBefore = line.GetColor();
    line.SetColor(Runtime::Color{1, 0, 1, 1});
    graph.OnThemeChanged(theme);
    EXPECT_EQ(line.GetColor(), (Runtime::Color{1, 0, 1, 1}));  // no texts yet: nothing re-skinned

    loop.RunFrames(15);
    ASSERT_TRUE(graph.IsDrawn());
    ASSERT_EQ(graph.graphLineTexts.size(), 7u);  // the day numbers
    // Now lines and texts are both present, so the same call must bring back the colour noted at
    // the start.
    line.SetColor(Runtime::Color{1, 0, 1, 1});
    graph.OnThemeChanged(theme);
    EXPECT_EQ(line.GetColor(), lineBefore);

    // The opposite case: texts but no lines. The day number keeps its marker, so one empty list is
    // enough to stop the skinning of the other.
    graph.graphLines.clear();
    Runtime::Text& day = *graph.graphLineTexts.front().Get();
    day.SetColor(Runtime::Color{1, 0, 1, 1});
    graph.OnThemeChanged(theme);
    EXPECT_EQ(day.GetColor(), (Runtime::Color{1, 0, 1, 1}));
}

}  // namespace
