#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "foundation/support/RecordingDebug.h"
#include "rules/data/ConditionData.h"
#include "rules/data/IGameData.h"
#include "rules/values/ValueFetcher.h"

namespace ConditionTests {

using TestSupport::RecordingDebug;

// Condition rows by name, nothing else.
class ConditionRows final : public Tarnwick::IGameData {
public:
    // The name is copied into the row before it is moved into the key; the other way round the row
    // could end up nameless. A repeated name replaces the old row.
    Tarnwick::ConditionData& Add(std::string name) {
        auto row = std::make_shared<Tarnwick::ConditionData>();
        row->name = name;
        auto& slot = _rows[std::move(name)];
        slot = row;
        return *row;
    }

    // Counts typed lookups, including misses and requests for another type, but not
    // HaveDataWithName or GetAll.
    int lookups = 0;

    Runtime::Task<Tarnwick::GameDataLoadResult> Load(std::vector<std::shared_ptr<ConfigurationProvider>>) override {
        co_return Tarnwick::GameDataLoadResult{};
    }
    std::vector<std::shared_ptr<const Tarnwick::DataDefinition>> GetAll() override { return AllOfType(typeid(void)); }
    bool HaveDataWithName(std::string_view name, std::span<const std::type_index>) override {
        return _rows.find(name) != _rows.end();
    }

protected:
    // A missing name gives null here rather than an exception, and the call counts as a lookup.
    std::shared_ptr<const Tarnwick::DataDefinition> GetDataOfType(std::type_index type, std::string_view,
                                                                  std::string_view name) override {
        return FindDataOfType(type, name);
    }
    std::shared_ptr<const Tarnwick::DataDefinition> FindDataOfType(std::type_index type,
                                                                   std::string_view name) override {
        ++lookups;
        if (type != typeid(Tarnwick::ConditionData)) return nullptr;
        auto found = _rows.find(name);
        return found == _rows.end() ? nullptr : found->second;
    }
    // Ignores the type, which is why GetAll can pass typeid(void); rows come back in name order.
    std::vector<std::shared_ptr<const Tarnwick::DataDefinition>> AllOfType(std::type_index) override {
        std::vector<std::shared_ptr<const Tarnwick::DataDefinition>> all;
        for (const auto& [name, row] : _rows) all.push_back(row);
        return all;
    }

private:
    // std::less<> lets find take a string_view without building a std::string.
    std::map<std::string, std::shared_ptr<Tarnwick::ConditionData>, std::less<>> _rows;
};

// The rules' value fetcher with remote variables of the test's own, the way the developer tools'
// variant answers them.
class RemoteValues final : public Tarnwick::ValueFetcher {
public:
    std::map<std::string, double, std::less<>> variables;

    // Drops the fraction, so a variable of 2.7 is answered as 2; the double overload returns it
    // whole.
    std::int64_t FetchFromStaticKey(std::string_view key, std::int64_t defaultValue) override {
        auto found = variables.find(key);
        return found == variables.end() ? defaultValue : static_cast<std::int64_t>(found->second);
    }
    double FetchFromStaticKey(std::string_view key, double defaultValue) override {
        auto found = variables.find(key);
        return found == variables.end() ? defaultValue : found->second;
    }
};

}  // namespace ConditionTests
