#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "LeagueTestSupport.h"
#include "meta/league/LeaguePromotionLifecycleController.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/ManualClock.h"
#include "runtime/scene/SceneManager.h"
#include "tests/runtime/core/LogCapture.h"

namespace LeagueTests {
namespace {

using namespace std::chrono_literals;
using Controller = LeaguePromotionLifecycleController;

struct ShownPopup {
    std::string name;
    ContextPtr context;
    Controller::PopupCloseCallback onClose;
};

// Seasons of one day from 27 December, closed on the 28th, with the controller watching: tiers
// Bronze, Silver, Gold, ten places, three promote and three demote.
class LeaguePromotionLifecycleControllerTest : public ::testing::Test {
protected:
    LeaguePromotionLifecycleControllerTest() {
        loop.Scenes().CreateScene("Test");
        loop.GetManualClock().SetStep(100ms);
        world.Record({"OfflineLeagueStarted", "OfflineLeagueWinStreakUpdated"});
    }

    void Triggers(const std::string& text) { world.remote->strings[std::string(Controller::TriggersVariable)] = text; }

    // The player at `rank` of `tier`, the controller started; the season is still open.
    void Season(std::int32_t tier, std::int32_t rank) {
        league = std::shared_ptr<OfflineLeague>(world.MakeLeague().release());
        SeasonBuilder builder(LeagueWorld::Today());
        for (std::int32_t below = 1; below < tier; ++below) builder.Bots(below, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0});
        for (std::int32_t place = 1; place <= 10; ++place) {
            const std::int64_t score = 105 - 10 * place;
            if (place == rank)
                builder.Player(tier, score);
            else
                builder.Bots(tier, {score});
        }
        league->Restore(builder.season);
        controller = std::make_unique<Controller>(
            league, world.remote, world.debug, [this](std::string_view name, ContextPtr context, auto onClose) {
                shown.push_back({std::string(name), std::move(context), std::move(onClose)});
            });
        controller->Start();
    }
    void Close() {
        world.SetLocal(28, 10);
        league->EvaluateClosing();
    }
    // The table's round-over moment, which waits for its awaitable listeners.
    Runtime::Task<> RoundOver() {
        return NotificationManager::PostAwaitableNotification(
            std::make_shared<Notification>(nullptr, "PreAnnoucementRoundOver"));
    }
    void OpenPopup(const std::string& name) {
        auto data = MakeContext();
        data->Set("popupName", name);
        NotificationManager::Post(nullptr, "PopupOpened", data);
    }
    std::size_t Warnings() const {
        return world.debug->Find("warning", "could not find 'nextTier' entry in the notification data").size();
    }

