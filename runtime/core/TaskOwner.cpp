/*
 * Settles, under one mutex per binding, whether a waiting frame is resumed, destroyed or left to
 * its awaiter. BeginSuspend records the frame and the awaiter closes that with FinishSuspend or
 * Decline; a resume, a dropped guard or the owner's end may come before or after the close. The
 * step left behind tells the next party what remains to be done.
 */
#include "runtime/core/TaskOwner.h"

#include <algorithm>

namespace Runtime {

namespace Detail {

bool TaskBinding::IsAlive() const {
    std::lock_guard lock(_mutex);
    return _alive;
}

std::shared_ptr<TaskBinding::Suspension> TaskBinding::BeginSuspend(std::coroutine_handle<> frame) {
    auto suspension = std::make_shared<Suspension>();
    suspension->frame = frame;
    // The liveness test and the registration share one lock, so a frame is either seen by Release
    // or refused here.
    std::lock_guard lock(_mutex);
    if (!_alive) return nullptr;
    _suspended.push_back(suspension);
    return suspension;
}

// The caller holds the mutex. The last entry fills the gap, so order is lost: forgetting A in {A,
// B, C} leaves {C, B}.
void TaskBinding::Forget(Suspension& suspension) {
    auto it = std::find_if(_suspended.begin(), _suspended.end(), [&](const auto& s) { return s.get() == &suspension; });
    if (it == _suspended.end()) return;
    *it = std::move(_suspended.back());
    _suspended.pop_back();
}

bool TaskBinding::FinishSuspend(Suspension& suspension) {
    std::lock_guard lock(_mutex);
    switch (suspension.step) {
        case Step::Suspending:
            suspension.step = Step::Suspended;
            return false;
        case Step::OwnerGoneWhileSuspending:
            suspension.step = Step::OwnerGone;
            return true;
        case Step::DroppedWhileSuspending:
            suspension.step = Step::Done;
            Forget(suspension);
            return true;
        default:
            // Already resumed, from inside the awaiter or by another thread: nothing left to do here.
            return false;
    }
}

// Must come before the guard is destroyed: the step set here makes the guard's TakeForDrop return
// null, so the guard leaves the frame alone.
bool TaskBinding::Decline(Suspension& suspension) {
    std::lock_guard lock(_mutex);
    const bool ownerGone = suspension.step == Step::OwnerGoneWhileSuspending;
    suspension.step = ownerGone ? Step::OwnerGone : Step::Done;
    Forget(suspension);
    return !ownerGone;
}

std::coroutine_handle<> TaskBinding::TakeForResume(Suspension& suspension) {
    std::lock_guard lock(_mutex);
    // Suspending counts too: the frame may be resumed before the awaiter's await_suspend has
    // returned, and FinishSuspend then finds Done.
    if (suspension.step != Step::Suspending && suspension.step != Step::Suspended) return nullptr;
    suspension.step = Step::Done;
    Forget(suspension);
    return suspension.frame;
}

std::coroutine_handle<> TaskBinding::TakeForDrop(Suspension& suspension) {
    std::lock_guard lock(_mutex);
    if (suspension.step == Step::Suspending) {
        // The awaiter that handed the guard out may still be at work in the frame: it destroys it.
        suspension.step = Step::DroppedWhileSuspending;
        return nullptr;
    }
    if (suspension.step != Step::Suspended) return nullptr;
    suspension.step = Step::Done;
    Forget(suspension);
    return suspension.frame;
}

void TaskBinding::Release() {
    std::vector<std::coroutine_handle<>> frames;
    {
        std::lock_guard lock(_mutex);
        if (!_alive) return;
        _alive = false;
        for (auto& s : _suspended) {
            if (s->step == Step::Suspended) {
                s->step = Step::OwnerGone;
                frames.push_back(s->frame);
            } else if (s->step == Step::Suspending) {
                // The awaiter is still at work with this frame, so FinishSuspend or Decline tells
                // it to destroy the frame.
                s->step = Step::OwnerGoneWhileSuspending;
            }
        }
        _suspended.clear();
    }
    // Outside the lock: each frame's destruction abandons its task, which may end further owners'
    // coroutines and resume nothing of this one.
    for (auto frame : frames) frame.destroy();
}

ResumeGuard::promise_type::~promise_type() {
    // final_suspend moves the suspension out before destroying the guard, so a guard that was
    // resumed drops nothing here.
    if (!suspension) return;
    if (auto frame = binding->TakeForDrop(*suspension)) frame.destroy();
}

ResumeGuard MakeResumeGuard(std::shared_ptr<TaskBinding> binding, std::shared_ptr<TaskBinding::Suspension> suspension) {
    auto guard = []() -> ResumeGuard { co_return; }();
    guard.Handle().promise().binding = std::move(binding);
    guard.Handle().promise().suspension = std::move(suspension);
    return guard;
}

}  // namespace Detail

std::shared_ptr<Detail::TaskBinding> TaskOwner::TaskBindingForCoroutines() const {
    // A binding first asked for after the end is born dead, so its coroutines are destroyed as
    // they first suspend.
    if (!_binding) _binding = std::make_shared<Detail::TaskBinding>(!_ended);
    return _binding;
}

void TaskOwner::AbandonOwnedTasks() {
    _ended = true;
    if (_binding) _binding->Release();
}

}  // namespace Runtime
