/*
 * Helps the object actions turn tweens into awaitable tasks, renew cancelled sources and tie runs
 * to an optional owner.
 */
#include "ui/actions/ObjectActionSupport.h"

#include "runtime/core/OperationCanceledError.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/tween/TweenTypes.h"

namespace Tarnwick::Spades::ObjectActionSupport {

Runtime::Task<> AwaitTween(Runtime::Detail::TweenHandle tween, Runtime::CancellationToken token) {
    auto wait = tween.Wait(token, Runtime::WaitCancel::StopWaiting);
    const Runtime::TweenEnd end = co_await wait;
    if (end != Runtime::TweenEnd::Completed) throw Runtime::OperationCanceledError();
}

void CancelAndReplace(SourcePtr& source) {
    // The fresh source is in place before Cancel runs, so anything reacting to the cancellation
    // already finds a usable one.
    SourcePtr old = std::move(source);
    source = std::make_shared<Runtime::CancellationTokenSource>();
    if (old) old->Cancel();
}

Runtime::Task<> Failed(std::exception_ptr error) {
    return Runtime::FromException<void>(std::move(error));
}

}  // namespace Tarnwick::Spades::ObjectActionSupport

namespace Tarnwick::Spades::ObjectActionSupport {

void OwnerLink::Set(Runtime::Object& owner) {
    _owner = Runtime::Ref<Runtime::Object>(owner);
    // Lets Gone tell a destroyed owner from one that was never given.
    _set = true;
}

}  // namespace Tarnwick::Spades::ObjectActionSupport
