/*
 * Checks that the debug reset takes the statistics to zero, raises the loading overlay and quits
 * the app about a second later. The fixture seeds four non-zero statistics, loads them and builds
 * the overlay and the button before a test body runs. The first test goes through the button and
 * then steps the clock. The other two call the statistics step alone, with bus listeners that
 * change amounts while it is running.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devtools/overlays/DebugResetButton.h"
#include "devtools/overlays/OverlayTemplates.h"
#include "foundation/core/NotificationManager.h"
#include "rules/values/Statistic.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Image.h"
#include "table/GameExternalContext.h"
#include "tests/devtools/overlays/OverlaysTestSupport.h"
#include "ui/loading/LoadingTemplates.h"
#include "ui/loading/LoadingWidgetManager.h"

namespace {

using OverlaysTests::OverlayWorld;
using Tarnwick::NotificationManager;
using Tarnwick::NotificationPtr;
using Tarnwick::Spades::DebugResetButton;

class DebugResetButtonReset : public ::testing::Test {
protected:
    DebugResetButtonReset() {
        world.storage->amounts = {{"gamesWon", 12}, {"experience", 340}, {"roundsPlayed", 80}, {"sessionWins", 3}};
        // The amounts must be seeded before this call, because the service takes them from storage
        // only when it loads.
        world.LoadStatistics();
        auto& loading = Runtime::GameObject::Create("LoadingWidgetManager");
        Tarnwick::Spades::LoadingTemplates::BuildLoadingOverlay(loading);
        auto& ground = Runtime::GameObject::Create("Ground", world.canvas);
        ground.GetTransform().StretchToParent();
        ground.AddComponent<Runtime::Image>().SetColor(Runtime::Color(0.9f, 0.9f, 0.85f, 1));
        auto& buttonObject = Runtime::GameObject::Create("ResetButton", world.canvas);
        buttonObject.GetTransform().SetSizeDelta({520, 132});
        button = &Tarnwick::Spades::OverlayTemplates::BuildResetButton(buttonObject);
        world.Frame(1.0 / 60);
    }

    std::vector<std::string> NotZero() {
        std::vector<std::string> left;
        // GetAll supplies the names, while Get decides whether an amount is still above or below
        // zero.
        for (const auto& statistic : world.statistics->GetAll())
            if (world.statistics->Get(statistic.name) != 0) left.push_back(statistic.ToString());
        return left;
    }

    OverlayWorld world;
    DebugResetButton* button = nullptr;
};

TEST_F(DebugResetButtonReset, AnnouncesItselfZeroesEveryStatisticShowsTheLoadingOverlayForASecondAndQuits) {
    std::vector<const void*> senders;
    int changes = 0;
    NotificationManager::AddObserver("DebugReset", [&](const NotificationPtr& n) { senders.push_back(n->sender); });
    NotificationManager::AddObserver("StatisticChange", [&](const NotificationPtr&) { ++changes; });
    OverlayWorld::Picture("reset-button.png");

    // The task is let go and no frame is run before the checks below, so zeroing and showing the
    // overlay must happen inside the call itself.
    button->DebugReset().Forget();
    EXPECT_EQ(senders, std::vector<const void*>{button});
    EXPECT_TRUE(NotZero().empty());
    EXPECT_EQ(changes, 4) << "one decrement, and one post, per statistic";
    EXPECT_TRUE(Tarnwick::Spades::GameExternalContext()->Find("statName") == nullptr)
        << "the game's shared facts are not written over by the reset";
    auto* loading = Tarnwick::Spades::LoadingWidgetManager::Instance();
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->IsSpinning());

    // 59 frames of 1/60 s come to 0.983 s, just short of the second; the two after them make 1.017
    // s.
    world.Frames(59, 1.0 / 60);
    EXPECT_FALSE(world.loop.IsQuitting());
    world.Frames(2, 1.0 / 60);
    EXPECT_TRUE(world.loop.IsQuitting()) << "about one second later";
    world.Frames(30, 1.0 / 60);
    EXPECT_FALSE(loading->IsSpinning()) << "hidden as the app quits";
}

TEST_F(DebugResetButtonReset, ListenersThatChangeStatisticsMeanwhileStillLeaveEveryOneAtZero) {
    // Each change of one statistic feeds others: one already gone over, one not yet reached, and one the
    // list taken at the start does not hold.
    int fed = 0;
    NotificationManager::AddObserver("StatisticChange", [&](const NotificationPtr& n) {
        // Only the first change of roundsPlayed gets past this line. The three increments below
        // post changes under other names, which return here, so the listener does not feed itself.
        if (n->GetString("statName") != "roundsPlayed" || fed++ > 0) return;
        world.statistics->Increment("experience", 25, nullptr);
        world.statistics->Increment("sessionWins", 2, nullptr);
        world.statistics->Increment("brandNew", 7, nullptr);
    });
    EXPECT_TRUE(DebugResetButton::ResetStatistics(*world.statistics));
    EXPECT_EQ(NotZero(), std::vector<std::string>{});
    EXPECT_EQ(world.statistics->Get("brandNew"), 0);
}

TEST_F(DebugResetButtonReset, AListenerThatNeverLetsGoIsGivenUpOnWithAWarning) {
    NotificationManager::AddObserver("StatisticChange", [&](const NotificationPtr& n) {
        // The amount of 0 is the trigger, so the post that follows from the increment to 1 does
        // not set it off again.
        if (n->GetString("statName") == "gamesWon" && n->GetLong("amount") == 0)
            world.statistics->Increment("gamesWon", 1, nullptr);
    });
    EXPECT_FALSE(DebugResetButton::ResetStatistics(*world.statistics));
    // Each time gamesWon is taken to 0 it is back at 1 before the call returns, so 1 is what
    // remains, while the other three stay at zero.
    EXPECT_EQ(NotZero(), std::vector<std::string>{"[gamesWon:1]"});
    bool warned = false;
    for (const auto& line : world.Warnings()) warned |= line.find("still not 0") != std::string::npos;
    EXPECT_TRUE(warned);
}

}  // namespace
