/*
 * Turns CSV tables of game data into typed rows, in two ways. RowKeyReader yields one new row per
 * key, returned in a vector. LineWalker goes cell by cell into the caller's map, where
 * FindOrCreate lets several lines and texts add to one row. There a naming cell picks the row, an
 * opening cell starts an action, item or tier, and cells to its right fill what is open. That
 * state is reset at each line, except for grouped content. A failing cell ends the conversion with
 * a CSVConversionError, and what was already written to the map stays there.
 */
#include "rules/data/CSVConverter.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "rules/data/CSVTable.h"
#include "rules/data/CsvParsingUtility.h"
#include "rules/values/DataExtensions.h"

using Tarnwick::DataByName;
using Tarnwick::OrderedMap;
using Tarnwick::Utility::CsvFormatError;
using Tarnwick::Utility::CsvOverflowError;
using Tarnwick::Utility::CsvParsingUtility;

namespace {

// Everything below keeps its working state in locals of one call: the providers convert several
// tables at once on worker threads.

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Gives a view into the caller's text, so the result must not outlive it. Text of white space
// alone gives an empty view.
std::string_view TrimWhite(std::string_view text) {
    while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
    return text;
}

// Changes only A to Z, so bytes of other characters pass through and the result does not depend on
// the locale.
std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// These are the strict readers: a cell that does not parse throws, and the walker or reader around
// the call adds its place.
std::int32_t ReadInt(const std::string& cell) { return CsvParsingUtility::ParseValueAs<std::int32_t>(cell); }
std::int64_t ReadInt64(const std::string& cell) { return CsvParsingUtility::ParseValueAs<std::int64_t>(cell); }
float ReadFloat(const std::string& cell) { return CsvParsingUtility::ParseValueAs<float>(cell); }

// "An integer if it is one": the same reading, without the error.
std::optional<std::int32_t> TryReadInt(const std::string& cell) {
    // Only the two number errors mean "not an integer"; anything else still goes up to the caller.
    try {
        return ReadInt(cell);
    } catch (const CsvFormatError&) {
    } catch (const CsvOverflowError&) {
    }
    return std::nullopt;
}

// Where each line that CSVTable::Parse stores stands in the text, in its order (every non-empty line,
// the first one only when it is not taken as the header alone): 1-based, empty lines counted, as a
// designer sees it in the file.
std::vector<std::int32_t> StoredLinesOf(std::string_view text, bool firstLineSkipped) {
    // For the lines "a", "", "b" this gives 1 and 3, or 3 alone when the first line is skipped.
    std::vector<std::int32_t> lines;
    std::size_t start = 0;
    for (std::int32_t lineNumber = 1;; ++lineNumber) {
        const std::size_t end = text.find('\n', start);
        const std::size_t length = (end == std::string_view::npos ? text.size() : end) - start;
        if (!(lineNumber == 1 && firstLineSkipped) && length > 0) lines.push_back(lineNumber);
        // The last line needs no line break at its end. After a final break one more empty line is
        // seen, and it is not stored.
        if (end == std::string_view::npos) return lines;
        start = end + 1;
    }
}

// A cell past the last column belongs to no column: what its author typed there would be lost.
// Empty ones are harmless (spreadsheets write them).
std::out_of_range CellBeyondColumns(const std::string& cell, std::size_t columns) {
    // Returned, not thrown, so that the caller can throw it inside a try block whose handler nests
    // it.
    return std::out_of_range("CSVConverter: the cell '" + cell + "' lies beyond the last of the " +
                             std::to_string(columns) + " columns");
}

// The header of a table lacks a column that its converter cannot do without: whatever the lines
// hold, they would be read as nothing, or as rows of defaults. `alternatives` are the names that
// would serve.
[[noreturn]] void ThrowMissingColumn(std::initializer_list<std::string_view> alternatives) {
    std::string names;
    for (std::string_view name : alternatives) names += (names.empty() ? "[" : " or [") + std::string(name) + "]";
    throw CSVConversionError("CSVConverter: the header line has no column " + names + ", which this table needs", 1, 0,
                             std::string(*alternatives.begin()));
}

// `part` is what the cell would have filled and `opener` the column that starts one: an itemValue
// cell without an item asks for an [itemType] cell before it.
[[noreturn]] void ThrowNoCurrent(const std::string& column, std::string_view part, std::string_view opener) {
    throw std::invalid_argument("CSVConverter: the [" + column + "] cell has no " + std::string(part) +
                                " to go to; a [" + std::string(opener) + "] cell must come before it on its line");
}

template <class T>
T& Need(T* current, const std::string& column, std::string_view part, std::string_view opener) {
    // Null means that nothing has been opened for this cell to fill. This test is what makes the
    // order of columns in a table matter.
    if (current == nullptr) ThrowNoCurrent(column, part, opener);
    return *current;
}

// Gives the row of that name, adding it when absent, so that repeated names and later texts meet
// in one object. The raw pointer stays good while the map grows, because the row itself lives
// behind a shared pointer.
template <class Row>
Row* FindOrCreate(DataByName<Row>& dataByName, const std::string& name) {
    auto& row = dataByName.try_emplace(name).first->second;
    // True for a name just added and also for an existing entry that holds null.
    if (!row) {
        row = std::make_shared<Row>();
        row->name = name;
    }
    return row.get();
}

// A column such as "seat2" or "playerSeat3": the seat is the last character's digit.
std::optional<std::int32_t> SeatOfColumn(const std::string& column) {
    if (column.find("seat") == std::string::npos || column.empty()) return std::nullopt;
    const char last = column.back();
    // A name that does not end in a digit is no seat column: "seat2" gives 2, while "seat" gives
    // nothing.
    if (last < '0' || last > '9') return std::nullopt;
    return last - '0';
}

// Walks the data lines of a line-walking table, handing every non-empty cell with its column name to
// the converter's handler. A failing cell is reported with its place, its own error nested inside.
class LineWalker {
public:
    // `nameColumns`: the columns that name a row; the header must have one of them.
    LineWalker(std::string_view text, std::initializer_list<std::string_view> nameColumns)
        : _table(CSVTable::Parse(text, false, false)), _lines(StoredLinesOf(text, false)) {
        // One matching name is enough. Parse and StoredLinesOf above must agree on whether the
        // first line is stored, or the reported line numbers would shift.
        if (std::none_of(nameColumns.begin(), nameColumns.end(), [&](std::string_view name) { return HasColumn(name); }))
            ThrowMissingColumn(nameColumns);
    }

