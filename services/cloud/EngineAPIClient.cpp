/*
 * Sends cloud calls as JSON POSTs and turns what comes back into an envelope holding a result or
 * an error. SendAsync drives a call: for each attempt it writes the body on a worker, has
 * PrepareRequest build the request, posts it through the transport and lets ExtractResponse fill
 * the reader on a worker again. The reader carries the outcome back to the caller, and its error
 * decides whether the loop goes on. The shared Parts do not change after construction, so
 * overlapping calls can read them without a lock. Both log helpers redact their text before it is
 * written.
 */
#include "services/cloud/EngineAPIClient.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <utility>
#include <vector>

#include "runtime/core/Awaitables.h"
#include "runtime/json/JsonError.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/platform/Reachability.h"
#include "runtime/util/Guid.h"
#include "services/cloud/CloudLogRedaction.h"
#include "services/cloud/CurlHttpTransport.h"

namespace OrrenvaleSDK::APIClient {

namespace {

void LogInfo(std::string_view text, const std::vector<std::string>& alsoHide = {}) {
    Runtime::PlatformLog::Info(CloudLogRedaction::Redact(text, alsoHide));
}
void LogError(std::string_view text) { Runtime::PlatformLog::Error(CloudLogRedaction::Redact(text)); }

// Any kind not tested for, a plain std::runtime_error for instance, is reported as "Exception".
// The returned name becomes part of the InternalSDKError envelope as well as of the log line.
std::string ExceptionKindName(const std::exception& e) {
    if (dynamic_cast<const Runtime::JsonError*>(&e)) return "JsonError";
    if (dynamic_cast<const std::invalid_argument*>(&e)) return "ArgumentException";
    if (dynamic_cast<const std::out_of_range*>(&e)) return "ArgumentOutOfRangeException";
    return "Exception";
}

// Text that does not parse comes back unchanged, so a body that cannot be laid out for the log
// does not fail the call.
std::string Indented(const std::string& json) {
    try {
        return Runtime::OrderedJson::parse(json).dump(2);
    } catch (const std::exception&) {
        return json;
    }
}

std::string BodySize(const std::string& body) {
    return body.empty() ? std::string("empty") : std::to_string(body.size()) + " bytes";
}

// What went wrong reading an answer, without quoting it: the parser's own messages quote the text
// they stopped at, and the reader's quote the values that did not fit. Only the place in our own
// records is named; a map's keys come from the answer and keep the place out too.
std::string UnreadableBodyMessage(const std::exception& e, const std::string& body) {
    const auto* json = dynamic_cast<const Runtime::JsonError*>(&e);
    if (!json) return std::string("Reading the response failed (") + BodySize(body) + ")";
    // Wrong syntax and a wrong shape both arrive as JsonError, so the body is checked once more to
    // tell them apart. A body cut off after {"a": gives "The response body is not JSON (5 bytes)".
    if (!Runtime::OrderedJson::accept(body)) return "The response body is not JSON (" + BodySize(body) + ")";
    std::string message = "The response body does not fit the expected envelope (" + BodySize(body) + ")";
    if (!json->Path().empty() && json->Path().find("[\"") == std::string::npos) message += " at " + json->Path();
    return message;
}

// Both texts are made in one trip to the worker pool, which keeps the cost of formatting a large
// body off the main thread.
struct SerializedBody {
    std::string raw;
    // Only made when the request is logged.
    std::string indented;
};

}  // namespace

EngineAPIClient::EngineAPIClient(std::shared_ptr<const Authentication::IRequestAuthenticator> requestAuthenticator,
                                 bool isDevEnvironment, bool verboseLogging,
                                 std::shared_ptr<const ApiClientConfiguration> configuration,
                                 const CloudConnectionSettings& settings, std::shared_ptr<IHttpTransport> transport) {
    if (!requestAuthenticator) throw std::invalid_argument("EngineAPIClient needs a request authenticator");
    if (!configuration) throw std::invalid_argument("EngineAPIClient needs an ApiClientConfiguration");
    auto parts = std::make_shared<Parts>();
    parts->authenticator = std::move(requestAuthenticator);
    parts->configuration = std::move(configuration);
    parts->transport = transport ? std::move(transport) : std::make_shared<CurlHttpTransport>(settings.caBundlePath);
    parts->baseUri = isDevEnvironment ? settings.baseUrlDev : settings.baseUrlProd;
    parts->verboseLogging = verboseLogging;
    _parts = std::move(parts);
}

std::string EngineAPIClient::CurrentReachabilityName() {
    const std::string name = Runtime::Reachability::Current()->CurrentReachability();
    if (name == Runtime::IReachabilityMonitor::ReachableViaWiFi) return "ReachableViaLocalAreaNetwork";
    if (name == Runtime::IReachabilityMonitor::ReachableViaWWAN) return "ReachableViaCarrierDataNetwork";
    return "NotReachable";
}

HttpRequest EngineAPIClient::PrepareRequest(const Parts& parts, const std::string& path, std::string rawBody) {
    HttpRequest request;
    request.url = parts.baseUri + path;
    request.timeoutSeconds = parts.configuration->timeoutSeconds;
    // A configured cap of zero or less selects the default; it does not mean unlimited.
    request.maxResponseBytes = parts.configuration->maxResponseBytes > 0 ? parts.configuration->maxResponseBytes
                                                                          : DefaultMaxResponseBytes;
    request.headers.emplace_back("Content-Type", "application/json");
    request.body = std::move(rawBody);
    // These are appended after Content-Type. An authenticator without a token adds nothing, and
    // the request still goes out.
    for (auto& [name, value] : parts.authenticator->GetAuthenticationHeaders())
        request.headers.emplace_back(name, value);
    return request;
}

Runtime::Task<> EngineAPIClient::Send(APIRequest request, std::shared_ptr<IAPIResponseReader> reader) {
    return SendAsync(_parts, std::move(request), std::move(reader));
}

// A static coroutine that takes its arguments by value: the frame then owns them across each
// suspension, where a reference or a this pointer could dangle once the caller has gone.
Runtime::Task<> EngineAPIClient::SendAsync(std::shared_ptr<const Parts> parts, APIRequest request,
                                           std::shared_ptr<IAPIResponseReader> reader) {
    const ApiClientConfiguration& configuration = *parts->configuration;
    // A configuration that allows no attempt still makes one: the caller must get an envelope.
    const int attempts = request.safeToRetry ? std::max(1, configuration.maxRetries) : 1;
    // Made once per call, outside the loop, so that attempts of the same call share an id and
    // differ in the retry number, which starts at 0.
    const std::string requestId = Runtime::Guid::NewGuid().ToString();
    const bool verbose = parts->verboseLogging;
    std::function<std::string()> serializeBody = request.serializeBody;

    for (int attempt = 0; attempt < attempts; ++attempt) {
        auto serializing = Runtime::RunOnThreadPool([serializeBody, verbose] {
            SerializedBody body{serializeBody(), {}};
            if (verbose) body.indented = Indented(body.raw);
            return body;
        });
        SerializedBody body = co_await serializing;

        // Only raw is moved out; indented stays usable for the log line below. That line must also
        // come before Post, which takes http and its url away.
        HttpRequest http = PrepareRequest(*parts, request.path, std::move(body.raw));
        http.headers.emplace_back(std::string(RequestIdHeaderName), requestId);
        http.headers.emplace_back(std::string(RetryNumberHeaderName), std::to_string(attempt));
        if (verbose) LogInfo("[OrrenvaleAPIClient] Sending request to " + http.url + ": " + body.indented);

        auto transfer = parts->transport->Post(std::move(http));
        HttpOutcome outcome = co_await transfer;

        // Read here, before the hop to the worker, and only for the two outcomes whose error
        // message includes it.
        const std::string reachability =
            outcome.kind == HttpOutcomeKind::ConnectionError || outcome.kind == HttpOutcomeKind::DataProcessingError
                ? CurrentReachabilityName()
                : std::string();
        // The outcome is copied into the task because its status is still needed here afterwards.
        // The reader is shared, and is not touched here until the task has been awaited.
        auto extracting = Runtime::RunOnThreadPool(
            [reader, outcome, verbose, reachability] { ExtractResponse(outcome, *reader, verbose, reachability); });
        co_await extracting;

        // Success is judged by the envelope, not by the HTTP status: an answer that carries an
        // error counts as failed even with status 200, and is retried if attempts remain.
        const bool succeeded = !reader->Error().has_value();
        if (!succeeded && request.onFailedAttempt) request.onFailedAttempt(*reader->Error());
        // A 4xx answer ends the call even when attempts remain. A 5xx, or status 0 when no answer
        // came, goes on to the wait.
        const bool refused = outcome.status >= 400 && outcome.status <= 499;
        if (succeeded || refused) co_return;

        // 2^attempt seconds, capped; the cap is taken first so that no power can overflow.
        const double seconds =
            std::min(static_cast<double>(configuration.maxDelayBetweenRetries), std::pow(2.0, std::min(attempt, 62)));
        // With a cap of 3 and three failed attempts the waits are 1000, 2000 and 3000 ms: the
        // powers are 1, 2 and 4, and the last is cut to 3.
        const auto milliseconds = static_cast<long long>(seconds * 1000.0);
        auto wait = Runtime::Delay(std::chrono::milliseconds(milliseconds));
        co_await wait;
    }
}

void EngineAPIClient::ExtractResponse(const HttpOutcome& outcome, IAPIResponseReader& reader, bool verboseLogging,
                                      const std::string& reachability) {
    // A ProtocolError is not caught here: its body may hold the back end's own error envelope, so
    // it is parsed below like a successful answer.
    if (outcome.kind == HttpOutcomeKind::ConnectionError || outcome.kind == HttpOutcomeKind::DataProcessingError) {
        LogError("Error communicating with the server: " + outcome.errorText);
        reader.SetError({APIErrorCode::NetworkError,
                         std::string(HttpOutcomeKindName(outcome.kind)) + ". URL: " + outcome.url +
                             ". internetReachability: " + reachability,
                         outcome.errorText,
                         {}});
        return;
    }
    try {
        const bool parsed = reader.Parse(outcome.responseText);
        if (verboseLogging) {
            // The answer's own secrets are hidden by value too: a member name written with escapes
            // would slip past the hiding by name.
            const std::vector<std::string> secrets = CloudLogRedaction::SecretValuesIn(outcome.responseText);
            LogInfo("Response received. Raw: " + outcome.responseText +
                        "\nParsed:" + (parsed ? reader.ToIndentedJson() : std::string("null")),
                    secrets);
        }
        // The messages name the answer's size, never its text: a body cut short or of the wrong
        // shape may hold anything, the login's bearer token included.
        if (!parsed || (!reader.Error() && !reader.HasResult()))
            reader.SetError({APIErrorCode::UnexpectedResponseFormat,
                             "UnexpectedResponseFormat",
                             "Could not parse the APIResponse. Response body: " + BodySize(outcome.responseText) +
                                 ". URL: " + outcome.url,
                             {}});
        // Covers an error sent by the back end as well as the one set just above. Transfer
        // failures have returned by now, so they are not logged twice.
        if (const auto& error = reader.Error()) {
            const std::string errorJson =
                Runtime::JsonSerializer::Write(*error, Runtime::JsonProfile::Game, Runtime::JsonFormat::Indented);
            LogError("Error response received [" + error->name + "]: " + errorJson);
        }
    } catch (const std::exception& e) {
        const std::string message = UnreadableBodyMessage(e, outcome.responseText);
        LogError(std::string("[OrrenvaleAPIClient] ") + ExceptionKindName(e) + ": " + message);
        // When Parse throws, the reader still holds the envelope of the attempt before, so it has
        // to be replaced here or the caller would see a stale error.
        reader.SetError({APIErrorCode::InternalSDKError, ExceptionKindName(e), message, {}});
    }
}

}  // namespace OrrenvaleSDK::APIClient
