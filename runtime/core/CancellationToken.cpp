/*
 * Carries a cancellation request from a source to the callbacks registered on its tokens. Source
 * and tokens share one state that holds the flag and the callbacks still to run, while a
 * registration refers to it weakly by id, so it never keeps the state alive. Cancelling sets the
 * flag once and then drains the callbacks on the cancelling thread. Linked sources are built from
 * the same parts: each parent token gets a callback that cancels the child's state.
 */
#include "runtime/core/CancellationToken.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <thread>

#include "runtime/core/CancellationTokenSource.h"
#include "runtime/core/OperationCanceledError.h"

namespace Runtime {

namespace Detail {

class CancellationState {
public:
    bool IsCancelled() const { return _cancelled.load(std::memory_order_acquire); }

    // 0 when already cancelled: the caller runs the callback itself.
    std::uint64_t Add(std::function<void()>& callback) {
        // The flag is tested under the mutex that Cancel holds while setting it, so a callback is
        // either stored before the flag is set, and then drained, or refused here. It is taken by
        // reference and moved only when stored, which leaves it intact for the caller on 0.
        std::lock_guard lock(_mutex);
        if (IsCancelled()) return 0;
        const std::uint64_t id = _nextId++;
        _callbacks.emplace(id, std::move(callback));
        return id;
    }

    bool Contains(std::uint64_t id) const {
        std::lock_guard lock(_mutex);
        return _callbacks.count(id) != 0;
    }

    void Remove(std::uint64_t id) {
        std::unique_lock lock(_mutex);
        if (_callbacks.erase(id) != 0) return;
        // The callback may be running right now on the cancelling thread; wait for it so that whatever
        // it uses can be released safely once we return. On the cancelling thread itself (a callback
        // disposing its own registration) waiting would dead-lock, and there is nothing to wait for.
        if (_cancellingThread != std::this_thread::get_id())
            _idle.wait(lock, [&] { return _runningId != id; });
    }

    // A second call returns at once, even while the first is still running callbacks on another
    // thread.
    void Cancel() {
        {
            std::lock_guard lock(_mutex);
            if (IsCancelled()) return;
            _cancellingThread = std::this_thread::get_id();
            _cancelled.store(true, std::memory_order_release);
        }
        std::exception_ptr firstError;
        for (;;) {
            std::function<void()> callback;
            {
                std::lock_guard lock(_mutex);
                if (_callbacks.empty()) {
                    _runningId = 0;
                    break;
                }
                // Ids only grow, so the map's first entry is the oldest registration. Taking one
                // at a time lets a callback remove later ones: if 1 removes 3, only 2 still runs.
                auto first = _callbacks.begin();
                _runningId = first->first;
                callback = std::move(first->second);
                _callbacks.erase(first);
            }
            _idle.notify_all();
            try {
                // Called without the mutex, because a callback may itself dispose registrations or
                // register on this state.
                callback();
            } catch (...) {
                if (!firstError) firstError = std::current_exception();
            }
        }
        _idle.notify_all();
        if (firstError) std::rethrow_exception(firstError);
    }

private:
    std::atomic<bool> _cancelled{false};
    mutable std::mutex _mutex;
    std::condition_variable _idle;
    std::map<std::uint64_t, std::function<void()>> _callbacks;
    std::uint64_t _nextId = 1;
    // The id taken last by Cancel, 0 when none is running. It moves on only after the previous
    // callback object is destroyed, so a waiting Remove also outlasts its captures.
    std::uint64_t _runningId = 0;
    std::thread::id _cancellingThread;
};

}  // namespace Detail

// --- registration ---

CancellationTokenRegistration::~CancellationTokenRegistration() { Dispose(); }

CancellationTokenRegistration::CancellationTokenRegistration(CancellationTokenRegistration&& other) noexcept
    : _state(std::move(other._state)), _id(other._id) {
    // Id 0 marks an empty registration; without this the moved-from object would remove the
    // callback in its destructor.
    other._id = 0;
}

CancellationTokenRegistration& CancellationTokenRegistration::operator=(CancellationTokenRegistration&& other) noexcept {
    if (this != &other) {
        // The callback held so far is removed first, or nothing would own it any more.
        Dispose();
        _state = std::move(other._state);
        _id = other._id;
        other._id = 0;
    }
    return *this;
}

void CancellationTokenRegistration::Dispose() {
    if (_id == 0) return;
    // When the state is gone, its callbacks went with it and there is nothing to remove.
    if (auto state = _state.lock()) state->Remove(_id);
    _state.reset();
    _id = 0;
}

bool CancellationTokenRegistration::IsRegistered() const {
    if (_id == 0) return false;
    auto state = _state.lock();
    return state && state->Contains(_id);
}

// --- token ---

bool CancellationToken::IsCancellationRequested() const { return _state && _state->IsCancelled(); }

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceledError();
}

CancellationTokenRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!callback || !_state) return {};
    const std::uint64_t id = _state->Add(callback);
    if (id == 0) {
        callback();
        return {};
    }
    return CancellationTokenRegistration(_state, id);
}

// --- source ---

CancellationTokenSource::CancellationTokenSource() : _state(std::make_shared<Detail::CancellationState>()) {}
// Destroying the links disposes the registrations on the parent tokens, so no callbacks of a dead
// source pile up there.
CancellationTokenSource::~CancellationTokenSource() = default;
CancellationTokenSource::CancellationTokenSource(CancellationTokenSource&&) noexcept = default;
CancellationTokenSource& CancellationTokenSource::operator=(CancellationTokenSource&&) noexcept = default;

void CancellationTokenSource::Cancel() {
    // A moved-from source has no state, and cancelling it does nothing.
    if (_state) _state->Cancel();
}

bool CancellationTokenSource::IsCancellationRequested() const { return _state && _state->IsCancelled(); }

CancellationToken CancellationTokenSource::Token() const { return CancellationToken(_state); }

CancellationTokenSource CancellationTokenSource::CreateLinkedTokenSource(std::initializer_list<CancellationToken> tokens) {
    return CreateLinkedTokenSource(std::vector<CancellationToken>(tokens));
}

CancellationTokenSource CancellationTokenSource::CreateLinkedTokenSource(const std::vector<CancellationToken>& tokens) {
    CancellationTokenSource source;
    std::weak_ptr<Detail::CancellationState> weak = source._state;
    for (const auto& token : tokens) {
        // A weak link: a parent that outlives this source must not keep it alive.
        source._links.push_back(token.Register([weak] {
            if (auto state = weak.lock()) state->Cancel();
        }));
        // Register ran the link at once because this parent was already cancelled; further links
        // would add nothing.
        if (source.IsCancellationRequested()) break;
    }
    return source;
}

}  // namespace Runtime
