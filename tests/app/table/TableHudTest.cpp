/*
 * Launches the game to its bidding screen once, then resizes the window through several shapes and
 * compares where the HUD widgets stand. Measure turns a widget's corners into resolution-free
 * gaps, the first shape's gaps become the baseline, and later shapes are held against it. The
 * window must have its first size before the launch, and layout frames must run after each resize
 * before anything is measured.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "hud/effects/HudEffectTemplates.h"
#include "hud/powerups/PowerUpTemplates.h"
#include "hud/widgets/HudWidgetTemplates.h"
#include "runtime/platform/Screen.h"
#include "table/bidding/CarouselBidPopup.h"
#include "tests/app/table/TablePlayer.h"

namespace {

using AppTests::LaunchWorld;
using AppTests::ScreenSizeRestored;
using AppTests::TablePlayer;
using Tarnwick::Spades::GameController;
using Tarnwick::Spades::HudEffectTemplates;
using Tarnwick::Spades::HudWidgetTemplates;
using Tarnwick::Spades::PowerUpTemplates;

// The order of both enums matters: the test uses their values as indices into a table of signs,
// -1, 0 and 1.
enum class Across { Left, Middle, Right };
enum class Along { Bottom, Middle, Top };

// Each HUD widget and the edge or corner of the portrait table it keeps to.
struct Expected {
    // Serves both as the object name to search for and as the key of the baseline, so it must be
    // unique in the table.
    const char* name;
    Across across;
    Along along;
};
constexpr Expected Widgets[] = {
    {HudWidgetTemplates::PlayerAvatarId, Across::Left, Along::Bottom},
    {HudWidgetTemplates::LeftOpponentAvatarId, Across::Left, Along::Middle},
    {HudWidgetTemplates::PartnerAvatarId, Across::Right, Along::Top},
    {HudWidgetTemplates::RightOpponentAvatarId, Across::Right, Along::Middle},
    {HudWidgetTemplates::PlayerTeamWidgetId, Across::Left, Along::Top},
    {HudWidgetTemplates::OpponentTeamWidgetId, Across::Right, Along::Top},
    {HudEffectTemplates::PreviouslyPlayedCardsId, Across::Right, Along::Bottom},
    {PowerUpTemplates::SuperSpadeButtonId, Across::Right, Along::Middle},
};

struct Shape {
    int width;
    int height;
};

// Depth first, the root included; where names repeat, the first match wins.
Runtime::GameObject* FindNamed(Runtime::GameObject& root, const std::string& name) {
    if (root.Name() == name) return &root;
    for (std::size_t i = 0; i < root.GetTransform().ChildCount(); ++i)
        if (auto* found = FindNamed(root.GetTransform().GetChild(i).GetGameObject(), name)) return found;
    return nullptr;
}

// Where a widget stands, in reference units measured from the portrait column's edges and middle.
struct Gaps {
    // Negative left or right gaps are possible inside the window, since in landscape it is wider
    // than the column. At 960x720 a widget starting at x = 0 has a left gap of -740.
    float left, right, bottom, top, fromMiddleX, fromMiddleY;
};

Gaps Measure(const Runtime::GameObject& widget, const Shape& shape, std::string& problem) {
    const auto corners = widget.GetTransform().WorldCorners();
    const float x0 = corners[0].x, y0 = corners[0].y, x1 = corners[2].x, y1 = corners[2].y;
    // Half a pixel of slack absorbs rounding. The gaps are returned either way; `problem` is left
    // untouched when the widget fits.
    if (x0 < -0.5f || y0 < -0.5f || x1 > shape.width + 0.5f || y1 > shape.height + 0.5f)
        problem = "outside the window: [" + std::to_string(x0) + ", " + std::to_string(y0) + " .. " +
                  std::to_string(x1) + ", " + std::to_string(y1) + "]";
    // The smaller ratio makes the 1080x1920 column fit both ways. 960x720 gives min(0.889, 0.375)
    // = 0.375, so the column runs from 277.5 to 682.5 and a left gap of 20 units puts the widget
    // at x = 285. Up and down, gaps count from the window's own edges.
    const float scale = std::min(shape.width / 1080.0f, shape.height / 1920.0f);
    const float columnLeft = shape.width / 2.0f - 540 * scale;
    const float columnRight = shape.width / 2.0f + 540 * scale;
    return {(x0 - columnLeft) / scale,
            (columnRight - x1) / scale,
            y0 / scale,
            (shape.height - y1) / scale,
            ((x0 + x1) / 2 - shape.width / 2.0f) / scale,
            ((y0 + y1) / 2 - shape.height / 2.0f) / scale};
}

// On the table the player sees while bidding, each HUD widget is drawn inside the window, on the side
// of its edge or corner, and keeps the same distance from that edge (in the table's units) at a phone
// shape, the same shape at twice the pixels, a taller phone and a landscape window.
TEST(TableHud, EachWidgetKeepsToItsEdgeAtEveryShape) {
    // Declared first so that it is destroyed last, after the world that uses the screen size.
    ScreenSizeRestored restore;
    LaunchWorld world;
    Runtime::Screen::SetSize(540, 960);
    world.Start();
    ASSERT_GT(world.RunUntilLaunched(20000), 0);
    TablePlayer person(world);
    ASSERT_TRUE(person.WaitForBidding());
    GameController* controller = GameController::instance();
    ASSERT_NE(controller, nullptr);
    // Climbs to the topmost parent, so that FindNamed searches the whole hierarchy the controller
    // belongs to.
    Runtime::GameObject* table = &controller->GetGameObject();
    while (table->Parent()) table = table->Parent();

    const std::vector<Shape> shapes = {{540, 960}, {1080, 1920}, {540, 1200}, {960, 720}};
    std::map<std::string, Gaps> first;
    for (const Shape& shape : shapes) {
        // The frames after this go to the world directly, because the person's Step would add 50
        // ms each and let the game move on.
        Runtime::Screen::SetSize(shape.width, shape.height);
        // The clock stands still: only the layout follows the window.
        for (int frame = 0; frame < 2; ++frame) world.Step(std::chrono::nanoseconds(0));
        const std::string at = std::to_string(shape.width) + "x" + std::to_string(shape.height);
        for (const Expected& expected : Widgets) {
            const Runtime::GameObject* widget = FindNamed(*table, expected.name);
            ASSERT_NE(widget, nullptr) << expected.name;
            std::string problem;
            const Gaps gaps = Measure(*widget, shape, problem);
            EXPECT_TRUE(problem.empty()) << expected.name << " at " << at << ": " << problem;
            // On the side of the table its edge names.
            const float side[] = {-1, 0, 1};
            // Multiplying by the sign makes the right side positive: a Left widget centred at -300
            // gives 300. Middle multiplies by 0, so it passes here and is held by the comparison
            // below alone.
            const float across = side[static_cast<int>(expected.across)], along = side[static_cast<int>(expected.along)];
            EXPECT_GE(gaps.fromMiddleX * across, 0) << expected.name << " at " << at;
            EXPECT_GE(gaps.fromMiddleY * along, 0) << expected.name << " at " << at;
            // emplace stores the gaps just for a name not yet present, so the 540x960 pass fills
            // the baseline and has nothing to compare.
            const auto [kept, isFirst] = first.emplace(expected.name, gaps);
            if (isFirst) continue;
            const Gaps& was = kept->second;
            // Compares the gap to the widget's own side alone, as the opposite one changes with
            // the window's proportions; Middle uses the centre's offset.
            const float keptAcross = expected.across == Across::Left    ? gaps.left - was.left
                                     : expected.across == Across::Right ? gaps.right - was.right
                                                                        : gaps.fromMiddleX - was.fromMiddleX;
            const float keptAlong = expected.along == Along::Bottom ? gaps.bottom - was.bottom
                                    : expected.along == Along::Top  ? gaps.top - was.top
                                                                    : gaps.fromMiddleY - was.fromMiddleY;
            // The tolerance is one reference unit, not a pixel: half a pixel at 540x960, a whole
            // one at 1080x1920.
            EXPECT_NEAR(keptAcross, 0, 1) << expected.name << " at " << at << " moved from its side";
            EXPECT_NEAR(keptAlong, 0, 1) << expected.name << " at " << at << " moved from its edge";
        }
    }
}

}  // namespace
