#pragma once

#include <memory>

#include "foundation/startup/ILoadingSequence.h"
#include "foundation/startup/ILoadingSequenceCallbacks.h"
#include "runtime/core/CancellationToken.h"
#include "runtime/core/Task.h"

namespace Tarnwick::LoadingSequence {

// Runs sequences and holds the one process-wide observer.
class LoadingService {
public:
    LoadingService() = delete;

    // Null means nobody is told anything. Read afresh at every callback point, so a handler swapped
    // during a run receives the remaining callbacks.
    static std::shared_ptr<ILoadingSequenceCallbacks> CallbackHandler();
    static void SetCallbackHandler(std::shared_ptr<ILoadingSequenceCallbacks> handler);

    // Starts the steps one after another, each one frame after the previous one finished. Must be
    // started on the main thread. Ends cancelled when a step observes cancellation and fails when a
    // step's task fails; the remaining steps then do not run.
    static Runtime::Task<> RunSequence(std::shared_ptr<ILoadingSequence> sequence,
                                       Runtime::CancellationToken cancellationToken = {});
};

}  // namespace Tarnwick::LoadingSequence
