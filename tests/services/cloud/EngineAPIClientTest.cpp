/*
 * Checks the API client from the typed call down to the HTTP exchange and back. Most tests send
 * real requests to a local server that can be told to fail, stall, redirect or answer too much,
 * then compare the returned result or error with what the server received. The retry schedule is
 * measured with a scripted transport that answers at once, so only the client's waits take frame
 * time. Calls complete while the game loop runs, so a test has to keep running frames until the
 * task is done.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "LocalCloudServer.h"
#include "foundation/config/ConfigTestSupport.h"
#include "runtime/core/ManualClock.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/core/Time.h"
#include "runtime/json/JsonMembers.h"
#include "runtime/util/Guid.h"
#include "services/cloud/CloudLogRedaction.h"
#include "services/cloud/EngineAPIClient.h"

namespace CloudClientTests {

// The body most calls send. Members at their default are not written, so {"x", 0, nullopt} becomes
// {"name":"x"}.
struct SampleRequest {
    std::string name;
    int count = 0;
    std::optional<std::string> note;
};
RUNTIME_JSON_MEMBERS(SampleRequest, (name, "name"), (count, "count"), (note, "note"))

struct Acknowledgement {
    // Starts as false, so only an answer that says so reads as a success.
    bool success = false;
};
RUNTIME_JSON_MEMBERS(Acknowledgement, (success, "success"))

struct TokenResult {
    // Optional, so that an answer without a token differs from one with an empty token.
    std::optional<std::string> token;
};
RUNTIME_JSON_MEMBERS(TokenResult, (token, "token"))

}  // namespace CloudClientTests

namespace {

using CloudClientTests::Acknowledgement;
using CloudClientTests::TokenResult;
using CloudClientTests::SampleRequest;
using CloudTests::LocalCloudServer;
using OrrenvaleSDK::APIErrorCode;
using OrrenvaleSDK::APIResponse;
using OrrenvaleSDK::APIClient::ApiClientConfiguration;
using OrrenvaleSDK::APIClient::CloudConnectionSettings;
using OrrenvaleSDK::APIClient::EngineAPIClient;
using OrrenvaleSDK::APIClient::HttpOutcome;
using OrrenvaleSDK::APIClient::HttpOutcomeKind;
using OrrenvaleSDK::APIClient::HttpRequest;
using OrrenvaleSDK::APIClient::IHttpTransport;
using OrrenvaleSDK::Authentication::BearerAuthenticator;
using Json = Runtime::OrderedJson;

// The authenticator and the configuration are shared with the clients built from them. Tests
// change the configuration before a client is made, while a token may change during a call.
class EngineAPIClientTest : public ConfigTests::ConfigEnvironment {
protected:
    std::shared_ptr<EngineAPIClient> MakeClient(bool verbose = false) {
        CloudConnectionSettings settings;
        // Only the development address is set, which matches the true passed to the client below.
        // The bundle path lets it accept the local server's certificate.
        settings.baseUrlDev = server.BaseUrl();
        settings.caBundlePath = server.CaBundlePath();
        return std::make_shared<EngineAPIClient>(authenticator, true, verbose, configuration, settings);
    }

    template <class TResult, class TRequest>
    APIResponse<TResult> Call(EngineAPIClient& client, const std::string& path, TRequest body, bool safeToRetry) {
        // The task makes progress only while frames run, so waiting on it without the loop would
        // never end. The body is moved into the request and must not be used afterwards.
        auto task = client.SendRequest<TResult, TRequest>(path, std::move(body), safeToRetry);
        EXPECT_TRUE(RunUntil([&] { return task.IsCompleted(); })) << path << " did not complete";
        return task.Result();
    }

    // Frame time passes quickly while transfers run in real time.
    void UseLongFrames() { loop.GetManualClock().SetStep(std::chrono::milliseconds(250)); }

    // Declared first of the three, so it is destroyed after the other two and before the base that
    // provides its folder.
    LocalCloudServer server{root.Path() / "server"};
    std::shared_ptr<BearerAuthenticator> authenticator = std::make_shared<BearerAuthenticator>();
    std::shared_ptr<ApiClientConfiguration> configuration = std::make_shared<ApiClientConfiguration>();
};

TEST_F(EngineAPIClientTest, EveryEndpointIsPostedWithItsHeadersAndBodyAndAnswered) {
    authenticator->SetToken("tok-1");
    auto client = MakeClient();
    EXPECT_EQ(client->BaseUri(), server.BaseUrl());
    const std::vector<std::string> withoutBody{"v1/player-data/getData", "v1/player-data/getName"};
    for (const std::string& path : LocalCloudServer::Endpoints()) {
        SCOPED_TRACE(path);
        // These two endpoints are called without a request object; a null pointer is written as
        // the JSON text null, not as an empty body.
        const bool nullBody = std::find(withoutBody.begin(), withoutBody.end(), path) != withoutBody.end();
        APIResponse<Json> response = nullBody ? Call<Json>(*client, path, nullptr, false)
                                              : Call<Json>(*client, path, SampleRequest{"x", 0, std::nullopt}, true);
        ASSERT_FALSE(response.Error().has_value()) << response.Error()->message;
        auto received = server.Requests(path);
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].Header("content-type"), "application/json");
        EXPECT_EQ(received[0].Header("authorization"), "Bearer tok-1");
        // The header numbers the attempts from zero, so a call that succeeds at once shows only
        // "0".
        EXPECT_EQ(received[0].Header("x-orrenvale-retry-n"), "0");
        EXPECT_TRUE(Runtime::Guid::TryParse(received[0].Header("x-orrenvale-request-id")).has_value());
        // The length pins the written form: 32 hexadecimal digits and four hyphens, without
        // braces.
        EXPECT_EQ(received[0].Header("x-orrenvale-request-id").size(), 36u);
        // Defaults (count 0, no note) are left out of the body.
        EXPECT_EQ(received[0].body, nullBody ? "null" : R"({"name":"x"})");
        EXPECT_FALSE(response.Result().is_null());
    }
    // A path is appended as it is: one that starts with "/" keeps both slashes.
    Call<Json>(*client, "/v1/tournaments/leave", SampleRequest{"x", 0, std::nullopt}, false);
    // The server counts this path apart from the one without the slash, which the loop above
    // already called.
    EXPECT_EQ(server.CountOf("/v1/tournaments/leave"), 1u);

    auto login = Call<Json>(*client, "v2/login", SampleRequest{"y", 1, std::nullopt}, true);
    // The verbose log test below looks for this same token, so the two must change together.
    EXPECT_EQ(login.Result()["token"], "token-abc");
}

TEST_F(EngineAPIClientTest, NoTokenMeansNoAuthorizationHeader) {
    auto client = MakeClient();
    Call<Acknowledgement>(*client, "v1/tournaments/leave", SampleRequest{"a", 0, std::nullopt}, false);
    // Asserted before the request is indexed, since an empty list has no first element.
    ASSERT_EQ(server.CountOf("v1/tournaments/leave"), 1u);
    // The header is absent altogether; an empty "Bearer " would be a different request.
    EXPECT_FALSE(server.Requests("v1/tournaments/leave")[0].HasHeader("authorization"));
}

TEST_F(EngineAPIClientTest, ServerErrorsAreRetriedWithOneRequestIdUntilTheAttemptsAreUsedUp) {
    // At 250 ms a frame, a wait of one second is over in four frames.
    UseLongFrames();
    server.FailWithStatus("v1/tournaments/getCombinedState", 500);
    auto client = MakeClient();
    auto response = Call<Json>(*client, "v1/tournaments/getCombinedState", SampleRequest{"a", 0, std::nullopt}, true);
    ASSERT_TRUE(response.Error().has_value());
    EXPECT_EQ(response.Error()->errorCode, APIErrorCode::InternalServerError);
    auto received = server.Requests("v1/tournaments/getCombinedState");
    // One first attempt and four retries, numbered 0 to 4 in the header.
    ASSERT_EQ(received.size(), 5u);
    for (std::size_t i = 0; i < received.size(); ++i) {
        EXPECT_EQ(received[i].Header("x-orrenvale-retry-n"), std::to_string(i));
        // The id belongs to the call and not to the attempt, so a server can recognise a repeat of
        // the same request.
        EXPECT_EQ(received[i].Header("x-orrenvale-request-id"), received[0].Header("x-orrenvale-request-id"));
        EXPECT_EQ(received[i].body, R"({"name":"a"})") << "the body is sent again on every attempt";
    }
    // A later call is a new request.
    server.Succeed("v1/tournaments/getCombinedState");
    Call<Json>(*client, "v1/tournaments/getCombinedState", SampleRequest{"a", 0, std::nullopt}, true);
    received = server.Requests("v1/tournaments/getCombinedState");
    ASSERT_EQ(received.size(), 6u);
    EXPECT_NE(received[5].Header("x-orrenvale-request-id"), received[0].Header("x-orrenvale-request-id"));
}

TEST_F(EngineAPIClientTest, RefusalsEndTheCallAtOnceAndRecoveryStopsTheRetries) {
    UseLongFrames();
    auto client = MakeClient();
    server.FailWithStatus("v2/login", 404);
    // The call allows retries, yet a 404 is final: sending the same request again would not change
    // the answer, so the server sees it once.
    auto refused = Call<Json>(*client, "v2/login", SampleRequest{"a", 0, std::nullopt}, true);
    ASSERT_TRUE(refused.Error().has_value());
    EXPECT_EQ(refused.Error()->errorCode, APIErrorCode::InvalidRequest);
    EXPECT_EQ(server.CountOf("v2/login"), 1u);
    EXPECT_TRUE(log.AnyErrorContains("Error response received [InvalidRequest]"));

    // Two failures, then the back end is back: the third attempt's answer is the call's.
    server.FailWithStatus("v1/analytics/logEvents", 503, 2);
    auto recovered =
        Call<Acknowledgement>(*client, "v1/analytics/logEvents", SampleRequest{"a", 0, std::nullopt}, true);
    ASSERT_FALSE(recovered.Error().has_value());
    EXPECT_TRUE(recovered.Result().success);
    // Two refused attempts and the one that succeeded. The earlier failures leave no trace in the
    // result.
    EXPECT_EQ(server.CountOf("v1/analytics/logEvents"), 3u);
}

// One answer from the server and the error it must turn into; the name becomes part of the test's
// name.
struct BodyCase {
    const char* name;
    LocalCloudServer::FailureKind kind;
    int status;
    const char* body;
    APIErrorCode expected;
};

class EngineAPIClientBodyTest : public EngineAPIClientTest, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(EngineAPIClientBodyTest, AnswersThatAreNotEnvelopesBecomeClientErrors) {
    const BodyCase& c = GetParam();
    server.Fail("v1/tournaments/join", {c.kind, c.status, c.body, -1});
    auto client = MakeClient();
    auto response = Call<Json>(*client, "v1/tournaments/join", SampleRequest{"a", 0, std::nullopt}, false);
    ASSERT_TRUE(response.Error().has_value());
    EXPECT_EQ(response.Error()->errorCode, c.expected);
    // The message gives the body's size and the URL, never the body.
    const std::string size = *c.body ? std::to_string(std::string(c.body).size()) + " bytes" : "empty";
    // Text that parses but holds neither a result nor an error, and an empty body, get the first
    // message. Text that is not JSON or has members of the wrong type gets the second.
    if (c.expected == APIErrorCode::UnexpectedResponseFormat) {
        EXPECT_EQ(response.Error()->name, "UnexpectedResponseFormat");
        EXPECT_EQ(response.Error()->message, "Could not parse the APIResponse. Response body: " + size +
                                                 ". URL: " + server.BaseUrl() + "v1/tournaments/join");
    } else {
        EXPECT_EQ(response.Error()->name, "JsonError");
        // For the HTML page this looks for "(24 bytes)".
        EXPECT_NE(response.Error()->message.find("(" + size + ")"), std::string::npos) << response.Error()->message;
    }
    // An empty body is skipped because a search for an empty string succeeds at position 0 and the
    // check would fail.
    if (*c.body) {
        EXPECT_EQ(response.Error()->message.find(c.body), std::string::npos) << response.Error()->message;
    }
    // The call is not marked as safe to retry, so a broken answer costs a single request.
    EXPECT_EQ(server.CountOf("v1/tournaments/join"), 1u);
}

// The HTML page comes with status 502, yet it is reported as a JSON error: what counts here is
// that the body cannot be read.
INSTANTIATE_TEST_SUITE_P(Bodies, EngineAPIClientBodyTest,
                         ::testing::Values(BodyCase{"EmptyObject", LocalCloudServer::FailureKind::Raw, 200, "{}",
                                                    APIErrorCode::UnexpectedResponseFormat},
                                           BodyCase{"EmptyBody", LocalCloudServer::FailureKind::Raw, 200, "",
                                                    APIErrorCode::UnexpectedResponseFormat},
                                           BodyCase{"HtmlPage", LocalCloudServer::FailureKind::Raw, 502,
                                                    "<html>Bad gateway</html>", APIErrorCode::InternalSDKError},
                                           BodyCase{"WrongShape", LocalCloudServer::FailureKind::Raw, 200,
                                                    R"({"result":[1,2],"error":7})", APIErrorCode::InternalSDKError}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(EngineAPIClientTest, AFalseBoolResultIsUnexpectedButAnUnsuccessfulRecordIsAResult) {
    auto client = MakeClient();
    // The record arrives whole and only its own flag is false, so the caller gets it as a result
    // and has to look at the flag.
    server.Fail("v1/player-data/setName", {LocalCloudServer::FailureKind::NotSuccessful, 0, "", -1});
    auto record = Call<Acknowledgement>(*client, "v1/player-data/setName", SampleRequest{"a", 0, std::nullopt}, false);
    ASSERT_FALSE(record.Error().has_value());
    EXPECT_FALSE(record.Result().success);

    server.Fail("v1/player-data/setName", {LocalCloudServer::FailureKind::Raw, 200, R"({"result":false})", -1});
    // With a plain bool there is no record to inspect, so false is treated like a missing result
    // and becomes an error.
    auto flag = Call<bool>(*client, "v1/player-data/setName", SampleRequest{"a", 0, std::nullopt}, false);
    ASSERT_TRUE(flag.Error().has_value());
    EXPECT_EQ(flag.Error()->errorCode, APIErrorCode::UnexpectedResponseFormat);
}

TEST_F(EngineAPIClientTest, TimeOutsUnreachableHostsAndUntrustedCertificatesAreNetworkErrors) {
    // The server holds its answer for 2.5 s, well past this limit of one second, so it is the
    // client that gives up first.
    configuration->timeoutSeconds = 1;
    server.SetTimeOutHold(std::chrono::milliseconds(2500));
    server.Fail("v1/player-data/getName", {LocalCloudServer::FailureKind::TimeOut, 0, "", -1});
    auto client = MakeClient();
    auto timedOut = Call<Json>(*client, "v1/player-data/getName", nullptr, false);
    ASSERT_TRUE(timedOut.Error().has_value());
    EXPECT_EQ(timedOut.Error()->errorCode, APIErrorCode::NetworkError);
    // Compares the start only; the reachability text that follows depends on the machine.
    EXPECT_EQ(timedOut.Error()->name.rfind("ConnectionError. URL: " + server.BaseUrl() +
                                               "v1/player-data/getName. "
                                               "internetReachability: ",
                                           0),
              0u)
        << timedOut.Error()->name;
    EXPECT_TRUE(log.AnyErrorContains("Error communicating with the server: "));

    // Nobody listens on that port.
    CloudConnectionSettings nowhere;
    {
        // The server lives only inside this block. Its address is kept, but by the time the client
        // calls, nothing answers there.
        LocalCloudServer gone(root.Path() / "gone");
        nowhere.baseUrlDev = gone.BaseUrl();
        nowhere.caBundlePath = gone.CaBundlePath();
    }
    EngineAPIClient offline(authenticator, true, false, configuration, nowhere);
    auto refused = Call<Json>(offline, "v2/login", SampleRequest{"a", 0, std::nullopt}, false);
    ASSERT_TRUE(refused.Error().has_value());
    EXPECT_EQ(refused.Error()->errorCode, APIErrorCode::NetworkError);

    // The server's certificate is not in the system's bundle: verification refuses it.
    CloudConnectionSettings untrusted;
    // No bundle path this time, so the same running server fails on its certificate alone.
    untrusted.baseUrlDev = server.BaseUrl();
    EngineAPIClient strict(authenticator, true, false, configuration, untrusted);
    // Requests from the earlier part of the test are already counted, so the check compares with
    // this number and not with zero.
    const std::size_t before = server.Requests().size();
    auto rejected = Call<Json>(strict, "v2/login", SampleRequest{"a", 0, std::nullopt}, false);
    ASSERT_TRUE(rejected.Error().has_value());
    EXPECT_EQ(rejected.Error()->errorCode, APIErrorCode::NetworkError);
    EXPECT_EQ(server.Requests().size(), before) << "nothing may be sent to a server that is not trusted";
}

TEST_F(EngineAPIClientTest, VerboseLogsShowRequestsAndResponsesWithoutSecrets) {
    authenticator->SetToken("secret-bearer");
    auto client = MakeClient(true);
    // The client is verbose, so both directions are logged: the request with its bearer token and
    // the answer that holds a new one.
    Call<Json>(*client, "v2/login", SampleRequest{"installer", 0, std::string("note")}, true);
    EXPECT_TRUE(log.Contains("[OrrenvaleAPIClient] Sending request to " + server.BaseUrl() + "v2/login: "));
    EXPECT_TRUE(log.Contains("Response received. Raw: "));
    EXPECT_FALSE(log.Contains("token-abc")) << "the login's bearer token reached the log";
    EXPECT_FALSE(log.Contains("secret-bearer"));
    // The two checks above would also pass if nothing had been logged; the marker shows that a
    // secret was replaced.
    EXPECT_TRUE(log.Contains("[redacted]"));

    // The error path writes its own log line, which verbose mode must not lose.
    server.FailWithStatus("v2/login", 400);
    Call<Json>(*client, "v2/login", SampleRequest{"a", 0, std::nullopt}, true);
    EXPECT_TRUE(log.Contains("Error response received [InvalidRequest]"));
}

// The same large answer, sent with its length known in advance or in chunks of unknown total.
struct LargeBodyCase {
    const char* name;
    bool announceLength;
};

class EngineAPIClientLargeBodyTest : public EngineAPIClientTest, public ::testing::WithParamInterface<LargeBodyCase> {};

// A server that answers without end must not fill the device's memory: the transfer stops at the cap,
// whether the answer announced its size or streams it in chunks.
TEST_P(EngineAPIClientLargeBodyTest, AnAnswerPastTheCapStopsItsTransferAndIsRefused) {
    // Pins the default of 8 MiB, which the smaller cap below would otherwise hide.
    EXPECT_EQ(ApiClientConfiguration().maxResponseBytes, 8 * 1024 * 1024);
    constexpr std::size_t Cap = 1024 * 1024;
    constexpr std::size_t Sent = 64 * 1024 * 1024;
    // Set before the client is built. The cap is 1 MiB, 1048576 bytes, the number the error
    // message must name.
    configuration->maxResponseBytes = Cap;
    server.AnswerWithLargeBody("v1/player-data/getData", Sent, GetParam().announceLength);
    auto client = MakeClient();
    auto response = Call<Json>(*client, "v1/player-data/getData", nullptr, false);
    ASSERT_TRUE(response.Error().has_value());
    EXPECT_EQ(response.Error()->errorCode, APIErrorCode::NetworkError);
    // An answer that is too large has its own prefix, which tells it from a failed connection
    // although both carry the code NetworkError.
    EXPECT_EQ(response.Error()->name.rfind("DataProcessingError. URL: ", 0), 0u) << response.Error()->name;
    EXPECT_NE(response.Error()->message.find("larger than the limit of 1048576 bytes"), std::string::npos)
        << response.Error()->message;
    // What the sockets buffer on the way is far below the answer's size.
    EXPECT_LT(server.LargeBodyBytesSent(), Sent / 4) << "the client took the answer whole";
}

INSTANTIATE_TEST_SUITE_P(Bodies, EngineAPIClientLargeBodyTest,
                         ::testing::Values(LargeBodyCase{"Announced", true}, LargeBodyCase{"Chunked", false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(EngineAPIClientTest, RedirectsAreRefusedNeverFollowedAndTheirBodiesNeverTaken) {
    auto client = MakeClient();
    // The body would read as a success, and the target would answer one.
    LocalCloudServer::Failure redirect{LocalCloudServer::FailureKind::Redirect, 302, R"({"result":{"success":true}})",
                                       -1, "v1/player-data/getName"};
    // The target is a real endpoint of the same server, so a client that followed the redirect
    // would leave a request there.
    server.Fail("v1/player-data/setName", redirect);
    auto moved = Call<Acknowledgement>(*client, "v1/player-data/setName", SampleRequest{"a", 0, std::nullopt}, false);
    ASSERT_TRUE(moved.Error().has_value());
    EXPECT_EQ(moved.Error()->errorCode, APIErrorCode::NetworkError);
    EXPECT_NE(moved.Error()->message.find("Refused a redirect (HTTP 302) to " + server.BaseUrl() +
                                          "v1/player-data/getName"),
              std::string::npos)
        << moved.Error()->message;
    // Shows that the redirect was not followed, which the error alone would not prove.
    EXPECT_EQ(server.CountOf("v1/player-data/getName"), 0u);

    // Without a body, too: no "unexpected format", but the redirect.
    server.Fail("v1/player-data/setName", {LocalCloudServer::FailureKind::Redirect, 307, "", -1, "elsewhere"});
    // The empty body must not win over the status: otherwise this would come back as an unexpected
    // format.
    auto empty = Call<Acknowledgement>(*client, "v1/player-data/setName", SampleRequest{"a", 0, std::nullopt}, false);
    ASSERT_TRUE(empty.Error().has_value());
    EXPECT_EQ(empty.Error()->errorCode, APIErrorCode::NetworkError);
    EXPECT_NE(empty.Error()->message.find("Refused a redirect (HTTP 307)"), std::string::npos);
    EXPECT_EQ(server.CountOf("elsewhere"), 0u);
}

// An answer with a secret in it, the text that must not leak, and whether the answer still reads
// as a result.
struct SecretBodyCase {
    const char* name;
    const char* body;
    const char* secret;
    bool succeeds;
};

class EngineAPIClientSecretTest : public EngineAPIClientTest, public ::testing::WithParamInterface<SecretBodyCase> {};

TEST_P(EngineAPIClientSecretTest, ATokenInTheAnswerReachesNeitherTheLogNorTheError) {
    const SecretBodyCase& c = GetParam();
    server.Fail("v2/login", {LocalCloudServer::FailureKind::Raw, 200, c.body, -1});
    auto client = MakeClient(true);
    auto response = Call<TokenResult>(*client, "v2/login", SampleRequest{"a", 0, std::nullopt}, false);
    // Both sides are booleans: an error must be present exactly when the case is not meant to
    // succeed. Asserted, because the branches read one or the other.
    ASSERT_EQ(response.Error().has_value(), !c.succeeds);
    if (c.succeeds) {
        // The caller does get the full token; it is hidden only in the log and in errors.
        EXPECT_EQ(response.Result().token, c.secret);
    } else {
        EXPECT_EQ(response.Error()->message.find(c.secret), std::string::npos) << response.Error()->message;
    }
    EXPECT_FALSE(log.Contains(c.secret)) << "the token reached the log";
    // Nor any good part of it.
    EXPECT_FALSE(log.Contains(std::string(c.secret).substr(0, 10)));
}

// The cut answers are not valid JSON, so the token has to be found without parsing them. In the
// wrong shape the secret is a number where a string is expected, and the quoted case repeats the
// token under a harmless name, where only its value gives it away.
INSTANTIATE_TEST_SUITE_P(
    Answers, EngineAPIClientSecretTest,
    ::testing::Values(
        SecretBodyCase{"CutInsideTheToken", R"({"result":{"token":"cut-secret-0123456789)", "cut-secret-0123456789",
                       false},
        SecretBodyCase{"EscapedName", R"({"result":{"token":"escaped-secret-0123","playerId":"p"}})",
                       "escaped-secret-0123", true},
        SecretBodyCase{"EscapedNameCut", R"({"result":{"token":"escaped-cut-secret-0123)",
                       "escaped-cut-secret-0123", false},
        SecretBodyCase{"WrongShape", R"({"result":{"token":98765432109876}})", "98765432109876", false},
        SecretBodyCase{"QuotedElsewhere", R"({"result":{"token":"quoted-secret-0123","note":"quoted-secret-0123"}})",
                       "quoted-secret-0123", true}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(EngineAPIClientTest, TheBlockingCallMakesOneAttemptWithoutTheCallHeaders) {
    authenticator->SetToken("tok");
    server.FailWithStatus("v1/player-data/getData", 500);
    auto client = MakeClient();
    // Returns the response directly, so no frames are run. It therefore has no waits between
    // attempts either, and the 500 comes back after the first.
    auto response = client->SendRequestSynchronously<Json>("v1/player-data/getData", nullptr);
    ASSERT_TRUE(response.Error().has_value());
    EXPECT_EQ(response.Error()->errorCode, APIErrorCode::InternalServerError);
    auto received = server.Requests("v1/player-data/getData");
    ASSERT_EQ(received.size(), 1u);
    // Without retries there is nothing to number or recognise again, so both headers are absent,
    // while the token is still sent.
    EXPECT_FALSE(received[0].HasHeader("x-orrenvale-request-id"));
    EXPECT_FALSE(received[0].HasHeader("x-orrenvale-retry-n"));
    EXPECT_EQ(received[0].Header("authorization"), "Bearer tok");
}

// A transport that answers at once, so that the waits between attempts can be measured exactly in
// frame time.
class ScriptedTransport final : public IHttpTransport {
public:
    // Must hold at least one entry before the first attempt, as the lookup below subtracts one
    // from the smaller size.
    std::vector<HttpOutcome> outcomes;  // one per attempt; the last repeats
    std::vector<double> sentAt;         // scaled frame time of each attempt
    std::vector<HttpRequest> sent;
    // When set, it receives a new token during the first attempt.
    std::shared_ptr<BearerAuthenticator> tokenAfterFirst;

    // Returns a task that is already complete, so the transport adds no time of its own to the
    // measured waits.
    Runtime::Task<HttpOutcome> Post(HttpRequest request) override { return Runtime::FromResult(PostBlocking(request)); }
    HttpOutcome PostBlocking(const HttpRequest& request) override {
        sentAt.push_back(Runtime::Time::Current().ScaledTime());
        sent.push_back(request);
        // The change falls inside the running call, after its first request was built with the old
        // state.
        if (tokenAfterFirst && sent.size() == 1) tokenAfterFirst->SetToken("late-token");
        // With three outcomes, the second attempt takes index 1, and a fourth would take min(4, 3)
        // - 1 = 2, the last one again.
        return outcomes[std::min(sent.size(), outcomes.size()) - 1];
    }
};

HttpOutcome ConnectionFailure() { return {HttpOutcomeKind::ConnectionError, 0, "Could not connect", "u", ""}; }

// One retry schedule: the settings that shape it and the waits, in seconds, that must follow.
struct ScheduleCase {
    const char* name;
    bool safeToRetry;
    int maxDelay;
    int successAfter;  // attempts that fail before one succeeds; 0: all fail
    // Entry i is the wait after attempt i + 1, including the one after the last failure.
    std::vector<double> waits;
};

class EngineAPIClientScheduleTest : public EngineAPIClientTest, public ::testing::WithParamInterface<ScheduleCase> {};

TEST_P(EngineAPIClientScheduleTest, WaitsAfterFailedAttemptsInFrameTime) {
    const ScheduleCase& c = GetParam();
    // Small steps make the measurement fine enough: a wait of one second spans 100 frames.
    loop.GetManualClock().SetStep(std::chrono::milliseconds(10));
    configuration->maxDelayBetweenRetries = c.maxDelay;
    auto transport = std::make_shared<ScriptedTransport>();
    // With successAfter 2 the script is failure, failure, success. With 0 the loop adds nothing,
    // and the single failure pushed next repeats for every attempt.
    for (int i = 0; i < c.successAfter; ++i) transport->outcomes.push_back(ConnectionFailure());
    transport->outcomes.push_back(
        c.successAfter ? HttpOutcome{HttpOutcomeKind::Success, 200, "", "u", R"({"result":{"success":true}})"}
                       : ConnectionFailure());
    transport->tokenAfterFirst = authenticator;
    // The first false selects the production address, and the default settings supply it. The
    // scripted transport takes the requests, so nothing is sent there.
    EngineAPIClient client(authenticator, false, false, configuration, {}, transport);
    EXPECT_EQ(client.BaseUri(), CloudConnectionSettings::DefaultBaseUrlProd);

    loop.RunFrame();
    const double start = Runtime::Time::Current().ScaledTime();
    auto task = client.SendRequest<Acknowledgement, SampleRequest>("v2/login", {"a", 0, std::nullopt}, c.safeToRetry);
    ASSERT_TRUE(RunUntil([&] { return task.IsCompleted(); }));
    const double end = Runtime::Time::Current().ScaledTime();

    // When all fail, every attempt has its wait, so five waits mean five attempts. A success has
    // none: two waits and the final attempt make three.
    const std::size_t attempts = c.waits.size() + (c.successAfter ? 1 : 0);
    ASSERT_EQ(transport->sent.size(), attempts);
    // Worker hand-offs cost frames, and frame time runs on while a loaded machine is slow to hand back
    // (each frame is 10 ms here): a wait is never shorter, and well under the next step of the schedule
    // longer.
    constexpr double handOffSlack = 0.5;
    for (std::size_t i = 1; i < transport->sentAt.size(); ++i) {
        const double waited = transport->sentAt[i] - transport->sentAt[i - 1];
        // The small tolerance covers rounding in the summed frame times, not a shorter wait.
        EXPECT_GE(waited, c.waits[i - 1] - 1e-6) << "before attempt " << i;
        EXPECT_LE(waited, c.waits[i - 1] + handOffSlack) << "before attempt " << i;
    }
    if (!c.successAfter) {
        ASSERT_TRUE(task.Result().Error().has_value());
        EXPECT_EQ(task.Result().Error()->errorCode, APIErrorCode::NetworkError);
        // The last failed attempt is waited out too before the error comes back.
        EXPECT_GE(end - transport->sentAt.back(), c.waits.back() - 1e-6);
    } else {
        EXPECT_FALSE(task.Result().Error().has_value());
        EXPECT_LE(end - transport->sentAt.back(), handOffSlack) << "a success returns without a wait";
    }
    EXPECT_GE(transport->sentAt.front() - start, 0.0);
    // The token set while the call waited is used by the next attempt.
    if (transport->sent.size() > 1) {
        bool found = false;
        // The headers are searched by value and the match is kept across the loop, so their order
        // does not matter.
        for (const auto& [name, value] : transport->sent[1].headers) found |= value == "Bearer late-token";
        EXPECT_TRUE(found);
    }
}

// The wait doubles from one second until it meets the limit: after 8 would come 16, which a limit
// of 10 cuts to 10. With a limit of 3, the third wait is already cut from 4 and stays there.
INSTANTIATE_TEST_SUITE_P(Schedules, EngineAPIClientScheduleTest,
                         ::testing::Values(ScheduleCase{"AllFail", true, 10, 0, {1, 2, 4, 8, 10}},
                                           ScheduleCase{"CappedAtThree", true, 3, 0, {1, 2, 3, 3, 3}},
                                           ScheduleCase{"NotSafeToRetry", false, 10, 0, {1}},
                                           ScheduleCase{"SucceedsThird", true, 10, 2, {1, 2}}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
