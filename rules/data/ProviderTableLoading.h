#pragma once

#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "foundation/core/ResourcesHelper.h"
#include "rules/data/CsvParsingUtility.h"
#include "rules/data/DataDefinition.h"
#include "rules/data/IConfigurationProvider.h"
#include "runtime/core/Awaitables.h"
#include "runtime/core/Task.h"

// The three ways the table providers read their files. Each provider's steps run strictly one after
// another: a file is read on a worker, its text taken on the main thread, parsed on a worker, and the
// next file is asked for back on the main thread. Different providers run at the same time and share
// nothing; the main thread never reads or parses a table.
//
// A table that cannot be read or parsed does not stop its provider: the provider goes on with its
// other files, hands over the rows of every table that did load, and then fails with a DataLoadError
// that lists each broken table with its path, line and column.
namespace Tarnwick::TableLoading {

// The text of a shipped table, found and read on the worker pool; completes on the main thread, with
// null and the failure added when there is no text to take.
Runtime::Task<std::shared_ptr<TextResource>> LoadTableText(std::string path, std::vector<DataLoadFailure>& failures);

// The failure of a table whose text did not convert, with the place the converter gave.
DataLoadFailure FailureOf(const std::string& path, const std::exception_ptr& error);

// Lines of a typed-record table as CsvParsingUtility reads them: the 1-based text line of the record
// with that index (records counted from 0, skipped lines not counted), and the 1-based column of a
// header name. 0 when there is no such line or column.
std::int32_t TypedRecordLine(std::string_view text, std::size_t recordIndex);
std::int32_t TypedRecordColumn(std::string_view text, std::string_view headerName);

[[noreturn]] void ThrowFailures(std::vector<DataLoadFailure> failures);

// A text of nothing but white space is no table: a file emptied or never written, whose rows would
// otherwise be missing without a word. Null when the text holds something.
std::optional<DataLoadFailure> EmptyTableFailure(const std::string& path, std::string_view text);

// How a table's lines are read, for telling which of its lines are cut short.
enum class TableShape {
    LineWalking,   // CSVTable lines, every one after the header
    RowKeys,       // CSVTable lines whose row key is not blank
    TypedRecords,  // CsvParsingUtility lines that it does not skip
};

// A table that loaded with lines written with fewer cells than its header (the cells they lack read
// as empty, or leave their members as constructed) may well have lost something on the way, so the
// first such line is logged as a warning with the table's path, once per table and load. Lines
// whose cells are all empty change nothing and are not counted.
void WarnOfShortLines(const std::string& path, std::string_view text, TableShape shape);

// The provider's rows: what GetConfiguration hands over, the map itself.
inline void FileRows(auto& rows, DataDefinitionMap& loadedData) {
    for (auto& [name, row] : rows) loadedData.insert_or_assign(name, std::shared_ptr<const DataDefinition>(row));
}

// Shared-map reading: every file's converter adds to and changes one working map, so that several
// files build one set of rows; the map is filed at the end. Each file converts into a copy of the map,
// so a table that fails half way leaves no half-changed row behind.
template <class Row, class Convert>
Runtime::Task<> ReadSharedMap(std::vector<std::string> paths, Convert convert, std::shared_ptr<DataDefinitionMap> loadedData) {
    std::vector<DataLoadFailure> failures;
    DataByName<Row> working;
    for (const std::string& path : paths) {
        auto load = LoadTableText(path, failures);
        const std::shared_ptr<TextResource> resource = co_await load;
        if (!resource) continue;
        std::optional<std::string> text(resource->TakeText());
        if (auto empty = EmptyTableFailure(path, *text)) {
            failures.push_back(std::move(*empty));
            continue;
        }
        co_await Runtime::SwitchToThreadPool();
        try {
            DataByName<Row> trial;
            for (const auto& [name, row] : working) trial.insert_or_assign(name, std::make_shared<Row>(*row));
            convert(*text, trial);
            working = std::move(trial);
            WarnOfShortLines(path, *text, TableShape::LineWalking);
        } catch (...) {
            failures.push_back(FailureOf(path, std::current_exception()));
        }
        text.reset();
        co_await Runtime::SwitchToMainThread();
    }
    FileRows(working, *loadedData);
    if (!failures.empty()) ThrowFailures(std::move(failures));
}

// Row-list reading: each file's converter returns whole rows, filed by name on the worker; a later
// row of a name replaces the earlier one as a whole.
template <class Convert>
Runtime::Task<> ReadRowList(std::vector<std::string> paths, Convert convert, std::shared_ptr<DataDefinitionMap> loadedData) {
    std::vector<DataLoadFailure> failures;
    for (const std::string& path : paths) {
        auto load = LoadTableText(path, failures);
        const std::shared_ptr<TextResource> resource = co_await load;
        if (!resource) continue;
        std::optional<std::string> text(resource->TakeText());
        if (auto empty = EmptyTableFailure(path, *text)) {
            failures.push_back(std::move(*empty));
            continue;
        }
        co_await Runtime::SwitchToThreadPool();
        try {
            auto rows = convert(*text);
            for (auto& row : rows) {
                const std::string name = row->name;
                loadedData->insert_or_assign(name, std::shared_ptr<const DataDefinition>(std::move(row)));
            }
            WarnOfShortLines(path, *text, TableShape::RowKeys);
        } catch (...) {
            failures.push_back(FailureOf(path, std::current_exception()));
        }
        text.reset();
        co_await Runtime::SwitchToMainThread();
    }
    if (!failures.empty()) ThrowFailures(std::move(failures));
}

// Typed-record reading: one file whose columns are named like the row's members. The rows replace
// loadedData only when the whole table read; a name used twice, or a row without one, fails it.
template <class Row>
Runtime::Task<> ReadTypedRecords(std::string path, std::shared_ptr<DataDefinitionMap> loadedData) {
    std::vector<DataLoadFailure> failures;
    auto load = LoadTableText(path, failures);
    const std::shared_ptr<TextResource> resource = co_await load;
    if (!resource) ThrowFailures(std::move(failures));
    std::optional<std::string> text(resource->TakeText());
    if (auto empty = EmptyTableFailure(path, *text)) {
        failures.push_back(std::move(*empty));
        ThrowFailures(std::move(failures));
    }
    co_await Runtime::SwitchToThreadPool();
    std::size_t index = 0;
    try {
        DataDefinitionMap rows;
        for (Row& record : Utility::CsvParsingUtility::ParseAsType<Row>(*text)) {
            if (record.name.empty()) {
                failures.push_back({{}, path, TypedRecordLine(*text, index), TypedRecordColumn(*text, "name"),
                                    "A row has no name"});
                break;
            }
            if (rows.contains(record.name)) {
                failures.push_back({{}, path, TypedRecordLine(*text, index), TypedRecordColumn(*text, "name"),
                                    "Two rows are named [" + record.name + "]"});
                break;
            }
            std::string name = record.name;
            rows.insert_or_assign(std::move(name), std::make_shared<const Row>(std::move(record)));
            ++index;
        }
        if (failures.empty()) {
            *loadedData = std::move(rows);
            WarnOfShortLines(path, *text, TableShape::TypedRecords);
        }
    } catch (...) {
        DataLoadFailure failure = FailureOf(path, std::current_exception());
        failure.line = TypedRecordLine(*text, index);
        // The record parser names the member whose value failed: "Member 'x': ...".
        constexpr std::string_view prefix = "Member '";
        if (failure.message.starts_with(prefix)) {
            const auto end = failure.message.find('\'', prefix.size());
            if (end != std::string::npos)
                failure.column = TypedRecordColumn(*text, std::string_view(failure.message).substr(prefix.size(), end - prefix.size()));
        }
        failures.push_back(std::move(failure));
    }
    text.reset();
    co_await Runtime::SwitchToMainThread();
    if (!failures.empty()) ThrowFailures(std::move(failures));
}

}  // namespace Tarnwick::TableLoading

namespace Tarnwick {

// What every table provider shares: its row type, and loadedData, empty until LoadAsync has run.
template <class Row>
class TableProvider : public Dovrekant::Application::Configuration::Providers::IConfigurationProvider {
public:
    std::type_index ConfigurationType() const override { return typeid(Row); }
    bool Cacheable() const override { return false; }
    std::shared_ptr<const DataDefinitionMap> GetConfiguration() override { return loadedData; }

protected:
    std::shared_ptr<DataDefinitionMap> loadedData = std::make_shared<DataDefinitionMap>();
};

}  // namespace Tarnwick
