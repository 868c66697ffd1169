#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "runtime/core/CancellationToken.h"
#include "runtime/core/Task.h"
#include "runtime/tween/Ease.h"
#include "runtime/tween/TweenTypes.h"

namespace Runtime {

class AnimationCurve;
class Object;
class Sequence;
class Tween;
class TweenManager;

namespace Detail {

class TweenPool;
struct TweenRecord;

// What tweens and sequences have in common, as seen through a handle. A handle is a small value that
// refers to its tween without owning it: once the tween is killed (or completed and killed, or its
// target destroyed) every operation on the handle is a no-op and every query answers "inactive", even
// after the tween engine itself is gone. Main thread only.
class TweenHandle {
public:
    TweenHandle() = default;

    // Not killed: playing, paused, waiting for its delay, or completed and kept.
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    // Part of a sequence, which then controls it.
    bool IsNested() const;

    // One loop, or all of them (infinity for infinite loops); the delay is not included. 0 once
    // inactive. A speed-based tween knows its duration only once it started.
    double Duration(bool includeLoops = true) const;
    // Time played since the start (not counting the delay): within the current loop or in all.
    double Elapsed(bool includeLoops = true) const;
    std::int64_t CompletedLoops() const;

    void Play() const;
    void Pause() const;
    void TogglePause() const;
    // From the start again (its delay too unless told otherwise), playing.
    void Restart(bool includeDelay = true) const;
    // Jumps to the end: callbacks of what it passes on the way fire, then OnComplete, and it is killed
    // unless auto-kill was turned off. Nothing happens with infinite loops, which have no end.
    void Complete() const;
    // Killed at once: OnKill fires and waits end with TweenEnd::Killed. With `complete`, it first
    // jumps to the end as Complete does. Killing an inactive tween does nothing.
    void Kill(bool complete = false) const;
    // To `time` (in all loops, not counting the delay) without the callbacks of the way; reaching the
    // end completes it. It then plays or stays paused there.
    void Goto(double time, bool andPlay = false) const;

    // Ends when the tween completes or is killed, telling which; at once (Killed) for an inactive
    // handle. A cancelled token ends the wait cancelled (the awaiter sees OperationCanceledError) and,
    // with WaitCancel::KillTween, kills the tween too. Waiters go on on the main thread: at the tween
    // phase in which it ended, or at the update phase after a cancellation.
    Task<TweenEnd> Wait(CancellationToken token = {}, WaitCancel onCancel = WaitCancel::KillTween) const;
    auto operator co_await() const { return Wait().operator co_await(); }

    friend bool operator==(const TweenHandle& a, const TweenHandle& b) {
        return a._pool == b._pool && a._index == b._index && a._generation == b._generation;
    }

protected:
    friend class Runtime::TweenManager;
    friend class Runtime::Sequence;

    TweenHandle(std::shared_ptr<TweenPool> pool, const TweenRecord& record);

    // The record while the tween is active. A tween whose target or owner was destroyed is killed
    // (quietly) here rather than reported active.
    TweenRecord* Resolve() const;
    TweenManager* Manager() const;
    // The same tween under another handle type.
    template <class Handle>
    Handle As() const {
        Handle other;
        static_cast<TweenHandle&>(other) = *this;
        return other;
    }

    void DoSetEase(const EaseSettings& ease) const;
    void DoSetEaseCurve(std::shared_ptr<const AnimationCurve> curve) const;
    void DoSetDelay(double seconds) const;
    void DoSetLoops(int loops, LoopType type) const;
    void DoSetIgnoreTimeScale(bool unscaled) const;
    void DoSetTimeScale(float scale) const;
    void DoSetAutoKill(bool autoKill) const;
    void DoSetId(std::int64_t id) const;
    void DoSetId(std::string id) const;
    void DoSetTarget(const Object& target) const;
    void DoSetOwner(const Object& owner) const;
    void DoSetCallback(int which, std::function<void()> callback) const;

