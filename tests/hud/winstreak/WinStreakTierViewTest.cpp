/*
 * Checks what one win-streak row shows and which rows the information popup builds from the
 * league's step map. The row tests instantiate the tier template and pass step, base points and
 * multiplier straight to Setup. The popup tests work from the other end: they set the fake league
 * first, show the popup through the manager, let frames run and then read the finished rows back
 * from its container. That order matters, because the rows are not filled in when ShowPopup
 * returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hud/winstreak/WinStreakInfoPopup.h"
#include "hud/winstreak/WinStreakTierView.h"
#include "runtime/ui/Text.h"
#include "tests/hud/winstreak/WinStreakTestSupport.h"

namespace {

using namespace WinStreakTests;

// Each call makes its own place of 800 by 140, so two tiers in one world never share a parent. The
// row hangs under the world's canvas, so the reference must not be used once the world is gone.
WinStreakTierView& MakeTier(WinStreakWorld& world) {
    Tarnwick::GameAsset::AssetInstantiator instantiator;
    auto reference = world.catalogue->GetAssetReferenceByName(Tarnwick::GameAsset::GameAssetType::WidgetAssets,
                                                              WinStreakTemplates::TierId);
    Runtime::GameObject* row = instantiator.Instantiate(reference, &world.Place(800, 140)).Get();
    return *row->GetComponent<WinStreakTierView>();
}

struct TierCase {
    int step;
    int multiplier;
    const char* stepText;
    const char* pointsText;
};

TEST(WinStreakTierView, StepOneReadsInTheSingularEveryOtherStepInThePlural) {
    // The points are the base of 10 times the multiplier, whatever the step: step 12 with
    // multiplier 5 gives 50. Step 0 takes the plural as well.
    const std::vector<TierCase> cases{
        {1, 1, "1 win", "10 league points"},
        {2, 3, "2 wins in a row", "30 league points"},
        {0, 2, "0 wins in a row", "20 league points"},
        {12, 5, "12 wins in a row", "50 league points"},
    };
    WinStreakWorld world;
    for (const TierCase& c : cases) {
        SCOPED_TRACE(c.step);
        auto& tier = MakeTier(world);
        tier.Setup(c.step, 10, c.multiplier, false);
        EXPECT_EQ(tier.winStepText->GetText(), c.stepText);
        EXPECT_EQ(tier.multiplierText->GetText(), c.pointsText);
        auto* badge = tier.winStreakWidgetController.Get();
        // The checks below read through the badge, so a missing one has to end the test here.
        ASSERT_NE(badge, nullptr);
        EXPECT_EQ(badge->GetGameObject().GetTransform().Parent(), &tier.GetGameObject().GetTransform());
        EXPECT_EQ(badge->widgetText->GetText(), "x" + std::to_string(c.multiplier));
    }
    EXPECT_EQ(world.Errors(), std::vector<std::string>{});
}

TEST(WinStreakTierView, TheCurrentStepGetsItsOwnPresetAndTheOthersAStillBadge) {
    WinStreakWorld world;
    auto& current = MakeTier(world);
    current.Setup(2, 10, 3, true);
    auto& other = MakeTier(world);
    other.Setup(3, 10, 5, false);
    // Runs 61 frames, enough for the current row's glow to be on and for the other badge to show
    // that its text rests at scale 1.
    world.Seconds(1);
    EXPECT_TRUE(current.winStreakWidgetController->widgetPreset.startAnimationsOnSetup);
    EXPECT_TRUE(current.winStreakWidgetController->backgroundGlowContainer->ActiveSelf());
    EXPECT_FALSE(other.winStreakWidgetController->backgroundGlowContainer->ActiveSelf());
    EXPECT_FLOAT_EQ(other.winStreakWidgetController->widgetTextContainer->LocalScale().x, 1);
}

// The rows, in the order the league configures its steps, with a divider between each two; each row
// is set up once the frame that made them has been laid out.
TEST(WinStreakInfoPopup, ListsOneRowPerStepAndHighlightsTheCurrentOneWhenAsked) {
    for (bool highlight : {false, true}) {
        SCOPED_TRACE(highlight ? "highlight" : "no highlight");
        WinStreakWorld world;
        world.league->highlight = highlight;
        // In the fake's map multiplier 3 belongs to the entry {2, 3}, so the middle row is the one
        // expected to be current.
        world.league->multiplier = 3;
        world.manager->ShowPopup(PopupType::PriorityPopup, "Popup.WinStreakInfoPopup", nullptr, {}, 1.0f).Forget();
        world.Seconds(0.5);
        auto* popup = dynamic_cast<WinStreakInfoPopup*>(world.manager->GetCurrentPopup(PopupType::PriorityPopup).Get());
        ASSERT_NE(popup, nullptr);
        std::vector<std::string> rows;
        std::vector<std::string> steps;
        std::vector<bool> current;
        for (Runtime::GameObject* child : popup->tierContainer->Children()) {
            rows.push_back(child->Name());
            if (auto* tier = child->GetComponent<WinStreakTierView>()) {
                steps.push_back(tier->winStepText->GetText() + " / " + tier->multiplierText->GetText());
                // Only the current step's preset starts its animations on set-up, so this flag
                // tells which row was highlighted.
                current.push_back(tier->winStreakWidgetController->widgetPreset.startAnimationsOnSetup);
            }
        }
        // Three steps and the two dividers between them make five children. Dividers have no tier
        // component, so the two lists below hold three entries.
        ASSERT_EQ(rows.size(), 5u);
        EXPECT_EQ(steps, (std::vector<std::string>{"1 win / 10 league points", "2 wins in a row / 30 league points",
                                                   "3 wins in a row / 50 league points"}));
        EXPECT_EQ(current, (std::vector<bool>{false, highlight, false}));
        EXPECT_EQ(world.Errors(), std::vector<std::string>{});
        if (highlight) WinStreakWorld::Picture("win_streak_info_popup.png");
    }
}

// An empty map stands for the broken configuration: the popup must still open, with nothing in its
// container. The map is cleared before ShowPopup so that the popup cannot read the default steps.
TEST(WinStreakInfoPopup, ABrokenStreakConfigurationListsNoRows) {
    WinStreakWorld world;
    world.league->map.clear();
    world.manager->ShowPopup(PopupType::PriorityPopup, "Popup.WinStreakInfoPopup", nullptr, {}, 1.0f).Forget();
    world.Seconds(0.5);
    auto* popup = dynamic_cast<WinStreakInfoPopup*>(world.manager->GetCurrentPopup(PopupType::PriorityPopup).Get());
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->tierContainer->Children().empty());
}

}  // namespace
