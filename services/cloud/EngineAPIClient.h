#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "runtime/json/JsonSerializer.h"
#include "services/cloud/ApiClientConfiguration.h"
#include "services/cloud/CloudConnectionSettings.h"
#include "services/cloud/IAPIClient.h"
#include "services/cloud/IHttpTransport.h"
#include "services/cloud/IRequestAuthenticator.h"

namespace OrrenvaleSDK::APIClient {

// The one transport of the cloud client: JSON POSTed over HTTPS with the authentication, request-id
// and retry-number headers. A call that is safe to retry is tried up to MaxRetries times with waits of
// 1, 2, 4, ... seconds (capped at MaxDelayBetweenRetries) in frame time after every failed attempt,
// the last one included, except after an answer with a 4xx status; the request's onFailedAttempt hears
// of each failed attempt before that wait. Answers are taken up to the configuration's
// MaxResponseBytes. JSON is written and read on the worker pool; calls start and complete on the main
// thread. Every log line is redacted first.
class EngineAPIClient final : public IAPIClient {
public:
    static constexpr std::string_view RequestIdHeaderName = "x-orrenvale-request-id";
    static constexpr std::string_view RetryNumberHeaderName = "x-orrenvale-retry-n";

    // `configuration` is read at each use (the manager's asset owns it). `transport` null: HTTPS with
    // libcurl, trusting the settings' CA bundle. Throws std::invalid_argument for a null
    // authenticator or configuration.
    EngineAPIClient(std::shared_ptr<const Authentication::IRequestAuthenticator> requestAuthenticator,
                    bool isDevEnvironment, bool verboseLogging,
                    std::shared_ptr<const ApiClientConfiguration> configuration,
                    const CloudConnectionSettings& settings = {}, std::shared_ptr<IHttpTransport> transport = {});

    const std::string& BaseUri() const { return _parts->baseUri; }
    bool VerboseLogging() const { return _parts->verboseLogging; }

    // One attempt that blocks the calling thread, without the request-id and retry headers and without
    // the request log. For code that cannot await; the game itself never needs it.
    template <class TResult, class TRequest>
    APIResponse<TResult> SendRequestSynchronously(const std::string& path, const TRequest& body) {
        std::string raw;
        if constexpr (std::is_same_v<TRequest, std::nullptr_t>)
            raw = "null";
        else
            raw = Runtime::JsonSerializer::Write(body, Runtime::JsonProfile::Game);
        HttpOutcome outcome = _parts->transport->PostBlocking(PrepareRequest(*_parts, path, std::move(raw)));
        APIResponseReader<TResult> reader;
        ExtractResponse(outcome, reader, _parts->verboseLogging, CurrentReachabilityName());
        return reader.Take();
    }

    // Reads a finished transfer into the reader: the client's NetworkError for a connection or
    // data-processing failure (the body is not looked at), else the parsed envelope, turned into
    // UnexpectedResponseFormat when it holds neither a result nor an error and into InternalSDKError
    // when it does not parse. The client's own error messages give the body's size, never its text.
    // Any thread.
    static void ExtractResponse(const HttpOutcome& outcome, IAPIResponseReader& reader, bool verboseLogging,
                                const std::string& reachability);

    // "NotReachable", "ReachableViaCarrierDataNetwork" or "ReachableViaLocalAreaNetwork".
    static std::string CurrentReachabilityName();

protected:
    Runtime::Task<> Send(APIRequest request, std::shared_ptr<IAPIResponseReader> reader) override;

private:
    struct Parts {
        std::shared_ptr<const Authentication::IRequestAuthenticator> authenticator;
        std::shared_ptr<const ApiClientConfiguration> configuration;
        std::shared_ptr<IHttpTransport> transport;
        std::string baseUri;
        bool verboseLogging = false;
    };

    static HttpRequest PrepareRequest(const Parts& parts, const std::string& path, std::string rawBody);
    // Parts are shared with the running calls so that a call outlives nothing it uses.
    static Runtime::Task<> SendAsync(std::shared_ptr<const Parts> parts, APIRequest request,
                                     std::shared_ptr<IAPIResponseReader> reader);

    std::shared_ptr<const Parts> _parts;
};

}  // namespace OrrenvaleSDK::APIClient
