#pragma once

#include <chrono>

#include "foundation/startup/MainThreadLoadingStepBase.h"

namespace Tarnwick::SceneManagement::Loading::Steps {

// A step that waits for the cloud login, but never longer than ten seconds of frame time; running
// out of time is not a failure. Fails when no manager is registered.
class WaitUntilOrrenvaleLoggedIn final : public LoadingSequence::MainThreadLoadingStepBase {
public:
    WaitUntilOrrenvaleLoggedIn() = default;

protected:
    Runtime::Task<> RunInternal(Runtime::CancellationToken cancellationToken) override;

private:
    const std::chrono::seconds _timeout{10};
};

}  // namespace Tarnwick::SceneManagement::Loading::Steps
