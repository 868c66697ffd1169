/*
 * Pins down the JSON form of the configuration records and of the response envelope around them.
 * Writing is compared with exact text, so key order, omitted defaults and enum names are all
 * fixed; reading is tried on text that is looser than what the code writes. Absent values matter
 * throughout: an optional left empty is not written, and a missing list does not read as an empty
 * one. The envelope tests do the same for results and errors.
 */
#include <gtest/gtest.h>

#include "foundation/config/ConfigurationRecords.h"
#include "foundation/core/JsonExtensions.h"
#include "services/cloud/APIResponse.h"

namespace {

using namespace OrrenvaleSDK::Services::Configuration;
using OrrenvaleSDK::APIErrorCode;
using OrrenvaleSDK::APIResponse;

TEST(ConfigurationRecordsTest, CacheFileIsWrittenInItsExactLayout) {
    ClientConfigurationResponse file;
    // One variable for each of five types, with the second lacking a hash. Int is the default type
    // and is left out of the text, so "rounds.max" has no "type" while "bid.scale" has one but no
    // "resolvedHash".
    file.variables = std::vector<ClientConfigurationVariable>{
        {"rounds.max", std::string("h1"), ConfigurationVariableType::Int, 13},
        {"bid.scale", std::nullopt, ConfigurationVariableType::Float, 1.5},
        {"store.enabled", std::string("h3"), ConfigurationVariableType::Bool, true},
        {"board.layout", std::string("h4"), ConfigurationVariableType::Json, R"({"rows":[1,2]})"},
        {"league.names", std::string("h5"), ConfigurationVariableType::Csv, "gold,silver"},
    };
    // A Json value is kept as text, so it is written as a string with its inner quotes escaped,
    // not as a nested object.
    EXPECT_EQ(JsonExtensions::ToJson(file),
              R"({"variables":[{"name":"rounds.max","resolvedHash":"h1","value":13},)"
              R"({"name":"bid.scale","type":"Float","value":1.5},)"
              R"({"name":"store.enabled","resolvedHash":"h3","type":"Bool","value":true},)"
              R"({"name":"board.layout","resolvedHash":"h4","type":"Json","value":"{\"rows\":[1,2]}"},)"
              R"({"name":"league.names","resolvedHash":"h5","type":"Csv","value":"gold,silver"}]})");

    // And it reads back as it was: Int without "type", no hash without "resolvedHash", Json as text.
    EXPECT_EQ(JsonExtensions::FromJson<ClientConfigurationResponse>(JsonExtensions::ToJson(file)), file);
}

TEST(ConfigurationRecordsTest, HandWrittenFileReadsWithTheSharedRules) {
    // The three entries cover a missing type, a type given as a number and a type name in lower
    // case. Unknown members, within an entry and at the top level, are to be ignored.
    const char* text = R"({
        "variables": [
            {"name": "a", "value": 1},
            {"name": "b", "type": 4, "value": "[1]", "extra": "ignored"},
            {"name": "c", "type": "string", "resolvedHash": null, "value": "x"}
        ],
        "joinedExperiments": [{"experimentId": "e1"}]
    })";
    const auto file = JsonExtensions::FromJson<ClientConfigurationResponse>(text);
    ASSERT_TRUE(file.variables);
    ASSERT_EQ(file.variables->size(), 3u);
    EXPECT_EQ((*file.variables)[0].type, ConfigurationVariableType::Int);
    // The number 4 in the text maps to Json.
    EXPECT_EQ((*file.variables)[1].type, ConfigurationVariableType::Json);
    EXPECT_EQ((*file.variables)[1].value, "[1]");
    EXPECT_EQ((*file.variables)[2].type, ConfigurationVariableType::String);
    // An explicit null reads the same as a member that is not there.
    EXPECT_EQ((*file.variables)[2].resolvedHash, std::nullopt);

    // An absent list stays absent rather than reading as an empty one.
    EXPECT_FALSE(JsonExtensions::FromJson<ClientConfigurationResponse>("{}").variables);
}

TEST(ConfigurationRecordsTest, EnrolmentHistoryLayout) {
    // The second entry leaves out three optional members, which vanish from the text instead of
    // appearing as null. The date is carried as plain text and comes out unchanged.
    std::vector<ExperimentCohortReference> history{
        {"c1", "Blue", "e1", "Colours", "2024-03-05T14:07:09Z"},
        {"c2", std::nullopt, "e2", std::nullopt, std::nullopt},
    };
    EXPECT_EQ(JsonExtensions::ToJson(history),
              R"([{"cohortId":"c1","cohortName":"Blue","experimentId":"e1","experimentName":"Colours",)"
              R"("joinDate":"2024-03-05T14:07:09Z"},{"cohortId":"c2","experimentId":"e2"}])");
    // An empty list is still written, as brackets.
    EXPECT_EQ(JsonExtensions::ToJson(std::vector<ExperimentCohortReference>{}), "[]");
}

TEST(ConfigurationRecordsTest, EnvelopeTellsAResultFromItsAbsence) {
    // Pairs a response body with whether HasResult() should hold; the body is also the failure
    // message, so a failing case names itself.
    struct Case {
        const char* body;
        bool hasResult;
    };
    // A bool or number result at its default counts as none; a record counts once it is there.
    const Case asBool[] = {{R"({"result":true})", true}, {R"({"result":false})", false}, {"{}", false},
                           {R"({"result":null})", false}};
    // {"result":false} therefore looks the same as a body without a result, and a caller cannot
    // tell them apart through HasResult().
    for (const auto& c : asBool)
        EXPECT_EQ(JsonExtensions::FromJson<APIResponse<bool>>(c.body).HasResult(), c.hasResult) << c.body;
    // An empty object is enough for a record: it is the presence that counts, not the content.
    const Case asRecord[] = {{R"({"result":{}})", true}, {R"({"result":{"experiments":[]}})", true}, {"{}", false}};
    for (const auto& c : asRecord)
        EXPECT_EQ(JsonExtensions::FromJson<APIResponse<PreparedExperimentsResponse>>(c.body).HasResult(), c.hasResult)
            << c.body;

    const auto failed = JsonExtensions::FromJson<APIResponse<bool>>(
        R"({"error":{"errorCode":"NotFound","name":"NotFound","errorMessage":"no such"}})");
    ASSERT_TRUE(failed.Error());
    // Read from the name "NotFound"; the next check reads a code from a number.
    EXPECT_EQ(failed.Error()->errorCode, APIErrorCode::NotFound);
    EXPECT_EQ(failed.Error()->message, "no such");
    // The lowest 32-bit integer is the numeric value of NetworkError, and must survive parsing
    // without overflowing.
    EXPECT_EQ(JsonExtensions::FromJson<APIResponse<bool>>(R"({"error":{"errorCode":-2147483648}})").Error()->errorCode,
              APIErrorCode::NetworkError);
    // Writing uses the name of the code, never the number, and leaves out both the missing result
    // and the empty fourth field.
    EXPECT_EQ(JsonExtensions::ToJson(APIResponse<bool>::ErrorResponse({APIErrorCode::NetworkError, "n", "m", {}})),
              R"({"error":{"errorCode":"NetworkError","name":"n","errorMessage":"m"}})");
}

}  // namespace
