#include <gtest/gtest.h>

#include <string>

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
        Case{R"({"token":"abcdef)", R"({"token":"[redacted])"}, Case{"", ""}));

}  // namespace
