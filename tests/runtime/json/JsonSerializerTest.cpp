/*
 * Checks the JSON serializer by writing small records to exact text and by reading text back into
 * them. Each record lists its members in a RUNTIME_JSON_MEMBERS table, which fixes the JSON names,
 * the writing order and, for some members, a declared default or converter. The Game profile
 * leaves out members at their default and resets missing ones to it; Plain writes such members too
 * and keeps what the constructor set. Later tests cover error paths, the nesting limit and log
 * reports, whose expected texts quote the record type names and their namespace, so renaming a
 * record changes them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "runtime/json/JsonSerializer.h"
#include "tests/runtime/core/LogCapture.h"

namespace JsonTestRecords {

// Dev has to stay at zero, since the zero value is what Game leaves out and restores for a missing
// member. Live has to stay at 1, which the tests read and write as a number.
enum class BackendEnvironment { Dev = 0, Live = 1 };
// Int is zero and so never appears in Game text. The eight-bit underlying type can also hold
// numbers without an enumerator, which the test with 9 relies on.
enum class VariableType : std::uint8_t { Int = 0, Float = 1, Bool = 2, String = 3, Json = 4 };

}  // namespace JsonTestRecords

// The quoted type name is what error messages show, and the listed names are what Game writes, so
// both are part of the expected texts.
RUNTIME_ENUM_NAMES(JsonTestRecords::BackendEnvironment, "Tarnwick.BackendEnvironment", Dev, Live)
RUNTIME_ENUM_NAMES(JsonTestRecords::VariableType, "Tarnwick.VariableType", Int, Float, Bool, String, Json)

namespace JsonTestRecords {

// The constructor deliberately sets non-default values: the Game profile must not keep them.
struct Flags {
    // The table declares no default for this member, so a missing count becomes 0 under Game, not
    // 7. The 7 survives only when a null is skipped or when Plain finds no count.
    int count = 7;
    bool enabled = true;
    std::optional<std::string> note = "constructed";
    BackendEnvironment environment = BackendEnvironment::Live;
};
RUNTIME_JSON_MEMBERS(Flags, (count, "count"), (enabled, "enabled"), (note, "note"), (environment, "environment"))

struct Variable {
    std::string name;
    // None and an empty text are different states: Game leaves none out but writes "" for the
    // empty text.
    std::optional<std::string> resolvedHash;
    VariableType type = VariableType::Int;
    // Holds any JSON value, whatever the type member says. A default one is null, which Game
    // leaves out.
    Runtime::OrderedJson value;
    bool operator==(const Variable&) const = default;
};
RUNTIME_JSON_MEMBERS(Variable, (name, "name"), (resolvedHash, "resolvedHash"), (type, "type"), (value, "value"))

struct Point {
    // Neither coordinate has a declared default, so zero is left out under Game: {0.1, 0} becomes
    // {"x":0.1}.
    float x = 0;
    float y = 0;
    bool operator==(const Point&) const = default;
};
RUNTIME_JSON_MEMBERS(Point, (x, "x"), (y, "y"))

struct Configuration {
    std::vector<Variable> variables;
    std::optional<std::vector<std::string>> joinedExperiments;
    std::map<std::string, int> hashes;
    // An unordered map has no fixed iteration order, yet the tests expect its keys sorted in the
    // text, "bottom" before "top".
    std::unordered_map<std::string, Point> anchors;
    std::set<std::string> tags;
    Point origin;
    std::shared_ptr<Point> target;
    // The unique_ptr makes the whole record move-only, so a test that needs two equal records has
    // to build both.
    std::unique_ptr<Point> spare;
    std::int64_t big = 0;
    std::uint8_t small = 0;
    double ratio = 0;
    // This initial value and the default declared in the table below have to agree. If they
    // differed, a freshly constructed record would write its title under Game.
    std::string title = "untitled";
    int retries = 3;

    // Written by hand because a defaulted comparison would compare the two pointers by address,
    // and a record read back owns new points. A member added to the record has to be added here
    // too, or the round trip test will not notice its loss.
    bool operator==(const Configuration& o) const {
        // Two nulls are equal, a null and a point are not, and two points are compared by value.
        auto samePtr = [](const auto& a, const auto& b) { return (!a && !b) || (a && b && *a == *b); };
        return variables == o.variables && joinedExperiments == o.joinedExperiments && hashes == o.hashes &&
               anchors == o.anchors && tags == o.tags && origin == o.origin && samePtr(target, o.target) &&
               samePtr(spare, o.spare) && big == o.big && small == o.small && ratio == o.ratio && title == o.title &&
               retries == o.retries;
    }
};
// The third entry of title and retries is their declared default, which Game uses in place of the
// empty text and 0.
RUNTIME_JSON_MEMBERS(Configuration, (variables, "variables"), (joinedExperiments, "joinedExperiments"),
                     (hashes, "hashes"), (anchors, "anchors"), (tags, "tags"), (origin, "origin"), (target, "target"),
                     (spare, "spare"), (big, "big"), (small, "small"), (ratio, "ratio"), (title, "title", "untitled"),
                     (retries, "retries", 3))

struct LoginResult {
    // Wrapping the configuration adds one level, so the error tests can check paths such as
    // configuration.variables[3].type.
    Configuration configuration;
};
RUNTIME_JSON_MEMBERS(LoginResult, (configuration, "configuration"))

struct Node {
    std::string name;
    // Shared ownership lets the tests build both long chains and a cycle of nodes.
    std::shared_ptr<Node> next;
};
RUNTIME_JSON_MEMBERS(Node, (name, "name"), (next, "next"))

}  // namespace JsonTestRecords

namespace {

using namespace JsonTestRecords;
using Runtime::JsonError;
using Runtime::JsonFormat;
using Runtime::JsonProfile;
using Runtime::JsonSerializer;
using Runtime::OrderedJson;

// Fills the record with edge values: an empty list as opposed to none, the ends of two integer
// ranges, and a title and retries that are empty or zero but not at their declared defaults. The
// spare pointer stays null, so the round trip covers a null pointer as well.
Configuration SampleConfiguration() {
    Configuration c;
    c.variables.push_back({"ads.interval", "h1", VariableType::Int, 30});
    // The value is a text that happens to contain JSON. It has to come back as a text with escaped
    // quotes, not as an object.
    c.variables.push_back({"ui.theme", std::nullopt, VariableType::Json, "{\"dark\":true}"});
    c.variables.push_back({"list.empty", "", VariableType::String, OrderedJson::array()});
    c.joinedExperiments = std::vector<std::string>{};
    // Given out of order, so the expected text shows the sorting. The entry "a" holds 0 and is
    // still written, because leaving out defaults applies to members and not to map entries.
    c.hashes = {{"b", 2}, {"a", 0}};
    c.anchors = {{"top", {0.5f, 1}}, {"bottom", {0.1f, 0}}};
    c.tags = {"x", "y"};
    c.origin = {0, 0.25f};
    c.target = std::make_shared<Point>(Point{3, 4});
    c.big = std::numeric_limits<std::int64_t>::min();
    c.small = 255;
    // One third has no exact binary or decimal form, so the comparison after a round trip holds
    // only if enough digits are written.
    c.ratio = 1.0 / 3.0;
    c.title = "";
    c.retries = 0;
    return c;
}

TEST(JsonSerializerGame, MembersAtZeroFalseAndNoneWriteNothingAndReadBackOverTheConstructor) {
    Flags flags;
    flags.count = 0;
    flags.enabled = false;
    flags.note.reset();
    flags.environment = BackendEnvironment::Dev;
    EXPECT_EQ(JsonSerializer::Write(flags, JsonProfile::Game), "{}");

    // Reading starts from a constructed Flags with 7, true, a note and Live, so these checks fail
    // unless every missing member is actively reset.
    auto read = JsonSerializer::Read<Flags>("{}", JsonProfile::Game);
    EXPECT_EQ(read.count, 0);
    EXPECT_FALSE(read.enabled);
    EXPECT_FALSE(read.note.has_value());
    EXPECT_EQ(read.environment, BackendEnvironment::Dev);
}

TEST(JsonSerializerGame, EnumerationsAreWrittenByNameAndReadByNameInAnyCaseOrByNumber) {
    Flags flags;
    flags.count = 0;
    flags.enabled = false;
    flags.note.reset();
    EXPECT_EQ(JsonSerializer::Write(flags, JsonProfile::Game), R"({"environment":"Live"})");

    // Besides the name in any case, a number is accepted as a number, as a text, and as 1.0, whose
    // fraction is zero.
    for (const char* text : {R"({"environment":"live"})", R"({"environment":"LIVE"})", R"({"environment":1})",
                             R"({"environment":"1"})", R"({"environment":1.0})"}) {
        EXPECT_EQ(JsonSerializer::Read<Flags>(text, JsonProfile::Game).environment, BackendEnvironment::Live) << text;
    }
    // A number without a member survives as that number.
    Variable v;
    v.type = static_cast<VariableType>(9);
    // The empty name is written because an empty text is not none. The missing hash and the null
    // value are left out, and 9 is written as a number because no name belongs to it.
    EXPECT_EQ(JsonSerializer::Write(v, JsonProfile::Game), R"({"name":"","type":9})");
    EXPECT_EQ(JsonSerializer::Read<Variable>(R"({"type":9})", JsonProfile::Game).type, static_cast<VariableType>(9));
}

TEST(JsonSerializerGame, NullsAreLeftOutAndSkippedEmptyListsAndTextsAreWritten) {
    Configuration c;
    c.title = "";
    c.joinedExperiments = std::vector<std::string>{};
    // The lists and maps are written although empty. Left out are origin with both members at
    // zero, the two null pointers, the zero numbers, and retries at its declared 3. The empty
    // title differs from "untitled" and so appears.
    EXPECT_EQ(JsonSerializer::Write(c, JsonProfile::Game),
              R"({"variables":[],"joinedExperiments":[],"hashes":{},"anchors":{},"tags":[],"title":""})");

    auto missing = JsonSerializer::Read<Configuration>(R"({"variables":[]})", JsonProfile::Game);
    EXPECT_FALSE(missing.joinedExperiments.has_value());
    auto empty = JsonSerializer::Read<Configuration>(R"({"joinedExperiments":[]})", JsonProfile::Game);
    ASSERT_TRUE(empty.joinedExperiments.has_value());
    EXPECT_TRUE(empty.joinedExperiments->empty());

    // A JSON null leaves the member as it was, even one whose default would be different.
    Flags flags;
    // Null and missing differ here: a missing count would be reset to 0, while a null one is
    // passed over and stays 7.
    Runtime::JsonSerializer::Populate(R"({"count":null,"note":null,"enabled":false})", flags, JsonProfile::Game);
    EXPECT_EQ(flags.count, 7);
    EXPECT_EQ(flags.note, "constructed");
    EXPECT_FALSE(flags.enabled);
}

TEST(JsonSerializerGame, DeclaredDefaultsDecideWhatIsLeftOutAndWhatMissingMembersBecome) {
    Configuration c;  // title "untitled" and retries 3 are their declared defaults
    auto text = JsonSerializer::Write(c, JsonProfile::Game);
    EXPECT_THAT(text, ::testing::Not(::testing::HasSubstr("title")));
    EXPECT_THAT(text, ::testing::Not(::testing::HasSubstr("retries")));

    c.retries = 0;  // the zero value is not the declared default, so it is written
    EXPECT_THAT(JsonSerializer::Write(c, JsonProfile::Game), ::testing::HasSubstr(R"("retries":0)"));

    // Starts from values that are neither the declared defaults nor zero, so the checks tell a
    // real reset from a member left alone and from one merely zeroed.
    Configuration target;
    target.title = "other";
    target.retries = 9;
    JsonSerializer::Populate("{}", target, JsonProfile::Game);
    EXPECT_EQ(target.title, "untitled");
    EXPECT_EQ(target.retries, 3);
}

TEST(JsonSerializerGame, NestedRecordIsLeftOutOnlyWhileEveryMemberIsAtItsDefault) {
    LoginResult result;
    result.configuration.title = "untitled";
    // The lists and maps of the nested record are never at a default, so it is always written.
    EXPECT_EQ(JsonSerializer::Write(result, JsonProfile::Game),
              R"({"configuration":{"variables":[],"hashes":{},"anchors":{},"tags":[]}})");

    // A nested record with every member at its default disappears as a whole. Once y is 2 the
    // record is written, but x at 0 is still left out inside it.
    Configuration c;
    EXPECT_THAT(JsonSerializer::Write(c, JsonProfile::Game), ::testing::Not(::testing::HasSubstr("origin")));
    c.origin.y = 2;
    EXPECT_THAT(JsonSerializer::Write(c, JsonProfile::Game), ::testing::HasSubstr(R"("origin":{"y":2.0})"));
    // A record read from text without the member is put back to all defaults.
    JsonSerializer::Populate("{}", c, JsonProfile::Game);
    EXPECT_EQ(c.origin, Point{});
}

TEST(JsonSerializerPlain, WritesEveryMemberWithNullsAndNumbersAndKeepsConstructedValues) {
    Flags flags;
    flags.note.reset();
    // The enumeration is written as the number 1 and the empty optional as null, where Game would
    // write "Live" and leave the note out.
    EXPECT_EQ(JsonSerializer::Write(flags, JsonProfile::Plain),
              R"({"count":7,"enabled":true,"note":null,"environment":1})");

    // The unknown member holds an object with a list, so the whole nested value has to be passed
    // over without disturbing the members around it.
    auto read = JsonSerializer::Read<Flags>(R"({"enabled":false,"unknown":{"deep":[1,2]}})", JsonProfile::Plain);
    EXPECT_EQ(read.count, 7);
    EXPECT_FALSE(read.enabled);
    EXPECT_EQ(read.note, "constructed");
    EXPECT_EQ(read.environment, BackendEnvironment::Live);

    // Under Plain a null is a value: it clears the constructed note, where Game would have kept
    // it.
    auto nulls = JsonSerializer::Read<Flags>(R"({"note":null})", JsonProfile::Plain);
    EXPECT_FALSE(nulls.note.has_value());
}

TEST(JsonSerializer, NestedRecordRoundTripsInBothProfiles) {
    for (auto profile : {JsonProfile::Game, JsonProfile::Plain}) {
        auto original = SampleConfiguration();
        LoginResult result;
        result.configuration = SampleConfiguration();
        auto text = JsonSerializer::Write(result, profile);
        auto back = JsonSerializer::Read<LoginResult>(text, profile);
        EXPECT_TRUE(back.configuration == original) << text;
        // Writing the record again has to give the same text, which also checks the order of
        // members and the form of numbers, things the comparison cannot see.
        EXPECT_EQ(JsonSerializer::Write(back, profile), text);
    }
}

TEST(JsonSerializer, WrittenTextFollowsTableAndKeyOrder) {
    auto c = SampleConfiguration();
    auto text = JsonSerializer::Write(c, JsonProfile::Game);
    // The first variable has type Int, which is zero, so no type is written. The second has no
    // hash, while the third has an empty one, which is written. The prefix ends after the tags, so
    // later members are not checked here.
    EXPECT_THAT(text, ::testing::StartsWith(
                          R"({"variables":[{"name":"ads.interval","resolvedHash":"h1","value":30},)"
                          R"({"name":"ui.theme","type":"Json","value":"{\"dark\":true}"},)"
                          R"({"name":"list.empty","resolvedHash":"","type":"String","value":[]}],)"
                          R"("joinedExperiments":[],"hashes":{"a":0,"b":2},)"
                          R"("anchors":{"bottom":{"x":0.1},"top":{"x":0.5,"y":1.0}},"tags":["x","y"],)"));
}

TEST(JsonSerializer, NumbersKeepTheirValueAndShortestText) {
    // Widened to a double, 0.1f would print as 0.10000000149011612, so the text has to be made
    // from the float itself. A whole float keeps its ".0".
    Point p{0.1f, 16777216.0f};
    EXPECT_EQ(JsonSerializer::Write(p, JsonProfile::Game), R"({"x":0.1,"y":16777216.0})");
    EXPECT_EQ(JsonSerializer::Write(0.1, JsonProfile::Game), "0.1");
    // Taken as a double this number is slightly above the largest float, yet the nearest float is
    // exactly that maximum. A plain range check before rounding would refuse it.
    EXPECT_EQ(JsonSerializer::Read<float>("3.4028235e38", JsonProfile::Game), std::numeric_limits<float>::max());
    // A double cannot hold this number and would round it up to 2 to the power of 64, so it has to
    // be read as an integer.
    EXPECT_EQ(JsonSerializer::Read<std::uint64_t>("18446744073709551615", JsonProfile::Game),
              std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(JsonSerializer::Read<int>("3.0", JsonProfile::Game), 3);

    // JSON has no number for infinity, so the check is only that the text written for it reads
    // back to the same value.
    for (double special : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        auto text = JsonSerializer::Write(special, JsonProfile::Game);
        EXPECT_EQ(JsonSerializer::Read<double>(text, JsonProfile::Game), special) << text;
    }
    EXPECT_EQ(JsonSerializer::Write(std::numeric_limits<float>::quiet_NaN(), JsonProfile::Game), "\"NaN\"");
    // NaN is not equal to itself, so it needs isnan instead of the comparison used for the
    // infinities.
    EXPECT_TRUE(std::isnan(JsonSerializer::Read<float>("\"NaN\"", JsonProfile::Game)));
}

TEST(JsonSerializer, ErrorsNameTheMemberPathAndWhatWasExpected) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Each text holds one fault. Paths join members with dots, list entries by an index from zero
    // and map keys in quoted brackets. In the first case three empty variables come before the
    // faulty one, which gives variables[3]. A fault of the outermost value has no path, so its
    // message stands alone.
    const Case cases[] = {
        {R"({"configuration":{"variables":[{},{},{},{"type":{}}]}})",
         "configuration.variables[3].type: expected a member name or number of Tarnwick.VariableType, found an "
         "object"},
        {R"({"configuration":{"variables":[{"type":"Double"}]}})",
         "configuration.variables[0].type: expected a member name or number of Tarnwick.VariableType, found a "
         "string"},
        {R"({"configuration":{"small":300}})",
         "configuration.small: the number 300 does not fit an unsigned 8-bit integer"},
        {R"({"configuration":{"retries":2.5}})", "configuration.retries: the number 2.5 does not fit a 32-bit integer"},
        {R"({"configuration":{"big":"7"}})", "configuration.big: expected a 64-bit integer, found a string"},
        {R"({"configuration":{"anchors":{"top":{"x":true}}}})",
         R"(configuration.anchors["top"].x: expected a number, found true)"},
        {R"({"configuration":{"hashes":[]}})", "configuration.hashes: expected an object, found an array"},
        {R"({"configuration":{"tags":[1]}})", "configuration.tags[0]: expected a string, found the number 1"},
        {R"({"configuration":{"origin":{"x":1e39}}})",
         "configuration.origin.x: the number 1e+39 does not fit a 32-bit float"},
        {R"([])", "expected an object, found an array"},
    };
    for (const auto& c : cases) {
        try {
            JsonSerializer::Read<LoginResult>(c.text, JsonProfile::Game);
            // Without this line a text that raises nothing would pass unnoticed, because the
            // checks in the catch block would not run.
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const JsonError& e) {
            EXPECT_STREQ(e.what(), c.message) << c.text;
        }
    }
    // The Plain profile does not skip nulls, so one in a member that cannot be none is an error.
    EXPECT_THROW(
        {
            try {
                JsonSerializer::Read<LoginResult>(R"({"configuration":{"retries":null}})", JsonProfile::Plain);
            } catch (const JsonError& e) {
                EXPECT_STREQ(e.what(), "configuration.retries: expected a 32-bit integer, found null");
                // The message is checked first and the error is then thrown on, because
                // EXPECT_THROW has to see it leave the block.
                throw;
            }
        },
        JsonError);
}

TEST(JsonSerializer, MalformedTextAndUnwritableValuesRaise) {
    // Covers an empty text, values cut short, a member without a value, a second value after the
    // first, and a trailing comma.
    for (const char* text : {"", "{", "{\"count\":}", "nul", "{} {}", "[1,]"}) {
        EXPECT_THROW(JsonSerializer::Read<Flags>(text, JsonProfile::Game), JsonError) << text;
    }
    try {
        JsonSerializer::Parse("{\"a\":");
        ADD_FAILURE();
    } catch (const JsonError& e) {
        EXPECT_THAT(e.what(), ::testing::StartsWith("malformed JSON: "));
    }

    // The bytes ff and fe never occur in UTF-8, so this text cannot be written as JSON.
    EXPECT_THROW(JsonSerializer::Write(std::string("\xff\xfe"), JsonProfile::Game), JsonError);

    auto loop = std::make_shared<Node>();
    loop->name = "a";
    // Closes the cycle from a to b and back to a. Writing has to raise an error here; following
    // the pointers would never end.
    loop->next = std::make_shared<Node>(Node{"b", loop});
    EXPECT_THROW(JsonSerializer::Write(loop, JsonProfile::Game), JsonError);
    loop->next->next.reset();  // break the cycle so the nodes are freed
    EXPECT_EQ(JsonSerializer::Write(loop, JsonProfile::Game), R"({"name":"a","next":{"name":"b"}})");
}

TEST(JsonSerializer, IndentedTextPutsOneMemberPerLine) {
    std::map<std::string, int> map{{"first", 1}, {"second", 2}};
    EXPECT_EQ(JsonSerializer::Write(map, JsonProfile::Game, JsonFormat::Indented),
              "{\n  \"first\": 1,\n  \"second\": 2\n}");
    EXPECT_EQ(JsonSerializer::Write(map, JsonProfile::Game), R"({"first":1,"second":2})");
}

// A converter for text members that leaves a visible mark in each direction: reading gives upper
// case and writing adds angle brackets, so a test can tell that it ran. A token that is not a text
// makes the library raise an error in Read.
struct UpperCaseText {
    std::string Read(const OrderedJson& token) const {
        auto text = token.get<std::string>();
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which a plain char can have.
        for (auto& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        return text;
    }
    bool Write(OrderedJson& out, const std::string& value) const {
        // Returning false leaves the member out of the text, and out is not touched.
        if (value.empty()) return false;
        out = "<" + value + ">";
        return true;
    }
};

}  // namespace

namespace JsonTestRecords {
struct Session {
    // A default DateTime is the minimum date, which Game treats as the default and leaves out.
    Runtime::DateTime started;
};
RUNTIME_JSON_MEMBERS(Session, (started, "started"))

struct Tagged {
    // This label has both a declared default and a converter, so the tests can show which of the
    // two decides when writing and when the member is missing.
    std::string label = "start";
    std::string code;
};
RUNTIME_JSON_MEMBERS(Tagged, (label, "label", "start", Runtime::JsonWith(UpperCaseText{})),
                     (code, "code", Runtime::JsonWith(UpperCaseText{})))
}  // namespace JsonTestRecords

namespace {

TEST(JsonSerializer, MemberConverterReplacesTheTypeRulesInBothProfiles) {
    for (auto profile : {JsonProfile::Game, JsonProfile::Plain}) {
        Tagged t;
        t.label = "start";  // at its declared default, yet the converter decides
        // The label is written although it is at its default, and the empty code is left out even
        // under Plain, because the converter's result decides both.
        EXPECT_EQ(JsonSerializer::Write(t, profile), R"({"label":"<start>"})");
        auto read = JsonSerializer::Read<Tagged>(R"({"code":"ab"})", profile);
        EXPECT_EQ(read.code, "AB");
        // The missing label is "start" and not "START", so the converter is not run on a default.
        EXPECT_EQ(read.label, "start");
    }
}

TEST(JsonSerializer, ContainersAndDynamicTokensAtTheTopLevel) {
    EXPECT_EQ(JsonSerializer::Read<std::vector<int>>("[1,-2,3]", JsonProfile::Game), (std::vector<int>{1, -2, 3}));
    // The repeated "b" is accepted and collapses into one entry.
    EXPECT_EQ(JsonSerializer::Read<std::set<std::string>>(R"(["b","a","b"])", JsonProfile::Game),
              (std::set<std::string>{"a", "b"}));
    // List entries are never left out, since that would shift the ones after them. None becomes
    // null and 0 stays.
    EXPECT_EQ(JsonSerializer::Write(std::vector<std::optional<int>>{1, std::nullopt, 0}, JsonProfile::Game),
              "[1,null,0]");
    // This vector hands out proxy objects instead of references to bool, so its entries need
    // handling that other lists do not.
    EXPECT_EQ(JsonSerializer::Write(std::vector<bool>{true, false}, JsonProfile::Game), "[true,false]");
    // The member z stays before a, since a dynamic token keeps the order of its text. Its inner
    // null and empty object are kept as well.
    auto token = JsonSerializer::Read<OrderedJson>(R"({"z":1,"a":[null,{}]})", JsonProfile::Game);
    EXPECT_EQ(JsonSerializer::Write(token, JsonProfile::Game), R"({"z":1,"a":[null,{}]})");
    EXPECT_FALSE(JsonSerializer::Read<std::optional<Point>>("null", JsonProfile::Game).has_value());
    EXPECT_EQ(JsonSerializer::Read<std::unique_ptr<Point>>("null", JsonProfile::Game), nullptr);
}

TEST(JsonSerializer, DatesAreIsoTextAndTheMinimumIsTheDefault) {
    EXPECT_EQ(JsonSerializer::Write(Session{}, JsonProfile::Game), "{}");
    Session s{Runtime::DateTime(2026, 12, 26, 4, 5, 30, 123, Runtime::DateTimeKind::Utc)};
    auto text = JsonSerializer::Write(s, JsonProfile::Game);
    // The fraction is written with seven digits, so 123 milliseconds become .1230000, and the Z
    // marks the Utc kind that is checked after reading.
    EXPECT_EQ(text, R"({"started":"2026-12-26T04:05:30.1230000Z"})");
    auto back = JsonSerializer::Read<Session>(text, JsonProfile::Game);
    EXPECT_EQ(back.started, s.started);
    EXPECT_EQ(back.started.Kind(), Runtime::DateTimeKind::Utc);
    try {
        JsonSerializer::Read<Session>(R"({"started":"yesterday"})", JsonProfile::Game);
        ADD_FAILURE();
    } catch (const JsonError& e) {
        EXPECT_STREQ(e.what(), "started: expected an ISO 8601 date and time, found a string");
    }
}

}  // namespace

namespace {

// `levels` arrays (or objects, with the opening "{\"a\":" and a leaf value) inside each other.
std::string Nested(std::size_t levels, std::string_view open = "[", std::string_view close = "]",
                   std::string_view leaf = "") {
    // Nested(2) gives "[[]]". With the object opening, "}" and the leaf 0 it gives {"a":{"a":0}};
    // objects need a leaf, because a member without a value is malformed.
    std::string text;
    text.reserve(levels * (open.size() + close.size()) + leaf.size());
    for (std::size_t i = 0; i < levels; ++i) text += open;
    text += leaf;
    for (std::size_t i = 0; i < levels; ++i) text += close;
    return text;
}

// Whatever the library raises while a text is read leaves as JsonError, named by where the text
// came from, so that a reader that keeps unreadable text aside sees every fault of the text.
TEST(JsonSerializerReading, EveryFaultOfTheTextIsAJsonErrorNamingItsSource) {
    struct Case {
        const char* what;
        std::string text;
        const char* message;  // after "<source>: "
    };
    // A null message means only the source is checked. With bare arrays the 257th bracket, at
    // column 257, is the first one too deep. In the member case nine characters come first and the
    // object uses one level, so the 256th array fails at column 9 + 256 = 265.
    const Case cases[] = {
        {"a number beyond a double", R"({"count":1e400})", "malformed JSON: number overflow parsing '1e400'"},
        {"a negative one in an integer member", R"({"count":-1e400})",
         "malformed JSON: number overflow parsing '-1e400'"},
        {"truncated", R"({"count":1,"enab)", nullptr},
        {"a wrong type", R"({"count":"many"})", "count: expected a 32-bit integer, found a string"},
        {"nested 70,000 levels", Nested(70000), "JSON nested deeper than 256 levels at line 1, column 257"},
        {"nested 70,000 levels in a member", R"({"count":)" + Nested(70000) + "}",
         "JSON nested deeper than 256 levels at line 1, column 265"},  // the object is a level too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            JsonSerializer::Read<Flags>(c.text, JsonProfile::Game, "Store.flags");
            ADD_FAILURE() << "no error";
        } catch (const JsonError& e) {
            EXPECT_EQ(e.Source(), "Store.flags");
            EXPECT_THAT(e.what(), ::testing::StartsWith("Store.flags: "));
            if (c.message) {
                EXPECT_EQ(e.WithoutSource(), c.message);
            }
        }
    }
    // A converter's own library call fails as the member it reads.
    try {
        // The converter asks for a text and gets the number 5, so the library's own error has to
        // be turned into a JsonError with the member path and the source added.
        JsonSerializer::Read<Tagged>(R"({"code":5})", JsonProfile::Game, "tags.json");
        ADD_FAILURE();
    } catch (const JsonError& e) {
        EXPECT_THAT(e.what(), ::testing::StartsWith("tags.json: code: type must be string"));
    }
    // Without a source the message is as it always was.
    try {
        JsonSerializer::Parse("[1e400]");
        ADD_FAILURE();
    } catch (const JsonError& e) {
        EXPECT_STREQ(e.what(), "malformed JSON: number overflow parsing '1e400'");
    }
}

TEST(JsonSerializerReading, TryParseGivesNoneWhereParseThrows) {
    // One text each for a value cut short, a number overflow, two values in a row, and nesting of
    // 300 levels, above the limit of 256.
    for (const std::string& text : {std::string("{"), std::string("1e400"), std::string("[] []"), Nested(300)}) {
        EXPECT_FALSE(JsonSerializer::TryParse(text).has_value()) << text.substr(0, 20);
    }
    const auto parsed = JsonSerializer::TryParse(R"(["a",{"b":null}])");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->dump(), R"(["a",{"b":null}])");
}

// Deep values are refused before the parser builds them: copying, comparing and writing one all
// recurse once per level. The limit counts real nesting only.
TEST(JsonSerializerReading, NestingUpToTheLimitIsReadAndDeeperIsRefused) {
    // Sits exactly at the limit: MaxDepth objects around a plain 0, which adds no level.
    const std::string deepest = Nested(JsonSerializer::MaxDepth, "{\"a\":", "}", "0");
    OrderedJson token = JsonSerializer::Parse(deepest);
    const OrderedJson copy = token;  // NOLINT(performance-unnecessary-copy-initialization): the copy is the test
    EXPECT_EQ(copy, token);
    EXPECT_EQ(JsonSerializer::Dump(copy), deepest);
    EXPECT_EQ(JsonSerializer::Read<OrderedJson>(deepest, JsonProfile::Game), token);

    EXPECT_THROW(JsonSerializer::Parse(Nested(JsonSerializer::MaxDepth + 1)), JsonError);
    EXPECT_THROW(JsonSerializer::Parse(Nested(70000, "{\"a\":", "}", "0")), JsonError);
    try {
        // The first two lines open one level each, so the 257th level is the 255th bracket of the
        // third line. Columns start again on each line.
        JsonSerializer::Parse("[\n  [\n" + Nested(300));
        ADD_FAILURE();
    } catch (const JsonError& e) {
        EXPECT_STREQ(e.what(), "JSON nested deeper than 256 levels at line 3, column 255");
    }

    // Brackets in texts, escaped quotes included, are no nesting.
    const std::string brackets = "[\"" + std::string(1000, '[') + "\\\"" + std::string(1000, '{') + "\"]";
    const auto inText = JsonSerializer::Parse(brackets);
    ASSERT_TRUE(inText.is_array());
    // The text holds 1000 + 1 + 1000 characters, as the escaped quote counts once. If that quote
    // were taken as the end of the text, the braces after it would count as nesting.
    EXPECT_EQ(inText[0].get<std::string>().size(), 2001u);
}

TEST(JsonSerializerWriting, AChainOfObjectsDeeperThanTheLimitIsAnError) {
    // Builds the chain from its tail, putting each new node in front. The result has exactly
    // length nodes; the tail has no name and each node before it is called "n".
    const auto chain = [](std::size_t length) {
        auto head = std::make_shared<Node>();
        for (std::size_t i = 1; i < length; ++i) head = std::make_shared<Node>(Node{"n", head});
        return head;
    };
    const std::string written = JsonSerializer::Write(chain(JsonSerializer::MaxDepth), JsonProfile::Game);
    EXPECT_EQ(JsonSerializer::Read<std::shared_ptr<Node>>(written, JsonProfile::Game)->name, "n");
    try {
        JsonSerializer::Write(chain(JsonSerializer::MaxDepth + 1), JsonProfile::Game);
        ADD_FAILURE();
    } catch (const JsonError& e) {
        EXPECT_EQ(e.Detail(), "objects nested deeper than 256 levels");
    }
}

// An authored text's members that no table knows are typos until proven otherwise: each is logged
// once per file, nested records included; dynamic tokens are not members. What is read stays the same.
TEST(JsonSerializerReading, UnknownMembersOfAuthoredTextsAreLoggedOncePerFileAndMember) {
    // Each report is made once per process: a repeated run of this test reads files of new names.
    static int run = 0;
    ++run;
    const std::string typoFile = "Data/Typo" + std::to_string(run) + ".json";
    const std::string otherFile = "Data/Other" + std::to_string(run) + ".json";
    // Holds three unknown members: retires, z and vaule. The member free lies inside a dynamic
    // token and must not be reported.
    const std::string typo =
        R"({"configuration":{"retires":2,"origin":{"x":1,"z":2},"variables":[{"name":"a","value":{"free":1}},)"
        R"({"name":"b","vaule":3}]}})";
    const std::string plain = R"({"configuration":{"origin":{"x":1},"variables":[{"name":"a","value":{"free":1}},)"
                              R"({"name":"b"}]}})";
    RuntimeTest::LogCapture log;
    const auto fromAuthored =
        JsonSerializer::Read<LoginResult>(typo, JsonProfile::Game, Runtime::JsonSource::Authored(typoFile));
    // The second read of the same file must not add any line to the log.
    JsonSerializer::Read<LoginResult>(typo, JsonProfile::Game, Runtime::JsonSource::Authored(typoFile));
    EXPECT_EQ(fromAuthored.configuration, JsonSerializer::Read<LoginResult>(plain, JsonProfile::Game).configuration);

    // The expected order matches the table and not the text: the outer record's own typo comes
    // first, then vaule, since variables stand before origin in the table, and then z.
    ASSERT_EQ(log.lines.size(), 3u) << log.Dump();
    EXPECT_EQ(log.lines[0].level, Runtime::LogLevel::Warning);
    EXPECT_EQ(log.lines[0].text,
              typoFile + R"(: unknown member "retires" of JsonTestRecords::Configuration is ignored)");
    EXPECT_EQ(log.lines[1].text, typoFile + R"(: unknown member "vaule" of JsonTestRecords::Variable is ignored)");
    EXPECT_EQ(log.lines[2].text, typoFile + R"(: unknown member "z" of JsonTestRecords::Point is ignored)");

    // Another file with the same typo is another report; stored texts never report.
    log.Clear();
    JsonSerializer::Read<Flags>(R"({"retires":1})", JsonProfile::Game, Runtime::JsonSource::Authored(otherFile));
    // A source given as a plain name marks no authored text, so only the read before this one may
    // report.
    JsonSerializer::Read<Flags>(R"({"retires":1})", JsonProfile::Plain, "StoredFlags");
    JsonSerializer::Read<Flags>(R"({"retires":1})", JsonProfile::Game);
    EXPECT_EQ(log.Count("unknown member"), 1) << log.Dump();
    EXPECT_EQ(log.Count(otherFile), 1);
}

}  // namespace
