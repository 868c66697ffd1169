/*
 * Checks the DataExtensions helpers that fill placeholders in a text from a context of named
 * values, print values in a short form, hash strings and edit maps. The fill tests turn on one
 * distinction: a missing value leaves a visible trace in the text, while a value of the wrong type
 * throws and yields no text. The teamMissedBid placeholder can also read the shared IUIHelper
 * instance, so its test installs a stub and removes it again.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "rules/cards/Card.h"
#include "rules/values/DataExtensions.h"
#include "table/IUIHelper.h"

namespace {
using Tarnwick::Context;
using Tarnwick::ContextArray;
using Tarnwick::ContextPtr;
using Tarnwick::ConversionError;
using Tarnwick::DataExtensions;
using Tarnwick::MakeContext;
using Tarnwick::Value;
using Tarnwick::Spades::Card;
using Tarnwick::Spades::Suit;

// Seats 1 to 3 each bid 9 and win 0, so a missed bid taken from the wrong seat would show as 9,
// and one summed over the table would be far off the small figure expected of seat zero.
ContextPtr ScoresOfSeatZero(std::initializer_list<Context::Entry> seatZero) {
    auto seats = std::make_shared<ContextArray>();
    seats->push_back(MakeContext(seatZero));
    for (int seat = 1; seat < 4; ++seat) seats->push_back(MakeContext({{"bid", 9}, {"tricksWon", 0}}));
    return MakeContext({{"scoreContextBySeat", seats}});
}

TEST(DataExtensionsTest, ReplaceContextTarnwicksFillsSimpleAndComplexPlaceholders) {
    // Holds the edge values next to the plain ones: a null, which fills as empty text, a rank of
    // 16, which has no name, and an entry whose own text is a placeholder.
    const Context context{
        {"name", "Ann"},
        {"n", 5},
        {"a", std::int64_t{3}},
        {"b", 4},
        {"flag", true},
        {"ratio", 2.5f},
        {"nothing", nullptr},
        {"suit", Suit::Heart},
        {"card", Card(10, Suit::Spade)},
        {"queen", Card(12, Suit::Heart)},
        {"super", Card(15, Suit::Spade)},
        {"odd", Card(16, Suit::Club)},
        {"trick", std::vector<Card>{Card(14, Suit::Club), Card(2, Suit::Diamond)}},
        {"emptyTrick", std::vector<Card>{}},
        {"first", "{second}"},
        {"second", "2"},
    };
    // A simple placeholder without a value stays as written, while one with an operation turns
    // into a "couldn't fetch" text. Trick forms read the first card, so clubs 14 before diamonds 2
    // gives 14, Club and (Ca). Replacement follows the order of the text, not of the context:
    // "{first}|{second}" becomes "{second}|{second}" and then "2|2", but "{second}|{first}"
    // becomes "2|{first}" and then "2|{second}".
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"Hello {name}", "Hello Ann"},
        {"Hello {missing}", "Hello {missing}"},
        {"a{line}b", "a\nb"},
        {"{}", "{}"},
        {"a { b", "a { b"},
        {"a } b", "a } b"},
        {"{{name}}", "{Ann}"},
        {"{n}{n} {n}", "55 5"},
        {"{flag} {ratio} {suit} [{nothing}]", "True 2.5 Heart []"},
        {"{card;Card;Suit}", "Spade"},
        {"{card;Card;SuitIcon}", "<size=45><sprite=25></size>"},
        {"{card;Card;Rank}", "10"},
        {"{card;Card}", "(S10)"},
        {"{queen;Card;Colour}", "(Hq)"},
        {"{super>Card}", "(Sx)"},
        {"{odd;Card}", "(CImpossible?)"},
        {"{missing;Card}", "(couldn't fetch missing;Card)"},
        {"{trick>Trick>Rank}", "14"},
        {"{trick;Trick;Suit}", "Club"},
        {"{trick;Trick}", "(Ca)"},
        {"{emptyTrick;Trick}", "(couldn't fetch emptyTrick;Trick)"},
        {"{a;Add;b}", "7"},
        {"{a;Subtract;b}", "-1"},
        {"{n;Subtract}", "(couldn't fetch n;Subtract)"},
        {"{a;Add;missing}", "(couldn't fetch a;Add;missing)"},
        {"{a;Add>b}", "(couldn't fetch a;Add>b)"},  // ';' wins over '>'
        {"{a>Add>b>extra}", "7"},
        {"{x;Foo}", "(couldn't fetch x;Foo)"},
        {"{other;Special}", "(couldn't fetch other;Special)"},
        // A replacement that holds a placeholder mapped later is filled too; one mapped earlier is not.
        {"{first}|{second}", "2|2"},
        {"{second}|{first}", "2|{second}"},
    };
    for (const auto& c : cases) EXPECT_EQ(DataExtensions::ReplaceContextTarnwicks(c.text, context), c.expected) << c.text;

    // The built-in line break gives way to a context entry of the same name.
    EXPECT_EQ(DataExtensions::ReplaceContextTarnwicks("{line}", Context{{"line", "own"}}), "own");
    EXPECT_EQ(DataExtensions::ReplaceContextTarnwicks("", context), "");
}

TEST(DataExtensionsTest, APresentValueOfTheWrongTypeFailsTheWholeFill) {
    const Context context{{"name", "Ann"}, {"n", 5}, {"nullCard", nullptr}};
    // Caught by hand because the message matters: it names the key, the expected type and the
    // value found.
    try {
        DataExtensions::ReplaceContextTarnwicks("Hi {name;Card;Suit}", context);
        FAIL() << "no error";
    } catch (const ConversionError& error) {
        EXPECT_STREQ(error.what(), "TryGetAs key [name] expected [Tarnwick.Spades.Card] got a [Ann]");
    }
    EXPECT_THROW(DataExtensions::ReplaceContextTarnwicks("{n;Trick}", context), ConversionError);
    EXPECT_THROW(DataExtensions::ReplaceContextTarnwicks("{name;Add;n}", context), ConversionError);
    // A null under an existing key counts as a wrong type here, not as a missing value, although a
    // simple placeholder fills it with empty text.
    EXPECT_THROW(DataExtensions::ReplaceContextTarnwicks("{nullCard;Card}", context), ConversionError);
}

class StubUIHelper final : public Tarnwick::Spades::IUIHelper {
public:
    // The figures 5 and 2 give the 3 that the test expects from the table.
    Tarnwick::Spades::TeamData playerTeamData() const override { return {5, 2}; }
};

TEST(DataExtensionsTest, TeamMissedBidReadsSeatZerosScoresOrElseTheTable) {
    EXPECT_EQ(DataExtensions::ReplaceContextTarnwicks("{teamMissedBid;Special}",
                                                      *ScoresOfSeatZero({{"bid", 4}, {"tricksWon", 1}})),
              "3");
    // Seat scores without tricksWon do not fall back to the table; the placeholder is reported as
    // not fetched. The empty seat list below ends the same way, since its key is present.
    EXPECT_EQ(DataExtensions::ReplaceContextTarnwicks("{teamMissedBid;Special}", *ScoresOfSeatZero({{"bid", 4}})),
              "(couldn't fetch teamMissedBid;Special)");
    const Context emptySeats{{"scoreContextBySeat", std::make_shared<ContextArray>()}};
    EXPECT_EQ(DataExtensions::ReplaceContextTarnwicks("{teamMissedBid;Special}", emptySeats),
              "(couldn't fetch teamMissedBid;Special)");

    // No per-seat scores in the event: the table's figures, or a team with nothing when no table runs.
    EXPECT_EQ(DataExtensions::ReplaceContextTarnwicks("{teamMissedBid;Special}", Context{}), "0");
    Tarnwick::Spades::IUIHelper::SetInstance(std::make_shared<StubUIHelper>());
    EXPECT_EQ(DataExtensions::ReplaceContextTarnwicks("{teamMissedBid;Special}", Context{}), "3");
    // The instance is shared by the whole process, so it is cleared for later tests; the 0 that
    // follows also shows that the stub's figures were not kept.
    Tarnwick::Spades::IUIHelper::SetInstance(nullptr);
    EXPECT_EQ(DataExtensions::ReplaceContextTarnwicks("{teamMissedBid;Special}", Context{}), "0");
}

TEST(DataExtensionsTest, ToHashIsTheFirstFourMd5BytesLittleEndian) {
    // The MD5 of "abc" begins with the bytes 90 01 50 98, which read little-endian as 0x98500190,
    // or 2555380112; as a signed 32-bit number that is 2555380112 - 4294967296 = -1739587184.
    EXPECT_EQ(DataExtensions::ToHash("abc"), -1739587184);
    EXPECT_EQ(DataExtensions::ToHash(""), -645128748);
    EXPECT_NE(DataExtensions::ToHash("Abc"), DataExtensions::ToHash("abc"));
}

TEST(DataExtensionsTest, HashesAndFillsFromManyThreadsAtOnceShareNothing) {
    // Table parsing and analytics parameters run these on workers; shared working objects would mix
    // one thread's text into another's result.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // Takes t by value because the loop goes on changing it while the thread runs; wrong may
        // be taken by reference because the threads are joined before it goes out of scope.
        threads.emplace_back([t, &wrong] {
            const Context context{{"who", "thread" + std::to_string(t)}, {"n", t}};
            const std::string text = "key" + std::to_string(t);
            const std::int32_t hash = DataExtensions::ToHash(text);
            const std::string expected = "thread" + std::to_string(t) + " has " + std::to_string(t);
            for (int i = 0; i < 2000; ++i) {
                if (DataExtensions::ToHash(text) != hash) ++wrong;
                if (DataExtensions::ReplaceContextTarnwicks("{who} has {n}", context) != expected) ++wrong;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(DataExtensionsTest, DictionaryHelpers) {
    std::map<std::string, std::int32_t> counts{{"present", 4}};
    DataExtensions::IncrementOrSet(counts, std::string("present"), 3);
    DataExtensions::IncrementOrSet(counts, std::string("absent"), 3);
    EXPECT_EQ(counts, (std::map<std::string, std::int32_t>{{"present", 7}, {"absent", 3}}));

    Context context{{"a", 1}, {"b", 2}, {"c", 3}};
    // A key that isn't in the context is skipped without an error, so b alone is left.
    DataExtensions::RemoveKeys(context, std::vector<std::string>{"a", "missing", "c"});
    EXPECT_EQ(DataExtensions::ToSmallString(context), " [b]2");

    auto shared = std::make_shared<std::vector<int>>();
    const Context source{{"x", 1}, {"obj", shared}, {"none", nullptr}};
    Context target{{"x", "old"}, {"keep", true}};
    // The existing x is overwritten in its place, keep survives, and the new keys follow in the
    // order of the source, the null among them.
    DataExtensions::ShallowCopyTo(source, target);
    EXPECT_EQ(DataExtensions::ToSmallString(target), " [x]1 [keep]True [obj]List<int32> [none]");
    std::shared_ptr<std::vector<int>> copied;
    ASSERT_TRUE(DataExtensions::TryGetAs(target, "obj", copied));
    // Comparing the pointers shows that the copy is shallow: both contexts refer to the same
    // vector.
    EXPECT_EQ(copied, shared);
}

TEST(DataExtensionsTest, SmallTextsOfItemRowsAndItems) {
    Tarnwick::InventoryItemData coins;
    coins.type = "coins";
    coins.value = 250.0f;
    Tarnwick::InventoryItemData scored = coins;
    scored.type = "gems";
    scored.value = 2.5f;
    scored.valueContextKey = "tricksWon";
    scored.valueContextMeasure = "abs";
    // A row with a context key adds the key, the measure and a third field after its value; the
    // third is unset here, which leaves the trailing comma.
    EXPECT_EQ(DataExtensions::ToSmallString(std::vector{coins, scored}), "(coins[250], gems[2.5:tricksWon,abs,])");
    EXPECT_EQ(DataExtensions::ToSmallString(std::vector<Tarnwick::InventoryItemData>{}), "()");

    const std::vector<Tarnwick::InventoryItem> items{{"coins", 250}, {"gems", 5}, {"debt", -3}};
    EXPECT_EQ(DataExtensions::ToSmallString(items), "([coins]250, [gems]5, [debt]-3)");
    EXPECT_EQ(DataExtensions::ToSmallString(std::vector<Tarnwick::InventoryItem>{}), "()");
}

}  // namespace
