#pragma once

#include <string>
#include <string_view>

namespace OrrenvaleSDK::APIClient {

// Every line the cloud client writes to the log passes through here first: bearer tokens and the
// device's identifiers must never reach a log that players send us or that other apps can read.
class CloudLogRedaction {
public:
    static constexpr std::string_view Mask = "[redacted]";

    // The text with the value of every JSON member "token", "authorization", "advertisingId",
    // "vendorId" and "installationId" (names in any case, plain JSON or JSON escaped inside a JSON
    // string) and every word after "Bearer " replaced by Mask. Anything else is left as it is.
    static std::string Redact(std::string_view text);
};

}  // namespace OrrenvaleSDK::APIClient
