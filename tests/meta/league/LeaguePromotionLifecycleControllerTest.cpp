/*
 * Tests when a league promotion is announced after a season closes, and how the end of a round
 * waits for that announcement. A season is built and restored, the controller is started, and
 * closing the season arms the moments named in the remote setting; the first matching notification
 * or focus event then shows the popup and disarms the rest. The first fixture records the popups
 * in a list, so a test decides when they close. The later fixtures use the real popup manager,
 * with the popup's template listed or left out, to check that the round continues either way.
 */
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
#include "tests/ui/popups/PopupTestSupport.h"

namespace LeagueTests {
namespace {

using namespace std::chrono_literals;
using Controller = LeaguePromotionLifecycleController;

// Keeps what the controller passed to its presenter. The popup counts as open until the test calls
// onClose itself.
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
        // At 100 ms a frame, five frames are half a second.
        loop.GetManualClock().SetStep(100ms);
        world.Record({"OfflineLeagueStarted", "OfflineLeagueWinStreakUpdated"});
    }

    // Set it before the season closes, since the closing is what arms the moments.
    void Triggers(const std::string& text) { world.remote->strings[std::string(Controller::TriggersVariable)] = text; }

    // The player at `rank` of `tier`, the controller started; the season is still open.
    void Season(std::int32_t tier, std::int32_t rank) {
        // Ownership passes from the unique pointer to a shared one, because the controller shares
        // the league with the test.
        league = std::shared_ptr<OfflineLeague>(world.MakeLeague().release());
        SeasonBuilder builder(LeagueWorld::Today());
        // The tiers below the player's are filled with ten bots each. For tier 1 the loop does not
        // run; for tier 3 it fills tiers 1 and 2.
        for (std::int32_t below = 1; below < tier; ++below) builder.Bots(below, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0});
        for (std::int32_t place = 1; place <= 10; ++place) {
            // Scores fall by ten from place to place: place 1 has 95, place 5 has 55 and place 10
            // has 5. They are all different, so the player's score alone fixes the rank.
            const std::int64_t score = 105 - 10 * place;
            if (place == rank)
                builder.Player(tier, score);
            else
                builder.Bots(tier, {score});
        }
        league->Restore(builder.season);
        // This presenter only stores the request, so no popup system is needed and nothing closes
        // by itself.
        controller = std::make_unique<Controller>(
            league, world.remote, world.debug, [this](std::string_view name, ContextPtr context, auto onClose) {
                shown.push_back({std::string(name), std::move(context), std::move(onClose)});
            });
        // The controller starts after the season is restored and before it closes, so it is
        // already listening when the closing happens.
        controller->Start();
    }
    void Close() {
        // The clock moves beyond the season's end first; the evaluation that follows then finds
        // the season due.
        world.SetLocal(28, 10);
        league->EvaluateClosing();
    }
    // The table's round-over moment, which waits for its awaitable listeners.
    Runtime::Task<> RoundOver() {
        return NotificationManager::PostAwaitableNotification(
            std::make_shared<Notification>(nullptr, "PreAnnoucementRoundOver"));
    }
    void OpenPopup(const std::string& name) {
        // The popup's name travels in the data under "popupName", which is how the controller
        // tells a leaderboard visit from other popups.
        auto data = MakeContext();
        data->Set("popupName", name);
        NotificationManager::Post(nullptr, "PopupOpened", data);
    }
    // Counts the warning about a close that carries no next tier, so tests can require exactly one
    // or none.
    std::size_t Warnings() const {
        return world.debug->Find("warning", "could not find 'nextTier' entry in the notification data").size();
    }

    Runtime::FrameLoop loop;
    LeagueWorld world;
    std::shared_ptr<OfflineLeague> league;
    // Members are destroyed in reverse order, so the controller goes before the league and the
    // world it works with.
    std::unique_ptr<Controller> controller;
    std::vector<ShownPopup> shown;
};

