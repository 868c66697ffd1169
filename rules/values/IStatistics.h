#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/Context.h"
#include "rules/values/Statistic.h"
#include "runtime/core/Task.h"

namespace Tarnwick {

// The player's named 64-bit counters. A counter whose name has a progress-track row also has a limit:
// reaching it resets or aggregates the counter and runs the track's completion actions. Every change is
// posted on the bus as "StatisticChange". The declaration order is the slot order other parts of the
// game rely on.
//
// Contexts: a none context is read as an empty one. Increment never changes the caller's context;
// Decrement and Set write "original", "amount", "delta" and "statName" into it (a none context gets a
// fresh one that only the post carries).
//
// Changes nest: listeners of the post and completion actions may change the same statistic again while
// a change runs. Each change applies its own difference to the amount stored at that moment, so a
// nested change is never overwritten by the change around it.
class IStatistics {
public:
    virtual ~IStatistics() = default;

    // 0: true once LoadFromStorage has finished.
    virtual bool IsInitialized() = 0;
    // 1: adds, posts, applies the progress track's limits and stores the result.
    virtual void Increment(std::string_view statistic, std::int64_t amount, const ContextPtr& context) = 0;
    // 2: the same with the post and the completion actions awaited. Takes its arguments by value: the
    // work outlasts the caller's frame.
    virtual Runtime::Task<> AwaitableIncrement(std::string statistic, std::int64_t amount, ContextPtr context) = 0;
    // 3: subtracts without limits.
    virtual void Decrement(std::string_view statistic, std::int64_t amount, const ContextPtr& context) = 0;
    // 4: replaces without limits.
    virtual void Set(std::string_view statistic, std::int64_t amount, const ContextPtr& context) = 0;
    // 5: Set only when `amount` is above the current amount; otherwise nothing happens.
    virtual void SetHighest(std::string_view statistic, std::int64_t amount, const ContextPtr& context) = 0;
    // 6: 0 for a name never set.
    virtual std::int64_t Get(std::string_view statistic) = 0;
    // 7: the amount cut to its low 32 bits.
    virtual std::int32_t GetInt(std::string_view statistic) = 0;
    // 8: where the current limit's progress starts (0 when none).
    virtual std::int64_t GetLimitStart(std::string_view statistic) = 0;
    // 9: the limit the counter is heading for: the passing limit entries plus the progress start.
    virtual std::int64_t GetLimit(std::string_view statistic, const Context& context) = 0;
    // 10: one entry per known name.
    virtual std::vector<Statistic> GetAll() = 0;
    // 11: fills the counters and progress starts from storage.
    virtual Runtime::Task<> LoadFromStorage() = 0;
};

}  // namespace Tarnwick
