/*
 * Covers an enum converter for JSON, first called directly on tokens and then attached to one
 * member of a record. It takes texts only, either a member name in any letter case or a decimal
 * number, and answers the other tokens tried with one fixed JsonError message; as part of a record
 * it reads its member but leaves it out when writing.
 */
#include <gtest/gtest.h>

#include "foundation/core/GenericEnumConverter.h"
#include "foundation/core/JsonExtensions.h"

namespace JsonConverterTest {
enum class Suit { Club = 0, Diamond = 1, Heart = 2, Spade = 3 };
}
RUNTIME_ENUM_NAMES(JsonConverterTest::Suit, "Tarnwick.Spades.Suit", Club, Diamond, Heart, Spade)

namespace JsonConverterTest {

using Converter = Infrastructure::Utilities::General::GenericEnumConverter<Suit>;

struct Lead {
    Suit suit = Suit::Heart;
    int trick = 0;
};
RUNTIME_JSON_MEMBERS(Lead, (suit, "suit", Runtime::JsonWith(Converter{})), (trick, "trick"))

namespace {

using Runtime::OrderedJson;

TEST(JsonGenericEnumConverter, ReadsNamesInAnyCaseAndDecimalTexts) {
    const std::pair<const char*, Suit> cases[] = {
        {"spade", Suit::Spade}, {"SPADE", Suit::Spade}, {"Club", Suit::Club},
        {"2", Suit::Heart},     {"7", static_cast<Suit>(7)},  // a number without a member is still taken
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(Converter{}.Read(OrderedJson(text)), expected) << text;
}

TEST(JsonGenericEnumConverter, AnythingButAParsableTextRaisesTheFixedMessage) {
    // The number 3 is refused although a text such as "2" is taken, and "Spades" fails because the
    // member is named Spade.
    for (const auto& token : {OrderedJson(3), OrderedJson(nullptr), OrderedJson::object(), OrderedJson("Spades"),
                              OrderedJson("")}) {
        try {
            Converter{}.Read(token);
            ADD_FAILURE() << "no error for " << token.dump();
        } catch (const Runtime::JsonError& e) {
            EXPECT_STREQ(e.what(), "Unable to parse Suit from JSON.") << token.dump();
        }
    }
}

TEST(JsonGenericEnumConverter, InAMemberTableItWritesNothingAndReadsThroughTheConverter) {
    Lead lead;
    lead.suit = Suit::Spade;
    lead.trick = 4;
    // Spade is not the enum's default, so it is the converter and not the omission of defaults
    // that keeps suit out.
    EXPECT_EQ(JsonExtensions::ToJson(lead), R"({"trick":4})");

    EXPECT_EQ(JsonExtensions::FromJson<Lead>(R"({"suit":"diamond"})").suit, Suit::Diamond);
    // Missing: the type's default, as for every member read with the helper.
    EXPECT_EQ(JsonExtensions::FromJson<Lead>("{}").suit, Suit::Club);
    try {
        JsonExtensions::FromJson<Lead>(R"({"suit":3})");
        ADD_FAILURE();
    } catch (const Runtime::JsonError& e) {
        // Inside a record the message gains the name of the member it failed on.
        EXPECT_STREQ(e.what(), "suit: Unable to parse Suit from JSON.");
    }
}

}  // namespace
}  // namespace JsonConverterTest
