#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace OrrenvaleSDK::APIClient {

// Every line the cloud client writes to the log passes through here first: bearer tokens and the
// device's identifiers must never reach a log that players send us or that other apps can read.
// Thread-safe.
class CloudLogRedaction {
public:
    static constexpr std::string_view Mask = "[redacted]";
    // Values shorter than this are not hidden by value: they would blot out ordinary words, and no
    // token the back end hands out is anywhere near as short.
    static constexpr std::size_t MinimumSecretLength = 8;

    // The text with the value of every JSON member "token", "authorization", "advertisingId",
    // "vendorId" and "installationId" (names in any case, written with JSON escapes or not, in plain
    // JSON or JSON escaped inside a JSON string), every word after "Bearer ", and every occurrence of
    // a remembered secret or of one of `alsoHide` replaced by Mask. Anything else is left as it is.
    static std::string Redact(std::string_view text, const std::vector<std::string>& alsoHide = {});

    // From now on every line is redacted by this value as well, wherever it stands (a bearer token
    // once the login has given it). For the life of the process.
    static void RememberSecret(const std::string& value);

    // The values of the secret members anywhere in a JSON text, as the parser reads them (escapes
    // decoded); none when the text is not JSON. For hiding what an answer holds before it is logged.
    static std::vector<std::string> SecretValuesIn(std::string_view jsonText);
};

}  // namespace OrrenvaleSDK::APIClient
