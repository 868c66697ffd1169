/*
 * Opens the bid screen once per league state and checks whether the flame appears, where it hangs,
 * what it says and how large it is. A fresh world is built for each case, with templates,
 * catalogue and league in place before the screen is made and opened. The last case keeps a
 * multiplier of 3 while the league is off, which shows that activity alone decides.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/ui/Text.h"
#include "tests/hud/winstreak/WinStreakTestSupport.h"
#include "tests/table/bidding/BiddingTestSupport.h"

namespace {

using namespace WinStreakTests;

struct LeagueCase {
    const char* name;
    bool active;
    int multiplier;
    bool shown;
};

// The bid screen's flame is the league's badge, made from the catalogue's flame template and sized by the
// screen's preset; it shows while the league runs, whatever the multiplier (1 included).
TEST(WinStreakBidScreen, ShowsTheLeaguesFlameWhileTheLeagueRuns) {
    const std::vector<LeagueCase> cases{
        {"a streak paying 3 times", true, 3, true},
        {"no bonus yet", true, 1, true},
        {"no league", false, 3, false},
    };
    for (const LeagueCase& c : cases) {
        SCOPED_TRACE(c.name);
        BiddingTests::BiddingWorld world;
        world.InstallTexts();
        WinStreakTemplates::Register(world.system->Templates());
        world.catalogue->LoadFile(UiPartCatalogue(), "UiParts.json", *world.system);
        auto league = std::make_shared<FakeLeague>();
        league->active = c.active;
        league->multiplier = c.multiplier;
        world.services->AddService<Tarnwick::IOfflineLeague>(league);
        auto& screen = world.MakeScreen();
        // Taken from the game systems after the league is registered and before the screen opens
        // with them.
        world.settings = CarouselBidPopup::Settings::FromGameSystems();
        world.Open(screen, Tarnwick::MakeContext({{"minimum", 1}, {"maximum", 13}, {"suggestedBid", 3}}));
        world.Frames(60);

        Runtime::GameObject* flame = screen.WinStreakFlame();
        // A missing flame and an inactive one both count as not shown. A mismatch ends the whole
        // test, so the lines below can rely on a live flame.
        ASSERT_EQ(flame != nullptr && flame->ActiveInHierarchy(), c.shown);
        if (!c.shown) continue;
        EXPECT_EQ(flame->GetTransform().Parent(), &screen.winStreakWidgetTarget->GetTransform());
        auto* badge = flame->GetComponent<WinStreakWidgetController>();
        ASSERT_NE(badge, nullptr);
        EXPECT_EQ(badge->widgetText->GetText(), "x" + std::to_string(c.multiplier));
        // The badge is scaled from its design size to the preset's height: a fixedHeight of half
        // BadgeSize gives 0.5.
        const float expected = screen.winStreakWidgetPreset.fixedHeight / WinStreakTemplates::BadgeSize;
        EXPECT_NEAR(badge->widgetContainer->LocalScale().y, expected, 1e-4f);
        if (c.multiplier == 3) WinStreakWorld::Picture("bid_screen_win_streak_flame.png");
    }
}

}  // namespace