    Runtime::FrameLoop loop;
    LeagueWorld world;
    std::shared_ptr<OfflineLeague> league;
    std::unique_ptr<Controller> controller;
    std::vector<ShownPopup> shown;
};

TEST_F(LeaguePromotionLifecycleControllerTest, TheTriggerTextReadsNamesInAnyCaseAndNumbers) {
    Season(1, 5);
    const std::vector<std::pair<std::string, std::int32_t>> cases{
        {"None", 0},           {"OnSessionStart", 1}, {"onroundend, ONSESSIONSTART", 3},
        {"OnLeaderboardVisit,OnReturnFromIdle", 12}, {"6", 6}, {"", 0}};
    for (const auto& [text, flags] : cases) {
        SCOPED_TRACE(text);
        Triggers(text);
        EXPECT_EQ(static_cast<std::int32_t>(controller->ReadTriggers()), flags);
    }
    EXPECT_TRUE(world.debug->Find("warning", "names no promotion moment").empty());
    Triggers("OnSessionStart, soon");
    EXPECT_EQ(controller->ReadTriggers(), PromotionDialogTriggers::OnSessionStart);
    EXPECT_FALSE(world.debug->Find("warning", "names no promotion moment: soon").empty());
    // Absent: none.
    world.remote->strings.clear();
    EXPECT_EQ(controller->ReadTriggers(), PromotionDialogTriggers::None);
}

TEST_F(LeaguePromotionLifecycleControllerTest, WithoutTriggersTheNextSeasonOpensAndNoPopupEverShows) {
    Season(1, 1);
    Close();
    EXPECT_TRUE(league->StoredLeague().isOpen);
    EXPECT_EQ(league->PlayerParticipant()->tier, 2);
    EXPECT_EQ(world.PostedNames().back(), "OfflineLeagueStarted");
    NotificationManager::Post("SessionStart");
    OpenPopup("Popup.LeaguesPopup");
    auto round = RoundOver();
    loop.RunFrames(1);
    EXPECT_TRUE(round.IsCompletedSuccessfully());
    controller->OnApplicationFocus(true);
    loop.RunFrames(5);
    EXPECT_TRUE(shown.empty());
}

TEST_F(LeaguePromotionLifecycleControllerTest, TheFirstOfTwoArmedMomentsShowsThePopupAndDisarmsTheOther) {
    Triggers("OnSessionStart,OnRoundEnd");
    Season(1, 2);
    Close();
    ASSERT_TRUE(shown.empty());
    NotificationManager::Post("SessionStart");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].name, "Popup.UniversalUnlockPopup");
    const auto& context = *shown[0].context;
    EXPECT_EQ(context.Get("UnlockableType").ToString(), "leaguePromotion");
    EXPECT_EQ(context.Get("LeagueTier").ToString(), "Silver");
    // The whole close comes along.
    EXPECT_EQ(context.Get("promoted"), Value(true));
    EXPECT_EQ(context.Get("leagueRank"), Value(2));
    EXPECT_EQ(context.Get("nextTierName").ToString(), "Silver");

    // The round end that follows goes on at once, and a second session start shows nothing.
    auto round = RoundOver();
    loop.RunFrames(1);
    EXPECT_TRUE(round.IsCompletedSuccessfully());
    NotificationManager::Post("SessionStart");
    EXPECT_EQ(shown.size(), 1u);

    // Closing the popup refreshes the league, which is open already: nothing else happens.
    world.posted.clear();
    shown[0].onClose(nullptr);
    EXPECT_TRUE(league->StoredLeague().isOpen);
    EXPECT_EQ(league->PlayerParticipant()->tier, 2);
    EXPECT_TRUE(world.PostedNames().empty());
}

TEST_F(LeaguePromotionLifecycleControllerTest, TheRoundEndWaitsUntilThePromotionPopupHasClosed) {
    Triggers("OnRoundEnd");
    Season(1, 1);
    Close();
    auto round = RoundOver();
    loop.RunFrames(5);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FALSE(round.IsCompleted());
    shown[0].onClose(nullptr);
    loop.RunFrames(2);
    EXPECT_TRUE(round.IsCompletedSuccessfully());
    // Disarmed: the next round end neither waits nor shows.
    auto next = RoundOver();
    loop.RunFrames(1);
    EXPECT_TRUE(next.IsCompletedSuccessfully());
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(LeaguePromotionLifecycleControllerTest, ALeaderboardVisitCountsOnlyWhenItIsTheFirstPopupAfterTheClose) {
    Triggers("OnLeaderboardVisit");
    Season(1, 1);
    Close();
    OpenPopup("Popup.StorePopup");
    OpenPopup("Popup.LeaguesPopup");
    EXPECT_TRUE(shown.empty());

    // The next close arms it again; this time the leagues popup comes first.
    league->AddPlayerScore(1000);
    world.SetLocal(29, 10);
    league->EvaluateClosing();
    ASSERT_EQ(league->PlayerParticipant()->tier, 3);
    OpenPopup("Popup.LeaguesPopup");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].context->Get("LeagueTier").ToString(), "Gold");
}

