/*
 * Splits a table text into lines and cells, then answers typed reads of single cells. Parse walks
 * the text once and files each stored line twice: whole in `indexedRows`, and under its key in
 * `rows`. A read first resolves the column and the line, by index or by key, then hands both to
 * ReadCell, which converts the text and puts the place into its error messages. RowMap keeps
 * entries in insertion order and finds them through a separate table of slots that hold entry
 * numbers.
 */
#include "rules/data/CSVTable.h"

#include <charconv>
#include <limits>
#include <stdexcept>

#include "rules/data/CsvParsingUtility.h"

namespace {

using Tarnwick::Utility::CsvFormatError;
using Tarnwick::Utility::CsvOverflowError;

// Where a read looked, for its error message.
struct CellPlace {
    std::string column;
    std::string row;

    // For column 'type' and row key 'r1' this gives "column 'type' of row 'r1'"; callers add the
    // quotes, so bare positions stay unquoted.
    std::string Describe() const { return "column " + column + " of " + row; }
};

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

template <class T>
T ReadCell(const CSVTable::Cells& line, std::int32_t position, const CellPlace& place) {
    if (position < 0 || static_cast<std::size_t>(position) >= line.size())
        throw std::out_of_range("CSVTable: " + place.Describe() + " is at cell position " + std::to_string(position) +
                                ", but the line has " + std::to_string(line.size()) + " cells");
    const std::string& cell = line[static_cast<std::size_t>(position)];
    // Returns before the conversion, so an empty cell is no format error. A cell holding only
    // blanks is not empty and does reach the converter.
    if (cell.empty()) return T{};
    try {
        return Tarnwick::Utility::CsvParsingUtility::ParseValueAs<T>(cell);
    } catch (const CsvFormatError& error) {
        // Rethrown as the same type, so callers can still tell a format error from an overflow.
        throw CsvFormatError("CSVTable: cell " + Quoted(cell) + " at " + place.Describe() + ": " + error.what());
    } catch (const CsvOverflowError& error) {
        throw CsvOverflowError("CSVTable: cell " + Quoted(cell) + " at " + place.Describe() + ": " + error.what());
    }
}

}  // namespace

// Gives the slot holding the key, or the free slot where it would go. `_slots` must not be empty
// and must keep a free slot, or the probe would never end. Its size is a power of two, so the mask
// stands in for a modulo: with 16 slots, hash 35 starts at slot 3, and a probe at slot 15 wraps to
// 0.
std::size_t CSVTable::RowMap::FindSlot(std::string_view key, std::size_t hash) const {
    const std::size_t mask = _slots.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t entry = _slots[slot];
        if (entry == 0) return slot;
        // The stored hash is compared first, so key texts are compared only when the full hashes
        // agree.
        if (_hashes[entry - 1] == hash && _entries[entry - 1].first == key) return slot;
    }
}

void CSVTable::RowMap::Grow() {
    std::vector<std::uint32_t> slots(_slots.empty() ? 16 : _slots.size() * 2, 0);
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        // Keys in `_entries` are distinct, so placing them needs no comparison, only a free slot;
        // the saved hashes spare hashing the texts again.
        std::size_t slot = _hashes[i] & mask;
        while (slots[slot] != 0) slot = (slot + 1) & mask;
        slots[slot] = static_cast<std::uint32_t>(i + 1);
    }
    _slots = std::move(slots);
}

const CSVTable::Cells* CSVTable::RowMap::Find(std::string_view key) const {
    // Nothing stored yet means no slots, which FindSlot cannot probe.
    if (_slots.empty()) return nullptr;
    const std::uint32_t entry = _slots[FindSlot(key, StringHash{}(key))];
    return entry == 0 ? nullptr : &_entries[entry - 1].second;
}

const CSVTable::Cells& CSVTable::RowMap::At(std::string_view key) const {
    if (const Cells* cells = Find(key)) return *cells;
    throw std::out_of_range("CSVTable: no row with key " + Quoted(key));
}

