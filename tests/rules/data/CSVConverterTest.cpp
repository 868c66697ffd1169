/*
 * Checks the CSVConverter functions, which turn CSV text into structs of game data. One family
 * walks a text line by line and files rows by name in a table the caller owns, so several texts
 * can build up one row; these tests pin down which parts a later text extends, replaces or leaves
 * alone. Other functions return a finished list of rows or parse a single cell. Failing calls run
 * through the helpers at the top, which catch the error and hand it back, so that its position,
 * column name, message and nested cause can be compared. The tests share no state, but within a
 * test the order of conversions into one table matters.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "rules/data/CSVConverter.h"
#include "rules/data/CsvParsingUtility.h"
#include "rules/values/DataExtensions.h"

namespace {

using namespace Tarnwick;
using Tarnwick::Spades::Card;
using Tarnwick::Spades::Suit;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// A conversion error that a call raised, with what was thrown, so that the error nested inside can
// be looked at; a failure with an empty place when nothing was thrown.
struct Failure : CSVConversionError {
    // Copies just the CSVConversionError part, which carries the message and the position. A
    // nested cause belongs to the more derived object that was really thrown and is lost in this
    // copy, which is why the exception pointer travels along.
    Failure(const CSVConversionError& error, std::exception_ptr cause)
        : CSVConversionError(error), thrown(std::move(cause)) {}
    // Shares ownership of the thrown object, so the cause can still be inspected after the catch
    // block has ended. Null when the call did not throw.
    std::exception_ptr thrown;
};

// Runs the call and returns the error it raised. An exception of another type is not caught here
// and ends the test. If nothing is thrown, the test is marked as failed but goes on with a blank
// error, so the expectations that follow report their mismatches too.
Failure ConversionErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const CSVConversionError& error) {
        // current_exception has to be taken inside the handler; it refers to the object as thrown,
        // with its full dynamic type.
        return Failure(error, std::current_exception());
    }
    ADD_FAILURE() << "no CSVConversionError thrown";
    return Failure(CSVConversionError("", 0, 0, ""), nullptr);
}

// True when the cell's own error, nested in the conversion error, is an E.
template <class E>
bool NestsA(const Failure& failure) {
    // Rethrowing a null exception pointer is undefined behaviour, so the placeholder for "nothing
    // thrown" has to be turned away first.
    if (!failure.thrown) return false;
    try {
        // Rethrowing is the way to get at the object behind the pointer. rethrow_if_nested then
        // raises the cause if there is one and otherwise simply returns, which leads to the false
        // at the end. The inner handlers match types derived from E as well, and swallow a cause
        // of another type so that it gives false instead of escaping.
        std::rethrow_exception(failure.thrown);
    } catch (const CSVConversionError& error) {
        try {
            std::rethrow_if_nested(error);
        } catch (const E&) {
            return true;
        } catch (...) {
        }
    }
    return false;
}

// Counterpart of ConversionErrorOf for the functions that parse a single cell. They know no line
// or column and report a plain std::invalid_argument, so the text of the message is all there is
// to compare.
std::string InvalidArgumentOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::invalid_argument& error) {
        return error.what();
    }
    ADD_FAILURE() << "no std::invalid_argument thrown";
    return {};
}

// Lists the keys in the table's own iteration order, so a comparison with ElementsAre also checks
// the order in which rows were filed.
template <class Row>
std::vector<std::string> NamesOf(const DataByName<Row>& rows) {
    std::vector<std::string> names;
    for (const auto& [name, row] : rows) names.push_back(name);
    return names;
}

// Joins action and content with a colon, which lets one expectation check number, order and
// content of the actions. An action without content keeps the colon: "Stat" with no content
// becomes "Stat:".
std::vector<std::string> ActionNames(const std::vector<ActionData>& actions) {
    std::vector<std::string> names;
    for (const ActionData& action : actions) names.push_back(action.action + ":" + action.content);
    return names;
}

// ---- Rules shared by every line-walking converter ----

using Convert = std::function<void(std::string_view)>;

// Hides the row type of a converter, which is deduced from the function pointer, so that
// converters for different rows fit into one list.
template <class Row>
Convert Into(void (*convert)(std::string_view, DataByName<Row>&)) {
    // The pointer is captured by value because the lambda outlives this call. A new table is made
    // per run, so no case can lean on rows that an earlier case left behind; the rows are dropped,
    // since the shared rules are about errors.
    return [convert](std::string_view text) {
        DataByName<Row> rows;
        convert(text, rows);
    };
}

// One converter with sample input for the shared rules. The header must hold exactly two column
// names, because the test splits it at its first comma and takes the remainder as the name of the
// second column. The cell must be valid for that column, or the cases that expect no error would
// fail.
struct WalkingConverter {
    std::string label;
    Convert convert;
    // Two columns: the one that names the row, then one that needs a row.
    std::string header;
    // A cell that the second column accepts.
    std::string cell;
    // The grouped-content table carries its group from line to line.
    bool rowEndsWithItsLine = true;
};

TEST(CSVConverterTest, LineWalkingConvertersShareTheirReadingRules) {
    // Key columns differ between converters ("name", "statistic", "deckName", "scoreType"), as do
    // valid cells: a bot score step needs a percentage, a custom deck needs a card. Entries that
    // leave out the last field get true for rowEndsWithItsLine.
    const std::vector<WalkingConverter> converters = {
        {"EventAction", Into(&CSVConverter::ToEventActionData), "name,trigger", "T"},
        {"EventAwaitableAction", Into(&CSVConverter::ToEventAwaitableActionData), "name,trigger", "T"},
        {"RewardedEvent", Into(&CSVConverter::ToRewardedEventData), "name,trigger", "T"},
        {"ProgressTrack", Into(&CSVConverter::ToProgressTrackData), "statistic,type", "reset"},
        {"AnalyticEvent", Into(&CSVConverter::ToAnalyticEventData), "name,trigger", "T"},
        {"WeightedContent", Into(&CSVConverter::ToWeightedContentData), "name,content", "c"},
        {"GroupedContent", Into(&CSVConverter::ToGroupedContentData), "name,content", "c", false},
        {"CustomDeck", Into(&CSVConverter::ToCustomDeckData), "deckName,seat0", "s2"},
        {"OnTheRails", Into(&CSVConverter::ToOnTheRailsData), "name,condition", "c"},
        {"OfflineLeague", Into(&CSVConverter::ToOfflineLeagueData), "name,displayDataGroup", "g"},
        {"BotScoreType", Into(&CSVConverter::ToOfflineLeagueBotScoreTypeData), "scoreType,timeThreshold", "50%"},
        {"StoreItem", Into(&CSVConverter::ToStoreItemData), "name,condition", "c"},
        {"StoreCatalog", Into(&CSVConverter::ToStoreCatalogData), "name,storeItem", "i"},
    };
    for (const WalkingConverter& c : converters) {
        // Adds the converter's label to a failure message; without it, a failing expectation in
        // this loop would not tell which converter broke the rule.
        SCOPED_TRACE(c.label);
        const std::string& h = c.header;
        // For "statistic,type" this is "statistic", the column an error has to name when the
        // header lacks it.
        const std::string nameColumn = h.substr(0, h.find(','));
        // Nothing to convert: a header only, or a line of empty cells.
        EXPECT_NO_THROW(c.convert(h + "\n"));
        // The second line is a single comma, so both of its cells are empty. An empty first cell
        // opens no row, and an empty second cell does not ask for one.
        EXPECT_NO_THROW(c.convert(h + "\n,\n"));

        // A non-empty cell past the last column belongs to no column: it fails at its line (empty
        // lines counted) and cell. Empty cells past it are harmless, and a line cut short simply
        // has no cells for its last columns.
        const Failure beyond = ConversionErrorOf([&] { c.convert(h + "\n\nr,,,x\n"); });
        EXPECT_EQ(beyond.Line(), 3);
        EXPECT_EQ(beyond.Column(), 4);
        // There is no header cell above the fourth cell, so the error has a position but no name
        // to give.
        EXPECT_EQ(beyond.ColumnName(), "");
        EXPECT_TRUE(NestsA<std::out_of_range>(beyond));
        // This line has five cells for two columns; the three surplus ones are empty.
        EXPECT_NO_THROW(c.convert(h + "\nr," + c.cell + ",,,\n"));
        EXPECT_NO_THROW(c.convert(h + "\nr\n"));

        // A header without the column that names the rows: nothing of the text could be filed.
        for (const std::string& text : {std::string(), "\n" + h + "\n", h.substr(h.find(',') + 1) + "\nx\n",
                                       "\"" + h + "\nr," + c.cell + "\n"}) {
            SCOPED_TRACE(text);
            const Failure headless = ConversionErrorOf([&] { c.convert(text); });
            EXPECT_EQ(headless.Line(), 1);
            // Column 0 cannot be a real cell, as those start at 1. It marks an error about the
            // header as a whole, and the column name then tells which column was wanted.
            EXPECT_EQ(headless.Column(), 0);
            EXPECT_EQ(headless.ColumnName(), nameColumn);
        }

        // The row's other cells need a name cell before them on their line.
        const Failure noRow = ConversionErrorOf([&] { c.convert(h + "\n," + c.cell + "\n"); });
        // The name cell in column 1 is empty, so the failure is reported at the cell in column 2
        // that needed a row and not at the empty name.
        EXPECT_EQ(noRow.Line(), 2);
        EXPECT_EQ(noRow.Column(), 2);
        EXPECT_EQ(noRow.ColumnName(), h.substr(h.find(',') + 1));
        // what() has to contain both the bare message and the place in words, so that a log line
        // is enough to find the cell.
        EXPECT_THAT(std::string(noRow.what()), HasSubstr(noRow.Message()));
        EXPECT_THAT(std::string(noRow.what()), HasSubstr("line 2, column 2"));

        // The row of one line is not the next line's row.
        const std::string twoLines = h + "\nr," + c.cell + "\n," + c.cell + "\n";
        if (c.rowEndsWithItsLine)
            EXPECT_EQ(ConversionErrorOf([&] { c.convert(twoLines); }).Line(), 3);
        else
            EXPECT_NO_THROW(c.convert(twoLines));
    }
}

TEST(CSVConverterTest, ALineCutShortLeavesTheRestOfItsRowAsItWas) {
    const std::string header = "name,trigger,action,content,sessionCondition\n";
    DataByName<EventActionData> rows;
    CSVConverter::ToEventActionData(header + "greet,T1,Log,hi,first\n", rows);
    // "greet,T2" ends after its second cell, so the trigger changes from T1 to T2 while the
    // condition and the action from the first text stay. "other,T3,Log" ends right after its
    // action cell; the action is still added, with empty content.
    CSVConverter::ToEventActionData(header + "greet,T2\nother,T3,Log\n", rows);

    const EventActionData& greet = *rows.at("greet");
    EXPECT_EQ(greet.trigger, "T2");
    EXPECT_EQ(greet.sessionCondition, "first");
    EXPECT_THAT(ActionNames(greet.actions), ElementsAre("Log:hi"));
    EXPECT_THAT(ActionNames(rows.at("other")->actions), ElementsAre("Log:"));
}

TEST(CSVConverterTest, ConvertersRunOnWorkerThreadsIndependently) {
    // Each worker converts its own copy; the results must not depend on the others.
    const std::string table = "name,trigger,action,content\ngreet,T1,Log,hi\n";
    std::vector<std::thread> workers;
    // The table list gets its full size before the threads start, because the workers hold
    // references to its elements. Growing it while they run could move the elements away from
    // under them.
    std::vector<DataByName<EventActionData>> results(4);
    for (auto& result : results)
        workers.emplace_back([&table, &result] {
            // The text is shared and merely read, while the worker writes to its own table.
            // Repeated conversions into that table append to the same row: 50 runs with one action
            // each must leave 50 actions, so a lost or misplaced action changes the count.
            for (int i = 0; i < 50; ++i) CSVConverter::ToEventActionData(table, result);
        });
    // Joining comes before the results are read, otherwise the reads would race with the workers.
    // Destroying a thread that is still joinable would also terminate the program.
    for (auto& worker : workers) worker.join();
    for (const auto& result : results) EXPECT_EQ(result.at("greet")->actions.size(), 50u);
}

// ---- Rules tables ----

TEST(CSVConverterTest, EventActionsBuildOneRowFromSeveralLinesAndFiles) {
    // The same column names occur twice. An action cell opens a new action and the cells to its
    // right fill that one, so the order of columns carries meaning: "hi" goes to Log and "coins"
    // to InventoryAdd.
    const std::string first =
        "name,trigger,action,content,action,content\n"
        "greet,T1,Log,hi,InventoryAdd,coins\n";
    // This text has no trigger column, so the trigger that the first text set must survive it.
    const std::string second =
        "name,action,value,valueOverride,valueContextKey,valueContextMeasure,valueContextModifier,sessionCondition\n"
        "greet,Stat,2.5,bonus.value,bid,abs,x2,\n"
        "other,Log,,,,,,firstSession\n";

    DataByName<EventActionData> rows;
    CSVConverter::ToEventActionData(first, rows);
    CSVConverter::ToEventActionData(second, rows);

    EXPECT_THAT(NamesOf(rows), ElementsAre("greet", "other"));
    const EventActionData& greet = *rows.at("greet");
    EXPECT_EQ(greet.trigger, "T1");
    EXPECT_THAT(ActionNames(greet.actions), ElementsAre("Log:hi", "InventoryAdd:coins", "Stat:"));
    // Neither text gives this action a value, so it shows the default of 1.
    EXPECT_EQ(greet.actions[0].value, 1.0f);
    // Index 2, because the first text contributed two actions and the second text appends to them
    // instead of starting over.
    const ActionData& stat = greet.actions[2];
    EXPECT_EQ(stat.value, 2.5f);
    EXPECT_EQ(stat.valueOverride, "bonus.value");
    EXPECT_EQ(stat.valueContextKey, "bid");
    EXPECT_EQ(stat.valueContextMeasure, "abs");
    EXPECT_EQ(stat.valueContextModifier, "x2");
    // A row column is the row's even after an action cell on the same line.
    EXPECT_EQ(rows.at("other")->sessionCondition, "firstSession");
}

TEST(CSVConverterTest, EventActionErrors) {
    DataByName<EventActionData> rows;
    // A content cell on a line without an action.
    const Failure noAction = ConversionErrorOf(
        [&] { CSVConverter::ToEventActionData("name,trigger,action,content\ngreet,T1,,hi\n", rows); });
    // The message names the row type, because no action is open on this line and the cell is
    // treated as one of the row's own columns. The empty cell in the action column opened nothing.
    EXPECT_EQ(noAction.Message(), "CSVEventActionData got a column name: [content] that it didn't know what to do with");
    EXPECT_EQ(noAction.Line(), 2);
    EXPECT_EQ(noAction.Column(), 4);
    EXPECT_EQ(noAction.ColumnName(), "content");
    // Rows changed before the failure stay changed.
    EXPECT_EQ(rows.at("greet")->trigger, "T1");

    // After an action, a column ParseActionData does not know.
    DataByName<EventAwaitableActionData> awaitable;
    // Here an action is open, so the unknown column is passed on to ParseActionData and its name
    // appears in the message. Comparing the two messages shows which of the two code paths handled
    // the cell.
    const Failure unknown = ConversionErrorOf(
        [&] { CSVConverter::ToEventAwaitableActionData("name,action,condition\ng,Log,s\n", awaitable); });
    EXPECT_EQ(unknown.Message(), "ParseActionData got a column name: [condition] that it didn't know what to do with");

    // A value that is not a float.
    const Failure badValue =
        ConversionErrorOf([&] { CSVConverter::ToEventActionData("name,action,value\ng,Log,lots\n", rows); });
    // The cells are g, Log and lots, so the bad number is in column 3. The parser's own error
    // stays nested in the conversion error, which adds the position.
    EXPECT_EQ(badValue.Column(), 3);
    EXPECT_TRUE(NestsA<Utility::CsvFormatError>(badValue));
}

// ParseActionData handles one column name and its cell per call and leaves the other fields alone,
// so successive calls build up one action.
TEST(CSVConverterTest, ParseActionDataFillsOneFieldPerColumn) {
    ActionData action;
    CSVConverter::ParseActionData(action, "content", "coins");
    // Numbers may have blanks around them and commas between thousands. The result 1000.5 has an
    // exact float representation, so the plain equality check below is sound.
    CSVConverter::ParseActionData(action, "value", " 1,000.5 ");
    CSVConverter::ParseActionData(action, "valueContextModifier", "x2");
    EXPECT_EQ(action.content, "coins");
    EXPECT_EQ(action.value, 1000.5f);
    EXPECT_EQ(action.valueContextModifier, "x2");
    // Column names are case-sensitive: "Content" is unknown although "content" was accepted above.
    // Called directly, the function throws without a position, which the table converters add.
    EXPECT_EQ(InvalidArgumentOf([&] { CSVConverter::ParseActionData(action, "Content", "x"); }),
              "ParseActionData got a column name: [Content] that it didn't know what to do with");
}

TEST(CSVConverterTest, RewardedEventsTakeTheirRewardsFromTheLatestRewardsText) {
    // This table calls its key column "rewardedEvent" and the next one calls it "name"; both lead
    // to the same row, so the two texts can be loaded in either order.
    const std::string rewards =
        "rewardedEvent,itemType,itemValue,valueContextKey,valueContextMeasure,valueContextModifier,valueOverride\n"
        "winRound,coins,5,bid,abs,x2,ignored\n"
        "winRound,gems,1,,,,\n";
    const std::string events =
        "name,trigger,sessionCondition\n"
        "winRound,T_win,firstSession\n"
        "loseRound,T_lose,\n";

    DataByName<RewardedEventData> rows;
    CSVConverter::ToRewardedEventData(rewards, rows);
    CSVConverter::ToRewardedEventData(events, rows);
    // Loading the rewards again separates two rules. Lines within one text add up, which gives two
    // rewards, but a new text starts the row's list afresh, so the total is 2 and not 4. The
    // trigger and the condition from the events text must not be touched by this.
    CSVConverter::ToRewardedEventData(rewards, rows);

    const RewardedEventData& win = *rows.at("winRound");
    EXPECT_EQ(win.trigger, "T_win");
    EXPECT_EQ(win.sessionCondition, "firstSession");
    ASSERT_TRUE(win.rewards.has_value());
    ASSERT_EQ(win.rewards->size(), 2u);  // one copy, although the rewards text came twice
    // The text form is type, value and then the context key, measure and modifier; without a
    // context the part after the colon is left out, as in "gems[1]".
    EXPECT_EQ((*win.rewards)[0].ToString(), "coins[5:bid,abs,x2]");
    // The first rewards line does have text in its valueOverride column. The field staying empty
    // shows that this converter takes no override for a reward, and that the cell raises no error
    // either.
    EXPECT_EQ((*win.rewards)[0].valueOverride, "");
    EXPECT_EQ((*win.rewards)[1].ToString(), "gems[1]");
    // A row that no rewards line mentions has no list at all, which is a different state from an
    // empty list.
    EXPECT_FALSE(rows.at("loseRound")->rewards.has_value());

    // A reward is opened by its itemType cell, so a value on a line without one has nothing to
    // belong to.
    const Failure noItem =
        ConversionErrorOf([&] { CSVConverter::ToRewardedEventData("name,itemValue\nx,5\n", rows); });
    EXPECT_EQ(noItem.ColumnName(), "itemValue");
}

TEST(CSVConverterTest, ProgressTracksExtendTheirActionsAndLimits) {
    // On the first data line the condition opens a limit entry and the limit joins it, which makes
    // one entry. The second line has a blank condition, so its limit of 20 opens another. Together
    // with the entry from the next text that makes three.
    const std::string first =
        "statistic,type,condition,limit,limitOverride,contextKey,contextModifier,contextMeasure\n"
        "gamesWon,aggregate,isVip,10,vip.limit,bid,x2,abs\n"
        "gamesWon,,,20,,,,\n";
    // Here the limit stands before the condition. This table also has two condition columns:
    // actionCondition belongs to the action and condition to the limit entry.
    const std::string second =
        "statistic,action,content,value,valueOverride,valueContextKey,valueContextMeasure,valueContextModifier,"
        "actionCondition,limit,condition\n"
        "gamesWon,InventoryAdd,coins,3,a.o,k,m,mod,hasCoins,5000000000,late\n";

    DataByName<ProgressTrackData> rows;
    CSVConverter::ToProgressTrackData(first, rows);
    CSVConverter::ToProgressTrackData(second, rows);

    const ProgressTrackData& won = *rows.at("gamesWon");
    // The second line leaves the type cell blank and the second text has no such column; neither
    // wipes out the value set first.
    EXPECT_EQ(won.type, "aggregate");
    ASSERT_EQ(won.limits.size(), 3u);
    EXPECT_EQ(won.limits[0].condition, "isVip");
    EXPECT_EQ(won.limits[0].limit, 10);
    EXPECT_EQ(won.limits[0].limitOverride, "vip.limit");
    EXPECT_EQ(won.limits[0].contextKey, "bid");
    // The header lists the modifier before the measure, unlike the action columns, so this also
    // checks that cells are matched by column name and not by position.
    EXPECT_EQ(won.limits[0].contextModifier, "x2");
    EXPECT_EQ(won.limits[0].contextMeasure, "abs");
    EXPECT_EQ(won.limits[1].condition, "");
    EXPECT_EQ(won.limits[1].limit, 20);
    // A limit cell opens the entry, the condition after it joins the same entry; 64-bit amounts.
    EXPECT_EQ(won.limits[2].limit, 5000000000);
    EXPECT_EQ(won.limits[2].condition, "late");

    ASSERT_EQ(won.onCompleteActions.size(), 1u);
    const ConditionalActionData& action = won.onCompleteActions[0];
    EXPECT_EQ(action.action, "InventoryAdd");
    EXPECT_EQ(action.content, "coins");
    EXPECT_EQ(action.value, 3.0f);
    EXPECT_EQ(action.valueOverride, "a.o");
    EXPECT_EQ(action.valueContextKey, "k");
    EXPECT_EQ(action.valueContextMeasure, "m");
    EXPECT_EQ(action.valueContextModifier, "mod");
    EXPECT_EQ(action.condition, "hasCoins");
}

TEST(CSVConverterTest, ProgressTrackErrors) {
    DataByName<ProgressTrackData> rows;
    // The key column of this table is "statistic"; "name", the key in many other tables, is an
    // unknown column here.
    const Failure unknown =
        ConversionErrorOf([&] { CSVConverter::ToProgressTrackData("statistic,name\ns,x\n", rows); });
    EXPECT_EQ(unknown.Message(), "CSVProgressTrackData got a column name: [name] that it didn't know what to do with");

    // Both columns need an entry that was opened earlier on their line: content needs an action
    // and limitOverride needs a limit entry. Having the row open in column 1 is not enough.
    for (const std::string table : {"statistic,content\ns,x\n", "statistic,limitOverride\ns,x\n"}) {
        const Failure noPart = ConversionErrorOf([&] { CSVConverter::ToProgressTrackData(table, rows); });
        EXPECT_EQ(noPart.Column(), 2) << table;
    }
    // The number has 20 digits, more than a signed 64-bit integer can hold. It is well formed, so
    // the nested error is the overflow one and not the format one.
    const Failure badLimit =
        ConversionErrorOf([&] { CSVConverter::ToProgressTrackData("statistic,limit\ns,99999999999999999999\n", rows); });
    EXPECT_TRUE(NestsA<Utility::CsvOverflowError>(badLimit));
}

TEST(CSVConverterTest, ConditionTablesWithoutATypeColumnMakeGroups) {
    // The first column holds the row key whatever its header says: "conditionName" here,
    // "condition" and "c" in the tests below.
    const std::string table =
        "conditionName,contextKey,comparisonType,comparison\n"
        "isSpade,suit,,Spade\n"
        "isMinusSeven,,Equal,-7\n";
    const auto rows = CSVConverter::ToConditionData(table);
    ASSERT_EQ(rows.size(), 2u);
    const ConditionData& spade = *rows[0];
    EXPECT_EQ(spade.name, "isSpade");
    // With no type column in the header, the converter fills in "Group". A type column with a
    // blank cell is another case, where the type stays empty, as the next test shows.
    EXPECT_EQ(spade.type, "Group");
    EXPECT_EQ(spade.contextKey, "suit");
    EXPECT_EQ(spade.comparisonType, "");  // blanked out, not "Equal"
    // A comparison that is not a number is stored as its hash, so "Spade" becomes an integer while
    // "-7" is kept as the number it spells. Calling ToHash here avoids tying the test to a
    // particular hash value.
    EXPECT_EQ(spade.comparison, DataExtensions::ToHash("Spade"));
    EXPECT_EQ(rows[1]->comparison, -7);
    EXPECT_EQ(rows[1]->comparisonType, "Equal");
    EXPECT_EQ(rows[1]->type, "Group");
}

TEST(CSVConverterTest, ConditionRows) {
    const std::string table =
        "condition,type,contextKey,comparisonType,comparison,measure,comparisonOverride,validation,child1,child2,child4\n"
        "hasFive,Statistic,tricks,GreaterThan,5,abs,five.override,or,a,b,d\n"
        "plain,,,,,,,and,,,\n";
    const auto rows = CSVConverter::ToConditionData(table);
    ASSERT_EQ(rows.size(), 2u);
    const ConditionData& five = *rows[0];
    EXPECT_EQ(five.type, "Statistic");
    EXPECT_EQ(five.contextKey, "tricks");
    EXPECT_EQ(five.comparisonType, "GreaterThan");
    EXPECT_EQ(five.comparison, 5);
    EXPECT_EQ(five.measure, "abs");
    EXPECT_EQ(five.comparisonOverride, "five.override");
    // The validation cell decides how child conditions combine: "or" sets this flag, and "and" in
    // the second row leaves it off.
    EXPECT_TRUE(five.passOnAnyChild);
    // Child columns are read from child1 upwards, and the first number without a column ends the
    // search.
    EXPECT_THAT(five.children, ElementsAre("a", "b"));  // child4 is never read: child3 is missing

    const ConditionData& plain = *rows[1];
    EXPECT_EQ(plain.type, "");
    EXPECT_EQ(plain.comparison, 1);  // a blank comparison keeps the default
    EXPECT_FALSE(plain.passOnAnyChild);
}

TEST(CSVConverterTest, RowKeyTablesTrimKeysAndSkipBlankOnes) {
    // A lone carriage return and a key of blanks are not rows.
    const auto rows = CSVConverter::ToConditionData("c,type\n\r\n   ,Statistic\na,Card\nb,Card\na,Statistic\n");
    // Key "a" occurs twice but makes one row. It keeps the place of its first line, ahead of b,
    // while its cells come from the last one, so the type is Statistic and not Card.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->name, "a");
    EXPECT_EQ(rows[0]->type, "Statistic");  // a repeated key has the cells of its last line
    EXPECT_EQ(rows[1]->name, "b");

    // Cells past the last column: empty ones are harmless, one with something in it belongs to no
    // column and fails at its place. A line cut short fails where a column it lacks is read.
    EXPECT_EQ(CSVConverter::ToConditionData("c,type\na,Card,,\n").at(0)->type, "Card");
    const Failure beyond = ConversionErrorOf([] { CSVConverter::ToConditionData("c,type\na,Card\n\nb,Card,,x\n"); });
    EXPECT_EQ(beyond.Line(), 4);
    EXPECT_EQ(beyond.Column(), 4);
    EXPECT_EQ(beyond.ColumnName(), "");
    EXPECT_TRUE(NestsA<std::out_of_range>(beyond));
    const Failure cut = ConversionErrorOf([] { CSVConverter::ToConditionData("c,type,contextKey\na,Card,k\nb,Card\n"); });
    // This differs from the line-walking converters, which accept a short line. Here a column that
    // the header has and the converter reads must have a cell on each row: the last line has two
    // cells, so reading column 3 fails.
    EXPECT_EQ(cut.Line(), 3);
    EXPECT_EQ(cut.Column(), 3);
    EXPECT_EQ(cut.ColumnName(), "contextKey");
    EXPECT_TRUE(NestsA<std::out_of_range>(cut));
    // A column that the converter never reads may be missing.
    EXPECT_EQ(CSVConverter::ToConditionData("c,type,notes\na,Card\n").at(0)->type, "Card");

    // A key with white space around it is looked up trimmed, which the table does not hold.
    const Failure spaced = ConversionErrorOf([] { CSVConverter::ToConditionData("c,type\nx,Card\n y ,Card\n"); });
    EXPECT_EQ(spaced.Line(), 3);
    EXPECT_EQ(spaced.ColumnName(), "type");
    EXPECT_EQ(spaced.Column(), 2);
    EXPECT_TRUE(NestsA<std::out_of_range>(spaced));
}

TEST(CSVConverterTest, TriggerTables) {
    const std::string table =
        "trigger,eventName,condition,targetValue,valueKey,limit,limitOverride\n"
        "winOne,RoundEnd,hasWon,3,tricks,2,win.limit\n"
        "emptyLimit,RoundEnd,,,,,\n"
        "badLimit,RoundEnd,,1,,lots,\n";
    const auto rows = CSVConverter::ToTriggerData(table);
    // All three lines become rows, including the one with the unreadable limit.
    ASSERT_EQ(rows.size(), 3u);
    const TriggerData& win = *rows[0];
    EXPECT_EQ(win.name, "winOne");
    EXPECT_EQ(win.eventName, "RoundEnd");
    EXPECT_EQ(win.condition, "hasWon");
    EXPECT_EQ(win.targetValue, 3);
    EXPECT_EQ(win.valueKey, "tricks");
    EXPECT_EQ(win.limit, 2);
    EXPECT_EQ(win.limitOverride, "win.limit");
    // An optional column that is absent from the header leaves its field empty instead of raising
    // an error, in contrast to the required limit column tested below.
    EXPECT_EQ(win.targetValueOverride, "");  // no such column

    // In this table a blank numeric cell reads as 0, for the target value as well as for the
    // limit.
    EXPECT_EQ(rows[1]->targetValue, 0);
    EXPECT_EQ(rows[1]->limit, 0);
    EXPECT_EQ(rows[1]->condition, "");
    // The limit cell says "lots". For this column text that is not a number counts as 0, while the
    // same kind of mistake in targetValue fails the table, as the next case shows.
    EXPECT_EQ(rows[2]->limit, 0);

    // A non-numeric target fails the table, naming its place.
    const Failure badTarget = ConversionErrorOf([] {
        CSVConverter::ToTriggerData("trigger,eventName,condition,targetValue,valueKey,limit\n\nt,E,,many,,\n");
    });
    EXPECT_EQ(badTarget.Line(), 3);
    EXPECT_EQ(badTarget.Column(), 4);
    EXPECT_EQ(badTarget.ColumnName(), "targetValue");
    EXPECT_TRUE(NestsA<Utility::CsvFormatError>(badTarget));

    // A required column is missing: the header fails, even with no row to read.
    for (const std::string text : {"trigger,eventName,condition,targetValue,valueKey\nt,E,,1,\n",
                                   "trigger,eventName,condition,targetValue,valueKey\n"}) {
        const Failure missing = ConversionErrorOf([&] { CSVConverter::ToTriggerData(text); });
        EXPECT_EQ(missing.ColumnName(), "limit");
        EXPECT_EQ(missing.Column(), 0);
        EXPECT_EQ(missing.Line(), 1);
    }
}

TEST(CSVConverterTest, AnalyticEvents) {
    // Three lines build up one event, and some columns work in groups: the analyticEvent cells of
    // a line belong together, and the valueContext columns describe the parameter opened by
    // paramName to their left.
    const std::string first =
        "name,trigger,triggerAwaitable,targetValueContextKey,targetValueFormat,targetValue,unique,"
        "analyticEvent,analyticEvent,paramName,valueContextKey,valueContextMeasure,firebase,appsflyer\n"
        "levelUp,T_level,TRUE,level,N0,10,No,a,b,score,points,abs,level_up,af_level\n"
        "levelUp,,,,,5,,c,,tier,tierNumber,,,\n"
        "plain,T_plain,1,,,,,,,,,,,\n"
        "kept,T_kept,yes,,,,,,,,,,,\n";
    DataByName<AnalyticEventData> rows;
    CSVConverter::ToAnalyticEventData(first, rows);

    // This reference is read again after another conversion further down, so the test also relies
    // on the converter updating the row object in place and not swapping it for a new one.
    const AnalyticEventData& level = *rows.at("levelUp");
    EXPECT_EQ(level.trigger, "T_level");
    EXPECT_TRUE(level.triggerAwaitable);
    // The column targetValueContextKey fills the event's own valueContextKey. The column that is
    // actually called valueContextKey goes to the parameter instead, where "points" is checked
    // below.
    EXPECT_EQ(level.valueContextKey, "level");
    EXPECT_EQ(level.valueFormat, "N0");
    EXPECT_THAT(level.valueTargets, ElementsAre(10, 5));  // table order, not sorted
    ASSERT_TRUE(level.compositeData.has_value());
    EXPECT_FALSE(level.compositeData->unique);
    // A line's analyticEvent cells form one inner list, so a and b stay together and c, from the
    // next line, starts a second list.
    EXPECT_EQ(level.compositeData->compositeEventsList,
              (std::vector<std::vector<std::string>>{{"a", "b"}, {"c"}}));
    ASSERT_EQ(level.parameters.size(), 2u);
    EXPECT_EQ(level.parameters[0].paramName, "score");
    EXPECT_EQ(level.parameters[0].contextKey, "points");
    EXPECT_EQ(level.parameters[0].contextMeasure, "abs");
    EXPECT_EQ(level.parameters[1].contextKey, "tierNumber");
    // Provider columns are stored under their header text, with the cell as the event name for
    // that provider. The blank cells on the second line do not overwrite the names set by the
    // first.
    EXPECT_EQ(level.providerEventNameByKey,
              (OrderedMap<std::string, std::string>{{"firebase", "level_up"}, {"appsflyer", "af_level"}}));

    EXPECT_TRUE(rows.at("plain")->triggerAwaitable);
    // The composite part comes into being when a unique or analyticEvent cell has content; this
    // row has neither.
    EXPECT_FALSE(rows.at("plain")->compositeData.has_value());
    // "TRUE" and "1" switch this flag on, but "yes" does not. The unique column reads its cells
    // differently: "YES" turns that flag on in the text below.
    EXPECT_FALSE(rows.at("kept")->triggerAwaitable);

    // A later parameters text replaces the row's parameters; other parts extend or overwrite.
    CSVConverter::ToAnalyticEventData("name,paramName,unique,targetValue\nlevelUp,rank,YES,20\n", rows);
    ASSERT_EQ(level.parameters.size(), 1u);
    EXPECT_EQ(level.parameters[0].paramName, "rank");
    EXPECT_TRUE(level.compositeData->unique);
    EXPECT_THAT(level.valueTargets, ElementsAre(10, 5, 20));

    // A parameter is opened by its paramName cell, so a context key on its own has nothing to
    // attach to.
    const Failure noParameter =
        ConversionErrorOf([&] { CSVConverter::ToAnalyticEventData("name,valueContextKey\nx,k\n", rows); });
    EXPECT_EQ(noParameter.ColumnName(), "valueContextKey");
}

TEST(CSVConverterTest, WeightedContentPutsTheNewestEntriesFirst) {
    const std::string older = "name,content,weight\nR,old,1\n";
    const std::string newer =
        "name,content,weight,weightOverride,condition,valueContextKey,valueContextOperation,valueContextMeasure,other\n"
        "R,new1,2.5,w.override,isVip,bid,Multiply,abs,ignored\n"
        "R,new2,,,,,,,\n";
    DataByName<WeightedContentData> rows;
    CSVConverter::ToWeightedContentData(older, rows);
    // The second text's entries go in front of the existing ones as a block and keep their own
    // order: new1, new2, old. Pushing them to the front one by one would give new2, new1, old.
    CSVConverter::ToWeightedContentData(newer, rows);

    const auto& entries = rows.at("R")->weightedContent;
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].content, "new1");
    EXPECT_EQ(entries[1].content, "new2");
    EXPECT_EQ(entries[2].content, "old");
    const DataWeight& weight = entries[0].dataWeight;
    EXPECT_EQ(weight.value, 2.5f);
    EXPECT_EQ(weight.valueOverride, "w.override");
    // The condition cell is kept as an element of a list, while the neighbouring columns fill
    // single fields.
    EXPECT_THAT(weight.conditionNames, ElementsAre("isVip"));
    EXPECT_EQ(weight.valueContextKey, "bid");
    EXPECT_EQ(weight.valueContextOperation, "Multiply");
    EXPECT_EQ(weight.valueContextMeasure, "abs");
    // A blank weight leaves 0, unlike an action's value, which defaults to 1.
    EXPECT_EQ(entries[1].dataWeight.value, 0.0f);
}

TEST(CSVConverterTest, GroupedContentCarriesTheGroupFromLineToLine) {
    DataByName<GroupedContentData> rows;
    // The line ",b,id_b," has no name and so joins group G from the line above. H then ends that
    // run, and c becomes H's one member.
    CSVConverter::ToGroupedContentData("name,content,memberId,other\nG,a,,x\n,b,id_b,\nH,c,,\n", rows);
    std::vector<std::string> members;
    for (const auto& member : rows.at("G")->members) members.push_back(member.ToString());
    // A member without an id prints "none" in its place.
    EXPECT_THAT(members, ElementsAre("[a:none]", "[b:id_b]"));
    EXPECT_EQ(rows.at("H")->members.size(), 1u);

    // A later text replaces the members of the groups it names.
    CSVConverter::ToGroupedContentData("name,content\nG,z\n", rows);
    ASSERT_EQ(rows.at("G")->members.size(), 1u);
    EXPECT_EQ(rows.at("G")->members[0].content, "z");
    // The second text did not mention H, so replacing members is decided group by group and the
    // table is not cleared as a whole.
    EXPECT_EQ(rows.at("H")->members.size(), 1u);

    // The table already holds G and H, yet a first data line without a name still fails: the
    // carried group lasts for one call and does not pass from text to text.
    EXPECT_EQ(ConversionErrorOf([&] { CSVConverter::ToGroupedContentData("name,content\n,a\n", rows); }).ColumnName(),
              "content");
    // The group is open here, but an id needs a member, which a content cell on the line opens.
    EXPECT_EQ(ConversionErrorOf([&] { CSVConverter::ToGroupedContentData("name,memberId\nG,m\n", rows); }).ColumnName(),
              "memberId");
}

// ---- Deck, script, league and store tables ----

TEST(CSVConverterTest, CellContentToCard) {
    // A cell is a suit letter followed by a rank, either in upper or lower case.
    struct Case {
        std::string cell;
        Card card;
    };
    // Ranks written as numbers go beyond the usual 2 to 10: "s15" is a spade of 15 and "h1" a
    // heart of 1. The letter A stands for 14, so "h1" and an ace of hearts are different cards. A
    // blank between suit and rank, as in "c 7", is tolerated.
    const std::vector<Case> cases = {
        {"D10", Card(10, Suit::Diamond)}, {"hq", Card(12, Suit::Heart)}, {"cA", Card(14, Suit::Club)},
        {"s15", Card(15, Suit::Spade)},   {"h1", Card(1, Suit::Heart)},  {"Sj", Card(11, Suit::Spade)},
        {"dK", Card(13, Suit::Diamond)},  {"c 7", Card(7, Suit::Club)},
    };
    for (const Case& c : cases) EXPECT_EQ(CSVConverter::CellContentToCard(c.cell), c.card) << c.cell;

    // The suit is examined first, so an unknown letter and an empty cell both produce the suit
    // message.
    EXPECT_EQ(InvalidArgumentOf([] { CSVConverter::CellContentToCard("x5"); }),
              "Couldn't parse Suit out of this cell content: x5");
    EXPECT_EQ(InvalidArgumentOf([] { CSVConverter::CellContentToCard(""); }),
              "Couldn't parse Suit out of this cell content: ");
    // The whole remainder has to be a rank: nothing at all, an unknown letter, and "qq" with its
    // valid first letter are all refused.
    for (const std::string cell : {"s", "sZ", "hqq"})
        EXPECT_EQ(InvalidArgumentOf([&] { CSVConverter::CellContentToCard(cell); }),
                  "Couldn't parse Rank out of this cell content: " + cell);
}

TEST(CSVConverterTest, ToPercent) {
    struct Case {
        std::string cell;
        float value;
    };
    // A percent sign anywhere means division by 100, and the signs are dropped before parsing:
    // "%2%5" becomes 25 and then 0.25. Without a sign the number is taken as it stands, so "0.5"
    // and "50%" agree. The comparison allows for float rounding.
    for (const Case& c : std::vector<Case>{{"50%", 0.5f}, {"0.5", 0.5f}, {" 0.5 ", 0.5f}, {"75%", 0.75f},
                                           {"%2%5", 0.25f}, {"-10%", -0.1f}, {"1e-1", 0.1f}})
        EXPECT_FLOAT_EQ(CSVConverter::ToPercent(c.cell), c.value) << c.cell;
    // The message quotes the cell as it was given. In the second case nothing is left to parse
    // once the sign is removed.
    EXPECT_EQ(InvalidArgumentOf([] { CSVConverter::ToPercent("half"); }), "invalid percent float?: half");
    EXPECT_EQ(InvalidArgumentOf([] { CSVConverter::ToPercent("%"); }), "invalid percent float?: %");
}

TEST(CSVConverterTest, CustomDecksDealByRoundAndSeat) {
    // A line deals one card to a seat, so two lines for round 2 give two deals. The seatX and
    // notes columns have content but are ignored without an error.
    const std::string first =
        "deckName,round,seat0,seat1,seat2,seat3,seatX,notes\n"
        "A,2,s2,h3,d4,c5,s9,ignored\n"
        "A,2,s6,h7,d8,c9,,\n"
        "A,,sa,,,,,\n"
        "B,x,hk,,,,,\n";
    DataByName<CustomDeckData> rows;
    CSVConverter::ToCustomDeckData(first, rows);

    // Read again after the later conversion, so that text has to extend this same map.
    const auto& deckA = rows.at("A")->cardByDealBySeatByRound;
    std::vector<int> rounds;
    for (const auto& [round, seats] : deckA) rounds.push_back(round);
    // Rounds stand in the order in which they first appear, not sorted. The 1 comes from the third
    // line, whose round cell is blank.
    EXPECT_THAT(rounds, ElementsAre(2, 1));
    // The position in the list is the deal: s2 from the first line, then s6 from the second.
    EXPECT_THAT(deckA.at(2).at(0), ElementsAre(Card(2, Suit::Spade), Card(6, Suit::Spade)));
    EXPECT_THAT(deckA.at(2).at(3), ElementsAre(Card(5, Suit::Club), Card(9, Suit::Club)));
    EXPECT_EQ(deckA.at(2).size(), 4u);  // "seatX" does not end in a digit
    EXPECT_THAT(deckA.at(1).at(0), ElementsAre(Card(14, Suit::Spade)));
    // A round cell that is not an integer leaves the round at 1.
    EXPECT_THAT(rows.at("B")->cardByDealBySeatByRound.at(1).at(0), ElementsAre(Card(13, Suit::Heart)));

    // A later file extends the seats; a round cell after the line's first seat no longer moves it.
    CSVConverter::ToCustomDeckData("deckName,seat0,round,seat1,Seat2\nA,hj,2,h2,h3\n", rows);
    // In "A,hj,2,h2,h3" the jack is reached before any round cell and goes to round 1. That fixes
    // the round for the line, so the 2 after it has no effect and h2 lands in round 1 as well.
    EXPECT_THAT(deckA.at(1).at(0), ElementsAre(Card(14, Suit::Spade), Card(11, Suit::Heart)));
    EXPECT_THAT(deckA.at(1).at(1), ElementsAre(Card(2, Suit::Heart)));
    EXPECT_FALSE(deckA.at(1).contains(2));  // seat columns are matched case-sensitively

    // The round cell passes without a deck; the failure comes at the seat cell, the first one that
    // has to be stored.
    const Failure noDeck =
        ConversionErrorOf([&] { CSVConverter::ToCustomDeckData("deckName,round,seat0\n,1,s2\n", rows); });
    EXPECT_EQ(noDeck.ColumnName(), "seat0");
    // This is the same message that CellContentToCard gives when called directly, now wrapped with
    // a position.
    const Failure badCard = ConversionErrorOf([&] { CSVConverter::ToCustomDeckData("deckName,seat0\nA,x2\n", rows); });
    EXPECT_EQ(badCard.Message(), "Couldn't parse Suit out of this cell content: x2");
}

TEST(CSVConverterTest, OnTheRailsTablesJoinByName) {
    const std::string conditions = "name,condition\nftueA,isNewPlayer\n";
    // The seat columns hold cards in this text, which has a trickCount column, and bids in the
    // next one, which has none. The three texts meet in one row because they share the name.
    const std::string cards =
        "name,game,round,trickCount,seat0,seat1\n"
        "ftueA,,,,d2,hA\n"
        "ftueA,2,3,4,s15,\n"
        "ftueA,2,3,4,c3,\n";
    const std::string bids = "name,game,round,seat1,seat2,seat3\nftueA,1,1,3,0,4\nftueA,,2,5,,\n";

    DataByName<OnTheRailsData> rows;
    CSVConverter::ToOnTheRailsData(conditions, rows);
    CSVConverter::ToOnTheRailsData(cards, rows);
    CSVConverter::ToOnTheRailsData(bids, rows);

    ASSERT_EQ(rows.size(), 1u);
    const OnTheRailsData& plan = *rows.at("ftueA");
    EXPECT_EQ(plan.condition, "isNewPlayer");
    // Without game, round and trick cells: game 1, round 1, trick 0.
    EXPECT_EQ(plan.cardBySeatByTrickCountByRoundByGame.at(1).at(1).at(0).at(1), Card(14, Suit::Heart));
    EXPECT_EQ(plan.cardBySeatByTrickCountByRoundByGame.at(1).at(1).at(0).at(0), Card(2, Suit::Diamond));
    // A later cell for the same place replaces the card.
    EXPECT_EQ(plan.cardBySeatByTrickCountByRoundByGame.at(2).at(3).at(4).at(0), Card(3, Suit::Club));

    const auto& bidsOfGame1 = plan.bidBySeatByRoundByGame.at(1);
    // A bid of 0 is a real entry, while a blank cell makes none: round 2 has blank seats 2 and 3
    // and so contains just seat 1. Its blank game cell put it into game 1.
    EXPECT_EQ(bidsOfGame1.at(1), (OrderedMap<std::int32_t, std::int32_t>{{1, 3}, {2, 0}, {3, 4}}));
    EXPECT_EQ(bidsOfGame1.at(2), (OrderedMap<std::int32_t, std::int32_t>{{1, 5}}));
    EXPECT_FALSE(bidsOfGame1.at(1).contains(0));  // no column for seat 0

    // A cell that is no number is refused instead of being read as 0, since 0 is a valid bid. The
    // message names the row and quotes the cell.
    const Failure nil =
        ConversionErrorOf([&] { CSVConverter::ToOnTheRailsData("name,game,round,seat1\nftueA,1,1,nil\n", rows); });
    EXPECT_EQ(nil.Message(), "OnTheRails Data [ftueA] has bid data that isn't a number: nil");
    EXPECT_EQ(nil.Column(), 4);
    // A blank game cell means 1, but one with unreadable text is an error. The custom decks are
    // more lenient and fall back to round 1.
    const Failure badGame =
        ConversionErrorOf([&] { CSVConverter::ToOnTheRailsData("name,game,seat1\nftueA,one,2\n", rows); });
    EXPECT_TRUE(NestsA<Utility::CsvFormatError>(badGame));
    // Cells are handled from left to right, so a name in the last column comes too late for the
    // seat before it.
    const Failure noRow =
        ConversionErrorOf([&] { CSVConverter::ToOnTheRailsData("game,seat1,name\n1,2,ftueA\n", rows); });
    EXPECT_EQ(noRow.ColumnName(), "seat1");
}

TEST(CSVConverterTest, OfflineLeaguesReadLeaguesTiersAndCaps) {
    const std::string leagues =
        "name,displayDataGroup,scoreTypeWeightedName,size,sizeOverride,duration,durationOverride,promotionZone,"
        "promotionOverride,demotionZone,demotionOverride,unknown\n"
        "extended,botAvatars,scoreTypes,12,l.size,1.5,l.duration,2,l.promotion,5,l.demotion,x\n";
    // Tiers and caps find their league through leagueName, while the table above uses name. A tier
    // is opened by its number or, where that is blank, by its name, which is how Silver gets in.
    const std::string tiers =
        "leagueName,tierNumber,tierName,easyScoreMin,easyScoreMax,midScoreMin,midScoreMax,hardScoreMin,hardScoreMax,"
        "baseValue,baseValueOverride\n"
        "extended,1,Bronze,5,,,,,,,\n"
        "extended,,Silver,,,51,61,91,111,2,t.base\n";
    const std::string caps =
        "leagueName,easyScoreCapMin,easyScoreCapMax,midScoreCapMin,midScoreCapMax,hardScoreCapMin,hardScoreCapMax\n"
        "extended,1,2,3,4,5,6\n";

    DataByName<OfflineLeagueData> rows;
    CSVConverter::ToOfflineLeagueData(leagues, rows);
    CSVConverter::ToOfflineLeagueData(tiers, rows);
    CSVConverter::ToOfflineLeagueData(caps, rows);
    CSVConverter::ToOfflineLeagueData(tiers, rows);  // replaces the tiers instead of doubling them

    const OfflineLeagueData& league = *rows.at("extended");
    EXPECT_EQ(league.displayDataGroup, "botAvatars");
    EXPECT_EQ(league.scoreTypeWeightedName, "scoreTypes");
    EXPECT_EQ(league.size, 12);
    EXPECT_EQ(league.sizeOverride, "l.size");
    EXPECT_EQ(league.duration, 1.5f);
    EXPECT_EQ(league.durationOverride, "l.duration");
    EXPECT_EQ(league.promotionZone, 2);
    EXPECT_EQ(league.promotionOverride, "l.promotion");
    EXPECT_EQ(league.demotionZone, 5);
    EXPECT_EQ(league.demotionOverride, "l.demotion");

    ASSERT_EQ(league.tiers.size(), 2u);
    // Number and name stand on one line and make one tier, not two, so the list holds Bronze and
    // Silver.
    const OfflineLeagueTierData& bronze = league.tiers[0];
    EXPECT_EQ(bronze.number, 1);
    EXPECT_EQ(bronze.name, "Bronze");
    EXPECT_EQ(bronze.easyScoreMin, 5);
    EXPECT_EQ(bronze.easyScoreMax, 20);  // the other bounds keep the tier defaults
    EXPECT_EQ(bronze.hardScoreMax, 110);
    EXPECT_EQ(bronze.baseValue, 1);
    const OfflineLeagueTierData& silver = league.tiers[1];
    // The line gives no tierNumber, so the number keeps its default of 0.
    EXPECT_EQ(silver.number, 0);
    EXPECT_EQ(std::vector<int>({silver.midScoreMin, silver.midScoreMax, silver.hardScoreMin, silver.hardScoreMax,
                                silver.baseValue}),
              std::vector<int>({51, 61, 91, 111, 2}));
    EXPECT_EQ(silver.baseValueOverride, "t.base");

    // The cap columns fill one struct on the league itself and need no open tier. Six different
    // numbers are used so that two swapped fields would show up.
    const OfflineLeagueTierCapMultipliers& cap = league.cap;
    EXPECT_EQ(std::vector<int>({cap.easyScoreMin, cap.easyScoreMax, cap.midScoreMin, cap.midScoreMax, cap.hardScoreMin,
                                cap.hardScoreMax}),
              std::vector<int>({1, 2, 3, 4, 5, 6}));

    // A tier bound needs a tier opened on its line.
    const Failure noTier =
        ConversionErrorOf([&] { CSVConverter::ToOfflineLeagueData("leagueName,easyScoreMin\nextended,3\n", rows); });
    EXPECT_EQ(noTier.ColumnName(), "easyScoreMin");
    const Failure badSize =
        ConversionErrorOf([&] { CSVConverter::ToOfflineLeagueData("name,size\nextended,big\n", rows); });
    EXPECT_TRUE(NestsA<Utility::CsvFormatError>(badSize));
}

TEST(CSVConverterTest, BotScoreTypesSortTheirStepsByTime) {
    // The steps are deliberately out of order and mix both notations: 75%, 25% and 0.5 have to
    // come out as 0.25, 0.5 and 0.75.
    const std::string table =
        "scoreType,timeThreshold,scoreTarget,style\n"
        "lateBloomer,75%,0.9,fast\n"
        "lateBloomer,25%,10%,slow\n"
        "lateBloomer,0.5,50%,\n"
        "empty,,,\n";
    DataByName<OfflineLeagueBotScoreTypeData> rows;
    CSVConverter::ToOfflineLeagueBotScoreTypeData(table, rows);

    const auto& scoring = rows.at("lateBloomer")->scoring;
    ASSERT_TRUE(scoring.has_value());
    ASSERT_EQ(scoring->size(), 3u);
    EXPECT_FLOAT_EQ((*scoring)[0].timeThreshold, 0.25f);
    EXPECT_FLOAT_EQ((*scoring)[0].scoreTarget, 0.1f);
    // The style moves together with its step when the list is sorted.
    EXPECT_EQ((*scoring)[0].style, "slow");
    EXPECT_FLOAT_EQ((*scoring)[1].timeThreshold, 0.5f);
    EXPECT_FLOAT_EQ((*scoring)[2].timeThreshold, 0.75f);
    EXPECT_FLOAT_EQ((*scoring)[2].scoreTarget, 0.9f);
    // The row exists because its name cell was filled, but with no threshold on its line no step
    // was opened and the list stays unset.
    EXPECT_FALSE(rows.at("empty")->scoring.has_value());

    // A later text replaces the steps.
    CSVConverter::ToOfflineLeagueBotScoreTypeData("scoreType,timeThreshold\nlateBloomer,1\n", rows);
    EXPECT_EQ(rows.at("lateBloomer")->scoring->size(), 1u);

    // A step is opened by its timeThreshold, so a target alone has nothing to join.
    const Failure noStep = ConversionErrorOf(
        [&] { CSVConverter::ToOfflineLeagueBotScoreTypeData("scoreType,scoreTarget\ninstant,1\n", rows); });
    EXPECT_EQ(noStep.ColumnName(), "scoreTarget");
    const Failure badPercent = ConversionErrorOf(
        [&] { CSVConverter::ToOfflineLeagueBotScoreTypeData("scoreType,timeThreshold\ninstant,soon\n", rows); });
    EXPECT_EQ(badPercent.Message(), "invalid percent float?: soon");
}

TEST(CSVConverterTest, StoreItems) {
    // The value column occurs twice and its meaning depends on what is open to its left: 100
    // belongs to the product opened by type, and 3 to the purchase action opened by action.
    const std::string table =
        "name,condition,costType,costValue,type,value,valueOverride,valueContextKey,valueContextMeasure,"
        "contextModifier,action,content,value\n"
        "pack,isVip,gem,coinsRequired,coins,100,c.override,bid,abs,x2,Log,bought,3\n"
        "pack,,,,gems,5,,,,,,,\n"
        "cheap,,coins,50,,,,,,,,,\n";
    DataByName<StoreItemData> rows;
    CSVConverter::ToStoreItemData(table, rows);
    // Products add up across texts, so tickets joins the two from the first table; rewards, in
    // contrast, are replaced by a later text.
    CSVConverter::ToStoreItemData("name,type,value\npack,tickets,1\n", rows);

    const StoreItemData& pack = *rows.at("pack");
    EXPECT_EQ(pack.condition, "isVip");
    EXPECT_EQ(pack.cost.type, "gem");
    // The cost cell says "coinsRequired". As that is not a number, it becomes the context key and
    // the value stays 0, whereas the "50" of the cheap item is stored as the value.
    EXPECT_EQ(pack.cost.value, 0.0f);
    EXPECT_EQ(pack.cost.valueContextKey, "coinsRequired");
    std::vector<std::string> products;
    for (const auto& product : pack.products) products.push_back(product.ToString());
    EXPECT_THAT(products, ElementsAre("coins[100:bid,abs,x2]", "gems[5]", "tickets[1]"));
    EXPECT_EQ(pack.products[0].valueOverride, "c.override");
    ASSERT_EQ(pack.purchaseActions.size(), 1u);
    EXPECT_EQ(pack.purchaseActions[0].action, "Log");
    EXPECT_EQ(pack.purchaseActions[0].content, "bought");
    EXPECT_EQ(pack.purchaseActions[0].value, 3.0f);
    EXPECT_EQ(rows.at("cheap")->cost.ToString(), "coins[50]");

    // Once an action is open, the cells to its right go to ParseActionData. A product column
    // therefore has to stand before the action column.
    const Failure afterAction =
        ConversionErrorOf([&] { CSVConverter::ToStoreItemData("name,action,type\npack,Log,coins\n", rows); });
    EXPECT_EQ(afterAction.Message(), "ParseActionData got a column name: [type] that it didn't know what to do with");
    // A fraction is refused as a product value, and the message names the item and quotes the
    // cell.
    const Failure badValue =
        ConversionErrorOf([&] { CSVConverter::ToStoreItemData("name,type,value\npack,coins,1.5\n", rows); });
    EXPECT_EQ(badValue.Message(), "StoreItem pack has a product with a bad value: 1.5");
    // Without a type cell no product is open, so the value cannot be placed.
    const Failure noItem =
        ConversionErrorOf([&] { CSVConverter::ToStoreItemData("name,value\npack,1\n", rows); });
    EXPECT_EQ(noItem.ColumnName(), "value");
}

TEST(CSVConverterTest, StoreCatalogsListTheirItemsInOrder) {
    DataByName<StoreCatalogData> rows;
    // Repeated storeItem columns and repeated lines both append to one list, and a blank cell adds
    // nothing: the second line contributes just gold. The text in the note column is ignored.
    CSVConverter::ToStoreCatalogData("name,storeItem,storeItem,note\nmain,pack,cheap,x\nmain,gold,,\n", rows);
    EXPECT_THAT(rows.at("main")->storeItemNames, ElementsAre("pack", "cheap", "gold"));
}

}  // namespace
