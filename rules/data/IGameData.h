#pragma once

#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "foundation/core/TypeName.h"
#include "rules/data/DataDefinition.h"
#include "rules/data/IConfigurationProvider.h"
#include "runtime/core/Task.h"

namespace Tarnwick {

// A row filed under one row class that is of another class: a provider declared one type and handed
// over rows of another.
class GameDataTypeError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// What a load did not manage. Every table that loaded has been filed; each one in `failures` has not
// (and has been logged as an error in "GameData").
struct GameDataLoadResult {
    std::vector<DataLoadFailure> failures;

    bool Succeeded() const { return failures.empty(); }
};

// The registry of every game-data row, filed by row class and name. Filled once by Load on the main
// thread and only read after that, so nothing here takes a lock.
//
// The typed reads use the exact row class a provider declared: a base or derived class finds nothing.
class IGameData {
public:
    using ConfigurationProvider = Dovrekant::Application::Configuration::Providers::IConfigurationProvider;

    virtual ~IGameData() = default;

    // Loads every provider at once and files their rows in array order. A provider that fails does not
    // stop the others: every table that loaded is filed and each failure is in the result.
    virtual Runtime::Task<GameDataLoadResult> Load(std::vector<std::shared_ptr<ConfigurationProvider>> dataProviders) = 0;

    // The row, or null with the error "No data found of name [...] and type [...]" in "GameData".
    template <class T>
    std::shared_ptr<const T> GetData(std::string_view name) {
        return As<T>(GetDataOfType(typeid(T), ShortTypeName<T>(), name), name);
    }

    // Like GetData, silent: false for an empty name or a missing row.
    template <class T>
    bool TryGetData(std::string_view name, std::shared_ptr<const T>& dataDefinition) {
        dataDefinition.reset();
        if (name.empty()) return false;
        dataDefinition = As<T>(FindDataOfType(typeid(T), name), name);
        return dataDefinition != nullptr;
    }

    // Every row filed under T, in filing order; empty when none is.
    template <class T>
    std::vector<std::shared_ptr<const T>> GetAllOfType() {
        std::vector<std::shared_ptr<const T>> rows;
        for (auto& row : AllOfType(typeid(T))) {
            const std::string name = row->name;
            rows.push_back(As<T>(std::move(row), name));
        }
        return rows;
    }

    // Every row of every type, grouped by type in the order the types were first filed.
    virtual std::vector<std::shared_ptr<const DataDefinition>> GetAll() = 0;

    // Whether any row type other than the excluded ones has a row of that name.
    virtual bool HaveDataWithName(std::string_view name, std::span<const std::type_index> excludeTypes = {}) = 0;

    // The class name the registry reports a row type by: without namespace, and for a nested class its
    // own name only.
    template <class T>
    static std::string ShortTypeName() {
        const std::string full = TypeNameOf<T>();
        const auto dot = full.find_last_of('.');
        return dot == std::string::npos ? full : full.substr(dot + 1);
    }

protected:
    // The untyped reads behind the typed ones. GetDataOfType logs a miss; FindDataOfType does not.
    virtual std::shared_ptr<const DataDefinition> GetDataOfType(std::type_index type, std::string_view typeName,
                                                                std::string_view name) = 0;
    virtual std::shared_ptr<const DataDefinition> FindDataOfType(std::type_index type, std::string_view name) = 0;
    virtual std::vector<std::shared_ptr<const DataDefinition>> AllOfType(std::type_index type) = 0;

private:
    template <class T>
    static std::shared_ptr<const T> As(std::shared_ptr<const DataDefinition> row, std::string_view name) {
        if (!row) return nullptr;
        auto typed = std::dynamic_pointer_cast<const T>(row);
        if (!typed) {
            throw GameDataTypeError("Game data row [" + std::string(name) + "] filed under type [" + ShortTypeName<T>() +
                                    "] is a " + detail::DottedTypeName(typeid(*row)));
        }
        return typed;
    }
};

}  // namespace Tarnwick
