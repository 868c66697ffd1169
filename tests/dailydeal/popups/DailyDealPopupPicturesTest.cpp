/*
 * Drives the daily-deal popups through a scripted deal, once per language, and checks that their
 * texts fit. Each pass builds its own PopupWorld, starts it, sets up a deal where the popup needs
 * one, then shows a popup, measures it, takes its picture and closes it before the next is shown.
 * The order matters: measuring and picturing need the popup still open, and the victory popup's
 * context is filled from the deal under way.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/backend/Screenshot.h"
#include "runtime/platform/Screen.h"
#include "tests/dailydeal/popups/DailyDealPopupTestSupport.h"

namespace DailyDealPopupTests {
namespace {

// Every text of the popup's panel lies inside the panel and inside the screen.
void ExpectTextsInsidePanel(const PopupBase* popup) {
    // A failed ASSERT leaves only this helper, so the test goes on to its next popup.
    ASSERT_NE(popup, nullptr);
    const Runtime::GameObject* panel = popup->GetGameObject().FindChild("Panel");
    ASSERT_NE(panel, nullptr);
    const auto outer = panel->GetTransform().WorldCorners();
    // Corner 0 is the lower-left and corner 2 the upper-right, so two corners bound a rectangle.
    // The text's rectangle is compared, not its drawn letters.
    for (const Runtime::Text* text : panel->GetComponentsInChildren<Runtime::Text>()) {
        const auto corners = text->GetTransform().WorldCorners();
        EXPECT_GE(corners[0].x, outer[0].x) << text->GetGameObject().Name();
        EXPECT_GE(corners[0].y, outer[0].y) << text->GetGameObject().Name();
        EXPECT_LE(corners[2].x, outer[2].x) << text->GetGameObject().Name();
        EXPECT_LE(corners[2].y, outer[2].y) << text->GetGameObject().Name();
    }
    // With the texts already held inside the panel, checking the panel against the screen covers
    // them too.
    EXPECT_GE(outer[0].x, 0);
    EXPECT_GE(outer[0].y, 0);
    EXPECT_LE(outer[2].x, static_cast<float>(Runtime::Screen::Width()));
    EXPECT_LE(outer[2].y, static_cast<float>(Runtime::Screen::Height()));
}

void Close(PopupWorld& world, PopupBase* popup) {
    ASSERT_NE(popup, nullptr);
    popup->CloseAsVoid();
    // Lets the closing run for half a second before the caller shows the next popup.
    world.Seconds(0.5);
}

// The popups as a player sees them, in each shipped language: written to $SPADES_SCREENSHOT_DIR when
// that is set, to be looked at.
TEST(DailyDealPopupPicturesTest, EachPopupFitsItsPanelInEveryLanguage) {
    // The loop variable is a std::string so that the file names below can be joined with +.
    for (const std::string language : {"en", "fr"}) {
        SCOPED_TRACE(language);
        PopupWorld world(language);
        world.Start();
        world.StartDeal(Day(2026, 3, 14), 7);
        world.SetTeamTricks(7);
        auto context = Tarnwick::MakeContext();
        // The record is read from the service at this moment, so the deal has to be started first.
        context->Set("dailyDealGameData", Tarnwick::Value(world.service->GetCurrentGameData()));
        world.Show(PopupType::StandardPopup, DailyDealPopupTemplates::VictoryPopupId, context);
        ExpectTextsInsidePanel(world.Live<DailyDealVictoryPopup>());
        PopupWorld::Picture("victory_" + language + ".png");
        Close(world, world.Live<DailyDealVictoryPopup>());

        // Two fewer than the 7 the deal was started with, for the losing popup.
        world.SetTeamTricks(5);
        world.Show(PopupType::StandardPopup, DailyDealPopupTemplates::FailPopupId, Tarnwick::MakeContext());
        world.Seconds(0.2);
        PopupWorld::Picture("fail_start_" + language + ".png");
        // With the 0.2 seconds above, the texts are measured 1.7 seconds after the popup is shown;
        // the first picture catches its early state.
        world.Seconds(1.5);
        ExpectTextsInsidePanel(world.Live<DailyDealFailPopup>());
        PopupWorld::Picture("fail_" + language + ".png");
        Close(world, world.Live<DailyDealFailPopup>());

        world.Show(PopupType::StandardPopup, DailyDealPopupTemplates::ScoreContextualPopupId);
        ExpectTextsInsidePanel(world.Live<DailyDealScoreContextualPopup>());
        PopupWorld::Picture("contextual_" + language + ".png");
        Close(world, world.Live<DailyDealScoreContextualPopup>());

        world.Show(PopupType::StandardPopup, DailyDealPopupTemplates::TutorialPopupId);
        ExpectTextsInsidePanel(world.Live<DailyDealTutorialPopup>());
        PopupWorld::Picture("tutorial_" + language + ".png");
        Close(world, world.Live<DailyDealTutorialPopup>());
    }
}

// The round-over variant with the one-trophy month, and the fail popup on the smaller window.
TEST(DailyDealPopupPicturesTest, TheTutorialsOtherVariantAndASmallWindow) {
    for (const std::string language : {"en", "fr"}) {
        SCOPED_TRACE(language);
        PopupWorld world(language);
        world.Start(
            {Text("dailyCalendar.victoryConditionVariant", "RoundOver"), Number("dailyCalendar.trophyCount", 1)});
        world.Show(PopupType::StandardPopup, DailyDealPopupTemplates::TutorialPopupId);
        ExpectTextsInsidePanel(world.Live<DailyDealTutorialPopup>());
        PopupWorld::Picture("tutorial_oneTrophy_" + language + ".png");
        Close(world, world.Live<DailyDealTutorialPopup>());

        // Resized only after the tutorial is closed, so the tutorial is measured at the earlier
        // size. The helper reads the screen's size on each call, so the fail popup must fit 540 by
        // 960.
        Runtime::Screen::SetSize(540, 960);
        world.StartDeal(Day(2026, 3, 11), 8);
        world.SetTeamTricks(6);
        world.Show(PopupType::StandardPopup, DailyDealPopupTemplates::FailPopupId, Tarnwick::MakeContext());
        world.Seconds(1.5);
        ExpectTextsInsidePanel(world.Live<DailyDealFailPopup>());
        PopupWorld::Picture("fail_regular_540_" + language + ".png");
    }
}

}  // namespace
}  // namespace DailyDealPopupTests