    bool HasColumn(std::string_view name) const { return _table.colIndexes.find(name) != _table.colIndexes.end(); }

    // Calls startLine before each data line, also one whose cells are all empty, and then onCell
    // for the filled cells from left to right. The converters' current pointers rest on that
    // order.
    template <class StartLine, class OnCell>
    void Walk(StartLine&& startLine, OnCell&& onCell) const {
        const auto& lines = _table.indexedRows;
        const auto& columns = _table.cols;
        // The first stored line is the header.
        for (std::size_t i = 1; i < lines.size(); ++i) {
            // A line with fewer cells than the header simply has no cells for its last columns.
            startLine();
            const auto& cells = lines[i];
            for (std::size_t j = 0; j < cells.size(); ++j) {
                const std::string& cell = cells[j];
                // An empty cell counts as not given: it neither clears a field nor opens anything,
                // so a row keeps what it had.
                if (cell.empty()) continue;
                try {
                    // Thrown inside the try so that it gets its place like an error from the
                    // handler. The empty check above has already let trailing separators pass.
                    if (j >= columns.size()) throw CellBeyondColumns(cell, columns.size());
                    onCell(columns[j], cell);
                } catch (const std::exception& error) {
                    // Thrown from within the handler, which is what nests the cell's own error.
                    // Columns count from 1, so j = 2 is reported as column 3.
                    std::throw_with_nested(CSVConversionError(error.what(), _lines[i],
                                                              static_cast<std::int32_t>(j + 1),
                                                              j < columns.size() ? columns[j] : std::string()));
                }
            }
        }
    }

private:
    CSVTable _table;
    std::vector<std::int32_t> _lines;  // beside _table.indexedRows, one for one
};

// Reads the cells of row-key tables by column name, remembering which cell it read last so that a
// failure can name its place.
class RowKeyReader {
public:
    // Unlike in LineWalker, the header is not among the stored lines here, so the numbering skips
    // the first line too.
    explicit RowKeyReader(std::string_view text)
        : _table(CSVTable::Parse(text, true, true)), _lines(StoredLinesOf(text, true)) {}

    bool HasColumn(std::string_view name) const { return _table.colIndexes.find(name) != _table.colIndexes.end(); }

    // Each of the columns must be in the header.
    void Require(std::initializer_list<std::string_view> columns) const {
        // Looked for in turn, so the first one missing is the one named in the error.
        for (std::string_view column : columns)
            if (!HasColumn(column)) ThrowMissingColumn({column});
    }

    // Calls readRow(key) for each non-blank trimmed row key, in stored order.
    template <class ReadRow>
    void ForEachRow(ReadRow&& readRow) {
        // No line that is a row, repeated keys included, may hold a cell past the last column;
        // blank-key lines are not rows. A line with fewer cells than the header fails only where a
        // column it lacks is read.
        for (std::size_t i = 0; i < _table.indexedRows.size(); ++i) {
            // This pass covers all the lines before the first row is read, so a stray cell stops
            // the conversion before readRow is ever called.
            const auto& cells = _table.indexedRows[i];
            if (TrimWhite(cells.front()).empty()) continue;
            // `cols` does not count the row-key cell, hence the 1. With two columns after the key,
            // cells 0 to 2 belong to the table and the check starts at cell 3, reported as column
            // 4.
            for (std::size_t j = _table.cols.size() + 1; j < cells.size(); ++j) {
                if (cells[j].empty()) continue;
                try {
                    // Thrown and caught at once so that throw_with_nested has a current error to
                    // nest.
                    throw CellBeyondColumns(cells[j], _table.cols.size() + 1);
                } catch (const std::exception& error) {
                    std::throw_with_nested(CSVConversionError(error.what(), _lines[i], static_cast<std::int32_t>(j + 1), {}));
                }
            }
        }
        for (const auto& [rawKey, cells] : _table.rows) {
            const std::string key(TrimWhite(rawKey));
            if (key.empty()) continue;
            // Points at a local of this loop, so Get works only while readRow is running.
            _key = &key;
            // Cleared so that a failure before the row's first Get does not name the previous
            // row's column.
            _column = {};
            try {
                readRow(key);
            } catch (const std::exception& error) {
                Rethrow(error, rawKey);
            }
        }
        _key = nullptr;
    }

    template <class T>
    T Get(std::string_view column) {
        // Noted before the read, so that a failing cell is already named. Just a view is kept, so
        // the caller's column text must live until the row is done.
        _column = column;
        return _table.GetValue<T>(column, *_key);
    }

private:
    [[noreturn]] void Rethrow(const std::exception& error, const std::string& rawKey) const {
        // A repeated key holds the cells of its last line.
        std::int32_t line = 0;
        for (std::size_t i = _table.indexedRows.size(); i-- > 0;) {
            const auto& cells = _table.indexedRows[i];
            if (!cells.empty() && cells.front() == rawKey) {
                line = _lines[i];
                break;
            }
        }
        std::int32_t column = 0;
        // The index leaves out the row-key cell, so index 0 is the second cell and gives column 2.
        // A column not in the header stays 0, which drops it from the message.
        if (auto found = _table.colIndexes.find(_column); found != _table.colIndexes.end())
            column = found->second + 2;  // after the row-key cell, counted from 1
        // Runs inside the caller's handler, so the error being handled there is the one nested.
        std::throw_with_nested(CSVConversionError(error.what(), line, column, std::string(_column)));
    }

