/*
 * Runs the program frame by frame and owns what a frame needs: clock, scheduler, main-thread
 * queue, scenes and a worker pool created on demand. A process-wide pointer makes the one existing
 * loop reachable from any thread, and a separately guarded queue pointer lets other threads post
 * work even while the loop is being destroyed. Each frame delivers pending application events,
 * runs its phases in a fixed order and delivers events again. Between frames the loop can report
 * how long it may rest before something is due.
 */
#include "runtime/core/FrameLoop.h"

#include <chrono>
#include <thread>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <thread>

#include "runtime/core/Diagnostics.h"
#include "runtime/core/MainThreadQueue.h"
#include "runtime/core/ManualClock.h"
#include "runtime/core/TaskScheduler.h"
#include "runtime/core/ThreadPool.h"
#include "runtime/core/Time.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/SceneManager.h"

namespace Runtime {

namespace {
std::atomic<FrameLoop*> currentLoop{nullptr};
std::atomic<std::thread::id> mainThread{};
// Guards the queue that PostToMainThread reaches from other threads, so that a post racing with the
// loop's destruction lands in a closed queue rather than a freed one.
std::mutex postMutex;
std::shared_ptr<MainThreadQueue> postQueue;

const char* PhaseName(FramePhase phase) {
    switch (phase) {
        case FramePhase::Input: return "Input";
        case FramePhase::Tweens: return "Tweens";
        case FramePhase::AfterUpdates: return "AfterUpdates";
        case FramePhase::Layout: return "Layout";
        case FramePhase::Render: return "Render";
    }
    return "?";
}
}  // namespace

FrameLoop::FrameLoop() : FrameLoop(std::make_unique<ManualClock>()) {}

FrameLoop::FrameLoop(std::unique_ptr<IClock> clock) : _clock(std::move(clock)) {
    if (!_clock) throw std::invalid_argument("A frame loop needs a clock");
    FrameLoop* expected = nullptr;
    // Claiming the slot comes before any other global is touched. If a loop already exists this
    // constructor throws, and since no destructor runs for the failed object, the existing loop
    // stays registered.
    if (!currentLoop.compare_exchange_strong(expected, this))
        throw std::logic_error("Only one frame loop can exist at a time");
    mainThread.store(std::this_thread::get_id());
    _time = std::make_unique<Time>(*_clock);
    _scheduler = std::make_unique<TaskScheduler>();
    _mainQueue = std::make_shared<MainThreadQueue>();
    _mainQueue->SetMainThread(std::this_thread::get_id());
    {
        std::lock_guard lock(postMutex);
        postQueue = _mainQueue;
    }
    _scenes = std::make_unique<SceneManager>();
}

FrameLoop::~FrameLoop() {
    // Game code may still run here (OnDisable, OnDestroy, destructors) and may start tasks; the loop
    // stays current until the very end so that those find it, and their waits are abandoned below.
    if (_scenes) _scenes->DestroyAll();
    {
        // Moving the pointer out first makes Scenes() throw, rather than return a half-destroyed
        // manager, for code that runs during the manager's destruction.
        auto scenes = std::move(_scenes);
        scenes.reset();
    }
    // After the scenes, whose components unregister from them as they go.
    while (!_extensions.empty()) _extensions.pop_back();
    _extensionIndex.clear();
    {
        std::unique_ptr<ThreadPool> pool;
        {
            // The pool is taken and marked closed under one lock, so Pool() cannot create a new
            // one afterwards. Shutdown runs outside the lock, so work that calls Pool() meanwhile
            // gets an error instead of blocking on the mutex.
            std::lock_guard lock(_poolMutex);
            pool = std::move(_pool);
            _poolClosed = true;
        }
        if (pool) pool->Shutdown();
    }
    {
        std::lock_guard lock(postMutex);
        if (postQueue == _mainQueue) postQueue.reset();
    }
    // Closed before the waits are abandoned, so that code run by the abandoning finds a closed
    // queue.
    _mainQueue->Close();
    // Abandoning frees frames whose destructors may register further waits; a bounded number of
    // rounds ends even a pathological chain.
    for (int round = 0; round < 1000 && _scheduler->AbandonAll(); ++round) {
    }
    _scheduler.reset();
    mainThread.store(std::thread::id{});
    currentLoop.store(nullptr);
}

FrameLoop& FrameLoop::Current() {
    FrameLoop* loop = currentLoop.load(std::memory_order_acquire);
    if (!loop) throw std::logic_error("There is no frame loop: create a Runtime::FrameLoop first");
    return *loop;
}

FrameLoop* FrameLoop::TryCurrent() { return currentLoop.load(std::memory_order_acquire); }

bool FrameLoop::IsMainThread() {
    const auto id = mainThread.load(std::memory_order_acquire);
    return id != std::thread::id{} && id == std::this_thread::get_id();
}

bool FrameLoop::PostToMainThread(std::function<void()> work) {
    std::shared_ptr<MainThreadQueue> queue;
    {
        std::lock_guard lock(postMutex);
        // The copy keeps the queue alive after the lock is released, even if the loop goes away
        // before Post. Without a loop the pointer is null and the result is false.
        queue = postQueue;
    }
    return queue && queue->Post(std::move(work));
}

// On the main thread the work runs inside this call and `alive` is not consulted. From another
// thread it is queued, and `alive` is tested only when its turn comes, so work whose owner has
// gone by then is dropped.
void FrameLoop::RunOnMainThread(std::weak_ptr<const void> alive, std::function<void()> work) {
    if (IsMainThread()) {
        work();
        return;
    }
    PostToMainThread([alive = std::move(alive), work = std::move(work)] {
        if (!alive.expired()) work();
    });
}

bool FrameLoop::PostToMainThread(Detail::OwnedCoroutine coroutine) {
    std::shared_ptr<MainThreadQueue> queue;
    {
        std::lock_guard lock(postMutex);
        queue = postQueue;
    }
    return queue && queue->Post(std::move(coroutine));
}

ManualClock& FrameLoop::GetManualClock() {
    auto* manual = dynamic_cast<ManualClock*>(_clock.get());
    if (!manual) throw std::logic_error("This frame loop does not run on a manual clock");
    return *manual;
}

SceneManager& FrameLoop::Scenes() {
    if (!_scenes) throw std::logic_error("The frame loop is shutting down: its scenes are gone");
    return *_scenes;
}

ThreadPool& FrameLoop::Pool() {
    std::lock_guard lock(_poolMutex);
    // Created at the first request, so a loop that never uses workers has no pool. The mutex keeps
    // two threads from creating one each.
    if (!_pool) {
        if (_poolClosed) throw std::logic_error("The frame loop is shutting down: no worker pool");
        _pool = std::make_unique<ThreadPool>();
    }
    return *_pool;
}

Event<>& FrameLoop::Hook(FramePhase phase) { return _hooks[static_cast<int>(phase)]; }

void FrameLoop::RunHook(FramePhase phase) {
    Hook(phase).InvokeCatching([phase](std::exception_ptr error) {
        PlatformLog::Error(std::string("A ") + PhaseName(phase) +
                           " hook threw: " + Diagnostics::DescribeException(error));
    });
}

// Runs one frame on the calling thread, which becomes the main thread from here on. The order of
// the phases is a contract: callbacks see the results of the phases before theirs.
void FrameLoop::RunFrame() {
    if (_inFrame || _delivering)
        throw std::logic_error("RunFrame cannot be called from inside a frame or an application event");
    mainThread.store(std::this_thread::get_id());
    _mainQueue->SetMainThread(std::this_thread::get_id());
    DeliverApplicationEvents();
    {
        // Clears the flag even when a phase throws; otherwise every later RunFrame would be
        // refused.
        struct InFrame {
            bool& flag;
            explicit InFrame(bool& f) : flag(f) { flag = true; }
            ~InFrame() { flag = false; }
        } inFrame(_inFrame);

        // Comes first because the scheduler phase below compares its deadlines with the time and
        // frame count of this frame.
        _time->BeginFrame();
        RunHook(FramePhase::Input);
        _scenes->RunStartPhase();
        _scenes->RunUpdatePhase();
        // Work posted by other threads runs before the scheduler's update phase, so predicates
        // checked there already see its effects.
        _mainQueue->RunPending();
        _scheduler->RunUpdatePhase(_time->FrameCount(), _time->ScaledElapsed(), _time->UnscaledElapsed());
        RunHook(FramePhase::Tweens);
        RunHook(FramePhase::AfterUpdates);
        RunHook(FramePhase::Layout);
        RunHook(FramePhase::Render);
        _scheduler->RunEndOfFramePhase();
        _scenes->RemoveDestroyed();
    }
    // Events requested during the frame were only queued; they are delivered here, once the phases
    // are over and the flag is cleared.
    DeliverApplicationEvents();
}

void FrameLoop::RunFrames(int count) {
    for (int i = 0; i < count; ++i) RunFrame();
}

// Tests the predicate before the first frame and after each one, so a condition that already holds
// costs no frame.
bool FrameLoop::RunUntil(const std::function<bool()>& predicate, int maxFrames) {
    if (predicate()) return true;
    // Headless frames take no time, so a budget of frames alone would run out while the workers are
    // still busy with what the main thread waits for: frames run while they work do not count, up to
    // a bound in real time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int i = 0; i < maxFrames; ++i) {
        RunFrame();
        if (predicate()) return true;
        if (WorkersBusy() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            // Cancels the loop's increment. With maxFrames 3 and workers busy after the first 50
            // frames, up to 53 frames run; past the deadline busy frames count too, so the loop
            // still ends.
            --i;
        }
    }
    return false;
}

