#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "foundation/config/ConfigurationService.h"
#include "foundation/platform/UserProperties.h"
#include "runtime/core/Task.h"
#include "runtime/core/TaskCompletionSource.h"
#include "services/cloud/APIResponse.h"
#include "services/cloud/IAPIClient.h"
#include "services/cloud/IOrrenvaleSDKManager.h"

// The cloud client's process-wide manager, as far as the game needs it before the cloud client itself
// is built: the shared instance, its configuration store, an installation context and a login. There
// is no back end to talk to yet, so the transport fails every call and the login delivers nothing;
// the game then runs on the cached (or shipped) remote variables, exactly as it does offline.
// Header-only so that the lower folders that read the manager never link the services library.

namespace OrrenvaleSDK {

// What the game reads of the device's installation context so far. The advertising id is unknown
// until the platform's advertising-id service is wired in.
struct InstallationContext {
    std::optional<std::string> advertisingId;
};

namespace APIClient {

// Answers every call with the client's network error, as the real transport does when it cannot
// reach the back end.
class UnreachableAPIClient final : public IAPIClient {
protected:
    Runtime::Task<> Send(APIRequest request, std::shared_ptr<IAPIResponseReader> reader) override {
        reader->SetError({APIErrorCode::NetworkError, "ConnectionError. URL: " + request.path,
                          "There is no cloud back end to reach", {}});
        return Runtime::CompletedTask();
    }
};

}  // namespace APIClient

class OrrenvaleSDKManager : public IOrrenvaleSDKManager, public std::enable_shared_from_this<OrrenvaleSDKManager> {
public:
    OrrenvaleSDKManager(const OrrenvaleSDKManager&) = delete;
    OrrenvaleSDKManager& operator=(const OrrenvaleSDKManager&) = delete;

    // The one instance; none until Initialize has been called, then never cleared. Safe from any
    // thread (debug mode looks here for the advertising id).
    static std::shared_ptr<OrrenvaleSDKManager> SharedManager() { return _sharedManager.load(std::memory_order_acquire); }

    // Once per process, on the main thread, with a frame loop, the data folders and the key-value store
    // in place (the configuration store starts loading its cached file at once). The manager is shared
    // before anything else happens; a second call fails the task.
    static Runtime::Task<std::shared_ptr<OrrenvaleSDKManager>> Initialize(std::string applicationId,
                                                                          bool useDevEnvironment,
                                                                          bool isDevelopmentBuild) {
        if (SharedManager())
            throw std::logic_error("OrrenvaleSDKManager.Initialize is only supposed to be called once");
        // Debug mode may ask for the identifiers from a worker, where the key-value store is out of
        // reach; they are taken here, on the main thread, before anyone can see the manager.
        std::vector<std::string> identifiers{Utilities::UserProperties::InstallationId()};
        if (auto userId = Utilities::UserProperties::UserId()) identifiers.push_back(std::move(*userId));
        identifiers.push_back(Utilities::UserProperties::VendorId());

        std::shared_ptr<OrrenvaleSDKManager> manager(new OrrenvaleSDKManager(
            std::move(applicationId), useDevEnvironment, isDevelopmentBuild, std::move(identifiers)));
        _sharedManager.store(manager, std::memory_order_release);

        manager->_apiClient = std::make_shared<APIClient::UnreachableAPIClient>();
        manager->ConfigurationService = std::make_shared<Services::Configuration::ConfigurationService>(
            manager->_apiClient, &OrrenvaleSDKManager::DeviceIdentifiers);
        manager->_installationContext.store(std::make_shared<const OrrenvaleSDK::InstallationContext>(),
                                            std::memory_order_release);
        co_return manager;
    }

    const std::string& ApplicationId() const { return _applicationId; }
    bool IsLoggedIn() const { return _isLoggedIn; }
    // None until the context has been gathered.
    std::shared_ptr<const OrrenvaleSDK::InstallationContext> InstallationContext() const {
        return _installationContext.load(std::memory_order_acquire);
    }

    // Started once per run and not awaited. Waits for the configuration store's cached file, then
    // reports the network error: nothing is delivered and the configuration is left as it is.
    Runtime::Task<APIResponse<bool>> Login() { return LoginAsync(shared_from_this()); }

    // The cloud configuration store; created by Initialize.
    std::shared_ptr<Services::Configuration::ConfigurationService> ConfigurationService;
    std::shared_ptr<Services::Configuration::ConfigurationService> GetConfigurationService() const override {
        return ConfigurationService;
    }

    // Back to a process that never initialised the manager (tests).
    static void ResetForTests() { _sharedManager.store(nullptr, std::memory_order_release); }

private:
    OrrenvaleSDKManager(std::string applicationId, bool useDevEnvironment, bool isDevelopmentBuild,
                        std::vector<std::string> knownIdentifiers)
        : _applicationId(std::move(applicationId)),
          _isDevEnvironment(useDevEnvironment),
          _isDevelopmentBuild(isDevelopmentBuild),
          _knownIdentifiers(std::move(knownIdentifiers)) {}

    // Temporaries are kept out of co_await and co_return here: the compiler we build with destroys a
    // temporary record (or lambda) built in such an expression twice.
    static Runtime::Task<APIResponse<bool>> LoginAsync(std::shared_ptr<OrrenvaleSDKManager> self) {
        std::shared_ptr<Services::Configuration::ConfigurationService> store = self->ConfigurationService;
        if (store) {
            Runtime::Task<> ready = store->WaitUntilReady();
            co_await ready;
        }
        APIError error{APIErrorCode::NetworkError, "ConnectionError. URL: v2/login",
                       "There is no cloud back end to log in to", {}};
        APIResponse<bool> response = APIResponse<bool>::ErrorResponse(std::move(error));
        co_return response;
    }

    // For debug mode's test-device check: the installation, cloud user and vendor ids, and the
    // advertising id once the installation context knows it.
    static std::vector<std::string> DeviceIdentifiers() {
        std::vector<std::string> identifiers;
        if (auto manager = SharedManager()) {
            identifiers = manager->_knownIdentifiers;
            if (auto context = manager->InstallationContext(); context && context->advertisingId)
                identifiers.push_back(*context->advertisingId);
        }
        return identifiers;
    }

    static inline std::atomic<std::shared_ptr<OrrenvaleSDKManager>> _sharedManager;

    std::string _applicationId;
    [[maybe_unused]] bool _isDevEnvironment = false;
    [[maybe_unused]] bool _isDevelopmentBuild = false;
    bool _isLoggedIn = false;
    std::shared_ptr<APIClient::IAPIClient> _apiClient;
    const std::vector<std::string> _knownIdentifiers;
    std::atomic<std::shared_ptr<const OrrenvaleSDK::InstallationContext>> _installationContext;
};

}  // namespace OrrenvaleSDK