    CSVTable _table;
    std::vector<std::int32_t> _lines;  // beside _table.indexedRows, one for one
    const std::string* _key = nullptr;
    std::string_view _column;
};

// Serves both event-action row types, which share these field names. Each line names its row and
// may set the row's own cells; an action cell opens an action, which takes the columns not known
// here. Actions are appended, so more lines with the same name add more actions to the row.
template <class Row>
void ConvertEventActions(std::string_view sourceData, DataByName<Row>& dataByName) {
    LineWalker walker(sourceData, {"name"});
    Row* row = nullptr;
    Tarnwick::ActionData* action = nullptr;
    walker.Walk(
        [&] {
            row = nullptr;
            action = nullptr;
        },
        [&](const std::string& column, const std::string& cell) {
            if (column == "name") {
                row = FindOrCreate(dataByName, cell);
            } else if (column == "trigger") {
                Need(row, column, "row", "name").trigger = cell;
            } else if (column == "sessionCondition") {
                Need(row, column, "row", "name").sessionCondition = cell;
            } else if (column == "action") {
                auto& actions = Need(row, column, "row", "name").actions;
                actions.emplace_back().action = cell;
                // Taken again after each append, since growing the vector may move the actions.
                action = &actions.back();
            } else if (action != nullptr) {
                // Reached only by columns not named above. One that ParseActionData does not know
                // either throws there.
                CSVConverter::ParseActionData(*action, column, cell);
            } else {
                // Such a column is refused when no action is open, even one that an action would
                // accept, such as `value`.
                throw std::invalid_argument("CSVEventActionData got a column name: [" + column +
                                            "] that it didn't know what to do with");
            }
        });
}

}  // namespace

// Sets one field of an action that a converter has already opened. Fields whose columns are absent
// or empty keep their defaults, so an action without a value cell has value 1. An unknown column
// throws, so a misspelt header shows up at its first filled cell.
void CSVConverter::ParseActionData(Tarnwick::ActionData& actionData, std::string_view columnName,
                                   const std::string& content) {
    if (columnName == "content")
        actionData.content = content;
    else if (columnName == "value")
        actionData.value = ReadFloat(content);
    else if (columnName == "valueOverride")
        actionData.valueOverride = content;
    else if (columnName == "valueContextKey")
        actionData.valueContextKey = content;
    else if (columnName == "valueContextMeasure")
        actionData.valueContextMeasure = content;
    else if (columnName == "valueContextModifier")
        actionData.valueContextModifier = content;
    else
        throw std::invalid_argument("ParseActionData got a column name: [" + std::string(columnName) +
                                    "] that it didn't know what to do with");
}

// Makes one new row per key. Each further column is optional: it is read only when the header has
// it, and otherwise the field keeps its default.
std::vector<std::shared_ptr<Tarnwick::ConditionData>> CSVConverter::ToConditionData(std::string_view sourceData) {
    RowKeyReader reader(sourceData);
    const bool hasType = reader.HasColumn("type");
    std::vector<std::string> childColumns;
    // Child columns must be numbered without a gap: with child1, child2 and child4 in the header
    // the search stops at 3, and child4 is not read.
    for (int n = 1; reader.HasColumn("child" + std::to_string(n)); ++n) childColumns.push_back("child" + std::to_string(n));

    std::vector<std::shared_ptr<Tarnwick::ConditionData>> rows;
    reader.ForEachRow([&](const std::string& key) {
        auto row = std::make_shared<Tarnwick::ConditionData>();
        row->name = key;
        // Without a type column each row is a "Group", which the generic condition library
        // measures as 1.
        row->type = hasType ? reader.Get<std::string>("type") : "Group";
        if (reader.HasColumn("contextKey")) row->contextKey = reader.Get<std::string>("contextKey");
        if (reader.HasColumn("comparisonType")) row->comparisonType = reader.Get<std::string>("comparisonType");
        if (reader.HasColumn("measure")) row->measure = reader.Get<std::string>("measure");
        if (reader.HasColumn("comparison")) {
            const std::string comparison = reader.Get<std::string>("comparison");
            // A blank comparison has no text to hash; the row keeps its default.
            if (!comparison.empty()) {
                // A 32-bit integer is kept as it is and other text as its hash, made by the same
                // function as the ContextString measure: "12" gives 12, while "gold" gives its
                // hash.
                const auto number = TryReadInt(comparison);
                row->comparison = number ? *number : Tarnwick::DataExtensions::ToHash(comparison);
            }
        }
        if (reader.HasColumn("comparisonOverride")) row->comparisonOverride = reader.Get<std::string>("comparisonOverride");
        // The match is exact and lower case, so "OR" or other text gives false.
        if (reader.HasColumn("validation")) row->passOnAnyChild = reader.Get<std::string>("validation") == "or";
        for (const std::string& column : childColumns) {
            std::string child = reader.Get<std::string>(column);
            // Empty child cells are passed over, so the children keep their column order without
            // holes.
            if (!child.empty()) row->children.push_back(std::move(child));
        }
        rows.push_back(std::move(row));
    });
    return rows;
}

// Makes one new row per key. Unlike conditions, the table must have its five main columns; only
// the two override columns may be left out.
std::vector<std::shared_ptr<Tarnwick::TriggerData>> CSVConverter::ToTriggerData(std::string_view sourceData) {
    RowKeyReader reader(sourceData);
    reader.Require({"eventName", "condition", "targetValue", "valueKey", "limit"});
    const bool hasTargetValueOverride = reader.HasColumn("targetValueOverride");
    const bool hasLimitOverride = reader.HasColumn("limitOverride");

    std::vector<std::shared_ptr<Tarnwick::TriggerData>> rows;
    reader.ForEachRow([&](const std::string& key) {
        auto row = std::make_shared<Tarnwick::TriggerData>();
        row->name = key;
        row->eventName = reader.Get<std::string>("eventName");
        row->condition = reader.Get<std::string>("condition");
        // Read strictly: text that does not parse stops the conversion, whereas `limit` below
        // falls back to 0.
        row->targetValue = reader.Get<std::int32_t>("targetValue");
        row->valueKey = reader.Get<std::string>("valueKey");
        const std::string limit = reader.Get<std::string>("limit");
        // An empty cell, text that is no integer and a number too large for 32 bits all give 0.
        row->limit = limit.empty() ? 0 : TryReadInt(limit).value_or(0);
        if (hasTargetValueOverride) row->targetValueOverride = reader.Get<std::string>("targetValueOverride");
        if (hasLimitOverride) row->limitOverride = reader.Get<std::string>("limitOverride");
        rows.push_back(std::move(row));
    });
    return rows;
}

