#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/core/Subscription.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/tween/Tween.h"
#include "runtime/tween/TweenPool.h"
#include "runtime/tween/TweenRecord.h"
#include "runtime/tween/TweenValue.h"

namespace Runtime {

class FrameLoop;

// The tweens of one frame loop (a FrameLoop extension): it makes them from a pool of records and moves
// them once a frame in the tween phase, after the updates and the tasks, in the order they were made.
// Each follows the scaled time (unless told to ignore the time scale) from the frame it was made in.
//
// Callbacks may do anything, this tween engine included: kill their own tween, kill all, make new
// tweens (which first move in the same phase), destroy targets. A tween whose target or owner is
// destroyed is killed quietly before it would next write: no callback of it runs again. Waits end in
// the tween phase. Main thread only.
class TweenManager {
public:
    explicit TweenManager(FrameLoop& loop);
    // Frees every tween without callbacks; waits still pending are abandoned (their waiting coroutines
    // are destroyed, as the frame loop does with every wait it drops).
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The tween engine of the current frame loop (made on first use).
    static TweenManager& Current();
    // Null when there is no loop or it has no tweens yet.
    static TweenManager* TryCurrent();

    // A tween of a value read and written through `access`; `target` is what it writes to (or null).
    // The duration is logged and taken as 0 when it is not a number, negative or infinite.
    template <class T, class Access>
    Tween CreateValueTween(const Object* target, Access access, T endValue, double duration) {
        return Emplace<Detail::ValueTween<T, Access>>(target, duration, std::move(access), endValue);
    }
    template <class T, class Access>
        requires Detail::Wiggles<T>
    Tween CreateWiggle(const Object* target, Access access, T amount, Detail::WiggleKind kind, PunchOptions punch,
                       ShakeOptions shake, double duration) {
        if (shake.seed == 0) shake.seed = NextShakeSeed();
        const int segments = Detail::ShakeSegments(static_cast<float>(duration), shake.vibrato);
        Tween made = Emplace<Detail::ValueTween<T, Access>>(target, duration, std::move(access), amount, kind, punch,
                                                            shake, segments);
        made.SetEase(Ease::Linear);
        return made;
    }
    Sequence CreateSequence();
    // `callback` runs once `seconds` have passed (scaled or unscaled time); killed quietly when `owner`
    // (if any) is destroyed first.
    Tween CreateDelayedCall(double seconds, std::function<void()> callback, bool unscaled, const Object* owner);

    // Each returns how many tweens it killed; nested tweens count too. With `complete` they first jump
    // to their end (a nested tween is only killed, its sequence goes on without it).
    int Kill(const Object& target, bool complete = false);
    int KillByOwner(const Object& owner, bool complete = false);
    int KillById(std::int64_t id, bool complete = false);
    int KillById(std::string_view id, bool complete = false);
    int KillAll(bool complete = false);

    // Tweens and sequences not killed, nested ones included.
    std::size_t ActiveCount() const { return _inUse; }
    // Records made so far, in use or waiting for reuse.
    std::size_t PoolSize() const { return _pool->Count(); }
    std::uint64_t NextShakeSeed();

private:
    friend class Detail::TweenHandle;
    friend class Tween;
    friend class Sequence;

    struct ActiveEntry {
        std::uint32_t index;
        std::uint32_t generation;
    };
    struct Resolution {
        TaskCompletionSource<TweenEnd> source;
        TweenEnd end;
    };
    // Callbacks and frees: records are freed only when nothing of the engine is on the stack.
    class Busy {
    public:
        explicit Busy(TweenManager& manager) : _manager(manager) { ++_manager._depth; }
        ~Busy();
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        TweenManager& _manager;
    };

    template <class V, class... Args>
    Tween Emplace(const Object* target, double duration, Args&&... args) {
        static_assert(sizeof(V) <= Detail::TweenRecord::ValueStorage, "Tween value too large for a record");
        static_assert(alignof(V) <= alignof(std::max_align_t), "Tween value over-aligned");
        Detail::TweenRecord& record = NewRecord(Detail::TweenKind::Tweener, target, duration);
        record.value = ::new (static_cast<void*>(record.storage)) V(std::forward<Args>(args)...);
        return MakeTween(record);
    }
    Detail::TweenRecord& NewRecord(Detail::TweenKind kind, const Object* target, double duration);
    Tween MakeTween(const Detail::TweenRecord& record);

