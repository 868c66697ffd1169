/*
 * Checks where the player's name is read from and where a new one goes, with and without a back
 * end that answers. The source reads the cloud profile's name first and falls back to the copy in
 * the device's store; the placeholder held before a login does not count. A rename goes to the
 * back end if the settings name one, and its answer decides whether the cloud name and the device
 * copy change. Tests set names through a helper that waits for the answer, then compare the name
 * read back, the stored copy and the server's requests.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/services/cloud/CloudTestEnvironment.h"
#include "services/cloud/player/PlayerNameSource.h"

namespace {

using CloudTests::LocalCloudServer;
using OrrenvaleSDK::OrrenvaleSDKManager;
using OrrenvaleSDK::Services::PlayerData::PlayerNameSource;
using Tarnwick::Actions::IPlayerNameWriter;
using Tarnwick::Actions::PlayerNameChangeAnswer;

// Used both to plan failures and to count requests. A wrong path would let the check for zero
// requests pass without proving anything.
constexpr const char* SetName = "v1/player-data/setName";

class PlayerNameSourceTest : public CloudTests::CloudEnvironment {
protected:
    PlayerNameChangeAnswer Set(const std::string& name) {
        auto setting = Finish(source.SetPlayerName(name));
        return setting.Result();
    }
    // For tests that need settings other than the environment's usual ones. A failed expectation
    // here does not stop the test, so callers check the returned manager for null themselves.
    std::shared_ptr<OrrenvaleSDKManager> StartWith(OrrenvaleSDK::APIClient::CloudConnectionSettings settings) {
        auto initialized = OrrenvaleSDKManager::Initialize("spades", true, false, std::move(settings));
        EXPECT_TRUE(RunUntil([&] { return initialized.IsCompleted(); }));
        return OrrenvaleSDKManager::SharedManager();
    }
    // The ASSERT leaves only this helper; the calling test runs on after a failed login.
    void LogIn(OrrenvaleSDKManager& manager) {
        auto login = Finish(manager.Login());
        ASSERT_FALSE(login.Result().Error().has_value());
    }

    // Made before any manager is started, so it has to find the manager at the time of each call.
    PlayerNameSource source;
};

// A game whose cloud client names no back end (the shipped hosts) or has no cloud client at all keeps
// the name on the device: the league can start under it, and it comes back in the next session.
TEST_F(PlayerNameSourceTest, WithoutABackEndANameIsKeptOnTheDeviceAndIsThePlayersName) {
    EXPECT_EQ(source.PlayerName(), std::nullopt) << "a new player has no name";
    PlayerNameChangeAnswer answer = Set("Ada");
    EXPECT_TRUE(answer.resultSaysSuccess);
    EXPECT_FALSE(answer.errorCode.has_value());
    EXPECT_EQ(source.PlayerName(), std::optional<std::string>("Ada"));
    EXPECT_EQ(store->GetString(PlayerNameSource::LocalNameKey), "Ada");

    // Empty settings still give a manager with a player data service, so the source cannot take
    // the mere presence of a profile as a sign of a cloud name.
    auto manager = StartWith({});
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->PlayerData);
    EXPECT_EQ(manager->PlayerData->GetPlayerProfile().playerName, std::optional<std::string>("Player"));
    EXPECT_EQ(source.PlayerName(), std::optional<std::string>("Ada")) << "the cloud's placeholder is no name";
    EXPECT_TRUE(Set("Grace").resultSaysSuccess);
    EXPECT_EQ(source.PlayerName(), std::optional<std::string>("Grace"));
    EXPECT_EQ(server.CountOf(SetName), 0u) << "nothing is sent to a host that cannot exist";
}

TEST_F(PlayerNameSourceTest, WithABackEndItsAnswerDecidesAndATakenNameIsTheCloudName) {
    auto manager = StartManager();
    LogIn(*manager);
    EXPECT_EQ(source.PlayerName(), std::optional<std::string>("Ace")) << "the login's name";
    // Written past the source so that the two places differ: the device says "Local" and the cloud
    // "Ace".
    store->SetString(PlayerNameSource::LocalNameKey, "Local");
    EXPECT_EQ(source.PlayerName(), std::optional<std::string>("Ace")) << "the cloud's name comes first";

    PlayerNameChangeAnswer taken = Set("Ada");
    EXPECT_TRUE(taken.resultSaysSuccess);
    EXPECT_EQ(server.Requests(SetName).at(0).body, R"({"playerName":"Ada"})");
    EXPECT_EQ(source.PlayerName(), std::optional<std::string>("Ada"));
    EXPECT_EQ(store->GetString(PlayerNameSource::LocalNameKey), "Ada") << "kept for a session without network";

    // The body's code 1000 has to come out as ProfaneNameCode, with both the cloud name and the
    // device copy left at "Ada".
    server.Fail(SetName, {LocalCloudServer::FailureKind::Raw, 400,
                          R"({"error":{"errorCode":1000,"name":"ProfaneName","errorMessage":"refused"}})", 1});
    PlayerNameChangeAnswer profane = Set("Rude");
    EXPECT_FALSE(profane.resultSaysSuccess);
    EXPECT_EQ(profane.errorCode, std::optional<std::int32_t>(IPlayerNameWriter::ProfaneNameCode));
    EXPECT_EQ(source.PlayerName(), std::optional<std::string>("Ada")) << "a refused name is nobody's name";

    // Here the back end does give a result, but one that says no: hasResult is true and there is
    // no error code, which sets it apart from the refusal above.
    server.Fail(SetName, {LocalCloudServer::FailureKind::NotSuccessful, 0, "", 1});
    PlayerNameChangeAnswer notTaken = Set("Maybe");
    EXPECT_FALSE(notTaken.resultSaysSuccess);
    EXPECT_TRUE(notTaken.hasResult);
    EXPECT_FALSE(notTaken.errorCode.has_value());
    // The match includes the space after the colon, so it depends on how the answer is printed for
    // the log.
    EXPECT_NE(notTaken.loggableResponse.find("\"success\": false"), std::string::npos) << notTaken.loggableResponse;
    EXPECT_EQ(store->GetString(PlayerNameSource::LocalNameKey), "Ada");
}

TEST_F(PlayerNameSourceTest, ABackEndThatCannotBeReachedIsANetworkErrorAndTheNameStaysAsItWas) {
    store->SetString(PlayerNameSource::LocalNameKey, "Ada");
    auto settings = Settings();
    // A port nobody listens on: the transfer itself fails.
    settings.baseUrlDev = "https://127.0.0.1:1/client/";
    ASSERT_NE(StartWith(settings), nullptr);
    UseLongFrames();
    PlayerNameChangeAnswer answer = Set("Grace");
    EXPECT_FALSE(answer.resultSaysSuccess);
    EXPECT_EQ(answer.errorCode, std::optional<std::int32_t>(IPlayerNameWriter::NetworkErrorCode));
    // Nobody has logged in, so this name comes from the device copy and shows that "Grace" was not
    // written there.
    EXPECT_EQ(source.PlayerName(), std::optional<std::string>("Ada"));
}

// What the back end answers may quote the token or the authorization header; the answer handed on for
// the log shows neither.
TEST_F(PlayerNameSourceTest, TheLoggableAnswerHoldsNoTokenAndNoAuthorizationHeader) {
    auto manager = StartManager();
    LogIn(*manager);
    // The token is quoted at two depths, in the outer message and in the nested internalError, so
    // hiding it has to reach both.
    server.Fail(SetName,
                {LocalCloudServer::FailureKind::Raw, 400,
                 R"({"error":{"errorCode":4,"name":"InvalidRequest","errorMessage":"Authorization: Bearer token-abc",)"
                 R"("internalError":{"errorCode":4,"name":"authorization","errorMessage":"token-abc was sent",)"
                 R"("internalError":null}}})",
                 1});
    PlayerNameChangeAnswer answer = Set("Ada");
    EXPECT_EQ(answer.errorCode, std::optional<std::int32_t>(4));
    // An empty text would pass the search for the token below, so it is ruled out first.
    EXPECT_FALSE(answer.loggableResponse.empty());
    EXPECT_EQ(answer.loggableResponse.find("token-abc"), std::string::npos) << answer.loggableResponse;
    EXPECT_NE(answer.loggableResponse.find("InvalidRequest"), std::string::npos) << answer.loggableResponse;
}

}  // namespace
