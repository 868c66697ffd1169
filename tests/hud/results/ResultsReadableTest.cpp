/*
 * Opens the result popups at two window sizes and measures the texts they actually draw, to catch
 * ones that are too small or spill out of their panel. A table of cases selects the popup, its
 * form and the window. For each case a fresh world is prepared, the popup is shown and left to
 * settle, and the panel, plus the multiplier's row when there is one, is picked out of the scene.
 * The draw list is then compared with those boxes, so the checks cover rendered glyphs and not
 * just layout settings.
 */
#include <gtest/gtest.h>

#include <string>

#include "hud/powerups/PointDoublerButtonController.h"
#include "runtime/platform/Screen.h"
#include "tests/hud/results/ResultsTestSupport.h"
#include "tests/ui/ReadableText.h"
#include "ui/style/UiPalette.h"

namespace ResultsTests {
namespace {

using Tarnwick::Spades::PointDoublerButtonController;
using Tarnwick::Spades::UiPalette::LabelSize;

enum class Shown { RoundOver, RoundOverExpanded, RoundOverMultiplier, GameOverWin, GameOverLoss };

struct ReadCase {
    // Doubles as the picture's file name and as the trace that names the case in a failure
    // message.
    const char* picture;
    Shown shown;
    int width;
    int height;
};

// Takes corner 0 as the smallest x and y and corner 2 as the opposite one, which holds for objects
// that are not rotated. Corners (90, 400) and (990, 1500) give a rect at (90, 400) that is 900
// wide and 1100 high.
Runtime::Rect RectOf(const Runtime::GameObject& object) {
    const auto c = object.GetTransform().WorldCorners();
    return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

// The round-over popup (both forms, and with the falling multiplier under it) and the game-over popup
// (a win and a loss), in a phone-sized and a full-sized window: the panel inside the window, and every
// text on it drawn at least label-sized and inside the panel (the multiplier's row, which hangs under
// the panel, inside the window).
TEST(ResultsReadable, EveryTextOfTheResultPopupsReadsAtPhoneSize) {
    for (const ReadCase& c : {ReadCase{"readable-round-over-540.png", Shown::RoundOver, 540, 960},
                              ReadCase{"readable-round-over-expanded-540.png", Shown::RoundOverExpanded, 540, 960},
                              ReadCase{"readable-round-over-multiplier-540.png", Shown::RoundOverMultiplier, 540, 960},
                              ReadCase{"readable-round-over-multiplier-1080.png", Shown::RoundOverMultiplier, 1080, 1920},
                              ReadCase{"readable-game-over-win-540.png", Shown::GameOverWin, 540, 960},
                              ReadCase{"readable-game-over-loss-1080.png", Shown::GameOverLoss, 1080, 1920}}) {
        SCOPED_TRACE(c.picture);
        ResultsWorld world;
        Runtime::Screen::SetSize(c.width, c.height);
        // The smallest allowed glyph height shrinks with the window, measured against a width of
        // 1080: a 540-wide window gives 0.5, so a label may be drawn at half its full size there.
        const float scale = static_cast<float>(c.width) / 1080.0f;
        const Runtime::GameObject* panel = nullptr;
        const Runtime::GameObject* row = nullptr;
        if (c.shown == Shown::GameOverWin || c.shown == Shown::GameOverLoss) {
            const bool win = c.shown == Shown::GameOverWin;
            world.Show(std::string(GameOverPopup::PopupId), ResultsContext(win ? 0 : 1, win ? 512 : 430, win ? 430 : 512));
            auto* popup = world.Find<GameOverPopup>();
            ASSERT_NE(popup, nullptr);
            world.Seconds(1);
            panel = popup->GetGameObject().FindInChildren("Panel");
        } else {
            const bool multiplier = c.shown == Shown::RoundOverMultiplier;
            // The conditions, the stored form and the model are all filled in before Show, since
            // the popup is built and filled while Show runs.
            world.conditions->answers = {{PointDoublerButtonController::UnlockedCondition, multiplier},
                                         {PointDoublerButtonController::BoostVersionCondition, false},
                                         {PointDoublerButtonController::MultiplierVersionCondition, multiplier}};
            world.store->SetInt(RoundOverPopup::ExpandedPrefsKey, c.shown == Shown::RoundOverExpanded ? 1 : 0);
            // The figures agree with each other: 4 bids with 5 tricks make 40 points plus 1 bag,
            // 41, and 5 bids with 8 tricks make 50 plus 3 bags, 53. The two sides' tricks add up
            // to the 13 of a round.
            world.model->player = {.bids = 4, .tricks = 5, .roundScore = 41, .previousTotalScore = 120, .roundBags = 1};
            world.model->opponents = {.bids = 5, .tricks = 8, .roundScore = 53, .previousTotalScore = 200,
                                      .roundBags = 3};
            world.Show(std::string(RoundOverPopup::PopupId), RoundContext(2));
            auto* popup = world.Find<RoundOverPopup>();
            ASSERT_NE(popup, nullptr);
            world.Seconds(1.5);
            panel = popup->popupParent.Get();
            // The row stays null in the other cases, which leaves every text subject to the panel
            // check. If the multiplier case finds no controller, the assertion on row further down
            // reports it.
            if (auto* doubler = world.Find<PointDoublerButtonController>(); doubler && multiplier)
                row = &doubler->GetGameObject();
        }
        ASSERT_NE(panel, nullptr);
        world.Picture(c.picture);
        const auto& list = Runtime::UiSystem::Current().GetDrawList();
        const Runtime::Rect window(0, 0, static_cast<float>(c.width), static_cast<float>(c.height));
        const Runtime::Rect box = RectOf(*panel);
        EXPECT_TRUE(UiTest::Inside(box, window));
        const auto texts = UiTest::DrawnTexts(list, *panel);
        // Without a minimum count, a panel that drew no text would pass the loop below unchecked.
        EXPECT_GE(texts.size(), 5u);
        for (const UiTest::DrawnText& text : texts) {
            const auto* label = text.source->GetComponent<Runtime::Text>();
            EXPECT_GE(text.tallestAtRest, UiTest::GlyphHeightFor(LabelSize, scale))
                << '"' << text.text << "\" drawn at " << (label ? label->RenderedFontSize() : 0.0f);
            // Texts in the row have had their size checked but are excused from the panel's
            // bounds; they are held to the window's bounds below.
            if (row && UiTest::IsUnder(*text.source, *row)) continue;
            EXPECT_TRUE(UiTest::Inside(text.bounds, box)) << '"' << text.text << "\" leaves the panel";
        }
        if (c.shown == Shown::RoundOverMultiplier) {
            ASSERT_NE(row, nullptr);
            const auto rowTexts = UiTest::DrawnTexts(list, *row);
            EXPECT_GE(rowTexts.size(), 1u) << "the offer shows";
            for (const UiTest::DrawnText& text : rowTexts) {
                EXPECT_GE(text.tallestAtRest, UiTest::GlyphHeightFor(LabelSize, scale)) << '"' << text.text << '"';
                EXPECT_TRUE(UiTest::Inside(text.bounds, window)) << '"' << text.text << "\" leaves the window";
            }
        }
    }
}

}  // namespace
}  // namespace ResultsTests
