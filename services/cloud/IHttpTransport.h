#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/core/Task.h"
#include "services/cloud/ApiClientConfiguration.h"

namespace OrrenvaleSDK::APIClient {

// One HTTP POST as the API client prepares it.
struct HttpRequest {
    std::string url;
    // In the order they are set; a later header of the same name is sent as well.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    int timeoutSeconds = 30;
    // An answer body past this many bytes ends the transfer as a DataProcessingError; nothing beyond
    // the cap is kept.
    std::int64_t maxResponseBytes = DefaultMaxResponseBytes;
};

// How a transfer ended. A status of 400 or more is a ProtocolError whose body may still hold the back
// end's error envelope; ConnectionError covers no connection, names that do not resolve, TLS
// failures, time-outs and redirects (never followed: the request carries the bearer token, and the
// back end has no reason to send one elsewhere); DataProcessingError a body that could not be
// received or decoded, or that grew past the request's cap.
enum class HttpOutcomeKind { Success, ConnectionError, ProtocolError, DataProcessingError };

constexpr std::string_view HttpOutcomeKindName(HttpOutcomeKind kind) {
    switch (kind) {
        case HttpOutcomeKind::Success:
            return "Success";
        case HttpOutcomeKind::ConnectionError:
            return "ConnectionError";
        case HttpOutcomeKind::ProtocolError:
            return "ProtocolError";
        case HttpOutcomeKind::DataProcessingError:
            return "DataProcessingError";
    }
    return "Unknown";
}

struct HttpOutcome {
    HttpOutcomeKind kind = HttpOutcomeKind::ConnectionError;
    // 0 when no answer came.
    long status = 0;
    std::string errorText;
    // The URL the transfer ended at.
    std::string url;
    std::string responseText;
};

// Sends one request. Called on the main thread; completes on the main thread and never fails: every
// failure of the transfer is an outcome.
class IHttpTransport {
public:
    virtual ~IHttpTransport() = default;
    virtual Runtime::Task<HttpOutcome> Post(HttpRequest request) = 0;
    // The same transfer, blocking the calling thread until it has ended.
    virtual HttpOutcome PostBlocking(const HttpRequest& request) = 0;
};

}  // namespace OrrenvaleSDK::APIClient
