/*
 * Provides statistics and an inventory with amounts fixed by the test, for code that should only
 * read them. Reads answer from the stored amounts, while attempts to change the inventory throw,
 * so an unexpected write shows up as a test failure.
 */
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "rules/values/IInventory.h"
#include "rules/values/IStatistics.h"
#include "tests/rules/values/FakeStatistics.h"

namespace FixedAmounts {

// Amounts by name (0 for any other); only the reads are served: a write throws.
class FixedStatistics final : public TestDoubles::FakeStatistics {
public:
    FixedStatistics() { readOnly = true; }
};

// Amounts by item type (0 for any other); only the reads are served.
class FixedInventory final : public Tarnwick::IInventory {
public:
    std::map<std::string, std::int64_t, std::less<>> amounts;

    std::int64_t GetCurrentAmount(std::string_view itemType) override {
        auto found = amounts.find(itemType);
        return found == amounts.end() ? 0 : found->second;
    }

    Runtime::Task<> LoadFromStorage(std::string) override { co_return; }
    std::vector<Tarnwick::InventoryItem> GetAllOfType(std::string_view) override { return {}; }
    std::vector<Tarnwick::InventoryItem> GetAll() override { return {}; }
    // An entry with amount 0 still counts as contained, although GetCurrentAmount answers 0 for it
    // just as for an absent item.
    bool IsItemContain(std::string_view itemType) override { return amounts.find(itemType) != amounts.end(); }
    bool CanAfford(std::string_view itemType, std::int64_t amount) override {
        // With 250 stored, 250 is affordable and 251 is not; an absent item affords an amount of
        // 0.
        return GetCurrentAmount(itemType) >= amount;
    }
    bool CanAdd(std::string_view, std::int64_t, std::int64_t& overflow) override {
        overflow = 0;
        return true;
    }
    Tarnwick::InventoryItem Add(std::string_view, std::int64_t) override { Unused(); }
    Runtime::Task<> WatchRvToAdd(std::string, std::int64_t) override {
        // Throws inside a coroutine body, so the exception goes to the task's promise. The
        // co_return after it is not reached but is what makes this function a coroutine.
        Unused();
        co_return;
    }
    Tarnwick::InventoryItem Remove(std::string_view, std::int64_t) override { Unused(); }

private:
    // Being [[noreturn]], it lets Add and Remove end without a return value.
    [[noreturn]] static void Unused() { throw std::logic_error("reading must not change the inventory"); }
};

}  // namespace FixedAmounts
