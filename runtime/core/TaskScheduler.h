#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "runtime/core/CancellationToken.h"
#include "runtime/core/Task.h"

namespace Runtime {

// The waits that the frame loop ends: frame counts, delays and polled predicates at the update phase,
// end-of-frame waits at the end of the frame. Registration is thread-safe; completion happens on the
// main thread. A wait observes its token when it is checked, so a cancelled wait ends at the next
// phase that would have checked it.
class TaskScheduler {
public:
    TaskScheduler() = default;
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;
    ~TaskScheduler();

    // Ends at the update phase of the frame numbered `targetFrame` (or the first one after it).
    Task<> WaitForFrame(std::int64_t targetFrame, CancellationToken token);
    // Ends at the first update phase where the scaled (or unscaled) elapsed time has reached `deadline`.
    Task<> WaitForTime(std::chrono::nanoseconds deadline, bool unscaled, CancellationToken token);
    // Polled once per update phase, starting with the next one.
    Task<> WaitForPredicate(std::function<bool()> predicate, CancellationToken token);
    Task<> WaitForEndOfFrame(CancellationToken token);

    void RunUpdatePhase(std::int64_t frame, std::chrono::nanoseconds scaledElapsed,
                        std::chrono::nanoseconds unscaledElapsed);
    void RunEndOfFramePhase();

    // Ends every pending wait without resuming its waiters (their frames are destroyed). True when
    // there was anything to abandon.
    bool AbandonAll();
    std::size_t PendingCount() const;
    // What the waits ask of the coming frames: how many want the very next frames, and when the
    // earliest timed one is due (scaled and unscaled deadlines, as given to WaitForTime).
    struct Demand {
        std::size_t frameWaits = 0;
        std::size_t predicateWaits = 0;
        std::size_t endOfFrameWaits = 0;
        std::size_t timeWaits = 0;
        std::optional<std::chrono::nanoseconds> earliestScaled;
        std::optional<std::chrono::nanoseconds> earliestUnscaled;
    };
    Demand GetDemand() const;

private:
    // Completes its task, or abandons it when dropped: a wait that the loop never ends must not keep
    // its waiters' frames alive.
    class Completion {
    public:
        Completion();
        Completion(Completion&&) noexcept = default;
        Completion& operator=(Completion&&) noexcept = default;
        ~Completion();
        Task<> GetTask() const { return Task<>(_state); }
        void Succeed();
        void Cancel();
        void Fail(std::exception_ptr error);

    private:
        std::shared_ptr<Detail::TaskState<void>> _state;
    };

    struct FrameWait {
        std::int64_t targetFrame;
        CancellationToken token;
        Completion completion;
    };
    struct TimeWait {
        std::chrono::nanoseconds deadline;
        bool unscaled;
        CancellationToken token;
        Completion completion;
    };
    struct PredicateWait {
        std::function<bool()> predicate;
        CancellationToken token;
        Completion completion;
    };
    struct EndOfFrameWait {
        CancellationToken token;
        Completion completion;
    };

    template <class W, class Due>
    void Process(std::vector<W>& list, Due&& due);

    mutable std::mutex _mutex;
    std::vector<FrameWait> _frameWaits;
    std::vector<TimeWait> _timeWaits;
    std::vector<PredicateWait> _predicateWaits;
    std::vector<EndOfFrameWait> _endOfFrameWaits;
};

}  // namespace Runtime
