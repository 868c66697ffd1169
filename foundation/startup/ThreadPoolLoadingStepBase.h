#pragma once

#include "foundation/startup/LoadingStepBase.h"

namespace Tarnwick::LoadingSequence {

// A step whose body runs on a worker thread.
class ThreadPoolLoadingStepBase : public LoadingStepBase {
public:
    StepRunningMode RunningMode() const override { return StepRunningMode::ThreadPool; }
};

}  // namespace Tarnwick::LoadingSequence
