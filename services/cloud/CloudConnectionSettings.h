#pragma once

#include <string>

namespace OrrenvaleSDK::APIClient {

// Where the cloud back end is and which certificates the game trusts for it. The composition root
// fills it from the deployment; the defaults name hosts that can never resolve (".invalid"), so a
// build that was not given its hosts runs offline instead of talking to somebody else's server.
struct CloudConnectionSettings {
    static constexpr const char* DefaultBaseUrlDev = "https://dev.orrenvale.invalid/client/";
    static constexpr const char* DefaultBaseUrlProd = "https://live.orrenvale.invalid/client/";

    // Both end in "/client/"; a call's path is appended as it is.
    std::string baseUrlDev = DefaultBaseUrlDev;
    std::string baseUrlProd = DefaultBaseUrlProd;
    // A PEM bundle of the certificate authorities to trust; empty: the system's bundle. Certificates
    // are always verified, whatever the bundle.
    std::string caBundlePath;
};

}  // namespace OrrenvaleSDK::APIClient