TEST_F(LeaguePromotionLifecycleControllerTest, TheTriggerTextReadsNamesInAnyCaseAndNumbers) {
    Season(1, 5);
    // The names combine as bits: session start is 1 and round end is 2, so both give 3 in either
    // order and any case. A plain number is taken as the combined value itself.
    const std::vector<std::pair<std::string, std::int32_t>> cases{
        {"None", 0},           {"OnSessionStart", 1}, {"onroundend, ONSESSIONSTART", 3},
        {"OnLeaderboardVisit,OnReturnFromIdle", 12}, {"6", 6}, {"", 0}};
    for (const auto& [text, flags] : cases) {
        SCOPED_TRACE(text);
        Triggers(text);
        EXPECT_EQ(static_cast<std::int32_t>(controller->ReadTriggers()), flags);
    }
    // None of the accepted forms may warn, the empty text included.
    EXPECT_TRUE(world.debug->Find("warning", "names no promotion moment").empty());
    // An unknown name is reported and dropped, while the valid name beside it still counts.
    Triggers("OnSessionStart, soon");
    EXPECT_EQ(controller->ReadTriggers(), PromotionDialogTriggers::OnSessionStart);
    EXPECT_FALSE(world.debug->Find("warning", "names no promotion moment: soon").empty());
    // Absent: none.
    world.remote->strings.clear();
    EXPECT_EQ(controller->ReadTriggers(), PromotionDialogTriggers::None);
}

TEST_F(LeaguePromotionLifecycleControllerTest, WithoutTriggersTheNextSeasonOpensAndNoPopupEverShows) {
    // No trigger text has been set, so the closing has nothing to arm.
    Season(1, 1);
    Close();
    EXPECT_TRUE(league->StoredLeague().isOpen);
    EXPECT_EQ(league->PlayerParticipant()->tier, 2);
    // The new season's start is the last notification of the closing, so the league did not wait
    // for a popup.
    EXPECT_EQ(world.PostedNames().back(), "OfflineLeagueStarted");
    // From here the four possible moments are played one after another: session start, leagues
    // popup, round end and return of the focus.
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
    // Both moments are armed by one closing, but they announce the same promotion, so only one
    // popup may come of it.
    Triggers("OnSessionStart,OnRoundEnd");
    Season(1, 2);
    Close();
    // The closing itself must not show anything; it only arms.
    ASSERT_TRUE(shown.empty());
    NotificationManager::Post("SessionStart");
    // No frame runs in between: the popup is requested while the notification is being posted.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].name, "Popup.UniversalUnlockPopup");
    const auto& context = *shown[0].context;
    EXPECT_EQ(context.Get("UnlockableType").ToString(), "leaguePromotion");
    EXPECT_EQ(context.Get("LeagueTier").ToString(), "Silver");
    // The whole close comes along.
    EXPECT_EQ(context.Get("promoted"), Value(true));
    // The rank comes from the season that closed, where the player's 85 points were second, not
    // from the new season.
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
    // Five frames give the round every chance to finish too early before the test checks that it
    // is still waiting.
    loop.RunFrames(5);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FALSE(round.IsCompleted());
    shown[0].onClose(nullptr);
    // The waiting task resumes on the loop, so it needs frames after the close before it reads as
    // completed.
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
    // Another popup comes first and uses up the moment, so the visit to the leagues popup right
    // after it shows nothing.
    OpenPopup("Popup.StorePopup");
    OpenPopup("Popup.LeaguesPopup");
    EXPECT_TRUE(shown.empty());

    // The next close arms it again; this time the leagues popup comes first.
    league->AddPlayerScore(1000);
    world.SetLocal(29, 10);
    league->EvaluateClosing();
    // Makes sure that the second promotion happened; otherwise a missing popup would say nothing
    // about the arming.
    ASSERT_EQ(league->PlayerParticipant()->tier, 3);
    OpenPopup("Popup.LeaguesPopup");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].context->Get("LeagueTier").ToString(), "Gold");
}

TEST_F(LeaguePromotionLifecycleControllerTest, ACloseWithoutPromotionWarnsAndTheRoundGoesOnAtOnce) {
    Triggers("OnRoundEnd");
    // Rank 5 of ten lies between the three that rise (1 to 3) and the three that fall (8 to 10),
    // so the player stays in Silver.
    Season(2, 5);
    Close();
    auto round = RoundOver();
    loop.RunFrames(1);
    // With no popup to wait for, the round must not be held up even though its moment was
    // configured.
    EXPECT_TRUE(round.IsCompletedSuccessfully());
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(Warnings(), 1u);
}