void CSVTable::RowMap::Set(std::string key, Cells cells) {
    // At most half full, so probe runs stay short.
    if ((_entries.size() + 1) * 2 > _slots.size()) {
        if (_entries.size() >= std::numeric_limits<std::uint32_t>::max() - 1)
            throw std::length_error("CSVTable: too many rows");
        Grow();
    }
    const std::size_t hash = StringHash{}(key);
    // Looked up after any growth, because Grow moves entries to other slots. With 16 slots the
    // ninth key grows the table first, as (8 + 1) * 2 = 18 exceeds 16.
    const std::size_t slot = FindSlot(key, hash);
    if (_slots[slot] != 0) {
        _entries[_slots[slot] - 1].second = std::move(cells);
        return;
    }
    _entries.emplace_back(std::move(key), std::move(cells));
    _hashes.push_back(hash);
    // Read after the append, the size is the new entry's number counted from 1, which keeps 0 free
    // to mean an empty slot.
    _slots[slot] = static_cast<std::uint32_t>(_entries.size());
}

std::vector<std::string> CSVTable::ParseLine(std::string_view line, std::string& cellBuilder) {
    std::vector<std::string> cells;
    ParseLineInto(line, cellBuilder, cells);
    return cells;
}

// Appends to `cells` without clearing it, so callers pass an empty vector. The text a,"b,c",d
// gives the cells a, then b,c, then d; a quote left open takes in the rest of the line, commas
// included.
void CSVTable::ParseLineInto(std::string_view line, std::string& cellBuilder, Cells& cells) {
    cellBuilder.clear();
    bool quoted = false;
    const char* p = line.data();
    const char* const end = p + line.size();
    while (p != end) {
        // Copy the run up to the next character that means something in the current state.
        const char* run = p;
        if (quoted) {
            while (p != end && *p != '"') ++p;
        } else {
            while (p != end && *p != '"' && *p != ',') ++p;
        }
        cellBuilder.append(run, static_cast<std::size_t>(p - run));
        if (p == end) break;
        if (*p == '"') {
            quoted = !quoted;
        } else {
            // Copied, not moved, so the buffer keeps its capacity for the next cell.
            cells.emplace_back(cellBuilder);
            cellBuilder.clear();
        }
        ++p;
    }
    if (!cellBuilder.empty() || (!line.empty() && line.back() == ',')) cells.emplace_back(cellBuilder);
}

std::size_t CSVTable::CountCells(std::string_view line) {
    if (line.empty()) return 0;
    std::size_t cells = 1;
    bool quoted = false;
    for (const char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            ++cells;
    }
    // For a,"" this is 2, while ParseLineInto yields only the cell a.
    return cells;
}

CSVTable CSVTable::Parse(std::string_view csv, bool hasHeader, bool hasRowHeaders) {
    CSVTable table;
    std::string cellBuilder;
    cellBuilder.reserve(30);

    const std::size_t firstEnd = csv.find('\n');
    table.cols = ParseLine(csv.substr(0, firstEnd), cellBuilder);
    // The name above the row keys names no column. A header line without any cell has nothing to drop.
    if (hasRowHeaders && !table.cols.empty()) table.cols.erase(table.cols.begin());
    // Runs after the erase, so positions match the cells in `rows`, which lose their first cell
    // too: the header id,type,value gives type 0 and value 1.
    for (std::size_t i = 0; i < table.cols.size(); ++i) table.colIndexes.insert_or_assign(table.cols[i], static_cast<std::int32_t>(i));

    std::size_t start = 0;
    std::size_t lineNumber = 1;
    if (hasHeader) {
        if (firstEnd == std::string_view::npos) return table;
        start = firstEnd + 1;
        lineNumber = 2;
    }

    // Counts stored lines and is raised before use, so the first one gets key "2". `lineNumber`
    // also counts empty lines: after a header and an empty line, the next line is number 3 but has
    // key "2".
    std::int64_t counter = 1;
    std::size_t expectedCells = table.cols.size() + (hasRowHeaders ? 1 : 0);
    // Room for the longest 64-bit number, 20 characters with its sign, so the conversion below
    // cannot fail.
    char keyText[24];
    for (;;) {
        const std::size_t lineEnd = csv.find('\n', start);
        // After a final line feed `start` equals the text's size, which substr accepts; the
        // resulting empty line is skipped and the loop ends.
        const std::string_view line = csv.substr(start, lineEnd == std::string_view::npos ? std::string_view::npos : lineEnd - start);
        if (!line.empty()) {
            ++counter;
            // Lines of one table have much the same number of cells.
            Cells cells;
            cells.reserve(expectedCells);
            ParseLineInto(line, cellBuilder, cells);
            expectedCells = cells.size();
            if (hasRowHeaders) {
                if (cells.empty())
                    throw std::invalid_argument("CSVTable: line " + std::to_string(lineNumber) +
                                                " has no row-header cell");
                // Checked for a first cell above, since this range starts at the second. `rows`
                // gets its own copy, made before the line is moved into `indexedRows`.
                table.rows.Set(cells.front(), Cells(cells.begin() + 1, cells.end()));
            } else {
                const auto [keyEnd, error] = std::to_chars(keyText, keyText + sizeof keyText, counter);
                (void)error;
                table.rows.Set(std::string(keyText, keyEnd), cells);
            }
            table.indexedRows.push_back(std::move(cells));
        }
        if (lineEnd == std::string_view::npos) break;
        start = lineEnd + 1;
        ++lineNumber;
    }
    return table;
}

