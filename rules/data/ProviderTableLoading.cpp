/*
 * Holds the parts of table reading that do not depend on the row type: fetching the text, turning
 * errors into DataLoadFailure records, finding the place of a broken record and warning of short
 * lines. The readers call LoadTableText, then EmptyTableFailure, then convert; FailureOf serves
 * their catch blocks, and ThrowFailures ends a load that collected failures. Lines and columns
 * count from 1, and 0 means that the place is not known. NextLine and IsSkipped must split and
 * skip as the record parser does, or a failure names the wrong line.
 */
#include "rules/data/ProviderTableLoading.h"

#include <algorithm>
#include <stdexcept>

#include "rules/data/CSVConversionError.h"
#include "rules/data/CSVTable.h"
#include "runtime/platform/PlatformLog.h"

namespace Tarnwick::TableLoading {

namespace {

// The next line of a typed-record table: lines end at CR LF, LF CR, LF or CR, as the record parser
// splits them. False once the text is exhausted.
bool NextLine(std::string_view text, std::size_t& position, bool& exhausted, std::string_view& line) {
    // A separate flag is needed because text ending in a line break still has an empty last line:
    // "a\n" gives "a", then "", then false.
    if (exhausted) return false;
    std::size_t i = position;
    while (i < text.size() && text[i] != '\n' && text[i] != '\r') ++i;
    line = text.substr(position, i - position);
    if (i == text.size()) {
        exhausted = true;
        return true;
    }
    // Only two different characters form one break, so "a\n\nb" keeps its empty middle line and
    // later line numbers stay right.
    const bool pair = i + 1 < text.size() &&
                      ((text[i] == '\r' && text[i + 1] == '\n') || (text[i] == '\n' && text[i + 1] == '\r'));
    position = i + (pair ? 2 : 1);
    return true;
}

// The record parser skips a line whose first value is empty; a leading comma ends that value only
// when an even number of quotes follows it.
bool IsSkipped(std::string_view line) {
    if (line.empty()) return true;
    if (line.front() != ',') return false;
    std::size_t quotes = 0;
    for (char c : line)
        if (c == '"') ++quotes;
    // So ,"a",3 with two quotes is skipped, while ,"a with one is kept, its comma lying inside an
    // open value.
    return quotes % 2 == 0;
}

// An empty text has no such character either, so it counts as blank.
bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos; }

}  // namespace

// The path is a copy that survives suspension, but failures is a reference: the caller must keep
// its vector alive until the task completes.
Runtime::Task<std::shared_ptr<TextResource>> LoadTableText(std::string path, std::vector<DataLoadFailure>& failures) {
    std::shared_ptr<TextResource> resource;
    std::string error;
    try {
        auto load = ResourcesHelper::LoadAsync<TextResource>(path);
        resource = co_await load;
    } catch (const std::exception& failure) {
        error = failure.what();  // a table that is there but cannot be read, or a broken name
    } catch (...) {
        error = "unknown error";
    }
    // Both a thrown error and a plain null result arrive here, so one failed load adds exactly one
    // failure.
    if (!resource) {
        if (error.empty()) error = "No table text (.csv, .json or .txt) is stored under this path";
        failures.push_back({{}, path, 0, 0, std::move(error)});
    }
    co_return resource;
}

DataLoadFailure FailureOf(const std::string& path, const std::exception_ptr& error) {
    DataLoadFailure failure{{}, path, 0, 0, {}};
    try {
        // Rethrowing recovers the exception's type, so error must not be null. Handlers are tried
        // in order, which is why the one that knows line and column comes first.
        std::rethrow_exception(error);
    } catch (const CSVConversionError& conversion) {
        failure.line = conversion.Line();
        failure.column = conversion.Column();
        failure.message = conversion.Message();
        if (!conversion.ColumnName().empty()) failure.message += " [column " + conversion.ColumnName() + "]";
    } catch (const std::exception& other) {
        failure.message = other.what();
    } catch (...) {
        failure.message = "unknown error";
    }
    return failure;
}

std::int32_t TypedRecordLine(std::string_view text, std::size_t recordIndex) {
    std::size_t position = 0;
    bool exhausted = false;
    std::string_view line;
    if (!NextLine(text, position, exhausted, line) || exhausted) return 0;  // the header, or no data at all
    std::int32_t lineNumber = 1;
    std::size_t records = 0;
    while (NextLine(text, position, exhausted, line)) {
        ++lineNumber;
        if (IsSkipped(line)) continue;
        if (records++ == recordIndex) return lineNumber;
    }
    return 0;
}