TEST_F(LeaguePromotionLifecycleControllerTest, AtTheCapOfTheRepeatingTierNoPopupShowsAndNothingIsWrong) {
    // These settings are in place before the league is created and the season closed, so the
    // closing sees them.
    world.remote->bools["offlineLeague.incrementalTiers.active"] = true;
    world.store->SetInt("playerGoldDataKey", 10);
    Triggers("OnRoundEnd");
    Season(3, 1);
    Close();
    auto round = RoundOver();
    loop.RunFrames(1);
    EXPECT_TRUE(round.IsCompletedSuccessfully());
    EXPECT_TRUE(shown.empty());
    // Here staying in the tier is a regular result, unlike the middle rank in the test before, so
    // no warning may appear.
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
    // Two frames are 0.2 s, which is still inside the pause.
    loop.RunFrames(2);
    EXPECT_TRUE(shown.empty());
    // Five frames since the return make 0.5 s, so the pause ends somewhere between 0.2 s and 0.5
    // s.
    loop.RunFrames(3);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FALSE(controller->IsReturnFromIdleArmed());
    // The moment is used up, so another return of the focus must not bring the popup back.
    controller->OnApplicationFocus(true);
    loop.RunFrames(5);
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(LeaguePromotionLifecycleControllerTest, ANewSeasonResetsTheStreakWhenConfiguredSo) {
    // The first closing runs without the setting and keeps the streak at 4; the second runs with
    // it and resets the streak, so one test covers both.
    world.statistics->values["offlineLeagueWinStreak"] = 4;
    Season(1, 1);
    Close();
    EXPECT_EQ(world.statistics->values["offlineLeagueWinStreak"], 4);
    world.remote->bools["offlineLeague.winStreak.resetOnNewLeague"] = true;
    league->AddPlayerScore(1000);
    // Cleared after the score is added, so front() below is the first notification of the closing
    // itself.
    world.posted.clear();
    world.SetLocal(29, 10);
    league->EvaluateClosing();
    // The reset goes to 1, not to 0, and the old value of 4 is kept under the previous streak.
    EXPECT_EQ(world.statistics->values["offlineLeagueWinStreak"], 1);
    EXPECT_EQ(world.statistics->values["previousOfflineLeagueWinStreak"], 4);
    EXPECT_EQ(world.PostedNames().front(), "OfflineLeagueWinStreakUpdated");
}

TEST_F(LeaguePromotionLifecycleControllerTest, ANewerControllerTakesOverAndTheOldOneStopsListening) {
    Triggers("OnSessionStart");
    Season(1, 1);
    std::vector<std::string> newer;
    // The second controller gets its own presenter, so the two lists show which controller
    // answered.
    Controller second(league, world.remote, world.debug,
                      [&newer](std::string_view name, ContextPtr, auto) { newer.emplace_back(name); });
    second.Start();
    EXPECT_EQ(Controller::Instance(), &second);
    Close();
    NotificationManager::Post("SessionStart");
    // Both controllers still exist at this point, so the first one's silence comes from the
    // takeover and not from its destruction.
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(newer, (std::vector<std::string>{"Popup.UniversalUnlockPopup"}));
}

}  // namespace
}  // namespace LeagueTests

namespace LeagueTests {
namespace {

// A round that waits for the promotion must not wait for good when there is nothing to show it in.
TEST(LeaguePromotionPopupManagerPresenterTest, WithoutAPopupManagerThePromotionClosesAtOnceWithAnError) {
    // The capture starts before the presenter is called, since the error is logged during that
    // call.
    RuntimeTest::LogCapture log;
    auto present = LeaguePromotionLifecycleController::PopupManagerPresenter();
    bool closed = false;
    // No loop exists here, so the close callback has to run inside the call itself.
    present("Popup.UniversalUnlockPopup", MakeContext(), [&closed](const ContextPtr&) { closed = true; });
    EXPECT_TRUE(closed);
    EXPECT_TRUE(log.AnyErrorContains("no popup manager to show Popup.UniversalUnlockPopup"));
}

}  // namespace
}  // namespace LeagueTests

