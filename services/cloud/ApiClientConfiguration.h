#pragma once

#include <cstdint>

#include "runtime/json/JsonMembers.h"

namespace OrrenvaleSDK::APIClient {

// The transport's time-out and retry settings, as the cloud client's configuration asset holds them.
// Read at each use, never written while the game runs.
struct ApiClientConfiguration {
    // Of each HTTP transfer, in whole seconds.
    std::int32_t timeoutSeconds = 30;
    // Attempts of a call that is safe to retry, the first one included.
    std::int32_t maxRetries = 5;
    // Cap of the wait after a failed attempt, in seconds.
    std::int32_t maxDelayBetweenRetries = 10;
};
RUNTIME_JSON_MEMBERS(ApiClientConfiguration, (timeoutSeconds, "TimeoutSeconds", 30), (maxRetries, "MaxRetries", 5),
                     (maxDelayBetweenRetries, "MaxDelayBetweenRetries", 10))

}  // namespace OrrenvaleSDK::APIClient
