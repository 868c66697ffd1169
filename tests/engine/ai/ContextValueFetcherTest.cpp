/*
 * Checks how a ContextValueFetcher turns a key, a Context and a measure string into one whole
 * number. Most tests fill a table of rows, build a Context from each row and compare the fetched
 * number with the expected one. The key decides the path: "Card" measures a candidate against the
 * trick, "HandCards" measures a list, "HighCardAmountDiff" subtracts two entries, and other keys
 * measure whatever is stored. The fetcher shares a recording debug object with the fixture, so
 * tests can also check which requests were logged and which stayed silent. The last test covers
 * the modifiers applied after a value has been fetched.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AiTestSupport.h"
#include "engine/ai/ContextValueFetcher.h"
#include "engine/board/ISpadesPlayer.h"
#include "rules/cards/Card.h"

namespace {

using Tarnwick::Context;
using Tarnwick::Value;
using Tarnwick::Spades::Card;
using Tarnwick::Spades::ContextValueFetcher;
using Tarnwick::Spades::ISpadesPlayer;
using Tarnwick::Spades::Suit;

// The tables below use ranks from 2 to 15.
Card H(std::int32_t rank) { return Card(rank, Suit::Heart); }
Card S(std::int32_t rank) { return Card(rank, Suit::Spade); }
Card D(std::int32_t rank) { return Card(rank, Suit::Diamond); }
Card C(std::int32_t rank) { return Card(rank, Suit::Club); }

// Returns the interface pointer, so that is the type handed to the context under "player".
// TeamPlayer reports the same number as seat and as team.
std::shared_ptr<ISpadesPlayer> PlayerOfTeam(std::int32_t team) { return std::make_shared<AiTests::TeamPlayer>(team); }

// GoogleTest builds a new fixture for each test, so each one starts with an empty log and its
// counts of "log" entries are exact.
class ContextValueFetcherTest : public ::testing::Test {
protected:
    std::int64_t Measure(std::string_view key, const Context& context, std::string_view measure) {
        return fetcher.FetchValue(key, context, measure);
    }
    // Without a top card the "TopTrick" key is left out of the context altogether, which is how
    // the tables express leading a trick.
    std::int64_t MeasureCard(const Card& card, std::optional<Card> topTrick, std::string_view measure) {
        Context context{{"Card", card}};
        if (topTrick) context.Set("TopTrick", *topTrick);
        return Measure("Card", context, measure);
    }

    std::shared_ptr<AiTests::RecordingDebug> debug = std::make_shared<AiTests::RecordingDebug>();
    // Must stay declared after debug: members are initialized in declaration order, and this
    // initializer reads that pointer.
    ContextValueFetcher fetcher{debug};
};

TEST_F(ContextValueFetcherTest, CandidateCardAgainstTheCardWinningTheTrick) {
    struct Case {
        Card card;
        std::optional<Card> top;
        const char* measure;
        std::int64_t expected;
    };
    // The Far measures give the rank gap and the Close ones 10 minus the gap: 9 under 12 is 3 far
    // and 7 close, 13 over 12 is 1 far and 9 close. A gap of 11 still gives a closeness of 1, not
    // -1. The direction that does not apply gives 0, and equal ranks give 0 both ways. Half drops
    // the fraction, so 15 gives 7. Measure names are case-sensitive: "heart" is not recognized and
    // falls back to the rank, 9.
    const Case cases[] = {
        {H(9), H(12), "TopTrickCloseDown", 7},
        {H(9), H(12), "TopTrickFarDown", 3},
        {H(9), H(12), "TopTrickCloseUp", 0},
        {H(9), H(12), "TopTrickFarUp", 0},
        {H(9), H(12), "TrickMatch", 1},
        {H(9), H(12), "TopTrickSuit", 1},
        {H(13), H(12), "TopTrickCloseUp", 9},
        {H(13), H(12), "TopTrickFarUp", 1},
        {H(13), H(2), "TopTrickCloseUp", 1},
        {H(13), H(2), "TopTrickFarUp", 11},
        {H(12), H(12), "TopTrickCloseUp", 0},
        {H(12), H(12), "TopTrickCloseDown", 0},
        // A trump over a heart is not the same suit: every trick-relative measure gives 0.
        {S(14), H(13), "TopTrickSuit", 0},
        {S(14), H(13), "TrickMatch", 0},
        {S(14), H(13), "TopTrickFarUp", 0},
        {S(14), H(13), "TopTrickCloseUp", 0},
        {S(14), H(13), "TopTrickFarDown", 0},
        {S(14), H(13), "TopTrickCloseDown", 0},
        {S(14), H(13), "TrickMatchAlly", 0},
        {S(14), H(13), "TrickMatchOpponent", 0},
        // Leading the trick: nothing to match.
        {H(9), std::nullopt, "TrickMatch", 0},
        {H(9), std::nullopt, "TopTrickCloseUp", 0},
        // Measures of the card alone.
        {H(9), std::nullopt, "", 9},
        {H(9), std::nullopt, "Half", 4},
        {S(15), std::nullopt, "Half", 7},
        {H(9), std::nullopt, "Heart", 1},
        {H(9), std::nullopt, "Spade", 0},
        {D(3), std::nullopt, "Diamond", 1},
        {C(3), std::nullopt, "Club", 1},
        {H(9), std::nullopt, "heart", 9},
        {H(9), std::nullopt, "Haldrune", 9},
        {H(9), std::nullopt, "SuitStrength", 0},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, so the message has
    // to identify the row.
    for (const Case& c : cases)
        EXPECT_EQ(MeasureCard(c.card, c.top, c.measure), c.expected)
            << c.card.ToString() << " vs " << (c.top ? c.top->ToString() : "none") << " " << c.measure;

    // SuitStrength reads the context entry named after the candidate's suit plus "S". A spade
    // therefore takes 6 from "SpadeS" and ignores "HeartS"; in the table above no such entry
    // exists and the result is 0.
    EXPECT_EQ(Measure("Card", Context{{"Card", S(10)}, {"SpadeS", 6}, {"HeartS", 2}}, "SuitStrength"), 6);
}

// The seat is on team 0. The trick is led in hearts; "topCardTeam" is the team winning it so far.
TEST_F(ContextValueFetcherTest, TrickMeasuresCompareTheWinningTeamWithTheSeatsOwn) {
    struct Case {
        Card card;
        // Empty means the context has no "topCardTeam" at all, which is not the same as a team
        // that differs from the seat's.
        std::optional<std::int32_t> topCardTeam;
        bool withPlayer;
        const char* measure;
        std::int64_t expected;
    };
    const Case cases[] = {
        // The partner led: only hearts match for the ally.
        {H(3), 0, true, "TrickMatchAlly", 1},
        {C(3), 0, true, "TrickMatchAlly", 0},
        {H(3), 0, true, "TrickMatchOpponent", 0},
        {H(3), 1, true, "TrickMatchAlly", 0},
        {H(3), 1, true, "TrickMatchOpponent", 1},
        // No winner's team yet: every card of the suit matches either way.
        {H(3), std::nullopt, true, "TrickMatchAlly", 1},
        {H(3), std::nullopt, true, "TrickMatchOpponent", 1},
        // A winner's team but no seat to compare with.
        {H(3), 1, false, "TrickMatchAlly", 0},
        {H(3), 1, false, "TrickMatchOpponent", 0},
        // Who is winning does not depend on the candidate.
        {C(3), 0, true, "AllyWinningTrick", 1},
        {C(3), 0, true, "OpponentWinningTrick", 0},
        {C(3), 1, true, "AllyWinningTrick", 0},
        {C(3), 1, true, "OpponentWinningTrick", 1},
        {C(3), std::nullopt, true, "AllyWinningTrick", 0},
        {C(3), std::nullopt, true, "OpponentWinningTrick", 0},
        {C(3), 1, false, "OpponentWinningTrick", 0},
    };
    for (const Case& c : cases) {
        // The top card is a heart in every row, so a club candidate is always off suit.
        Context context{{"Card", c.card}, {"TopTrick", H(12)}};
        if (c.topCardTeam) context.Set("topCardTeam", *c.topCardTeam);
        // The seat is on team 0, so a "topCardTeam" of 0 is an ally and 1 is an opponent.
        if (c.withPlayer) context.Set("player", PlayerOfTeam(0));
        EXPECT_EQ(Measure("Card", context, c.measure), c.expected)
            << c.card.ToString() << " team " << c.topCardTeam.value_or(-1) << " player " << c.withPlayer << " "
            << c.measure;
    }
}

// A "Card" entry of the wrong type is treated like a missing one: the number 7 is not taken as a
// rank, and both calls add a log entry.
TEST_F(ContextValueFetcherTest, MissingCandidateCardIsLoggedAndMeasuresZero) {
    EXPECT_EQ(Measure("Card", Context{{"Amount", 3}}, ""), 0);
    EXPECT_EQ(Measure("Card", Context{{"Card", 7}}, ""), 0);
    // ASSERT stops the test here if the count is wrong, because the next lines index into the
    // list.
    ASSERT_EQ(debug->Of("log").size(), 2u);
    EXPECT_EQ(debug->Of("log")[0].text, "Context Fetcher lookin' for a 'Card' that the Move Context didn't have, key: Card");
    EXPECT_EQ(debug->Of("log")[0].category, "Conditions");
}

TEST_F(ContextValueFetcherTest, HandMeasures) {
    const std::vector<Card> faces{S(14), H(13), D(10), C(9)};
    struct Case {
        std::vector<Card> hand;
        const char* measure;
        std::int64_t expected;
    };
    // Ranks above 10 count as 10 here: the faces 14, 13, 10 and 9 total 10 + 10 + 10 + 9 = 39, and
    // the filter "10" finds three cards. A leading plus sign in a filter makes no difference.
    // SameSuit is the size of the largest suit group, three hearts here. Distance is the last rank
    // minus the first in hand order, so 2, 9, 5 gives 3, and it can be negative.
    const Case cases[] = {
        {faces, "", 4},
        {faces, "10", 3},
        {faces, "9", 1},
        {faces, "+9", 1},
        {faces, "2", 0},
        {faces, "Total", 39},
        {{H(2), H(5), S(13), D(4), H(7)}, "SameSuit", 3},
        {{}, "SameSuit", 0},
        {{H(2), C(9), D(5)}, "Distance", 3},
        {{H(9), C(2)}, "Distance", -7},
        {{H(9)}, "Distance", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Measure("HandCards", Context{{"HandCards", c.hand}}, c.measure), c.expected) << c.measure;

    // The candidate is read from "Card" in the same context. Two nines in the hand match its rank;
    // without a candidate the result is 0 and, unlike a fetch of "Card" itself, nothing is logged.
    const Context withCandidate{{"HandCards", std::vector<Card>{C(9), D(9), S(2)}}, {"Card", H(9)}};
    EXPECT_EQ(Measure("HandCards", withCandidate, "SameRankCard"), 2);
    EXPECT_EQ(Measure("HandCards", withCandidate, "SameRankCardPeg"), 2);
    EXPECT_EQ(Measure("HandCards", Context{{"HandCards", std::vector<Card>{C(9)}}}, "SameRankCard"), 0);
    EXPECT_TRUE(debug->Of("log").empty());

    // A measure that names no filter counts the cards and says so.
    EXPECT_EQ(Measure("HandCards", Context{{"HandCards", faces}}, "RunScore"), 4);
    // Counts on the log having been empty just before, so the single entry belongs to the RunScore
    // call.
    ASSERT_EQ(debug->Of("log").size(), 1u);
    EXPECT_EQ(debug->Of("log")[0].text, "Getting a filtered [RunScore] value for cards but filter unhandled");
    EXPECT_EQ(debug->Of("log")[0].category, "Conditions");

    // Anything but a card list under the key measures 0.
    EXPECT_EQ(Measure("HandCards", Context{}, ""), 0);
    EXPECT_EQ(Measure("HandCards", Context{{"HandCards", 5}}, ""), 0);
    EXPECT_EQ(Measure("HandCards", Context{{"HandCards", nullptr}}, ""), 0);
}

// If either number is missing the result is 0, not the other number or its negative.
TEST_F(ContextValueFetcherTest, HighCardAmountDiffNeedsBothNumbers) {
    EXPECT_EQ(Measure("HighCardAmountDiff", Context{{"HighCardCount", 3}, {"Amount", 5}}, ""), -2);
    EXPECT_EQ(Measure("HighCardAmountDiff", Context{{"HighCardCount", 3}}, ""), 0);
    EXPECT_EQ(Measure("HighCardAmountDiff", Context{{"Amount", 5}}, ""), 0);
}

// Any other key: what is stored there, as a number where it is one and as "present" otherwise.
TEST_F(ContextValueFetcherTest, OtherKeysMeasureTheStoredValue) {
    struct Case {
        const char* name;
        // An empty optional leaves the key out and measures 0, whereas a stored null counts as
        // present and measures 1.
        std::optional<Value> value;
        const char* measure;
        std::int64_t expected;
    };
    // Integers and floats are held to the 32-bit range, so 5,000,000,000 becomes 2,147,483,647.
    // Floats round halves to even: 2.5 gives 2 and 3.5 gives 4. A double is not read as a number,
    // so 2.7 only counts as present, and the text "12" is not parsed. A card is measured by rank
    // only under the key "Card"; here it gives 1 even with "Half". A card list is still measured
    // as a hand under any key.
    const Case cases[] = {
        {"absent", std::nullopt, "", 0},
        {"null", Value(nullptr), "", 1},
        {"int", Value(7), "Half", 7},
        {"int64", Value(std::int64_t{8}), "", 8},
        {"int64 beyond 32 bits", Value(std::int64_t{5'000'000'000}), "", std::numeric_limits<std::int32_t>::max()},
        {"largest int64", Value(std::numeric_limits<std::int64_t>::max()), "",
         std::numeric_limits<std::int32_t>::max()},
        {"smallest int64", Value(std::numeric_limits<std::int64_t>::min()), "",
         std::numeric_limits<std::int32_t>::min()},
        {"float beyond 32 bits", Value(3e9f), "", std::numeric_limits<std::int32_t>::max()},
        {"float below 32 bits", Value(-1e30f), "", std::numeric_limits<std::int32_t>::min()},
        {"float half down to even", Value(2.5f), "", 2},
        {"float half up to even", Value(3.5f), "", 4},
        {"negative float", Value(-2.5f), "", -2},
        {"float not a number", Value(std::numeric_limits<float>::quiet_NaN()), "", 0},
        {"double", Value(2.7), "", 1},
        {"true", Value(true), "", 1},
        {"false", Value(false), "", 0},
        {"text", Value("12"), "", 1},
        {"suit", Value(Suit::Spade), "", 1},
        {"card on the trick", Value(H(12)), "Half", 1},
        {"card list", Value(std::vector<Card>{H(2), H(3), S(4)}), "SameSuit", 2},
        {"player", Value(PlayerOfTeam(1)), "", 1},
    };
    for (const Case& c : cases) {
        Context context;
        if (c.value) context.Set("Fact", *c.value);
        EXPECT_EQ(Measure("Fact", context, c.measure), c.expected) << c.name;
    }
    // Unlike the rules' fetcher, a key the context lacks is never looked up elsewhere.
    EXPECT_EQ(Measure("inventory", Context{}, "hotHand"), 0);
    EXPECT_EQ(fetcher.FetchOutsideContext("magicNumber", "5"), 0);
}

TEST_F(ContextValueFetcherTest, ModifiedValues) {
    struct Case {
        float modifier;
        std::int64_t value;
        const char* type;
        std::int64_t expected;
    };
    // Multiply applies the full modifier and then cuts toward zero: 2.5 * 3 = 7.5 gives 7. Add and
    // subtract cut the modifier first: 5 + (-2.9) becomes 5 - 2 = 3, where cutting the sum 2.1
    // would give 2. Dividing by zero gives 0, and an addition past the largest 64-bit value stays
    // at that value. Only "Half" and "half" halve; "HALF", "Add" and "power" leave the value
    // unchanged.
    const Case cases[] = {
        {2.0f, 9, "", 9},         {0.0f, 9, "Half", 4},     {0.0f, -9, "half", -4},   {0.0f, 9, "HALF", 9},
        {2.5f, 3, "multiply", 7}, {-2.5f, 3, "multiply", -7}, {2.0f, 9, "divide", 4}, {0.0f, 9, "divide", 0},
        {2.9f, 5, "add", 7},      {-2.9f, 5, "add", 3},     {2.9f, 5, "subtract", 3}, {2.0f, 5, "Add", 5},
        {2.0f, 5, "power", 5},
        {2.0f, std::numeric_limits<std::int64_t>::max(), "add", std::numeric_limits<std::int64_t>::max()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fetcher.ModifiedValue(c.modifier, c.value, c.type), c.expected) << c.type << " " << c.value;

    const Context context{{"n", 9}};
    // No key: the number itself, toward zero.
    EXPECT_EQ(fetcher.FetchValue(7.9f, "", context, "", ""), 7);
    // With no key the number serves as both value and modifier, so 3 * 3 = 9. With the key "n"
    // below, the stored 9 is the value and 2 the modifier.
    EXPECT_EQ(fetcher.FetchValue(3.0f, "", context, "", "multiply"), 9);
    EXPECT_EQ(fetcher.FetchValue(2.0f, "n", context, "", "multiply"), 18);
    // Without a modifier type the measure names the modification (a plain number ignores the measure).
    EXPECT_EQ(fetcher.FetchValue(0.0f, "n", context, "Half", ""), 4);

    // The explicit type selects the 64-bit integer overload. The double default on the next line
    // comes back with its fraction intact.
    EXPECT_EQ(fetcher.FetchFromStaticKey("any", std::int64_t{12}), 12);
    EXPECT_EQ(fetcher.FetchFromStaticKey("any", 1.25), 1.25);
}

}  // namespace
