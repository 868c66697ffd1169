/*
 * Checks how GUIDs are made, parsed, printed, compared and hashed. New values go through ToString
 * and Parse and must come back unchanged, while fixed texts show which forms the parser takes. The
 * tests share no fixture, and the one that seeds the process-wide random generator puts its state
 * back at the end.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <stdexcept>
#include <unordered_set>

#include "runtime/util/Guid.h"
#include "runtime/util/Random.h"

namespace {

using Runtime::Guid;

TEST(GuidTest, NewGuidsAreRandomVersion4InLowerCaseTextForm) {
    std::set<Guid> seen;
    for (int i = 0; i < 1000; ++i) {
        const Guid guid = Guid::NewGuid();
        const std::string text = guid.ToString();
        ASSERT_EQ(text.size(), 36u);
        for (std::size_t p = 0; p < text.size(); ++p) {
            // Groups of 8, 4, 4, 4 and 12 digits put the hyphens at 8, 13, 18 and 23 and make 36
            // characters in all.
            if (p == 8 || p == 13 || p == 18 || p == 23) {
                ASSERT_EQ(text[p], '-') << text;
            } else {
                ASSERT_TRUE((text[p] >= '0' && text[p] <= '9') || (text[p] >= 'a' && text[p] <= 'f')) << text;
            }
        }
        EXPECT_EQ(text[14], '4') << text;                            // version
        // The variant fixes the digit's top two bits to 10 and leaves two free, hence 8, 9, a or
        // b.
        EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos) << text;  // variant
        EXPECT_EQ(Guid::Parse(text), guid);
        seen.insert(guid);
    }
    EXPECT_EQ(seen.size(), 1000u);
}

TEST(GuidTest, DoesNotFollowTheSeededGameGenerator) {
    const auto saved = Runtime::Random::Shared().GetState();
    Runtime::Random::Shared().Seed(1234);
    const Guid first = Guid::NewGuid();
    // Seeding alike twice would give the same GUID again if NewGuid drew from this generator.
    Runtime::Random::Shared().Seed(1234);
    EXPECT_NE(Guid::NewGuid(), first);
    Runtime::Random::Shared().SetState(saved);
}

TEST(GuidTest, ParsesTheUsualTextForms) {
    // Bytes run in text order: 0x01, 0x23, 0x45, 0x67 print as 01234567, with no swapping in the
    // leading groups.
    const Guid expected = Guid(Guid::Bytes{0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef, 0xfe, 0xdc, 0xba, 0x98, 0x76,
                                           0x54, 0x32, 0x10});
    struct Case {
        const char* text;
        bool valid;
    };
    // Brackets are optional but must match. The refused text starting with 012345678- still has 36
    // characters, and the last one has 32 with its space, so length alone cannot decide.
    const Case cases[] = {
        {"01234567-89ab-cdef-fedc-ba9876543210", true},
        {"01234567-89AB-CDEF-FEDC-BA9876543210", true},
        {"{01234567-89ab-cdef-fedc-ba9876543210}", true},
        {"(01234567-89ab-cdef-fedc-ba9876543210)", true},
        {"0123456789abcdeffedcba9876543210", true},
        {"", false},
        {"01234567-89ab-cdef-fedc-ba987654321", false},
        {"01234567-89ab-cdef-fedc-ba98765432100", false},
        {"012345678-9ab-cdef-fedc-ba9876543210", false},
        {"01234567-89ab-cdef-fedc-ba987654321g", false},
        {"{01234567-89ab-cdef-fedc-ba9876543210)", false},
        {"01234567_89ab_cdef_fedc_ba9876543210", false},
        {"0123456789abcdeffedcba987654321 ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = Guid::TryParse(c.text);
        ASSERT_EQ(parsed.has_value(), c.valid);
        if (parsed) {
            EXPECT_EQ(*parsed, expected);
        }
    }
    EXPECT_EQ(expected.ToString(), "01234567-89ab-cdef-fedc-ba9876543210");
    EXPECT_THROW(Guid::Parse("not a guid"), std::invalid_argument);
}

TEST(GuidTest, EmptyEqualityAndHashing) {
    EXPECT_EQ(Guid::Empty.ToString(), "00000000-0000-0000-0000-000000000000");
    EXPECT_EQ(Guid(), Guid::Empty);
    EXPECT_EQ(Guid::Parse("00000000-0000-0000-0000-000000000000"), Guid::Empty);
    const Guid a = Guid::NewGuid();
    EXPECT_NE(a, Guid::Empty);
    // The parsed copy hashes and compares equal to a, so three entries collapse to two.
    std::unordered_set<Guid> set{a, Guid::Parse(a.ToString()), Guid::Empty};
    EXPECT_EQ(set.size(), 2u);
    EXPECT_EQ(std::hash<Guid>{}(a), std::hash<Guid>{}(Guid::Parse(a.ToString())));
}

}  // namespace
