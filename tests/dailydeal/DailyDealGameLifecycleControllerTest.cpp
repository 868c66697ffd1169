/*
 * Plays daily deals from start to stamp by posting the notices the game table posts: a deal is
 * started through the service, bidding begins, tricks are reported, and an awaited evaluation
 * makes the controller judge the result. The controller then updates the day's record and the
 * statistics, posts the game-over notice and asks for a popup. Popups go to a recording function
 * here, and a test continues the flow by writing the player's choice into the popup's context and
 * calling its close callback. The service, the clock and the static game state outlive a single
 * deal, and so several tests depend on what earlier deals left behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "DailyDealTestSupport.h"
#include "dailydeal/CalendarService.h"
#include "dailydeal/CalendarStampDataStorage.h"
#include "dailydeal/DailyDealCalendar.h"
#include "dailydeal/DailyDealGameLifecycleController.h"
#include "dailydeal/DailyDealPlayerHandStorage.h"
#include "dailydeal/DailyDealPrefsStorage.h"
#include "dailydeal/DailyDealService.h"
#include "engine/board/ISpadesPlayer.h"
#include "foundation/core/DebugManager.h"
#include "foundation/core/NotificationManager.h"
#include "runtime/io/Files.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/SceneManager.h"
#include "table/GameController.h"

namespace DailyDealTests {
namespace {

using namespace Tarnwick;
using Controller = DailyDealGameLifecycleController;

Runtime::DateTime Day(int year, int month, int day) {
    return Runtime::DateTime(year, month, day, 0, 0, 0, Runtime::DateTimeKind::Local);
}

// One request to open a popup. The context is shared with the controller, so a value written to it
// before onClose is called is what the controller reads as the player's choice.
struct ShownPopup {
    Spades::PopupType type;
    std::string name;
    ContextPtr context;
    Spades::PopupCloseCallback onClose;
};

class DailyDealGameLifecycleControllerTest : public ::testing::Test {
protected:
    DailyDealGameLifecycleControllerTest() {
        world.store->SetInt("DailyDealPlayerHandDataMigratedKey", 1);
        world.Await(hands->Initialize());
        remote->values["dailyDeal.difficultyPattern"] = "[1]";
        remote->values["dailyDeal.difficultyConstants"] = "[0]";
        // Keeps the data of each game-over notice, so a test can read the stamp that was announced
        // and not just the one in the record.
        NotificationManager::AddObserver("DailyDealGameOver", [this](const NotificationPtr& n) { gameOvers.push_back(n->data); });
    }
    ~DailyDealGameLifecycleControllerTest() override {
        // The controller goes first, while the services and the world it works with still exist.
        controller.reset();
        DebugManager::SetForceDebug(false);
        // The external context and the next custom deck are static. Left filled, they would carry
        // this test's resolution and cards into the next one.
        Spades::GameController::externalContext()->Clear();
        Spades::GameController::nextCustomDeck().reset();
    }

    std::unique_ptr<Controller> NewController() {
        // The recording function reports its task as done at once, so the controller does not wait
        // for a popup on screen. What happens on closing is left to the test, which calls the
        // stored callback.
        auto made = std::make_unique<Controller>(Controller::Services{
            world.debug, service, calendar, statistics, remote, nullptr, nullptr,
            [this](Spades::PopupType type, std::string name, ContextPtr context, Spades::PopupCloseCallback onClose) {
                popups.push_back({type, std::move(name), std::move(context), std::move(onClose)});
                return Runtime::CompletedTask();
            }});
        made->Start();
        return made;
    }
    // Starts the day's deal, bids, and gives the player team `tricks` before the table asks.
    void Play(Runtime::DateTime day) {
        world.Await(service->StartDailyDealGame(day));
        // Posted once the start has been awaited, so the controller handles the bidding with the
        // day's deal already active.
        NotificationManager::Post(nullptr, "BiddingStart");
    }
    // Reports the team's tricks first, because the evaluation judges by the last total the
    // controller has seen. The winner is given here as a plain seat number, and the five frames
    // let work begun by the evaluation finish.
    void Evaluate(std::int32_t tricks, ContextPtr data = nullptr) {
        NotificationManager::Post(nullptr, "TrickWon", MakeContext({{"player", 0}, {"teamTricks", tricks}}));
        world.Await(NotificationManager::PostAwaitableNotification(
            std::make_shared<Notification>(nullptr, "DailyDealEvaluation", std::move(data))));
        world.loop.RunFrames(5);
    }
    // Reads the stamp of the latest game-over notice, which must exist. A missing entry and a null
    // one both come back as the text "null", the mark of a lost deal.
    std::string StampOfLastGameOver() {
        std::string stamp = "null";
        const Value* value = gameOvers.back()->Find("dailyDealStamp");
        if (value && !value->IsNull()) value->TryConvert(stamp);
        return stamp;
    }

    DailyDealWorld world;
    std::shared_ptr<FakeStatistics> statistics = std::make_shared<FakeStatistics>();
    std::shared_ptr<FakeRemoteValues> remote = std::make_shared<FakeRemoteValues>();
    std::shared_ptr<DailyDealPlayerHandStorage> hands =
        std::make_shared<DailyDealPlayerHandStorage>(world.folder / "legacy");
    std::shared_ptr<CalendarService> calendar = std::make_shared<CalendarService>(world.debug, statistics, remote);
    std::shared_ptr<DailyDealService> service = std::make_shared<DailyDealService>(
        DailyDealService::Services{world.debug, statistics, std::make_shared<DailyDealPrefsStorage>(), hands,
                                   std::make_shared<CalendarStampDataStorage>(world.folder / "CalendarStampData"),
                                   calendar, remote, nullptr, nullptr},
        3);
    std::vector<ShownPopup> popups;
    std::vector<ContextPtr> gameOvers;
    // Last of the members, since NewController hands over the ones above and its recording
    // function fills the popup list. It therefore starts before the constructor body has set the
    // remote values.
    std::unique_ptr<Controller> controller = NewController();
};

TEST_F(DailyDealGameLifecycleControllerTest, TodaysDealWonAtItsTargetIsJeweledAndOpensTheCalendarAfterTheVictory) {
    Play(Day(2024, 5, 3));
    auto record = service->GetCurrentGameData();
    ASSERT_TRUE(record->HasBidTarget());
    // With the difficulty settings of this fixture the target is exactly the number of high cards
    // in the player's hand.
    EXPECT_EQ(record->bidTarget, service->GetCurrentDeck()->GetHighValueCardsInLocalHand());
    Evaluate(record->bidTarget);

    EXPECT_EQ(StampOfLastGameOver(), "jeweled");
    EXPECT_EQ(record->dayState, DayState::NotEligibleJeweledStamp);
    EXPECT_TRUE(record->completionStatus);
    EXPECT_EQ(statistics->Get("DailyDealWon"), 1);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].name, "Popup.DailyDealVictoryPopup");
    // Closing the victory popup is what ends the deal: the service turns inactive, the resolution
    // is written for the table, and the calendar is asked for as the second popup.
    popups[0].onClose(nullptr);
    EXPECT_FALSE(service->IsActive());
    EXPECT_EQ(Spades::GameController::externalContext()->Get("dailyDealResolution").ConvertTo<int>("r"), 1);
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(popups[1].name, "Popup.DailyDealWindowPopup");
    EXPECT_EQ(popups[1].context->Get("stampType").ConvertTo<int>("stampType"), 1);
    // The player closes the calendar while the deal's game is still the table's: that game is given up
    // and the regular one comes back.
    popups[1].context->Set("dismissedByPlayer", true);
    // Forgets the posts made so far, so the list below holds just what closing the calendar
    // causes. The comparison covers their order too: the deal is finished before the forfeit is
    // requested.
    world.posted.clear();
    controller->SetIsDailyDealScene(true);
    popups[1].onClose(nullptr);
    EXPECT_EQ(world.posted, (std::vector<std::string>{"DailyDealFinished", "RequestForfeit"}));
}

// The calendar after a won deal left open until the table is back on the regular game: closing it gives
// up nothing, so the player's own game keeps its round.
TEST_F(DailyDealGameLifecycleControllerTest, ACalendarClosedAfterTheTableWentBackToTheRegularGameForfeitsNothing) {
    Play(Day(2024, 5, 3));
    // Starts from the same state as a table that plays a deal, so the false checked after the
    // scene load is a real change.
    controller->SetIsDailyDealScene(true);
    Evaluate(service->GetCurrentGameData()->bidTarget);
    ASSERT_EQ(popups.size(), 1u);
    popups[0].onClose(nullptr);
    ASSERT_EQ(popups.size(), 2u);
    controller->OnSceneLoaded("GameScene");  // the regular game's scene: no deal is active
    EXPECT_FALSE(controller->IsDailyDealScene());
    popups[1].context->Set("dismissedByPlayer", true);
    world.posted.clear();
    // The same choice by the player as in the test before, with the opposite result, because the
    // scene no longer belongs to a deal.
    popups[1].onClose(nullptr);
    EXPECT_EQ(world.posted, std::vector<std::string>{});
    EXPECT_EQ(Spades::GameController::externalContext()->Get("dailyDealResolution").ConvertTo<int>("r"), 1);
}

// A month played day by day on the clock: every third day is lost, the others won on their own day.
TEST_F(DailyDealGameLifecycleControllerTest, AMonthOfDealsStampsEveryWonDayOnce) {
    int wins = 0;
    for (int day = 1; day <= 31; ++day) {
        SCOPED_TRACE(day);
        // The clock moves to noon of the day that is played, so each win falls on its own day and
        // earns the jeweled stamp.
        world.SetLocal(2024, 5, day, 12);
        // A win leaves the calendar popup open at the end of the pass. Clearing the list makes
        // sure that back() below is a popup of this day.
        popups.clear();
        Play(Day(2024, 5, day));
        const std::int32_t target = service->GetCurrentGameData()->bidTarget;
        const bool win = day % 3 != 0;
        // The target itself is enough to win, and one trick fewer loses.
        Evaluate(win ? target : target - 1);
        ASSERT_FALSE(popups.empty());
        if (win) {
            ++wins;
        } else {
            // A lost deal needs the choice to leave. With the choice to try again the same day
            // would start over and its attempts would no longer be 1.
            popups.back().context->Set("actionOnPopupDismiss", Controller::FailDismissAction::ExitDailyDeal);
        }
        popups.back().onClose(nullptr);
        EXPECT_FALSE(service->IsActive());
    }
    const auto month = service->GetMonthData(5, 2024);
    for (int day = 1; day <= 31; ++day) {
        // The month's records are in day order from index 0, so day 1 is found at 0 and day 31 at
        // 30.
        const auto& record = month[static_cast<std::size_t>(day - 1)];
        EXPECT_EQ(record->completionStatus, day % 3 != 0) << day;
        EXPECT_EQ(record->attempts, 1) << day;
        if (day % 3 != 0) {
            EXPECT_EQ(record->dayState, DayState::NotEligibleJeweledStamp) << day;
        }
    }
    EXPECT_EQ(world.Await(service->GetCurrentStampCount(Day(2024, 5, 1))), wins);
    // Days 3, 6 and so on up to 30 are lost, which makes 10, and 31 - 10 = 21 are won.
    EXPECT_EQ(wins, 21);
    EXPECT_EQ(statistics->Get("dailyDealsCreated"), 31);
    EXPECT_EQ(statistics->Get("DailyDealWon"), 21);
    EXPECT_EQ(statistics->Get("DailyDealFailed"), 10);
    // The 31st is won, so the latest day still open is the 30th, one of the ten that were lost.
    EXPECT_EQ(service->GetAvailableDay(), Day(2024, 5, 30));
    EXPECT_TRUE(service->HasEligibleDaysLeft(Day(2024, 5, 1)));
    // The next day the stored stamp file holds them all.
    const auto file = world.folder / "CalendarStampData" / "5-2024.json";
    // The file is written in the background and may not exist yet, so the read is first tried and
    // then compared, until the final total of 21 is there.
    world.loop.RunUntil([&] { return Runtime::Files::TryReadText(file).Ok() && Runtime::Files::ReadText(file) == "21"; },
                        100000);
    // A second storage object holds nothing in memory, so its 21 must come from the file.
    auto restarted = std::make_shared<CalendarStampDataStorage>(world.folder / "CalendarStampData");
    EXPECT_EQ(world.Await(restarted->Load("5-2024")), 21);
}

TEST_F(DailyDealGameLifecycleControllerTest, TheStampFollowsTheDayTheDealWasStartedOn) {
    Play(Day(2024, 5, 3));
    world.SetLocal(2024, 5, 4, 0, 30);  // won after midnight: still the deal of its own day
    Evaluate(service->GetCurrentGameData()->bidTarget);
    EXPECT_EQ(StampOfLastGameOver(), "jeweled");
    EXPECT_EQ(service->GetDailyDealGameData(Day(2024, 5, 3))->dayState, DayState::NotEligibleJeweledStamp);
    // Ends the first deal, so that the next one starts with none active.
    popups.back().onClose(nullptr);

    // The clock now stands on the 4th, so the deal of the 2nd is a late one. It gets the normal
    // stamp even with three tricks over the target: the day decides the kind of stamp, not the
    // margin.
    Play(Day(2024, 5, 2));
    Evaluate(service->GetCurrentGameData()->bidTarget + 3);
    EXPECT_EQ(StampOfLastGameOver(), "normal");
    EXPECT_EQ(service->GetDailyDealGameData(Day(2024, 5, 2))->dayState, DayState::NotEligibleRegularStamp);
}

TEST_F(DailyDealGameLifecycleControllerTest, OneTrickShortFailsAndTryingAgainReplaysTheFailedDay) {
    world.SetLocal(2024, 5, 3, 9);
    Play(Day(2024, 5, 1));
    const std::int32_t target = service->GetCurrentGameData()->bidTarget;
    Evaluate(target - 1);
    EXPECT_EQ(StampOfLastGameOver(), "null");
    EXPECT_EQ(statistics->Get("DailyDealFailed"), 1);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].name, "Popup.DailyDealFailPopup");
    // The choice has to be in the context before the callback runs, because closing is when it is
    // read.
    popups[0].context->Set("actionOnPopupDismiss", Controller::FailDismissAction::TryAgain);
    popups[0].onClose(nullptr);
    // The new deal is started by the close callback and needs some frames before the service is
    // active again.
    world.loop.RunFrames(5);
    ASSERT_TRUE(service->IsActive());
    EXPECT_EQ(service->GetCurrentGameData()->gameId, "2024-05-01");
    // Trying again works on the same day's record: the attempts go from 1 to 2 and the target is
    // kept, so a player cannot get an easier one by failing.
    EXPECT_EQ(service->GetCurrentGameData()->attempts, 2);
    EXPECT_EQ(service->GetCurrentGameData()->bidTarget, target);  // the day's target stays
}

TEST_F(DailyDealGameLifecycleControllerTest, AForcedWinCountsOnlyInDebugModeAndOnlyOnce) {
    Play(Day(2024, 5, 3));
    // With debug mode off the forced win is ignored and the 0 tricks are judged as usual, which
    // loses.
    Evaluate(0, MakeContext({{"isDebug", true}}));
    EXPECT_EQ(StampOfLastGameOver(), "null");
    // The listener is gone for the rest of this deal.
    const auto shown = popups.size();
    // Even 99 tricks open no further popup, since a deal is evaluated once. A second evaluation
    // would otherwise count the same deal twice.
    Evaluate(99);
    EXPECT_EQ(popups.size(), shown);
    popups.back().context->Set("actionOnPopupDismiss", Controller::FailDismissAction::ExitDailyDeal);
    popups.back().onClose(nullptr);

    // The same 0 tricks and the same flag now win, so debug mode is the one thing that differs.
    DebugManager::SetForceDebug(true);
    Play(Day(2024, 5, 3));
    Evaluate(0, MakeContext({{"isDebug", true}}));
    EXPECT_EQ(StampOfLastGameOver(), "jeweled");
}

TEST_F(DailyDealGameLifecycleControllerTest, TheTrickWatchWarnsWhenTheTargetIsOutOfReach) {
    Play(Day(2024, 5, 3));
    // Set by hand so that the sums below do not depend on the cards drawn.
    service->GetCurrentGameData()->bidTarget = 10;
    int warnings = 0;
    NotificationManager::AddObserver("DailyDealBidNotMet", [&](const NotificationPtr&) { ++warnings; });
    // Nine of thirteen tricks are played and the team has 5, so it can reach 5 + 4 = 9 at most,
    // one short of 10, and the warning goes out.
    NotificationManager::Post(nullptr, "TrickWon", MakeContext({{"player", 2}, {"teamTricks", 5}, {"trickCount", 9}}));
    EXPECT_EQ(warnings, 1);
    // The target is still out of reach after the last trick, but this one went to an opponent and
    // the warning has been given, so the count stays at 1.
    NotificationManager::Post(nullptr, "TrickWon", MakeContext({{"player", 1}, {"teamTricks", 0}, {"trickCount", 13}}));
    EXPECT_EQ(warnings, 1);
}

// The table reloads its scene for every deal: the controller learns from the load that the scene plays
// a deal, so that a new start from within it leaves the regular game saved before as it is, and a lost
// focus there brings the regular game back at the next launch.
TEST_F(DailyDealGameLifecycleControllerTest, TheGameSceneLoadedForADealIsADealSceneUntilTheNextLoad) {
    // An empty scene under the table's name is enough, as the controller reacts to the load and
    // not to what the scene contains.
    world.loop.Scenes().RegisterScene("GameScene", [](Runtime::Scene&) {});
    Play(Day(2024, 5, 3));
    // Starting a deal does not change the flag by itself; it follows from the scene load that
    // comes after.
    EXPECT_FALSE(controller->IsDailyDealScene());
    world.loop.Scenes().LoadScene("GameScene");
    EXPECT_TRUE(controller->IsDailyDealScene());

    world.posted.clear();
    // A second start from within the deal's scene must not ask for a save: the table now holds a
    // deal, and saving it would replace the regular game.
    Play(Day(2024, 5, 3));
    EXPECT_EQ(std::count(world.posted.begin(), world.posted.end(), "RequestSave"), 0);
    EXPECT_FALSE(service->GetLoadDefaultGameFlag());
    // The change of focus is only requested here and is delivered by the next frame.
    world.loop.RequestApplicationFocus(false);
    world.loop.RunFrames(1);
    EXPECT_TRUE(service->GetLoadDefaultGameFlag());

    // The deal is ended before the load, since the controller decides by whether a deal is active
    // when the scene arrives.
    service->FinishDailyDealGame();
    world.loop.Scenes().LoadScene("GameScene");
    EXPECT_FALSE(controller->IsDailyDealScene());
}

// A seat at the table, as the table names a trick's winner in its posts.
class SeatedPlayer final : public Spades::ISpadesPlayer {
public:
    SeatedPlayer(std::int32_t seat, std::int32_t team) : _seat(seat), _team(team) {}
    std::int32_t seat() const override { return _seat; }
    std::int32_t team() const override { return _team; }
    // The playing calls answer at once with the simplest choice, because these tests ask the
    // player for nothing but seat and team. PlayCard takes the first card and so needs a hand that
    // is not empty.
    Runtime::Task<std::int32_t> Bid(const std::vector<Spades::Card>&, std::int32_t minimum, std::int32_t,
                                    ContextPtr) override {
        return Runtime::FromResult(minimum);
    }
    Runtime::Task<Spades::Card> PlayCard(const std::vector<Spades::Card>& hand, const std::vector<Spades::Card>&,
                                         std::int32_t, std::int32_t, ContextPtr) override {
        return Runtime::FromResult(hand.front());
    }
    Runtime::Task<bool> PromptBlindRound() override { return Runtime::FromResult(false); }

private:
    std::int32_t _seat, _team;
};

// The table's trick posts name the winner by its player: the partner's and the player's tricks are the
// team's, an opponent's are not, and a team that took its target wins the deal.
TEST_F(DailyDealGameLifecycleControllerTest, TheTeamsTricksAsTheTablePostsThemWinTheDeal) {
    Play(Day(2024, 5, 3));
    const std::int32_t target = service->GetCurrentGameData()->bidTarget;
    const auto trick = [](std::int32_t seat, std::int32_t teamTricks, std::int32_t trickCount) {
        // Seats 0 and 2 make team 0, seats 1 and 3 team 1. The pointer is typed as the interface,
        // so the value in the notice holds the interface pointer and not the test class.
        const std::shared_ptr<Spades::ISpadesPlayer> winner = std::make_shared<SeatedPlayer>(seat, seat % 2);
        NotificationManager::Post(nullptr, "TrickWon",
                                  MakeContext({{"player", Value(winner)}, {"teamTricks", teamTricks},
                                               {"trickCount", trickCount}}));
    };
    // The player brings the team to one below the target and the partner completes it. The
    // opponent's 4 is the other team's total and must not overwrite it.
    trick(0, target - 1, 8);
    trick(2, target, 9);
    trick(1, 4, 10);
    EXPECT_EQ(controller->PlayerTeamTricks(), target);
    // Posted directly instead of through Evaluate, which would first report a trick of its own and
    // replace the total built up by the three posts.
    world.Await(NotificationManager::PostAwaitableNotification(
        std::make_shared<Notification>(nullptr, "DailyDealEvaluation")));
    EXPECT_EQ(StampOfLastGameOver(), "jeweled");
    EXPECT_EQ(statistics->Get("DailyDealWon"), 1);
}

TEST_F(DailyDealGameLifecycleControllerTest, TheCalendarOpensByItselfOncePerDayUpToTheThreshold) {
    remote->values["dailyCalendar.active"] = "true";
    remote->values["dailyCalendar.engagementStrategy"] = "AutoDisplay";
    remote->values["dailyCalendar.newSessionDisplayThreshold"] = "2";
    statistics->values["lifetimeRoundCount"] = 5;
    // Stands for one launch of the game and returns how many popups it opened. The old controller
    // is destroyed before the new one is made, so two never listen at once, while the services and
    // the stored values carry over.
    auto session = [&] {
        controller.reset();
        popups.clear();
        controller = NewController();
        return popups.size();
    };
    EXPECT_EQ(session(), 1u);
    EXPECT_EQ(session(), 0u);  // same day
    world.SetLocal(2024, 5, 4, 10);
    EXPECT_EQ(session(), 1u);
    world.SetLocal(2024, 5, 5, 10);
    // Two openings, on the 3rd and the 4th, use up the threshold of 2. This launch opens nothing
    // but still marks the 5th as handled.
    EXPECT_EQ(session(), 0u);  // threshold reached
    // Resetting the count lifts the threshold, yet the next launch stays quiet because of the
    // day's mark. On the 6th both conditions are met again.
    controller->SetTempCalendarViewCount(0);  // as an evaluation does
    EXPECT_EQ(session(), 0u);  // marked today
    world.SetLocal(2024, 5, 6, 10);
    EXPECT_EQ(session(), 1u);
}

}  // namespace
}  // namespace DailyDealTests
