#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "rules/data/DataDefinition.h"
#include "rules/data/OrderedMap.h"
#include "runtime/core/Task.h"

namespace Tarnwick {

// Row name -> row, in the order in which the names were first filed.
using DataDefinitionMap = OrderedMap<std::string, std::shared_ptr<const DataDefinition>>;

// One table (or other source of rows) that could not be loaded. `line` and `column` are 1-based places
// in the table's text, 0 when the failure has no such place (a missing file, a broken provider).
struct DataLoadFailure {
    std::string provider;
    std::string path;
    std::int32_t line = 0;
    std::int32_t column = 0;
    std::string message;

    // One line for the log: the path, the place and what went wrong.
    std::string Describe() const {
        std::string text = path.empty() ? "[" + provider + "]" : "[" + path + "] (" + provider + ")";
        if (line > 0) {
            text += " line " + std::to_string(line);
            if (column > 0) text += ", column " + std::to_string(column);
        }
        return text + ": " + message;
    }
};

// How a provider reports the tables it could not load. It still hands over, through
// GetConfiguration(), the rows of every table that did load.
class DataLoadError : public std::runtime_error {
public:
    explicit DataLoadError(std::vector<DataLoadFailure> failures)
        : std::runtime_error(Summary(failures)), _failures(std::move(failures)) {}
    const std::vector<DataLoadFailure>& Failures() const noexcept { return _failures; }

private:
    static std::string Summary(const std::vector<DataLoadFailure>& failures) {
        std::string text = std::to_string(failures.size()) + " table(s) failed to load";
        for (const auto& failure : failures) text += "; " + failure.Describe();
        return text;
    }

    std::vector<DataLoadFailure> _failures;
};

}  // namespace Tarnwick

namespace Tarnwick::Dovrekant::Application::Configuration::Providers {

// A source of rows of one row type for the game-data registry. The registry asks for the rows once per
// load and keeps the row objects themselves, never the provider.
class IConfigurationProvider {
public:
    virtual ~IConfigurationProvider() = default;

    // The exact row class under which this provider's rows are filed.
    virtual std::type_index ConfigurationType() const = 0;
    // Nothing reads it; kept because every provider declares it.
    virtual bool Cacheable() const = 0;
    // The rows by name; null is a fault of the provider, which the registry logs.
    virtual std::shared_ptr<const DataDefinitionMap> GetConfiguration() = 0;
    // Called on the main thread; completes on the main thread. A failure should be a DataLoadError so
    // that the registry can report every table; anything else is reported as one failure.
    virtual Runtime::Task<> LoadAsync() = 0;
};

}  // namespace Tarnwick::Dovrekant::Application::Configuration::Providers
