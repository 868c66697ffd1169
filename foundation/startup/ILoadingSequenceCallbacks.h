#pragma once

#include "foundation/startup/ILoadingSequence.h"
#include "foundation/startup/ILoadingStep.h"

namespace Tarnwick::LoadingSequence {

// The observer of a running sequence. Every call comes on the main thread. `isParallel` is true only
// for a group of steps that run together.
class ILoadingSequenceCallbacks {
public:
    virtual ~ILoadingSequenceCallbacks() = default;

    virtual void OnSequenceStarted(const ILoadingSequence& sequence) = 0;
    virtual void OnSequenceCompleted(const ILoadingSequence& sequence) = 0;
    virtual void OnStepStarted(const ILoadingStep& step, bool isParallel) = 0;
    virtual void OnStepCompleted(const ILoadingStep& step, bool isParallel) = 0;
};

}  // namespace Tarnwick::LoadingSequence
