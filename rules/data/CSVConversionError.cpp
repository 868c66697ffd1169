/*
 * Builds the text of a table error by adding the failing cell's place to the converter's message,
 * and keeps the parts for separate reading.
 */
#include "rules/data/CSVConversionError.h"

#include <utility>

namespace {

std::string Describe(const std::string& message, std::int32_t line, std::int32_t column, const std::string& columnName) {
    if (line <= 0) return message;
    std::string place = " (line " + std::to_string(line);
    if (column > 0) {
        place += ", column " + std::to_string(column);
        if (!columnName.empty()) place += " [" + columnName + "]";
    }
    return message + place + ")";
}

}  // namespace

// The base is built first and copies from the texts, so they may be moved into the members only
// afterwards.
CSVConversionError::CSVConversionError(std::string message, std::int32_t line, std::int32_t column,
                                       std::string columnName)
    : std::runtime_error(Describe(message, line, column, columnName)),
      _message(std::move(message)),
      _line(line),
      _column(column),
      _columnName(std::move(columnName)) {}
