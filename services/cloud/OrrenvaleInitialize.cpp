/*
 * Loading step that starts the cloud client's manager and publishes it to the rest of the game. It
 * gathers the environment, debug flag and application id, awaits the manager, then registers it
 * with the active service container.
 */
#include "services/cloud/OrrenvaleInitialize.h"

#include <stdexcept>
#include <string>

#include "foundation/core/DebugManager.h"
#include "foundation/core/EnvironmentManager.h"
#include "foundation/core/ServiceLocatorContainer.h"
#include "foundation/platform/TarnwickAppConfig.h"
#include "services/cloud/IOrrenvaleSDKManager.h"
#include "services/cloud/OrrenvaleSDKManager.h"

namespace Tarnwick::SceneManagement::Loading::Steps {

Runtime::Task<> OrrenvaleInitialize::RunInternal(Runtime::CancellationToken) {
    const BackendEnvironment environment = EnvironmentManager::GetBackendEnvironment();
    const bool isDebug = DebugManager::IsDebug();
    const auto appConfig = com::tarnwick::configuration::TarnwickAppConfig::Get();
    // A missing app config or an unset id becomes an empty string; the step itself does not stop
    // for it.
    std::string applicationId = appConfig && appConfig->applicationId ? *appConfig->applicationId : std::string();

    auto initializing = OrrenvaleSDK::OrrenvaleSDKManager::Initialize(
        std::move(applicationId), environment == BackendEnvironment::Dev, isDebug, _settings, _transport);
    std::shared_ptr<OrrenvaleSDK::OrrenvaleSDKManager> manager = co_await initializing;

    // Looked up after the await, so the manager lands in the container active at that moment.
    auto container = ServiceLocatorContainer::GetActiveContainer();
    if (!container) throw std::logic_error("OrrenvaleInitialize needs an active ServiceLocatorContainer");
    container->AddService<OrrenvaleSDK::OrrenvaleSDKManager>(manager);
    container->AddService<OrrenvaleSDK::IOrrenvaleSDKManager>(manager);
    // Runs last, so the callback can already find the manager in the container.
    if (_onStarted) _onStarted(manager);
}

}  // namespace Tarnwick::SceneManagement::Loading::Steps
