/*
 * Tests the debug panel that lists the statistics, one row each, with progress against a track
 * where there is one, and lets an amount be typed in. The fixture seeds tracks and storage, loads
 * the service and only then builds the panel, since rows are made from what the service holds when
 * the panel is enabled. Later changes reach existing rows through the StatisticChange
 * notification. Amounts typed on a row go back to the service and return to the row the same way.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devtools/overlays/DebugStatisticsDisplay.h"
#include "devtools/overlays/OverlayTemplates.h"
#include "foundation/core/NotificationManager.h"
#include "rules/objectives/ActionLibrary.h"
#include "rules/values/Statistics.h"
#include "rules/values/ValueFetcher.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/InputField.h"
#include "runtime/ui/Text.h"
#include "tests/devtools/overlays/OverlaysTestSupport.h"

namespace {

using OverlaysTests::OverlayWorld;
using Tarnwick::DebugStatisticDisplay;
using Tarnwick::DebugStatisticsDisplayContainer;

class DebugStatisticsDisplay : public ::testing::Test {
protected:
    DebugStatisticsDisplay() {
        // gamesWon's track: one limit of 5 above a progress start of 5, so its limit reads 10.
        world.tracks->AddTrack("gamesWon", 5);
        // A track with a limit of 0, for the case where the progress cannot be worked out by
        // dividing.
        world.tracks->AddTrack("zeroLimit", 0);
        world.storage->amounts = {{"beta", 4},     {"gamma", 9},        {"Alpha", 2},
                                  {"gamesWon", 7}, {"experience", 120}, {"zeroLimit", 3}};
        world.storage->starts = {{"gamesWon", 5}};
        // Loaded before the panel is built, so the six statistics have their rows from the start.
        world.LoadStatistics();
        auto& panel = Runtime::GameObject::Create("Statistics", world.canvas);
        container = &Tarnwick::Spades::OverlayTemplates::BuildStatisticsDisplay(panel);
        world.Frame(1.0 / 60);
    }

    // Texts in the order of the rows, so comparing the list checks the sorting as well.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (auto* row : container->Rows()) texts.push_back(row->displayText->GetText());
        return texts;
    }
    DebugStatisticDisplay& Row(const std::string& name) const {
        for (auto* row : container->Rows())
            if (row->statisticName() == name) return *row;
        // An absent row ends the test with its name in the message instead of a null reference.
        throw std::runtime_error("no row for " + name);
    }
    // The fill the bar really shows, which can differ from the progress value asked for.
    static float Fill(const DebugStatisticDisplay& row) { return row.progressBar->FillAmount(); }
    void Type(DebugStatisticDisplay& row, const std::string& text) {
        // This flips the input, so a row must have it closed when Type is called. The assertion
        // below catches a row that was left open, but it leaves only this helper, not the test.
        row.ToggleInput();
        ASSERT_TRUE(row.IsInputShown());
        row.inputWidget->SetText(text);
        row.AddStatisticFromInput();
    }

    OverlayWorld world;
    DebugStatisticsDisplayContainer* container = nullptr;
};

TEST_F(DebugStatisticsDisplay, ListsEveryStatisticByNameIgnoringCaseWithTheLimitsOfThoseThatHaveATrack) {
    EXPECT_EQ(container->statisticTemplate->displayText->GetText(), "Statistics:");
    // gamesWon reads 10 because its start of 5 is added to the track's limit of 5. Statistics
    // without a track show the amount alone.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Alpha: 2", "beta: 4", "experience: 120", "gamesWon: 7 / 10",
                                                 "gamma: 9", "zeroLimit: 3 / 0"}));
    // 7 over (10 - 5): the bar is asked for 1.4 and shows full; a limit of 0 is full too.
    EXPECT_FLOAT_EQ(Row("gamesWon").ProgressValue(), 1.4f);
    EXPECT_FLOAT_EQ(Fill(Row("gamesWon")), 1.0f);
    EXPECT_FLOAT_EQ(Fill(Row("zeroLimit")), 1.0f);
    // No track means no progress to show, so the bar stays empty.
    EXPECT_FLOAT_EQ(Fill(Row("Alpha")), 0.0f);
    for (auto* row : container->Rows()) EXPECT_FALSE(row->IsInputShown()) << "inputs start hidden";
    OverlayWorld::Picture("statistics-display.png");
}

TEST_F(DebugStatisticsDisplay, FollowsEachChangeAndTakesUpNewStatisticsWhenEnabledAgain) {
    world.statistics->Increment("beta", 6, nullptr);
    // No frame is run between the change and this check: the row is updated while the notification
    // is being posted.
    EXPECT_EQ(Row("beta").displayText->GetText(), "beta: 10");
    world.statistics->Decrement("gamesWon", 2, nullptr);
    EXPECT_EQ(Row("gamesWon").displayText->GetText(), "gamesWon: 5 / 10");
    // 5 over (10 - 5) is exactly 1, so the bar is full without any capping.
    EXPECT_FLOAT_EQ(Fill(Row("gamesWon")), 1.0f);

    // A statistic without a row waits for the next enable.
    world.statistics->Increment("aardvark", 1, nullptr);
    EXPECT_EQ(container->Rows().size(), 6u);
    // Posted by hand because the service is not used here: the context names the statistic but
    // carries no amount, and the row has to keep its text.
    Tarnwick::NotificationManager::Post(nullptr, "StatisticChange",
                                        Tarnwick::MakeContext({{"statName", std::string("beta")}}));
    EXPECT_EQ(Row("beta").displayText->GetText(), "beta: 10") << "a change without its amount is not shown";
    container->GetGameObject().SetActive(false);
    container->GetGameObject().SetActive(true);
    // This shows that case is ignored: by plain character codes the capital A of Alpha would come
    // before aardvark.
    EXPECT_EQ(Texts().front(), "aardvark: 1");
    EXPECT_EQ(container->Rows().size(), 7u);

    // Fewer statistics: the rows past the last one go.
    auto fewer = std::make_shared<Tarnwick::Statistics>(std::make_shared<OverlaysTests::SeededStorage>(), world.tracks,
                                                        std::make_shared<OverlaysTests::PassingConditions>(),
                                                        std::make_shared<Tarnwick::ValueFetcher>(),
                                                        std::make_shared<Tarnwick::ActionLibrary>(world.services));
    // Registering another service does not touch the rows by itself; the panel looks the service
    // up again when it is enabled.
    world.services->AddService<Tarnwick::IStatistics>(fewer);
    fewer->Set("omega", 1, nullptr);
    fewer->Set("Delta", 2, nullptr);
    container->GetGameObject().SetActive(false);
    container->GetGameObject().SetActive(true);
    // The surplus rows need a frame to leave the hierarchy, and the child count below includes
    // what is still there.
    world.Frame(1.0 / 60);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Delta: 2", "omega: 1"}));
    EXPECT_EQ(container->GetGameObject().ChildCount(), 3u) << "the header and two rows";
}

TEST_F(DebugStatisticsDisplay, AnAmountTypedOnARowIsAddedThroughTheIncrementItsStatisticAsksFor) {
    int awaited = 0;
    auto owner = std::make_shared<int>(0);
    Tarnwick::NotificationManager::AddAwaitableListener(owner, "StatisticChange", [&](Tarnwick::NotificationPtr) {
        // Counts only posts that are awaited, which is how the test tells the two kinds of
        // increment apart: both end in the same amount.
        ++awaited;
        return Runtime::CompletedTask();
    });
    auto& experience = Row("experience");
    Type(experience, "25");
    // 120 from storage and 25 typed in.
    EXPECT_EQ(world.statistics->Get("experience"), 145);
    EXPECT_EQ(experience.displayText->GetText(), "experience: 145");
    EXPECT_FALSE(experience.IsInputShown());
    // The container's own awaitable listener runs too, but this one counts the awaitable posts.
    EXPECT_EQ(awaited, 1) << "experience goes through the awaitable increment";

    auto& alpha = Row("Alpha");
    alpha.ToggleInput();
    alpha.inputWidget->SetText("-2");
    world.Frame(1.0 / 60);
    OverlayWorld::Picture("statistics-display-input.png");
    // Closed again after the picture, because Type opens the input itself.
    alpha.ToggleInput();
    // The spaces around the number are accepted, and the negative amount is added: 2 and -2 make
    // 0.
    Type(alpha, " -2 ");
    EXPECT_EQ(world.statistics->Get("Alpha"), 0);
    EXPECT_EQ(awaited, 1) << "the others through the plain one";

    // What is not a 32-bit whole number changes nothing and leaves the input open.
    for (const std::string text : {"letters", "12abc", "", "3000000000", "1.5"}) {
        // The five texts fail for different reasons: no number, letters after one, nothing at all,
        // a value above the 32-bit maximum of 2147483647, and a fraction.
        Type(alpha, text);
        EXPECT_EQ(world.statistics->Get("Alpha"), 0) << text;
        EXPECT_TRUE(alpha.IsInputShown()) << text;
        // A refused text leaves the input open, so it is closed here for the next round's Type.
        alpha.ToggleInput();
    }
    // The header shows no statistic and has no input to open.
    container->statisticTemplate->ToggleInput();
    EXPECT_FALSE(container->statisticTemplate->IsInputShown());
}

}  // namespace
