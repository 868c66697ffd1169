#pragma once

#include <memory>
#include <utility>

namespace OrrenvaleSDK {

namespace Services::Configuration {
class ConfigurationService;
}

// The cloud client's manager as the lower folders ask it: the cloud configuration store that the
// remote-configuration front reads. The launch registers the shared manager under this interface as
// well as under its own class, once the manager has been initialised; the folders below services/
// fetch it from the service locator under this one.
class IOrrenvaleSDKManager {
public:
    virtual ~IOrrenvaleSDKManager() = default;

    // The cloud configuration store; none until the manager has made it.
    virtual std::shared_ptr<Services::Configuration::ConfigurationService> GetConfigurationService() const = 0;

    // True once an attempt of a login has ended without handing the store a configuration (its
    // transfer failed, even while the login goes on retrying, or what it delivered was refused) and
    // none has been handed over since: a first start has nothing to wait for that would come soon. A
    // manager that never logs in has no attempt to end.
    virtual bool LoginAttemptEndedWithoutConfiguration() const { return false; }
};

// The manager of a game that runs without the cloud client: it holds the configuration store it was
// given (tools and tests make one over a local transport), or none.
class OfflineOrrenvaleSDKManager final : public IOrrenvaleSDKManager {
public:
    OfflineOrrenvaleSDKManager() = default;
    explicit OfflineOrrenvaleSDKManager(std::shared_ptr<Services::Configuration::ConfigurationService> store)
        : _store(std::move(store)) {}

    std::shared_ptr<Services::Configuration::ConfigurationService> GetConfigurationService() const override {
        return _store;
    }

private:
    std::shared_ptr<Services::Configuration::ConfigurationService> _store;
};

}  // namespace OrrenvaleSDK
