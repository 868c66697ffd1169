#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/table/DailyDealTableSupport.h"
#include "dailydeal/DailyDealCalendar.h"
#include "dailydeal/DailyDealDeck.h"
#include "dailydeal/DailyDealGameLifecycleController.h"
#include "dailydeal/DailyDealPrefsStorage.h"
#include "dailydeal/DailyDealService.h"
#include "dailydeal/IDailyDealPlayerHandStorage.h"
#include "dailydeal/IDailyDealService.h"
#include "engine/savedgames/SpadesVisualizedSaveLoad.h"
#include "foundation/core/GameSystems.h"
#include "rules/values/IStatistics.h"
#include "runtime/io/DataFolders.h"
#include "runtime/store/MemoryKeyValueStore.h"
#include "runtime/time/WallClock.h"
#include "tests/app/launch/ScopedCalendar.h"
#include "tests/app/table/TablePlayer.h"

namespace {

using AppTests::ScopedCalendar;

using AppTests::LaunchWorld;
using AppTests::TablePlayer;
using AppTests::CacheRemoteVariablesWithTheCalendarOn;
using AppTests::LaunchWithTheCalendarOn;
using AppTests::DealLeftBehind;
using Tarnwick::GameSystems;
using Tarnwick::IDailyDealService;
using Tarnwick::NotificationManager;
using Tarnwick::NotificationPtr;
using Tarnwick::Spades::Card;
using Tarnwick::Spades::GameController;
using Tarnwick::Spades::HumanPlayer;



std::vector<Card> Sorted(std::vector<Card> cards) {
    std::sort(cards.begin(), cards.end(), [](const Card& a, const Card& b) {
        return std::pair(static_cast<int>(a.suit), a.rank) < std::pair(static_cast<int>(b.suit), b.rank);
    });
    return cards;
}

// Frames with the person idle until `done`; what a worker thread brings back arrives in real time, so
// the frames are paced a little.
template <class Done>
void StepUntil(TablePlayer& person, Done done, int limit = 4000) {
    for (int frame = 0; frame < limit && !done(); ++frame) {
        person.Step(false);
        if (!done()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

std::int64_t Stat(std::string_view name) { return GameSystems::Get<Tarnwick::IStatistics>()->Get(name); }


// The calendar's play button in the middle of a regular game: the regular game is put aside, the table
// reloads into the deal, seat 0 is dealt the day's stored hand, the bid target is fixed from that hand
// before the person bids, and the deal is judged when the team meets its bid or at the round's end, with
// its record, statistics and stamp written.
TEST(DailyDealGame, ADealStartedFromTheCalendarIsDealtItsOwnHandAndPlayedToItsEnd) {
    const DealLeftBehind leftBehind;
    ScopedCalendar calendar(Runtime::DateTime(2027, 3, 10, 11, 0, 0, Runtime::DateTimeKind::Local));
    LaunchWorld world;
    ASSERT_TRUE(LaunchWithTheCalendarOn(world));
    TablePlayer person(world);

    for (int frame = 0; frame < 20000 && !(person.humanCards >= 2 && HumanPlayer::isAwaitingInput()); ++frame)
        person.Step();
    ASSERT_GE(person.humanCards, 2);
    const std::string regularGame = GameController::instance()->gameGuid;

    auto service = GameSystems::Get<IDailyDealService>();
    std::vector<Card> dealtToSeatZero;
    int evaluations = 0, roundsAtEvaluation = -1, teamTricksAtEvaluation = -1;
    // The deal's own rounds: the regular game put aside may still post its round's end.
    int dealRounds = 0;
    auto anchor = std::make_shared<int>(0);
    NotificationManager::AddObserver("BidMade", anchor, [&](const NotificationPtr&) {
        auto* controller = GameController::instance();
        if (dealtToSeatZero.empty() && service->IsActive() && controller && controller->currentGameBoard &&
            controller->gameGuid != regularGame)
            dealtToSeatZero = controller->currentGameBoard->HandBySeat().front();
    });
    // The tricks the person's team takes in the deal, counted from the table's own posts.
    int teamTricks = 0;
    NotificationManager::AddObserver("TrickWon", anchor, [&](const NotificationPtr& n) {
        std::shared_ptr<Tarnwick::Spades::ISpadesPlayer> winner;
        auto* controller = GameController::instance();
        if (service->IsActive() && controller && controller->gameGuid != regularGame && n->data &&
            n->data->TryGetAs("player", winner) && winner && winner->team() == 0)
            ++teamTricks;
    });
    NotificationManager::AddObserver("RoundOver", anchor, [&](const NotificationPtr&) {
        auto* controller = GameController::instance();
        if (service->IsActive() && controller && controller->gameGuid != regularGame) ++dealRounds;
    });
    // Where the deal stands as it is judged: a game of its own in a deal scene, the regular game aside.
    std::string gameAtEvaluation, asideAtEvaluation;
    bool dealSceneAtEvaluation = false;
    NotificationManager::AddObserver("DailyDealGameOver", anchor, [&](const NotificationPtr&) {
        ++evaluations;
        roundsAtEvaluation = dealRounds;
        teamTricksAtEvaluation = teamTricks;
        if (auto* controller = GameController::instance()) gameAtEvaluation = controller->gameGuid;
        Tarnwick::Spades::SavedGame aside;
        if (GameController::saveLoad()->TryLoad(service->GetSaveKey(), aside)) asideAtEvaluation = aside.guid;
        auto* lifecycle = Tarnwick::DailyDealGameLifecycleController::Instance();
        dealSceneAtEvaluation = lifecycle && lifecycle->IsDailyDealScene();
    });
    Tarnwick::ContextPtr stamp;
    NotificationManager::AddObserver("DailyDealStampGranted", anchor, [&](const NotificationPtr& n) {
        stamp = n->data ? n->data : Tarnwick::MakeContext();
    });

    // The calendar offers today, and its play button starts the deal without waiting for it.
    const Runtime::DateTime today = Tarnwick::DailyDealCalendar::Today();
    ASSERT_TRUE(Tarnwick::DailyDealCalendar::SameDay(service->GetAvailableDay(), today));
    const std::size_t errorsBefore = world.errors.size();
    auto start = service->StartDailyDealGame(service->GetAvailableDay());
    StepUntil(person, [&] { return start.IsCompleted(); });
    ASSERT_TRUE(start.IsCompleted());
    start.Result();

    // Played until the deal is judged, or until the table logs what it must not (a table that stalls
    // at its bid logs every frame).
    std::size_t checked = errorsBefore;
    bool clean = true;
    const auto check = [&] {
        for (; checked < world.errors.size(); ++checked) {
            ADD_FAILURE() << world.errors[checked].substr(0, 600);
            clean = false;
        }
    };
    for (int frame = 0; frame < 40000 && evaluations == 0 && clean && !person.Stalled(); ++frame) {
        person.Step();
        check();
    }
    ASSERT_FALSE(person.Stalled()) << person.StallReport();
    // The result screen comes with the daily deal's own screens; without it the table goes on rather
    // than wait for a choice nobody can make. Nothing more is judged or logged meanwhile.
    for (int frame = 0; frame < 200 && clean; ++frame) {
        person.Step();
        check();
    }
    ASSERT_EQ(evaluations, 1) << "rounds over " << person.roundsOver << ", bids " << person.humanBids.size();

    // The regular game waited under the deal's save key, and the deal was a game of its own.
    EXPECT_EQ(asideAtEvaluation, regularGame);
    EXPECT_FALSE(gameAtEvaluation.empty());
    EXPECT_NE(gameAtEvaluation, regularGame);
    EXPECT_TRUE(dealSceneAtEvaluation);

    // Seat 0 held the day's stored hand, and the target was made from it.
    const std::string key = Tarnwick::DailyDealCalendar::DayKey(today);
    auto hands = GameSystems::Get<Tarnwick::IDailyDealPlayerHandStorage>();
    ASSERT_EQ(dealtToSeatZero.size(), 13u);
    EXPECT_EQ(Sorted(dealtToSeatZero), Sorted(hands->TryGetHand("DailyDealDeck_" + key)));
    const auto highCards = std::count_if(dealtToSeatZero.begin(), dealtToSeatZero.end(), &Tarnwick::DailyDealDeck::IsHighValue);
    auto record = service->GetDailyDealGameData(today);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->bidTarget, highCards + 1);
    EXPECT_EQ(person.humanBids.back(), record->bidTarget - 1);

    // Judged once, within the deal's first round, by the team's tricks.
    EXPECT_EQ(record->evaluationEventName, "PostAnnouncementBidMet");
    EXPECT_LE(roundsAtEvaluation, 1);
    const bool won = teamTricksAtEvaluation >= record->bidTarget;
    std::cout << "[daily deal] target " << record->bidTarget << ", the team took " << teamTricksAtEvaluation << ": "
              << (won ? "won" : "failed") << " after " << roundsAtEvaluation << " rounds over" << std::endl;
    EXPECT_EQ(Stat("DailyDealWon"), won ? 1 : 0);
    EXPECT_EQ(Stat("DailyDealFailed"), won ? 0 : 1);
    EXPECT_EQ(Stat("dailyDealAttempts"), 1);
    EXPECT_EQ(Stat("dailyDealsCreated"), 1);

    // The stored record, as the calendar reads it after a restart.
    const auto stored = Tarnwick::DailyDealPrefsStorage::FromText(
        world.store->GetString(std::string(Tarnwick::DailyDealPrefsStorage::PrefsKey)));
    ASSERT_TRUE(stored.contains(key));
    const Tarnwick::DailyDealGameData& kept = stored.at(key);
    EXPECT_EQ(kept.attempts, 1);
    EXPECT_EQ(kept.bidTarget, record->bidTarget);
    EXPECT_EQ(kept.completionStatus, won);
    if (!won) {
        EXPECT_EQ(kept.dayState, Tarnwick::DayState::PresentDayNotStamped);
        EXPECT_FALSE(stamp);
        return;
    }
    // A win on its own day: a jeweled stamp, the month's first.
    StepUntil(person, [&] { return stamp != nullptr; });
    ASSERT_TRUE(stamp);
    EXPECT_EQ(stamp->Get("previousStampCount").ConvertTo<int>("previousStampCount"), 0);
    EXPECT_EQ(stamp->Get("newStampCount").ConvertTo<int>("newStampCount"), 1);
    const auto restamped = Tarnwick::DailyDealPrefsStorage::FromText(
        world.store->GetString(std::string(Tarnwick::DailyDealPrefsStorage::PrefsKey)));
    EXPECT_EQ(restamped.at(key).dayState, Tarnwick::DayState::NotEligibleJeweledStamp);
    EXPECT_TRUE(restamped.at(key).completionStatus);
}

// The calendar's play button while the person is still choosing a bid: the regular game's board is
// given up in the middle of its bidding and let go, and the deal's game is bid and played on its own.
TEST(DailyDealGame, ADealStartedAtThePersonsBidLetsTheRegularBoardGo) {
    const DealLeftBehind leftBehind;
    ScopedCalendar calendar(Runtime::DateTime(2027, 3, 10, 11, 0, 0, Runtime::DateTimeKind::Local));
    LaunchWorld world;
    ASSERT_TRUE(LaunchWithTheCalendarOn(world));
    TablePlayer person(world);
    const auto bidding = [] {
        auto* controller = GameController::instance();
        auto* screen = controller ? controller->_bidPopupController.Get() : nullptr;
        return HumanPlayer::isAwaitingInput() && screen && screen->IsOpen();
    };
    // The person answers what comes before (the first session's popups) and holds the bid.
    person.intercept = [&](TablePlayer&) { return bidding(); };
    for (int frame = 0; frame < 20000 && !bidding(); ++frame) person.Step();
    ASSERT_TRUE(bidding()) << "the person was never asked for a bid";
    for (int frame = 0; frame < 20; ++frame) person.Step();
    person.intercept = nullptr;
    const std::string regularGame = GameController::instance()->gameGuid;
    std::weak_ptr<Tarnwick::Spades::SpadesGameBoard> regularBoard = GameController::instance()->currentGameBoard;

    auto service = GameSystems::Get<IDailyDealService>();
    bool dealBid = false;
    auto anchor = std::make_shared<int>(0);
    NotificationManager::AddObserver("BidMade", anchor, [&](const NotificationPtr&) {
        auto* controller = GameController::instance();
        if (service->IsActive() && controller && controller->gameGuid != regularGame) dealBid = true;
    });
    auto start = service->StartDailyDealGame(service->GetAvailableDay());
    StepUntil(person, [&] { return start.IsCompleted(); });
    ASSERT_TRUE(start.IsCompleted());
    start.Result();
    for (int frame = 0; frame < 20000 && !dealBid; ++frame) person.Step();
    EXPECT_TRUE(dealBid) << "the deal's game was never bid";
    EXPECT_TRUE(regularBoard.expired()) << "the regular game's board outlived its table";
    for (const std::string& error : world.errors) ADD_FAILURE() << "logged: " << error.substr(0, 600);
}

// The process dies in the middle of a deal (no quit, so the deal is not left): the next start takes
// the deal up again from the deal's own saved game, as a daily deal, and plays it to its judgement,
// while the regular game still waits under the deal service's key.
TEST(DailyDealGame, ADealWhoseProcessDiesIsTakenUpAgainAsADailyDeal) {
    const DealLeftBehind leftBehind;
    ScopedCalendar calendar(Runtime::DateTime(2027, 3, 10, 11, 0, 0, Runtime::DateTimeKind::Local));
    Tarnwick::SceneManagement::Loading::LaunchScenes::Settings settings;
    settings.placeholderAdScreen = false;
    auto store = std::make_shared<Runtime::MemoryKeyValueStore>();
    std::string dealGame, regularGame;
    Tarnwick::Spades::SavedGame dealSaved;
    {
        LaunchWorld first(true, store);
        CacheRemoteVariablesWithTheCalendarOn();
        first.Start(settings);
        ASSERT_GT(first.RunUntilLaunched(20000), 0);
        TablePlayer person(first);
        for (int frame = 0; frame < 20000 && !(person.humanCards >= 1 && HumanPlayer::isAwaitingInput()); ++frame)
            person.Step();
        regularGame = GameController::instance()->gameGuid;
        auto service = GameSystems::Get<IDailyDealService>();
        auto start = service->StartDailyDealGame(service->GetAvailableDay());
        StepUntil(person, [&] { return start.IsCompleted(); });
        ASSERT_TRUE(start.IsCompleted());
        start.Result();
        // Until a trick of the deal has been saved under the deal's own key.
        const auto dealTrickSaved = [&] {
            return GameController::saveLoad()->TryLoad(service->GetDealGameSaveKey(), dealSaved) &&
                   !dealSaved.savedFrame.playerFrames.empty() &&
                   dealSaved.savedFrame.playerFrames.front().hand.size() < 13;
        };
        for (int frame = 0; frame < 20000 && !dealTrickSaved(); ++frame) person.Step();
        ASSERT_TRUE(dealTrickSaved());
        dealGame = dealSaved.guid;
        ASSERT_NE(dealGame, regularGame);
    }
    // What the process kept in memory dies with it.
    DealLeftBehind::Clear();
    HumanPlayer::isAwaitingInput() = false;

    LaunchWorld second(true, store);
    CacheRemoteVariablesWithTheCalendarOn();
    second.Start(settings);
    ASSERT_GT(second.RunUntilLaunched(20000), 0);
    TablePlayer person(second);
    for (int frame = 0; frame < 2000 && !(GameController::instance() && GameController::instance()->currentGameBoard);
         ++frame)
        person.Step();
    auto* controller = GameController::instance();
    ASSERT_TRUE(controller && controller->currentGameBoard);
    auto service = GameSystems::Get<IDailyDealService>();
    EXPECT_TRUE(service->IsActive());
    EXPECT_EQ(controller->gameGuid, dealGame);
    EXPECT_EQ(controller->currentGameBoard->GetCurrentSavedFrame().playerFrames, dealSaved.savedFrame.playerFrames);
    bool isDeal = false;
    EXPECT_TRUE(GameController::externalContext()->TryGetAs("isDailyDealGame", isDeal) && isDeal);
    Tarnwick::Spades::SavedGame aside;
    ASSERT_TRUE(GameController::saveLoad()->TryLoad(service->GetSaveKey(), aside));
    EXPECT_EQ(aside.guid, regularGame);

    int evaluations = 0;
    auto anchor = std::make_shared<int>(0);
    NotificationManager::AddObserver("DailyDealGameOver", anchor, [&](const NotificationPtr&) { ++evaluations; });
    for (int frame = 0; frame < 40000 && evaluations == 0 && !person.Stalled(); ++frame) person.Step();
    ASSERT_FALSE(person.Stalled()) << person.StallReport();
    EXPECT_EQ(evaluations, 1);
    EXPECT_EQ(Stat("dailyDealAttempts"), 1) << "taking the deal up again is not another attempt";
}

}  // namespace
