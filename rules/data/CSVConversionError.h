#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// A table text that a converter could not turn into rows, with the place of the cell that failed so
// that whoever loaded the text can report its file, line and column. Raised with
// std::throw_with_nested: the error that the cell raised (a number format or overflow error, a
// missing column, ...) is nested inside and can be reached with std::rethrow_if_nested.
class CSVConversionError : public std::runtime_error {
public:
    CSVConversionError(std::string message, std::int32_t line, std::int32_t column, std::string columnName);

    // The converter's own message, without the place.
    const std::string& Message() const noexcept { return _message; }
    // 1-based line of the text (empty lines counted); 0 when the line is not known.
    std::int32_t Line() const noexcept { return _line; }
    // 1-based cell position on that line; 0 when the failure belongs to no one cell.
    std::int32_t Column() const noexcept { return _column; }
    // The column's name from the header line; empty when unknown or beyond the last column.
    const std::string& ColumnName() const noexcept { return _columnName; }

private:
    std::string _message;
    std::int32_t _line;
    std::int32_t _column;
    std::string _columnName;
};