TEST_F(LeaguePromotionLifecycleControllerTest, ACloseWithoutPromotionWarnsAndTheRoundGoesOnAtOnce) {
    Triggers("OnRoundEnd");
    Season(2, 5);
    Close();
    auto round = RoundOver();
    loop.RunFrames(1);
    EXPECT_TRUE(round.IsCompletedSuccessfully());
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(Warnings(), 1u);
}

TEST_F(LeaguePromotionLifecycleControllerTest, AtTheCapOfTheRepeatingTierNoPopupShowsAndNothingIsWrong) {
    world.remote->bools["offlineLeague.incrementalTiers.active"] = true;
    world.store->SetInt("playerGoldDataKey", 10);
    Triggers("OnRoundEnd");
    Season(3, 1);
    Close();
    auto round = RoundOver();
    loop.RunFrames(1);
    EXPECT_TRUE(round.IsCompletedSuccessfully());
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(Warnings(), 0u);
    EXPECT_EQ(league->PlayerParticipant()->tier, 3);
}

TEST_F(LeaguePromotionLifecycleControllerTest, BackFromIdleThePopupShowsAfterAShortPause) {
    Triggers("OnReturnFromIdle");
    Season(1, 1);
    Close();
    EXPECT_TRUE(controller->IsReturnFromIdleArmed());
    // Losing the focus is not the return.
    loop.RequestApplicationFocus(false);
    loop.RunFrames(5);
    EXPECT_TRUE(shown.empty());
    loop.RequestApplicationFocus(true);
    loop.RunFrames(2);
    EXPECT_TRUE(shown.empty());
    loop.RunFrames(3);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FALSE(controller->IsReturnFromIdleArmed());
    controller->OnApplicationFocus(true);
    loop.RunFrames(5);
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(LeaguePromotionLifecycleControllerTest, ANewSeasonResetsTheStreakWhenConfiguredSo) {
    world.statistics->values["offlineLeagueWinStreak"] = 4;
    Season(1, 1);
    Close();
    EXPECT_EQ(world.statistics->values["offlineLeagueWinStreak"], 4);
    world.remote->bools["offlineLeague.winStreak.resetOnNewLeague"] = true;
    league->AddPlayerScore(1000);
    world.posted.clear();
    world.SetLocal(29, 10);
    league->EvaluateClosing();
    EXPECT_EQ(world.statistics->values["offlineLeagueWinStreak"], 1);
    EXPECT_EQ(world.statistics->values["previousOfflineLeagueWinStreak"], 4);
    EXPECT_EQ(world.PostedNames().front(), "OfflineLeagueWinStreakUpdated");
}

TEST_F(LeaguePromotionLifecycleControllerTest, ANewerControllerTakesOverAndTheOldOneStopsListening) {
    Triggers("OnSessionStart");
    Season(1, 1);
    std::vector<std::string> newer;
    Controller second(league, world.remote, world.debug,
                      [&newer](std::string_view name, ContextPtr, auto) { newer.emplace_back(name); });
    second.Start();
    EXPECT_EQ(Controller::Instance(), &second);
    Close();
    NotificationManager::Post("SessionStart");
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(newer, (std::vector<std::string>{"Popup.UniversalUnlockPopup"}));
}

}  // namespace
}  // namespace LeagueTests

namespace LeagueTests {
namespace {

// A round that waits for the promotion must not wait for good when there is nothing to show it in.
TEST(LeaguePromotionPopupManagerPresenterTest, WithoutAPopupManagerThePromotionClosesAtOnceWithAnError) {
    RuntimeTest::LogCapture log;
    auto present = LeaguePromotionLifecycleController::PopupManagerPresenter();
    bool closed = false;
    present("Popup.UniversalUnlockPopup", MakeContext(), [&closed](const ContextPtr&) { closed = true; });
    EXPECT_TRUE(closed);
    EXPECT_TRUE(log.AnyErrorContains("no popup manager to show Popup.UniversalUnlockPopup"));
}

}  // namespace
}  // namespace LeagueTests
