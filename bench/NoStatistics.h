/*
 * Stands in for the statistics service in the game benchmarks, which register it in their service
 * container before a board begins. It holds no state: writes are dropped and reads answer with
 * constants, so the order of calls does not matter and one instance can serve every game of a run.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "rules/values/IStatistics.h"
#include "runtime/core/TaskCompletionSource.h"

namespace BenchSupport {

// Every statistic reads 0, as on a fresh install; changes go nowhere. The benchmarks measure the
// board and the players, not the counters.
class NoStatistics final : public Tarnwick::IStatistics {
public:
    using ContextPtr = Tarnwick::ContextPtr;
    // True from the start, without LoadFromStorage having run.
    bool IsInitialized() override { return true; }
    void Increment(std::string_view, std::int64_t, const ContextPtr&) override {}
    Runtime::Task<> AwaitableIncrement(std::string, std::int64_t, ContextPtr) override { return Runtime::CompletedTask(); }
    void Decrement(std::string_view, std::int64_t, const ContextPtr&) override {}
    void Set(std::string_view, std::int64_t, const ContextPtr&) override {}
    void SetHighest(std::string_view, std::int64_t, const ContextPtr&) override {}
    std::int64_t Get(std::string_view) override { return 0; }
    std::int32_t GetInt(std::string_view) override { return 0; }
    std::int64_t GetLimitStart(std::string_view) override { return 0; }
    std::int64_t GetLimit(std::string_view, const Tarnwick::Context&) override { return 0; }
    std::vector<Tarnwick::Statistic> GetAll() override { return {}; }
    // Already finished when returned, so awaiting it never suspends the caller.
    Runtime::Task<> LoadFromStorage() override { return Runtime::CompletedTask(); }
};

}  // namespace BenchSupport
