#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

namespace Runtime {

class TaskOwner;

namespace Detail {

// The suspended coroutines bound to one owner. A bound coroutine never hands its own handle to what it
// awaits, only a resume guard's (see BoundAwaiter), so that the owner can destroy the frame while
// something else still holds the guard: the guard then resumes nothing.
class TaskBinding {
public:
    enum class Step { Suspending, Suspended, Done, OwnerGoneWhileSuspending, DroppedWhileSuspending, OwnerGone };
    struct Suspension {
        std::coroutine_handle<> frame;
        Step step = Step::Suspending;
    };

    explicit TaskBinding(bool alive) : _alive(alive) {}
    TaskBinding(const TaskBinding&) = delete;
    TaskBinding& operator=(const TaskBinding&) = delete;

    bool IsAlive() const;

    // The frame is about to suspend; null when the owner is gone (the caller destroys the frame).
    std::shared_ptr<Suspension> BeginSuspend(std::coroutine_handle<> frame);
    // What it awaited has taken the guard. True when the frame must be destroyed now: the owner (or the
    // awaited side, dropping the guard) went away while the awaiter was still at work.
    bool FinishSuspend(Suspension& suspension);
    // What it awaited did not suspend after all. True when the frame may go on; false when the owner
    // went away meanwhile (the caller destroys the frame).
    bool Decline(Suspension& suspension);
    // The guard is resumed: the frame to resume, or null when the owner destroyed it.
    std::coroutine_handle<> TakeForResume(Suspension& suspension);
    // The guard is dropped without resuming: the frame to destroy now, or null.
    std::coroutine_handle<> TakeForDrop(Suspension& suspension);

    // The owner is gone: every frame suspended now is destroyed without resuming, and every bound
    // frame that suspends later is destroyed as it suspends.
    void Release();

private:
    void Forget(Suspension& suspension);

    mutable std::mutex _mutex;
    bool _alive;
    std::vector<std::shared_ptr<Suspension>> _suspended;
};

// The coroutine whose handle a bound frame hands out while it waits: resuming it resumes the frame
// if its owner still lives; destroying it without resuming destroys the frame, as dropping the frame's
// own handle would.
class ResumeGuard {
public:
    struct promise_type {
        std::shared_ptr<TaskBinding> binding;
        std::shared_ptr<TaskBinding::Suspension> suspension;

        ResumeGuard get_return_object() {
            return ResumeGuard(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        auto final_suspend() const noexcept {
            struct Final {
                bool await_ready() const noexcept { return false; }
                std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> handle) noexcept {
                    auto binding = std::move(handle.promise().binding);
                    auto suspension = std::move(handle.promise().suspension);
                    handle.destroy();
                    auto frame = binding->TakeForResume(*suspension);
                    return frame ? frame : std::noop_coroutine();
                }
                void await_resume() const noexcept {}
            };
            return Final{};
        }
        void return_void() const noexcept {}
        void unhandled_exception() const noexcept { std::terminate(); }
        ~promise_type();
    };

    std::coroutine_handle<promise_type> Handle() const { return _handle; }

private:
    explicit ResumeGuard(std::coroutine_handle<promise_type> handle) : _handle(handle) {}
    std::coroutine_handle<promise_type> _handle;
};

ResumeGuard MakeResumeGuard(std::shared_ptr<TaskBinding> binding, std::shared_ptr<TaskBinding::Suspension> suspension);

// Wraps whatever a task coroutine awaits. Unbound, it passes the frame's handle straight on; bound, it
// passes a resume guard, so that the owner's end can destroy the frame at any time.
template <class Inner>
class BoundAwaiter {
public:
    BoundAwaiter(Inner&& inner, TaskBinding* binding) : _inner(std::forward<Inner>(inner)), _binding(binding) {}

    bool await_ready() { return _inner.await_ready(); }

    template <class Promise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> handle) {
        if (!_binding) return Forward(_inner, handle, handle);
        // Whatever it awaits may resume (and even finish and free) the frame before the inner
        // await_suspend returns: from there on only these locals are touched.
        auto binding = handle.promise().Binding();
        auto& inner = _inner;
        auto suspension = binding->BeginSuspend(handle);
        if (!suspension) {
            handle.destroy();
            return std::noop_coroutine();
        }
        auto guard = MakeResumeGuard(binding, suspension).Handle();
        std::coroutine_handle<> next;
        try {
            next = Forward(inner, guard, handle);
        } catch (...) {
            const bool goOn = binding->Decline(*suspension);
            guard.destroy();
            if (goOn) throw;
            handle.destroy();
            return std::noop_coroutine();
        }
        if (next == handle) {
            // The inner awaiter chose not to suspend: the guard was never handed out.
            const bool goOn = binding->Decline(*suspension);
            guard.destroy();
            if (goOn) return handle;
            handle.destroy();
            return std::noop_coroutine();
        }
        if (binding->FinishSuspend(*suspension)) handle.destroy();
        return next;
    }

