#include "runtime/assets/AsyncOperationHandle.h"

#include <exception>
#include <stdexcept>

#include "runtime/core/TaskCompletionSource.h"
#include "runtime/platform/PlatformLog.h"

namespace Runtime {

namespace Detail {
struct AsyncOperationState {
    std::string name;
    std::type_index resultType = typeid(void);
    AsyncOperationStatus status = AsyncOperationStatus::None;
    bool done = false;
    bool released = false;
    bool driving = false;
    std::any result;
    std::string error;
    AsyncOperationHandle::Driver driver;
    std::vector<AsyncOperationHandle::CompletedCallback> callbacks;
    std::optional<TaskCompletionSource<>> completion;
};
}  // namespace Detail

namespace {
const std::string& EmptyText() {
    static const std::string empty;
    return empty;
}
const std::any& EmptyAny() {
    static const std::any empty;
    return empty;
}

// Held by the callbacks a chain hangs on the operations it waits for. A callback dropped without having
// run belongs to an operation that was released and will never complete, so the chain never could
// either: it is released with it, and whoever awaits it is let go instead of waiting for ever.
struct ReleaseChainUnlessRun {
    AsyncOperationHandle chain;
    bool ran = false;
    explicit ReleaseChainUnlessRun(AsyncOperationHandle handle) : chain(std::move(handle)) {}
    ReleaseChainUnlessRun(const ReleaseChainUnlessRun&) = delete;
    ReleaseChainUnlessRun& operator=(const ReleaseChainUnlessRun&) = delete;
    ~ReleaseChainUnlessRun() {
        if (!ran && chain.IsValid() && !chain.IsDone()) chain.Release();
    }
};
}  // namespace

AsyncOperationHandle AsyncOperationHandle::CreatePending(std::string name, std::type_index resultType, Driver driver) {
    auto state = std::make_shared<Detail::AsyncOperationState>();
    state->name = std::move(name);
    state->resultType = resultType;
    state->driver = std::move(driver);
    return AsyncOperationHandle(std::move(state));
}

AsyncOperationHandle AsyncOperationHandle::CreateCompleted(std::any result, std::string error, std::string name) {
    const std::type_index type = result.has_value() ? std::type_index(result.type()) : std::type_index(typeid(void));
    auto handle = CreatePending(std::move(name), type);
    handle.Complete(std::move(result), std::move(error));
    return handle;
}

AsyncOperationHandle AsyncOperationHandle::CreateChain(AsyncOperationHandle dependency, std::type_index resultType,
                                                       ChainCallback callback, std::string name) {
    if (!dependency.IsValid()) throw std::logic_error("A chained operation needs a valid dependency");
    if (name.empty()) name = "Chain(" + dependency.Name() + ")";
    // The chain and its dependency hold each other while both are pending, so that a chain nobody
    // keeps still runs (a started instantiation happens whether or not its caller holds the handle);
    // completion drops both links.
    auto next = std::make_shared<AsyncOperationHandle>();
    auto chain = CreatePending(std::move(name), resultType, [dependency, next](AsyncOperationHandle& self) mutable {
        dependency.WaitForCompletion();
        if (!self.IsDone() && next->IsValid()) next->WaitForCompletion();
    });
    auto waiting = std::make_shared<ReleaseChainUnlessRun>(chain);
    dependency.OnCompleted([waiting, next, callback = std::move(callback)](const AsyncOperationHandle& done) mutable {
        waiting->ran = true;
        AsyncOperationHandle self = waiting->chain;
        if (!self.IsValid() || self.IsDone()) return;
        AsyncOperationHandle made;
        try {
            made = callback(done);
        } catch (const std::exception& e) {
            self.Complete({}, e.what());
            return;
        }
        if (!made.IsValid()) {
            self.Complete({}, "The operation '" + self.Name() + "' made no valid operation of its dependency");
            return;
        }
        *next = made;
        auto finishing = std::make_shared<ReleaseChainUnlessRun>(self);
        made.OnCompleted([finishing](const AsyncOperationHandle& finished) mutable {
            finishing->ran = true;
            AsyncOperationHandle chained = finishing->chain;
            if (chained.IsValid() && !chained.IsDone()) chained.Complete(finished.Result(), finished.Error());
        });
    });
    // The chain holds what its callback made, so the made operation lives as long as the chain.
    return chain;
}

Detail::AsyncOperationState& AsyncOperationHandle::Checked() const {
    if (!_state) throw std::logic_error("Use of an operation handle that was never made");
    if (_state->released) throw std::logic_error("Use of the released operation handle '" + _state->name + "'");
    return *_state;
}

bool AsyncOperationHandle::IsValid() const { return _state && !_state->released; }
bool AsyncOperationHandle::IsDone() const { return IsValid() && _state->done; }
AsyncOperationStatus AsyncOperationHandle::Status() const {
    return IsValid() ? _state->status : AsyncOperationStatus::None;
}
const std::string& AsyncOperationHandle::Error() const { return IsValid() ? _state->error : EmptyText(); }
const std::string& AsyncOperationHandle::Name() const { return _state ? _state->name : EmptyText(); }
const std::any& AsyncOperationHandle::Result() const { return IsValid() ? _state->result : EmptyAny(); }
std::type_index AsyncOperationHandle::ResultType() const { return _state ? _state->resultType : typeid(void); }

void AsyncOperationHandle::Complete(std::any result, std::string error) {
    auto& state = Checked();
    if (state.done) throw std::logic_error("The operation '" + state.name + "' has already completed");
    auto keep = _state;  // a callback may drop the last other copy
    state.done = true;
    state.status = error.empty() ? AsyncOperationStatus::Succeeded : AsyncOperationStatus::Failed;
    state.result = error.empty() ? std::move(result) : std::any();
    state.error = std::move(error);
    state.driver = nullptr;
    auto callbacks = std::move(state.callbacks);
    state.callbacks.clear();
    for (auto& callback : callbacks) {
        try {
            callback(*this);
        } catch (const std::exception& e) {
            PlatformLog::Error("A completion callback of the operation '" + state.name + "' failed: " + e.what());
        }
    }
    if (state.completion) state.completion->TrySetResult();
}

void AsyncOperationHandle::OnCompleted(CompletedCallback callback) const {
    auto& state = Checked();
    if (!callback) return;
    if (state.done) {
        callback(*this);
        return;
    }
    state.callbacks.push_back(std::move(callback));
}

Task<> AsyncOperationHandle::GetTask() const {
    auto& state = Checked();
    if (state.done) return CompletedTask();
    if (!state.completion) state.completion.emplace();
    return state.completion->GetTask();
}

void AsyncOperationHandle::WaitForCompletion() {
    auto& state = Checked();
    if (state.done) return;
    if (!state.driver) throw std::logic_error("The operation '" + state.name + "' cannot be completed synchronously");
    if (state.driving)
        throw std::logic_error("The operation '" + state.name + "' was waited for while it was being completed");
    auto keep = _state;
    auto driver = state.driver;
    state.driving = true;
    try {
        driver(*this);
    } catch (...) {
        state.driving = false;
        throw;
    }
    state.driving = false;
    if (!state.done) throw std::logic_error("The operation '" + state.name + "' did not complete while waited for");
}

void AsyncOperationHandle::Release() {
    if (!_state) return;
    _state->released = true;
    _state->driver = nullptr;
    // A released operation never completes, so its callbacks would never run; dropping them also
    // breaks the cycle between a pending operation and the chains that wait on it. Its awaiters could
    // never be resumed either: dropping the completion source lets them go (their frames are destroyed).
    auto callbacks = std::move(_state->callbacks);
    _state->callbacks.clear();
    std::optional<TaskCompletionSource<>> awaited;
    if (!_state->done) awaited.swap(_state->completion);
}

}  // namespace Runtime
