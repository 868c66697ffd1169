/*
 * Pins down how marked console actions are ordered and how typed numbers are parsed, without a
 * scene or services. The ordering tests build actions through one helper and compare them in both
 * directions, so the sign is checked as well as the equality. The parsing tests expect either the
 * whole text as a number or an empty optional.
 */
#include <gtest/gtest.h>

#include "devtools/console/DebugConsoleParse.h"
#include "devtools/console/GeneralDebugAttributes.h"

namespace {

using Tarnwick::Spades::DebugAction;
using Tarnwick::Spades::GeneralDebugAttributes;
using Tarnwick::Spades::GeneralDebugAttributesComparer;

DebugAction Marked(int position) {
    GeneralDebugAttributes marker("x");
    marker.Position = position;
    return {"x", "void x()", marker, {}};
}

TEST(GeneralDebugAttributes, OrderByPositionAndAnUnmarkedActionEqualsAnyOther) {
    EXPECT_EQ(GeneralDebugAttributesComparer::Compare(Marked(3), Marked(1)), 1);
    EXPECT_EQ(GeneralDebugAttributesComparer::Compare(Marked(1), Marked(3)), -1);
    EXPECT_EQ(GeneralDebugAttributesComparer::Compare(Marked(2), Marked(2)), 0);
    // Equality with an unmarked action is not transitive: Marked(1) and Marked(5) both equal this
    // one, yet differ from each other.
    const DebugAction plain{"plain", "void plain()", std::nullopt, {}};
    EXPECT_EQ(GeneralDebugAttributesComparer::Compare(plain, Marked(5)), 0);
    EXPECT_EQ(GeneralDebugAttributesComparer::Compare(Marked(5), plain), 0);
    // The caption constructor leaves the position at 0; the plain one puts the action last.
    EXPECT_EQ(GeneralDebugAttributes("caption").Position, 0);
    EXPECT_EQ(GeneralDebugAttributes().Position, 999);
    EXPECT_EQ((DebugAction{"Name", "", GeneralDebugAttributes(), {}}).Caption(), "Name");
    EXPECT_EQ((DebugAction{"Name", "", GeneralDebugAttributes("Shown"), {}}).Caption(), "Shown");
}

TEST(DebugConsoleParse, WholeTextsOnly) {
    using namespace Tarnwick::Spades::DebugConsoleParse;
    EXPECT_EQ(Int(" 30 "), 30);
    EXPECT_EQ(Int("-7"), -7);
    // The last text is all digits but too large for a 32-bit int, so overflow must yield no value
    // either.
    for (const char* bad : {"", "abc", "3x", "1.5", "99999999999"}) EXPECT_FALSE(Int(bad).has_value()) << bad;
    EXPECT_DOUBLE_EQ(*Real("1.5"), 1.5);
    EXPECT_DOUBLE_EQ(*Real(".60"), 0.6);
    for (const char* bad : {"", "fast", "0.5s"}) EXPECT_FALSE(Real(bad).has_value()) << bad;
}

}  // namespace
