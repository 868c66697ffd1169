/*
 * Fakes of the services that the action tests put in their container. FakeInventory keeps real
 * amounts and logs removals, while the statistics and objective fakes write down what they are
 * asked. Their awaitable calls stay pending until a test completes the matching release, which
 * lets a test look at the state in the middle of a wait. Operations the actions do not need either
 * return a plain default or throw, so an unexpected use is noticed.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/Context.h"
#include "foundation/support/RecordingDebug.h"
#include "rules/objectives/IObjectiveSystem.h"
#include "rules/values/IInventory.h"
#include "rules/values/IStatistics.h"
#include "runtime/core/Task.h"
#include "runtime/core/TaskCompletionSource.h"
#include "tests/rules/values/FakeStatistics.h"

namespace ActionTests {

using TestSupport::RecordingDebug;

// Amounts by type with the inventory's rules for removing: never below 0, a negative amount refused.
class FakeInventory final : public Tarnwick::IInventory {
public:
    // The transparent comparator lets find take a string_view without building a string.
    std::map<std::string, std::int64_t, std::less<>> amounts;
    std::vector<std::pair<std::string, std::int64_t>> removals;

    std::int64_t GetCurrentAmount(std::string_view itemType) override {
        // Looks up with find and not with the index operator, so asking about an unknown type
        // gives 0 and adds no entry.
        auto found = amounts.find(itemType);
        return found == amounts.end() ? 0 : found->second;
    }
    Tarnwick::InventoryItem Add(std::string_view itemType, std::int64_t amount) override {
        if (amount < 0) throw std::invalid_argument("negative amount");
        // The index operator creates a missing type at 0, so even adding 0 makes the type present.
        // The result carries the new total, not the amount added.
        auto& held = amounts[std::string(itemType)];
        held += amount;
        return {std::string(itemType), held};
    }
    Tarnwick::InventoryItem Remove(std::string_view itemType, std::int64_t amount) override {
        if (amount < 0) throw std::invalid_argument("negative amount");
        // Recorded before the stock is checked, so a refused request is logged too and tests can
        // see the amount asked for.
        removals.emplace_back(itemType, amount);
        // Too large a request changes nothing: with 2 held, removing 5 returns an item with amount
        // -1 and leaves the 2 in place.
        if (GetCurrentAmount(itemType) < amount) return {"Not Enough Of " + std::string(itemType), -1};
        auto found = amounts.find(itemType);
        // Reached only with an amount of 0 for a type never held, since a larger amount has
        // already been refused above; no entry is created.
        if (found == amounts.end()) return {std::string(itemType), 0};
        found->second -= amount;
        return {found->first, found->second};
    }

    Runtime::Task<> LoadFromStorage(std::string) override { co_return; }
    std::vector<Tarnwick::InventoryItem> GetAllOfType(std::string_view) override { return {}; }
    std::vector<Tarnwick::InventoryItem> GetAll() override { return {}; }
    bool IsItemContain(std::string_view itemType) override { return amounts.find(itemType) != amounts.end(); }
    bool CanAfford(std::string_view itemType, std::int64_t amount) override { return GetCurrentAmount(itemType) >= amount; }
    bool CanAdd(std::string_view, std::int64_t, std::int64_t& overflow) override {
        overflow = 0;
        return true;
    }
    // Not a coroutine, so the exception leaves the call itself and is not stored in a task.
    Runtime::Task<> WatchRvToAdd(std::string, std::int64_t) override { throw std::logic_error("not used"); }
};

// Writes down every change it is asked for. AwaitableIncrement stays pending until `release` is set.
class RecordingStatistics final : public TestDoubles::FakeStatistics {
public:
    // The base class does the recording; this flag makes awaitable increments wait.
    RecordingStatistics() { holdAwaitableIncrements = true; }
};

// Writes down the data events it is fed; the awaitable ones stay pending until `release` is set.
// Registration is not served.
class RecordingObjectiveSystem final : public Tarnwick::IObjectiveSystem {
public:
    struct Event {
        std::string name;
        Tarnwick::ContextPtr context;
        bool awaitable;
    };

    std::vector<Event> events;
    // One source serves all awaitable events, so completing it ends every one that is pending.
    Runtime::TaskCompletionSource<> release;

    void DataEvent(std::string_view eventName, const Tarnwick::ContextPtr& context) override {
        events.push_back({std::string(eventName), context, false});
    }
    Runtime::Task<> DataEventAwaitable(std::string eventName, Tarnwick::ContextPtr context) override {
        // Recorded before the wait, so a test can inspect the event while the task is still open.
        events.push_back({eventName, context, true});
        auto released = release.GetTask();
        co_await released;
    }

    // The events of one name (the bus feeds every post here as well).
    std::vector<Event> Named(std::string_view name) const {
        // Returns copies in the order the events arrived; the copied context pointers still refer
        // to the same contexts, so identity checks work.
        std::vector<Event> found;
        for (const auto& event : events)
            if (event.name == name) found.push_back(event);
        return found;
    }

    using Instance = std::shared_ptr<Tarnwick::ObjectiveInstance>;
    Instance RegisterObjective(const Tarnwick::IObjectiveProvider&, const Tarnwick::TriggerData&, std::string_view) override {
        // Unused never returns, which is why this function and its neighbours need no return
        // statement despite their result type.
        Unused();
    }
    Instance RegisterObjective(const Tarnwick::IObjectiveProvider&, std::string_view, std::string_view) override { Unused(); }
    Instance RegisterAwaitableObjective(const Tarnwick::IObjectiveProvider&, const Tarnwick::TriggerData&,
                                        std::string_view) override {
        Unused();
    }
    Instance RegisterAwaitableObjective(const Tarnwick::IObjectiveProvider&, std::string_view, std::string_view) override {
        Unused();
    }
    // Answers 0 instead of throwing, unlike the registration calls around it.
    std::int32_t GetLimitedTimesTriggered(const Tarnwick::TriggerData&) override { return 0; }
    void RegisterObjective(Instance) override { Unused(); }
    void UnregisterObjective(const Instance&) override { Unused(); }
    void RegisterProvider(std::shared_ptr<Tarnwick::IObjectiveProvider>, std::function<void()>) override { Unused(); }
    void UnregisterProvider(std::string_view) override { Unused(); }
    std::vector<Instance> GetAllRegistered(const Tarnwick::IObjectiveProvider*) override { Unused(); }
    Runtime::Task<> LoadFromStorage() override { co_return; }

private:
    [[noreturn]] static void Unused() { throw std::logic_error("not used by the actions"); }
};

}  // namespace ActionTests
