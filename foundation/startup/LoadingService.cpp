#include "foundation/startup/LoadingService.h"

#include <atomic>
#include <stdexcept>
#include <string_view>

#include "foundation/core/ProcessState.h"
#include "runtime/core/Awaitables.h"

namespace Tarnwick::LoadingSequence {

namespace {

// The observer watches the start-up, which runs once a process; a sequence may read it from a worker.
struct CallbackState {
    static constexpr std::string_view Name = "LoadingService";
    static constexpr StateLifetime Lifetime = StateLifetime::Process;
    std::atomic<std::shared_ptr<ILoadingSequenceCallbacks>> callbackHandler;
    void Reset() { callbackHandler.store(nullptr, std::memory_order_release); }
};

CallbackState& State() { return ProcessState::Of<CallbackState>(); }

}  // namespace

std::shared_ptr<ILoadingSequenceCallbacks> LoadingService::CallbackHandler() {
    return State().callbackHandler.load(std::memory_order_acquire);
}

void LoadingService::SetCallbackHandler(std::shared_ptr<ILoadingSequenceCallbacks> handler) {
    State().callbackHandler.store(std::move(handler), std::memory_order_release);
}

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
