/*
 * Checks how the player data service keeps its in-memory profile in step with the back end's
 * answers. A test queues answers by path on a fake client, calls the service, and then compares
 * the profile with the calls the client recorded. Answers must be queued before the call that uses
 * them, since each task is expected to be complete on return. Several answers for one path are
 * used in the order queued.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "runtime/core/FrameLoop.h"
#include "services/cloud/FakeAPIClient.h"
#include "services/cloud/player/PlayerDataService.h"
#include "tests/runtime/core/LogCapture.h"

namespace OrrenvaleSDK::Services::PlayerData {
namespace {

struct Progress {
    int level = 0;
    std::string title;
    bool operator==(const Progress&) const = default;
};
RUNTIME_JSON_MEMBERS(Progress, (level, "level"), (title, "title"))

class PlayerDataServiceTest : public ::testing::Test {
protected:
    // No frame is run here, so a task still waiting counts as a failure. The check is an EXPECT
    // because gtest's ASSERT macros cannot be used in a function that returns a value.
    template <class T>
    static APIResponse<T> Await(Runtime::Task<APIResponse<T>> task) {
        EXPECT_TRUE(task.IsCompleted());
        return task.Result();
    }

    Runtime::FrameLoop loop;
    std::shared_ptr<APIClient::FakeAPIClient> client = std::make_shared<APIClient::FakeAPIClient>();
    // Built from the client, which therefore has to be declared above it.
    PlayerDataService service{client};
};

TEST_F(PlayerDataServiceTest, BeforeLoginThePlayerIsCalledPlayerAndHasNoData) {
    EXPECT_EQ(service.GetPlayerProfile().playerName, std::optional<std::string>("Player"));
    EXPECT_EQ(service.GetPlayerProfile().GetPlayerData<Progress>(), Progress{});
    EXPECT_THROW(PlayerDataService(nullptr), std::invalid_argument);
}

// The name changes only when the back end says it took it; a refusal of any kind keeps the old one.
TEST_F(PlayerDataServiceTest, SetPlayerNameRenamesOnlyOnASuccessfulResult) {
    struct Case {
        const char* label;
        std::optional<std::string> body;  // none: the transfer fails
        std::string nameAfter;
        std::optional<APIErrorCode> error;
    };
    // The second row is the subtle one: a result with its success flag false keeps "Old" yet
    // carries no error, so a caller has to look at the flag as well.
    const Case cases[] = {
        {"success", R"({"result":{"success":true}})", "Ace", std::nullopt},
        {"success flag false", R"({"result":{"success":false}})", "Old", std::nullopt},
        {"profane name", R"({"error":{"errorCode":1000,"name":"ProfaneName","errorMessage":"no"}})", "Old",
         APIErrorCode::ProfaneName},
        {"network failure", std::nullopt, "Old", APIErrorCode::NetworkError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A new client and service for each row keep the call count at one and the starting name
        // at "Old".
        auto fresh = std::make_shared<APIClient::FakeAPIClient>();
        PlayerDataService renamed(fresh);
        PlayerProfile old;
        old.playerName = "Old";
        renamed.UpdatePlayerData(old);
        if (c.body)
            fresh->Respond("v1/player-data/setName", *c.body);
        else
            fresh->FailWithNetworkError("v1/player-data/setName");

        const auto response = Await(renamed.SetPlayerName("Ace"));
        EXPECT_EQ(renamed.GetPlayerProfile().playerName, std::optional<std::string>(c.nameAfter));
        ASSERT_EQ(response.Error().has_value(), c.error.has_value());
        if (c.error) {
            EXPECT_EQ(response.Error()->errorCode, *c.error);
        }
        // Holds for the network failure too: the service does not send the rename again by itself.
        ASSERT_EQ(fresh->Calls().size(), 1u);
        EXPECT_EQ(fresh->Calls()[0].body, R"({"playerName":"Ace"})");
        EXPECT_FALSE(fresh->Calls()[0].safeToRetry);
    }
}

TEST_F(PlayerDataServiceTest, FetchesReplaceTheNameOrTheProfileAndFailuresLeaveThem) {
    client->Respond("v1/player-data/getName", R"({"result":{"playerName":"Fetched"}})");
    // A back end that knows no name gives none, which the readers show as they like.
    client->Respond("v1/player-data/getName", R"({"result":{}})");
    client->Respond("v1/player-data/getData",
                    R"({"result":{"playerName":"Whole","playerData":{"level":7,"title":"Captain"}}})");
    client->FailWithNetworkError("v1/player-data/getData");

    Await(service.FetchPlayerName());
    EXPECT_EQ(service.GetPlayerProfile().playerName, std::optional<std::string>("Fetched"));
    EXPECT_EQ(client->Calls().back().body, "null");

    Await(service.FetchPlayerData());
    EXPECT_EQ(service.GetPlayerProfile().playerName, std::optional<std::string>("Whole"));
    EXPECT_EQ(service.GetPlayerProfile().GetPlayerData<Progress>(), (Progress{7, "Captain"}));

    // The second queued getName answer has no name, so "Whole" is cleared rather than kept or set
    // back to "Player". The level of 7 stays, because this fetch touches the name alone.
    Await(service.FetchPlayerName());
    EXPECT_FALSE(service.GetPlayerProfile().playerName.has_value());
    EXPECT_EQ(service.GetPlayerProfile().GetPlayerData<Progress>().level, 7);

    // The name is already empty by now, so the level is what shows that the failed fetch left the
    // profile alone.
    const auto failed = Await(service.FetchPlayerData());
    ASSERT_TRUE(failed.Error().has_value());
    EXPECT_EQ(service.GetPlayerProfile().GetPlayerData<Progress>().level, 7);
    for (const auto& call : client->Calls()) EXPECT_FALSE(call.safeToRetry) << call.path;
}

TEST_F(PlayerDataServiceTest, TheLoginsProfileIsInstalledAndAMissingOrBrokenOneKeepsTheOld) {
    service.UpdatePlayerData(Runtime::OrderedJson::parse(R"({"playerName":"Login","playerData":{"level":2}})"));
    EXPECT_EQ(service.GetPlayerProfile().playerName, std::optional<std::string>("Login"));
    EXPECT_EQ(service.GetPlayerProfile().GetPlayerData<Progress>().level, 2);

    RuntimeTest::LogCapture log;
    service.UpdatePlayerData(Runtime::OrderedJson());
    // A number where text is expected makes the whole profile unreadable; it is logged and "Login"
    // stays.
    service.UpdatePlayerData(Runtime::OrderedJson::parse(R"({"playerName":7})"));
    EXPECT_EQ(service.GetPlayerProfile().playerName, std::optional<std::string>("Login"));
    EXPECT_TRUE(log.AnyErrorContains("player profile does not read"));
}

}  // namespace
}  // namespace OrrenvaleSDK::Services::PlayerData
