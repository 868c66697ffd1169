#pragma once

#include <functional>

#include <memory>

#include "foundation/startup/MainThreadLoadingStepBase.h"
#include "services/cloud/CloudConnectionSettings.h"
#include "services/cloud/IHttpTransport.h"

namespace OrrenvaleSDK {
class OrrenvaleSDKManager;
}

namespace Tarnwick::SceneManagement::Loading::Steps {

// Start-up: creates the cloud client's manager for the back-end environment and debug mode of this
// run and registers it (under its class and under IOrrenvaleSDKManager) in the active container.
// When the initialisation fails the step fails (the runner logs it) and nothing is registered.
class OrrenvaleInitialize final : public LoadingSequence::MainThreadLoadingStepBase {
public:
    // `settings` come from the composition root; `transport` null: HTTPS with libcurl.
    explicit OrrenvaleInitialize(OrrenvaleSDK::APIClient::CloudConnectionSettings settings = {},
                                 std::shared_ptr<OrrenvaleSDK::APIClient::IHttpTransport> transport = {})
        : _settings(std::move(settings)), _transport(std::move(transport)) {}

    // What the game builds around the started client (its analytics stream), run once it is registered.
    using ClientStarted = std::function<void(const std::shared_ptr<OrrenvaleSDK::OrrenvaleSDKManager>&)>;
    void SetOnClientStarted(ClientStarted onStarted) { _onStarted = std::move(onStarted); }

protected:
    Runtime::Task<> RunInternal(Runtime::CancellationToken cancellationToken) override;

private:
    OrrenvaleSDK::APIClient::CloudConnectionSettings _settings;
    std::shared_ptr<OrrenvaleSDK::APIClient::IHttpTransport> _transport;
    ClientStarted _onStarted;
};

}  // namespace Tarnwick::SceneManagement::Loading::Steps
