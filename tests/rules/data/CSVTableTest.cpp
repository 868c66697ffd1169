/*
 * Checks how CSVTable turns text into named columns and keyed rows, and how typed reads convert a
 * cell or refuse it. The tests parse short literal texts and compare the results: cols with
 * colIndexes for the names, rows for the keyed lines in order, and indexedRows for the lines as
 * split. The two flags passed to Parse decide whether the first line is also data and whether each
 * line's first cell is its key. Later tests read single cells by name or position and check the
 * error type and the message.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/data/CSVTable.h"
#include "rules/data/CsvParsingUtility.h"

namespace {

using Tarnwick::Utility::CsvFormatError;
using Tarnwick::Utility::CsvOverflowError;
using testing::ElementsAre;
using testing::HasSubstr;
using Cells = std::vector<std::string>;

// Copies the rows in iteration order, so that ElementsAre checks the order of the keys as well as
// their cells.
std::vector<std::pair<std::string, Cells>> RowsOf(const CSVTable& table) {
    return {table.rows.begin(), table.rows.end()};
}

// Throws and returns the message, so a test can check that it says what failed.
template <class Error, class F>
std::string MessageOf(F&& call) {
    try {
        call();
    } catch (const Error& error) {
        return error.what();
    }
    // Reached only when the call returned normally. The failure is not fatal, so the caller goes
    // on with an empty message. An exception of another type is not caught here and leaves through
    // the helper.
    ADD_FAILURE() << "no error thrown";
    return {};
}

TEST(CSVTableTest, ParseLineFollowsTheQuoteAndCommaRules) {
    struct Case {
        std::string line;
        Cells cells;
    };
    const std::vector<Case> cases = {
        {"a,b,c", {"a", "b", "c"}},
        {"a,b,", {"a", "b", ""}},                  // a trailing comma gives a last empty cell
        {",", {"", ""}},
        {"a,\"\"", {"a"}},                         // a last cell of quotes only adds nothing
        {"a,\"\",", {"a", "", ""}},
        {"\"x,y\",z", {"x,y", "z"}},
        {"\"say \"\"hi\"\"\"", {"say hi"}},        // doubled quotes store nothing
        {"ab\"c,d\"e", {"abc,de"}},                // a quote mid-cell quotes what follows
        {"a,\"b,c", {"a", "b,c"}},                 // an unbalanced quote quotes the rest of the line
        {"", {}},
        {"\"\"", {}},
        {" a , b\r", {" a ", " b\r"}},             // nothing is trimmed, CR is an ordinary character
    };
    // All cases share this one builder and it starts out filled, so text left in it by an earlier
    // line would show up in a first cell.
    std::string builder = "left over from an earlier line";
    for (const Case& c : cases) {
        EXPECT_EQ(CSVTable::ParseLine(c.line, builder), c.cells) << "line: " << c.line;
    }
}

TEST(CSVTableTest, ParseTakesColumnsFromTheFirstLineAndKeysRowsByStoredLineCount) {
    // Without hasHeader the header line is the first row, key "2"; empty lines do not count.
    const CSVTable table = CSVTable::Parse("a,b,c\n\nx,y\n \n", false, false);
    EXPECT_THAT(table.cols, ElementsAre("a", "b", "c"));
    EXPECT_EQ(table.colIndexes.at("c"), 2);
    EXPECT_THAT(RowsOf(table), ElementsAre(std::pair{std::string("2"), Cells{"a", "b", "c"}},
                                           std::pair{std::string("3"), Cells{"x", "y"}},
                                           std::pair{std::string("4"), Cells{" "}}));  // blanks are a line
    EXPECT_EQ(table.indexedRows, (std::vector<Cells>{{"a", "b", "c"}, {"x", "y"}, {" "}}));

    const CSVTable withHeader = CSVTable::Parse("h1,h2\n\nx,y\n", true, false);
    EXPECT_THAT(withHeader.GetAllRowHeaders(), ElementsAre("2"));
    EXPECT_EQ(withHeader.indexedRows, (std::vector<Cells>{{"x", "y"}}));
    EXPECT_EQ(withHeader.GetValue<std::string>("h2", "2"), "y");
}

TEST(CSVTableTest, TextsWithoutDataLines) {
    for (bool hasHeader : {false, true}) {
        for (bool hasRowHeaders : {false, true}) {
            const CSVTable empty = CSVTable::Parse("", hasHeader, hasRowHeaders);
            EXPECT_TRUE(empty.cols.empty());
            EXPECT_TRUE(empty.rows.empty());
            EXPECT_TRUE(empty.indexedRows.empty());
        }
    }
    const CSVTable headerOnly = CSVTable::Parse("k,a,b", true, true);
    // "k" heads the column of row keys, so it is no data column and the indexes start at "a".
    EXPECT_THAT(headerOnly.cols, ElementsAre("a", "b"));
    EXPECT_TRUE(headerOnly.indexedRows.empty());
}

TEST(CSVTableTest, CarriageReturnsStayInNamesAndCells) {
    const CSVTable table = CSVTable::Parse("k,v\r\nr1,1\r\n", true, true);
    EXPECT_THAT(table.cols, ElementsAre("v\r"));
    EXPECT_EQ(table.rows.At("r1"), Cells{"1\r"});
    // The stored column name is "v" plus the CR, and the lookup compares it exactly, so the bare
    // name is not found.
    EXPECT_THROW(table.GetValue<std::string>("v", "r1"), std::out_of_range);
    // Integer reads allow surrounding white space, and CR is white space.
    EXPECT_EQ(table.GetValue<int>("v\r", "r1"), 1);
}

TEST(CSVTableTest, RowHeadersKeyRowsByTheirFirstCellAndTheLastLineOfAKeyWins) {
    const CSVTable table = CSVTable::Parse("name,x,y\nb,1,2\na,3,4\nb,5,6\n", true, true);
    EXPECT_THAT(table.cols, ElementsAre("x", "y"));
    EXPECT_EQ(table.colIndexes.at("x"), 0);
    EXPECT_THAT(RowsOf(table), ElementsAre(std::pair{std::string("b"), Cells{"5", "6"}},
                                           std::pair{std::string("a"), Cells{"3", "4"}}));
    EXPECT_THAT(table.GetAllRowHeaders(), ElementsAre("b", "a"));
    // Unlike rows, this list keeps the replaced line of "b" and leaves the key cell at the front
    // of each line.
    EXPECT_EQ(table.indexedRows, (std::vector<Cells>{{"b", "1", "2"}, {"a", "3", "4"}, {"b", "5", "6"}}));
    EXPECT_EQ(table.GetValue<int>("y", "b"), 6);
    // The row-index forms read whole lines, so a named column lands one cell to the left there.
    EXPECT_EQ(table.GetValue<std::string>("y", 0), "1");
    EXPECT_EQ(table.GetValue<std::string>(2, 0), "2");
}

TEST(CSVTableTest, ManyRepeatedRowKeysKeepTheirFirstPlaceAndTheirLastCells) {
    auto keyOf = [](int i) { return "k" + std::to_string(i * 7919 % 1000); };  // a permutation of 0..999
    std::string text = "key,v\n";
    // The second pass writes the same keys in the same order with values 1000 higher. Key "k919"
    // (i = 1) gets 1 first and 1001 after that.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < 1000; ++i) text += keyOf(i) + "," + std::to_string(pass * 1000 + i) + "\n";
    const CSVTable table = CSVTable::Parse(text, true, true);

    // Fatal on a mismatch, because the loop below indexes a thousand keys.
    ASSERT_EQ(table.rows.size(), 1000u);
    EXPECT_EQ(table.indexedRows.size(), 2000u);
    const std::vector<std::string> keys = table.GetAllRowHeaders();
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(keys[i], keyOf(i));
        ASSERT_EQ(table.GetValue<int>("v", keys[i]), 1000 + i);
    }
    EXPECT_FALSE(table.rows.Contains("k1000"));
    EXPECT_EQ(table.rows.Find(""), nullptr);
}

TEST(CSVTableTest, ARowKeyIsNotTrimmed) {
    const CSVTable table = CSVTable::Parse("k,v\n r ,1\n", true, true);
    EXPECT_THAT(table.GetAllRowHeaders(), ElementsAre(" r "));
    EXPECT_THROW(table.GetValue<int>("v", "r"), std::out_of_range);
}

TEST(CSVTableTest, ALineWithoutARowHeaderCellFailsTheParse) {
    const std::string message =
        MessageOf<std::invalid_argument>([] { CSVTable::Parse("k,v\nr1,1\n\"\"\n", true, true); });
    EXPECT_THAT(message, HasSubstr("line 3"));
    // Without row headers the same line is simply a row of no cells.
    const CSVTable table = CSVTable::Parse("k,v\n\"\"\n", true, false);
    EXPECT_EQ(table.rows.At("2"), Cells{});
}

TEST(CSVTableTest, ARepeatedColumnNameReadsTheLaterColumn) {
    const CSVTable table = CSVTable::Parse("key,v,w,v\nr,1,2,3\n", true, true);
    // The key column is taken off first, which leaves v, w, v at 0, 1 and 2. The later "v"
    // overwrites index 0 with 2.
    EXPECT_EQ(table.colIndexes.at("v"), 2);
    EXPECT_EQ(table.GetValue<int>("v", "r"), 3);
}

TEST(CSVTableTest, TypedReadsConvertCellsAndGiveDefaultsForEmptyOnes) {
    // The second line has all five commas, so its cells exist and are empty. A missing cell is
    // another case and throws, as FailedReadsSayWhatFailed shows.
    const CSVTable table = CSVTable::Parse("k,s,i,d,f,b\nfull,text, 7 ,-2.5e1,1.5, TRUE\nempty,,,,,\n", true, true);
    EXPECT_EQ(table.GetValue<std::string>("s", "full"), "text");
    EXPECT_EQ(table.GetValue<int>("i", "full"), 7);
    EXPECT_EQ(table.GetValue<std::int64_t>("i", "full"), 7);
    EXPECT_EQ(table.GetValue<double>("d", "full"), -25.0);
    EXPECT_EQ(table.GetValue<float>("f", "full"), 1.5f);
    EXPECT_TRUE(table.GetValue<bool>("b", "full"));

    EXPECT_EQ(table.GetValue<std::string>("s", "empty"), "");
    // An empty cell reads as zero here, whereas CsvParsingUtility::ParseValueAs throws a format
    // error for an empty number.
    EXPECT_EQ(table.GetValue<int>("i", "empty"), 0);
    EXPECT_EQ(table.GetValue<double>("d", "empty"), 0.0);
    EXPECT_FALSE(table.GetValue<bool>("b", "empty"));
}

TEST(CSVTableTest, FailedReadsSayWhatFailed) {
    const CSVTable table = CSVTable::Parse("k,a,b,c\nr1,abc,2147483648\nr2,1,2,3,extra\n", true, true);

    EXPECT_THAT(MessageOf<CsvFormatError>([&] { (void)table.GetValue<int>("a", "r1"); }),
                AllOf(HasSubstr("'abc'"), HasSubstr("'a'"), HasSubstr("'r1'")));
    EXPECT_THAT(MessageOf<CsvOverflowError>([&] { (void)table.GetValue<int>("b", "r1"); }),
                AllOf(HasSubstr("'2147483648'"), HasSubstr("'b'")));
    // The value is one above the largest 32-bit int, so the same cell overflows as int and reads
    // well as int64.
    EXPECT_EQ(table.GetValue<std::int64_t>("b", "r1"), 2147483648);
    EXPECT_THROW((void)table.GetValue<bool>("a", "r1"), CsvFormatError);

    EXPECT_THAT(MessageOf<std::out_of_range>([&] { (void)table.GetValue<int>("missing", "r1"); }),
                HasSubstr("'missing'"));
    EXPECT_THAT(MessageOf<std::out_of_range>([&] { (void)table.GetValue<int>("a", "r9"); }), HasSubstr("'r9'"));
    // A short line: r1 has no cell for "c".
    EXPECT_THAT(MessageOf<std::out_of_range>([&] { (void)table.GetValue<int>("c", "r1"); }),
                AllOf(HasSubstr("'c'"), HasSubstr("'r1'")));
    // Two data lines are stored, so index 2 is the first one past the end.
    EXPECT_THAT(MessageOf<std::out_of_range>([&] { (void)table.GetValue<int>(0, 2); }), HasSubstr("row index 2"));
    EXPECT_THROW((void)table.GetValue<int>(0, -1), std::out_of_range);
    EXPECT_THROW((void)table.GetValue<int>(-1, 0), std::out_of_range);
    EXPECT_THROW((void)table.GetValue<int>("a", 5), std::out_of_range);

    // A long line is stored whole; its extra cell is only reachable by position.
    EXPECT_EQ(table.rows.At("r2").size(), 4u);
    // Row 1 is {"r2", "1", "2", "3", "extra"} with its key cell, which puts the extra cell at
    // position 4. In rows the key is gone and four cells remain.
    EXPECT_EQ(table.GetValue<std::string>(4, 1), "extra");
}

}  // namespace
