#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/config/ConfigurationService.h"
#include "foundation/core/ProcessState.h"
#include "runtime/core/Subscription.h"
#include "runtime/core/Task.h"
#include "runtime/json/JsonAdapter.h"
#include "services/cloud/APIResponse.h"
#include "services/cloud/CloudConnectionSettings.h"
#include "services/cloud/EngineAPIClient.h"
#include "services/cloud/IAPIClient.h"
#include "services/cloud/IHttpTransport.h"
#include "services/cloud/IOrrenvaleSDKManager.h"
#include "services/cloud/IRequestAuthenticator.h"
#include "services/cloud/LoginRecords.h"
#include "services/cloud/OrrenvaleSDKConfiguration.h"
#include "services/cloud/player/PlayerDataService.h"
#include "services/cloud/tournaments/TournamentsService.h"

namespace OrrenvaleSDK {

// The cloud client's one entry point: it loads the client's configuration asset, builds the transport
// with a bearer authenticator, the remote-configuration store around it and the installation
// context, and logs in. Everything runs on the main thread except the transport's and the store's
// JSON work.
//
// A login that fails (a launch without network, a back end that is down) is tried again when the
// network comes back or the app returns to the foreground, but never sooner than a back-off after
// the previous failure: 15 s, doubled after every further failure up to 5 minutes. The game runs
// logged out, on its cached remote configuration, until one succeeds.
class OrrenvaleSDKManager final : public IOrrenvaleSDKManager,
                                  public std::enable_shared_from_this<OrrenvaleSDKManager> {
public:
    static constexpr const char* LoginPath = "v2/login";
    static constexpr double LoginRetryFirstDelaySeconds = 15.0;
    static constexpr double LoginRetryMaxDelaySeconds = 300.0;

    OrrenvaleSDKManager(const OrrenvaleSDKManager&) = delete;
    OrrenvaleSDKManager& operator=(const OrrenvaleSDKManager&) = delete;
    ~OrrenvaleSDKManager() override;

    // The one instance; none until Initialize has been called, then never cleared. Safe from any thread.
    static std::shared_ptr<OrrenvaleSDKManager> SharedManager() {
        return Slots().sharedManager.load(std::memory_order_acquire);
    }

    // Once per process, on the main thread, with a frame loop, the data folders and the key-value store
    // in place. The manager is shared before anything is awaited; a second call fails the task with
    // std::logic_error, even while the first is still running. `transport` null: HTTPS with libcurl.
    static Runtime::Task<std::shared_ptr<OrrenvaleSDKManager>> Initialize(
        std::string applicationId, bool useDevEnvironment, bool isDevelopmentBuild,
        APIClient::CloudConnectionSettings settings = {}, std::shared_ptr<APIClient::IHttpTransport> transport = {});

    const std::string& ApplicationId() const { return _applicationId; }
    bool IsLoggedIn() const { return _isLoggedIn; }
    // A login (the first or a retry) is under way.
    bool IsLoggingIn() const { return _loginInFlight.has_value(); }
    // The player id the last successful login stored (also one of an earlier run); none before any.
    std::optional<std::string> PlayerId() const;
    // None until the context has been gathered.
    std::shared_ptr<const OrrenvaleSDK::InstallationContext> InstallationContext() const {
        return _installationContext.load(std::memory_order_acquire);
    }
    // The loaded (or default) configuration asset; none while Initialize is still loading it.
    std::shared_ptr<const Config::OrrenvaleSDKConfiguration> Configuration() const { return _configuration; }
    // The shared transport, for the services built around it; none while Initialize is still running.
    std::shared_ptr<APIClient::IAPIClient> ApiClient() const { return _apiClient; }

    // Logs in: result true, or the error of the login call (network failures already retried by the
    // transport). Nobody has to await it. While a login runs, a second call gives the same task; once
    // logged in, a call succeeds at once. Each failed attempt of its transfer is noted at once
    // (LoginAttemptEndedWithoutConfiguration) while the transport goes on retrying. The token is
    // remembered as a secret of the log. A configuration without its "variables" or
    // "joinedExperiments" list, or with a variable without a name, is refused whole (logged); the login
    // itself still succeeds.
    Runtime::Task<APIResponse<bool>> Login();

    // The services around the transport, created by Initialize in this order. The analytics stream
    // is built by the launch around ApiClient().
    std::shared_ptr<Services::Tournament::TournamentsService> Tournaments;
    // Its profile is the login's from the first successful login on.
    std::shared_ptr<Services::PlayerData::PlayerDataService> PlayerData;
    // The cloud configuration store.
    std::shared_ptr<Services::Configuration::ConfigurationService> ConfigurationService;
    std::shared_ptr<Services::Configuration::ConfigurationService> GetConfigurationService() const override {
        return ConfigurationService;
    }
    bool LoginAttemptEndedWithoutConfiguration() const override {
        return _loginAttemptEndedWithoutConfiguration.load(std::memory_order_acquire);
    }

private:
    OrrenvaleSDKManager(std::string applicationId, bool useDevEnvironment, bool isDevelopmentBuild,
                        std::vector<std::string> knownIdentifiers);

    static Runtime::Task<> InitializeInstance(std::shared_ptr<OrrenvaleSDKManager> self,
                                              APIClient::CloudConnectionSettings settings,
                                              std::shared_ptr<APIClient::IHttpTransport> transport);
    static Runtime::Task<std::shared_ptr<const OrrenvaleSDK::InstallationContext>> LoadInstallationContext(
        bool isDebug);
    static Runtime::Task<LoginRequest> BuildLoginRequest(std::shared_ptr<OrrenvaleSDKManager> self);
    static Runtime::Task<APIResponse<bool>> LoginOnce(std::shared_ptr<OrrenvaleSDKManager> self);
    static Runtime::Task<APIResponse<bool>> LoginAttempt(std::shared_ptr<OrrenvaleSDKManager> self);
    static Runtime::Task<> RetryLoginAfterBackOff(std::shared_ptr<OrrenvaleSDKManager> self);

    void ListenForRetryOccasions();
    void OnRetryOccasion();
    void NoteLoginFailure();

    static std::vector<std::string> DeviceIdentifiers();

    // One client a process; read from the cloud's worker threads as well.
    struct InstanceState {
        static constexpr std::string_view Name = "OrrenvaleSDKManager";
        static constexpr Tarnwick::StateLifetime Lifetime = Tarnwick::StateLifetime::Process;
        std::atomic<std::shared_ptr<OrrenvaleSDKManager>> sharedManager;
        void Reset() { sharedManager.store(nullptr, std::memory_order_release); }
    };
    static InstanceState& Slots() { return Tarnwick::ProcessState::Of<InstanceState>(); }

    const std::string _applicationId;
    const bool _isDevEnvironment;
    const bool _isDevelopmentBuild;
    bool _isLoggedIn = false;
    std::shared_ptr<const Config::OrrenvaleSDKConfiguration> _configuration;
    std::shared_ptr<Authentication::BearerAuthenticator> _requestAuthenticator;
    std::shared_ptr<APIClient::IAPIClient> _apiClient;
    const std::vector<std::string> _knownIdentifiers;
    std::atomic<std::shared_ptr<const OrrenvaleSDK::InstallationContext>> _installationContext;

    std::atomic<bool> _loginAttemptEndedWithoutConfiguration{false};

    // The login in flight, if any.
    std::optional<Runtime::Task<APIResponse<bool>>> _loginInFlight;
    int _failedLogins = 0;
    // A failure waits for an occasion to try again; a retry is waiting out its back-off.
    bool _retryArmed = false;
    bool _retryScheduled = false;
    double _retryAllowedAt = 0.0;
    std::vector<Runtime::Subscription> _retryOccasions;
};

}  // namespace OrrenvaleSDK
