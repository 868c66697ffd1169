/*
 * Checks ScoreTicker through what a player would see: the total's text, the increments in the
 * container, the font size of the points and the "PostRoundOverScoringAnimation" notice.
 * MakeTicker builds and wires a row, the test steps the world once, and UpdateTotalScore then
 * starts a count that moves on only as the test steps the clock. The parameterized test samples
 * every frame and compares the whole sequence with a table. Two further tests follow one increment
 * along its flight and run two counts at once.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "hud/effects/ScoreTicker.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Text.h"
#include "tests/hud/effects/HudEffectsWorld.h"

namespace HudEffectsTests {
namespace {

// Plain pointers into the hierarchy under the world's canvas, so use them only while that world is
// in scope.
struct TickerParts {
    ScoreTicker* ticker = nullptr;
    Runtime::GameObject* container = nullptr;
    Runtime::Text* points = nullptr;
    Runtime::Text* total = nullptr;
};

// A round-over row: the round's points on the left, the total on the right, the flying increments in
// a container over both.
TickerParts MakeTicker(HudEffectsWorld& world) {
    TickerParts parts;
    auto& row = Runtime::GameObject::Create("Row", world.canvasObject);
    row.GetTransform().SetSizeDelta({800, 120});
    auto& points = Runtime::GameObject::Create("Points", &row);
    // Points and total sit 250 to either side of the row's centre, so the flight test can tell the
    // two halves of the way apart by x alone.
    points.GetTransform().SetAnchoredPosition({-250, 0});
    parts.points = &points.AddComponent<Runtime::Text>();
    auto& total = Runtime::GameObject::Create("Total", &row);
    total.GetTransform().SetAnchoredPosition({250, 0});
    parts.total = &total.AddComponent<Runtime::Text>();
    parts.container = &Runtime::GameObject::Create("Container", &row);
    auto& ticker = row.AddComponent<ScoreTicker>();
    ticker.tickerContainer = parts.container;
    ticker.pointsText = parts.points;
    ticker.totalScoreText = parts.total;
    parts.ticker = &ticker;
    return parts;
}

// Points may be negative. The increments are listed without a sign, so a loss of 25 reads "10",
// "10", "5".
struct TickerCase {
    std::int32_t oldScore;
    std::int32_t points;
    std::vector<std::string> totals;
    std::vector<std::string> increments;
};

class ScoreTickerCount : public ::testing::TestWithParam<TickerCase> {};

// On a manual clock in steps of 50 ms: nothing moves for 1.4 s, then one step every 0.1 s with a flying
// increment each, and the end is posted once the total stands on the new score.
TEST_P(ScoreTickerCount, CountsInStepsOfTheIncrementAfterTheOpeningPause) {
    const TickerCase& c = GetParam();
    HudEffectsWorld world;
    TickerParts parts = MakeTicker(world);
    // A marker the ticker would never write, so the loop can tell an untouched total from the
    // first counted one.
    parts.total->SetText("before");
    world.Step(0.05);

    parts.ticker->UpdateTotalScore(c.oldScore, c.points, 250);
    EXPECT_EQ(parts.points->FontSize(), parts.ticker->largeFontSize);
    std::vector<std::string> totals;
    std::vector<double> times;
    std::vector<std::string> increments;
    // An increment stays in the container for several frames; remembering the objects already met
    // records each one's text once.
    std::set<Runtime::GameObject*> seen;
    double now = 0;
    int finishedAt = -1;
    // 60 frames are 3 s. The longest case ends at 1.9 s, which leaves its last increment time to
    // fly and vanish before the container is checked.
    for (int frame = 1; frame <= 60; ++frame) {
        world.Step(0.05);
        now = frame * 0.05;
        const std::string shown = parts.total->GetText();
        // Only a changed text is recorded, with the first frame that shows it, so the times mark
        // the steps and not the frames between them.
        if (shown != "before" && (totals.empty() || shown != totals.back())) {
            totals.push_back(shown);
            times.push_back(now);
        }
        for (Runtime::GameObject* child : parts.container->Children())
            if (seen.insert(child).second)
                increments.push_back(child->GetComponentInChildren<Runtime::Text>(true)->GetText());
        if (finishedAt < 0 && world.Posted("PostRoundOverScoringAnimation") > 0) finishedAt = frame;
    }
    EXPECT_EQ(totals, c.totals);
    EXPECT_EQ(increments, c.increments);
    if (!times.empty()) {
        // The tolerance is one 50 ms frame plus a little for rounding, since a change is seen only
        // at a frame's end.
        EXPECT_NEAR(times.front(), 1.4, 0.051) << "the first step waits for the popup to settle";
        for (std::size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 0.1, 0.051);
    }
    EXPECT_EQ(world.Posted("PostRoundOverScoringAnimation"), 1);
    // Five totals give 1.4 + 5 x 0.1 = 1.9 s. With no points there are no totals, yet the notice
    // is still due, at 1.4 s.
    const double expectedEnd = 1.4 + 0.1 * static_cast<double>(c.totals.size());
    EXPECT_NEAR(finishedAt * 0.05, expectedEnd, 0.051);
    EXPECT_EQ(parts.points->FontSize(), parts.ticker->normalFontSize) << "the points shrink back as it counts";
    EXPECT_TRUE(parts.container->Children().empty()) << "every increment is gone once it has flown";
}

// 47 splits into four tens and a 7, so 120 climbs to 160 and then 167; -25 goes down by 10, 10 and
// 5 to 95.
INSTANTIATE_TEST_SUITE_P(
    Rounds, ScoreTickerCount,
    ::testing::Values(TickerCase{120, 47, {"130 / 250", "140 / 250", "150 / 250", "160 / 250", "167 / 250"},
                                 {"10", "10", "10", "10", "7"}},
                      TickerCase{120, -25, {"110 / 250", "100 / 250", "95 / 250"}, {"10", "10", "5"}},
                      TickerCase{120, 0, {}, {}}));

// An increment starts where the round's points are and ends over the total, faded out, then goes.
TEST(ScoreTicker, AnIncrementFliesFromThePointsToTheTotalAndFades) {
    HudEffectsWorld world;
    TickerParts parts = MakeTicker(world);
    world.Step(0.05);
    // Five points are less than one step of ten, so exactly one increment flies.
    parts.ticker->UpdateTotalScore(0, 5, 250);
    world.Step(0.05, 28);  // 1.4 s
    // A millisecond past the pause, so the increment exists but has hardly moved.
    world.Step(0.001);
    ASSERT_EQ(parts.container->Children().size(), 1u);
    // A Ref turns false once its object is destroyed, which is how the end of the flight is
    // checked below.
    Runtime::Ref<Runtime::GameObject> popup(parts.container->Children().front());
    const float pointsX = parts.points->GetTransform().Position().x;
    const float totalX = parts.total->GetTransform().Position().x;
    EXPECT_GE(popup->GetTransform().Position().x, pointsX - 1) << "it starts from the points";
    EXPECT_LT(popup->GetTransform().Position().x, (pointsX + totalX) / 2);
    auto* group = popup->GetComponent<Runtime::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_GT(group->Alpha(), 0.99f) << "the fade waits a moment";
    world.Step(0.05, 6);  // 0.35 s in: most of the way, mostly faded
    // The group belongs to the popup, so the test must stop here if the popup is already gone,
    // before the alpha is read.
    ASSERT_TRUE(popup);
    EXPECT_GT(popup->GetTransform().Position().x, (pointsX + totalX) / 2);
    EXPECT_LT(group->Alpha(), 0.5f);
    world.Step(0.05, 4);
    EXPECT_FALSE(popup) << "gone once the move has ended";
    EXPECT_TRUE(parts.container->Children().empty());
}

// Two counts on one ticker run side by side: the second does not cut the first short.
TEST(ScoreTicker, ASecondCountRunsAlongsideTheFirst) {
    HudEffectsWorld world;
    TickerParts parts = MakeTicker(world);
    world.Step(0.05);
    parts.ticker->UpdateTotalScore(0, 20, 250);
    parts.ticker->UpdateTotalScore(100, 20, 250);
    // 2 s covers both counts: 20 points are two steps, due to end at 1.6 s. Each count posts its
    // own notice.
    world.Step(0.05, 40);
    EXPECT_EQ(world.Posted("PostRoundOverScoringAnimation"), 2);
}

}  // namespace
}  // namespace HudEffectsTests