void CSVConverter::ToEventActionData(std::string_view sourceData,
                                     DataByName<Tarnwick::EventActionData>& dataByName) {
    ConvertEventActions(sourceData, dataByName);
}

void CSVConverter::ToEventAwaitableActionData(std::string_view sourceData,
                                              DataByName<Tarnwick::EventAwaitableActionData>& dataByName) {
    ConvertEventActions(sourceData, dataByName);
}

// Reads events and their rewards from one table or from two: `name` and `rewardedEvent` both pick
// the row, so a rewards table can follow an events table into the same map. The row's own cells
// are written at once, while rewards are gathered apart. Columns not named here are passed over
// without an error.
void CSVConverter::ToRewardedEventData(std::string_view sourceData,
                                       DataByName<Tarnwick::RewardedEventData>& dataByName) {
    using Tarnwick::InventoryItemData;
    using Tarnwick::RewardedEventData;

    LineWalker walker(sourceData, {"name", "rewardedEvent"});
    // The rewards this text gives each row; they replace the row's rewards at the end, so converting
    // the same rewards file twice leaves one copy.
    OrderedMap<RewardedEventData*, std::vector<InventoryItemData>> rewardsByRow;
    RewardedEventData* row = nullptr;
    InventoryItemData* item = nullptr;
    walker.Walk(
        [&] {
            row = nullptr;
            item = nullptr;
        },
        [&](const std::string& column, const std::string& cell) {
            if (column == "name" || column == "rewardedEvent") {
                row = FindOrCreate(dataByName, cell);
            } else if (column == "trigger") {
                Need(row, column, "row", "name").trigger = cell;
            } else if (column == "sessionCondition") {
                Need(row, column, "row", "name").sessionCondition = cell;
            } else if (column == "itemType") {
                // Keyed by the row's address, so lines that name the same event gather their
                // rewards in one list, in table order.
                auto& items = rewardsByRow[&Need(row, column, "row", "name")];
                items.emplace_back().type = cell;
                // The item columns to the right fill this reward until another itemType cell or
                // the next line.
                item = &items.back();
            } else if (column == "itemValue") {
                Need(item, column, "item", "itemType").value = ReadFloat(cell);
            } else if (column == "valueContextKey") {
                Need(item, column, "item", "itemType").valueContextKey = cell;
            } else if (column == "valueContextMeasure") {
                Need(item, column, "item", "itemType").valueContextMeasure = cell;
            } else if (column == "valueContextModifier") {
                Need(item, column, "item", "itemType").valueContextModifier = cell;
            }
        });
    // Only rows that got a reward cell are in this map, so a row given just a trigger keeps the
    // rewards it had. A failed walk does not get here and replaces none.
    for (auto& [rewarded, items] : rewardsByRow) rewarded->rewards = std::move(items);
}

// Builds tracks keyed by statistic. A line opens at most one limit but may open several actions;
// both are appended to the row directly, so further lines for the same statistic extend it. A
// column not listed here throws, unlike in the tables that pass over unknown columns.
void CSVConverter::ToProgressTrackData(std::string_view sourceData,
                                       DataByName<Tarnwick::ProgressTrackData>& dataByName) {
    using Tarnwick::ProgressTrackData;

    LineWalker walker(sourceData, {"statistic"});
    ProgressTrackData* row = nullptr;
    Tarnwick::ConditionalActionData* action = nullptr;
    ProgressTrackData::Limit* limit = nullptr;
    walker.Walk(
        [&] {
            row = nullptr;
            action = nullptr;
            limit = nullptr;
        },
        [&](const std::string& column, const std::string& cell) {
            auto currentAction = [&]() -> Tarnwick::ConditionalActionData& {
                return Need(action, column, "action", "action");
            };
            // Does not open a limit, so limitOverride and the three context columns must stand
            // after a condition or limit cell.
            auto currentLimit = [&]() -> ProgressTrackData::Limit& { return Need(limit, column, "limit", "condition"); };
            // The line's first condition or limit cell opens the limit and the other one gets the
            // same limit back, so the two may come in either order.
            auto openLimit = [&]() -> ProgressTrackData::Limit& {
                if (limit == nullptr) {
                    auto& limits = Need(row, column, "row", "statistic").limits;
                    limit = &limits.emplace_back();
                }
                return *limit;
            };

            if (column == "statistic") {
                row = FindOrCreate(dataByName, cell);
            } else if (column == "type") {
                Need(row, column, "row", "statistic").type = cell;
            } else if (column == "action") {
                auto& actions = Need(row, column, "row", "statistic").onCompleteActions;
                actions.emplace_back().action = cell;
                action = &actions.back();
            } else if (column == "content") {
                currentAction().content = cell;
            } else if (column == "valueOverride") {
                currentAction().valueOverride = cell;
            } else if (column == "valueContextKey") {
                currentAction().valueContextKey = cell;
            } else if (column == "valueContextMeasure") {
                currentAction().valueContextMeasure = cell;
            } else if (column == "valueContextModifier") {
                currentAction().valueContextModifier = cell;
            } else if (column == "value") {
                currentAction().value = ReadFloat(cell);
            } else if (column == "actionCondition") {
                // This is the action's condition; the plain `condition` column belongs to the
                // limit.
                currentAction().condition = cell;
            } else if (column == "condition") {
                openLimit().condition = cell;
            } else if (column == "limit") {
                // Read before the limit is opened, so a bad number leaves no empty limit on the
                // row. With 64 bits an amount may exceed 2147483647.
                const std::int64_t amount = ReadInt64(cell);
                openLimit().limit = amount;
            } else if (column == "limitOverride") {
                currentLimit().limitOverride = cell;
            } else if (column == "contextKey") {
                currentLimit().contextKey = cell;
            } else if (column == "contextModifier") {
                currentLimit().contextModifier = cell;
            } else if (column == "contextMeasure") {
                currentLimit().contextMeasure = cell;
            } else {
                throw std::invalid_argument("CSVProgressTrackData got a column name: [" + column +
                                            "] that it didn't know what to do with");
            }
        });
}

