/*
 * Pins down how Value stores, compares, prints and converts data, and how Context keeps such
 * values under text keys. The sample types provide an enum, records with and without a text form,
 * and classes for shared objects. Convert turns a refused conversion into nullopt, so that success
 * and failure can be compared in one line. The Context tests cover order, overwriting, removal,
 * copies and moves, one of them by replaying random steps against a plain list, and the last test
 * checks the key comparison byte by byte.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "foundation/core/Context.h"
#include "foundation/core/Value.h"
#include "runtime/util/Random.h"

namespace ValueTestTypes {
// Blue is 5 and not 2, so code that mixed up a member's position with its number would be noticed.
enum class Colour { Red = 0, Green = 1, Blue = 5 };

// Its ToString supplies the text of a stored value, as in "Named#3", but does not make the record
// convertible to a string.
struct Named {
    int id = 0;
    bool operator==(const Named&) const = default;
    std::string ToString() const { return "Named#" + std::to_string(id); }
};

// Has no ToString, so a stored value prints its type name instead.
struct Plain {
    int x = 0;
    bool operator==(const Plain&) const = default;
};

// legs can be written, which lets a test change it through a base pointer and see the change in
// the Dog.
struct Animal {
    virtual ~Animal() = default;
    int legs = 4;
};
struct Dog : Animal {};
struct Rock {};
}  // namespace ValueTestTypes
// Supplies the type name seen in error messages and the member names used when printing and
// parsing. A number without a member, such as 7, prints as digits.
RUNTIME_ENUM_NAMES(ValueTestTypes::Colour, "ValueTestTypes.Colour", Red, Green, Blue)

namespace {
using namespace ValueTestTypes;
using Runtime::DateTime;
using Runtime::DateTimeKind;
using Tarnwick::Context;
using Tarnwick::ConversionError;
using Tarnwick::Value;
using Tarnwick::ValueKind;

// nullopt means that TryConvert refused. A null that converts still counts as a value:
// Convert<std::string>(Value()) gives "" and not nullopt.
template <class T>
std::optional<T> Convert(const Value& value) {
    T out{};
    if (!value.TryConvert(out)) return std::nullopt;
    return out;
}

// Size alone does not decide when an exponent is used: 1e15 prints as "1E+15", while the larger
// 1234567890123456 is written out with its sixteen digits. Floats print the shortest text for
// their own precision, so 0.1f gives "0.1" and not the digits of its double neighbour. On the
// small side, 0.0001 stays plain and 0.00001 becomes "1E-05".
TEST(ValueTest, TextFormsFollowTheInvariantGeneralFormat) {
    const struct {
        Value value;
        std::string text;
    } cases[] = {
        {Value(), ""},
        {true, "True"},
        {false, "False"},
        {-5, "-5"},
        {std::int64_t{9000000000}, "9000000000"},
        {2.5f, "2.5"},
        {0.1f, "0.1"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.3333333333333333"},
        {100.0, "100"},
        {1e20, "1E+20"},
        {1e15, "1E+15"},
        {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1234567890123456"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {1.5e-7, "1.5E-07"},
        {1e7f, "1E+07"},
        {16777216.0f, "16777216"},
        {-0.0, "-0"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
        {"text", "text"},
        {Colour::Blue, "Blue"},
        {static_cast<Colour>(7), "7"},
        {Named{3}, "Named#3"},
        {Plain{1}, "ValueTestTypes.Plain"},
        {std::make_shared<Rock>(), "ValueTestTypes.Rock"},
        {std::vector<Plain>{}, "List<ValueTestTypes.Plain>"},
        {DateTime(2026, 12, 26, 4, 5, 30, DateTimeKind::Utc), "2026-12-26T04:05:30.0000000Z"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.ToString(), c.text) << c.value.StoredTypeName();
}

TEST(ValueTest, KeepsItsRunTimeType) {
    EXPECT_EQ(Value(5).Kind(), ValueKind::Int32);
    EXPECT_EQ(Value(std::int64_t{5}).Kind(), ValueKind::Int64);
    // An unsigned 32-bit number may exceed the int32 range, so it is stored as 64-bit whatever its
    // value. A 16-bit number always fits and becomes Int32.
    EXPECT_EQ(Value(5u).Kind(), ValueKind::Int64);
    EXPECT_EQ(Value(std::int16_t{5}).Kind(), ValueKind::Int32);
    EXPECT_EQ(Value(5.0f).Kind(), ValueKind::Float);
    EXPECT_EQ(Value(5.0).Kind(), ValueKind::Double);
    EXPECT_EQ(Value("5").Kind(), ValueKind::String);
    EXPECT_EQ(Value(static_cast<const char*>(nullptr)).Kind(), ValueKind::Null);
    // An empty pointer or optional leaves no trace of its type; it is stored as a plain null.
    EXPECT_EQ(Value(std::shared_ptr<Rock>()).Kind(), ValueKind::Null);
    EXPECT_EQ(Value(std::optional<int>()).Kind(), ValueKind::Null);
    EXPECT_EQ(Value(std::optional<int>(4)), Value(4));
    // The largest uint64 does not fit in int64, and the constructor throws instead of wrapping to
    // a negative number.
    EXPECT_THROW((void)Value(std::numeric_limits<std::uint64_t>::max()), std::overflow_error);
    // Equality never converts: the value fetcher treats 32- and 64-bit integers differently.
    EXPECT_NE(Value(1), Value(std::int64_t{1}));
    // The same holds for an enum and its number, although both sides here stand for 1.
    EXPECT_NE(Value(Colour::Green), Value(1));

    Value moved("payload");
    Value target = std::move(moved);
    EXPECT_TRUE(moved.IsNull());  // NOLINT: a moved-from value is a valid null, never a broken text
    EXPECT_EQ(target.ToString(), "payload");
}

// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Other fractions go to
// the nearest number, so -3.7 gives -4 where a plain cast would give -3.
TEST(ValueTest, NumbersConvertWithRoundingHalfToEvenAndRangeChecks) {
    EXPECT_EQ(Convert<std::int32_t>(2.5f), 2);
    EXPECT_EQ(Convert<std::int32_t>(3.5f), 4);
    EXPECT_EQ(Convert<std::int32_t>(-2.5), -2);
    EXPECT_EQ(Convert<std::int32_t>(2.4999), 2);
    EXPECT_EQ(Convert<std::int32_t>(-3.7), -4);
    EXPECT_EQ(Convert<std::int64_t>(5), 5);
    EXPECT_EQ(Convert<std::int32_t>(std::int64_t{-7}), -7);
    // 2^40 is past the 32-bit range but well within the 53 bits a double holds exactly.
    EXPECT_EQ(Convert<double>(std::int64_t{1} << 40), 1099511627776.0);
    EXPECT_EQ(Convert<float>(0.5), 0.5f);
    EXPECT_EQ(Convert<double>(true), 1.0);
    EXPECT_EQ(Convert<std::int32_t>(false), 0);
    EXPECT_EQ(Convert<std::int32_t>(Colour::Blue), 5);
    EXPECT_EQ(Convert<bool>(2), true);
    EXPECT_EQ(Convert<bool>(0.0), false);
    EXPECT_EQ(Convert<bool>(Colour::Red), false);

    EXPECT_EQ(Convert<std::int32_t>(std::int64_t{3000000000}), std::nullopt);
    // The range check has to look at the rounded number: this value lies halfway between
    // 2147483647, which is odd, and 2147483648, which is even but one above the int32 maximum.
    EXPECT_EQ(Convert<std::int32_t>(2147483647.5), std::nullopt);  // rounds to 2^31
    // Casting a double that is out of range, or NaN, to an integer is undefined in C++, so such
    // input has to be refused before the cast.
    EXPECT_EQ(Convert<std::int64_t>(1e19), std::nullopt);
    EXPECT_EQ(Convert<std::int32_t>(std::numeric_limits<double>::quiet_NaN()), std::nullopt);
    // A plain cast would wrap -1 to 255, the very value that the next line accepts as valid.
    EXPECT_EQ(Convert<std::uint8_t>(-1), std::nullopt);
    EXPECT_EQ(Convert<std::uint8_t>(255), std::uint8_t{255});
}

TEST(ValueTest, TextParsesAsNumberBoolOrDateTimeAndOthersWriteAsText) {
    EXPECT_EQ(Convert<std::int64_t>("12"), 12);
    // Blanks around the number and a single leading plus are accepted.
    EXPECT_EQ(Convert<std::int32_t>(" +7 "), 7);
    EXPECT_EQ(Convert<std::int32_t>("-12"), -12);
    EXPECT_EQ(Convert<double>("2.5"), 2.5);
    EXPECT_EQ(Convert<double>("-1e3"), -1000.0);
    EXPECT_EQ(Convert<float>("0.1"), 0.1f);
    EXPECT_EQ(Convert<bool>("true"), true);
    EXPECT_EQ(Convert<bool>(" FALSE "), false);
    EXPECT_EQ(Convert<DateTime>("2026-03-01T10:00:00Z"), DateTime(2026, 3, 1, 10, 0, 0, DateTimeKind::Utc));
    // Text is parsed strictly: "2.5" is refused although the number 2.5 would round to 2, and so
    // are trailing letters, a double sign, hex and a number too long for 64 bits.
    for (const char* bad : {"x", "", "2.5", "12abc", "+-3", "0x10", "99999999999999999999"})
        EXPECT_EQ(Convert<std::int32_t>(bad), std::nullopt) << bad;
    // A comma is accepted neither as a decimal sign nor as a group separator.
    EXPECT_EQ(Convert<double>("1,5"), std::nullopt);
    EXPECT_EQ(Convert<bool>("yes"), std::nullopt);
    // Numbers convert to bool, but the text "1" does not: text has to spell out true or false, in
    // upper or lower case.
    EXPECT_EQ(Convert<bool>("1"), std::nullopt);
    EXPECT_EQ(Convert<DateTime>("tomorrow"), std::nullopt);
    EXPECT_EQ(Convert<DateTime>(12), std::nullopt);

    EXPECT_EQ(Convert<std::string>(12), "12");
    EXPECT_EQ(Convert<std::string>(true), "True");
    EXPECT_EQ(Convert<std::string>(0.25), "0.25");
    EXPECT_EQ(Convert<std::string>(Colour::Green), "Green");
    // With no kind given there is no trailing Z, unlike the UTC date in the text-form test.
    EXPECT_EQ(Convert<std::string>(DateTime(2026, 1, 2)), "2026-01-02T00:00:00.0000000");
    // ToString on such a value still gives a text, but conversion refuses, so a record cannot slip
    // in where a string is expected.
    EXPECT_EQ(Convert<std::string>(Named{1}), std::nullopt);
    EXPECT_EQ(Convert<std::string>(std::make_shared<Rock>()), std::nullopt);
}

TEST(ValueTest, EnumTargetsConvertFromTheirOwnTypeOrTextOnly) {
    EXPECT_EQ(Convert<Colour>(Colour::Blue), Colour::Blue);
    EXPECT_EQ(Convert<Colour>("Green"), Colour::Green);
    // Digits are read as the member's number, not its position, so "5" is Blue.
    EXPECT_EQ(Convert<Colour>("5"), Colour::Blue);
    EXPECT_EQ(Convert<Colour>("green"), std::nullopt);  // member names are case-sensitive
    // Green is 1, yet the bare number is refused; a caller has to pass the enum or text.
    EXPECT_EQ(Convert<Colour>(1), std::nullopt);
    EXPECT_EQ(Convert<Colour>(Value()), std::nullopt);
}

TEST(ValueTest, RecordsAreCopiesAndConvertFromNothingButThemselves) {
    Named original{1};
    Value stored = original;
    // Changing the original after storing it must not reach the stored copy, which keeps id 1.
    original.id = 2;
    EXPECT_EQ(Convert<Named>(stored), Named{1});
    EXPECT_EQ(stored, Value(Named{1}));
    EXPECT_EQ(Convert<Named>(Plain{1}), std::nullopt);
    EXPECT_EQ(Convert<Named>("Named#1"), std::nullopt);
    EXPECT_EQ(Convert<Named>(Value()), std::nullopt);  // a record is a value type
    // A pointer to a record is not unwrapped into the record.
    EXPECT_EQ(Convert<Plain>(std::make_shared<Plain>()), std::nullopt);

    std::vector<Named> list{{1}, {2}};
    EXPECT_EQ(Convert<std::vector<Named>>(list), list);
    EXPECT_EQ(Convert<std::vector<Named>>(Value()), std::vector<Named>{});  // a list is a reference
}

TEST(ValueTest, ObjectsAreSharedAndReadAsTheirOwnOrABaseType) {
    auto dog = std::make_shared<Dog>();
    Value stored = dog;

    std::shared_ptr<Dog> asDog;
    ASSERT_TRUE(stored.TryConvert(asDog));
    EXPECT_EQ(asDog, dog);
    std::shared_ptr<Animal> asAnimal;
    ASSERT_TRUE(stored.TryConvert(asAnimal));
    // The write goes through the base pointer and shows up in dog, which proves that both refer to
    // one object and not a copy.
    asAnimal->legs = 3;
    EXPECT_EQ(dog->legs, 3);
    // Is asks for the exact stored type, while TryConvert above also accepted the base type.
    EXPECT_TRUE(stored.Is<std::shared_ptr<Dog>>());
    EXPECT_FALSE(stored.Is<std::shared_ptr<Animal>>());

    std::shared_ptr<Rock> asRock;
    EXPECT_FALSE(stored.TryConvert(asRock));
    EXPECT_FALSE(Value(std::make_shared<Animal>()).TryConvert(asDog));  // no downcasts
    EXPECT_FALSE(Value(std::shared_ptr<const Dog>(dog)).TryConvert(asDog));  // nor away from const
    std::shared_ptr<const Animal> asConstAnimal;
    // Moving to a base type and keeping const are both allowed in one step.
    EXPECT_TRUE(Value(std::shared_ptr<const Dog>(dog)).TryConvert(asConstAnimal));

    // The pointer read back keeps the object alive on its own.
    std::weak_ptr<Dog> watch = dog;
    // Everything except asAnimal lets go of the object here, so it must live until that last
    // pointer is reset.
    dog.reset();
    stored = Value();
    asDog.reset();
    asConstAnimal.reset();
    EXPECT_FALSE(watch.expired());
    asAnimal.reset();
    EXPECT_TRUE(watch.expired());

    // Starts out non-null, so the check below shows that a null value really overwrites the
    // target.
    std::shared_ptr<Dog> fromNull = std::make_shared<Dog>();
    EXPECT_TRUE(Value().TryConvert(fromNull));
    EXPECT_EQ(fromNull, nullptr);
    EXPECT_FALSE(Value(5).TryConvert(fromNull));
}

TEST(ValueTest, NullConvertsToReferencesAndFailsForValueTypes) {
    // A string is treated as a reference here, so null is accepted and becomes an empty text; the
    // value types below refuse it.
    EXPECT_EQ(Convert<std::string>(Value()), "");
    EXPECT_EQ(Convert<std::int32_t>(Value()), std::nullopt);
    EXPECT_EQ(Convert<bool>(Value()), std::nullopt);
    EXPECT_EQ(Convert<double>(Value()), std::nullopt);
    EXPECT_EQ(Convert<DateTime>(Value()), std::nullopt);
}

TEST(ValueTest, TryGetAsThrowsTheStandardMessageForAPresentValueThatDoesNotConvert) {
    Context context{{"k", "x"}, {"n", nullptr}, {"c", Named{4}}, {"e", "green"}};
    // Runs the read and returns the error text. A read that does not throw gives "no error", which
    // then fails the comparison.
    auto messageOf = [&](auto read) -> std::string {
        try {
            read();
        } catch (const ConversionError& error) {
            return error.what();
        }
        return "no error";
    };
    std::int64_t number = 99;
    EXPECT_EQ(messageOf([&] { context.TryGetAs("k", number); }), "TryGetAs key [k] expected [int64] got a [x]");
    // The target held 99 before the call: it is set back to its default even though the read
    // throws.
    EXPECT_EQ(number, 0);
    std::int32_t small = 0;
    // A null value prints as nothing, which leaves the last brackets empty.
    EXPECT_EQ(messageOf([&] { context.TryGetAs("n", small); }), "TryGetAs key [n] expected [int32] got a []");
    Colour colour{};
    EXPECT_EQ(messageOf([&] { context.TryGetAs("e", colour); }),
              "TryGetAs key [e] expected [ValueTestTypes.Colour] got a [green]");
    Plain plain;
    EXPECT_EQ(messageOf([&] { context.TryGetAs("c", plain); }),
              "TryGetAs key [c] expected [ValueTestTypes.Plain] got a [Named#4]");
    // ConvertTo gives the same message; its argument supplies the key named in it.
    EXPECT_EQ(messageOf([&] { (void)context.Get("c").ConvertTo<double>("c"); }),
              "TryGetAs key [c] expected [double] got a [Named#4]");

    number = 99;
    // An absent key is not an error: the call returns false and still clears the target from 99 to
    // 0.
    EXPECT_FALSE(context.TryGetAs("absent", number));
    EXPECT_EQ(number, 0);
    std::string text = "old";
    // A key that is present with null counts as found when the target can take null.
    EXPECT_TRUE(context.TryGetAs("n", text));
    EXPECT_EQ(text, "");
}

// The order starts as b, a, c. Overwriting a keeps its place, while b is removed and set again and
// so moves to the end, giving a, c, b.
TEST(ContextTest, KeepsInsertionOrderAndOverwritesInPlace) {
    Context context;
    context.Set("b", 1);
    context.Set("a", 2);
    context.Set("c", 3);
    context.Set("a", "two");
    ASSERT_TRUE(context.Remove("b"));
    EXPECT_FALSE(context.Remove("b"));
    context.Set("b", 4);

    std::vector<std::string> keys;
    for (const auto& [key, value] : context) keys.push_back(key + "=" + value.ToString());
    EXPECT_EQ(keys, (std::vector<std::string>{"a=two", "c=3", "b=4"}));
    EXPECT_TRUE(context.Contains("a"));
    EXPECT_FALSE(context.Contains("A"));  // exact, case-sensitive keys
    // Add refuses a key that exists, where Set would overwrite it.
    EXPECT_THROW(context.Add("a", 1), std::invalid_argument);
    EXPECT_THROW(context.Get("missing"), std::out_of_range);
    // When a key is repeated in the initial list, the last value wins.
    EXPECT_EQ(Context({{"x", 1}, {"x", 2}}).Get("x"), Value(2));
}

TEST(ContextTest, LargeContextsStayConsistentThroughTheirIndex) {
    // Past the size where lookups switch to a hash index: every write must keep it right.
    Context context;
    for (int i = 0; i < 100; ++i) context.Set("key" + std::to_string(i), i);
    // Removes key0, key3 and so on up to key99, which is 34 of the 100 keys. key4 and key5 stay,
    // and the writes below then go to a table with gaps closed in it.
    for (int i = 0; i < 100; i += 3) ASSERT_TRUE(context.Remove("key" + std::to_string(i)));
    context.Set("key5", "five");
    context.Set("late", 100);

    // Both objects are checked the same way, so a copy has to answer lookups from its own entries.
    Context copy = context;
    for (const Context* c : {&context, &copy}) {
        std::int32_t value = -1;
        EXPECT_FALSE(c->TryGetAs("key3", value));
        EXPECT_TRUE(c->TryGetAs("key4", value));
        EXPECT_EQ(value, 4);
        EXPECT_TRUE(c->TryGetAs("late", value));
        EXPECT_EQ(value, 100);
        EXPECT_EQ(c->Get("key5").ToString(), "five");
        std::size_t position = 0;
        for (const auto& [key, stored] : *c) {
            // Compares addresses, not values: Find must point at the entry inside this very
            // context. In the copy, a pointer into the original would fail here.
            ASSERT_EQ(c->Find(key), &stored) << key;
            ++position;
        }
        EXPECT_EQ(position, c->Size());
    }
    // Back under the size of the index: the small table answers again.
    for (int i = 1; i < 100; i += 3) ASSERT_TRUE(context.Remove("key" + std::to_string(i)));
    // The second round removed 33 more keys, so 34 entries are left: key2, key5 and so on up to
    // key98, plus "late".
    EXPECT_TRUE(context.Contains("key5"));
    EXPECT_TRUE(context.Contains("late"));
    EXPECT_FALSE(context.Contains("key4"));
    context.Clear();
    EXPECT_FALSE(context.Contains("key5"));
    // A key that was removed before the Clear can be set again, and the size of 1 shows that
    // nothing old came back with it.
    context.Set("key4", 1);
    EXPECT_EQ(context.Size(), 1u);
}

TEST(ContextTest, ReusedSlotsAndMovesAgreeWithAPlainMap) {
    // Cleared contexts keep their slots for the next event's keys; whatever the order of the keys,
    // the context must read as a fresh one would. Checked against an ordered list of pairs.
    const std::vector<std::string> keys{"round", "player", "card", "trick", "topCardBidDistance", "a", "ab",
                                        "roundX", "trickCount", "trueTrickCount", "", "teamBid", "teamTricks"};
    // The fixed seed repeats the same steps on each run, so the step number in a failure message
    // can be reproduced.
    Runtime::Random random(7);
    Context context;
    std::vector<std::pair<std::string, int>> model;
    for (int step = 0; step < 4000; ++step) {
        const std::string& key = keys[random.Below(keys.size())];
        // 0 clears, 1 removes and 2 moves; any other number writes, so the context keeps filling
        // up between clears.
        const int action = random.Range(0, 10);
        if (action == 0) {
            context.Clear();
            model.clear();
        } else if (action == 1) {
            const auto at = std::find_if(model.begin(), model.end(), [&](const auto& e) { return e.first == key; });
            // The model is searched before it is changed, because Remove has to report whether the
            // key was there.
            ASSERT_EQ(context.Remove(key), at != model.end());
            if (at != model.end()) model.erase(at);
        } else if (action == 2) {
            // The contents are moved out and then copied back, since moved is a named object. This
            // checks that a moved-from context is empty and can be assigned again.
            Context moved = std::move(context);
            EXPECT_TRUE(context.Empty());
            context = moved;
        } else {
            context.Set(key, step);
            const auto at = std::find_if(model.begin(), model.end(), [&](const auto& e) { return e.first == key; });
            if (at != model.end())
                at->second = step;
            else
                model.emplace_back(key, step);
        }
        // These checks are fatal because a first mismatch would make the later steps meaningless.
        // Equal sizes also keep the model[position] reads below within bounds.
        ASSERT_EQ(context.Size(), model.size());
        std::size_t position = 0;
        for (const auto& [storedKey, value] : context) {
            ASSERT_EQ(storedKey, model[position].first);
            ASSERT_EQ(value, Value(model[position].second));
            ++position;
        }
        // Also asks for keys that should be absent, which the walk above cannot do: a leftover
        // slot that still answered would show up here. The list holds an empty key and keys that
        // begin with another one, such as "trick" and "trickCount".
        for (const std::string& probe : keys) {
            const bool expected = std::any_of(model.begin(), model.end(), [&](const auto& e) { return e.first == probe; });
            ASSERT_EQ(context.Contains(probe), expected) << probe << " at step " << step;
        }
    }
}

TEST(ContextTest, KeysDifferingInAnySingleByteAreDifferentKeys) {
    // The short-key comparison loads overlapping words: every length and every position must count.
    for (std::size_t size = 0; size <= 24; ++size) {
        const std::string key(size, 'k');
        EXPECT_TRUE(Tarnwick::SameKey(key, std::string(size, 'k')));
        // Same bytes but one longer, so a comparison that ignored the length would wrongly match.
        EXPECT_FALSE(Tarnwick::SameKey(key, std::string(size + 1, 'k')));
        // Changes one position at a time. For size 0 the loop does not run, and only the two
        // length checks above apply.
        for (std::size_t at = 0; at < size; ++at) {
            std::string other = key;
            other[at] = 'x';
            EXPECT_FALSE(Tarnwick::SameKey(key, other)) << size << " " << at;
            // Repeats the check through a real lookup, so a Context that compared keys in some
            // other way would be caught as well.
            Context context{{key, 1}};
            EXPECT_FALSE(context.Contains(other)) << size << " " << at;
            EXPECT_TRUE(context.Contains(key));
        }
    }
}

}  // namespace
