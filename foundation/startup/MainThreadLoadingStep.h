#pragma once

#include <functional>
#include <stdexcept>

#include "foundation/startup/MainThreadLoadingStepBase.h"

namespace Tarnwick::LoadingSequence {

// A main-thread step whose body is a function handed in by whoever builds the sequence.
class MainThreadLoadingStep : public MainThreadLoadingStepBase {
public:
    using Handler = std::function<Runtime::Task<>()>;

    explicit MainThreadLoadingStep(Handler handler) : _handler(std::move(handler)) {
        if (!_handler) throw std::invalid_argument("MainThreadLoadingStep needs a handler");
    }

protected:
    Runtime::Task<> RunInternal(Runtime::CancellationToken) override { return _handler(); }

private:
    Handler _handler;
};

}  // namespace Tarnwick::LoadingSequence