    std::shared_ptr<TweenPool> _pool;
    std::uint32_t _index = 0;
    std::uint32_t _generation = 0;
};

// The settings, as chained calls that return the handle itself.
template <class Self>
class TweenOptions : public TweenHandle {
public:
    // The default is OutQuad for tweens and Linear for sequences (a sequence's ease bends its whole
    // timeline). A NaN parameter means the ease's default overshoot, amplitude or period.
    Self& SetEase(Ease ease, float overshootOrAmplitude = std::numeric_limits<float>::quiet_NaN(),
                  float period = std::numeric_limits<float>::quiet_NaN()) {
        DoSetEase(EaseSettings{ease, overshootOrAmplitude, period, nullptr});
        return Me();
    }
    // A curve without keys is logged and eases linearly.
    Self& SetEase(std::shared_ptr<const AnimationCurve> curve) {
        DoSetEaseCurve(std::move(curve));
        return Me();
    }
    // Seconds before it starts (in the time it follows). Not a number or negative: logged, no delay.
    Self& SetDelay(double seconds) {
        DoSetDelay(seconds);
        return Me();
    }
    // How many times it plays: 1 by default, -1 for ever. Other negative counts are logged and play
    // once; 0 plays once.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        DoSetLoops(loops, type);
        return Me();
    }
    // Follows real time, not the time scale (a paused game still animates its menus).
    Self& SetIgnoreTimeScale(bool unscaled = true) {
        DoSetIgnoreTimeScale(unscaled);
        return Me();
    }
    // Its own speed on top of the time it follows.
    Self& SetTimeScale(float scale) {
        DoSetTimeScale(scale);
        return Me();
    }
    // On by default: a completed tween is killed. Off, it stays (to be restarted) until killed.
    Self& SetAutoKill(bool autoKill) {
        DoSetAutoKill(autoKill);
        return Me();
    }
    Self& SetId(std::int64_t id) {
        DoSetId(id);
        return Me();
    }
    Self& SetId(std::string id) {
        DoSetId(std::move(id));
        return Me();
    }
    Self& SetId(const char* id) {
        DoSetId(std::string(id));
        return Me();
    }
    // What it animates, for killing by target (shortcut tweens set it themselves). When the target is
    // destroyed the tween is killed quietly: nothing of it runs again, no callback either.
    Self& SetTarget(const Object& target) {
        DoSetTarget(target);
        return Me();
    }
    // What it belongs to: killed quietly when the owner is destroyed, and killed by KillByOwner.
    Self& SetOwner(const Object& owner) {
        DoSetOwner(owner);
        return Me();
    }
    // Once, when it first starts playing after its delay.
    Self& OnStart(std::function<void()> callback) {
        DoSetCallback(0, std::move(callback));
        return Me();
    }
    // After every update that moved it.
    Self& OnUpdate(std::function<void()> callback) {
        DoSetCallback(1, std::move(callback));
        return Me();
    }
    // At the end of every loop, the last one included.
    Self& OnStepComplete(std::function<void()> callback) {
        DoSetCallback(2, std::move(callback));
        return Me();
    }
    Self& OnComplete(std::function<void()> callback) {
        DoSetCallback(3, std::move(callback));
        return Me();
    }
    // When it is killed in any way but by the destruction of its target or owner (completed tweens are
    // killed too, after OnComplete).
    Self& OnKill(std::function<void()> callback) {
        DoSetCallback(4, std::move(callback));
        return Me();
    }

protected:
    TweenOptions() = default;
    TweenOptions(std::shared_ptr<TweenPool> pool, const TweenRecord& record) : TweenHandle(std::move(pool), record) {}

private:
    Self& Me() { return static_cast<Self&>(*this); }
};

}  // namespace Detail

// A tween: one value moving from its start to its end over a duration, eased. Its start value is read
// when it starts (after its delay), so a tween can be made before what it moves is in place.
class Tween final : public Detail::TweenOptions<Tween> {
public:
    Tween() = default;

    // Starts at the given value (or, relative, the current value plus it) and goes to the current
    // value, which is read now; the start is written at once.
    Tween& From(bool relative = false);
    // The end is the start plus the given value (a rotation by +720 turns twice).
    Tween& SetRelative(bool relative = true);
    // The duration given was a speed, in units a second: the duration is the distance over it, known
    // when the tween starts. Not for nested tweens.
    Tween& SetSpeedBased(bool speedBased = true);

private:
    friend class TweenManager;
    friend class Sequence;
    Tween(std::shared_ptr<Detail::TweenPool> pool, const Detail::TweenRecord& record)
        : TweenOptions(std::move(pool), record) {}
};

// A timeline of tweens, callbacks and intervals, played as one. Built before it first plays (it is
// fixed from then on): Append puts a tween at the end, Join alongside the one appended or inserted last,
// Insert at a given moment. A nested tween or sequence belongs to it from then on: the sequence plays,
// loops, eases and kills it (a nested tween's OnKill does not fire then; its waits end as Killed unless
// it completed), and handles of nested tweens refuse to control them (killing one is allowed and leaves
// a gap). Callbacks fire when the sequence's time passes them, backwards too in a yoyo loop.
//
// Start values: a nested tween reads its start value when the sequence first reaches it, from the
// state the object is in at that moment, not when the sequence is built. So a chain of moves on the
// same property goes on from where the previous one ended; a relative tween is relative to that moment.
// Later loops of the sequence replay the same values. From tweens are the exception: they set their
// start value when From is called.
class Sequence final : public Detail::TweenOptions<Sequence> {
public:
    Sequence() = default;

    Sequence& Append(const Detail::TweenHandle& tween);
    Sequence& Join(const Detail::TweenHandle& tween);
    Sequence& Insert(double atTime, const Detail::TweenHandle& tween);
    Sequence& AppendInterval(double seconds);
    // Moves everything already in it later by the interval.
    Sequence& PrependInterval(double seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(double atTime, std::function<void()> callback);

    operator Tween() const;  // NOLINT: a sequence is a tween wherever one is asked for

private:
    friend class TweenManager;
    Sequence(std::shared_ptr<Detail::TweenPool> pool, const Detail::TweenRecord& record)
        : TweenOptions(std::move(pool), record) {}
};

}  // namespace Runtime
