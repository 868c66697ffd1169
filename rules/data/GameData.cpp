/*
 * Loads game data from a set of providers and files the rows by configuration type and then by
 * name for later lookup. Load starts the providers, awaits them one by one, moves to the main
 * thread and passes each to File, which merges its rows into definitionMap. The lookups read that
 * same map and hand out shared pointers to read-only rows, so they find a row only after Load has
 * filed it. Failures are gathered in the result and logged instead of stopping the other tables.
 */
#include "rules/data/GameData.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "foundation/core/GameSystems.h"
#include "runtime/core/Awaitables.h"
#include "runtime/core/TaskCompletionSource.h"

namespace Tarnwick {

namespace {

// Keeps what follows the last dot, so "A.B.Row" gives "Row"; a name without a dot comes back
// whole.
std::string ClassNameWithoutNamespace(const std::type_info& type) {
    const std::string full = detail::DottedTypeName(type);
    const auto dot = full.find_last_of('.');
    return dot == std::string::npos ? full : full.substr(dot + 1);
}

void CollectFailures(const std::string& providerName, const std::exception_ptr& error,
                     std::vector<DataLoadFailure>& failures) {
    try {
        std::rethrow_exception(error);
    } catch (const DataLoadError& loadError) {
        // Each failure is copied so that a missing provider name can be filled in; a name already
        // set is kept.
        for (DataLoadFailure failure : loadError.Failures()) {
            if (failure.provider.empty()) failure.provider = providerName;
            failures.push_back(std::move(failure));
        }
    } catch (const std::exception& other) {
        failures.push_back({providerName, {}, 0, 0, other.what()});
    } catch (...) {
        failures.push_back({providerName, {}, 0, 0, "unknown error"});
    }
}

}  // namespace

GameData::GameData() : GameData(GameSystems::Get<IDebug>()) {}

GameData::GameData(std::shared_ptr<IDebug> iDebug) : debug(std::move(iDebug)) {
    // Later code calls the logger without checking it, so a null one is refused here.
    if (!debug) throw std::invalid_argument("GameData needs a logger");
}

Runtime::Task<GameDataLoadResult> GameData::Load(std::vector<std::shared_ptr<ConfigurationProvider>> dataProviders) {
    for (const auto& provider : dataProviders)
        if (!provider) throw std::invalid_argument("GameData::Load was given a null provider");

    // Start them all before awaiting any, so that their parsing overlaps on the worker pool.
    std::vector<Runtime::Task<>> loads;
    loads.reserve(dataProviders.size());
    for (const auto& provider : dataProviders) {
        // A provider that throws before returning a task gets an already failed task instead. This
        // keeps loads[i] paired with dataProviders[i], which the await loop relies on to name the
        // culprit.
        try {
            loads.push_back(provider->LoadAsync());
        } catch (...) {
            loads.push_back(Runtime::FromException<void>(std::current_exception()));
        }
    }

    // One broken table must not cost the game every other table: each provider is awaited on its own,
    // and whatever it managed to load is filed below, failed or not.
    GameDataLoadResult result;
    for (std::size_t i = 0; i < loads.size(); ++i) {
        if (!loads[i].IsValid()) continue;  // a provider with nothing to wait for
        std::exception_ptr error;
        try {
            co_await loads[i];
        } catch (...) {
            error = std::current_exception();
        }
        if (error) CollectFailures(ClassNameWithoutNamespace(typeid(*dataProviders[i])), error, result.failures);
    }
    loads.clear();

    // A provider may have completed on a worker; filing is the main thread's.
    co_await Runtime::SwitchToMainThread();
    // Filing follows the order of the argument, not the order of completion, so for the same type
    // and name the later provider in the list wins.
    for (const auto& provider : dataProviders) File(*provider, result);
    dataProviders.clear();

    for (const auto& failure : result.failures)
        debug->LogError("GameData could not load a table: " + failure.Describe(), debugCategory);
    co_return result;
}

void GameData::File(ConfigurationProvider& provider, GameDataLoadResult& result) {
    // The type gets its (possibly empty) name map before the rows are looked at.
    DataDefinitionMap& names = definitionMap.try_emplace(provider.ConfigurationType()).first->second;
    const std::shared_ptr<const DataDefinitionMap> rows = provider.GetConfiguration();
    // A null map is a failure, while an empty one is valid and adds nothing. Rows filed earlier
    // under this type stay.
    if (!rows) {
        const std::string providerName = ClassNameWithoutNamespace(typeid(provider));
        debug->LogError("GameData asked to Load a ConfigurationProvider[" + providerName +
                        "] whose GetConfiguration() is returning something incorrect");
        result.failures.push_back({providerName, {}, 0, 0, "GetConfiguration() returned no rows"});
        return;
    }
    // Merges rather than replaces: with A and B filed, a provider bringing B and C leaves A, the
    // new B and C. Whoever still holds the old B keeps it alive through its shared pointer.
    for (const auto& [name, row] : *rows) names.insert_or_assign(name, row);
}

// An unknown type and an unknown name both give null, without logging; GetDataOfType is the
// variant that reports a miss.
std::shared_ptr<const DataDefinition> GameData::FindDataOfType(std::type_index type, std::string_view name) {
    auto names = definitionMap.find(type);
    if (names == definitionMap.end()) return nullptr;
    auto row = names->second.find(name);
    return row == names->second.end() ? nullptr : row->second;
}

std::shared_ptr<const DataDefinition> GameData::GetDataOfType(std::type_index type, std::string_view typeName,
                                                              std::string_view name) {
    auto row = FindDataOfType(type, name);
    if (!row) {
        debug->LogError("No data found of name [" + std::string(name) + "] and type [" + std::string(typeName) + "]",
                        debugCategory);
    }
    return row;
}

// A type that was never filed gives an empty list, just like a type without rows.
std::vector<std::shared_ptr<const DataDefinition>> GameData::AllOfType(std::type_index type) {
    std::vector<std::shared_ptr<const DataDefinition>> rows;
    auto names = definitionMap.find(type);
    if (names == definitionMap.end()) return rows;
    rows.reserve(names->second.size());
    for (const auto& entry : names->second) rows.push_back(entry.second);
    return rows;
}

// Rows come grouped by type, and a name used under two types yields both rows.
std::vector<std::shared_ptr<const DataDefinition>> GameData::GetAll() {
    std::vector<std::shared_ptr<const DataDefinition>> rows;
    for (const auto& [type, names] : definitionMap)
        for (const auto& entry : names) rows.push_back(entry.second);
    return rows;
}

bool GameData::HaveDataWithName(std::string_view name, std::span<const std::type_index> excludeTypes) {
    for (const auto& [type, names] : definitionMap) {
        bool excluded = false;
        // Types are compared exactly, so excluding a base class does not exclude types derived
        // from it. An empty span excludes nothing.
        for (const auto& excludedType : excludeTypes) excluded = excluded || excludedType == type;
        if (!excluded && names.contains(name)) return true;
    }
    return false;
}

}  // namespace Tarnwick
