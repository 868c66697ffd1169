#pragma once

#include "foundation/startup/LoadingStepBase.h"

namespace Tarnwick::LoadingSequence {

// A step whose body runs on the main thread.
class MainThreadLoadingStepBase : public LoadingStepBase {
public:
    StepRunningMode RunningMode() const override { return StepRunningMode::MainThread; }
};

}  // namespace Tarnwick::LoadingSequence
