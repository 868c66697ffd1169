#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "dailydeal/IDailyDealService.h"
#include "engine/savedgames/SpadesVisualizedSaveLoad.h"
#include "foundation/core/DebugManager.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/core/ProcessState.h"
#include "runtime/core/Time.h"
#include "runtime/platform/PlatformLog.h"
#include "table/GameController.h"
#include "table/TableIds.h"
#include "tests/engine/savedgames/SavedGamesTestSupport.h"
#include "tests/table/choreography/TableWorld.h"

namespace {

using ChoreographyTests::TableWorld;
using Tarnwick::Context;
using Tarnwick::ContextArray;
using Tarnwick::ContextPtr;
using Tarnwick::MakeContext;
using Tarnwick::NotificationManager;
using Tarnwick::NotificationPtr;
using Tarnwick::Value;
using Tarnwick::Spades::GameController;

// A daily deal that is running until the test says otherwise, and that counts how often it was left.
class RunningDeal final : public Tarnwick::IDailyDealService {
public:
    bool IsActive() override { return active; }
    void ExitDailyDealGame() override {
        ++exits;
        active = false;
    }
    bool active = true;
    int exits = 0;
};

// The table with a controller that has not started a game: its routines are called one by one.
class GameControllerTest : public ::testing::Test {
protected:
    GameControllerTest() {
        world.services->AddService<Tarnwick::IDailyDealService>(deal);
        auto& object = Runtime::GameObject::Create("Controller", world.table);
        controller = &object.AddComponent<GameController>();
        controller->SetEnabled(false);
        controller->choreographer = *world.choreographer;
        _sink = Runtime::PlatformLog::SetSink([this](Runtime::LogLevel level, std::string_view text) {
            if (level == Runtime::LogLevel::Error) errors.emplace_back(text);
            lines.emplace_back(text);
        });
        auto initializing = GameController::saveLoad()->Initialize();
        world.Finish(initializing);
        GameController::externalContext()->Clear();
        GameController::paused() = false;
    }
    ~GameControllerTest() override {
        Runtime::PlatformLog::SetSink(_sink);
        GameController::externalContext()->Clear();
        GameController::paused() = false;
        Tarnwick::ProcessState::ResetForTests();
    }