namespace LeagueTests {
namespace {

// The popup system as the table has it, with the promotion's unlock popup in its catalogue (built as a
// plain popup that shows and hides in a few frames) or listed without a template, as a build that has
// not made it yet ships it.
class UnlockPopupWorld : public UiTest::UiServicesWorld {
public:
    explicit UnlockPopupWorld(bool withTemplate) {
        const std::string id(LeaguePromotionLifecycleController::PromotionPopupName);
        // The template is registered in both variants; what differs is whether the catalogue entry
        // names it.
        system->Templates().Register(
            id, [](Runtime::GameObject& popup) { PopupTests::BuildPopup(popup, PopupTests::ShowFrames, false); });
        std::string entry = R"("key": "00000000-0000-4000-8000-000000000f01")";
        // Without this part the entry has a key but no template, which is the case of a popup that
        // is listed but cannot be built.
        if (withTemplate) entry += R"(, "template": ")" + id + "\"";
        InstallServices(R"({ "assetType": "PopupViewAssets", "assets": { ")" + id + "\": {" + entry + "} } }",
                        "Popups.json", debug);
        auto& managerObject = Runtime::GameObject::Create("PopupManager");
        managerHandle = &managerObject;
        manager = &managerObject.AddComponent<Tarnwick::Spades::PopupManager>();
        // The presenter is given no manager, so it has to find this one through the service
        // registration.
        Tarnwick::Spades::PopupManager::RegisterAsService(*manager);
        auto& canvas = Runtime::GameObject::Create("GameCanvas");
        canvas.AddComponent<Runtime::Canvas>();
        canvas.AddComponent<Runtime::CanvasScaler>();
        Tarnwick::Spades::PopupCanvasTemplates::BuildPopupCanvases(canvas);
        loop.RunFrames(1);
    }
    ~UnlockPopupWorld() {
        if (Runtime::GameObject* left = managerHandle.Get()) Runtime::Destroy(*left);
        loop.RunFrames(1);
    }
    // Returns the priority popup only if its object has the promotion's name; an empty slot or
    // another popup gives null.
    Tarnwick::Spades::PopupBase* Promotion() const {
        auto popup = manager->GetCurrentPopup(Tarnwick::Spades::PopupType::PriorityPopup);
        return popup && popup->GetGameObject().Name() == LeaguePromotionLifecycleController::PromotionPopupName
                   ? popup.Get()
                   : nullptr;
    }

    std::shared_ptr<TestSupport::RecordingDebug> debug = std::make_shared<TestSupport::RecordingDebug>();
    Runtime::Ref<Runtime::GameObject> managerHandle;
    Tarnwick::Spades::PopupManager* manager = nullptr;
};

// A season closed with a promotion to Silver, the controller armed for the next round end and showing
// through the real popup manager.
class PromotionAtRoundEndTest : public ::testing::Test {
protected:
    explicit PromotionAtRoundEndTest(bool withTemplate = true) : popups(withTemplate) {
        world.remote->strings[std::string(LeaguePromotionLifecycleController::TriggersVariable)] = "OnRoundEnd";
        world.Record({"OfflineLeagueStarted"});
        league = std::shared_ptr<OfflineLeague>(world.MakeLeague().release());
        SeasonBuilder builder(LeagueWorld::Today());
        // The player leads with 95 and nine bots follow from 85 down to 5, which fills the ten
        // places and makes the promotion certain.
        builder.Player(1, 95);
        for (std::int64_t score : {85, 75, 65, 55, 45, 35, 25, 15, 5}) builder.Bots(1, {score});
        league->Restore(builder.season);
        controller = std::make_unique<LeaguePromotionLifecycleController>(
            league, world.remote, world.debug, LeaguePromotionLifecycleController::PopupManagerPresenter());
        controller->Start();
        world.SetLocal(28, 10);
        // When the constructor ends, the season has closed and the round-end moment is armed, so a
        // test can begin with RoundOver.
        league->EvaluateClosing();
    }
    Runtime::Task<> RoundOver() {
        return NotificationManager::PostAwaitableNotification(
            std::make_shared<Notification>(nullptr, "PreAnnoucementRoundOver"));
    }
    // Popups and waiting rounds advance on this loop; the league world is driven by its own date
    // instead.
    void Frames(int count) { popups.loop.RunFrames(count); }

