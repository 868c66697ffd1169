/*
 * Takes one game through five window shapes at three moments, bidding, mid-trick and round over,
 * and checks what the frame really draws. An object's extent is gathered from the visible vertices
 * in the draw list that belong to it or its descendants, not from its layout rectangle. At each
 * moment the window is resized, a few idle frames pass, and the fresh list is checked before the
 * next resize. Between moments the window returns to 540 x 960, and the game is played on in that
 * size.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/savedgames/SpadesVisualizedSaveLoad.h"
#include "hud/widgets/HudWidgetTemplates.h"
#include "runtime/backend/Screenshot.h"
#include "runtime/platform/Screen.h"
#include "runtime/ui/UiSystem.h"
#include "table/choreography/TableCardChoreographer.h"
#include "table/hand/SpadesCardFanController.h"
#include "tests/app/table/TablePlayer.h"

namespace {

using AppTests::LaunchWorld;
using AppTests::ScreenSizeRestored;
using AppTests::TablePlayer;
using Tarnwick::Spades::GameController;
using Tarnwick::Spades::HudWidgetTemplates;
using Tarnwick::Spades::HumanPlayer;

// A window size in pixels; the name labels failure messages and screenshot files.
struct Shape {
    int width;
    int height;
    const char* name;
};

// 9:16, 19.5:9, 20:9, 3:4 and a landscape window.
constexpr Shape Shapes[] = {{540, 960, "9x16"},
                            {540, 1170, "9x19.5"},
                            {540, 1200, "9x20"},
                            {720, 960, "3x4"},
                            {960, 720, "landscape"}};

// Climbs the parents, starting with the object itself, so a root counts as within itself. A null
// object is within nothing, which drops draw commands that have no source.
bool Within(const Runtime::GameObject* object, const Runtime::GameObject& root) {
    for (; object; object = object->Parent())
        if (object == &root) return true;
    return false;
}

// What the frame shows of an object and everything under it: the bounds of its visible vertices.
std::optional<Runtime::Rect> ShownBounds(const Runtime::DrawList& list, const Runtime::GameObject& root) {
    // Stays empty until a visible vertex turns up, so callers can tell "draws nothing" from a
    // rectangle of no size.
    std::optional<Runtime::Rect> bounds;
    for (const Runtime::DrawCommand& command : list.commands) {
        if (!Within(command.source, root)) continue;
        for (std::uint32_t i = 0; i < command.indexCount; ++i) {
            // Vertices are reached through the index buffer. One shared by several triangles is
            // visited more than once, which does not change a minimum or maximum.
            const Runtime::DrawVertex& v = list.vertices[list.indices[command.firstIndex + i]];
            // The top byte of the colour is the alpha: 0x00FFFFFF is skipped, 0x80FFFFFF counts.
            if ((v.color >> 24) == 0) continue;
            Runtime::Vector2 lo{v.x, v.y}, hi{v.x, v.y};
            // The first visible vertex makes a rectangle of no size at its own place, and later
            // ones stretch it. Bounds from x 10 to 30 met by a vertex at 45 become 10 to 45.
            if (bounds) {
                lo = {std::min(lo.x, bounds->x), std::min(lo.y, bounds->y)};
                hi = {std::max(hi.x, bounds->x + bounds->width), std::max(hi.y, bounds->y + bounds->height)};
            }
            bounds = Runtime::Rect::MinMax(lo, hi);
        }
    }
    return bounds;
}

// Depth first with the parent before its children, so of several objects sharing a name the first
// in that order is returned, and null if there is none.
Runtime::GameObject* FindNamed(Runtime::GameObject& root, const std::string& name) {
    if (root.Name() == name) return &root;
    for (std::size_t i = 0; i < root.GetTransform().ChildCount(); ++i)
        if (auto* found = FindNamed(root.GetTransform().GetChild(i).GetGameObject(), name)) return found;
    return nullptr;
}

// Climbs from the game controller to its topmost ancestor and searches that one tree; an object
// under another root is not found. Null as well while there is no controller.
Runtime::GameObject* FindOnTable(const std::string& name) {
    auto* controller = GameController::instance();
    if (!controller) return nullptr;
    Runtime::GameObject* top = &controller->GetGameObject();
    while (top->Parent()) top = top->Parent();
    return FindNamed(*top, name);
}

// Prints the two opposite corners, not a position and a size, so a message compares directly with
// the window's edges.
std::string Describe(const Runtime::Rect& r) {
    return "[" + std::to_string(r.x) + ", " + std::to_string(r.y) + " .. " + std::to_string(r.x + r.width) + ", " +
           std::to_string(r.y + r.height) + "]";
}

// Drawn whole inside the window (half a pixel of rounding allowed).
void ExpectInside(const Runtime::DrawList& list, const Runtime::GameObject* object, const std::string& what,
                  const Shape& shape) {
    // An ASSERT here leaves only this helper, so the test goes on to the next object and shape and
    // one run reports several failures.
    ASSERT_NE(object, nullptr) << what;
    const auto bounds = ShownBounds(list, *object);
    ASSERT_TRUE(bounds) << what << " draws nothing at " << shape.name;
    EXPECT_GE(bounds->x, -0.5f) << what << " at " << shape.name << ": " << Describe(*bounds);
    EXPECT_GE(bounds->y, -0.5f) << what << " at " << shape.name << ": " << Describe(*bounds);
    // In a window 540 wide a right edge at 540.4 passes and one at 540.6 fails.
    EXPECT_LE(bounds->x + bounds->width, shape.width + 0.5f) << what << " at " << shape.name << ": " << Describe(*bounds);
    EXPECT_LE(bounds->y + bounds->height, shape.height + 0.5f) << what << " at " << shape.name << ": " << Describe(*bounds);
}

// Does nothing unless the variable is set. The name "trick-3x4" is written as shape-trick-3x4.png.
void Shoot(const Runtime::DrawList& list, const std::string& name) {
    if (const char* dir = std::getenv("SPADES_SCREENSHOT_DIR"))
        Runtime::Screenshot::WritePng(list, std::string(dir) + "/shape-" + name + ".png");
}

// The window changes shape under a running game, as a resized window does; the layout follows it at
// the next frame.
const Runtime::DrawList& Resize(TablePlayer& person, const Shape& shape) {
    // Idle frames only, so the game stays at the same moment while the shapes are tried one after
    // another.
    Runtime::Screen::SetSize(shape.width, shape.height);
    for (int frame = 0; frame < 3; ++frame) person.Step(false);
    return Runtime::UiSystem::Current().GetDrawList();
}

// At every phone shape, and in a landscape window, the bidding screen's button is inside the window,
// the table mid-trick shows the person's hand, the four
// seats and both team panels whole inside the window, the deck pile waits out of sight, and the
// round-over popup sits inside the window over a dim that covers all of it.
TEST(ScreenShapes, TheTableAndAPopupFitEveryWindowShape) {
    // Declared first and therefore destroyed last, after the person and the world are gone.
    ScreenSizeRestored restore;
    LaunchWorld world;
    Runtime::Screen::SetSize(540, 960);
    world.Start();
    ASSERT_GT(world.RunUntilLaunched(20000), 0);
    TablePlayer person(world);
    // The bidding screen over the dealt hand: its place-bid button within reach at every shape.
    ASSERT_TRUE(person.WaitForBidding());
    auto* bidding = GameController::instance()->_bidPopupController.Get();
    ASSERT_TRUE(bidding && bidding->IsOpen() && bidding->normalPlaceBidButton);
    for (const Shape& shape : Shapes) {
        const Runtime::DrawList& list = Resize(person, shape);
        Shoot(list, std::string("bidding-") + shape.name);
        ExpectInside(list, &bidding->normalPlaceBidButton->GetGameObject(), "the place-bid button", shape);
    }
    Runtime::Screen::SetSize(540, 960);
    for (int frame = 0; frame < 20000 && !(person.humanCards >= 3 && HumanPlayer::isAwaitingInput()); ++frame)
        person.Step();
    // The loop above may also end at its frame limit, so the person's turn is asserted before
    // anything is measured.
    ASSERT_TRUE(HumanPlayer::isAwaitingInput());
    for (int frame = 0; frame < 20; ++frame) person.Step(false);

    GameController* controller = GameController::instance();
    ASSERT_NE(controller, nullptr);
    // Seat 0 is the person's.
    auto& hand = *controller->choreographer->handControllerBySeat[0];
    // An empty hand would let the card loop below pass without checking a card.
    ASSERT_FALSE(hand.cards.empty());
    const std::vector<std::string> seats = {HudWidgetTemplates::PlayerAvatarId, HudWidgetTemplates::LeftOpponentAvatarId,
                                            HudWidgetTemplates::PartnerAvatarId,
                                            HudWidgetTemplates::RightOpponentAvatarId};
    for (const Shape& shape : Shapes) {
        const Runtime::DrawList& list = Resize(person, shape);
        Shoot(list, std::string("trick-") + shape.name);
        // Slots without a card are skipped.
        for (const auto& card : hand.cards)
            if (card) ExpectInside(list, &card->GetGameObject(), "a card of the hand", shape);
        for (const std::string& seat : seats) ExpectInside(list, FindOnTable(seat), seat, shape);
        ExpectInside(list, FindOnTable(HudWidgetTemplates::PlayerTeamWidgetId), "the player's team panel", shape);
        ExpectInside(list, FindOnTable(HudWidgetTemplates::OpponentTeamWidgetId), "the opponents' team panel", shape);
        // Between deals the views that are not in play wait on the deck pile, above the window.
        const Runtime::Rect window(0, 0, static_cast<float>(shape.width), static_cast<float>(shape.height));
        for (const char* offScreen : {"DeckPile", "VisualCardsHolder"}) {
            const Runtime::GameObject* pile = FindOnTable(offScreen);
            ASSERT_NE(pile, nullptr);
            // The pile has to exist but need not draw: no bounds passes, and so do bounds that lie
            // wholly outside. In a 540 x 960 window a pile drawn from y 1000 upwards is out of
            // sight.
            if (const auto bounds = ShownBounds(list, *pile)) {
                EXPECT_FALSE(bounds->Overlaps(window)) << offScreen << " shows at " << shape.name << ": " << Describe(*bounds);
            }
        }
    }

    Runtime::Screen::SetSize(540, 960);
    for (int frame = 0; frame < 40000 && person.roundsOver == 0; ++frame) person.Step();
    // Held as the base type, since the first open popup is taken whatever its class.
    Tarnwick::Spades::PopupBase* popup = nullptr;
    for (int frame = 0; frame < 2000 && !popup; ++frame) {
        person.Step(false);
        if (auto* popups = Tarnwick::Spades::PopupManager::Resolve(); popups && !popups->CurrentOpenPopups().empty())
            popup = popups->CurrentOpenPopups().front().Get();
    }
    ASSERT_NE(popup, nullptr);
    // Lets the popup settle before the shapes are tried.
    for (int frame = 0; frame < 40; ++frame) person.Step(false);
    for (const Shape& shape : Shapes) {
        const Runtime::DrawList& list = Resize(person, shape);
        Shoot(list, std::string("round-over-") + shape.name);
        ExpectInside(list, &popup->GetGameObject(), "the round-over popup", shape);
        // Several overlays may be drawn under the popups' root, so the one with the largest area
        // is taken as the dim: 540 x 960 wins over 200 x 100.
        std::optional<Runtime::Rect> dim;
        for (const Runtime::DrawCommand* command : list.CommandsOf("Overlay"))
            if (Within(command->source, *FindOnTable("Popups"))) {
                const Runtime::Rect b = list.Bounds(*command);
                if (!dim || b.width * b.height > dim->width * dim->height) dim = b;
            }
        ASSERT_TRUE(dim) << "no dim under the popup at " << shape.name;
        // The reverse of ExpectInside: the dim may reach past the window but may fall short by at
        // most half a pixel on a side. At 960 x 720 it has to reach 959.5 and 719.5.
        EXPECT_LE(dim->x, 0.5f) << shape.name << ": " << Describe(*dim);
        EXPECT_LE(dim->y, 0.5f) << shape.name << ": " << Describe(*dim);
        EXPECT_GE(dim->x + dim->width, shape.width - 0.5f) << shape.name << ": " << Describe(*dim);
        EXPECT_GE(dim->y + dim->height, shape.height - 0.5f) << shape.name << ": " << Describe(*dim);
    }
}

}  // namespace