    bool Logged(const std::string& part) const {
        for (const auto& line : lines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    TableWorld world;
    std::shared_ptr<RunningDeal> deal = std::make_shared<RunningDeal>();
    GameController* controller = nullptr;
    std::vector<std::string> errors;
    std::vector<std::string> lines;

private:
    Runtime::PlatformLog::Sink _sink;
};

// Every board event is stamped with the table's facts before anyone hears it: the ids and times, the
// rules and the computer players' names; the trick count and round reach the external context, the
// bus's own keys go, and the per-seat scores become copies listeners may change.
TEST_F(GameControllerTest, TheStampAddsTheTablesFactsAndCopiesTheSeatScores) {
    controller->gameGuid = "game-1";
    controller->currentAiProfileGroup = {"left", "partner", "right"};
    auto seat = MakeContext({{"scoreAdded", 40}});
    Context context;
    context.Set("trickCount", 5);
    context.Set("event", std::string("old"));
    context.Set("eventOrigin", std::string("old"));
    context.Set("scoreContextBySeat", std::make_shared<ContextArray>(ContextArray{seat}));
    controller->InjectEngineContext(context);

    for (const char* key : {"gameGuid", "activeGameTime", "roundActiveTime", "roundRealTime", "gameActiveTime",
                            "gameRealTime", "config", "aiLeftOpponentName", "aiPartnerName", "aiRightOpponentName"})
        EXPECT_TRUE(context.Contains(key)) << key;
    EXPECT_EQ(context.Get("aiPartnerName").ConvertTo<std::string>("aiPartnerName"), "partner");
    EXPECT_FALSE(context.Contains("event"));
    EXPECT_FALSE(context.Contains("eventOrigin"));
    EXPECT_EQ(GameController::externalContext()->Get("trickCount").ConvertTo<std::int32_t>("trickCount"), 5);
    EXPECT_FALSE(GameController::externalContext()->Contains("round"));
    std::shared_ptr<ContextArray> seats;
    ASSERT_TRUE(context.TryGetAs("scoreContextBySeat", seats) && seats);
    ASSERT_EQ(seats->size(), 1u);
    EXPECT_NE((*seats)[0], seat);
    (*seats)[0]->Set("scoreAdded", 99);
    EXPECT_EQ(seat->Get("scoreAdded").ConvertTo<std::int32_t>("scoreAdded"), 40);
}

// While the table is paused an event is still stamped and posted at once; its awaitable listeners and
// its presentation wait until the pause ends.
TEST_F(GameControllerTest, APauseHoldsThePresentationButNotThePlainPost) {
    int plain = 0, awaited = 0;
    auto anchor = std::make_shared<int>(0);
    NotificationManager::AddObserver("BiddingOver", anchor, [&](const NotificationPtr&) { ++plain; });
    NotificationManager::AddAwaitableListener(anchor, "BiddingOver", [&](NotificationPtr) {
        ++awaited;
        return Runtime::CompletedTask();
    });
    GameController::paused() = true;
    auto event = controller->GameEvent("BiddingOver", MakeContext(), {});
    world.loop.RunFrames(5);
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(awaited, 0);
    EXPECT_FALSE(event.IsCompleted());
    GameController::TogglePause();
    EXPECT_TRUE(world.Finish(event, 10));
    EXPECT_EQ(awaited, 1);
}

// An event the table does not know is an error in the log, naming the seat when it carries a player,
// and three seconds of game time before the board goes on.
TEST_F(GameControllerTest, AnUnknownEventIsLoggedAndHoldsTheGameThreeSeconds) {
    auto event = controller->GameEvent("SomethingNew", world.Event(2, {10, Tarnwick::Spades::Suit::Heart}), {});
    ASSERT_TRUE(Logged("Spades Game Event SomethingNew for seat [2] occured, needs hookin' up!"));
    world.loop.RunFrames(140);  // 2.8 s
    EXPECT_FALSE(event.IsCompleted());
    EXPECT_TRUE(world.Finish(event, 20));
    auto bare = controller->GameEvent("SomethingElse", MakeContext(), {});
    EXPECT_TRUE(Logged("Spades Game Event SomethingElse occured, needs hookin' up!"));
    EXPECT_TRUE(world.Finish(bare, 200));
}

// The board's events the table shows nothing for pass straight on: none is taken for an unknown event.
TEST_F(GameControllerTest, TheQuietBoardEventsPassStraightOn) {
    namespace Events = Tarnwick::Spades::TableIds::BoardEvents;
    for (const std::string* name : {&Events::TrickStart, &Events::DrawForDealer, &Events::DrawForDealerWinner,
                                    &Events::SuperSpadeUsed, &Events::PointDoublerUsed, &Events::HotHandUsed,
                                    &Events::PostPlayerTrickWon}) {
        auto event = controller->GameEvent(*name, MakeContext(), {});
        EXPECT_TRUE(world.Finish(event, 3)) << *name;
    }
    EXPECT_FALSE(Logged("needs hookin' up"));
}

// A presentation still waiting when the table goes ends with it: it never goes on into the table's
// state once the controller is destroyed (under the sanitizers a resumed one reads freed memory).
TEST_F(GameControllerTest, APresentationWaitingWhenTheTableGoesEndsWithIt) {
    auto redeal = controller->RoundStart(MakeContext({{"isReDeal", true}}), {});
    world.loop.RunFrames(2);
    ASSERT_FALSE(redeal.IsCompleted());
    Runtime::Destroy(controller->GetGameObject());
    controller = nullptr;
    world.loop.RunFrames(90);  // 1.5 s: well past the re-deal's pause
    EXPECT_FALSE(redeal.IsCompletedSuccessfully());
}

// The round-over announcement follows the difference of the two teams' round scores.
TEST_F(GameControllerTest, TheRoundOverAnnouncementFollowsTheScoreDifference) {
    struct Case {
        std::int32_t player, opponent;
        const char* announcement;
    };
    for (const Case& c : {Case{60, -10, "Announcement.ExcellentRound"}, Case{90, 10, "Announcement.IncredibleRound"},
                          Case{40, 40, "Announcement.RoundComplete"}, Case{-20, 50, "Announcement.RoundComplete"}}) {
        const ContextArray seats{MakeContext({{"scoreAdded", c.player}}), MakeContext({{"scoreAdded", c.opponent}})};
        EXPECT_EQ(controller->GetRoundOverAnnouncementName(seats), c.announcement) << c.player << " " << c.opponent;
    }
    const ContextArray missing{MakeContext({{"scoreAdded", 10}}), MakeContext()};
    try {
        controller->GetRoundOverAnnouncementName(missing);
        ADD_FAILURE() << "a missing score was accepted";
    } catch (const std::out_of_range& error) {
        EXPECT_NE(std::string(error.what()).find("Could not find data in the given context."), std::string::npos);
    }
}

// A forfeit with no game running still clears everything and asks for a fresh table.
TEST_F(GameControllerTest, AForfeitWithoutAGameClearsTheSaveTheFactsAndReloadsTheTable) {
    GameController::saveLoad()->Save(SavedGamesTest::SampleFrame(), {"Real Human", "a", "b", "c"},
                                     GameController::recoverySaveGameKey, "g", 1.0f, 2.0f, {});
    GameController::externalContext()->Set("round", 3);
    int restarts = 0;
    auto anchor = std::make_shared<int>(0);
    NotificationManager::AddObserver("RestartGame", anchor, [&](const NotificationPtr&) { ++restarts; });
    NotificationManager::Post(nullptr, "RequestForfeit");  // not yet subscribed: the table has not started
    EXPECT_EQ(restarts, 0);
    controller->Forfeit();
    Tarnwick::Spades::SavedGame saved;
    EXPECT_FALSE(GameController::saveLoad()->TryLoad(GameController::recoverySaveGameKey, saved));
    EXPECT_TRUE(GameController::externalContext()->Empty());
    EXPECT_EQ(restarts, 1);
    EXPECT_TRUE(controller->forfeitRequested);
}

// The player states of a save read seat by seat, "none" for a seat that has not bid.
TEST_F(GameControllerTest, TheSaveLogShowsEachSeatWithNoneForNoBid) {
    std::vector<Tarnwick::Spades::SpadesGameBoardPlayerFrame> frames(2);
    frames[0].seat = 0;
    frames[0].bid = -1;
    frames[0].tricksWon = 0;
    frames[0].score = 0;
    frames[1].seat = 1;
    frames[1].bid = 4;
    frames[1].tricksWon = 2;
    frames[1].score = 51;
    EXPECT_EQ(GameController::PlayerFramesToLog(frames),
              "Seat[0]: bid:none, tricks:0, score:0\nSeat[1]: bid:4, tricks:2, score:51\n");
}

// A choice made after ten seconds ends the wait in the frame after it; no choice in 300 seconds of game
// time leaves the deal.
TEST_F(GameControllerTest, TheDailyDealWaitEndsOnAChoiceOrLeavesTheDealAfterFiveMinutes) {
    GameController::externalContext()->Set("isDailyDealGame", true);
    auto waiting = controller->WaitDailyDealUserResolution(nullptr);
    world.loop.RunFrames(500);  // 10 s
    EXPECT_FALSE(waiting.IsCompleted());
    EXPECT_EQ(GameController::externalContext()->Get("dailyDealResolution").ConvertTo<std::int32_t>("dailyDealResolution"), -1);
    GameController::externalContext()->Set("dailyDealResolution", 1);
    EXPECT_TRUE(world.Finish(waiting, 2));
    EXPECT_EQ(deal->exits, 0);

    auto timeout = controller->WaitDailyDealUserResolution(nullptr);
    EXPECT_TRUE(world.Finish(timeout, 16000));
    EXPECT_EQ(deal->exits, 1);
    EXPECT_TRUE(Logged("Timeout hit during `WaitDailyDealUserResolution`. Exiting the Daily Deal Game"));
}

// A wait whose source is cancelled (the deal finished and a new one started) fails as cancelled.
TEST_F(GameControllerTest, ACancelledDailyDealWaitFailsAsCancelled) {
    GameController::externalContext()->Set("isDailyDealGame", true);
    Runtime::CancellationTokenSource source;
    auto waiting = controller->WaitDailyDealUserResolution(&source);
    world.loop.RunFrames(3);
    source.Cancel();
    world.Finish(waiting, 3);
    ASSERT_TRUE(waiting.IsCompleted());
    EXPECT_THROW(waiting.Result(), Runtime::OperationCanceledError);
}

// The developer hooks answer only in debug mode, and a save request names one of the table's slots.
TEST_F(GameControllerTest, DeveloperHooksNeedDebugModeAndSaveRequestsAKnownSlot) {
    GameController::saveLoad()->Save(SavedGamesTest::SampleFrame(), {"Real Human", "a", "b", "c"},
                                     GameController::recoverySaveGameKey, "g", 1.0f, 2.0f, {});
    controller->RegisterSubscriptions();
    Tarnwick::Spades::SavedGame saved;
    GameController::isFirstRound() = false;
    Tarnwick::DebugManager::SetForceDebug(false);
    NotificationManager::Post(nullptr, "DebugReset");
    EXPECT_TRUE(GameController::saveLoad()->TryLoad(GameController::recoverySaveGameKey, saved));
    EXPECT_FALSE(GameController::isFirstRound());
    Tarnwick::DebugManager::SetForceDebug(true);
    NotificationManager::Post(nullptr, "DebugReset");
    EXPECT_FALSE(GameController::saveLoad()->TryLoad(GameController::recoverySaveGameKey, saved));
    EXPECT_TRUE(GameController::isFirstRound());

    NotificationManager::Post(nullptr, "RequestSave", MakeContext({{"saveKey", std::string("somebodyElse")}}));
    EXPECT_TRUE(Logged("\"RequestSave\" names the unknown save key \"somebodyElse\""));
    EXPECT_EQ(GameController::saveLoad()->savedGameByName().count("somebodyElse"), 0u);
}

}  // namespace
