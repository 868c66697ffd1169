#pragma once

#include "runtime/core/Task.h"

namespace Tarnwick::Spades {

// A small reusable animation of one on-screen element. Built once by its owner and run, finished at once
// or stopped any number of times. Main thread only.
class ISceneObjectAction {
public:
    virtual ~ISceneObjectAction() = default;

    // Starts the animation. The task completes when the animation has completed, and ends cancelled when
    // the action's cancellation source is cancelled first, or when the animation is killed without
    // completing (its element destroyed, a stop that abandons it). onStart has run before this returns.
    virtual Runtime::Task<> Execute() = 0;
    // Puts the element in the animation's end state at once (only some kinds do anything).
    virtual void ExecuteImmediate() = 0;
    // Stops or abandons the latest run; what exactly depends on the kind.
    virtual void StopExecute() = 0;
};

}  // namespace Tarnwick::Spades
