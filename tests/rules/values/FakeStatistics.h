#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "rules/values/IStatistics.h"
#include "runtime/core/TaskCompletionSource.h"

namespace TestDoubles {

// Statistics for tests: counters by name (0 for a name never written), limits and limit starts by name
// (0 for any other), and every write recorded in order with its caller's context. A write changes the
// counter at once, without limits or posts. AwaitableIncrement completes at once, or, with
// `holdAwaitableIncrements`, when `release` is set. With `readOnly`, every write throws
// std::logic_error instead.
class FakeStatistics : public Tarnwick::IStatistics {
public:
    struct Call {
        std::string operation;
        std::string statistic;
        std::int64_t amount;
        Tarnwick::ContextPtr context;
    };

    std::map<std::string, std::int64_t, std::less<>> values;
    std::map<std::string, std::int64_t, std::less<>> limits;
    std::map<std::string, std::int64_t, std::less<>> limitStarts;
    std::vector<Call> calls;
    bool initialized = true;
    bool readOnly = false;
    bool holdAwaitableIncrements = false;
    Runtime::TaskCompletionSource<> release;
    int reads = 0;  // calls of Get and GetInt

    bool IsInitialized() override { return initialized; }
    void Increment(std::string_view statistic, std::int64_t amount, const Tarnwick::ContextPtr& context) override {
        Write("Increment", statistic, amount, context) += amount;
    }
    Runtime::Task<> AwaitableIncrement(std::string statistic, std::int64_t amount, Tarnwick::ContextPtr context) override {
        Write("AwaitableIncrement", statistic, amount, context) += amount;
        return holdAwaitableIncrements ? release.GetTask() : Runtime::CompletedTask();
    }
    void Decrement(std::string_view statistic, std::int64_t amount, const Tarnwick::ContextPtr& context) override {
        Write("Decrement", statistic, amount, context) -= amount;
    }
    void Set(std::string_view statistic, std::int64_t amount, const Tarnwick::ContextPtr& context) override {
        Write("Set", statistic, amount, context) = amount;
    }
    void SetHighest(std::string_view statistic, std::int64_t amount, const Tarnwick::ContextPtr& context) override {
        std::int64_t& stored = Write("SetHighest", statistic, amount, context);
        if (amount > stored) stored = amount;
    }
    std::int64_t Get(std::string_view statistic) override {
        ++reads;
        return Find(values, statistic);
    }
    std::int32_t GetInt(std::string_view statistic) override { return static_cast<std::int32_t>(Get(statistic)); }
    std::int64_t GetLimitStart(std::string_view statistic) override { return Find(limitStarts, statistic); }
    std::int64_t GetLimit(std::string_view statistic, const Tarnwick::Context&) override {
        return Find(limits, statistic);
    }
    std::vector<Tarnwick::Statistic> GetAll() override { return {}; }
    Runtime::Task<> LoadFromStorage() override { return Runtime::CompletedTask(); }

private:
    static std::int64_t Find(const std::map<std::string, std::int64_t, std::less<>>& amounts, std::string_view name) {
        auto found = amounts.find(name);
        return found == amounts.end() ? 0 : found->second;
    }

    std::int64_t& Write(const char* operation, std::string_view statistic, std::int64_t amount,
                        const Tarnwick::ContextPtr& context) {
        if (readOnly) throw std::logic_error("reading must not change statistics");
        calls.push_back({operation, std::string(statistic), amount, context});
        return values[std::string(statistic)];
    }
};

}  // namespace TestDoubles
