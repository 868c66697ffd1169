#pragma once

#include <cstdint>

#include "runtime/json/JsonMembers.h"

namespace OrrenvaleSDK::APIClient {

inline constexpr std::int64_t DefaultMaxResponseBytes = 8 * 1024 * 1024;

// The transport's time-out and retry settings, as the cloud client's configuration asset holds them.
// Read at each use, never written while the game runs.
struct ApiClientConfiguration {
    // Of each HTTP transfer, in whole seconds.
    std::int32_t timeoutSeconds = 30;
    // Attempts of a call that is safe to retry, the first one included.
    std::int32_t maxRetries = 5;
    // Cap of the wait after a failed attempt, in seconds.
    std::int32_t maxDelayBetweenRetries = 10;
    // The largest answer body taken, in bytes; a larger one stops its transfer as it arrives. Our
    // answers are a few kilobytes: the cap only keeps a broken or hostile server from filling the
    // device's memory. Zero or less means the default.
    std::int64_t maxResponseBytes = DefaultMaxResponseBytes;
};
RUNTIME_JSON_MEMBERS(ApiClientConfiguration, (timeoutSeconds, "TimeoutSeconds", 30), (maxRetries, "MaxRetries", 5),
                     (maxDelayBetweenRetries, "MaxDelayBetweenRetries", 10),
                     (maxResponseBytes, "MaxResponseBytes", DefaultMaxResponseBytes))

}  // namespace OrrenvaleSDK::APIClient