    decltype(auto) await_resume() { return _inner.await_resume(); }

private:
    // The inner awaiter's answer as the handle to go on with: `self` when it did not suspend.
    template <class A>
    static std::coroutine_handle<> Forward(A& inner, std::coroutine_handle<> passed, std::coroutine_handle<> self) {
        using R = decltype(inner.await_suspend(passed));
        if constexpr (std::is_void_v<R>) {
            inner.await_suspend(passed);
            return std::noop_coroutine();
        } else if constexpr (std::is_same_v<R, bool>) {
            return inner.await_suspend(passed) ? std::coroutine_handle<>(std::noop_coroutine()) : self;
        } else {
            return inner.await_suspend(passed);
        }
    }

    Inner _inner;
    TaskBinding* _binding;
};

template <class A>
concept HasMemberCoAwait = requires(A&& a) { std::forward<A>(a).operator co_await(); };
template <class A>
concept HasFreeCoAwait = requires(A&& a) { operator co_await(std::forward<A>(a)); };

// The awaiter of an awaitable, as `co_await` would find it; an awaitable that is its own awaiter is
// referred to, not copied (it lives to the end of the full expression, as the awaiter does).
template <class A>
decltype(auto) AwaiterOf(A&& awaitable) {
    if constexpr (HasMemberCoAwait<A>) {
        return std::forward<A>(awaitable).operator co_await();
    } else if constexpr (HasFreeCoAwait<A>) {
        return operator co_await(std::forward<A>(awaitable));
    } else {
        return static_cast<A&>(awaitable);
    }
}

template <class A>
auto Bind(A&& awaitable, TaskBinding* binding) {
    using Inner = decltype(AwaiterOf(std::forward<A>(awaitable)));
    return BoundAwaiter<Inner>(AwaiterOf(std::forward<A>(awaitable)), binding);
}

}  // namespace Detail

// Names the owner of a coroutine that is not a member of it (a free function or a lambda): a parameter
// `Runtime::BoundTo owner` binds the coroutine to `owner` as if it were one of its members.
struct BoundTo {
    const TaskOwner& owner;
};

// Something whose coroutines must never go on after it is gone: scene objects and components. Every
// coroutine that is a member of a task owner (or takes one as its first parameter, or a BoundTo) is
// bound to it: when the owner ends, each bound coroutine that is waiting is destroyed without resuming
// (its task is abandoned, and so are the coroutines waiting on that task), and one that is running
// then is destroyed at its next wait.
class TaskOwner {
public:
    TaskOwner(const TaskOwner&) = delete;
    TaskOwner& operator=(const TaskOwner&) = delete;

    std::shared_ptr<Detail::TaskBinding> TaskBindingForCoroutines() const;

protected:
    TaskOwner() = default;
    ~TaskOwner() { AbandonOwnedTasks(); }
    void AbandonOwnedTasks();

private:
    mutable std::shared_ptr<Detail::TaskBinding> _binding;
    bool _ended = false;
};

namespace Detail {

// The owner a coroutine with these parameters is bound to, if any: the object of a member coroutine
// (or the first parameter of a free one) when that is a task owner, else the first BoundTo.
template <class First, class... Rest>
const TaskOwner* OwnerOfCoroutine(const First& first, const Rest&... rest) {
    if constexpr (std::is_base_of_v<TaskOwner, First>) {
        return &static_cast<const TaskOwner&>(first);
    } else if constexpr (std::is_same_v<First, BoundTo>) {
        return &first.owner;
    } else {
        const TaskOwner* owner = nullptr;
        auto consider = [&owner](const auto& parameter) {
            if constexpr (std::is_same_v<std::decay_t<decltype(parameter)>, BoundTo>) {
                if (!owner) owner = &parameter.owner;
            }
        };
        (consider(rest), ...);
        return owner;
    }
}

}  // namespace Detail
}  // namespace Runtime
