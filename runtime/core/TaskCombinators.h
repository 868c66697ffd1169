#pragma once

#include <atomic>
#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "runtime/core/Diagnostics.h"
#include "runtime/core/OperationCanceledError.h"
#include "runtime/core/Task.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/platform/PlatformLog.h"

namespace Runtime {

namespace Detail {

// A member that fails after its combined task has already ended is nobody's business any more: say
// so in the log rather than lose the failure.
inline void ReportLateFailure(const char* combinator, TaskStateBase& member) {
    if (member.Status() != TaskStatus::Faulted) return;
    PlatformLog::Error(std::string("A task of ") + combinator + " failed after the combined task had ended: " +
                       Diagnostics::DescribeException(member.TakeException()));
}

// Why a member that did not succeed ends its group. An abandoned member never will end, so the group
// fails (a failure, not a cancellation: something the group relied on was destroyed under it).
inline std::exception_ptr MemberFailure(const char* combinator, TaskStateBase& member) {
    if (member.WasAbandoned()) {
        member.MarkObserved();
        return std::make_exception_ptr(TaskAbandonedError(
            std::string("A task of ") + combinator + " was abandoned: what it waited on was destroyed before it ended."));
    }
    return member.TakeException();
}

// Calls `onEnd(member)` once the member ends, inline when it already has.
template <class T, class F>
void WhenEnded(const Task<T>& member, F onEnd) {
    if (!member.IsValid()) throw std::invalid_argument("A combinator was given an empty task");
    auto* raw = member.State().get();
    std::function<void()> callback = [raw, onEnd = std::move(onEnd)]() mutable { onEnd(*raw); };
    if (!member.State()->AddCallback(callback)) callback();
}

template <class T>
using Slot = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

// What every member of WhenAll does first as it ends: a member ending after the combined task has is
// only reported, and a failing one fails the combined task. True when the member's result is to be
// kept.
template <class Source>
bool KeepsWhenAllMember(Source& source, TaskStateBase& member) {
    if (source.GetTask().IsCompleted()) {
        ReportLateFailure("WhenAll", member);
        return false;
    }
    if (member.Status() != TaskStatus::Succeeded) {
        if (!source.TrySetException(MemberFailure("WhenAll", member))) ReportLateFailure("WhenAll", member);
        return false;
    }
    return true;
}

// What every member of WhenAny does as it ends: the first one to end ends the group its way.
inline void EndWhenAny(const TaskCompletionSource<std::size_t>& source, std::size_t index, TaskStateBase& member) {
    if (source.GetTask().IsCompleted()) {
        ReportLateFailure("WhenAny", member);
        return;
    }
    if (member.Status() == TaskStatus::Succeeded) {
        source.TrySetResult(index);
    } else if (!source.TrySetException(MemberFailure("WhenAny", member))) {
        ReportLateFailure("WhenAny", member);
    }
}

}  // namespace Detail

// Ends when every task has succeeded; fails (or is cancelled) as soon as one member fails (or is
// cancelled), and fails with a TaskAbandonedError as soon as one is abandoned. The other members run on; their later failures go to the platform log.
template <class T>
auto WhenAll(std::vector<Task<T>> tasks) {
    using Result = std::conditional_t<std::is_void_v<T>, void, std::vector<T>>;
    struct Shared {
        TaskCompletionSource<Result> source;
        std::atomic<std::size_t> remaining{0};
        std::vector<std::optional<Detail::Slot<T>>> values;
    };
    auto shared = std::make_shared<Shared>();
    shared->remaining = tasks.size();
    shared->values.resize(tasks.size());
    Task<Result> combined = shared->source.GetTask();
    if (tasks.empty()) {
        if constexpr (std::is_void_v<T>) {
            shared->source.SetResult();
        } else {
            shared->source.SetResult(std::vector<T>{});
        }
        return combined;
    }
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        Detail::WhenEnded(tasks[i], [shared, i](Detail::TaskStateBase& member) {
            if (!Detail::KeepsWhenAllMember(shared->source, member)) return;
            if constexpr (std::is_void_v<T>) {
                shared->values[i].emplace();
            } else {
                shared->values[i].emplace(static_cast<Detail::TaskState<T>&>(member).Value());
            }
            if (--shared->remaining == 0) {
                if constexpr (std::is_void_v<T>) {
                    shared->source.TrySetResult();
                } else {
                    std::vector<T> results;
                    results.reserve(shared->values.size());
                    for (auto& v : shared->values) results.push_back(std::move(*v));
                    shared->source.TrySetResult(std::move(results));
                }
            }
        });
    }
    return combined;
}

// The same over a fixed set of tasks: Task<void> when all are void, else a tuple of the results
// (std::monostate standing for the void ones).
template <class... Ts>
    requires(sizeof...(Ts) > 0)
auto WhenAll(Task<Ts>... tasks) {
    constexpr bool allVoid = (std::is_void_v<Ts> && ...);
    if constexpr (allVoid) {
        return WhenAll(std::vector<Task<>>{std::move(tasks)...});
    } else {
        using Tuple = std::tuple<Detail::Slot<Ts>...>;
        struct Shared {
            TaskCompletionSource<Tuple> source;
            std::atomic<std::size_t> remaining{sizeof...(Ts)};
            std::tuple<std::optional<Detail::Slot<Ts>>...> values;
        };
        auto shared = std::make_shared<Shared>();
        Task<Tuple> combined = shared->source.GetTask();
        auto attach = [&]<std::size_t I, class T>(std::integral_constant<std::size_t, I>, const Task<T>& task) {
            Detail::WhenEnded(task, [shared](Detail::TaskStateBase& member) {
                if (!Detail::KeepsWhenAllMember(shared->source, member)) return;
                if constexpr (std::is_void_v<T>) {
                    std::get<I>(shared->values).emplace();
                } else {
                    std::get<I>(shared->values).emplace(static_cast<Detail::TaskState<T>&>(member).Value());
                }
                if (--shared->remaining == 0) {
                    shared->source.TrySetResult(std::apply(
                        [](auto&... v) { return Tuple(std::move(*v)...); }, shared->values));
                }
            });
        };
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (attach(std::integral_constant<std::size_t, I>{}, tasks), ...);
        }(std::index_sequence_for<Ts...>{});
        return combined;
    }
}

// Ends with the index of the first task to end. If that task failed or was cancelled, the combined
// task ends the same way. The others run on; their later failures go to the platform log.
template <class T>
Task<std::size_t> WhenAny(std::vector<Task<T>> tasks) {
    if (tasks.empty()) throw std::invalid_argument("WhenAny needs at least one task");
    auto source = std::make_shared<TaskCompletionSource<std::size_t>>();
    Task<std::size_t> combined = source->GetTask();
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        Detail::WhenEnded(tasks[i], [source, i](Detail::TaskStateBase& member) { Detail::EndWhenAny(*source, i, member); });
    }
    return combined;
}

template <class... Ts>
    requires(sizeof...(Ts) > 0)
Task<std::size_t> WhenAny(Task<Ts>... tasks) {
    if (!(tasks.IsValid() && ...)) throw std::invalid_argument("A combinator was given an empty task");
    auto source = std::make_shared<TaskCompletionSource<std::size_t>>();
    Task<std::size_t> combined = source->GetTask();
    std::size_t index = 0;
    auto attach = [&](const auto& task) {
        Detail::WhenEnded(task, [source, i = index++](Detail::TaskStateBase& member) {
            Detail::EndWhenAny(*source, i, member);
        });
    };
    (attach(tasks), ...);
    return combined;
}

}  // namespace Runtime
