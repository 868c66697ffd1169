/*
 * Advances tweens and sequences once per frame and runs their callbacks, built so that a callback
 * may kill, restart or create tweens in the middle of a pass. Tick walks the active list and
 * passes each top-level record through Advance and AdvanceBy, where a plain tween writes its value
 * and a sequence moves a playhead that drives its nested tweens. Killing only marks and queues a
 * record; the end of the outermost Busy scope frees it, so references further up the stack stay
 * readable. A change of a record's epoch or its inUse flag tells code that resumes after a
 * callback to stop. Finished waits are queued as well and resolved after the pass.
 */
#include "runtime/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "runtime/core/Diagnostics.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Time.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"

namespace Runtime {

using Detail::SequenceItem;
using Detail::TweenKind;
using Detail::TweenRecord;

namespace {

// A tween far shorter than a frame still ends every loop it passes through; past this many in one
// update its step callbacks stop for that update (its position stays exact).
constexpr std::int64_t MaxLoopsPerUpdate = 1000;

constexpr double Seconds(std::chrono::nanoseconds ns) { return static_cast<double>(ns.count()) / 1e9; }

// Frame times add up with rounding errors (sixty frames of a sixtieth may come to a hair under a
// second): moments closer than this count as reached, so a tween ends in the frame it should.
constexpr double TimeEpsilon = 1e-6;
// The tolerance shrinks with the tween so that it stays far below one loop: a duration of 1 gives
// 0.000001, a duration of 0.0001 gives 0.0000001.
double Slack(double duration) { return std::min(TimeEpsilon, duration * 1e-3); }

}  // namespace

namespace Detail {

// Names a tween for log messages by the first thing available: string id, then number, then the
// name of its target.
std::string DescribeTween(const TweenRecord& r) {
    const std::string kind = r.kind == TweenKind::Sequence ? "sequence" : "tween";
    if (!r.stringId.empty()) return "The " + kind + " '" + r.stringId + "'";
    if (r.hasIntId) return "The " + kind + " " + std::to_string(r.intId);
    // The target pointer may outlive its object, so the links are checked before the casts read
    // through it.
    if (r.target && r.LinksAlive()) {
        if (const auto* object = dynamic_cast<const GameObject*>(r.target))
            return "A " + kind + " of '" + object->Name() + "'";
        if (const auto* component = dynamic_cast<const Component*>(r.target))
            return "A " + kind + " of '" + component->Name() + "'";
    }
    return "A " + kind;
}

}  // namespace Detail

using Detail::DescribeTween;

// Scopes nest, since callbacks call back into the engine. Only the outermost one brings the depth
// to 0 and frees the queued records.
TweenManager::Busy::~Busy() {
    if (--_manager._depth == 0) _manager.FreePending();
}

TweenManager::TweenManager(FrameLoop& loop) : _loop(loop), _pool(std::make_shared<Detail::TweenPool>()) {
    // Handles are made with the shared pool, so the way back to the manager lives in the pool and
    // is cleared when the manager goes.
    _pool->manager = this;
    _hook = loop.Hook(FramePhase::Tweens).Subscribe([this] { Tick(); });
    // A tween in its delay draws nothing new yet still needs its frames.
    _busyCheck = loop.AddBusyCheck([this] { return _inUse > 0; });
}

TweenManager::~TweenManager() {
    _hook.Unsubscribe();
    _loop.RemoveBusyCheck(_busyCheck);
    _pool->manager = nullptr;
    // Freeing destroys stored callbacks and values, and their destructors may call back in here.
    // The raised depth and the flag keep FreePending from running underneath FreeAll.
    ++_depth;
    _freeing = true;
    _pool->FreeAll();
    _pendingFree.clear();
    // Dropping the completion sources abandons the waits.
    auto resolutions = std::move(_resolutions);
    // Cleared from a local, so whatever the dropped waits destroy cannot touch a member vector
    // that is in the middle of being cleared.
    resolutions.clear();
}

TweenManager& TweenManager::Current() { return FrameLoop::Current().Extension<TweenManager>(); }

TweenManager* TweenManager::TryCurrent() {
    FrameLoop* loop = FrameLoop::TryCurrent();
    return loop ? loop->FindExtension<TweenManager>() : nullptr;
}

// Seeds come from a counter, so a manager that makes its shakes in the same order hands out the
// same seeds.
std::uint64_t TweenManager::NextShakeSeed() {
    ++_shakeSeed;
    return 0x5EED0000ull + _shakeSeed * 0x9E3779B1ull;
}

// --- Making tweens ---

TweenRecord& TweenManager::NewRecord(TweenKind kind, const Object* target, double duration) {
    // Dropping dead entries when the list is full can save it from growing. It must not happen
    // while the engine is running, because the passes over the list go by index and compaction
    // shifts the entries.
    if (_depth == 0 && _staleEntries > 0 && _active.size() == _active.capacity()) Compact();
    TweenRecord& r = _pool->Allocate();
    r.kind = kind;
    if (target) {
        r.target = target;
        r.targetLife = target->Life();
    }
    // Checked after the target is stored, so that the message can name it.
    if (!std::isfinite(duration) || duration < 0) {
        PlatformLog::Error(DescribeTween(r) + " was given the duration " + std::to_string(duration) +
                           "; it takes no time instead");
        duration = 0;
    }
    r.duration = duration;
    if (kind == TweenKind::Sequence) {
        r.ease = EaseSettings::Of(Ease::Linear);
        if (!r.sequence) r.sequence = std::make_unique<Detail::SequenceData>();
    }
    ++_inUse;
    // The generation goes in with the index, so a pass can tell this tween from a later one that
    // reuses the same record.
    _active.push_back({r.index, r.generation});
    return r;
}

// The handle is made before the links are checked, so the caller gets one even when the tween is
// killed at once. The Busy scope then frees the record if no other scope is open.
Tween TweenManager::MakeTween(const TweenRecord& record) {
    Tween made(_pool, record);
    if (!record.LinksAlive()) {
        PlatformLog::Error(DescribeTween(record) + " was made for a destroyed object; it is not played");
        Busy busy(*this);
        KillQuietly(_pool->At(record.index));
    }
    return made;
}

Sequence TweenManager::CreateSequence() {
    TweenRecord& r = NewRecord(TweenKind::Sequence, nullptr, 0);
    return Sequence(_pool, r);
}

// A delayed call is a tween without a value: its duration is the wait and its onComplete is the
// callback. A duration that NewRecord refuses becomes 0, so the call then runs on the tween's
// first advance.
Tween TweenManager::CreateDelayedCall(double seconds, std::function<void()> callback, bool unscaled,
                                      const Object* owner) {
    Tween made = Emplace<Detail::NoTweenValue>(nullptr, seconds);
    if (TweenRecord* r = made.Resolve()) {
        r->ease = EaseSettings::Of(Ease::Linear);
        r->unscaled = unscaled;
        r->onComplete = std::move(callback);
        if (owner) made.SetOwner(*owner);
    }
    return made;
}

// --- The frame ---

void TweenManager::Tick() {
    {
        // Held for the whole pass, so a record killed by a callback stays readable until the block
        // closes.
        Busy busy(*this);
        const Time& time = _loop.GetTime();
        const double scaled = Seconds(time.ScaledDelta());
        const double unscaled = Seconds(time.UnscaledDelta());
        // By index: callbacks may add tweens (moved in this same pass) while it runs.
        for (std::size_t i = 0; i < _active.size(); ++i) {
            // Copied, because a callback that makes a tween may reallocate the list.
            const ActiveEntry entry = _active[i];
            TweenRecord& r = _pool->At(entry.index);
            // Skips killed records, records reused by another tween, and nested tweens, which
            // their sequence moves through DriveChild.
            if (!r.inUse || r.generation != entry.generation || r.IsNested()) continue;
            // Paused and completed tweens too: nothing keeps a tween of a destroyed object alive.
            if (!r.LinksAlive()) {
                KillQuietly(r);
                continue;
            }
            if (!r.playing || r.complete) continue;
            // Invoke catches what the tween's callbacks throw, so this is for the rest, such as
            // reading or writing the value. One failing tween must not stop the others.
            try {
                Advance(r, r.unscaled ? unscaled : scaled);
            } catch (...) {
                PlatformLog::Error(DescribeTween(r) + " failed and is killed: " +
                                   Diagnostics::DescribeException(std::current_exception()));
                KillQuietly(r);
            }
        }
        // Only after the loop, since compaction moves entries to lower indices.
        if (_staleEntries > 0) Compact();
    }
    // Runs once the Busy scope has closed, so waiters continue outside the pass, with the killed
    // records already freed.
    ResolveWaits();
}

// Time beyond the delay is not lost: with 0.3 left of the delay and a step of 0.5, the tween
// itself moves by 0.2. The tween's time scale applies to its delay too.
void TweenManager::Advance(TweenRecord& r, double dt) {
    dt *= r.timeScale;
    if (r.delayLeft > 0) {
        // A step that falls short by less than the epsilon also ends the delay. It leaves a tiny
        // negative remainder, which the advance functions raise to 0.
        if (dt < r.delayLeft - TimeEpsilon) {
            r.delayLeft -= dt;
            return;
        }
        dt -= r.delayLeft;
        r.delayLeft = 0;
    }
    // Started only once the delay is over, so the start value is the one the target has at that
    // moment, not when the tween was made.
    if (!r.started) Start(r);
    AdvanceBy(r, dt, true);
}

void TweenManager::Start(TweenRecord& r) {
    r.started = true;
    if (r.kind == TweenKind::Tweener) {
        r.value->Capture(r.relative);
        if (r.speedBased) {
            const double speed = r.duration;
            const double distance = r.value->Distance();
            // Until now the duration field held a speed: a distance of 10 at speed 4 becomes 2.5
            // seconds. A speed of 0 or a quotient that is not finite gives 0, and clearing the
            // flag keeps the conversion from running twice.
            r.duration = speed > 0 && std::isfinite(distance) && std::isfinite(distance / speed) ? distance / speed : 0;
            r.speedBased = false;
        }
    }
    // Follows the speed conversion, which can itself produce a duration of 0.
    if (r.duration <= 0 && r.InfiniteLoops()) {
        PlatformLog::Error(DescribeTween(r) + " takes no time and cannot loop for ever; it plays once");
        r.loops = 1;
    }
}

// onStart runs before the first move that fires callbacks. A silent move leaves startFired unset,
// so a later firing one still runs it.
void TweenManager::AdvanceBy(TweenRecord& r, double dt, bool fire, bool toEnd) {
    if (r.complete) return;
    if (fire && !r.startFired) {
        r.startFired = true;
        // Restart, Complete and Goto raise the epoch. If a callback used one of them, the rest of
        // this update belongs to an outdated position and must not overwrite the new one; the same
        // check follows callbacks throughout the engine.
        const std::uint32_t epoch = r.epoch;
        if (!Invoke(r, &TweenRecord::onStart) || !Same(r, epoch)) return;
    }
    if (r.kind == TweenKind::Tweener) {
        AdvanceTweener(r, dt, fire, toEnd);
    } else {
        AdvanceSequence(r, dt, fire, toEnd);
    }
}

// Settles the new position completely before any callback runs. With a duration of 2, three loops
// and a loop time of 1.5, a step of 1 gives 2.5: one loop is passed and the next stands at 0.5.
void TweenManager::AdvanceTweener(TweenRecord& r, double dt, bool fire, bool toEnd) {
    const double d = r.duration;
    std::int64_t crossed = 0;
    if (d <= 0 || toEnd) {
        // A tween that takes no time reports a single step however many loops it has; a jump to
        // the end reports every loop still left.
        crossed = d <= 0 ? 1 : r.FiniteLoops() - r.loopsDone;
        r.complete = true;
        r.loopsDone = r.FiniteLoops();
        r.loopTime = d;
    } else {
        double time = r.loopTime + std::max(0.0, dt);
        if (time >= d - Slack(d)) {
            // The slack counts a loop as passed when rounding leaves the time a hair short: with a
            // duration of 1, a time of 1.9999995 passes two loops.
            const double passed = std::floor((time + Slack(d)) / d);
            const double left = r.InfiniteLoops() ? std::numeric_limits<double>::infinity()
                                                  : static_cast<double>(r.loops - r.loopsDone);
            if (passed >= left) {
                crossed = r.loops - r.loopsDone;
                r.complete = true;
                r.loopsDone = r.loops;
                time = d;
            } else {
                crossed = static_cast<std::int64_t>(passed);
                r.loopsDone += crossed;
                // Because of the slack, the loops passed can add up to slightly more than the
                // time, so the remainder may be a hair below 0.
                time = std::max(0.0, time - passed * d);
                if (time >= d) time = 0;
            }
        }
        r.loopTime = time;
    }
    // Checked again right before the write: onStart may have destroyed the target since the check
    // in Tick.
    if (!r.LinksAlive()) {
        KillQuietly(r);
        return;
    }
    ApplyTweener(r);
    if (!fire) return;
    const std::uint32_t epoch = r.epoch;
    if (!Invoke(r, &TweenRecord::onUpdate) || !Same(r, epoch)) return;
    const std::int64_t steps = std::min(crossed, MaxLoopsPerUpdate);
    for (std::int64_t i = 0; i < steps; ++i)
        if (!Invoke(r, &TweenRecord::onStepComplete) || !Same(r, epoch)) return;
    // Completion comes last, after onUpdate and the step callbacks, because it may kill the tween.
    if (r.complete) FinishCompletion(r);
}

// Turns the position into an eased value. A completed tween counts one loop more than the index of
// its last one, hence the minus one: a yoyo of two loops ends in loop 1, which is odd, so progress
// 1 flips to 0 and it rests at its start value. The flip precedes the ease, so the way back
// retraces the same curve.
void TweenManager::ApplyTweener(TweenRecord& r) {
    const double d = r.duration;
    const std::int64_t loop = r.complete ? r.FiniteLoops() - 1 : r.loopsDone;
    double p = r.complete ? 1.0 : (d > 0 ? r.loopTime / d : 0.0);
    if (r.loopType == LoopType::Yoyo && (loop & 1) != 0) p = 1 - p;
    const float eased = r.ease.Evaluate(static_cast<float>(p));
    r.value->Apply(eased, r.loopType == LoopType::Incremental ? loop : 0);
}

// Plays each finished loop to its end, then puts the remaining time into the current loop. With a
// duration of 2, a loop time of 1.5 and a step of 3, the time is 4.5: two loops are finished and
// the third is drawn at 0.5, if there is a third.
void TweenManager::AdvanceSequence(TweenRecord& r, double dt, bool fire, bool toEnd) {
    const double d = r.duration;
    const std::uint32_t epoch = r.epoch;
    if (d <= 0) {
        // Without a length there is nothing to loop over, so one move to 0 stands for all loops.
        SequenceMoveTo(r, 0, fire);
        if (!Same(r, epoch)) return;
        r.complete = true;
        r.loopsDone = r.FiniteLoops();
        r.loopTime = 0;
        if (!fire) return;
        if (!Invoke(r, &TweenRecord::onUpdate) || !Same(r, epoch)) return;
        if (!Invoke(r, &TweenRecord::onStepComplete) || !Same(r, epoch)) return;
        FinishCompletion(r);
        return;
    }
    double time = r.loopTime + std::max(0.0, dt);
    std::int64_t loopsThisUpdate = 0;
    // Loop by loop, so that every loop's callbacks and nested tweens play through.
    while (time >= d - Slack(d) || (toEnd && !r.complete)) {
        // Drawn before loopsDone goes up, because a yoyo takes its direction from whether that
        // count is odd.
        SequenceRenderLoop(r, d, fire);
        if (!Same(r, epoch)) return;
        time = std::max(0.0, time - d);
        ++r.loopsDone;
        const bool last = !r.InfiniteLoops() && r.loopsDone >= r.loops;
        if (last) {
            r.complete = true;
            r.loopsDone = r.loops;
            // Time beyond the last loop is dropped.
            time = d;
        } else if (r.loopType != LoopType::Yoyo) {
            // The next loop runs forward again, so the nested tweens go back to their starts and
            // the playhead to before 0. A yoyo needs neither, as its next loop moves the playhead
            // back from where it is.
            Rewind(r, false);
            if (!Same(r, epoch)) return;
        }
        if (fire && (!Invoke(r, &TweenRecord::onStepComplete) || !Same(r, epoch))) return;
        if (last) break;
        if (++loopsThisUpdate >= MaxLoopsPerUpdate) {
            // Whole loops beyond that are skipped rather than played through.
            const double left = r.InfiniteLoops() ? std::numeric_limits<double>::infinity()
                                                  : static_cast<double>(r.loops - r.loopsDone - 1);
            // Stops one short of the last loop, so that one is still played through and completes
            // the sequence. A jump to the end of 5000 loops plays 1000, skips 3999 and plays the
            // last.
            const double skip = toEnd ? left : std::min(std::floor((time + Slack(d)) / d), left);
            r.loopsDone += static_cast<std::int64_t>(skip);
            if (!toEnd) time -= skip * d;
            loopsThisUpdate = 0;
        }
    }
    r.loopTime = time;
    if (!r.complete) {
        SequenceRenderLoop(r, time, fire);
        if (!Same(r, epoch)) return;
    }
    if (!fire) return;
    if (!Invoke(r, &TweenRecord::onUpdate) || !Same(r, epoch)) return;
    if (r.complete) FinishCompletion(r);
}

// Maps a time within the loop to a playhead position. With a duration of 4 and linear ease, a yoyo
// in its second loop at loop time 1 has progress 0.25, flipped to 0.75, which puts the playhead at
// 3.
void TweenManager::SequenceRenderLoop(TweenRecord& r, double loopTime, bool fire) {
    const double d = r.duration;
    double p = d > 0 ? loopTime / d : 1.0;
    if (r.loopType == LoopType::Yoyo && (r.loopsDone & 1) != 0) p = 1 - p;
    SequenceMoveTo(r, static_cast<double>(r.ease.Evaluate(static_cast<float>(p))) * d, fire);
}

void TweenManager::SequenceMoveTo(TweenRecord& r, double target, bool fire) {
    Detail::SequenceData& s = *r.sequence;
    const double from = s.playhead;
    // Stored before any item runs: a callback that restarts the sequence sets the playhead itself,
    // and that must not be overwritten.
    s.playhead = target;
    // Compared a hair ahead, so that a step that lands on an item's moment within rounding reaches it.
    const double fromAhead = from + TimeEpsilon;
    const double targetAhead = target + TimeEpsilon;
    const std::uint32_t epoch = r.epoch;
    // The items do not change once the sequence started, but callbacks may kill it: its record (and
    // so the list) stays until the engine is off the stack, and `Same` tells that it has to stop.
    const std::size_t count = s.items.size();
    if (target >= from) {
        for (std::size_t i = 0; i < count; ++i) {
            const SequenceItem& item = s.items[i];
            if (item.IsCallback()) {
                if (fire && fromAhead < item.position && item.position <= targetAhead) InvokeItem(r, i);
            } else {
                DriveChild(r, i, target, true, fire);
            }
            if (!Same(r, epoch)) return;
        }
    } else {
        // Backwards the items run last to first, so where several move one value the earliest in
        // the list writes last.
        for (std::size_t i = count; i-- > 0;) {
            const SequenceItem& item = s.items[i];
            if (item.IsCallback()) {
                // Forward, a callback runs when the playhead arrives at it; backward, when the
                // playhead leaves or passes it. For one at 1, moving from 0.5 to 1 runs it and 1
                // to 1.5 does not, while 1.5 to 1 does not and 1 to 0.5 does.
                if (fire && targetAhead <= item.position && item.position < fromAhead) InvokeItem(r, i);
            } else {
                DriveChild(r, i, target, false, fire);
            }
            if (!Same(r, epoch)) return;
        }
    }
}

// Converts the sequence's playhead into the nested tween's own time. For an item at 2 with a delay
// of 0.5 and a slot of 1.5, a playhead at 3 gives 1 within the slot and 0.5 in the tween. Past the
// slot the time stays capped, which holds the tween at its end.
void TweenManager::DriveChild(TweenRecord& sequence, std::size_t item, double target, bool forward, bool fire) {
    const SequenceItem& entry = sequence.sequence->items[item];
    TweenRecord* child = _pool->Find(entry.index, entry.generation);
    // A nested tween may have been killed on its own; the sequence plays on without it.
    if (!child) return;
    if (!child->LinksAlive()) {
        KillQuietly(*child);
        return;
    }
    // A moment reached within rounding counts as reached.
    const double local = std::min(target - entry.position, entry.slot);
    // Not reached yet: it stays unstarted, so that its start value is captured when its turn
    // comes. One that has started goes on below and is put back to 0.
    if (local < -TimeEpsilon && !child->started) return;
    double t = local - child->delay;
    if (t < 0) {
        if (t < -TimeEpsilon && !child->started) return;
        t = 0;
    }
    const bool starting = !child->started;
    if (starting) Start(*child);
    // A tween already at this time is not written again. One that starts right now must be, even
    // at time 0, where its position already matches.
    if (!starting && t == Position(*child)) return;
    GotoPosition(*child, t, fire && forward);
}

// Moves to a time counted over all loops. Forward goes through AdvanceBy; backward the loop and
// loop time are computed afresh, so for a duration of 2 a time of 5 means two loops done and 1
// into the third.
void TweenManager::GotoPosition(TweenRecord& r, double t, bool fire) {
    const double current = Position(r);
    const double full = FullDuration(r);
    if (t >= current) {
        // Landing within the slack of the full length goes to the very end, so rounding cannot
        // leave the tween just short of completion.
        AdvanceBy(r, t - current, fire, t >= full - Slack(r.duration));
        return;
    }
    r.complete = false;
    const double d = r.duration;
    if (d > 0) {
        const double loops = std::floor(t / d);
        r.loopsDone = static_cast<std::int64_t>(loops);
        r.loopTime = std::clamp(t - loops * d, 0.0, d);
    } else {
        r.loopsDone = 0;
        r.loopTime = 0;
    }
    if (r.kind == TweenKind::Tweener) {
        if (!r.LinksAlive()) {
            KillQuietly(r);
            return;
        }
        ApplyTweener(r);
        if (fire) Invoke(r, &TweenRecord::onUpdate);
    } else {
        SequenceRenderLoop(r, r.loopTime, fire);
    }
}

void TweenManager::Rewind(TweenRecord& r, bool self) {
    if (self) {
        r.complete = false;
        r.loopsDone = 0;
        r.loopTime = 0;
    }
    if (r.kind == TweenKind::Tweener) {
        // A tween that never started has captured no start value, so there is nothing to write
        // back.
        if (!r.started) return;
        if (!r.LinksAlive()) {
            KillQuietly(r);
            return;
        }
        ApplyTweener(r);
        return;
    }
    // Last first, so that where several nested tweens move one value the first one's start wins.
    auto& items = r.sequence->items;
    for (std::size_t i = items.size(); i-- > 0;) {
        if (items[i].IsCallback()) continue;
        TweenRecord* child = _pool->Find(items[i].index, items[i].generation);
        if (!child || !child->started) continue;
        if (!child->LinksAlive()) {
            KillQuietly(*child);
            continue;
        }
        Rewind(*child, true);
    }
    // Before 0 rather than at it: a forward move excludes the position it leaves, so from 0 a
    // callback placed at 0 would be missed.
    r.sequence->playhead = -1;
}

// The wait is resolved first, so it reports Completed even if onComplete kills the tween. The
// epoch check keeps a tween that onComplete restarted, and nested tweens are kept because their
// sequence may rewind them.
void TweenManager::FinishCompletion(TweenRecord& r) {
    Resolve(r, TweenEnd::Completed);
    const std::uint32_t epoch = r.epoch;
    if (!Invoke(r, &TweenRecord::onComplete) || !Same(r, epoch)) return;
    if (!r.IsNested() && r.autoKill && r.complete) KillRecord(r, true);
}

void TweenManager::KillRecord(TweenRecord& r, bool fireOnKill) {
    if (!r.inUse) return;
    // Cleared before anything else runs, so a second kill from within onKill returns at once.
    r.inUse = false;
    r.playing = false;
    --_inUse;
    ++_staleEntries;
    if (r.kind == TweenKind::Sequence) {
        for (const SequenceItem& item : r.sequence->items) {
            if (item.IsCallback()) continue;
            // Nested tweens die with their sequence, without their own onKill.
            if (TweenRecord* child = _pool->Find(item.index, item.generation)) KillRecord(*child, false);
        }
    }
    Resolve(r, TweenEnd::Killed);
    if (fireOnKill && r.onKill) {
        std::function<void()> running = std::move(r.onKill);
        r.onKill = nullptr;
        try {
            running();
        } catch (...) {
            PlatformLog::Error(DescribeTween(r) + ": OnKill threw: " +
                               Diagnostics::DescribeException(std::current_exception()));
        }
    }
    // Only queued: callers up the stack still hold references to this record.
    _pendingFree.push_back(r.index);
}

// Runs one of the record's callbacks and returns whether the tween is still in use. While it runs
// its slot is empty, so triggering the same callback again from inside does nothing. An exception
// is logged and the tween carries on.
bool TweenManager::Invoke(TweenRecord& r, std::function<void()> TweenRecord::*slot) {
    std::function<void()>& stored = r.*slot;
    if (!stored) return r.inUse;
    // Run from a local: the callback may replace itself or kill its tween.
    std::function<void()> running = std::move(stored);
    stored = nullptr;
    try {
        running();
    } catch (...) {
        PlatformLog::Error(DescribeTween(r) + ": a callback threw: " +
                           Diagnostics::DescribeException(std::current_exception()));
    }
    // Put back only if the callback did not install a replacement and the tween survived.
    if (r.inUse && !(r.*slot)) r.*slot = std::move(running);
    return r.inUse;
}

void TweenManager::InvokeItem(TweenRecord& r, std::size_t item) {
    std::function<void()>& stored = r.sequence->items[item].callback;
    if (!stored) return;
    std::function<void()> running = std::move(stored);
    stored = nullptr;
    try {
        running();
    } catch (...) {
        PlatformLog::Error(DescribeTween(r) + ": a callback threw: " +
                           Diagnostics::DescribeException(std::current_exception()));
    }
    // Found again by index after the call instead of through the earlier reference, under the same
    // conditions as in Invoke.
    if (r.inUse && item < r.sequence->items.size() && !r.sequence->items[item].callback)
        r.sequence->items[item].callback = std::move(running);
}

double TweenManager::FullDuration(const TweenRecord& r) {
    if (r.InfiniteLoops()) return std::numeric_limits<double>::infinity();
    return r.duration * static_cast<double>(r.loops);
}

// A completed tween needs its own case: with a duration of 2 and three loops it holds three loops
// done and a loop time of 2, which would add up to 8 instead of 6.
double TweenManager::Position(const TweenRecord& r) {
    if (r.complete) return FullDuration(r);
    return static_cast<double>(r.loopsDone) * r.duration + r.loopTime;
}

// Only queues the result. A tween killed outside the frame pass therefore ends its waits in the
// next Tick, and a later call finds no completion left to resolve.
void TweenManager::Resolve(TweenRecord& r, TweenEnd end) {
    if (!r.completion) return;
    _resolutions.push_back({std::move(*r.completion), end});
    r.completion.reset();
}

void TweenManager::ResolveWaits() {
    if (_resolving) return;
    _resolving = true;
    // Waiters go on right here and may end further tweens: those join the list.
    for (std::size_t i = 0; i < _resolutions.size(); ++i) {
        // Moved out first, because a waiter that ends another tween appends to the list and may
        // reallocate it.
        Resolution resolution = std::move(_resolutions[i]);
        resolution.source.TrySetResult(resolution.end);
    }
    _resolutions.clear();
    _resolving = false;
}

void TweenManager::FreePending() {
    if (_freeing) return;
    _freeing = true;
    // By index, since destroying a record's callbacks may kill further tweens, which join this
    // queue. Such calls return early at the flag and leave the work to this loop.
    for (std::size_t i = 0; i < _pendingFree.size(); ++i) _pool->Free(_pool->At(_pendingFree[i]));
    _pendingFree.clear();
    _freeing = false;
}

// Closes the gaps in place and keeps the order, which is the order tweens move in. No loop may be
// in the middle of the list when this runs.
void TweenManager::Compact() {
    std::size_t kept = 0;
    for (const ActiveEntry& entry : _active) {
        const TweenRecord& r = _pool->At(entry.index);
        if (r.inUse && r.generation == entry.generation) _active[kept++] = entry;
    }
    _active.resize(kept);
    _staleEntries = 0;
}

// --- Killing ---

template <class Match>
int TweenManager::KillWhere(Match match, bool complete) {
    int count = 0;
    {
        Busy busy(*this);
        // The size is read anew each round, so tweens that callbacks add during the pass are
        // tested too.
        for (std::size_t i = 0; i < _active.size(); ++i) {
            const ActiveEntry entry = _active[i];
            TweenRecord& r = _pool->At(entry.index);
            if (!r.inUse || r.generation != entry.generation || !match(r)) continue;
            Kill(r, complete);
            ++count;
        }
    }
    return count;
}

int TweenManager::Kill(const Object& target, bool complete) {
    return KillWhere([&target](const TweenRecord& r) { return r.target == &target; }, complete);
}

int TweenManager::KillByOwner(const Object& owner, bool complete) {
    return KillWhere([&owner](const TweenRecord& r) { return r.owner == &owner; }, complete);
}

int TweenManager::KillById(std::int64_t id, bool complete) {
    return KillWhere([id](const TweenRecord& r) { return r.hasIntId && r.intId == id; }, complete);
}

int TweenManager::KillById(std::string_view id, bool complete) {
    // Tweens without a string id are left out.
    return KillWhere([id](const TweenRecord& r) { return !r.stringId.empty() && r.stringId == id; }, complete);
}

int TweenManager::KillAll(bool complete) {
    // Nested tweens are killed through their sequence and not counted here: a lone sequence of
    // three tweens returns 1.
    return KillWhere([](const TweenRecord& r) { return !r.IsNested(); }, complete);
}

// --- What the handles ask for ---

bool TweenManager::RefuseNested(const TweenRecord& r, const char* operation) const {
    // A nested tween's position follows from its sequence's playhead, so the sequence would
    // override any control of its own.
    if (!r.IsNested()) return false;
    PlatformLog::Error(DescribeTween(r) + " is part of a sequence: " + operation +
                       " is refused (control the sequence instead)");
    return true;
}

void TweenManager::Play(TweenRecord& r) {
    if (RefuseNested(r, "Play")) return;
    // A completed tween stays at its end, because Tick skips it whatever this flag says.
    r.playing = true;
}

// Goes back to the start value captured the first time; it is not read again, and onStart does not
// run a second time.
void TweenManager::Restart(TweenRecord& r, bool includeDelay) {
    if (RefuseNested(r, "Restart")) return;
    Busy busy(*this);
    ++r.epoch;
    Rewind(r, true);
    if (!r.inUse) return;
    r.delayLeft = includeDelay ? r.delay : 0;
    r.playing = true;
}

bool TweenManager::PrepareJump(TweenRecord& r) {
    // A new epoch ends the waits of the old position.
    ++r.epoch;
    r.delayLeft = 0;
    if (!r.LinksAlive()) {
        KillQuietly(r);
        return false;
    }
    // A jump may come before the first frame, so the start value is captured here.
    if (!r.started) Start(r);
    return true;
}

void TweenManager::Complete(TweenRecord& r) {
    if (RefuseNested(r, "Complete")) return;
    if (r.complete || r.InfiniteLoops()) return;
    Busy busy(*this);
    if (!PrepareJump(r)) return;
    if (r.InfiniteLoops()) return;
    AdvanceBy(r, 0, true, true);
}

// Completing may already have killed the record through autoKill; KillRecord then returns at once,
// and the Busy scope keeps the record readable until then. Endless, nested and completed tweens
// are killed without the jump.
void TweenManager::Kill(TweenRecord& r, bool complete) {
    Busy busy(*this);
    if (complete && !r.IsNested() && !r.complete && !r.InfiniteLoops()) Complete(r);
    KillRecord(r, true);
}

void TweenManager::Goto(TweenRecord& r, double time, bool andPlay) {
    if (RefuseNested(r, "Goto")) return;
    // A clamp lets NaN through, because every comparison with it is false.
    if (std::isnan(time)) {
        PlatformLog::Error(DescribeTween(r) + ": Goto was given a time that is not a number; it stays where it is");
        return;
    }
    Busy busy(*this);
    if (!PrepareJump(r)) return;
    const bool wasComplete = r.complete;
    // The jump is silent; only newly reaching the end is reported, by the completion below.
    GotoPosition(r, std::clamp(time, 0.0, FullDuration(r)), false);
    if (!r.inUse) return;
    // Set before the completion, so that onComplete has the last word on it.
    r.playing = andPlay;
    if (r.complete && !wasComplete) FinishCompletion(r);
}

Task<TweenEnd> TweenManager::CompletionTask(TweenRecord& r) {
    if (r.complete) return FromResult(TweenEnd::Completed);
    // One source serves everyone waiting for this tween. It is made on demand and dropped once
    // resolved, so a wait after a restart gets a new one.
    if (!r.completion) r.completion.emplace();
    return r.completion->GetTask();
}

// Once started, the item list has to stay fixed under SequenceMoveTo. Once nested, the parent has
// already copied the length into its slot and would not see it grow.
bool TweenManager::RefuseStartedSequence(const TweenRecord& sequence, const char* operation) const {
    if (sequence.started) {
        PlatformLog::Error(DescribeTween(sequence) + ": " + operation + " after it started is refused");
        return true;
    }
    if (sequence.IsNested()) {
        PlatformLog::Error(DescribeTween(sequence) + ": " + operation + " once it is nested is refused");
        return true;
    }
    return false;
}

void TweenManager::AddToSequence(TweenRecord& sequence, double atTime, const Detail::TweenHandle& handle, bool join,
                                 bool atEnd) {
    if (RefuseStartedSequence(sequence, "adding a tween")) return;
    TweenRecord* child = handle.Resolve();
    if (!child) {
        PlatformLog::Error(DescribeTween(sequence) + ": a tween that is no longer active cannot be added");
        return;
    }
    if (child == &sequence) {
        PlatformLog::Error(DescribeTween(sequence) + " cannot be added to itself");
        return;
    }
    if (child->IsNested()) {
        PlatformLog::Error(DescribeTween(*child) + " is already part of a sequence; it is not added again");
        return;
    }
    if (child->started || child->startFired) {
        PlatformLog::Error(DescribeTween(*child) + " has already started; only tweens that have not can be nested");
        return;
    }
    if (!atEnd && !join && (!std::isfinite(atTime) || atTime < 0)) {
        PlatformLog::Error(DescribeTween(sequence) + ": a tween cannot be inserted at " + std::to_string(atTime));
        return;
    }
    // An endless tween would need an endless slot, and the positions after it could not be worked
    // out.
    if (child->InfiniteLoops()) {
        PlatformLog::Error(DescribeTween(*child) + " cannot loop for ever inside a sequence; it plays once");
        child->loops = 1;
    }
    // The real duration would be known only at the start, from the distance, but the slot is
    // needed now.
    if (child->speedBased) {
        PlatformLog::Error(DescribeTween(*child) +
                           " cannot be speed-based inside a sequence; its speed is taken as its duration");
        child->speedBased = false;
    }
    child->parent = sequence.index;
    child->parentGeneration = sequence.generation;
    child->playing = true;
    Detail::SequenceData& s = *sequence.sequence;
    const double slot = child->delay + child->duration * static_cast<double>(child->FiniteLoops());
    // Starting from an empty sequence of length 0, appending 1 second puts it at 0, appending 2
    // seconds puts it at 1, and joining 4 seconds puts it at 1 as well, which makes the length 5.
    const double position = atEnd ? s.duration : join ? s.lastInsert : atTime;
    s.lastInsert = position;
    s.items.push_back(SequenceItem{position, slot, child->index, child->generation, nullptr});
    s.duration = std::max(s.duration, position + slot);
    sequence.duration = s.duration;
}

void TweenManager::AddSequenceCallback(TweenRecord& sequence, double atTime, std::function<void()> callback,
                                       bool atEnd) {
    if (RefuseStartedSequence(sequence, "adding a callback")) return;
    if (!atEnd && (!std::isfinite(atTime) || atTime < 0)) {
        PlatformLog::Error(DescribeTween(sequence) + ": a callback cannot be inserted at " + std::to_string(atTime));
        return;
    }
    Detail::SequenceData& s = *sequence.sequence;
    const double position = atEnd ? s.duration : atTime;
    // A callback takes no time and leaves lastInsert alone, so a later join still lines up with
    // the last added tween.
    s.items.push_back(SequenceItem{position, 0, 0, 0, std::move(callback)});
    s.duration = std::max(s.duration, position);
    sequence.duration = s.duration;
}

// An interval is no item of its own: at the end it only lengthens the sequence, so the next append
// starts later. Prepended, it shifts everything: 1 second moves items at 0 and 2 to 1 and 3.
void TweenManager::AddSequenceInterval(TweenRecord& sequence, double seconds, bool prepend) {
    if (RefuseStartedSequence(sequence, "adding an interval")) return;
    if (!std::isfinite(seconds) || seconds < 0) {
        PlatformLog::Error(DescribeTween(sequence) + ": an interval of " + std::to_string(seconds) + " is refused");
        return;
    }
    Detail::SequenceData& s = *sequence.sequence;
    if (prepend) {
        for (SequenceItem& item : s.items) item.position += seconds;
        // Shifted along with the items, so a later join still finds the last added tween.
        s.lastInsert += seconds;
    }
    s.duration += seconds;
    sequence.duration = s.duration;
}

}  // namespace Runtime