// Gathers each event's settings, targets, composite groups and parameters, which may be spread
// over several lines with the same name. Parameters are replaced as a whole; targets and groups
// are appended to the row as they are read.
void CSVConverter::ToAnalyticEventData(std::string_view sourceData,
                                       DataByName<Tarnwick::AnalyticEventData>& dataByName) {
    using Tarnwick::AnalyticEventData;

    LineWalker walker(sourceData, {"name"});
    // The parameters this text gives each row; they replace the row's parameters at the end.
    OrderedMap<AnalyticEventData*, std::vector<AnalyticEventData::Parameter>> parametersByRow;
    AnalyticEventData* row = nullptr;
    AnalyticEventData::Parameter* parameter = nullptr;
    std::vector<std::string>* group = nullptr;
    walker.Walk(
        [&] {
            row = nullptr;
            parameter = nullptr;
            group = nullptr;
        },
        [&](const std::string& column, const std::string& cell) {
            auto currentRow = [&]() -> AnalyticEventData& { return Need(row, column, "row", "name"); };
            auto composite = [&]() -> Tarnwick::AnalyticEventCompositedata& {
                auto& data = currentRow().compositeData;
                // Made by the first unique or analyticEvent cell, so an event with neither stays
                // without composite data. A new one counts as unique until a cell says otherwise.
                if (!data) data.emplace();
                return *data;
            };

            if (column == "name") {
                row = FindOrCreate(dataByName, cell);
            } else if (column == "trigger") {
                currentRow().trigger = cell;
            } else if (column == "triggerAwaitable") {
                // Asked for first, so a line without a name fails here even when the cell would
                // change nothing.
                AnalyticEventData& target = currentRow();
                // This can only switch the flag on: 1, or "true" in any letter case, sets it, and
                // other text leaves it as it was.
                if (TryReadInt(cell) == 1 || LowerAscii(cell) == "true") target.triggerAwaitable = true;
            } else if (column == "targetValueContextKey") {
                // This is the event's own value key. The plain valueContextKey column further down
                // belongs to a parameter.
                currentRow().valueContextKey = cell;
            } else if (column == "targetValueFormat") {
                currentRow().valueFormat = cell;
            } else if (column == "targetValue") {
                AnalyticEventData& target = currentRow();
                // One target per cell, so a list of targets takes several lines or columns; order
                // and duplicates are kept.
                target.valueTargets.push_back(ReadInt64(cell));
            } else if (column == "unique") {
                // Only "yes", in any letter case, gives true. Here "true" and "1" give false,
                // unlike for triggerAwaitable.
                composite().unique = LowerAscii(cell) == "yes";
            } else if (column == "analyticEvent") {
                // The cells of one line share a group. Two events on one line are needed together,
                // while a second line makes an alternative group.
                if (group == nullptr) group = &composite().compositeEventsList.emplace_back();
                group->push_back(cell);
            } else if (column == "paramName") {
                auto& parameters = parametersByRow[&currentRow()];
                parameters.emplace_back().paramName = cell;
                parameter = &parameters.back();
            } else if (column == "valueContextKey") {
                Need(parameter, column, "parameter", "paramName").contextKey = cell;
            } else if (column == "valueContextMeasure") {
                Need(parameter, column, "parameter", "paramName").contextMeasure = cell;
            } else {
                // Every further column is an analytics provider's key and holds the event's name there.
                currentRow().providerEventNameByKey.insert_or_assign(column, cell);
            }
        });
    // A row without a paramName cell in this text is not in the map and keeps the parameters it
    // had.
    for (auto& [analytic, parameters] : parametersByRow) analytic->parameters = std::move(parameters);
}

// Each name cell opens one weighted entry in the row of that name, so five lines with one name
// make five entries. Entries are gathered apart and joined with the row's earlier ones at the end.
// Columns not listed are passed over.
void CSVConverter::ToWeightedContentData(std::string_view sourceData,
                                         DataByName<Tarnwick::WeightedContentData>& dataByName) {
    using Tarnwick::WeightedContentData;

    LineWalker walker(sourceData, {"name"});
    OrderedMap<WeightedContentData*, std::vector<WeightedContentData::WeightedContent>> entriesByRow;
    WeightedContentData::WeightedContent* entry = nullptr;
    walker.Walk([&] { entry = nullptr; },
                [&](const std::string& column, const std::string& cell) {
                    auto weight = [&]() -> Tarnwick::DataWeight& {
                        return Need(entry, column, "entry", "name").dataWeight;
                    };
                    if (column == "name") {
                        auto& entries = entriesByRow[FindOrCreate(dataByName, cell)];
                        entry = &entries.emplace_back();
                    } else if (column == "weight") {
                        weight().value = ReadFloat(cell);
                    } else if (column == "weightOverride") {
                        weight().valueOverride = cell;
                    } else if (column == "condition") {
                        // Replaces the list rather than adding to it, so an entry gets a single
                        // condition name from the table.
                        weight().conditionNames = {cell};
                    } else if (column == "valueContextKey") {
                        weight().valueContextKey = cell;
                    } else if (column == "valueContextOperation") {
                        weight().valueContextOperation = cell;
                    } else if (column == "valueContextMeasure") {
                        weight().valueContextMeasure = cell;
                    } else if (column == "content") {
                        Need(entry, column, "entry", "name").content = cell;
                    }
                });
    // A later file's entries come before those the row had from earlier files.
    for (auto& [row, entries] : entriesByRow) {
        // With A and B from an earlier file and C from this one, the row ends as C, A, B. The old
        // entries are moved out before the list is replaced below.
        entries.insert(entries.end(), std::make_move_iterator(row->weightedContent.begin()),
                       std::make_move_iterator(row->weightedContent.end()));
        row->weightedContent = std::move(entries);
    }
}