// Zero means the next frame is due now. Quitting, queued work, busy workers, frame waits and busy
// checks each force that; otherwise the nearest time deadline shortens the rest.
std::chrono::nanoseconds FrameLoop::IdleFor(std::chrono::nanoseconds longest) {
    using std::chrono::nanoseconds;
    if (_quitting || !_mainQueue->IsEmpty() || WorkersBusy()) return nanoseconds::zero();
    const TaskScheduler::Demand demand = _scheduler->GetDemand();
    if (demand.frameWaits > 0 || demand.endOfFrameWaits > 0) return nanoseconds::zero();
    // A check must not add or remove checks, since that would change the vector being walked here.
    for (const auto& check : _busyChecks)
        if (check.second()) return nanoseconds::zero();
    // For example, with `longest` at 100 ms, an unscaled deadline 30 ms away gives 30 ms; a scaled
    // one 50 ms away at time scale 2 arrives in 25 ms and wins.
    nanoseconds rest = longest;
    if (demand.earliestUnscaled) rest = std::min(rest, *demand.earliestUnscaled - _time->UnscaledElapsed());
    // A scaled deadline comes as fast as the time scale runs; a stopped clock never brings it.
    if (const float scale = _time->TimeScale(); demand.earliestScaled && scale > 0)
        rest = std::min(rest, nanoseconds(static_cast<std::int64_t>(
                                  static_cast<double>((*demand.earliestScaled - _time->ScaledElapsed()).count()) / scale)));
    // A deadline already passed gives a negative difference, which becomes zero.
    return std::max(rest, nanoseconds::zero());
}

