/*
 * Keeps waits in four lists and ends them when an update or end-of-frame call finds them due. Each
 * WaitFor call stores a completion beside its condition and returns the task; Process later
 * succeeds, cancels or fails it, and a wait destroyed unended abandons its task. The mutex guards
 * only the lists: conditions and waiters run outside it, because they may register new waits.
 */
#include "runtime/core/TaskScheduler.h"

#include "runtime/core/OperationCanceledError.h"

namespace Runtime {

TaskScheduler::Completion::Completion() : _state(std::make_shared<Detail::TaskState<void>>()) {}

TaskScheduler::Completion::~Completion() {
    if (_state) _state->Abandon();
}

void TaskScheduler::Completion::Succeed() {
    std::vector<Detail::Continuation> continuations;
    if (_state->TrySetValue(continuations)) Detail::RunContinuations(continuations, false);
}

void TaskScheduler::Completion::Cancel() { Fail(std::make_exception_ptr(OperationCanceledError())); }

void TaskScheduler::Completion::Fail(std::exception_ptr error) {
    std::vector<Detail::Continuation> continuations;
    if (_state->TryComplete(std::move(error), continuations)) Detail::RunContinuations(continuations, false);
}

TaskScheduler::~TaskScheduler() {
    // Destroying a waiting frame may register another wait, so one pass may not be enough: if one
    // of 3 waits registers a fourth, the passes take 3, then 1, then find none and stop.
    while (AbandonAll()) {
    }
}

Task<> TaskScheduler::WaitForFrame(std::int64_t targetFrame, CancellationToken token) {
    FrameWait wait{targetFrame, std::move(token), Completion()};
    Task<> task = wait.completion.GetTask();
    std::lock_guard lock(_mutex);
    _frameWaits.push_back(std::move(wait));
    return task;
}

// The deadline is a point in elapsed time, not a length: a wait of 2 s begun at 5 s elapsed needs
// 7 s.
Task<> TaskScheduler::WaitForTime(std::chrono::nanoseconds deadline, bool unscaled, CancellationToken token) {
    TimeWait wait{deadline, unscaled, std::move(token), Completion()};
    Task<> task = wait.completion.GetTask();
    std::lock_guard lock(_mutex);
    _timeWaits.push_back(std::move(wait));
    return task;
}

Task<> TaskScheduler::WaitForPredicate(std::function<bool()> predicate, CancellationToken token) {
    PredicateWait wait{std::move(predicate), std::move(token), Completion()};
    Task<> task = wait.completion.GetTask();
    std::lock_guard lock(_mutex);
    _predicateWaits.push_back(std::move(wait));
    return task;
}

Task<> TaskScheduler::WaitForEndOfFrame(CancellationToken token) {
    EndOfFrameWait wait{std::move(token), Completion()};
    Task<> task = wait.completion.GetTask();
    std::lock_guard lock(_mutex);
    _endOfFrameWaits.push_back(std::move(wait));
    return task;
}

// Works on the waits registered before the call. Ending a wait resumes its waiters right here, and
// they may register new waits: those go into the emptied list and are merged behind the ones kept,
// so that nothing registered during a pass is checked in the same pass.
template <class W, class Due>
void TaskScheduler::Process(std::vector<W>& list, Due&& due) {
    std::vector<W> batch;
    {
        std::lock_guard lock(_mutex);
        batch.swap(list);
    }
    std::vector<W> kept;
    for (auto& wait : batch) {
        // Tested before the condition, so a wait both cancelled and due ends cancelled, and its
        // predicate is not called.
        if (wait.token.IsCancellationRequested()) {
            wait.completion.Cancel();
            continue;
        }
        bool isDue = false;
        try {
            isDue = due(wait);
        } catch (...) {
            wait.completion.Fail(std::current_exception());
            continue;
        }
        if (isDue) {
            wait.completion.Succeed();
        } else {
            kept.push_back(std::move(wait));
        }
    }
    // Ended waits are destroyed before the lock is taken, since that may run code that registers
    // waits; those still join the merge below.
    batch.clear();
    std::lock_guard lock(_mutex);
    // With {A, B, C}, where B ends and registers D, kept is {A, C} and the list {D}, giving {A, C,
    // D}.
    if (!list.empty()) {
        kept.reserve(kept.size() + list.size());
        for (auto& w : list) kept.push_back(std::move(w));
    }
    list.swap(kept);
}

void TaskScheduler::RunUpdatePhase(std::int64_t frame, std::chrono::nanoseconds scaledElapsed,
                                   std::chrono::nanoseconds unscaledElapsed) {
    // The order shows in chained waits: a time wait registered by a resumed frame wait is checked
    // in this same call, the reverse only in the next. A target of 10 is still met at 12 if frames
    // were skipped.
    Process(_frameWaits, [frame](const FrameWait& w) { return w.targetFrame <= frame; });
    Process(_timeWaits, [&](const TimeWait& w) {
        return (w.unscaled ? unscaledElapsed : scaledElapsed) >= w.deadline;
    });
    Process(_predicateWaits, [](const PredicateWait& w) { return w.predicate(); });
}

void TaskScheduler::RunEndOfFramePhase() {
    Process(_endOfFrameWaits, [](const EndOfFrameWait&) { return true; });
}

bool TaskScheduler::AbandonAll() {
    std::vector<FrameWait> frames;
    std::vector<TimeWait> times;
    std::vector<PredicateWait> predicates;
    std::vector<EndOfFrameWait> ends;
    {
        std::lock_guard lock(_mutex);
        frames.swap(_frameWaits);
        times.swap(_timeWaits);
        predicates.swap(_predicateWaits);
        ends.swap(_endOfFrameWaits);
    }
    const bool any = !frames.empty() || !times.empty() || !predicates.empty() || !ends.empty();
    // Dropped here, outside the lock: destroying the waiting frames may register (and so need) more.
    return any;
}

std::size_t TaskScheduler::PendingCount() const {
    std::lock_guard lock(_mutex);
    // Waits that a running pass has taken out are not counted until it merges them back.
    return _frameWaits.size() + _timeWaits.size() + _predicateWaits.size() + _endOfFrameWaits.size();
}

TaskScheduler::Demand TaskScheduler::GetDemand() const {
    std::lock_guard lock(_mutex);
    Demand demand;
    demand.frameWaits = _frameWaits.size();
    demand.predicateWaits = _predicateWaits.size();
    demand.endOfFrameWaits = _endOfFrameWaits.size();
    demand.timeWaits = _timeWaits.size();
    for (const TimeWait& wait : _timeWaits) {
        // Each clock keeps its own minimum, unset when no wait uses it: unscaled deadlines of 5 s
        // and 3 s give 3 s.
        auto& earliest = wait.unscaled ? demand.earliestUnscaled : demand.earliestScaled;
        if (!earliest || wait.deadline < *earliest) earliest = wait.deadline;
    }
    return demand;
}

}  // namespace Runtime
