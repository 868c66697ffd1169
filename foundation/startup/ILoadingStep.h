#pragma once

#include <string>

#include "runtime/core/CancellationToken.h"
#include "runtime/core/Task.h"

namespace Tarnwick::LoadingSequence {

// One entry of a start-up sequence.
class ILoadingStep {
public:
    virtual ~ILoadingStep() = default;

    virtual std::string Name() const = 0;
    virtual Runtime::Task<> Run(Runtime::CancellationToken cancellationToken) = 0;
};

}  // namespace Tarnwick::LoadingSequence
