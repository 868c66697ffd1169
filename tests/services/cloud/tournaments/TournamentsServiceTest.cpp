/*
 * Checks three layers of tournament support: the status a tournament reports, the requests and
 * typed answers of the tournaments service, and the ring tournament records kept on the device.
 * The status tests work on plain state objects. The service tests queue answers on a fake client
 * and then read either the recorded calls or the parsed results. The storage tests put a memory
 * store in the shared slot for the length of each test, because the storage is given no store of
 * its own and reaches it through that slot.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/core/FrameLoop.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"
#include "services/cloud/FakeAPIClient.h"
#include "services/cloud/tournaments/RingTournamentStorage.h"
#include "services/cloud/tournaments/TournamentsService.h"
#include "tests/runtime/core/LogCapture.h"

namespace OrrenvaleSDK::Services::Tournament {
namespace {

// Prize and Seat play the game's own types that the service's templates carry: Prize as a
// definition's custom data, Seat as a player's extra info. The JSON mapping below each one is what
// lets it be read from an answer or written into a request.
struct Prize {
    std::string ring;
    bool operator==(const Prize&) const = default;
};
RUNTIME_JSON_MEMBERS(Prize, (ring, "ring"))

struct Seat {
    int avatar = 0;
    bool operator==(const Seat&) const = default;
};
RUNTIME_JSON_MEMBERS(Seat, (avatar, "avatar"))

template <class T>
APIResponse<T> Await(Runtime::Task<APIResponse<T>> task) {
    EXPECT_TRUE(task.IsCompleted());
    return task.Result();
}

TEST(TournamentStateTest, StatusFollowsTheRawStatusAndWhetherThePlayerHasEntries) {
    struct Case {
        TournamentStatus raw;
        int entries;  // -1: no leaderboard at all
        TournamentStatus reported;
    };
    // Having joined means having at least one entry. A raw Closed with one entry is reported as
    // Open, but with an empty or missing leaderboard as ClosedNotJoined, and a raw Open without a
    // leaderboard becomes OpenNotJoined. Ended and Announced come through unchanged in the rows
    // given here.
    const Case cases[] = {
        {TournamentStatus::Closed, 1, TournamentStatus::Open},
        {TournamentStatus::Closed, 0, TournamentStatus::ClosedNotJoined},
        {TournamentStatus::Closed, -1, TournamentStatus::ClosedNotJoined},
        {TournamentStatus::Open, -1, TournamentStatus::OpenNotJoined},
        {TournamentStatus::Open, 2, TournamentStatus::Open},
        {TournamentStatus::Ended, 1, TournamentStatus::Ended},
        {TournamentStatus::Announced, -1, TournamentStatus::Announced},
    };
    for (const auto& c : cases) {
        TournamentState<Json> state;
        state.rawStatus = c.raw;
        // Makes a leaderboard of that many default entries. The guard keeps -1 from being cast to
        // a huge size and leaves the leaderboard absent instead.
        if (c.entries >= 0) state.leaderboard.emplace(static_cast<std::size_t>(c.entries));
        EXPECT_EQ(state.Status(), c.reported) << static_cast<int>(c.raw) << " with " << c.entries;
    }
}

class TournamentsServiceTest : public ::testing::Test {
protected:
    Runtime::FrameLoop loop;
    std::shared_ptr<APIClient::FakeAPIClient> client = std::make_shared<APIClient::FakeAPIClient>();
    TournamentsService service{client};
};

TEST_F(TournamentsServiceTest, AnEmptyDefinitionIdAsksNothingAndGivesAnEmptyState) {
    // An empty id is answered locally as a success with nothing in it, so a caller has to test the
    // optionals and not just the error.
    const auto response = Await(service.GetTournamentCombinedState(""));
    EXPECT_TRUE(client->Calls().empty());
    EXPECT_FALSE(response.Error().has_value());
    EXPECT_TRUE(response.HasResult());
    EXPECT_FALSE(response.Result().tournamentDefinition.has_value());
    EXPECT_FALSE(response.Result().currentTournament.has_value());
    EXPECT_TRUE(response.Result().pendingTournaments.empty());
    EXPECT_THROW(TournamentsService(nullptr), std::invalid_argument);
}

// Each call's path, body (members at their default left out) and whether the transport may repeat it.
TEST_F(TournamentsServiceTest, EachCallSendsItsRecordToItsPath) {
    // The answers only let the calls finish; this test looks at what was sent. That is why one
    // plain body serves for all paths, even for the combined state, which has other members.
    for (const char* path : {"v1/tournaments/join", "v1/tournaments/leave", "v1/tournaments/incrementScore",
                             "v1/tournaments/updateExtraInfo", "v1/tournaments/getCombinedState"})
        client->Respond(path, R"({"result":{"success":true}})");
    Await(service.GetTournamentCombinedState("weekly"));
    // The missing segment, the score of 0 and the default Seat all drop out of the body, leaving
    // the tournament id alone. The next call gives each a value, and all three appear.
    Await(service.JoinTournament<Seat>("t-1", std::nullopt, 0, Seat{}));
    Await(service.JoinTournament<Seat>("t-1", "gold", 40, Seat{3}));
    Await(service.LeaveTournament("t-1"));
    Await(service.IncrementScore("t-1", 25));
    Await(service.UpdateExtraInfo("t-1", Seat{9}));

    struct Expected {
        std::string path;
        std::string body;
        bool safeToRetry;
    };
    // Rows follow the order of the calls above, and bodies are compared as text, so the order of
    // members counts too. Only the combined state, which just reads, may be repeated; a repeated
    // increment could add the 25 twice.
    const std::vector<Expected> expected{
        {"v1/tournaments/getCombinedState", R"({"tournamentDefinitionId":"weekly"})", true},
        {"v1/tournaments/join", R"({"tournamentId":"t-1"})", false},
        {"v1/tournaments/join", R"({"tournamentId":"t-1","segment":"gold","score":40,"extraInfo":{"avatar":3}})",
         false},
        {"v1/tournaments/leave", R"({"tournamentId":"t-1"})", false},
        {"v1/tournaments/incrementScore", R"({"tournamentId":"t-1","incrementAmount":25})", false},
        {"v1/tournaments/updateExtraInfo", R"({"tournamentId":"t-1","extraInfo":{"avatar":9}})", false},
    };
    // Stops the test on a mismatch, since the loop indexes the recorded calls by the expected
    // count.
    ASSERT_EQ(client->Calls().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(client->Calls()[i].path, expected[i].path);
        EXPECT_EQ(client->Calls()[i].body, expected[i].body);
        EXPECT_EQ(client->Calls()[i].safeToRetry, expected[i].safeToRetry) << expected[i].path;
    }
}

TEST_F(TournamentsServiceTest, AnswersAreTypedAndBackEndErrorsReachTheCaller) {
    client->Respond("v1/tournaments/getCombinedState", R"({"result":{
        "tournamentDefinition":{"definitionId":"weekly","shardSize":50,
            "schedule":{"startTimestamp":100,"duration":7,"repeatRate":14},"segments":["gold","silver"],
            "customData":{"ring":"Ruby"}},
        "currentTournament":{"status":"Closed","id":"t-1","definitionId":"weekly","start":1,"end":2,
            "leaderboard":[{"id":"me","score":120,"rank":3,"info":{"displayName":"Ace","extra":{"avatar":4}}}]},
        "pendingTournaments":[{"status":"Open","id":"t-2"}]}})");
    // The first type is used for the definition's customData, the second for the extra part of
    // each leaderboard entry's info.
    const auto state = Await(service.GetTournamentCombinedState<Prize, Seat>("weekly"));
    ASSERT_FALSE(state.Error().has_value());
    // This and the entry below are references into the response, so state has to outlive the
    // checks.
    const auto& result = state.Result();
    ASSERT_TRUE(result.tournamentDefinition.has_value());
    EXPECT_EQ(result.tournamentDefinition->shardSize, 50);
    EXPECT_EQ(result.tournamentDefinition->schedule.repeatRate, 14);
    EXPECT_EQ(result.tournamentDefinition->segments, (std::vector<std::string>{"gold", "silver"}));
    EXPECT_EQ(result.tournamentDefinition->customData, Prize{"Ruby"});
    ASSERT_TRUE(result.currentTournament.has_value());
    EXPECT_EQ(result.currentTournament->rawStatus, TournamentStatus::Closed);
    // Raw Closed plus the one entry on the leaderboard reads as Open. The pending tournament
    // further down has no leaderboard, so its raw Open reads as OpenNotJoined.
    EXPECT_EQ(result.currentTournament->Status(), TournamentStatus::Open);
    const auto& entry = result.currentTournament->leaderboard->at(0);
    EXPECT_EQ(entry.score, 120);
    EXPECT_EQ(entry.info.displayName, "Ace");
    EXPECT_EQ(entry.info.extra, Seat{4});
    ASSERT_EQ(result.pendingTournaments.size(), 1u);
    EXPECT_EQ(result.pendingTournaments[0].Status(), TournamentStatus::OpenNotJoined);

    // In this answer the seat's members sit directly under info, not under info.extra as on the
    // leaderboard, so the entry's info is itself a Seat.
    client->Respond(
        "v1/tournaments/incrementScore",
        R"({"result":{"success":true,"leaderboardEntry":{"id":"me","score":145,"rank":2,"info":{"avatar":4}}}})");
    const auto raised = Await(service.IncrementScore<Seat>("t-1", 25));
    EXPECT_TRUE(raised.Result().success);
    EXPECT_EQ(raised.Result().leaderboardEntry.score, 145);
    EXPECT_EQ(raised.Result().leaderboardEntry.info, Seat{4});

    client->Respond("v1/tournaments/join", R"({"error":{"errorCode":3000,"name":"JoinNonOpenTournamentError"}})");
    // The two answers for leave are used in turn: the first call succeeds and the second gets the
    // repeated-leave error.
    client->Respond("v1/tournaments/leave", R"({"result":{"success":true}})");
    client->Respond("v1/tournaments/leave", R"({"error":{"errorCode":3001,"name":"TournamentRepeatedLeaveError"}})");
    const auto join = Await(service.JoinTournament("t-9", "gold", 1, Json::object()));
    ASSERT_TRUE(join.Error().has_value());
    EXPECT_EQ(join.Error()->errorCode, APIErrorCode::JoinNonOpenTournamentError);
    EXPECT_FALSE(Await(service.LeaveTournament("t-1")).Error().has_value());
    const auto again = Await(service.LeaveTournament("t-1"));
    ASSERT_TRUE(again.Error().has_value());
    EXPECT_EQ(again.Error()->errorCode, APIErrorCode::TournamentRepeatedLeaveError);
}

class RingTournamentStorageTest : public ::testing::Test {
protected:
    // Member initializers have run by the time this body starts, so the memory store exists when
    // it is installed. The store that was shared before is kept for the destructor to put back, or
    // later tests would go on using this one.
    RingTournamentStorageTest() { previous = Runtime::KeyValueStore::SetShared(store); }
    ~RingTournamentStorageTest() override { Runtime::KeyValueStore::SetShared(previous); }

    std::shared_ptr<Runtime::MemoryKeyValueStore> store = std::make_shared<Runtime::MemoryKeyValueStore>();
    std::shared_ptr<Runtime::IKeyValueStore> previous;
};

TEST_F(RingTournamentStorageTest, RecordsComeBackAfterALoadAndClearingTheCurrentDoesNotSave) {
    RingTournamentStorage::Record record;
    record.tournamentId = "t-1";
    record.finalScore = 1200;
    // 12.5 has an exact binary form, so the record can compare equal after its trip through the
    // store.
    record.durationPlayed = 12.5f;
    {
        // The scope ends the first storage before the second loads, so only the store can carry
        // anything over.
        RingTournamentStorage storage;
        storage.Load();
        storage.AddRecord(record);
        storage.SetCurrent(record);
        storage.SetDisplayName("Ace");
        // Adding a record, setting the current one and setting the name each save once; loading
        // does not save.
        EXPECT_EQ(store->SaveCount(), 3);
        storage.ClearCurrent();
        EXPECT_EQ(store->SaveCount(), 3);
        EXPECT_FALSE(storage.GetCurrent().has_value());
    }
    RingTournamentStorage reloaded;
    reloaded.Load();
    ASSERT_EQ(reloaded.State().records.size(), 1u);
    EXPECT_EQ(reloaded.State().records[0], record);
    EXPECT_EQ(reloaded.State().displayName, "Ace");
    // The current record was set during the last save and clearing it saved nothing, yet it is
    // absent after the load: it does not carry over to a new storage.
    EXPECT_FALSE(reloaded.GetCurrent().has_value());
}

TEST_F(RingTournamentStorageTest, UnreadableStoredTextIsLoggedAndReadsAsEmpty) {
    RuntimeTest::LogCapture log;
    // Has to be in place before Load, which logs the broken text and carries on with an empty
    // state instead of throwing.
    store->SetString(RingTournamentStorage::StorageKey, "{not json");
    RingTournamentStorage storage;
    storage.Load();
    EXPECT_TRUE(storage.State().records.empty());
    EXPECT_TRUE(log.AnyErrorContains("tournamentStorage"));
}

}  // namespace
}  // namespace OrrenvaleSDK::Services::Tournament
