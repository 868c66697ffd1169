/*
 * Plays one round in a simulated world and measures two screens, the played-cards panel and the
 * round-over popup, for text height and for staying inside their borders. A TablePlayer steps the
 * frames and makes the moves; Step(false) lets time pass without a move while a screen settles.
 * Panel rectangles come from the transforms' world corners, text sizes from the frame's draw list.
 * Both halves share one world, so the tracker is hidden again before play goes on to the popup.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/savedgames/SpadesVisualizedSaveLoad.h"
#include "hud/results/RoundOverPopup.h"
#include "hud/tracker/PreviouslyPlayedCardsButton.h"
#include "hud/tracker/PreviouslyPlayedCardsCardComponent.h"
#include "hud/tracker/PreviouslyPlayedCardsWidget.h"
#include "runtime/backend/Screenshot.h"
#include "runtime/platform/Screen.h"
#include "runtime/ui/UiSystem.h"
#include "tests/app/table/TablePlayer.h"
#include "tests/ui/ReadableText.h"
#include "ui/style/UiPalette.h"

namespace {

using AppTests::LaunchWorld;
using AppTests::TablePlayer;
using Tarnwick::Spades::HumanPlayer;

// The played-cards panel and the round-over popup as the table opens them in a 540 x 960 window: every
// text at least the size of a label (half the reference canvas's pixels), inside its panel and the window.
TEST(ReadableTable, TheTrackerAndTheRoundOverPopupReadAtPhoneSize) {
    LaunchWorld world;
    world.Start();
    ASSERT_GT(world.RunUntilLaunched(20000), 0);
    TablePlayer person(world);
    const Runtime::Rect window(0, 0, 540, 960);
    const float scale = 0.5f;  // 540 x 960 on the 1080 x 1920 reference

    // Mid-round, the played-cards panel opened from its button: its 52 cards inside it and the window.
    for (int frame = 0; frame < 20000 && !(person.humanCards >= 4 && HumanPlayer::isAwaitingInput()); ++frame)
        person.Step();
    Tarnwick::Spades::PreviouslyPlayedCardsButton* tracker = nullptr;
    Runtime::GameObject* table = Runtime::GameObject::Find("GameTable");
    ASSERT_NE(table, nullptr);
    // With several buttons the last one found is kept; with none the pointer stays null and the
    // next assertion ends the test before it is used.
    for (auto* found : table->GetComponentsInChildren<Tarnwick::Spades::PreviouslyPlayedCardsButton>()) tracker = found;
    ASSERT_NE(tracker, nullptr);
    tracker->ShowWidget();
    for (int frame = 0; frame < 20; ++frame) person.Step(false);
    {
        // The list belongs to the current frame, so this block finishes its checks before the next
        // Step. The popup half fetches the list again.
        const auto& list = Runtime::UiSystem::Current().GetDrawList();
        if (const char* dir = std::getenv("SPADES_SCREENSHOT_DIR"))
            Runtime::Screenshot::WritePng(list, std::string(dir) + "/readable-tracker.png");
        auto* widget = tracker->previousCardsWidget.Get();
        ASSERT_NE(widget, nullptr);
        const auto corners = widget->GetTransform().WorldCorners();
        // Corner 0 is the lower left and corner 2 the upper right: (20, 100) and (520, 860) give a
        // panel of 500 x 760.
        const Runtime::Rect panel(corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y);
        EXPECT_TRUE(UiTest::Inside(panel, window)) << panel.x << "," << panel.y << " " << panel.width << "x" << panel.height;
        ASSERT_EQ(widget->cardComponents.size(), 52u);
        // The extremes start far out so that the first card replaces them all. Only x and y of
        // this rectangle are used; right and top hold the other edges. Cards spanning 450 x 700
        // cover 315000 pixels, enough for a 500 x 760 panel, which asks for 228000.
        Runtime::Rect cards = Runtime::Rect(1e9f, 1e9f, 0, 0);
        float top = -1e9f, right = -1e9f;
        for (const auto& component : widget->cardComponents) {
            const auto cell = component->GetTransform().WorldCorners();
            cards.x = std::min(cards.x, cell[0].x);
            cards.y = std::min(cards.y, cell[0].y);
            right = std::max(right, cell[2].x);
            top = std::max(top, cell[2].y);
            EXPECT_TRUE(UiTest::Inside({cell[0].x, cell[0].y, cell[2].x - cell[0].x, cell[2].y - cell[0].y}, panel))
                << component->GetGameObject().Name() << " lies outside the panel";
        }
        // The grid fills the panel rather than hanging in a corner of it.
        EXPECT_GE((right - cards.x) * (top - cards.y), 0.6f * panel.width * panel.height);
        // Judged by the glyphs as drawn, so text that scaling has made smaller fails too.
        for (const UiTest::DrawnText& text : UiTest::DrawnTexts(list, widget->GetGameObject()))
            EXPECT_GE(text.tallestGlyph, UiTest::GlyphHeightFor(Tarnwick::Spades::UiPalette::LabelSize, scale))
                << '"' << text.text << '"';
    }
    tracker->HideWidget();

    for (int frame = 0; frame < 40000 && person.roundsOver == 0; ++frame) person.Step();
    Tarnwick::Spades::RoundOverPopup* popup = nullptr;
    // The person makes no move while waiting, so nothing taps the popup away before it is found.
    for (int frame = 0; frame < 2000 && !popup; ++frame) {
        person.Step(false);
        if (auto* popups = Tarnwick::Spades::PopupManager::Resolve())
            for (const auto& open : popups->CurrentOpenPopups())
                if (auto* shown = dynamic_cast<Tarnwick::Spades::RoundOverPopup*>(open.Get())) popup = shown;
    }
    ASSERT_NE(popup, nullptr);
    for (int frame = 0; frame < 40; ++frame) person.Step(false);
    const auto& list = Runtime::UiSystem::Current().GetDrawList();
    if (const char* dir = std::getenv("SPADES_SCREENSHOT_DIR"))
        Runtime::Screenshot::WritePng(list, std::string(dir) + "/readable-round-over.png");

    ASSERT_TRUE(popup->popupParent);
    const auto corners = popup->popupParent->GetTransform().WorldCorners();
    const Runtime::Rect panel(corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y);
    // A label size of 40, for example, would ask for 40 * 20 * 0.5 = 400 of the 540 pixels.
    EXPECT_GE(panel.width, Tarnwick::Spades::UiPalette::LabelSize * 20 * scale) << "the panel spans most of the width";
    const auto texts = UiTest::DrawnTexts(list, popup->GetGameObject());
    // Keeps the loop below from passing over an empty or nearly empty popup.
    ASSERT_GE(texts.size(), 6u);
    for (const UiTest::DrawnText& text : texts) {
        EXPECT_GE(text.tallestGlyph, UiTest::GlyphHeightFor(Tarnwick::Spades::UiPalette::LabelSize, scale))
            << '"' << text.text << '"';
        // The panel itself is not compared with the window here, so each text is held against
        // both.
        EXPECT_TRUE(UiTest::Inside(text.bounds, panel)) << '"' << text.text << "\" leaves the panel";
        EXPECT_TRUE(UiTest::Inside(text.bounds, window)) << '"' << text.text << "\" leaves the window";
    }
}

}  // namespace
