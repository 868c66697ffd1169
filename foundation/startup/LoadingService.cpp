#include "foundation/startup/LoadingService.h"

#include <stdexcept>

#include "runtime/core/Awaitables.h"

namespace Tarnwick::LoadingSequence {

Runtime::Task<> LoadingService::RunSequence(std::shared_ptr<ILoadingSequence> sequence,
                                            Runtime::CancellationToken cancellationToken) {
    if (!sequence) throw std::invalid_argument("LoadingService::RunSequence was given no sequence");

    if (auto handler = CallbackHandler()) handler->OnSequenceStarted(*sequence);
    for (const auto& step : *sequence) {
        if (!step) continue;
        // Deliberately not cancellable: cancellation is observed by the steps themselves, so the
        // frame between steps always passes.
        co_await Runtime::NextFrame();
        co_await step->Run(cancellationToken);
    }
    if (auto handler = CallbackHandler()) handler->OnSequenceCompleted(*sequence);
}

}  // namespace Tarnwick::LoadingSequence
