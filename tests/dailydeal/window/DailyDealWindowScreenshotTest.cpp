/*
 * Drives the daily-deal calendar window into chosen states, checks its labels and, in the first
 * test, a few pixels, and writes a picture of each state. A world is prepared in one order: the
 * calendar starts, stamps and deals are stored, the window opens, and game time runs before
 * anything is checked or drawn. What is stored must come before the opening, since that is when
 * the window picks the day it offers. Each language and state gets its own world and its own
 * picture name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "runtime/backend/Screenshot.h"
#include "runtime/platform/Screen.h"
#include "runtime/render/Texture.h"
#include "runtime/ui/UiSystem.h"
#include "tests/dailydeal/calendar/CalendarTestSupport.h"
#include "ui/style/UiPalette.h"

namespace {

using namespace CalendarTests;

// Corners 0 and 2 lie diagonally opposite, so their mean is the middle: (100, 200) and (180, 280)
// give (140, 240).
Runtime::Vector2 CentreOf(const Runtime::GameObject& object) {
    const auto corners = object.GetTransform().WorldCorners();
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

// The casts drop the fraction, so 140.7 reads column 140. World positions are used as pixel
// positions unscaled, which needs the image to be as large as the screen the window was laid out
// on.
Runtime::Color PixelOf(const Runtime::Texture& image, Runtime::Vector2 at) {
    return Runtime::Screenshot::PixelAt(image, static_cast<int>(at.x), static_cast<int>(at.y));
}

// Each channel must differ by less than the tolerance on its own: 0.50 against 0.57 passes,
// against 0.59 it does not. Alpha is not compared.
bool Near(Runtime::Color a, Runtime::Color b, float tolerance = 0.08f) {
    return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance;
}

// March with two regular and two jeweled stamps, a day lost once (marked), a deal under way on the 12th
// (chosen, with its quit button) and today in gold.
void PlayedMarch(WindowWorld& world) {
    world.SaveWon(Day(2026, 3, 2));
    world.SaveWon(Day(2026, 3, 3), true);
    world.SaveWon(Day(2026, 3, 6));
    world.SaveWon(Day(2026, 3, 7), true);
    // The lost day comes before the 12th, because the deal started last is the one under way when
    // the window opens.
    world.StartDeal(Day(2026, 3, 11), true);
    world.StartDeal(Day(2026, 3, 12));
}

TEST(DailyDealWindowScreenshot, TheCalendarWithStampsAndADealUnderWay) {
    for (const char* language : {"en", "fr"}) {
        SCOPED_TRACE(language);
        WindowWorld world(language);
        world.StartCalendar({Flag("dailyDeal.showFailedStateOnCalendar", true)});
        PlayedMarch(world);
        ASSERT_NE(world.Open(), nullptr);
        world.Seconds(1.5);
        EXPECT_EQ(world.SelectedDay(), 12);
        EXPECT_TRUE(world.QuitShown());
        // The std::string makes this a comparison of text; two char pointers would be compared by
        // address.
        EXPECT_EQ(world.QuitLabel(), std::string(language) == "en" ? "Quit Mar 12" : "Quitter le 12 Mars");
        EXPECT_EQ(world.Calendar().monthText->GetText(), std::string(language) == "en" ? "March" : "Mars");

        const auto& list = Runtime::UiSystem::Current().GetDrawList();
        const auto image = Runtime::Screenshot::Render(list);
        ASSERT_NE(image, nullptr);
        // Today in gold, the chosen day in blue around its white number, a future day greyed.
        const Runtime::Vector2 today = CentreOf(world.Cell(2026, 3, 14)->GetGameObject());
        // A point 40 to the left of the centre falls on the cell's fill; the centre itself could
        // hit the day's number.
        EXPECT_TRUE(Near(PixelOf(*image, {today.x - 40, today.y}), Tarnwick::Spades::UiPalette::Accent));
        const Runtime::Vector2 chosen = CentreOf(world.Cell(2026, 3, 12)->GetGameObject());
        EXPECT_TRUE(Near(PixelOf(*image, {chosen.x - 40, chosen.y}), Tarnwick::Spades::UiPalette::TeamBlue));
        const Runtime::Vector2 future = CentreOf(world.Cell(2026, 3, 20)->GetGameObject());
        const Runtime::Color grey = PixelOf(*image, {future.x - 40, future.y});
        // Grey means red and blue nearly equal; gold or blue would set them far apart.
        EXPECT_LT(std::abs(grey.r - grey.b), 0.1f) << "a future day carries no colour";
        DailyDealScreenWorld::Picture(std::string("calendar-deal-under-way-") + language + ".png");
    }
}

TEST(DailyDealWindowScreenshot, TheCalendarOfAFreshMonthAndOfEveryDayPlayed) {
    for (const char* language : {"en", "fr"}) {
        SCOPED_TRACE(language);
        {
            // The inner block ends this world before the next is built, so the two never exist
            // together.
            WindowWorld world(language);
            world.StartCalendar();
            ASSERT_NE(world.Open(), nullptr);
            world.Seconds(1.5);
            EXPECT_TRUE(world.PlayShown());
            EXPECT_EQ(world.PlayLabel(), std::string(language) == "en" ? "Play Mar 14" : "Jouer le 14 Mars");
            DailyDealScreenWorld::Picture(std::string("calendar-today-") + language + ".png");
        }
        WindowWorld world(language);
        world.StartCalendar();
        // February has to be won too, or the calendar would go back a month and offer Feb 28.
        world.SaveWonDays(Day(2026, 2, 1), Day(2026, 3, 13));
        world.SaveWon(Day(2026, 3, 14), true);
        // From 21:25 to midnight is 2 h 35 min. The 1.5 s of game time below do not move this
        // clock, so the timer can be matched to the second.
        world.SetLocal(2026, 3, 14, 21, 25);
        ASSERT_NE(world.Open(), nullptr);
        world.Seconds(1.5);
        EXPECT_TRUE(world.NoEligibleShown());
        EXPECT_NE(world.TimerText().find("02:35:00"), std::string::npos) << world.TimerText();
        DailyDealScreenWorld::Picture(std::string("calendar-every-day-played-") + language + ".png");
    }
}

// The won stamp on its way to its day, over the window, and the calendar on a small window.
TEST(DailyDealWindowScreenshot, TheStampLandingAndASmallWindow) {
    {
        WindowWorld world;
        world.StartCalendar();
        world.Win(Day(2026, 3, 14));
        world.Show(PopupType::Window, "Popup.DailyDealWindowPopup",
                   Tarnwick::MakeContext({{"triggerStampAnimation", true},
                                          {"stampDateTime", Day(2026, 3, 14)},
                                          {"stampType", static_cast<std::int32_t>(StampType::Jeweled)}}));
        // The steps add up: the pictures show 0.2 s, 0.75 s and 1.65 s after the window was asked
        // for, so changing one step moves the later pictures too.
        world.Seconds(0.2);
        DailyDealScreenWorld::Picture("calendar-stamp-arriving-en.png");
        world.Seconds(0.55);
        DailyDealScreenWorld::Picture("calendar-stamp-flying-en.png");
        world.Seconds(0.9);
        DailyDealScreenWorld::Picture("calendar-stamp-to-bar-en.png");
        // The limit of 600 frames makes a sequence that never ends fail here instead of hanging
        // the test.
        ASSERT_TRUE(world.loop.RunUntil([&world] { return !world.Controller().IsOpening(); }, 600));
        world.Seconds(0.5);
        EXPECT_EQ(world.PartOf(2026, 3, 14), "CalendarNotEligibleJeweledStamp");
        DailyDealScreenWorld::Picture("calendar-stamp-landed-en.png");
    }
    WindowWorld world("fr");
    // The size is set before the calendar starts and the window opens, so the window is laid out
    // for the small screen from the start.
    Runtime::Screen::SetSize(540, 960);
    world.StartCalendar({Flag("dailyDeal.showFailedStateOnCalendar", true)});
    PlayedMarch(world);
    ASSERT_NE(world.Open(), nullptr);
    world.Seconds(1.5);
    DailyDealScreenWorld::Picture("calendar-540x960-fr.png");
}

}  // namespace