// Fills named groups, one member per content cell. Members are gathered by row first, so a name
// that returns later in the text goes on with its list, and they then replace what an earlier text
// gave the row.
void CSVConverter::ToGroupedContentData(std::string_view sourceData,
                                        DataByName<Tarnwick::GroupedContentData>& dataByName) {
    using Tarnwick::GroupContentMemberData;
    using Tarnwick::GroupedContentData;

    LineWalker walker(sourceData, {"name"});
    OrderedMap<GroupedContentData*, std::vector<GroupContentMemberData>> membersByRow;
    // Carried from line to line: a line without a name adds to the group of the last named line.
    std::vector<GroupContentMemberData>* group = nullptr;
    // Nothing is reset at a new line, so only lines before the first name have no group.
    walker.Walk([] {},
                [&](const std::string& column, const std::string& cell) {
                    if (column == "name") {
                        group = &membersByRow[FindOrCreate(dataByName, cell)];
                    } else if (column == "content") {
                        Need(group, column, "group", "name").emplace_back(cell, "none");
                    } else if (column == "memberId") {
                        auto& members = Need(group, column, "group", "name");
                        // A memberId cell changes the member added last, so a content cell must
                        // have come before it in this group; back() on an empty list is undefined.
                        if (members.empty()) ThrowNoCurrent(column, "member", "content");
                        members.back().memberId = cell;
                    }
                });
    // A group that was named but got no content keeps its earlier members.
    for (auto& [row, members] : membersByRow)
        if (!members.empty()) row->members = std::move(members);
}

// Sorts cards by deck, round and seat. The whole text is gathered in `decks` first, so a bad cell
// leaves the caller's rows untouched, and the cards are then added behind those the rows already
// hold.
void CSVConverter::ToCustomDeckData(std::string_view sourceData, DataByName<Tarnwick::CustomDeckData>& dataByName) {
    using Cards = std::vector<Tarnwick::Spades::Card>;
    using SeatMap = OrderedMap<std::int32_t, Cards>;
    using RoundMap = OrderedMap<std::int32_t, SeatMap>;

    LineWalker walker(sourceData, {"deckName"});
    OrderedMap<std::string, RoundMap> decks;
    RoundMap* deck = nullptr;
    SeatMap* seats = nullptr;
    std::int32_t round = 1;
    walker.Walk(
        [&] {
            deck = nullptr;
            seats = nullptr;
            round = 1;
        },
        [&](const std::string& column, const std::string& cell) {
            if (column == "deckName") {
                deck = &decks[cell];
            } else if (column == "round") {
                // Text that is no integer leaves the round as it was, which is 1 at the start of a
                // line. The cell has to stand before the line's first seat to have an effect.
                if (auto number = TryReadInt(cell)) round = *number;
            } else if (auto seat = SeatOfColumn(column)) {
                // The line's first seat fixes the round its cards go to.
                if (seats == nullptr) seats = &Need(deck, column, "deck", "deckName")[round];
                (*seats)[*seat].push_back(CellContentToCard(cell));
            }
        });
    // Later files extend a deck: the n-th line of a deck, round and seat deals that seat's n-th card.
    for (auto& [deckName, rounds] : decks) {
        Tarnwick::CustomDeckData* row = FindOrCreate(dataByName, deckName);
        for (auto& [roundNumber, seatMap] : rounds) {
            auto& rowSeats = row->cardByDealBySeatByRound[roundNumber];
            for (auto& [seat, cards] : seatMap) {
                Cards& dealt = rowSeats[seat];
                // If an earlier file gave this seat two cards, the first card of this text becomes
                // its third.
                dealt.insert(dealt.end(), cards.begin(), cards.end());
            }
        }
    }
}

// Reads one of two kinds of table into the same row type: cards by game, round, trick count and
// seat, or bids by game, round and seat. Cells are written straight to the row, where a later cell
// for the same place replaces an earlier one.
void CSVConverter::ToOnTheRailsData(std::string_view sourceData,
                                    DataByName<Tarnwick::OnTheRailsData>& onTheRailsDataByName) {
    LineWalker walker(sourceData, {"name"});
    // The header decides this for the whole table: with a trickCount column the seat cells are
    // cards, without it they are bids.
    const bool isCardScript = walker.HasColumn("trickCount");
    Tarnwick::OnTheRailsData* row = nullptr;
    std::int32_t game = 1;
    std::int32_t round = 1;
    std::int32_t trickCount = 0;
    walker.Walk(
        [&] {
            row = nullptr;
            // A seat cell uses these values as they stand at that moment, so game, round and
            // trickCount must be to the left of the seats. A table without a game or round column
            // puts everything in game 1 or round 1.
            game = 1;
            round = 1;
            trickCount = 0;
        },
        [&](const std::string& column, const std::string& cell) {
            if (column == "name") {
                row = FindOrCreate(onTheRailsDataByName, cell);
            } else if (column == "game") {
                // Read strictly, unlike a deck's round: text that is no number stops the
                // conversion.
                game = ReadInt(cell);
            } else if (column == "round") {
                round = ReadInt(cell);
            } else if (column == "trickCount") {
                trickCount = ReadInt(cell);
            } else if (column == "condition") {
                Need(row, column, "row", "name").condition = cell;
            } else if (auto seat = SeatOfColumn(column)) {
                Tarnwick::OnTheRailsData& plan = Need(row, column, "row", "name");
                if (isCardScript) {
                    // With game 2, round 1 and trickCount 3, "H10" under seat0 is stored at
                    // [2][1][3] for seat 0.
                    plan.cardBySeatByTrickCountByRoundByGame[game][round][trickCount].insert_or_assign(
                        *seat, CellContentToCard(cell));
                } else {
                    const auto bid = TryReadInt(cell);
                    // Tests whether a number was read, not its value, so a bid of 0 is accepted.
                    if (!bid)
                        throw std::invalid_argument("OnTheRails Data [" + plan.name +
                                                    "] has bid data that isn't a number: " + cell);
                    plan.bidBySeatByRoundByGame[game][round].insert_or_assign(*seat, *bid);
                }
            }
        });
}

