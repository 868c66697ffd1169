#pragma once

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "runtime/core/Task.h"

namespace Runtime {

enum class AsyncOperationStatus { None, Succeeded, Failed };

namespace Detail {
struct AsyncOperationState;
}

// A handle to one asynchronous operation of the asset system: a status, a result (whatever the
// operation produces, kept as std::any), an error text, completion callbacks, an awaitable task and a
// synchronous wait. Copies share the operation. Main thread only.
//
// The synchronous wait never spins the frame loop: an operation that can be waited for carries a
// driver that finishes it on the calling thread there and then (a file load runs or joins its worker
// part and then its main-thread part; a chained operation waits for its dependency and then for what
// its callback made of it).
class AsyncOperationHandle {
public:
    using Driver = std::function<void(AsyncOperationHandle& self)>;
    using CompletedCallback = std::function<void(const AsyncOperationHandle&)>;
    using ChainCallback = std::function<AsyncOperationHandle(const AsyncOperationHandle& dependency)>;

    // A default handle is not valid.
    AsyncOperationHandle() = default;

    // An operation that the caller completes later with Complete; `resultType` is the type its result
    // has when it succeeds.
    static AsyncOperationHandle CreatePending(std::string name, std::type_index resultType, Driver driver = {});
    // Already done: an empty error makes it a success, any other text a failure with that error.
    static AsyncOperationHandle CreateCompleted(std::any result, std::string error, std::string name = "Completed");
    template <class T>
    static AsyncOperationHandle CreateCompleted(T result, std::string error = {}, std::string name = "Completed") {
        auto handle = CreatePending(std::move(name), typeid(T));
        handle.Complete(std::any(std::move(result)), std::move(error));
        return handle;
    }
    // Completes after `dependency`, with the outcome of the operation that `callback` makes of the
    // completed dependency. A callback that throws fails the chain with the error's message.
    static AsyncOperationHandle CreateChain(AsyncOperationHandle dependency, std::type_index resultType,
                                            ChainCallback callback, std::string name = {});

    // Not released, and made by one of the factories above.
    bool IsValid() const;
    bool IsDone() const;
    AsyncOperationStatus Status() const;
    const std::string& Error() const;
    const std::string& Name() const;
    // The result (empty while pending or after a failure).
    const std::any& Result() const;
    std::type_index ResultType() const;

    // The result viewed as T: the value when it is one, nullopt when the result is empty or of another
    // type.
    template <class T>
    std::optional<T> ResultAs() const {
        const std::any& r = Result();
        if (const T* value = std::any_cast<T>(&r)) return *value;
        return std::nullopt;
    }

    // Finishes the operation once (success when `error` is empty). Completing a done operation is a
    // programming error.
    void Complete(std::any result, std::string error);

    // Called once when the operation completes, at once when it already has. A callback that throws is
    // logged and the others still run.
    void OnCompleted(CompletedCallback callback) const;
    // Ends (successfully, whatever the outcome) once the operation is done; read Status afterwards.
    Task<> GetTask() const;
    // Finishes the operation on this thread (see above); throws std::logic_error when it cannot.
    void WaitForCompletion();
    // Makes every copy of this handle invalid; its completion callbacks are dropped unrun.
    void Release();

    friend bool operator==(const AsyncOperationHandle& a, const AsyncOperationHandle& b) { return a._state == b._state; }

private:
    explicit AsyncOperationHandle(std::shared_ptr<Detail::AsyncOperationState> state) : _state(std::move(state)) {}
    Detail::AsyncOperationState& Checked() const;

    std::shared_ptr<Detail::AsyncOperationState> _state;
};

}  // namespace Runtime
