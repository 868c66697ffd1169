#include "runtime/core/TaskState.h"

#include "runtime/core/Diagnostics.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/OperationCanceledError.h"
#include "runtime/core/ThreadPool.h"
#include "runtime/platform/PlatformLog.h"

namespace Runtime::Detail {

namespace {
bool IsCancellation(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const OperationCanceledError&) {
        return true;
    } catch (...) {
        return false;
    }
}
}  // namespace

ResumeOn CurrentResumeOn() {
    if (FrameLoop::IsMainThread()) return ResumeOn::MainThread;
    if (ThreadPool::IsAnyWorkerThread()) return ResumeOn::WorkerThread;
    return ResumeOn::AnyThread;
}

namespace {
// True when a coroutine of this home may go on on the calling thread.
bool IsAtHome(ResumeOn home) {
    switch (home) {
        case ResumeOn::AnyThread: return true;
        case ResumeOn::MainThread: return FrameLoop::IsMainThread();
        case ResumeOn::WorkerThread: return ThreadPool::IsAnyWorkerThread();
    }
    return true;
}

// Hands a coroutine to its home thread. When that thread is gone (the loop or its pool shut down), the
// frame is destroyed without resuming, as every wait that can no longer end is.
void SendHome(OwnedCoroutine coroutine, ResumeOn home) {
    if (home == ResumeOn::MainThread) {
        FrameLoop::PostToMainThread(std::move(coroutine));
        return;
    }
    FrameLoop* loop = FrameLoop::TryCurrent();
    if (!loop) return;
    try {
        loop->Pool().Submit(std::move(coroutine));
    } catch (const std::logic_error&) {
        // The loop is shutting down: the coroutine is dropped with its frame.
    }
}
}  // namespace

std::coroutine_handle<> RunContinuations(std::vector<Continuation>& continuations, bool allowTransfer) {
    std::coroutine_handle<> transfer = std::noop_coroutine();
    const bool single = allowTransfer && continuations.size() == 1 && continuations.front().coroutine &&
                        IsAtHome(continuations.front().home);
    for (auto& c : continuations) {
        if (c.coroutine) {
            if (single) {
                transfer = c.coroutine.Release();
            } else if (IsAtHome(c.home)) {
                c.coroutine.Resume();
            } else {
                SendHome(std::move(c.coroutine), c.home);
            }
        } else if (c.callback) {
            try {
                c.callback();
            } catch (...) {
                PlatformLog::Error("A task continuation threw: " + Diagnostics::DescribeException(std::current_exception()));
            }
        }
    }
    continuations.clear();
    return transfer;
}

TaskStateBase::~TaskStateBase() {
    // Nobody awaited, queried or forgot this failure: the last chance to make it visible.
    if (Status() == TaskStatus::Faulted && !_observed)
        PlatformLog::Error("A task failed and nobody observed it: " + Diagnostics::DescribeException(_error));
}

bool TaskStateBase::AddContinuation(std::coroutine_handle<> handle, ResumeOn home) {
    std::lock_guard lock(_mutex);
    if (IsDone()) return false;
    _continuations.push_back(Continuation{OwnedCoroutine(handle), {}, home});
    return true;
}

bool TaskStateBase::AddCallback(std::function<void()>& callback) {
    std::lock_guard lock(_mutex);
    if (IsDone()) return false;
    _continuations.push_back(Continuation{{}, std::move(callback)});
    return true;
}

bool TaskStateBase::BeginSucceed() {
    std::lock_guard lock(_mutex);
    if (IsDone() || _writing) return false;
    _writing = true;
    return true;
}

bool TaskStateBase::TryComplete(std::exception_ptr error, std::vector<Continuation>& continuations) {
    bool report = false;
    // Telling a cancellation from a failure rethrows the error: done before the lock, which no
    // unwinding may ever run under.
    TaskStatus status = TaskStatus::Succeeded;
    if (error) status = IsCancellation(error) ? TaskStatus::Canceled : TaskStatus::Faulted;
    {
        std::lock_guard lock(_mutex);
        if (IsDone()) return false;
        // A value writer has claimed the state; only that writer may finish it.
        if (_writing && error) return false;
        _error = std::move(error);
        if (status == TaskStatus::Faulted && _forgotten && !_observed) {
            _observed = true;
            report = true;
        }
        continuations = std::move(_continuations);
        _continuations.clear();
        _status.store(status, std::memory_order_release);
    }
    if (report) ReportForgottenFailure();
    return true;
}

void TaskStateBase::Abandon() {
    // Every coroutine's promise calls this as it goes, nearly always after its task ended.
    if (IsDone()) return;
    // Made before the lock: nothing that can allocate or throw runs under it.
    auto error = std::make_exception_ptr(
        OperationCanceledError("The task was abandoned: what it waited on was destroyed before it ended."));
    std::vector<Continuation> dropped;
    {
        std::lock_guard lock(_mutex);
        if (IsDone()) return;
        _error = std::move(error);
        _observed = true;
        dropped = std::move(_continuations);
        _continuations.clear();
        _abandoned.store(true, std::memory_order_release);
        _status.store(TaskStatus::Canceled, std::memory_order_release);
    }
    // No lock is held here: destroying the waiting frames may abandon further states in turn, and the
    // callbacks end the groups that hold this task.
    std::vector<Continuation> callbacks;
    for (auto& c : dropped) {
        if (c.callback) callbacks.push_back(std::move(c));
    }
    dropped.clear();
    RunContinuations(callbacks, false);
}

void TaskStateBase::MarkObserved() {
    std::lock_guard lock(_mutex);
    _observed = true;
}

void TaskStateBase::Forget() {
    bool report = false;
    {
        std::lock_guard lock(_mutex);
        _forgotten = true;
        if (Status() == TaskStatus::Faulted && !_observed) {
            _observed = true;
            report = true;
        }
    }
    if (report) ReportForgottenFailure();
}

std::exception_ptr TaskStateBase::TakeException() {
    std::lock_guard lock(_mutex);
    _observed = true;
    return _error;
}

void TaskStateBase::RethrowIfFailed() {
    if (Status() == TaskStatus::Succeeded) return;
    if (auto error = TakeException()) std::rethrow_exception(error);
}

void TaskStateBase::ReportForgottenFailure() {
    PlatformLog::Error("A forgotten task failed: " + Diagnostics::DescribeException(_error));
}

}  // namespace Runtime::Detail
