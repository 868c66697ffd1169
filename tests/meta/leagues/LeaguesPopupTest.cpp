/*
 * Checks the rest of the leagues window around the board: the ladder of tiers, title, timer,
 * placement text, locked panel, streak flame, buttons and the rendered look. Most tests prepare a
 * world, start a league in it, open the window and read texts, sprites and sizes from the
 * components found there. The rules that turn a time or a round count into a text entry are called
 * directly, without a window. Settings go in before the window opens; later changes reach it
 * through the clock, a notification or a tap.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/core/NotificationManager.h"
#include "runtime/backend/Screenshot.h"
#include "runtime/platform/Screen.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "tests/meta/leagues/LeaguesTestSupport.h"

namespace {

using namespace LeaguesTests;
using Runtime::TimeSpan;

// Corners 0 and 2 are taken as diagonal opposites, so the mean of their x values is the centre
// whatever the object's pivot. World coordinates let objects with different parents be compared.
float CentreX(const Runtime::GameObject& object) {
    const auto c = object.GetTransform().WorldCorners();
    return (c[0].x + c[2].x) / 2;
}

// Silver of Bronze, Silver, Gold: the ladder's slots in tier order, the player's enlarged, shining and
// centred, the tier above locked.
TEST(LeaguesPopup, TheLadderMarksThePlayersTierAndLocksTheOnesAbove) {
    LeaguesWorld world;
    world.StartLeague(2, 650);
    ASSERT_NE(world.Open(), nullptr);
    const std::vector<LeagueSlotView*> slots = world.FindAll<LeagueSlotView>();
    // The checks below index three slots, so the test stops here if the ladder has another number.
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_FALSE(slots[0]->isCurrentActiveLeague);
    EXPECT_TRUE(slots[1]->isCurrentActiveLeague);
    EXPECT_FLOAT_EQ(slots[0]->leagueTransform->SizeDelta().x, 220);
    EXPECT_FLOAT_EQ(slots[1]->leagueTransform->SizeDelta().x, 280);
    EXPECT_EQ(slots[0]->leagueIcon->GetSprite()->Name(), "Bronze.icon");
    EXPECT_EQ(slots[1]->leagueIcon->GetSprite()->Name(), "Silver.icon");
    // A tier above the player's uses a separate locked sprite, while the tier below keeps its
    // normal icon.
    EXPECT_EQ(slots[2]->leagueIcon->GetSprite()->Name(), "Gold.locked");
    EXPECT_FALSE(slots[2]->isUnlocked);
    EXPECT_TRUE(slots[1]->shineObject->GetGameObject().ActiveSelf());
    EXPECT_FALSE(slots[0]->shineObject->GetGameObject().ActiveSelf());
    EXPECT_EQ(slots[1]->incrementalTierView.Get(), nullptr) << "no level badge below the repeated tier";
    Runtime::GameObject* ladder = world.Named("Ladder");
    // Centring is a matter of scrolling the ladder, so it is measured between world centres, with
    // one unit of tolerance.
    EXPECT_NEAR(CentreX(slots[1]->GetGameObject()), CentreX(*ladder), 1.0f);

    // The shine sweeps across in a second, then waits two and a half before the next sweep.
    EXPECT_EQ(slots[1]->shineObject->AnchoredPosition(), slots[1]->startPosition) << "waiting after the first sweep";
    // Sweeps run from 0 to 1 s and from 3.5 to 4.5 s. Adding 2.9 s lands in the second one if Open
    // returned between 1 and 1.6 s after the first began, so a change to the time Open takes can
    // break this check.
    world.Seconds(2.9);
    EXPECT_GT(slots[1]->shineObject->AnchoredPosition().x, slots[1]->startPosition.x) << "sweeping again";

    EXPECT_EQ(world.TextOf("Title"), "Silver League") << "the tier's localized name";
    EXPECT_NE(world.TextOf("Subtitle").find('3'), std::string::npos) << world.TextOf("Subtitle");
    // The streamed front() is evaluated only when the expectation fails, which is when the list
    // has an entry to show.
    EXPECT_TRUE(world.ErrorsContaining("").empty()) << world.ErrorsContaining("").front();
}

TEST(LeaguesPopup, TheTitleFallsBackToTheDisplayNameAndTheRepeatedTierShowsItsLevel) {
    {
        // The inner block destroys this world before the second one is built, so the two never
        // exist together.
        LeaguesWorld world;
        world.StartLeague(1, 650);
        ASSERT_NE(world.Open(), nullptr);
        EXPECT_EQ(world.TextOf("Title"), "Bronze Plain") << "a tier without a localized name";
    }
    LeaguesWorld last;
    last.leagueWorld.remote->bools["offlineLeague.incrementalTiers.active"] = true;
    // The saved increment is the number the badge shows. It is set together with the flag before
    // the league starts, and tier 3 is the last tier, the one that repeats.
    last.leagueWorld.store->SetInt(Tarnwick::OfflineLeague::GetTierIncrementSaveKey("Gold"), 3);
    last.StartLeague(3, 650);
    ASSERT_NE(last.Open(), nullptr);
    LeagueSlotView* gold = last.FindAll<LeagueSlotView>().at(2);
    ASSERT_NE(gold->incrementalTierView.Get(), nullptr);
    EXPECT_TRUE(gold->incrementalTierView->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(gold->incrementalTierView->incrementalTierText->GetText(), "3");
}

TEST(LeaguesPopup, ATierWithoutDisplayRowIsLoggedAndKeepsTheSlotsOwnLook) {
    LeaguesWorld world;
    // The extra tier goes in before the league starts so that the ladder is built with a slot for
    // it. It has no display row, which must cost one logged error and not the slot itself.
    world.leagueWorld.league.tiers.push_back(LeagueTests::Tier(4, "Mystery"));
    world.StartLeague(2, 650);
    ASSERT_NE(world.Open(), nullptr);
    const auto slots = world.FindAll<LeagueSlotView>();
    ASSERT_EQ(slots.size(), 4u);
    EXPECT_EQ(world.ErrorsContaining("could not find display data for: Mystery").size(), 1u);
    EXPECT_FALSE(slots[3]->isCurrentActiveLeague);
    // The same width as an ordinary slot in the ladder test: missing display data does not leave
    // the slot unsized.
    EXPECT_FLOAT_EQ(slots[3]->leagueTransform->SizeDelta().x, 220);
}

// A time left, with the text entry and the numbers that should be filled into it.
struct TimerCase {
    const char* name;
    TimeSpan left;
    const char* key;
    std::vector<std::int64_t> numbers;
};

TEST(LeaguesPopup, TheTimeLeftPicksItsEntryByTheLargestUnit) {
    constexpr std::int64_t minute = TimeSpan::TicksPerMinute, hour = TimeSpan::TicksPerHour, day = TimeSpan::TicksPerDay;
    // Two days or more show whole days and drop the hours. Between one and two days the entry gets
    // just the hours past the first day, 5 for 1 day 5 hours. Under a day it gets hours and
    // minutes, under an hour minutes alone. Zero and a negative span, here a single tick below
    // zero, both give the entry without numbers.
    const std::vector<TimerCase> cases = {
        {"2 days 3 hours", TimeSpan(2 * day + 3 * hour), LeagueTimerController::DaysLeftLocKey, {2}},
        {"1 day 5 hours", TimeSpan(day + 5 * hour), LeagueTimerController::DaysHoursLeftLocKey, {5}},
        {"5 hours 7 minutes", TimeSpan(5 * hour + 7 * minute), LeagueTimerController::HoursLeftLocKey, {5, 7}},
        {"40 minutes", TimeSpan(40 * minute), LeagueTimerController::MinutesLeftLocKey, {40}},
        {"nothing left", TimeSpan(0), LeagueTimerController::TimesUpLocKey, {}},
        {"not loaded", TimeSpan(-1), LeagueTimerController::TimesUpLocKey, {}},
    };
    for (const TimerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The parentheses around the Entry keep the comma inside its braces from being read as
        // another macro argument.
        EXPECT_EQ(LeagueTimerController::EntryFor(c.left), (LeagueTimerController::Entry{c.key, c.numbers}));
    }
}

// The season started at midnight and lasts a day; at 10:00 fourteen hours are left.
TEST(LeaguesPopup, TheTimerShowsTheTimeLeftWithItsClockAndFollowsTheClock) {
    LeaguesWorld world;
    world.StartLeague(2, 650);
    ASSERT_NE(world.Open(), nullptr);
    const std::string shown = world.TextOf("Timer");
    EXPECT_NE(shown.find("<sprite=0"), std::string::npos) << shown;
    EXPECT_NE(shown.find("14h 0m"), std::string::npos) << shown;
    // At 23:30 half an hour is left until midnight, so the text has to change from the hours form
    // to the minutes form.
    world.leagueWorld.SetLocal(27, 23, 30);
    // No notification is posted: the timer must notice the new clock by itself as time passes.
    world.Seconds(0.1);
    EXPECT_NE(world.TextOf("Timer").find("30m left"), std::string::npos) << world.TextOf("Timer");
}

// A rank held earlier, the colour tag the text should carry for it, and the number of places
// moved, empty when the rank is unchanged.
struct PlacementCase {
    std::int32_t previousRank;
    const char* start;
    const char* number;
};

TEST(LeaguesPopup, ThePlacementShowsTheRanksGainedOrLostToday) {
    LeaguesWorld world;
    auto& league = world.StartLeague(2, 650);
    ASSERT_NE(world.Open(), nullptr);
    auto* placement = world.Find<LeaguesPlacementWidgetController>();
    ASSERT_NE(placement, nullptr);
    // The player is 4th: from 7th that is three places up, from 2nd two down.
    for (const PlacementCase& c : {PlacementCase{7, "<color=#4DB306>", "3"}, PlacementCase{2, "<color=#A83846>", "2"},
                                   PlacementCase{4, "<color=#F4CD42>", ""}}) {
        SCOPED_TRACE(c.previousRank);
        // The season is edited as a copy, so the new previous rank has no effect until Restore
        // puts it back into the league.
        auto season = league.StoredLeague();
        season.previousPlayerRank = c.previousRank;
        league.Restore(season);
        // The same notification is posted for a gain, a loss and no change, as it merely makes the
        // widget read the league again. The text is read at once, so the refresh has to happen
        // during the post.
        Tarnwick::NotificationManager::Post(nullptr, "OfflineLeaguePlayerRankUp");
        const std::string text = placement->placementText->GetText();
        EXPECT_NE(text.find(c.start), std::string::npos) << text;
        if (*c.number) {
            EXPECT_NE(text.find(std::string(c.number)), std::string::npos) << text;
        }
        if (c.previousRank == 2) {
            EXPECT_NE(text.find("<rotate=180>"), std::string::npos) << "the arrow turned down";
        }
    }
}

// The arguments for the locked text, with the entry and number expected. byLevel chooses the level
// entry over the rounds still to play.
struct LockedCase {
    std::int32_t roundUnlocked;
    std::int64_t played;
    bool byLevel;
    const char* key;
    std::int64_t number;
};

TEST(LeaguesPopup, TheLockedPanelCountsWhatIsLeftToUnlockTheLeagues) {
    LeagueContainerLocked locked;
    // 7 - 6 = 1 round takes the singular entry. 7 - 9 would be -2 and is held at 0, which takes
    // the plural entry like 7 does. By level the number is the last argument, 6, and the rounds
    // played do not count.
    for (const LockedCase& c : {LockedCase{7, 6, false, "leaguesLocked_roundToUnlock", 1},
                                LockedCase{7, 9, false, "leaguesLocked_roundsToUnlock", 0},
                                LockedCase{7, 0, false, "leaguesLocked_roundsToUnlock", 7},
                                LockedCase{7, 0, true, "leaguesLocked_levelToUnlock", 6}}) {
        SCOPED_TRACE(c.played);
        EXPECT_EQ(locked.TextFor(c.roundUnlocked, c.played, c.byLevel, 6), (LeagueContainerLocked::Shown{c.key, c.number}));
    }
}

TEST(LeaguesPopup, WithoutALeagueTheLockedPanelTakesTheLeaderboardsPlace) {
    LeaguesWorld world;
    // With six rounds played the text asks for one more, so this world unlocks the leagues at
    // seven.
    world.leagueWorld.statistics->values["lifetimeRoundCount"] = 6;
    world.StartLeague(world.Season().season);  // loaded, no player yet
    ASSERT_NE(world.Open(), nullptr);
    // Both panels stay in the window and differ in being active, so a check that they exist would
    // not tell the two states apart.
    EXPECT_TRUE(world.Named("LockedPanel")->ActiveInHierarchy());
    EXPECT_FALSE(world.Named("Leaderboard")->ActiveInHierarchy());
    const auto* text = world.Named("LockedPanel")->FindInChildren("Text")->GetComponent<Runtime::Text>();
    EXPECT_EQ(text->GetText(), "Play 1 more round to unlock leagues");
    EXPECT_TRUE(world.FindAll<PlayerInfoBar>().empty());
    EXPECT_TRUE(world.FindAll<LeagueSlotView>().empty()) << "no ladder before the player has a tier";
    EXPECT_TRUE(world.ErrorsContaining("").empty()) << world.ErrorsContaining("").front();
}

// The flame shows the streak's multiplier only where the remote placements list the leaderboard.
TEST(LeaguesPopup, TheStreakFlameIsShownOnlyWhenTheLeaderboardIsAPlacement) {
    for (const char* placements : {"[\"ladderleaderboard\", \"roundover\"]", "[\"roundover\"]"}) {
        SCOPED_TRACE(placements);
        LeaguesWorld world;
        // The streak is switched on and has a value in both cases, which leaves the placement list
        // as the one difference between them.
        world.leagueWorld.remote->bools["offlineLeague.winStreak.active"] = true;
        world.leagueWorld.remote->strings["offlineLeague.winStreak.widgetPlacements"] = placements;
        world.leagueWorld.statistics->values["offlineLeagueWinStreak"] = 2;
        world.leagueWorld.statistics->values["lifetimeLeaguesRoundWinCount"] = 5;
        world.StartLeague(2, 650);
        ASSERT_NE(world.Open(), nullptr);
        const bool listed = std::string(placements).find("ladder") != std::string::npos;
        auto* target = world.Named("WinStreakTarget");
        // Where the leaderboard is not listed the target stays empty; the flame is not created and
        // then hidden.
        EXPECT_EQ(target->ChildCount(), listed ? 1u : 0u);
        if (listed) {
            auto* flame = target->GetComponentsInChildren<WinStreakWidgetController>(true).front();
            EXPECT_NE(flame, nullptr);
        }
    }
}

TEST(LeaguesPopup, TheCloseButtonClosesTheWindowAndTheHelpButtonOpensTheTutorial) {
    LeaguesWorld world;
    world.StartLeague(2, 650);
    LeaguesPopup* popup = world.Open();
    ASSERT_NE(popup, nullptr);
    world.Tap(*world.Named("TutorialButton"));
    // The tap starts the opening, and the tutorial is looked up after half a second has let it
    // appear.
    world.Seconds(0.5);
    auto* tutorial = world.Find<LeaguesTutorialPopup>();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->GetGameObject().FindInChildren("Title")->GetComponent<Runtime::Text>()->GetText(), "Leagues");
    // The tutorial is closed first so that the window is in front again when its own button is
    // tapped.
    tutorial->ClosePopup();
    world.Seconds(0.5);
    EXPECT_EQ(world.Find<LeaguesTutorialPopup>(), nullptr);

    int closes = 0;
    // Subscribed after the tutorial has gone, so the count of exactly one belongs to the tap on
    // the close button.
    popup->onClose.Subscribe(*popup, [&closes] { ++closes; });
    world.Tap(*world.Named("CloseButton"));
    world.Seconds(0.5);
    EXPECT_EQ(closes, 1);
    // The window is looked up afresh, since the popup pointer must not be used once the window is
    // closed.
    EXPECT_EQ(world.Find<LeaguesPopup>(), nullptr);
}

// The window as a phone shows it: the live tier and the locked panel, in both languages. The leaderboard
// panel's light grey reaches down to just above the action bar's strip, which stays clear.
TEST(LeaguesPopupScreenshot, LiveTierAndLockedPanelInEnglishAndFrench) {
    // One picture to take: the language, the live tier or the locked panel, and the size.
    struct Shot {
        const char* language;
        bool active;
        float scale;  // of the window against the reference canvas
    };
    for (const Shot shot : {Shot{"en", true, 1}, Shot{"en", false, 1}, Shot{"fr", true, 1}, Shot{"fr", false, 1},
                            Shot{"fr", true, 0.5f}}) {
        const char* language = shot.language;
        const bool active = shot.active;
        const float k = shot.scale;
        {
            SCOPED_TRACE(std::string(language) + (active ? " live" : " locked") + (k < 1 ? " small" : ""));
            LeaguesWorld world(language);
            // The size is set before the window opens so that it is laid out for this screen. The
            // half scale gives 540 by 960.
            Runtime::Screen::SetSize(static_cast<int>(1080 * k), static_cast<int>(1920 * k));
            world.profile->name = "Ada";
            if (active) {
                // Fifty points put the player last of ten, so the picture has the list scrolled to
                // its end. With the previous rank of 7 set below, the placement shows three places
                // lost.
                auto& league = world.StartLeague(2, 50);
                auto season = league.StoredLeague();
                season.previousPlayerRank = 7;
                league.Restore(season);
            } else {
                world.leagueWorld.statistics->values["lifetimeRoundCount"] = 3;
                world.StartLeague(world.Season().season);
            }
            ASSERT_NE(world.Open(), nullptr);
            // Gives the opening and the scrolling time to settle before the draw list is taken.
            world.Seconds(1.0);
            const auto& list = Runtime::UiSystem::Current().GetDrawList();
            auto image = Runtime::Screenshot::Render(list);
            ASSERT_NE(image, nullptr);
            // The point is at the middle of the width, with y counted up from the bottom edge: 200
            // is on the panel and 80 in the strip below it. Scaling both with k keeps them on the
            // same parts, at 270, 100 and 270, 40 for the half size.
            const Runtime::Color panel = Runtime::Screenshot::PixelAt(*image, static_cast<int>(540 * k), static_cast<int>(200 * k));
            EXPECT_GT(panel.r, 0.85f) << "the board's panel just above the bar's strip";
            const Runtime::Color strip = Runtime::Screenshot::PixelAt(*image, static_cast<int>(540 * k), static_cast<int>(80 * k));
            EXPECT_LT(strip.r, 0.3f) << "the window's own background under the bar";
            // State, language and size are all part of the name; without the size suffix the small
            // French picture would share its name with the full one.
            world.Shot(std::string("leagues_") + (active ? "live_" : "locked_") + language + (k < 1 ? "_small" : "") + ".png");
        }
    }
}

}  // namespace
