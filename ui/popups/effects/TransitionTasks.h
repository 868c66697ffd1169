#pragma once

#include "runtime/core/Task.h"
#include "runtime/core/TaskCompletionSource.h"

namespace Tarnwick::Spades {

// Completes `source` when `task` ends: with `task`'s failure when it failed, else successfully, also when
// `task` was abandoned because its owner was destroyed (a transition whose component went away, an
// operation of a popup destroyed meanwhile). So the waiters of `source` go on rather than being dragged
// down with that owner; waiters that are themselves bound to it go with it all the same.
void CompleteWhenEnded(const Runtime::Task<>& task, const Runtime::TaskCompletionSource<>& source);

// A task that ends as CompleteWhenEnded tells.
Runtime::Task<> EndedOrAbandoned(const Runtime::Task<>& task);

}  // namespace Tarnwick::Spades
