#pragma once

#include <memory>
#include <string>

#include "foundation/startup/MainThreadLoadingStepBase.h"

namespace OrrenvaleSDK {
class OrrenvaleSDKManager;
}

namespace Tarnwick::SceneManagement::Loading::Steps {

// Start-up: posts "TestCohortJoined" for every experiment cohort a login enrols this device in, and
// starts the login without waiting for it, so the launch goes on at once with or without a network.
// A failed login goes to the log; the manager tries again later by itself.
class OrrenvaleLogin final : public LoadingSequence::MainThreadLoadingStepBase {
public:
    static constexpr bool WaitForCompletion = false;
    static constexpr const char* TestCohortJoined = "TestCohortJoined";

protected:
    Runtime::Task<> RunInternal(Runtime::CancellationToken cancellationToken) override;

private:
    // Fails with "Orrenvale login failed. Error: <error as indented JSON>" when the login does.
    static Runtime::Task<> LoginTask(std::shared_ptr<OrrenvaleSDK::OrrenvaleSDKManager> manager);
};

}  // namespace Tarnwick::SceneManagement::Loading::Steps
