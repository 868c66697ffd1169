#pragma once

#include <string>

#include "services/cloud/IHttpTransport.h"

namespace OrrenvaleSDK::APIClient {

// HTTPS over libcurl. Each transfer blocks one worker of the frame loop's pool (never the main
// thread) for at most its time-out and completes on the main thread. Only "https" URLs are taken,
// and the peer's certificate and host name are always verified, against `caBundlePath` when one is
// given, else against the system's bundle.
class CurlHttpTransport final : public IHttpTransport {
public:
    explicit CurlHttpTransport(std::string caBundlePath = {});

    Runtime::Task<HttpOutcome> Post(HttpRequest request) override;
    HttpOutcome PostBlocking(const HttpRequest& request) override { return Perform(request, _caBundlePath); }

    // The blocking transfer itself, on the calling thread.
    static HttpOutcome Perform(const HttpRequest& request, const std::string& caBundlePath);

private:
    std::string _caBundlePath;
};

}  // namespace OrrenvaleSDK::APIClient