// Reads league settings, league tiers or both, from one table or from two that share a map. League
// cells are written at once and replace the old value. A line opens at most one tier, so a
// league's tiers are listed on several lines with its name. Unknown columns are passed over.
void CSVConverter::ToOfflineLeagueData(std::string_view sourceData,
                                       DataByName<Tarnwick::OfflineLeagueData>& dataByName) {
    using Tarnwick::OfflineLeagueData;
    using Tarnwick::OfflineLeagueTierData;

    LineWalker walker(sourceData, {"name", "leagueName"});
    // The tiers this text gives each league; they replace the league's tiers at the end, so the same
    // tiers table converted twice does not double them.
    OrderedMap<OfflineLeagueData*, std::vector<OfflineLeagueTierData>> tiersByLeague;
    OfflineLeagueData* league = nullptr;
    OfflineLeagueTierData* tier = nullptr;
    walker.Walk(
        [&] {
            league = nullptr;
            tier = nullptr;
        },
        [&](const std::string& column, const std::string& cell) {
            auto currentLeague = [&]() -> OfflineLeagueData& { return Need(league, column, "league", "name"); };
            auto openTier = [&]() -> OfflineLeagueTierData& {
                // Opened by whichever of tierNumber and tierName comes first on the line; the
                // other then fills the same tier.
                if (tier == nullptr) tier = &tiersByLeague[&currentLeague()].emplace_back();
                return *tier;
            };
            // Does not open a tier, so the score and base value columns must stand after
            // tierNumber or tierName.
            auto currentTier = [&]() -> OfflineLeagueTierData& { return Need(tier, column, "tier", "tierNumber"); };

            if (column == "name" || column == "leagueName") {
                league = FindOrCreate(dataByName, cell);
            } else if (column == "displayDataGroup") {
                currentLeague().displayDataGroup = cell;
            } else if (column == "scoreTypeWeightedName") {
                currentLeague().scoreTypeWeightedName = cell;
            } else if (column == "sizeOverride") {
                currentLeague().sizeOverride = cell;
            } else if (column == "durationOverride") {
                currentLeague().durationOverride = cell;
            } else if (column == "promotionOverride") {
                currentLeague().promotionOverride = cell;
            } else if (column == "demotionOverride") {
                currentLeague().demotionOverride = cell;
            } else if (column == "size") {
                currentLeague().size = ReadInt(cell);
            } else if (column == "promotionZone") {
                currentLeague().promotionZone = ReadInt(cell);
            } else if (column == "demotionZone") {
                currentLeague().demotionZone = ReadInt(cell);
            } else if (column == "duration") {
                currentLeague().duration = ReadFloat(cell);
            } else if (column == "easyScoreCapMin") {
                // The six columns with "Cap" in their names set limits on the league itself; those
                // without it, further down, belong to the open tier.
                currentLeague().cap.easyScoreMin = ReadInt(cell);
            } else if (column == "easyScoreCapMax") {
                currentLeague().cap.easyScoreMax = ReadInt(cell);
            } else if (column == "midScoreCapMin") {
                currentLeague().cap.midScoreMin = ReadInt(cell);
            } else if (column == "midScoreCapMax") {
                currentLeague().cap.midScoreMax = ReadInt(cell);
            } else if (column == "hardScoreCapMin") {
                currentLeague().cap.hardScoreMin = ReadInt(cell);
            } else if (column == "hardScoreCapMax") {
                currentLeague().cap.hardScoreMax = ReadInt(cell);
            } else if (column == "tierNumber") {
                openTier().number = ReadInt(cell);
            } else if (column == "tierName") {
                openTier().name = cell;
            } else if (column == "easyScoreMin") {
                currentTier().easyScoreMin = ReadInt(cell);
            } else if (column == "easyScoreMax") {
                currentTier().easyScoreMax = ReadInt(cell);
            } else if (column == "midScoreMin") {
                currentTier().midScoreMin = ReadInt(cell);
            } else if (column == "midScoreMax") {
                currentTier().midScoreMax = ReadInt(cell);
            } else if (column == "hardScoreMin") {
                currentTier().hardScoreMin = ReadInt(cell);
            } else if (column == "hardScoreMax") {
                currentTier().hardScoreMax = ReadInt(cell);
            } else if (column == "baseValue") {
                currentTier().baseValue = ReadInt(cell);
            } else if (column == "baseValueOverride") {
                currentTier().baseValueOverride = cell;
            }
        });
    // A text that opens no tier leaves this map empty, so reading league settings alone keeps the
    // tiers already there.
    for (auto& [target, tiers] : tiersByLeague) target->tiers = std::move(tiers);
}

// Builds a list of steps for each score type. Each timeThreshold cell opens a step, and the
// scoreTarget and style cells to its right fill it. Both numbers may be written as percentages.
void CSVConverter::ToOfflineLeagueBotScoreTypeData(
    std::string_view sourceData, DataByName<Tarnwick::OfflineLeagueBotScoreTypeData>& dataByName) {
    using Tarnwick::OfflineLeagueBotScoreTypeData;
    using Step = OfflineLeagueBotScoreTypeData::ScoringData;

    LineWalker walker(sourceData, {"scoreType"});
    OrderedMap<OfflineLeagueBotScoreTypeData*, std::vector<Step>> stepsByRow;
    OfflineLeagueBotScoreTypeData* row = nullptr;
    Step* step = nullptr;
    walker.Walk(
        [&] {
            row = nullptr;
            step = nullptr;
        },
        [&](const std::string& column, const std::string& cell) {
            if (column == "scoreType") {
                row = FindOrCreate(dataByName, cell);
            } else if (column == "timeThreshold") {
                auto& steps = stepsByRow[&Need(row, column, "row", "scoreType")];
                const float threshold = ToPercent(cell);
                step = &steps.emplace_back();
                step->timeThreshold = threshold;
            } else if (column == "scoreTarget") {
                Need(step, column, "step", "timeThreshold").scoreTarget = ToPercent(cell);
            } else if (column == "style") {
                Need(step, column, "step", "timeThreshold").style = cell;
            }
        });
    for (auto& [scoreType, steps] : stepsByRow) {
        // The lines may come in any order: thresholds of 50%, 10% and 30% are stored as 10%, 30%,
        // 50%. A stable sort keeps equal thresholds in table order.
        std::stable_sort(steps.begin(), steps.end(),
                         [](const Step& a, const Step& b) { return a.timeThreshold < b.timeThreshold; });
        // Replaces the steps of an earlier text instead of merging with them, which also keeps the
        // list sorted.
        scoreType->scoring = std::move(steps);
    }
}