int FrameLoop::AddBusyCheck(std::function<bool()> busy) {
    const int id = _nextBusyCheck++;
    _busyChecks.emplace_back(id, std::move(busy));
    return id;
}

void FrameLoop::RemoveBusyCheck(int id) {
    std::erase_if(_busyChecks, [id](const auto& check) { return check.first == id; });
}

bool FrameLoop::WorkersBusy() {
    std::lock_guard lock(_poolMutex);
    // A pool that was never created counts as idle, and asking does not create it.
    return _pool && _pool->IsBusy();
}

void FrameLoop::RequestApplicationPause(bool paused) { RequestEvent({AppEventKind::Pause, paused}); }
void FrameLoop::RequestApplicationFocus(bool focused) { RequestEvent({AppEventKind::Focus, focused}); }
void FrameLoop::RequestQuit() { RequestEvent({AppEventKind::Quit, true}); }

// Callable from any thread. Events keep their request order and are delivered at once only on the
// main thread outside a frame; otherwise they wait for the next delivery.
void FrameLoop::RequestEvent(AppEvent event) {
    {
        std::lock_guard lock(_eventMutex);
        _pendingEvents.push_back(event);
    }
    // The thread test comes first, so the two plain flags are read on the main thread only.
    if (IsMainThread() && !_inFrame && !_delivering) DeliverApplicationEvents();
}

void FrameLoop::DeliverApplicationEvents() {
    if (_delivering) return;
    _delivering = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{_delivering};
    auto logError = [](const char* what) {
        return [what](std::exception_ptr error) {
            PlatformLog::Error(std::string("A listener of ") + what + " threw: " + Diagnostics::DescribeException(error));
        };
    };
    for (;;) {
        AppEvent event;
        {
            // The lock covers only taking the event, so a listener may request another one; this
            // loop then delivers it after the current event.
            std::lock_guard lock(_eventMutex);
            if (_pendingEvents.empty()) break;
            event = _pendingEvents.front();
            _pendingEvents.pop_front();
        }
        switch (event.kind) {
            case AppEventKind::Pause:
                // The flag is set before anyone is told, and scenes hear of the change before the
                // listeners.
                _paused = event.value;
                _scenes->DeliverApplicationPause(event.value);
                _pauseListeners.InvokeCatching(logError("the application pause"), event.value);
                break;
            case AppEventKind::Focus:
                _focused = event.value;
                _scenes->DeliverApplicationFocus(event.value);
                _focusListeners.InvokeCatching(logError("the application focus"), event.value);
                break;
            case AppEventKind::Quit:
                // Quit is delivered once; this leaves only the switch, and events queued behind a
                // repeated request are still handled.
                if (_quitting) break;
                _quitting = true;
                _scenes->DeliverApplicationQuit();
                _quitListeners.InvokeCatching(logError("the application quit"));
                break;
        }
    }
}

}  // namespace Runtime