    LeagueWorld world;
    // Declared after the league world and before the controller, so the controller is destroyed
    // while the popup system still exists.
    UnlockPopupWorld popups;
    std::shared_ptr<OfflineLeague> league;
    std::unique_ptr<LeaguePromotionLifecycleController> controller;
};

class PromotionWithoutItsTemplateTest : public PromotionAtRoundEndTest {
protected:
    PromotionWithoutItsTemplateTest() : PromotionAtRoundEndTest(false) {}
};

TEST_F(PromotionAtRoundEndTest, TheRoundWaitsForThePromotionPopupAndGoesOnWhenItCloses) {
    // The player has already moved up: the popup announces the promotion and does not carry it
    // out.
    ASSERT_EQ(league->PlayerParticipant()->tier, 2);
    auto round = RoundOver();
    // The extra frames leave room for the request to reach the manager before the show animation
    // starts.
    Frames(PopupTests::ShowFrames + 3);
    Tarnwick::Spades::PopupBase* popup = popups.Promotion();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->CurrentContext()->Get("LeagueTier").ToString(), "Silver");
    EXPECT_EQ(popup->CurrentContext()->Get("UnlockableType").ToString(), "leaguePromotion");
    // Long after the show has ended the round must still be waiting, so it is tied to the close
    // and not to the end of the animation.
    Frames(30);
    EXPECT_FALSE(round.IsCompleted()) << "the round's announcements wait while the popup is open";

    // The popup is closed directly, and its close callback is what releases the round.
    popup->Close().Forget();
    Frames(PopupTests::HideFrames + 3);
    EXPECT_TRUE(round.IsCompletedSuccessfully());
    EXPECT_EQ(popups.Promotion(), nullptr);
    // Disarmed: the next round end neither waits nor shows anything.
    auto next = RoundOver();
    Frames(PopupTests::ShowFrames + 3);
    EXPECT_TRUE(next.IsCompletedSuccessfully());
    EXPECT_EQ(popups.Promotion(), nullptr);
}

TEST_F(PromotionAtRoundEndTest, TheControllerGoingMidWaitLetsTheRoundGoOn) {
    auto round = RoundOver();
    Frames(PopupTests::ShowFrames + 3);
    ASSERT_NE(popups.Promotion(), nullptr);
    // Destroying the controller must release the round it was holding, or the table would wait for
    // good.
    controller.reset();
    Frames(2);
    EXPECT_TRUE(round.IsCompletedSuccessfully());
    // The popup the player is reading stays, and its close touches no controller.
    Tarnwick::Spades::PopupBase* popup = popups.Promotion();
    ASSERT_NE(popup, nullptr);
    // The close callback now runs with its controller gone, so it must not depend on that object.
    popup->Close().Forget();
    Frames(PopupTests::HideFrames + 3);
    EXPECT_EQ(popups.Promotion(), nullptr);
}

TEST_F(PromotionWithoutItsTemplateTest, APromotionPopupThatCannotShowLetsTheRoundGoOnAtOnce) {
    auto round = RoundOver();
    Frames(3);
    // The popup cannot be built, so its close has to be reported at once; otherwise the round
    // would stay blocked.
    EXPECT_TRUE(round.IsCompletedSuccessfully());
    EXPECT_EQ(popups.Promotion(), nullptr);
    bool named = false;
    // The message may arrive in the runtime's log or in the debug recorder, so both are searched
    // and one hit is enough.
    for (const std::string& line : popups.Errors()) named |= line.find("Popup.UniversalUnlockPopup") != std::string::npos;
    for (const auto& line : popups.debug->Texts(TestSupport::RecordingDebug::Level::Error))
        named |= line.find("Popup.UniversalUnlockPopup") != std::string::npos;
    EXPECT_TRUE(named) << "the missing popup is named in the log";
}

}  // namespace
}  // namespace LeagueTests
