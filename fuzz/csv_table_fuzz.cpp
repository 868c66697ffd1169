// CSVTable::Parse on arbitrary text, then every cell read by name and by position. The first byte picks
// the two flags. Only the documented failures may escape a call; anything else, or a broken
// invariant, is a crash.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "rules/data/CSVTable.h"
#include "rules/data/CsvParsingUtility.h"

namespace {

using Tarnwick::Utility::CsvFormatError;
using Tarnwick::Utility::CsvOverflowError;

#define FUZZ_CHECK(condition)              \
    do {                                   \
        if (!(condition)) __builtin_trap(); \
    } while (0)

// A typed read of a cell that exists may fail only because its text does not convert.
template <class T, class Column, class Row>
void ReadTyped(const CSVTable& table, const Column& column, const Row& row) {
    try {
        (void)table.GetValue<T>(column, row);
    } catch (const CsvFormatError&) {
    } catch (const CsvOverflowError&) {
    }
}

template <class Column, class Row>
void ReadExisting(const CSVTable& table, const Column& column, const Row& row, const std::string& expected) {
    FUZZ_CHECK(table.GetValue<std::string>(column, row) == expected);
    ReadTyped<int>(table, column, row);
    ReadTyped<std::int64_t>(table, column, row);
    ReadTyped<double>(table, column, row);
    ReadTyped<bool>(table, column, row);
}

template <class Column, class Row>
void ExpectOutOfRange(const CSVTable& table, const Column& column, const Row& row) {
    try {
        (void)table.GetValue<int>(column, row);
    } catch (const std::out_of_range&) {
        return;
    }
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool hasHeader = (data[0] & 1) != 0;
    const bool hasRowHeaders = (data[0] & 2) != 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    CSVTable table;
    try {
        table = CSVTable::Parse(text, hasHeader, hasRowHeaders);
    } catch (const std::invalid_argument&) {
        FUZZ_CHECK(hasRowHeaders);  // the only parse failure: a row-header line without cells
        return 0;
    }

    FUZZ_CHECK(table.colIndexes.size() <= table.cols.size());
    for (std::size_t i = 0; i < table.cols.size(); ++i) {
        const auto found = table.colIndexes.find(table.cols[i]);
        FUZZ_CHECK(found != table.colIndexes.end());
        FUZZ_CHECK(static_cast<std::size_t>(found->second) >= i && table.cols[found->second] == table.cols[i]);
    }
    FUZZ_CHECK(table.rows.size() <= table.indexedRows.size());
    FUZZ_CHECK(table.GetAllRowHeaders().size() == table.rows.size());

    // By column name and row key. A short line is checked once per row: the error path costs far more
    // than the lookups, and one read per row is enough to exercise it.
    for (const auto& [key, cells] : table.rows) {
        bool shortChecked = false;
        for (const auto& [name, position] : table.colIndexes) {
            if (static_cast<std::size_t>(position) < cells.size()) {
                ReadExisting(table, std::string_view(name), std::string_view(key), cells[position]);
            } else if (!shortChecked) {
                shortChecked = true;
                ExpectOutOfRange(table, std::string_view(name), std::string_view(key));
            }
        }
        if (!table.cols.empty() && !table.rows.Contains(key + "\x01"))
            ExpectOutOfRange(table, std::string_view(table.cols.front()), std::string_view(key + "\x01"));
    }
    if (!table.colIndexes.contains("\x01") && !table.indexedRows.empty())
        ExpectOutOfRange(table, std::string_view("\x01"), std::int32_t{0});

    // By position, and by column name with a row index.
    for (std::size_t r = 0; r < table.indexedRows.size(); ++r) {
        const auto row = static_cast<std::int32_t>(r);
        const CSVTable::Cells& cells = table.indexedRows[r];
        for (std::size_t c = 0; c < cells.size(); ++c) ReadExisting(table, static_cast<std::int32_t>(c), row, cells[c]);
        ExpectOutOfRange(table, static_cast<std::int32_t>(cells.size()), row);
        if (!table.cols.empty()) {
            const std::string& name = table.cols.back();
            const auto position = static_cast<std::size_t>(table.colIndexes.at(name));
            if (position < cells.size())
                ReadExisting(table, std::string_view(name), row, cells[position]);
            else
                ExpectOutOfRange(table, std::string_view(name), row);
        }
    }
    ExpectOutOfRange(table, std::int32_t{0}, static_cast<std::int32_t>(table.indexedRows.size()));
    ExpectOutOfRange(table, std::int32_t{0}, std::int32_t{-1});
    return 0;
}
