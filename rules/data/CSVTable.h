#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// A grid of text cells read from one shipped game-data table. The dialect is small on purpose: a line
// ends at a line feed only (a carriage return stays in the text), a comma separates cells, and a
// double quote toggles quoting without ever being stored (there is no way to store a quote). The
// parser validates nothing; typed reads of single cells are its only conversion.
//
// The table owns everything it holds; it is built by one thread and then only read.
class CSVTable {
public:
    using Cells = std::vector<std::string>;

    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
    };

    // Row key -> cells, enumerated in the order in which each key was first stored. Storing a key again
    // replaces its cells and keeps its place.
    class RowMap {
    public:
        using Entry = std::pair<std::string, Cells>;
        using const_iterator = std::vector<Entry>::const_iterator;

        const_iterator begin() const { return _entries.begin(); }
        const_iterator end() const { return _entries.end(); }
        std::size_t size() const { return _entries.size(); }
        bool empty() const { return _entries.empty(); }

        // Null when the key is not stored.
        const Cells* Find(std::string_view key) const;
        bool Contains(std::string_view key) const { return Find(key) != nullptr; }
        // Throws std::out_of_range naming the key when it is not stored.
        const Cells& At(std::string_view key) const;
        void Set(std::string key, Cells cells);

    private:
        // Open addressing over entry numbers (0 marks a free slot, n the entry n - 1): tables with
        // hundreds of thousands of lines would otherwise spend most of their parse in a node-based
        // map's allocations and rehashes.
        std::size_t FindSlot(std::string_view key, std::size_t hash) const;
        void Grow();

        std::vector<Entry> _entries;
        std::vector<std::size_t> _hashes;
        std::vector<std::uint32_t> _slots;
    };

    // Column names from the first line of the text, without the row-header column when row headers are
    // on.
    std::vector<std::string> cols;
    // Column name -> position in `cols`; a repeated name holds its last position. With row headers on,
    // positions count from the second cell of a line.
    std::unordered_map<std::string, std::int32_t, StringHash, std::equal_to<>> colIndexes;
    // With row headers: the first cell of a line -> the line's other cells (the last line with that key
    // wins). Without: "2", "3", ... (stored lines counted from 2) -> the whole line.
    RowMap rows;
    // Every stored line whole, row-header cell included, in text order.
    std::vector<Cells> indexedRows;

    // The first line always gives the column names; without `hasHeader` it is stored as the first row
    // as well. Empty lines are skipped. With `hasRowHeaders`, a stored line without
    // any cell (one made only of quotes) fails with std::invalid_argument.
    static CSVTable Parse(std::string_view csv, bool hasHeader, bool hasRowHeaders);

    // The cells of one line. `cellBuilder` is the caller's scratch buffer, cleared first; one buffer
    // serves every line of a text. A trailing comma gives a last empty cell; an empty line, or a last
    // cell made only of quotes, gives no last cell.
    static std::vector<std::string> ParseLine(std::string_view line, std::string& cellBuilder);

    // How many cells the line is written with: the commas outside quotes, plus one; none for an empty
    // line. Unlike ParseLine, a last cell made only of quotes counts, so that a line can be compared
    // with its header cell for cell.
    static std::size_t CountCells(std::string_view line);

    // The keys of `rows`, in their stored order.
    std::vector<std::string> GetAllRowHeaders() const;

    // Typed reads of one cell. An empty cell gives T's default (empty text, 0, false); any other cell
    // converts by the rules of CsvParsingUtility::ParseValueAs, failing with its format or overflow
    // error. An unknown column name or row key, a row index outside `indexedRows` and a line too short
    // for the column fail with std::out_of_range. Every message names the column, the row and, for a
    // conversion, the cell text.
    //
    // The row-index forms address `indexedRows`, whose lines keep the row-header cell; with row headers
    // on, a position from `colIndexes` lands one cell to the left there.
    //
    // T: std::string, bool, the 8- to 64-bit integers, float or double.
    template <class T>
    T GetValue(std::int32_t colIndex, std::int32_t rowIndex) const;
    template <class T>
    T GetValue(std::string_view colKey, std::int32_t rowIndex) const;
    template <class T>
    T GetValue(std::string_view colKey, std::string_view rowKey) const;

private:
    static void ParseLineInto(std::string_view line, std::string& cellBuilder, Cells& cells);
    const Cells& LineAt(std::int32_t rowIndex) const;
    std::int32_t ColumnPosition(std::string_view colKey) const;
};