std::vector<std::string> CSVTable::GetAllRowHeaders() const {
    std::vector<std::string> keys;
    keys.reserve(rows.size());
    for (const auto& entry : rows) keys.push_back(entry.first);
    return keys;
}

const CSVTable::Cells& CSVTable::LineAt(std::int32_t rowIndex) const {
    if (rowIndex < 0 || static_cast<std::size_t>(rowIndex) >= indexedRows.size())
        throw std::out_of_range("CSVTable: row index " + std::to_string(rowIndex) + " is outside the " +
                                std::to_string(indexedRows.size()) + " stored lines");
    return indexedRows[static_cast<std::size_t>(rowIndex)];
}

std::int32_t CSVTable::ColumnPosition(std::string_view colKey) const {
    auto found = colIndexes.find(colKey);
    if (found == colIndexes.end()) throw std::out_of_range("CSVTable: no column named " + Quoted(colKey));
    return found->second;
}

template <class T>
T CSVTable::GetValue(std::int32_t colIndex, std::int32_t rowIndex) const {
    return ReadCell<T>(LineAt(rowIndex), colIndex,
                       {std::to_string(colIndex), "row index " + std::to_string(rowIndex)});
}

template <class T>
T CSVTable::GetValue(std::string_view colKey, std::int32_t rowIndex) const {
    // Resolved before the line, so when both are unknown the error names the column.
    const std::int32_t position = ColumnPosition(colKey);
    return ReadCell<T>(LineAt(rowIndex), position, {Quoted(colKey), "row index " + std::to_string(rowIndex)});
}

template <class T>
T CSVTable::GetValue(std::string_view colKey, std::string_view rowKey) const {
    const std::int32_t position = ColumnPosition(colKey);
    return ReadCell<T>(rows.At(rowKey), position, {Quoted(colKey), "row " + Quoted(rowKey)});
}

// The template bodies live in this source file, so other files can link only against the types
// instantiated here.
#define CSVTABLE_INSTANTIATE(T)                                                     \
    template T CSVTable::GetValue<T>(std::int32_t, std::int32_t) const;             \
    template T CSVTable::GetValue<T>(std::string_view, std::int32_t) const;         \
    template T CSVTable::GetValue<T>(std::string_view, std::string_view) const;
// The list uses the built-in types, not the fixed-width aliases, so whichever of long and long
// long std::int64_t names on a platform is covered without a duplicate.
CSVTABLE_INSTANTIATE(std::string)
CSVTABLE_INSTANTIATE(bool)
CSVTABLE_INSTANTIATE(signed char)
CSVTABLE_INSTANTIATE(unsigned char)
CSVTABLE_INSTANTIATE(short)
CSVTABLE_INSTANTIATE(unsigned short)
CSVTABLE_INSTANTIATE(int)
CSVTABLE_INSTANTIATE(unsigned int)
CSVTABLE_INSTANTIATE(long)
CSVTABLE_INSTANTIATE(unsigned long)
CSVTABLE_INSTANTIATE(long long)
CSVTABLE_INSTANTIATE(unsigned long long)
CSVTABLE_INSTANTIATE(float)
CSVTABLE_INSTANTIATE(double)
#undef CSVTABLE_INSTANTIATE
