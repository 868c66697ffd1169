/*
 * In-memory fakes of the services that objective code is built on, so a test can set inputs in
 * public fields and read back what was recorded. Inputs such as `results`, `remote`, `stored` and
 * `amounts` are read when a call arrives, so a test may change them between events. Records such
 * as `evaluated`, `saves`, `completions` and `added` grow in call order, and the fakes do not
 * clear them. Some overrides throw std::logic_error, so a test that reaches one stops there rather
 * than going on with an invented answer.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "foundation/support/RecordingDebug.h"
#include "rules/conditions/IConditionSystem.h"
#include "rules/data/IGameData.h"
#include "rules/data/TriggerData.h"
#include "rules/objectives/IObjectiveProvider.h"
#include "rules/objectives/IObjectiveStorage.h"
#include "rules/values/IInventory.h"
#include "rules/values/ValueFetcher.h"
#include "runtime/core/TaskCompletionSource.h"

namespace ObjectiveTestSupport {

using namespace Tarnwick;

// Rows filed by exact class and name, in filing order; nothing to load.
class FakeGameData final : public IGameData {
public:
    // Filing a second row of the same class and name replaces the first in its place: after a, b
    // and a new a, the order is still a, b. Whoever already holds the old row keeps it unchanged,
    // because a new object is filed.
    template <class T>
    std::shared_ptr<const T> Add(T row) {
        auto shared = std::make_shared<const T>(std::move(row));
        // The key is the static type T, so a lookup by a base class does not find the row.
        auto& rows = _rows[typeid(T)];
        for (auto& existing : rows) {
            if (existing->name == shared->name) {
                existing = shared;
                return shared;
            }
        }
        rows.push_back(shared);
        return shared;
    }
    // Drops only this fake's reference; a row someone still holds stays alive. An unknown name
    // changes nothing.
    template <class T>
    void Remove(std::string_view name) {
        std::erase_if(_rows[typeid(T)], [&](const auto& row) { return row->name == name; });
    }

    Runtime::Task<GameDataLoadResult> Load(std::vector<std::shared_ptr<ConfigurationProvider>>) override {
        throw std::logic_error("FakeGameData does not load");
    }
    // Rows of one class come out together in filing order, while the order of the classes follows
    // std::type_index and may differ between platforms.
    std::vector<std::shared_ptr<const DataDefinition>> GetAll() override {
        std::vector<std::shared_ptr<const DataDefinition>> all;
        for (auto& [type, rows] : _rows) all.insert(all.end(), rows.begin(), rows.end());
        return all;
    }
    bool HaveDataWithName(std::string_view, std::span<const std::type_index>) override { return false; }

protected:
    // Gives null for a missing row just as the Find variant does; the middle argument has no
    // effect.
    std::shared_ptr<const DataDefinition> GetDataOfType(std::type_index type, std::string_view,
                                                        std::string_view name) override {
        return FindDataOfType(type, name);
    }
    std::shared_ptr<const DataDefinition> FindDataOfType(std::type_index type, std::string_view name) override {
        // operator[] files an empty list for a class not seen before, so the loop needs no
        // separate check.
        for (const auto& row : _rows[type])
            if (row->name == name) return row;
        return nullptr;
    }
    std::vector<std::shared_ptr<const DataDefinition>> AllOfType(std::type_index type) override { return _rows[type]; }

private:
    // Names are unique within one class, since Add replaces, but two classes may use the same
    // name.
    std::map<std::type_index, std::vector<std::shared_ptr<const DataDefinition>>> _rows;
};

inline TriggerData Trigger(std::string name, std::string eventName, std::int32_t target, std::int32_t limit = 0,
                           std::string valueKey = {}) {
    TriggerData row;
    row.name = std::move(name);
    row.eventName = std::move(eventName);
    row.targetValue = target;
    row.limit = limit;
    row.valueKey = std::move(valueKey);
    return row;
}

// Conditions by name: a listed name gives its result, any other non-empty name fails, the empty
// name passes.
class FakeConditions final : public IConditionSystem {
public:
    // std::less<> lets find take a string_view without building a std::string.
    std::map<std::string, bool, std::less<>> results;
    std::vector<std::string> evaluated;

    bool Evaluate(std::string_view conditionName, const Context&) override {
        // Recorded before the result is decided, so empty and unlisted names appear in `evaluated`
        // too.
        evaluated.emplace_back(conditionName);
        if (conditionName.empty()) return true;
        const auto it = results.find(conditionName);
        return it != results.end() && it->second;
    }
    bool Evaluate(std::span<const std::string>, const Context&, bool) override { throw std::logic_error("unused"); }
    bool Evaluate(const ConditionData&, const Context&) override { throw std::logic_error("unused"); }
    bool Evaluate(std::span<const ConditionData>, const Context&, bool) override { throw std::logic_error("unused"); }
};

// The game's value fetcher with remote variables set by the test.
class FakeRemoteValueFetcher final : public ValueFetcher {
public:
    std::map<std::string, std::int64_t, std::less<>> remote;

    // The default is used only when the key is absent; a remote value set to 0 is returned as 0.
    std::int64_t FetchFromStaticKey(std::string_view key, std::int64_t defaultValue) override {
        const auto it = remote.find(key);
        return it == remote.end() ? defaultValue : it->second;
    }
    // Declaring only the integer overload would hide this one for calls made through the fake's
    // own type. It forwards to the base and does not consult `remote` itself.
    double FetchFromStaticKey(std::string_view key, double defaultValue) override {
        return ValueFetcher::FetchFromStaticKey(key, defaultValue);
    }
};

using TestSupport::RecordingDebug;

// Saves kept in memory; Load hands out what the test put in `stored`.
class MemoryObjectiveStorage final : public IObjectiveStorage {
public:
    // One entry for each Save. The pointers are kept as passed, so a later change to an instance
    // also shows in earlier entries.
    std::vector<std::vector<std::shared_ptr<ObjectiveInstance>>> saves;
    std::vector<ObjectiveInstance> stored;

    void Save(std::vector<std::shared_ptr<ObjectiveInstance>> objectives) override { saves.push_back(std::move(objectives)); }
    // Makes new instances on each call, so progress made by one loader changes neither `stored`
    // nor what the next loader gets. The task is already finished when returned.
    Runtime::Task<std::vector<std::shared_ptr<ObjectiveInstance>>> Load() override {
        std::vector<std::shared_ptr<ObjectiveInstance>> copies;
        for (const auto& instance : stored) copies.push_back(std::make_shared<ObjectiveInstance>(instance));
        return Runtime::FromResult(std::move(copies));
    }
};

// Writes down every completion with the objective's state at that moment; `onComplete` adds behaviour.
class RecordingProvider final : public IObjectiveProvider {
public:
    // The two numbers are copied because the instance is shared and may change after the call.
    struct Completion {
        std::shared_ptr<ObjectiveInstance> instance;
        std::int32_t value;
        std::int32_t timesTriggered;
        ContextPtr context;
    };

    explicit RecordingProvider(std::string id) : _id(std::move(id)) {}

    std::string_view id() const override { return _id; }
    void ObjectiveComplete(const std::shared_ptr<ObjectiveInstance>& instance, const ContextPtr& context) override {
        // Recorded before the callback runs, so the entry exists even if the callback throws, and
        // a completion it sets off is listed after this one.
        completions.push_back({instance, instance->value, instance->timesTriggered, context});
        if (onComplete) onComplete(instance, context);
    }
    Runtime::Task<> AwaitableObjectiveComplete(std::shared_ptr<ObjectiveInstance> instance, ContextPtr context) override {
        completions.push_back({instance, instance->value, instance->timesTriggered, context});
        // The callback's task is passed on as it is, so a test can decide when and how the
        // completion finishes.
        if (onAwaitableComplete) return onAwaitableComplete(instance, context);
        return Runtime::CompletedTask();
    }
    void ObjectiveProgress(const std::shared_ptr<ObjectiveInstance>&, std::int32_t, const ContextPtr&) override {}

    std::vector<Completion> completions;
    std::function<void(const std::shared_ptr<ObjectiveInstance>&, const ContextPtr&)> onComplete;
    std::function<Runtime::Task<>(const std::shared_ptr<ObjectiveInstance>&, const ContextPtr&)> onAwaitableComplete;

private:
    std::string _id;
};

// Amounts by type, one entry each; Add hands back the type with its new total.
class FakeInventory final : public IInventory {
public:
    // Running totals, whereas `added` keeps the single amounts of successful Add calls.
    std::map<std::string, std::int64_t, std::less<>> amounts;
    std::vector<InventoryItem> added;
    // Add throws for this type, like a broken storage.
    std::string failingType;

    Runtime::Task<> LoadFromStorage(std::string) override { return Runtime::CompletedTask(); }
    // Looks up without inserting, so asking for an unknown type gives 0 and IsItemContain still
    // says false.
    std::int64_t GetCurrentAmount(std::string_view type) override {
        const auto it = amounts.find(type);
        return it == amounts.end() ? 0 : it->second;
    }
    std::vector<InventoryItem> GetAllOfType(std::string_view) override { return {}; }
    std::vector<InventoryItem> GetAll() override { return {}; }
    // Asks for an entry, not a positive amount: a type held at 0 counts as contained.
    bool IsItemContain(std::string_view type) override { return amounts.contains(type); }
    bool CanAfford(std::string_view type, std::int64_t amount) override { return GetCurrentAmount(type) >= amount; }
    bool CanAdd(std::string_view, std::int64_t, std::int64_t& overflow) override {
        overflow = 0;
        return true;
    }
    // Both checks come before any write, so a call that throws leaves `added` and `amounts`
    // untouched. With 1 held, adding 2 records 2 and returns 3.
    InventoryItem Add(std::string_view type, std::int64_t amount) override {
        if (amount < 0) throw std::invalid_argument("negative amount");
        if (type == failingType) throw std::runtime_error("inventory broke on " + std::string(type));
        added.push_back({std::string(type), amount});
        auto& total = amounts[std::string(type)];
        total += amount;
        return {std::string(type), total};
    }
    Runtime::Task<> WatchRvToAdd(std::string, std::int64_t) override { return Runtime::CompletedTask(); }
    InventoryItem Remove(std::string_view, std::int64_t) override { throw std::logic_error("unused"); }
};

}  // namespace ObjectiveTestSupport
