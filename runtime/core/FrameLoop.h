#pragma once

#include <chrono>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/core/Event.h"
#include "runtime/core/TaskState.h"

namespace Runtime {

class IClock;
class MainThreadQueue;
class ManualClock;
class SceneManager;
class TaskScheduler;
class ThreadPool;
class Time;

// The hooks of a frame that other parts of the engine fill in, in the order they run.
enum class FramePhase { Input, Tweens, AfterUpdates, Layout, Render };

// The frame loop: one per process at a time (tests make one per test, the app one for its life). The
// thread that runs it is the main thread. One frame, in order:
//   time update -> Input hook -> Start of components not yet started -> Update -> work posted to the
//   main thread, then tasks waiting for frames, delays and predicates -> Tweens hook -> AfterUpdates
//   hooks -> Layout hook -> Render hook -> end of frame (end-of-frame waits, then the objects
//   destroyed during the frame are removed).
// Application events (pause, focus, quit) are delivered between frames: at once when requested on the
// main thread outside a frame, otherwise right after the frame in progress (or, from another thread,
// before the next one). Components hear them first, then the plain listeners.
class FrameLoop {
public:
    // Headless: a manual clock that tests step (GetManualClock).
    FrameLoop();
    explicit FrameLoop(std::unique_ptr<IClock> clock);
    // Destroys the scenes (their objects hear OnDisable and OnDestroy), stops the worker pool, and
    // destroys every coroutine still waiting on the loop without resuming it.
    ~FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // The loop that exists now; throws when there is none.
    static FrameLoop& Current();
    static FrameLoop* TryCurrent();
    // True on the thread that runs the current loop.
    static bool IsMainThread();
    // Thread-safe: `work` runs on the main thread at the next update phase. False (and `work` dropped)
    // when there is no loop.
    static bool PostToMainThread(std::function<void()> work);
    // The same for a suspended coroutine; without a loop its frame is destroyed.
    static bool PostToMainThread(Detail::OwnedCoroutine coroutine);
    // Runs `work` at once on the main thread, or posts it there from any other thread; a posted one is
    // skipped when `alive` has expired by then. For objects made on a worker thread that must subscribe
    // to main-thread facilities.
    static void RunOnMainThread(std::weak_ptr<const void> alive, std::function<void()> work);

    void RunFrame();
    void RunFrames(int count);
    // Whether the thread pool still has work queued or running (tests wait on it between frames).
    bool WorkersBusy();
    // Runs frames until the predicate holds (checked before the first and after every frame); false
    // when it still does not after `maxFrames` frames.
    bool RunUntil(const std::function<bool()>& predicate, int maxFrames);
    bool IsInFrame() const { return _inFrame; }

    // How long the loop may rest before its next frame, at most `longest`: zero while a wait asks for
    // the next frame, work is queued for the main thread, a worker is busy, the application is quitting
    // or a busy check says so (a tween running, say); else the time until the earliest timed wait is due.
    // A wait on a condition does not keep the loop awake: it is polled at least every `longest`.
    std::chrono::nanoseconds IdleFor(std::chrono::nanoseconds longest);
    // A part of the engine whose work needs frames (the tweens) tells the idle check; the returned id
    // takes the check away again.
    int AddBusyCheck(std::function<bool()> busy);
    void RemoveBusyCheck(int id);

    Time& GetTime() { return *_time; }
    IClock& Clock() { return *_clock; }
    // Throws when the loop runs on another clock.
    ManualClock& GetManualClock();
    SceneManager& Scenes();
    TaskScheduler& Scheduler() { return *_scheduler; }
    // Started on first use; refused once the loop is being destroyed.
    ThreadPool& Pool();
    const std::shared_ptr<MainThreadQueue>& MainQueue() const { return _mainQueue; }

    Event<>& Hook(FramePhase phase);

    // A per-loop part of the engine that lives as long as the loop (the UI system, the audio mixer):
    // made on first use with `T(FrameLoop&)`, destroyed after the scenes, newest first.
    template <class T>
    T& Extension() {
        auto it = _extensionIndex.find(std::type_index(typeid(T)));
        if (it != _extensionIndex.end()) return *static_cast<T*>(_extensions[it->second].get());
        auto made = std::make_shared<T>(*this);
        T& result = *made;
        _extensionIndex.emplace(std::type_index(typeid(T)), _extensions.size());
        _extensions.push_back(std::move(made));
        return result;
    }
    template <class T>
    T* FindExtension() const {
        auto it = _extensionIndex.find(std::type_index(typeid(T)));
        return it == _extensionIndex.end() ? nullptr : static_cast<T*>(_extensions[it->second].get());
    }

    void RequestApplicationPause(bool paused);
    void RequestApplicationFocus(bool focused);
    // Delivered once; later requests are ignored. Frames can still be run afterwards.
    void RequestQuit();
    bool IsPaused() const { return _paused; }
    bool HasFocus() const { return _focused; }
    bool IsQuitting() const { return _quitting; }
    Event<bool>& OnApplicationPause() { return _pauseListeners; }
    Event<bool>& OnApplicationFocus() { return _focusListeners; }
    Event<>& OnApplicationQuit() { return _quitListeners; }

private:
    enum class AppEventKind { Pause, Focus, Quit };
    struct AppEvent {
        AppEventKind kind;
        bool value;
    };
    void RequestEvent(AppEvent event);
    void DeliverApplicationEvents();
    void RunHook(FramePhase phase);

    std::unique_ptr<IClock> _clock;
    std::unique_ptr<Time> _time;
    std::unique_ptr<TaskScheduler> _scheduler;
    std::shared_ptr<MainThreadQueue> _mainQueue;
    std::unique_ptr<SceneManager> _scenes;
    std::mutex _poolMutex;
    std::unique_ptr<ThreadPool> _pool;
    bool _poolClosed = false;
    Event<> _hooks[5];
    // Before the extensions, which take their checks away as they go.
    std::vector<std::pair<int, std::function<bool()>>> _busyChecks;
    int _nextBusyCheck = 1;
    std::vector<std::shared_ptr<void>> _extensions;
    std::unordered_map<std::type_index, std::size_t> _extensionIndex;

    std::mutex _eventMutex;
    std::deque<AppEvent> _pendingEvents;
    bool _delivering = false;
    bool _inFrame = false;
    bool _paused = false;
    bool _focused = true;
    bool _quitting = false;
    Event<bool> _pauseListeners;
    Event<bool> _focusListeners;
    Event<> _quitListeners;
};

}  // namespace Runtime