// Reads store items, each with one cost, its products and its purchase actions. `item` points at
// the cost or at the newest product, whichever was opened last, and the shared value columns go
// there. Products and actions are appended, so several lines with one name extend the item, while
// a new costType cell replaces the cost.
void CSVConverter::ToStoreItemData(std::string_view sourceData, DataByName<Tarnwick::StoreItemData>& dataByName) {
    using Tarnwick::InventoryItemData;
    using Tarnwick::StoreItemData;

    LineWalker walker(sourceData, {"name"});
    StoreItemData* row = nullptr;
    InventoryItemData* item = nullptr;
    Tarnwick::ActionData* action = nullptr;
    walker.Walk(
        [&] {
            row = nullptr;
            item = nullptr;
            action = nullptr;
        },
        [&](const std::string& column, const std::string& cell) {
            // An action's columns end the line: everything after the action cell belongs to it.
            if (action != nullptr) {
                // A second action therefore needs its own line with the same name, since
                // ParseActionData refuses an action column.
                ParseActionData(*action, column, cell);
                return;
            }
            auto currentRow = [&]() -> StoreItemData& { return Need(row, column, "row", "name"); };
            auto currentItem = [&]() -> InventoryItemData& { return Need(item, column, "item", "costType"); };

            if (column == "name") {
                row = FindOrCreate(dataByName, cell);
            } else if (column == "condition") {
                currentRow().condition = cell;
            } else if (column == "costType") {
                StoreItemData& target = currentRow();
                // Reset first, so that no value or context key of an earlier cost is left under
                // the new type.
                target.cost = InventoryItemData();
                target.cost.type = cell;
                item = &target.cost;
            } else if (column == "costValue") {
                // This is the open item, so costValue has to stand after costType and before any
                // type cell.
                InventoryItemData& cost = currentItem();
                // A number is the amount itself and other text names a context key: "250" sets the
                // value to 250, while "price" becomes the valueContextKey.
                if (auto number = TryReadInt(cell))
                    cost.value = static_cast<float>(*number);
                else
                    cost.valueContextKey = cell;
            } else if (column == "type") {
                auto& products = currentRow().products;
                products.emplace_back().type = cell;
                // From here on the value columns of this line go to the product and no longer to
                // the cost.
                item = &products.back();
            } else if (column == "value") {
                InventoryItemData& product = currentItem();
                // A product's value must be an integer, where a cost may name a context key. A
                // float holds whole numbers exactly up to 16777216; larger ones may be rounded.
                const auto number = TryReadInt(cell);
                if (!number)
                    throw std::invalid_argument("StoreItem " + currentRow().name +
                                                " has a product with a bad value: " + cell);
                product.value = static_cast<float>(*number);
            } else if (column == "valueOverride") {
                currentItem().valueOverride = cell;
            } else if (column == "valueContextKey") {
                currentItem().valueContextKey = cell;
            } else if (column == "valueContextMeasure") {
                currentItem().valueContextMeasure = cell;
            } else if (column == "contextModifier") {
                currentItem().valueContextModifier = cell;
            } else if (column == "action") {
                auto& actions = currentRow().purchaseActions;
                actions.emplace_back().action = cell;
                action = &actions.back();
            }
        });
}

// Fills catalogs with the names of store items. The names are appended in table order, duplicates
// included, and are not checked against the store items here.
void CSVConverter::ToStoreCatalogData(std::string_view sourceData,
                                      DataByName<Tarnwick::StoreCatalogData>& dataByName) {
    LineWalker walker(sourceData, {"name"});
    Tarnwick::StoreCatalogData* row = nullptr;
    walker.Walk([&] { row = nullptr; },
                [&](const std::string& column, const std::string& cell) {
                    if (column == "name")
                        row = FindOrCreate(dataByName, cell);
                    else if (column == "storeItem")
                        Need(row, column, "row", "name").storeItemNames.push_back(cell);
                });
}

// Reads the suit from the first letter and the rank from the rest, in any letter case: "H10" is
// the ten of hearts and "sa" the ace of spades, with rank 14. Both the deck and the rails tables
// use it. Text that does not fit throws, and the walker adds the cell's place.
Tarnwick::Spades::Card CSVConverter::CellContentToCard(std::string_view content) {
    using Tarnwick::Spades::Suit;

    const std::string lower = LowerAscii(content);
    Suit suit;
    // front() on an empty string is undefined, so empty text is given the null character and ends
    // in the default case.
    switch (lower.empty() ? '\0' : lower.front()) {
        case 'c': suit = Suit::Club; break;
        case 'd': suit = Suit::Diamond; break;
        case 'h': suit = Suit::Heart; break;
        case 's': suit = Suit::Spade; break;
        default: throw std::invalid_argument("Couldn't parse Suit out of this cell content: " + std::string(content));
    }
    // The switch has let through only text with a first letter, so position 1 is within the string
    // or at its end.
    const std::string rankText = lower.substr(1);
    std::int32_t rank;
    // Numbers are tried before letters, so "d11" and "dj" give the same card. A number goes to
    // Card as it was read.
    if (auto number = TryReadInt(rankText))
        rank = *number;
    else if (rankText == "j")
        rank = 11;
    else if (rankText == "q")
        rank = 12;
    else if (rankText == "k")
        rank = 13;
    else if (rankText == "a")
        rank = 14;
    else
        throw std::invalid_argument("Couldn't parse Rank out of this cell content: " + std::string(content));
    return Tarnwick::Spades::Card(rank, suit);
}

// Reads a share written as a fraction or with a percent sign: "25%" and "0.25" both give 0.25.
// Without the sign the number is used as it stands, so "25" gives 25.
float CSVConverter::ToPercent(std::string_view content) {
    const bool isPercentage = content.find('%') != std::string_view::npos;
    std::string number(content);
    // Takes the sign out wherever it stands, so "%25" reads like "25%".
    if (isPercentage) number.erase(std::remove(number.begin(), number.end(), '%'), number.end());
    float value;
    try {
        value = ReadFloat(number);
    } catch (const CsvFormatError&) {
        // Both number errors become one kind, whose text shows the cell as it was written, sign
        // included.
        throw std::invalid_argument("invalid percent float?: " + std::string(content));
    } catch (const CsvOverflowError&) {
        throw std::invalid_argument("invalid percent float?: " + std::string(content));
    }
    // Multiplied in double precision and rounded to float once, at the end.
    return isPercentage ? static_cast<float>(static_cast<double>(value) * 0.01) : value;
}
