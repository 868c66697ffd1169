/*
 * Turns the end of one task into the completion of a separate source, with abandonment counted as
 * success.
 */
#include "ui/popups/effects/TransitionTasks.h"

#include "runtime/core/TaskCombinators.h"

namespace Tarnwick::Spades {

void CompleteWhenEnded(const Runtime::Task<>& task, const Runtime::TaskCompletionSource<>& source) {
    if (!task.IsValid()) {
        // An invalid task has no end to wait for, so the source completes at once.
        source.TrySetResult();
        return;
    }
    // The source is captured by copy, because the callback can outlive this call.
    Runtime::Detail::WhenEnded(task, [source](Runtime::Detail::TaskStateBase& member) {
        if (member.WasAbandoned() || member.Status() == Runtime::TaskStatus::Succeeded) {
            member.MarkObserved();
            source.TrySetResult();
        } else {
            source.TrySetException(member.TakeException());
        }
    });
}

Runtime::Task<> EndedOrAbandoned(const Runtime::Task<>& task) {
    Runtime::TaskCompletionSource<> source;
    CompleteWhenEnded(task, source);
    return source.GetTask();
}

}  // namespace Tarnwick::Spades