std::int32_t TypedRecordColumn(std::string_view text, std::string_view headerName) {
    std::size_t position = 0;
    bool exhausted = false;
    std::string_view header;
    if (!NextLine(text, position, exhausted, header)) return 0;
    std::int32_t column = 1;
    std::size_t start = 0;
    while (true) {
        // Splits at every comma, quoted or not, and compares exactly, so case and spaces matter.
        // For "id,name", "name" is found from offset 3 as column 2.
        const auto comma = header.find(',', start);
        if (header.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start) == headerName)
            return column;
        // Tested after the comparison, so that the last column, which no comma follows, can still
        // match.
        if (comma == std::string_view::npos) return 0;
        start = comma + 1;
        ++column;
    }
}

void ThrowFailures(std::vector<DataLoadFailure> failures) { throw DataLoadError(std::move(failures)); }

std::optional<DataLoadFailure> EmptyTableFailure(const std::string& path, std::string_view text) {
    if (!IsBlank(text)) return std::nullopt;
    return DataLoadFailure{{}, path, 0, 0,
                           text.empty() ? "The table is empty (0 bytes): it has no header and no rows"
                                        : "The table holds nothing but white space: it has no header and no rows"};
}

void WarnOfShortLines(const std::string& path, std::string_view text, TableShape shape) {
    std::int32_t firstLine = 0;
    std::size_t firstCells = 0;
    std::size_t shortLines = 0;
    std::size_t headerCells = 0;
    auto consider = [&](std::int32_t lineNumber, std::size_t cells) {
        // The lambda captures headerCells by reference, so it must not be called before the header
        // line has been counted.
        if (cells >= headerCells) return;
        if (shortLines++ == 0) {
            firstLine = lineNumber;
            firstCells = cells;
        }
    };

    if (shape == TableShape::TypedRecords) {
        std::size_t position = 0;
        bool exhausted = false;
        std::string_view line;
        if (!NextLine(text, position, exhausted, line)) return;
        headerCells = Utility::CsvDetail::CountValues(line);
        for (std::int32_t lineNumber = 2; NextLine(text, position, exhausted, line); ++lineNumber)
            if (!Utility::CsvDetail::IsSkippedLine(line)) consider(lineNumber, Utility::CsvDetail::CountValues(line));
    } else {
        std::string cellBuilder;
        std::size_t start = 0;
        for (std::int32_t lineNumber = 1;; ++lineNumber) {
            // Only LF ends a line here, unlike in NextLine, so a lone CR does not raise the line
            // number.
            const std::size_t end = text.find('\n', start);
            const std::string_view line =
                text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
            if (lineNumber == 1) {
                headerCells = CSVTable::CountCells(line);
            } else if (!line.empty()) {
                const std::size_t cells = CSVTable::CountCells(line);
                if (cells < headerCells) {
                    // Only lines already counted as short are parsed. Under a four-cell header,
                    // ",b" is passed over for RowKeys because its key is blank, but is reported
                    // for LineWalking.
                    const auto parsed = CSVTable::ParseLine(line, cellBuilder);
                    // A blank row key is no row; a line of empty cells does nothing.
                    const bool blank = shape == TableShape::RowKeys
                                           ? parsed.empty() || IsBlank(parsed.front())
                                           : std::all_of(parsed.begin(), parsed.end(), [](const std::string& c) { return c.empty(); });
                    if (!blank) consider(lineNumber, cells);
                }
            }
            // Leaving only after the line was examined covers a last line without a line break.
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
    }
    if (shortLines == 0) return;

    std::string warning = "GameData table [" + path + "] line " + std::to_string(firstLine) + " has " +
                          std::to_string(firstCells) + " of its header's " + std::to_string(headerCells) + " cells: " +
                          (shape == TableShape::TypedRecords ? "the members of the columns it lacks keep their defaults"
                                                             : "the cells it lacks read as empty");
    if (shortLines > 1) warning += " (" + std::to_string(shortLines) + " lines are short)";
    Runtime::PlatformLog::Warning(warning);
}

}  // namespace Tarnwick::TableLoading
