/*
 * Checks CsvParsingUtility from the bottom up: splitting text into dictionaries, converting one
 * value, filling records, and doing the latter on a worker. The splitter is compared with a plain
 * model built on std::regex, over chosen texts and thousands of generated ones. Records are filled
 * through the member tables declared at the top, whose listed names are matched with the header.
 * Sequences do their work while they are iterated, so tests of failing lines step an iterator by
 * hand to see which records come out before the error.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "rules/data/CsvParsingUtility.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/json/JsonMembers.h"

namespace CsvRecords {

// Gives Bot an inherited member, to show that a base member can be filled when the derived
// record's table lists it.
struct Named {
    std::string name;
};

// The starting values of avatar and level differ from an empty text and from zero, so a test can
// tell a member that was never touched from one filled with an empty or zero value.
struct Bot : Named {
    std::string botName;
    std::string avatar = "default";
    std::int32_t level = -1;
    std::int64_t score = 0;
    std::uint32_t wins = 0;
    double ratio = 0;
    float weight = 0;
    bool active = false;
    std::vector<int> notFromTables{1, 2};  // not a primitive: never filled
};
RUNTIME_JSON_MEMBERS(Bot, (name, "name"), (botName, "botName"), (avatar, "avatar"), (level, "level"),
                     (score, "score"), (wins, "wins"), (ratio, "ratio"), (weight, "weight"), (active, "active"),
                     (notFromTables, "notFromTables"))

struct WithCharacter {
    std::string id;
    // Has a type ParseValueAs refuses, so reading a value into it must fail while the record stays
    // usable for tables without that column.
    char initial = 'x';
};
RUNTIME_JSON_MEMBERS(WithCharacter, (id, "id"), (initial, "initial"))

}  // namespace CsvRecords

namespace {

using CsvRecords::Bot;
using Tarnwick::Utility::CsvFormatError;
using Tarnwick::Utility::CsvOverflowError;
using Tarnwick::Utility::CsvParsingUtility;
using Tarnwick::Utility::CsvShapeError;
using testing::HasSubstr;
using Dict = std::map<std::string, std::string>;

// Runs the whole sequence and copies each dictionary into a std::map, so comparisons with the
// expected literals do not depend on the order of the entries.
std::vector<Dict> Dicts(const std::string& text) {
    std::vector<Dict> out;
    for (const auto& dict : CsvParsingUtility::ParseAsStringDicts(text)) out.emplace_back(dict.begin(), dict.end());
    return out;
}

// Runs the sequence to its end and copies the records out. An error on a bad line leaves this
// helper and the records collected so far are lost, so tests that need them iterate by hand.
template <class T>
std::vector<T> Records(const std::string& text) {
    std::vector<T> out;
    for (T& record : CsvParsingUtility::ParseAsType<T>(text)) out.push_back(record);
    return out;
}

TEST(CsvParsingUtilityTest, StringDictsPairValuesWithHeaderNames) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<Dict> dicts;
    };
    // Two cases traced. In \"J" only the last quote is at an end, as the first stands behind the
    // backslash; trimming and then dropping the backslash leaves "J with its quote. In 1,"2,3 the
    // first comma has one quote after it and does not split, while the second has none and does,
    // giving 1,"2 and 3.
    const std::vector<Case> cases = {
        {"empty text", "", {}},
        {"header only", "name,botName", {}},
        {"header and an empty line", "name,botName\n", {}},
        {"a line starting with a comma is skipped",
         "name,botName,avatar\nBob,Bob,icon1\n,x,y\n",
         {{{"name", "Bob"}, {"botName", "Bob"}, {"avatar", "icon1"}}}},
        {"a quoted comma does not split", "a,b\n\"Smith, J\",7", {{{"a", "Smith, J"}, {"b", "7"}}}},
        {"backslashes go", "a\na\\b\\", {{{"a", "ab"}}}},
        {"quotes are trimmed before backslashes go", "a\n\\\"J\"", {{{"a", "\"J"}}}},
        {"CR LF", "a,b\r\n1,2\r\n3,4\r\n", {{{"a", "1"}, {"b", "2"}}, {{"a", "3"}, {"b", "4"}}}},
        {"lone CR", "a,b\r1,2\r3,4", {{{"a", "1"}, {"b", "2"}}, {{"a", "3"}, {"b", "4"}}}},
        {"LF CR", "a,b\n\r1,2", {{{"a", "1"}, {"b", "2"}}}},
        {"fewer values than headers", "a,b,c\n1", {{{"a", "1"}}}},
        {"more values than headers", "a\n1,2,3", {{{"a", "1"}}}},
        {"empty values stay", "a,b,c\n1,,", {{{"a", "1"}, {"b", ""}, {"c", ""}}}},
        {"header names keep their quotes", "\"a\",b\nx,y", {{{"\"a\"", "x"}, {"b", "y"}}}},
        {"a repeated header keeps the later value", "a,a\n1,2", {{{"a", "2"}}}},
        {"inner quotes stay", "a\nx\"\"y", {{{"a", "x\"\"y"}}}},
        {"all surrounding quotes go", "a,b\n\"\"\"q\"\"\",\"\"", {{{"a", "q"}, {"b", ""}}}},
        {"an odd quote splits at fewer commas", "a,b,c\n1,\"2,3", {{{"a", "1,\"2"}, {"b", "3"}}}},
    };
    for (const Case& c : cases) EXPECT_EQ(Dicts(c.text), c.dicts) << c.what;
}

// The splitter must give exactly what the two patterns give under Regex.Split: the pieces between the
// matches, empty ones included.
std::vector<std::string> RegexSplit(const std::string& text, const std::regex& pattern) {
    std::vector<std::string> pieces;
    auto last = text.cbegin();
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) {
        // Element 0 is the whole match. The piece runs from the end of the previous match to the
        // start of this one and is empty when two matches touch.
        pieces.emplace_back(last, (*it)[0].first);
        last = (*it)[0].second;
    }
    // The rest after the last match is added even when empty, so n matches give n + 1 pieces and
    // an empty text gives one empty piece. Callers can therefore read piece 0 without a check.
    pieces.emplace_back(last, text.cend());
    return pieces;
}

std::vector<Dict> ReferenceDicts(const std::string& text) {
    // The two-character breaks come first because the first alternative that matches wins. With
    // the single ones in front, CR LF would count as two breaks and put an empty line between.
    static const std::regex lineSplit("\\r\\n|\\n\\r|\\n|\\r");
    // A comma splits only if an even number of quotes follows it in the line. In a,"b,c",d the
    // commas have 2, 1 and 0 quotes after them, so the first and last split and the middle one
    // does not.
    static const std::regex valueSplit(",(?=(?:[^\"]*\"[^\"]*\")*(?![^\"]*\"))");
    const std::vector<std::string> lines = RegexSplit(text, lineSplit);
    std::vector<Dict> out;
    // One piece means there was no line break, so the text is at most a header.
    if (lines.size() < 2) return out;
    const std::vector<std::string> headers = RegexSplit(lines[0], valueSplit);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> values = RegexSplit(lines[i], valueSplit);
        // Tests the raw piece, before quotes are trimmed. An empty line and a line starting with a
        // splitting comma are skipped, but a line whose first value is a bare quote pair is kept
        // with an empty value.
        if (values[0].empty()) continue;
        Dict dict;
        // Stops at the shorter list, so surplus values are ignored and headers without a value get
        // no entry.
        for (std::size_t j = 0; j < std::min(headers.size(), values.size()); ++j) {
            std::string value = values[j];
            const auto first = value.find_first_not_of('"');
            // A value that is empty or all quotes has no first other character and must be handled
            // apart, since substr throws for a start past the end. For ""x" both positions are 2,
            // so the length is 1.
            value = first == std::string::npos ? "" : value.substr(first, value.find_last_not_of('"') - first + 1);
            // Must follow the trimming. Done earlier, it would expose a quote that a backslash
            // kept away from the end, and that quote would be trimmed too.
            std::erase(value, '\\');
            dict[headers[j]] = value;
        }
        out.push_back(dict);
    }
    return out;
}

TEST(CsvParsingUtilityTest, TheSplitterMatchesTheRegularExpressions) {
    // Ties the public patterns to the copies in ReferenceDicts. A change to one of them has to be
    // made in the model as well, or the comparison below tests the wrong rule.
    EXPECT_EQ(CsvParsingUtility::LineSplitRe, "\\r\\n|\\n\\r|\\n|\\r");
    EXPECT_EQ(CsvParsingUtility::SplitRe, ",(?=(?:[^\"]*\"[^\"]*\")*(?![^\"]*\"))");

    // Mostly mixed line breaks, unbalanced quotes and backslashes next to quotes. LF CR LF, for
    // instance, must be read as LF CR and then LF.
    const std::vector<std::string> tricky = {
        "a,b\n1,2",
        "a,b\r\n\r\n1,2\n\r\n\r3,4\r\r5,6",
        "\n\r\n",
        "\r\n\r",
        "h1,\"h,2\",h3\n\"x,\"y\",z\n\"\",\"\",\"\"",
        "a,b,c\n\"1,2\",\"3,\"4\"\",5",
        "a,b\n\"\"\"\",\\\"\\\n,,\n\",\",\"",
        "a,b\nx\",\"y,z\n\"a\"b\"c\",d",
        "\"\n\"\n,\n\"",
        "a,b,c\n,\n\",\n1,\"",
        "\"a\",\"b\"\n\"\"\"\"\"\"\",x",
        "a\n\\\n\"\\\"\n\\,\\",
    };
    for (const std::string& text : tricky) EXPECT_EQ(Dicts(text), ReferenceDicts(text)) << text;

    // And a deterministic crowd of short texts over the characters that mean something.
    std::mt19937 random(20240611);
    // The comma and the quote are listed twice, so each is drawn in about 2 of 10 picks and splits
    // and quoted parts come up often.
    const std::string alphabet = "ab,,\"\"\\ \r\n";
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(0, 24);
    for (int i = 0; i < 3000; ++i) {
        std::string text;
        for (int n = length(random); n > 0; --n) text.push_back(alphabet[pick(random)]);
        // Stops at the first difference. PrintToString escapes the CR and LF characters, so the
        // failing text can be read and pasted into the list above.
        ASSERT_EQ(Dicts(text), ReferenceDicts(text)) << testing::PrintToString(text);
    }
}

TEST(CsvParsingUtilityTest, ParseValueAsConvertsByTheMembersType) {
    EXPECT_EQ(CsvParsingUtility::ParseValueAs<std::string>(""), "");
    // Text is passed on with its blanks, while the number and bool conversions below ignore white
    // space around the value.
    EXPECT_EQ(CsvParsingUtility::ParseValueAs<std::string>(" x "), " x ");
    EXPECT_EQ(CsvParsingUtility::ParseValueAs<std::int32_t>(" -42\t"), -42);
    EXPECT_EQ(CsvParsingUtility::ParseValueAs<std::int32_t>("+7"), 7);
    EXPECT_EQ(CsvParsingUtility::ParseValueAs<std::int8_t>("-128"), -128);
    EXPECT_EQ(CsvParsingUtility::ParseValueAs<std::uint8_t>("255"), 255);
    EXPECT_EQ(CsvParsingUtility::ParseValueAs<std::int16_t>("-32768"), -32768);
    EXPECT_EQ(CsvParsingUtility::ParseValueAs<std::uint16_t>("65535"), 65535);
    EXPECT_EQ(CsvParsingUtility::ParseValueAs<std::int64_t>("-9223372036854775808"),
              std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(CsvParsingUtility::ParseValueAs<std::int64_t>("9223372036854775807"),
              std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(CsvParsingUtility::ParseValueAs<std::uint64_t>("18446744073709551615"),
              std::numeric_limits<std::uint64_t>::max());
    // A minus sign is allowed for an unsigned type as long as the value fits. "-1" is well formed
    // too, and so it is an overflow and not a format error.
    EXPECT_EQ(CsvParsingUtility::ParseValueAs<std::uint32_t>("-0"), 0u);
    // The comma is taken as a group separator: 1,234.5 times 0.1 is 123.45.
    EXPECT_EQ(CsvParsingUtility::ParseValueAs<double>(" 1,234.5e-1 "), 123.45);
    EXPECT_EQ(CsvParsingUtility::ParseValueAs<double>("-.5"), -0.5);
    EXPECT_EQ(CsvParsingUtility::ParseValueAs<double>("5."), 5.0);
    EXPECT_EQ(CsvParsingUtility::ParseValueAs<double>("1e-400"), 0.0);  // below the range reads as zero
    EXPECT_EQ(CsvParsingUtility::ParseValueAs<double>("-Infinity"), -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(CsvParsingUtility::ParseValueAs<double>("NaN")));
    EXPECT_EQ(CsvParsingUtility::ParseValueAs<float>("0.1"), 0.1f);
    EXPECT_TRUE(CsvParsingUtility::ParseValueAs<bool>("true"));
    EXPECT_TRUE(CsvParsingUtility::ParseValueAs<bool>(" TRUE "));
    EXPECT_FALSE(CsvParsingUtility::ParseValueAs<bool>("False"));
}

TEST(CsvParsingUtilityTest, ParseValueAsFailsWithFormatOverflowAndUnsupportedErrors) {
    using P = CsvParsingUtility;
    // The last value is both malformed and too long for either type. It must give the format
    // error, so the whole text has to be checked before the range decides.
    for (const char* value : {"", " ", "abc", "1.5", "1 2", "+-1", "--1", "0x10", "1e3", "12a", "99999999999999999999x"}) {
        EXPECT_THROW(P::ParseValueAs<std::int32_t>(value), CsvFormatError) << value;
        EXPECT_THROW(P::ParseValueAs<std::uint64_t>(value), CsvFormatError) << value;
    }
    // Only the long spelling of infinity is accepted, as the test above shows, and a comma may not
    // come before the first digit.
    for (const char* value : {"", ".", "e5", "1e", "1..2", ",5", "inf", "1.5x", "0x1p3"})
        EXPECT_THROW(P::ParseValueAs<double>(value), CsvFormatError) << value;
    for (const char* value : {"", "yes", "1", "tru", "true false"})
        EXPECT_THROW(P::ParseValueAs<bool>(value), CsvFormatError) << value;

    // The integer limits here are one step past the extreme values that the test above accepts.
    EXPECT_THROW(P::ParseValueAs<std::int32_t>("2147483648"), CsvOverflowError);
    EXPECT_THROW(P::ParseValueAs<std::int32_t>("-2147483649"), CsvOverflowError);
    EXPECT_THROW(P::ParseValueAs<std::int8_t>("128"), CsvOverflowError);
    EXPECT_THROW(P::ParseValueAs<std::uint8_t>("256"), CsvOverflowError);
    EXPECT_THROW(P::ParseValueAs<std::uint32_t>("-1"), CsvOverflowError);
    EXPECT_THROW(P::ParseValueAs<std::int64_t>("9223372036854775808"), CsvOverflowError);
    EXPECT_THROW(P::ParseValueAs<std::uint64_t>("18446744073709551616"), CsvOverflowError);
    EXPECT_THROW(P::ParseValueAs<double>("1e400"), CsvOverflowError);
    // Fits a double but not a float, whose largest value is about 3.4e38, so the range check must
    // use the target type.
    EXPECT_THROW(P::ParseValueAs<float>("1e39"), CsvOverflowError);

    try {
        (void)P::ParseValueAs<char>("a");
        ADD_FAILURE() << "a character converted";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "Unsupported field type: char");
    }
    try {
        (void)P::ParseValueAs<std::int32_t>("12a");
        ADD_FAILURE() << "12a converted";
    } catch (const CsvFormatError& error) {
        EXPECT_THAT(error.what(), AllOf(HasSubstr("'12a'"), HasSubstr("int32")));
    }
}

TEST(CsvParsingUtilityTest, ParseAsTypeFillsTheMembersNamedByTheColumns) {
    // The header mixes usable columns with three that must change nothing: "Avatar" differs in
    // case, "notFromTables" names a vector, and "unknown" is in no member table. Ann's line spells
    // out its zeros because an empty number would fail the line.
    const std::vector<Bot> bots = Records<Bot>(
        "name,botName,level,score,wins,ratio,weight,active,Avatar,notFromTables,unknown\n"
        "Bob,Bobby,3,-9000000000,7,0.25,1.5, TRUE ,ignored,9,x\n"
        ",skipped\n"
        "Ann,,4,0,0,0,0,false,,,\n");
    ASSERT_EQ(bots.size(), 2u);
    const Bot& bob = bots[0];
    EXPECT_EQ(bob.name, "Bob");  // a member of the base record, listed in the table
    EXPECT_EQ(bob.botName, "Bobby");
    EXPECT_EQ(bob.level, 3);
    EXPECT_EQ(bob.score, -9000000000);
    EXPECT_EQ(bob.wins, 7u);
    EXPECT_EQ(bob.ratio, 0.25);
    EXPECT_EQ(bob.weight, 1.5f);
    EXPECT_TRUE(bob.active);
    EXPECT_EQ(bob.avatar, "default");  // names match case-sensitively
    // The line holds 9 for this column, yet the vector keeps its initial content and no error is
    // raised.
    EXPECT_EQ(bob.notFromTables, (std::vector<int>{1, 2}));

    // An empty value makes a text member empty.
    const Bot& ann = bots[1];
    EXPECT_EQ(ann.name, "Ann");
    EXPECT_EQ(ann.botName, "");
    EXPECT_EQ(ann.level, 4);
}

TEST(CsvParsingUtilityTest, ParseAsTypeReadsALineCutShortAndDropsEmptyValuesPastTheHeader) {
    // The header has four names and Cal's line seven values. The last three are empty, one of them
    // only after its quotes are trimmed, so they are dropped and the line is accepted.
    const std::vector<Bot> bots =
        Records<Bot>("name,botName,level,avatar\nAnn\nBen,Benny\nCal,,5,,,\"\",\n");
    ASSERT_EQ(bots.size(), 3u);
    // The members of the names a line lacks stay as constructed.
    EXPECT_EQ(bots[0].name, "Ann");
    // The line ends before the level column, so nothing is converted. A level that is present but
    // empty would throw.
    EXPECT_EQ(bots[0].level, -1);
    EXPECT_EQ(bots[0].avatar, "default");
    EXPECT_EQ(bots[1].botName, "Benny");
    EXPECT_EQ(bots[1].level, -1);
    EXPECT_EQ(bots[1].avatar, "default");
    EXPECT_EQ(bots[2].level, 5);
    EXPECT_EQ(bots[2].avatar, "");  // an empty value is a value
}

TEST(CsvParsingUtilityTest, ParseAsTypeFailsAtAValuePastTheLastHeaderName) {
    // The value belongs to no column. Quoted commas do not split, and a skipped line is not looked at.
    for (const std::string bad : {"Ann,4,x", "Ann,\"4,5\",6", "Ann,4,,x"}) {
        SCOPED_TRACE(bad);
        // The skipped line has four values and raises no error, and "a,b" counts as one name. The
        // first increment therefore lands on the record before the bad line.
        auto sequence = CsvParsingUtility::ParseAsType<Bot>("name,level\nfirst,1\n,skipped,x,y\n\"a,b\",2\n" + bad + "\n");
        auto it = sequence.begin();
        ASSERT_NE(it, sequence.end());
        ++it;
        EXPECT_EQ(it->name, "a,b");
        try {
            ++it;
            ADD_FAILURE() << "no error";
        } catch (const CsvShapeError& error) {
            EXPECT_THAT(error.what(), HasSubstr("header's 2 names"));
        }
        // The error ends the pass: the iterator equals end() and cannot be stepped on to later
        // lines.
        EXPECT_EQ(it, sequence.end());
    }
}

TEST(CsvParsingUtilityTest, ParseAsTypeFailsAtTheBadLineAfterHandingOutTheEarlierOnes) {
    struct Case {
        const char* value;
        bool overflow;
    };
    for (const Case& c : {Case{"2147483648", true}, Case{"", false}, Case{"1.5", false}}) {
        // The line after the bad one is valid, so reaching end() below shows that the pass stopped
        // and did not merely skip the bad line.
        auto sequence = CsvParsingUtility::ParseAsType<Bot>(std::string("name,level\nfirst,1\nsecond,") + c.value + "\nthird,3");
        auto it = sequence.begin();
        ASSERT_NE(it, sequence.end());
        EXPECT_EQ(it->name, "first");
        try {
            ++it;
            ADD_FAILURE() << "no error for " << c.value;
        } catch (const CsvOverflowError& error) {
            // Each handler checks the flag, so an error of the wrong kind fails the test even
            // though it was caught.
            EXPECT_TRUE(c.overflow) << c.value;
            EXPECT_THAT(error.what(), HasSubstr("'level'"));
        } catch (const CsvFormatError& error) {
            EXPECT_FALSE(c.overflow) << c.value;
            EXPECT_THAT(error.what(), HasSubstr("'level'"));
        }
        EXPECT_EQ(it, sequence.end());  // the failed pass is over
    }

    // A character member fails only where a line has a value for it.
    EXPECT_EQ(Records<CsvRecords::WithCharacter>("id\na").size(), 1u);
    try {
        Records<CsvRecords::WithCharacter>("id,initial\na,b");
        ADD_FAILURE() << "a character member was filled";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "Unsupported field type: char");
    }
}

TEST(CsvParsingUtilityTest, SequencesAreLazyOwnTheirTextAndRestartOnBegin) {
    auto sequence = [] {
        std::string text = "name,level\na,1\nb,oops\n";
        return CsvParsingUtility::ParseAsType<Bot>(text);  // the local text is gone after this
    }();
    // Making the sequence converted nothing; the second pass fails at the same line as the first.
    for (int pass = 0; pass < 2; ++pass) {
        // Each begin() starts again at the first line and has its record ready, so "a" can be read
        // before any increment.
        auto it = sequence.begin();
        EXPECT_EQ(it->name, "a");
        EXPECT_THROW(++it, CsvFormatError);
    }

    auto dicts = CsvParsingUtility::ParseAsStringDicts("k\n1\n2\n3");
    std::vector<std::string> seen;
    // Written as a plain loop to show that a pass can be left early: the third line is never asked
    // for.
    for (auto it = dicts.begin(); it != dicts.end(); ++it) {
        seen.push_back(it->at("k"));
        if (seen.size() == 2) break;
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "2"}));
    // Checked at compile time. An input range promises a single pass per begin(), which is all
    // these tests rely on.
    static_assert(std::ranges::input_range<decltype(dicts)>);
}

TEST(CsvParsingUtilityTest, ParseAsTypeAsyncParsesOnAWorkerAndCompletesOnTheMainThread) {
    // Created before the tasks and run by this thread further down, which is how their completions
    // get here.
    Runtime::FrameLoop loop;
    auto parsed = CsvParsingUtility::ParseAsTypeAsync<Bot>("name,level\na,1\nb,2\n");
    auto failing = CsvParsingUtility::ParseAsTypeAsync<Bot>("name,level\na,1\nb,x\n");
    std::thread::id completedOn;
    // The task and the id are parameters, not captures. The lambda object is a temporary that is
    // gone after this statement, while the coroutine frame keeps its parameters until it finishes.
    // The id is a reference, so completedOn has to outlive the task.
    auto awaiter = [](Runtime::Task<std::vector<Bot>> task, std::thread::id& on) -> Runtime::Task<std::size_t> {
        std::vector<Bot> bots = co_await task;
        on = std::this_thread::get_id();
        co_return bots.size();
    }(parsed, completedOn);
    // Waits for both tasks, since a failed one counts as completed too. It is fatal because the
    // results read below need finished tasks.
    ASSERT_TRUE(loop.RunUntil([&] { return awaiter.IsCompleted() && failing.IsCompleted(); }, 10000));
    EXPECT_EQ(awaiter.Result(), 2u);
    // The awaiter was given the task by value, and the result can still be read through this one.
    EXPECT_EQ(parsed.Result()[1].level, 2);
    EXPECT_EQ(completedOn, std::this_thread::get_id());
    // The conversion error from the worker is held in the task and thrown when the result is asked
    // for, not while the loop runs.
    EXPECT_THROW(failing.Result(), CsvFormatError);
}

}  // namespace
