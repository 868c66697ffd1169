#pragma once

#include <exception>
#include <functional>
#include <memory>

#include "runtime/core/CancellationTokenSource.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Ref.h"
#include "runtime/tween/Tween.h"

namespace Runtime {
class Object;
}

namespace Tarnwick::Spades::ObjectActionSupport {

using Callback = std::function<void()>;
using SourcePtr = std::shared_ptr<Runtime::CancellationTokenSource>;

// The task an action's Execute hands out: completes with the tween, ends cancelled when `token` is
// cancelled first (the tween is left alone) or when the tween is killed without completing.
Runtime::Task<> AwaitTween(Runtime::Detail::TweenHandle tween, Runtime::CancellationToken token);

// Runs a callback that may be empty.
inline void Invoke(const Callback& callback) {
    if (callback) callback();
}

// A source to stand in when the owner passed none, so that a stop always has something to cancel.
inline SourcePtr OrNew(SourcePtr source) {
    return source ? std::move(source) : std::make_shared<Runtime::CancellationTokenSource>();
}

// Cancels the source and puts a fresh one in its place; the owner's handle to the old one stays cancelled.
void CancelAndReplace(SourcePtr& source);

// An error thrown while building a run goes into the task rather than to the caller.
Runtime::Task<> Failed(std::exception_ptr error);

}  // namespace Tarnwick::Spades::ObjectActionSupport

namespace Tarnwick::Spades::ObjectActionSupport {

// The optional owner of an action's runs: when it is destroyed its runs die with it, so the callbacks
// (which usually reach into the owner) never fire into a destroyed object.
class OwnerLink {
public:
    void Set(Runtime::Object& owner);
    // An owner was given and has been destroyed since.
    bool Gone() const { return _set && !_owner; }
    template <class Handle>
    void ApplyTo(Handle& tween) const {
        if (Runtime::Object* owner = _owner.Get()) tween.SetOwner(*owner);
    }

private:
    Runtime::Ref<Runtime::Object> _owner;
    bool _set = false;
};

}  // namespace Tarnwick::Spades::ObjectActionSupport
