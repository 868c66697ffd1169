/*
 * Carries out what a tween or sequence handle is asked to do. An operation first resolves the
 * handle's pool, index and generation to a live record, and does nothing or gives a neutral answer
 * when there is none. Plain settings are then written straight into the record, while playing,
 * jumping, killing and building sequences go to the manager, which also refuses some settings on
 * nested tweens. Wait ties the tween's completion task to a cancellation token.
 */
#include "runtime/tween/Tween.h"

#include <cmath>
#include <string>

#include "runtime/core/FrameLoop.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/tween/AnimationCurve.h"
#include "runtime/tween/TweenManager.h"

namespace Runtime {

using Detail::TweenKind;
using Detail::TweenRecord;

namespace {

// A wait that a token can end early. The tween's own completion task ends it otherwise.
struct CancellableWait {
    TaskCompletionSource<TweenEnd> source;
    CancellationTokenRegistration registration;
    Tween tween;
    WaitCancel onCancel = WaitCancel::KillTween;

    void Cancel() {
        if (onCancel == WaitCancel::KillTween) tween.Kill();
        source.TrySetCanceled();
    }
};

}  // namespace

namespace Detail {

TweenHandle::TweenHandle(std::shared_ptr<TweenPool> pool, const TweenRecord& record)
    : _pool(std::move(pool)), _index(record.index), _generation(record.generation) {}

TweenManager* TweenHandle::Manager() const { return _pool ? _pool->manager : nullptr; }

// Looks the record up anew on each call, since a pointer kept from earlier may belong to a killed
// tween. A record with a dead link is killed on the spot, so even a query such as IsActive can end
// a tween. A non-null result implies that the manager exists, which is why callers use Manager()
// unchecked.
TweenRecord* TweenHandle::Resolve() const {
    TweenManager* manager = Manager();
    if (!manager) return nullptr;
    TweenRecord* r = _pool->Find(_index, _generation);
    if (!r) return nullptr;
    if (!r->LinksAlive()) {
        TweenManager::Busy busy(*manager);
        manager->KillQuietly(*r);
        return nullptr;
    }
    return r;
}

bool TweenHandle::IsActive() const { return Resolve() != nullptr; }

bool TweenHandle::IsPlaying() const {
    const TweenRecord* r = Resolve();
    // A nested tween plays while its sequence does.
    while (r && r->IsNested()) r = _pool->Find(r->parent, r->parentGeneration);
    // For a nested tween r is now the outermost sequence, or null if a parent was not found; the
    // tween's own playing flag does not count.
    return r && r->playing && !r->complete;
}

bool TweenHandle::IsComplete() const {
    const TweenRecord* r = Resolve();
    return r && r->complete;
}

bool TweenHandle::IsNested() const {
    const TweenRecord* r = Resolve();
    return r && r->IsNested();
}

double TweenHandle::Duration(bool includeLoops) const {
    const TweenRecord* r = Resolve();
    // While speedBased is set, the duration given is a speed, not seconds, so it cannot be
    // reported.
    if (!r || r->speedBased) return 0;
    if (!includeLoops) return r->duration;
    return TweenManager::FullDuration(*r);
}

double TweenHandle::Elapsed(bool includeLoops) const {
    const TweenRecord* r = Resolve();
    if (!r) return 0;
    if (!includeLoops) return r->complete ? r->duration : r->loopTime;
    return TweenManager::Position(*r);
}

std::int64_t TweenHandle::CompletedLoops() const {
    const TweenRecord* r = Resolve();
    return r ? r->loopsDone : 0;
}

void TweenHandle::Play() const {
    if (TweenRecord* r = Resolve()) Manager()->Play(*r);
}

void TweenHandle::Pause() const {
    TweenRecord* r = Resolve();
    if (r && !Manager()->RefuseNested(*r, "Pause")) r->playing = false;
}

void TweenHandle::TogglePause() const {
    TweenRecord* r = Resolve();
    if (!r) return;
    if (r->playing) {
        Pause();
    } else {
        Play();
    }
}

void TweenHandle::Restart(bool includeDelay) const {
    if (TweenRecord* r = Resolve()) Manager()->Restart(*r, includeDelay);
}

void TweenHandle::Complete() const {
    if (TweenRecord* r = Resolve()) Manager()->Complete(*r);
}

void TweenHandle::Kill(bool complete) const {
    if (TweenRecord* r = Resolve()) Manager()->Kill(*r, complete);
}

void TweenHandle::Goto(double time, bool andPlay) const {
    if (TweenRecord* r = Resolve()) Manager()->Goto(*r, time, andPlay);
}

// Without a token that can be cancelled, the tween's completion task is returned as it is. With
// one, the caller gets the task of a separate source, so that this wait can be cancelled while the
// tween plays on, if onCancel does not ask for a kill.
Task<TweenEnd> TweenHandle::Wait(CancellationToken token, WaitCancel onCancel) const {
    TweenRecord* r = Resolve();
    if (!r) return FromResult(TweenEnd::Killed);
    Task<TweenEnd> ended = Manager()->CompletionTask(*r);
    if (!token.CanBeCanceled() || ended.IsCompleted()) return ended;
    if (token.IsCancellationRequested()) {
        if (onCancel == WaitCancel::KillTween) Kill();
        return FromCanceled<TweenEnd>();
    }
    auto wait = std::make_shared<CancellableWait>();
    wait->tween = As<Tween>();
    wait->onCancel = onCancel;
    // Weak, so that a long-lived token does not keep the wait alive; if the wait is gone by the
    // time the posted call runs, nothing happens.
    std::weak_ptr<CancellableWait> weak = wait;
    // The token may be cancelled on any thread; the wait ends at the next update on the main thread.
    wait->registration = token.Register([weak] {
        FrameLoop::PostToMainThread([weak] {
            if (auto w = weak.lock()) w->Cancel();
        });
    });
    std::function<void()> onEnd = [wait, state = ended.State()] {
        // The tween has ended, so a later cancellation has nothing left to do.
        wait->registration.Dispose();
        // An abandoned tween abandons this wait too: dropping `wait` drops its source.
        if (state->Status() == TaskStatus::Succeeded) wait->source.TrySetResult(state->Value());
    };
    Task<TweenEnd> result = wait->source.GetTask();
    // If the completion task does not take the callback, it has to run here, or the wait would not
    // end.
    if (!ended.State()->AddCallback(onEnd)) onEnd();
    return result;
}

void TweenHandle::DoSetEase(const EaseSettings& ease) const {
    // Replaces the settings whole, so a curve set before is dropped and cannot override the new
    // ease.
    if (TweenRecord* r = Resolve()) r->ease = ease;
}

void TweenHandle::DoSetEaseCurve(std::shared_ptr<const AnimationCurve> curve) const {
    TweenRecord* r = Resolve();
    if (!r) return;
    if (!curve) {
        PlatformLog::Error(DescribeTween(*r) + " was given no curve to ease by; it eases linearly");
        r->ease = EaseSettings::Of(Ease::Linear);
        return;
    }
    // An empty curve reports itself when first evaluated and evaluates as a line.
    r->ease = EaseSettings{Ease::Linear, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN(),
                       std::move(curve)};
}

void TweenHandle::DoSetDelay(double seconds) const {
    TweenRecord* r = Resolve();
    if (!r || Manager()->RefuseNested(*r, "SetDelay")) return;
    if (!std::isfinite(seconds) || seconds < 0) {
        PlatformLog::Error(DescribeTween(*r) + " was given the delay " + std::to_string(seconds) + "; it has none");
        seconds = 0;
    }
    r->delay = seconds;
    // Before the start the countdown begins anew: setting 2 when 0.5 of a 1 second delay has
    // passed leaves 2. Once started, only the stored delay changes.
    if (!r->started) r->delayLeft = seconds;
}

void TweenHandle::DoSetLoops(int loops, LoopType type) const {
    TweenRecord* r = Resolve();
    if (!r || Manager()->RefuseNested(*r, "SetLoops")) return;
    // After these checks loops is -1 or at least 1: -3 is logged and becomes 1, while 0 becomes 1
    // silently.
    if (loops < -1) {
        PlatformLog::Error(DescribeTween(*r) + " was given " + std::to_string(loops) +
                           " loops (only -1, for ever, may be negative); it plays once");
        loops = 1;
    }
    if (loops == 0) loops = 1;
    if (r->kind == TweenKind::Sequence && type == LoopType::Incremental) {
        PlatformLog::Error(DescribeTween(*r) + " cannot loop incrementally; it restarts instead");
        type = LoopType::Restart;
    }
    r->loops = loops;
    r->loopType = type;
}

void TweenHandle::DoSetIgnoreTimeScale(bool unscaled) const {
    TweenRecord* r = Resolve();
    if (r && !Manager()->RefuseNested(*r, "SetIgnoreTimeScale")) r->unscaled = unscaled;
}

void TweenHandle::DoSetTimeScale(float scale) const {
    TweenRecord* r = Resolve();
    if (!r || Manager()->RefuseNested(*r, "SetTimeScale")) return;
    // Zero is accepted. A bad scale leaves the old one in force, unlike a bad delay, which becomes
    // 0.
    if (!std::isfinite(scale) || scale < 0) {
        PlatformLog::Error(DescribeTween(*r) + " was given the time scale " + std::to_string(scale) +
                           "; it is kept at " + std::to_string(r->timeScale));
        return;
    }
    r->timeScale = scale;
}

void TweenHandle::DoSetAutoKill(bool autoKill) const {
    if (TweenRecord* r = Resolve()) r->autoKill = autoKill;
}

void TweenHandle::DoSetId(std::int64_t id) const {
    if (TweenRecord* r = Resolve()) {
        // A separate flag, because 0 is a valid id. A text id is stored beside the number, and
        // setting one does not clear the other.
        r->hasIntId = true;
        r->intId = id;
    }
}

void TweenHandle::DoSetId(std::string id) const {
    if (TweenRecord* r = Resolve()) r->stringId = std::move(id);
}

void TweenHandle::DoSetTarget(const Object& target) const {
    TweenRecord* r = Resolve();
    if (!r) return;
    // A plain pointer, which does not keep the target alive; what Life() gives is stored with it
    // so that its destruction can be noticed later.
    r->target = &target;
    r->targetLife = target.Life();
    if (target.IsDestroyed()) {
        PlatformLog::Error(DescribeTween(*r) + " was given a destroyed target; it is killed");
        // Called for its effect: it finds the dead link and kills the tween quietly. The log comes
        // first because it still needs the record.
        Resolve();
    }
}

void TweenHandle::DoSetOwner(const Object& owner) const {
    TweenRecord* r = Resolve();
    if (!r) return;
    r->owner = &owner;
    r->ownerLife = owner.Life();
    if (owner.IsDestroyed()) {
        PlatformLog::Error(DescribeTween(*r) + " was given a destroyed owner; it is killed");
        Resolve();
    }
}

void TweenHandle::DoSetCallback(int which, std::function<void()> callback) const {
    TweenRecord* r = Resolve();
    if (!r) return;
    // The numbers are those the On methods of TweenOptions pass; 4, for OnKill, falls to the
    // default. A new callback replaces the earlier one.
    switch (which) {
        case 0: r->onStart = std::move(callback); break;
        case 1: r->onUpdate = std::move(callback); break;
        case 2: r->onStepComplete = std::move(callback); break;
        case 3: r->onComplete = std::move(callback); break;
        default: r->onKill = std::move(callback); break;
    }
}

}  // namespace Detail

Tween& Tween::From(bool relative) {
    TweenRecord* r = Resolve();
    if (!r) return *this;
    // A Sequence converts to a Tween, so the kind has to be checked before value is used.
    if (r->kind != TweenKind::Tweener || r->started || r->fromApplied) {
        PlatformLog::Error(DescribeTween(*r) + ": From is only for a tween that has not started (and only once)");
        return *this;
    }
    if (!r->value->MakeFrom(relative)) {
        PlatformLog::Error(DescribeTween(*r) + ": From does not apply to punches, shakes and delayed calls");
        return *this;
    }
    // Set only on success, so a From that does not apply leaves SetRelative usable.
    r->fromApplied = true;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    TweenRecord* r = Resolve();
    if (!r) return *this;
    if (r->started || r->fromApplied) {
        PlatformLog::Error(DescribeTween(*r) + ": SetRelative after it started (or after From) is ignored");
        return *this;
    }
    r->relative = relative;
    return *this;
}

Tween& Tween::SetSpeedBased(bool speedBased) {
    TweenRecord* r = Resolve();
    if (!r || Manager()->RefuseNested(*r, "SetSpeedBased")) return *this;
    // The speed is turned into a duration when the tween starts, so a change after that would come
    // too late.
    if (r->started) {
        PlatformLog::Error(DescribeTween(*r) + ": SetSpeedBased after it started is ignored");
        return *this;
    }
    r->speedBased = speedBased;
    return *this;
}

// The last two arguments tell the manager where the tween goes: alongside the last one, or at the
// end. Insert sets neither and gives a time instead. On an inactive sequence nothing is added and
// the tween stays on its own.
Sequence& Sequence::Append(const Detail::TweenHandle& tween) {
    if (TweenRecord* r = Resolve()) Manager()->AddToSequence(*r, 0, tween, false, true);
    return *this;
}

Sequence& Sequence::Join(const Detail::TweenHandle& tween) {
    if (TweenRecord* r = Resolve()) Manager()->AddToSequence(*r, 0, tween, true, false);
    return *this;
}

Sequence& Sequence::Insert(double atTime, const Detail::TweenHandle& tween) {
    if (TweenRecord* r = Resolve()) Manager()->AddToSequence(*r, atTime, tween, false, false);
    return *this;
}

Sequence& Sequence::AppendInterval(double seconds) {
    if (TweenRecord* r = Resolve()) Manager()->AddSequenceInterval(*r, seconds, false);
    return *this;
}

Sequence& Sequence::PrependInterval(double seconds) {
    if (TweenRecord* r = Resolve()) Manager()->AddSequenceInterval(*r, seconds, true);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    // True puts the callback at the end, so no real time is given; InsertCallback passes false and
    // a moment.
    if (TweenRecord* r = Resolve()) Manager()->AddSequenceCallback(*r, 0, std::move(callback), true);
    return *this;
}

Sequence& Sequence::InsertCallback(double atTime, std::function<void()> callback) {
    if (TweenRecord* r = Resolve()) Manager()->AddSequenceCallback(*r, atTime, std::move(callback), false);
    return *this;
}

// Both handles refer to the same record, so a setting or a kill through one shows through the
// other.
Sequence::operator Tween() const { return As<Tween>(); }

}  // namespace Runtime
