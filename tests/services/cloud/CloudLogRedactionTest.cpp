#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/core/ProcessState.h"
#include "services/cloud/CloudLogRedaction.h"

namespace {

using OrrenvaleSDK::APIClient::CloudLogRedaction;

struct Case {
    const char* text;
    const char* expected;
};

class CloudLogRedactionTest : public ::testing::TestWithParam<Case> {};

TEST_P(CloudLogRedactionTest, HidesTokensAndDeviceIdentifiersOnly) {
    EXPECT_EQ(CloudLogRedaction::Redact(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CloudLogRedactionTest,
    ::testing::Values(
        Case{R"({"token":"abc.def","playerId":"p1"})", R"({"token":"[redacted]","playerId":"p1"})"},
        Case{"{\n  \"token\" : \"abc\",\n  \"x\": 1\n}", "{\n  \"token\" : \"[redacted]\",\n  \"x\": 1\n}"},
        Case{
            R"({"advertisingId":"AD-1","vendorId":"V-1","installationId":"I-1","device":"Pixel"})",
            R"({"advertisingId":"[redacted]","vendorId":"[redacted]","installationId":"[redacted]","device":"Pixel"})"},
        // Names in another case, an escaped quote inside the value.
        Case{R"({"Token":"a\"b","AUTHORIZATION":"x"})", R"({"Token":"[redacted]","AUTHORIZATION":"[redacted]"})"},
        // JSON that sits escaped inside another JSON string (a raw body inside an error message).
        Case{R"({"errorMessage":"Raw response body: {\"token\":\"abc\"} URL: u"})",
             R"({"errorMessage":"Raw response body: {\"token\":\"[redacted]\"} URL: u"})"},
        Case{"authorization: Bearer eyJ.abc-_x, next", "authorization: Bearer [redacted], next"},
        // A member whose name only starts like a secret one, a text that mentions "token" without
        // being a member, and a number value stay as they are.
        Case{R"({"tokenCount":"3","note":"token","token":5})", R"({"tokenCount":"3","note":"token","token":5})"},
        // A truncated line hides the rest of the value.
        Case{R"({"token":"abcdef)", R"({"token":"[redacted])"}, Case{"", ""},
        // Names written with JSON escapes, plain and inside a string (where the escape is doubled).
        Case{R"({"\u0074oken":"abc","\u0056endorId":"v"})", R"({"\u0074oken":"[redacted]","\u0056endorId":"[redacted]"})"},
        Case{R"({"m":"{\"to\\u006Ben\":\"abc\"}"})", R"({"m":"{\"to\\u006Ben\":\"[redacted]\"}"})"},
        Case{R"({"\u0074okens":"abc"})", R"({"\u0074okens":"abc"})"}));

TEST(CloudLogRedactionValues, ARememberedSecretIsHiddenWhereverItStands) {
    CloudLogRedaction::RememberSecret("tok/en-0123456789");
    CloudLogRedaction::RememberSecret("short");
    EXPECT_EQ(CloudLogRedaction::Redact("expired: tok/en-0123456789 (tok\\/en-0123456789)"),
              "expired: [redacted] ([redacted])");
    EXPECT_EQ(CloudLogRedaction::Redact("a short word"), "a short word") << "too short to hide by value";
    EXPECT_EQ(CloudLogRedaction::Redact("given once: one-off-secret-1", {"one-off-secret-1"}), "given once: [redacted]");
    // A new process remembers none of them.
    Tarnwick::ProcessState::ResetForTests();
    EXPECT_EQ(CloudLogRedaction::Redact("tok/en-0123456789"), "tok/en-0123456789");
}

TEST(CloudLogRedactionValues, TheSecretsOfAnAnswerAreFoundWhateverTheirNamesEscapes) {
    EXPECT_EQ(CloudLogRedaction::SecretValuesIn(R"({"result":{"\u0074oken":"t-1","n":[{"VendorId":7}]}})"),
              (std::vector<std::string>{"t-1", "7"}));
    EXPECT_TRUE(CloudLogRedaction::SecretValuesIn(R"({"token":"cut)").empty());
    EXPECT_TRUE(CloudLogRedaction::SecretValuesIn(R"({"note":"token"})").empty());
}

}  // namespace