    void Tick();
    void Advance(Detail::TweenRecord& r, double dt);
    void Start(Detail::TweenRecord& r);
    // Moves forward by `dt`; `toEnd` goes all the way to the end of the last loop.
    void AdvanceBy(Detail::TweenRecord& r, double dt, bool fire, bool toEnd = false);
    void AdvanceTweener(Detail::TweenRecord& r, double dt, bool fire, bool toEnd);
    void AdvanceSequence(Detail::TweenRecord& r, double dt, bool fire, bool toEnd);
    void ApplyTweener(Detail::TweenRecord& r);
    // To a time in all loops, forward (as AdvanceBy) or back (without the callbacks of the way back
    // except a sequence's own).
    void GotoPosition(Detail::TweenRecord& r, double t, bool fire);
    // Back to the start of the first loop (`self`), or only its nested tweens back to theirs.
    void Rewind(Detail::TweenRecord& r, bool self);
    void SequenceRenderLoop(Detail::TweenRecord& r, double loopTime, bool fire);
    void SequenceMoveTo(Detail::TweenRecord& r, double target, bool fire);
    void DriveChild(Detail::TweenRecord& sequence, std::size_t item, double target, bool forward, bool fire);
    void FinishCompletion(Detail::TweenRecord& r);
    void KillRecord(Detail::TweenRecord& r, bool fireOnKill);
    void KillQuietly(Detail::TweenRecord& r) { KillRecord(r, false); }
    template <class Match>
    int KillWhere(Match match, bool complete);
    bool Invoke(Detail::TweenRecord& r, std::function<void()> Detail::TweenRecord::*slot);
    void InvokeItem(Detail::TweenRecord& r, std::size_t item);
    static bool Same(const Detail::TweenRecord& r, std::uint32_t epoch) { return r.inUse && r.epoch == epoch; }
    static double FullDuration(const Detail::TweenRecord& r);
    static double Position(const Detail::TweenRecord& r);
    void Resolve(Detail::TweenRecord& r, TweenEnd end);
    void ResolveWaits();
    void FreePending();
    void Compact();

    // For the handles.
    void Play(Detail::TweenRecord& r);
    void Restart(Detail::TweenRecord& r, bool includeDelay);
    void Complete(Detail::TweenRecord& r);
    void Kill(Detail::TweenRecord& r, bool complete);
    void Goto(Detail::TweenRecord& r, double time, bool andPlay);
    // Before a jump in time (Complete, Goto): false when a target or owner died and the tween was killed.
    bool PrepareJump(Detail::TweenRecord& r);
    Task<TweenEnd> CompletionTask(Detail::TweenRecord& r);
    bool RefuseNested(const Detail::TweenRecord& r, const char* operation) const;
    void AddToSequence(Detail::TweenRecord& sequence, double atTime, const Detail::TweenHandle& child, bool join,
                       bool atEnd);
    void AddSequenceCallback(Detail::TweenRecord& sequence, double atTime, std::function<void()> callback, bool atEnd);
    void AddSequenceInterval(Detail::TweenRecord& sequence, double seconds, bool prepend);
    bool RefuseStartedSequence(const Detail::TweenRecord& sequence, const char* operation) const;

    FrameLoop& _loop;
    std::shared_ptr<Detail::TweenPool> _pool;
    std::vector<ActiveEntry> _active;
    std::vector<std::uint32_t> _pendingFree;
    std::vector<Resolution> _resolutions;
    std::size_t _inUse = 0;
    std::size_t _staleEntries = 0;
    int _depth = 0;
    bool _freeing = false;
    bool _resolving = false;
    std::uint64_t _shakeSeed = 0;
    Subscription _hook;
    int _busyCheck = 0;
};

}  // namespace Runtime
