#pragma once

#include <string>
#include <typeinfo>

#include "foundation/startup/ILoadingStep.h"
#include "runtime/core/CancellationToken.h"
#include "runtime/core/Task.h"

namespace Tarnwick::LoadingSequence {

// The base of every real start-up step. It checks cancellation, moves the body to the thread its
// running mode asks for, and keeps a failing body from stopping the sequence: the failure is logged
// and the step counts as finished. It always hands control back on the main thread.
class LoadingStepBase : public ILoadingStep {
public:
    enum class StepRunningMode { ThreadPool = 0, MainThread = 1 };

    // Not meant to be replaced: derived steps supply RunInternal.
    Runtime::Task<> Run(Runtime::CancellationToken cancellationToken) override;

    // The concrete type's name without namespaces; a class template adds a back-quote and the number
    // of its type arguments ("RegisterStep`2").
    std::string Name() const override;

    virtual StepRunningMode RunningMode() const = 0;

protected:
    virtual Runtime::Task<> RunInternal(Runtime::CancellationToken cancellationToken) = 0;
};

// A display name for a type in the form that step names use; see LoadingStepBase::Name.
std::string LoadingStepTypeName(const std::type_info& type);

}  // namespace Tarnwick::LoadingSequence
