/*
 * Runs the cloud client from its creation to a logged-in session. Initialize publishes the
 * manager, then InitializeInstance loads the configuration, builds the transport and services and
 * gathers the installation context. Login hands out one shared task: LoginAttempt keeps the
 * failure bookkeeping around LoginOnce, which sends the request and applies the answer. After a
 * failure, pause, focus and reachability events lead through OnRetryOccasion to a delayed new
 * Login. The login and retry fields are plain members and rely on the main thread, while the
 * manager pointer, the context and the ended-without-configuration flag are atomic.
 */
#include "services/cloud/OrrenvaleSDKManager.h"

#include <unicode/ucurr.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <functional>
#include <stdexcept>
#include <utility>

#include "foundation/platform/UserProperties.h"
#include "runtime/core/Awaitables.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/core/Time.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/platform/Reachability.h"
#include "runtime/platform/SystemInformation.h"
#include "runtime/platform/SystemLocale.h"
#include "services/cloud/CloudLogRedaction.h"

namespace OrrenvaleSDK {

using ConfigStore = Services::Configuration::ConfigurationService;
using Utilities::UserProperties;

namespace {

// A getter of the context that may fail on some devices: the failure is only worth a warning.
std::optional<std::string> GetSafely(const std::function<std::string()>& getter) {
    try {
        std::string value = getter();
        // An empty string counts as no value, so the context field stays unset.
        if (value.empty()) return std::nullopt;
        return value;
    } catch (const std::exception& e) {
        Runtime::PlatformLog::Warning(std::string("[OrrenvaleSDKManager] ") + e.what());
        return std::nullopt;
    }
}

// The ISO 4217 code of the region of a culture name such as "en-US"; a culture without a region
// (a neutral one) has none.
std::string CurrencyOfCulture(const std::string& culture) {
    // "en-US" has its separator at 2 and passes. "en" has none and "en-" has nothing after it (3
    // >= 3), so both throw, which GetSafely turns into a warning and an unset currency.
    const auto separator = culture.find_first_of("-_");
    if (separator == std::string::npos || separator + 1 >= culture.size())
        throw std::invalid_argument("The culture '" + culture + "' names no region, so it has no currency");
    std::string icuLocale = culture;
    // ICU writes its locale names with an underscore: "en-US" becomes "en_US".
    std::replace(icuLocale.begin(), icuLocale.end(), '-', '_');
    // Room for three letters and the terminator; the length ICU returns does not count the
    // terminator, hence the test against 3.
    UChar code[4] = {};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ucurr_forLocale(icuLocale.c_str(), code, 4, &status);
    if (U_FAILURE(status) || length != 3)
        throw std::invalid_argument("No currency is known for the culture '" + culture + "'");
    std::string result;
    // Currency codes are plain ASCII letters, so narrowing each UTF-16 unit loses nothing.
    for (int i = 0; i < 3; ++i) result.push_back(static_cast<char>(code[i]));
    return result;
}

std::int32_t SystemMemoryMegabytes() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    // Multiplied as long long, because the byte count can exceed a 32-bit long: 1048576 pages of
    // 4096 bytes are 4294967296 bytes, which gives 4096.
    return static_cast<std::int32_t>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

DeviceType DeviceTypeOf(Runtime::RuntimePlatform platform) {
    switch (platform) {
        case Runtime::RuntimePlatform::Android:
        case Runtime::RuntimePlatform::IPhonePlayer:
            return DeviceType::Handheld;
        case Runtime::RuntimePlatform::WebGLPlayer:
            return DeviceType::Unknown;
        default:
            return DeviceType::Desktop;
    }
}

// Why a login's configuration cannot be merged as it stands, if it cannot: the store takes a
// configuration whole, and one without its two lists or with a nameless variable is not one the back
// end meant to send.
std::optional<std::string> ConfigurationRefusal(
    const std::optional<Services::Configuration::ClientConfigurationResponse>& configuration) {
    // The first fault found is the one reported, and the order matters: each list is dereferenced
    // only after it was found present. Empty lists pass.
    if (!configuration) return "the answer holds no \"configuration\"";
    if (!configuration->variables) return "it has no \"variables\" list";
    if (!configuration->joinedExperiments) return "it has no \"joinedExperiments\" list";
    const auto& variables = *configuration->variables;
    for (std::size_t i = 0; i < variables.size(); ++i)
        if (variables[i].name.empty()) return "its variable " + std::to_string(i) + " has no name";
    return std::nullopt;
}

// Clock of the retry back-off, in the same unscaled seconds that RetryLoginAfterBackOff waits in.
// Without a current frame loop it reads 0.
double UnscaledNow() {
    Runtime::FrameLoop* loop = Runtime::FrameLoop::TryCurrent();
    return loop ? loop->GetTime().UnscaledTime() : 0.0;
}

}  // namespace

OrrenvaleSDKManager::OrrenvaleSDKManager(std::string applicationId, bool useDevEnvironment, bool isDevelopmentBuild,
                                         std::vector<std::string> knownIdentifiers)
    : _applicationId(std::move(applicationId)),
      _isDevEnvironment(useDevEnvironment),
      _isDevelopmentBuild(isDevelopmentBuild),
      _knownIdentifiers(std::move(knownIdentifiers)) {}

OrrenvaleSDKManager::~OrrenvaleSDKManager() = default;

Runtime::Task<std::shared_ptr<OrrenvaleSDKManager>> OrrenvaleSDKManager::Initialize(
    std::string applicationId, bool useDevEnvironment, bool isDevelopmentBuild,
    APIClient::CloudConnectionSettings settings, std::shared_ptr<APIClient::IHttpTransport> transport) {
    if (SharedManager()) throw std::logic_error("OrrenvaleSDKManager.Initialize is only supposed to be called once");
    // Debug mode may ask for the identifiers from a worker, where the key-value store is out of reach;
    // they are taken here, on the main thread, before anyone can see the manager.
    std::vector<std::string> identifiers{UserProperties::InstallationId()};
    // The user id is left out when none is stored, so the list holds two or three entries.
    if (auto userId = UserProperties::UserId()) identifiers.push_back(std::move(*userId));
    identifiers.push_back(UserProperties::VendorId());

    // Plain `new`, because the constructor is private and std::make_shared could not reach it.
    std::shared_ptr<OrrenvaleSDKManager> manager(new OrrenvaleSDKManager(std::move(applicationId), useDevEnvironment,
                                                                         isDevelopmentBuild, std::move(identifiers)));
    Slots().sharedManager.store(manager, std::memory_order_release);

    auto initializing = InitializeInstance(manager, std::move(settings), std::move(transport));
    // A failure here reaches the caller through the task, but the manager stays published, so a
    // further Initialize is still refused.
    co_await initializing;
    co_return SharedManager();
}

// Holds the manager by shared pointer, so it stays alive across the awaits. Until the
// configuration has loaded the services are null, and a Login made in that window fails with
// std::logic_error.
Runtime::Task<> OrrenvaleSDKManager::InitializeInstance(std::shared_ptr<OrrenvaleSDKManager> self,
                                                        APIClient::CloudConnectionSettings settings,
                                                        std::shared_ptr<APIClient::IHttpTransport> transport) {
    auto loading = Config::OrrenvaleSDKConfiguration::GetConfigurationInstanceAsync();
    std::shared_ptr<Config::OrrenvaleSDKConfiguration> configuration = co_await loading;
    self->_configuration = configuration;
    self->_requestAuthenticator = std::make_shared<Authentication::BearerAuthenticator>();
    // The settings record lives inside the asset, which the manager keeps for the whole process.
    std::shared_ptr<const APIClient::ApiClientConfiguration> clientConfiguration(
        configuration, &configuration->apiClientConfiguration);
    // `clientConfiguration` points at a member but shares ownership of the whole asset, so it
    // cannot outlive its record. The authenticator is shared too: LoginOnce later puts the token
    // into this same object, without rebuilding the transport.
    self->_apiClient = std::make_shared<APIClient::EngineAPIClient>(
        self->_requestAuthenticator, self->_isDevEnvironment, self->_isDevelopmentBuild, clientConfiguration, settings,
        std::move(transport));
    self->Tournaments = std::make_shared<Services::Tournament::TournamentsService>(self->_apiClient);
    self->PlayerData = std::make_shared<Services::PlayerData::PlayerDataService>(self->_apiClient);
    // The store gets a function instead of a list, so a call made after the context is gathered
    // also sees the advertising id.
    self->ConfigurationService =
        std::make_shared<ConfigStore>(self->_apiClient, &OrrenvaleSDKManager::DeviceIdentifiers);
    // Occasions that come before a failed login are ignored, as `_retryArmed` is still false.
    self->ListenForRetryOccasions();

    bool isDebug = self->_isDevEnvironment || self->_isDevelopmentBuild;
#ifdef SPADES_DEVELOPMENT_BUILD
    isDebug = true;
#endif
    auto gathering = LoadInstallationContext(isDebug);
    std::shared_ptr<const OrrenvaleSDK::InstallationContext> context = co_await gathering;
    // Published only when complete and as const, so a reader on another thread sees either no
    // context or a finished one.
    self->_installationContext.store(std::move(context), std::memory_order_release);
}

Runtime::Task<std::shared_ptr<const InstallationContext>> OrrenvaleSDKManager::LoadInstallationContext(bool isDebug) {
    auto context = std::make_shared<OrrenvaleSDK::InstallationContext>();
    const Runtime::SystemFacts facts = Runtime::SystemInformation::Facts();
    // Empty facts leave their optional fields unset, here and for the version and the device
    // model.
    if (!facts.applicationIdentifier.empty()) context->bundleId = facts.applicationIdentifier;
    context->isDebug = isDebug;
    if (!facts.applicationVersion.empty()) context->bundleVersion = facts.applicationVersion;
    if (!facts.deviceModel.empty()) context->device = facts.deviceModel;
    context->deviceType = DeviceTypeOf(facts.platform);
    context->platform = UserProperties::Platform();
    // Optional: a desktop has none and a phone may keep it back; the login goes on without it.
    auto asking = UserProperties::GetAdvertisingId();
    context->advertisingId = co_await asking;
    context->vendorId = GetSafely([] { return UserProperties::VendorId(); });
    context->locale = GetSafely([] { return Runtime::SystemLocale::Current(); });
    // The currency is derived from the locale, so it is not attempted without one; a locale
    // without a region loses only the currency.
    if (context->locale) {
        const std::string locale = *context->locale;
        context->localCurrency = GetSafely([&locale] { return CurrencyOfCulture(locale); });
    }
    context->systemMemory = SystemMemoryMegabytes();
    context->graphicsMemory = 0;
    context->attributes = UserProperties::CustomProperties();
    co_return context;
}

std::optional<std::string> OrrenvaleSDKManager::PlayerId() const { return UserProperties::UserId(); }

Runtime::Task<APIResponse<bool>> OrrenvaleSDKManager::Login() {
    // Login is not a coroutine: these checks and the filling of the slot happen within the call
    // itself, so two calls in a row share one request.
    if (_isLoggedIn) return Runtime::FromResult(APIResponse<bool>::Response(true));
    if (_loginInFlight) return *_loginInFlight;
    _loginInFlight = LoginAttempt(shared_from_this());
    // A login that ended at once has already cleared the slot; keep the finished task out of it.
    Runtime::Task<APIResponse<bool>> login = *_loginInFlight;
    if (login.IsCompleted()) _loginInFlight.reset();
    return login;
}

// Catches whatever LoginOnce throws, so that the slot is cleared and the failure counted on that
// path too, then rethrows it to whoever awaits the login. An error response counts as a failure in
// the same way.
Runtime::Task<APIResponse<bool>> OrrenvaleSDKManager::LoginAttempt(std::shared_ptr<OrrenvaleSDKManager> self) {
    std::exception_ptr failure;
    APIResponse<bool> response;
    try {
        auto login = LoginOnce(self);
        response = co_await login;
    } catch (...) {
        failure = std::current_exception();
    }
    // The slot must be empty before a retry can start: OnRetryOccasion and RetryLoginAfterBackOff
    // both give way to a login in flight.
    self->_loginInFlight.reset();
    if (failure || response.Error()) {
        // Needed besides the transfer callback in LoginOnce, for failures that come before a
        // transfer, such as an exception while the request is built.
        self->_loginAttemptEndedWithoutConfiguration.store(true, std::memory_order_release);
        self->NoteLoginFailure();
    }
    if (failure) std::rethrow_exception(failure);
    co_return response;
}

// Runs once for each LoginOnce, so a later retry carries the hashes and the context as they are by
// then.
Runtime::Task<LoginRequest> OrrenvaleSDKManager::BuildLoginRequest(std::shared_ptr<OrrenvaleSDKManager> self) {
    std::shared_ptr<ConfigStore> store = self->ConfigurationService;
    if (!store) throw std::logic_error("OrrenvaleSDKManager.Login called before Initialize has made its services");
    auto hashing = store->GetSavedVariableHashes();
    ConfigStore::VariableHashes hashes = co_await hashing;
    LoginRequest request;
    request.applicationId = self->_applicationId;
    request.installationId = UserProperties::InstallationId();
    // A login that starts before the context is gathered goes out without it instead of waiting.
    if (auto context = self->InstallationContext()) request.installationContext = *context;
    request.variableHashes = std::move(hashes);
    co_return request;
}

Runtime::Task<APIResponse<bool>> OrrenvaleSDKManager::LoginOnce(std::shared_ptr<OrrenvaleSDKManager> self) {
    std::shared_ptr<ConfigStore> store = self->ConfigurationService;
    if (!store) throw std::logic_error("OrrenvaleSDKManager.Login called before Initialize has made its services");
    auto ready = store->WaitUntilReady();
    co_await ready;
    auto building = BuildLoginRequest(self);
    LoginRequest request = co_await building;
    // Noted at the first failed transfer, not when the retries are over (about 25 s with the default
    // settings): a first start stops waiting then, and what a later attempt brings arrives the way
    // every configuration after the start-up does.
    std::weak_ptr<OrrenvaleSDKManager> weak = self;
    std::function<void(const APIError&)> noteFailedAttempt = [weak](const APIError&) {
        if (auto manager = weak.lock())
            manager->_loginAttemptEndedWithoutConfiguration.store(true, std::memory_order_release);
    };
    auto sending = self->_apiClient->SendRequest<LoginResponse, LoginRequest>(LoginPath, std::move(request), true,
                                                                              std::move(noteFailedAttempt));
    APIResponse<LoginResponse> response = co_await sending;
    if (response.Error()) {
        APIResponse<bool> failed = APIResponse<bool>::ErrorResponse(*response.Error());
        co_return failed;
    }
    LoginResponse& result = response.Result();
    // Registered with the redaction before the authenticator gets it, so the log knows the token
    // as a secret before a request can carry it.
    if (result.token) APIClient::CloudLogRedaction::RememberSecret(*result.token);
    self->_requestAuthenticator->SetToken(result.token);
    // An answer without a player id leaves the stored one in place.
    if (result.playerId) UserProperties::SetUserId(result.playerId);
    const std::optional<std::string> refusal = ConfigurationRefusal(result.configuration);
    if (refusal) {
        Runtime::PlatformLog::Error("[OrrenvaleSDKManager] The login's configuration was refused: " + *refusal +
                                    ". The remote variables and the enrolments stay as they were");
    } else {
        // No refusal also means that the configuration is present, which is what allows this
        // dereference.
        store->UpdateSavedConfiguration(std::move(*result.configuration));
    }
    // Replaces what a failed transfer may have noted: one failed transfer followed by a good
    // answer takes the flag from true back to false, while a refused configuration leaves it true.
    self->_loginAttemptEndedWithoutConfiguration.store(refusal.has_value(), std::memory_order_release);
    self->PlayerData->UpdatePlayerData(result.playerData);
    // Ends the retry cycle: OnRetryOccasion now returns early and Login answers without a request.
    // Nothing in this class sets the flag back to false.
    self->_isLoggedIn = true;
    self->_retryArmed = false;
    self->_failedLogins = 0;
    APIResponse<bool> succeeded = APIResponse<bool>::Response(true);
    co_return succeeded;
}

void OrrenvaleSDKManager::NoteLoginFailure() {
    ++_failedLogins;
    // The first failure gives 15 * 2^0 = 15 s, the second 30, the fifth 240; the sixth would give
    // 480 and is cut to 300. Capping the exponent at 30 keeps the power bounded however many
    // failures follow.
    const double backOff = std::min(LoginRetryMaxDelaySeconds,
                                    LoginRetryFirstDelaySeconds * std::pow(2.0, std::min(_failedLogins - 1, 30)));
    _retryAllowedAt = UnscaledNow() + backOff;
    _retryArmed = true;
}

void OrrenvaleSDKManager::ListenForRetryOccasions() {
    // The handlers hold weak pointers, so these subscriptions do not keep the manager alive.
    std::weak_ptr<OrrenvaleSDKManager> weak = weak_from_this();
    Runtime::FrameLoop& loop = Runtime::FrameLoop::Current();
    _retryOccasions.push_back(loop.OnApplicationPause().Subscribe([weak](bool paused) {
        if (auto self = weak.lock(); self && !paused) self->OnRetryOccasion();
    }));
    _retryOccasions.push_back(loop.OnApplicationFocus().Subscribe([weak](bool focused) {
        if (auto self = weak.lock(); self && focused) self->OnRetryOccasion();
    }));
    _retryOccasions.push_back(
        Runtime::Reachability::Current()->ReachabilityChanged().Subscribe([weak](const std::string& reachability) {
            if (auto self = weak.lock(); self && reachability != Runtime::IReachabilityMonitor::NotReachable)
                self->OnRetryOccasion();
        }));
}

void OrrenvaleSDKManager::OnRetryOccasion() {
    // A return to the foreground can raise both the pause and the focus event; `_retryScheduled`
    // lets only the first start a retry.
    if (!_retryArmed || _isLoggedIn || _loginInFlight || _retryScheduled) return;
    _retryScheduled = true;
    RetryLoginAfterBackOff(shared_from_this()).Forget();
}

Runtime::Task<> OrrenvaleSDKManager::RetryLoginAfterBackOff(std::shared_ptr<OrrenvaleSDKManager> self) {
    // With a failure at 100 s and a back-off of 30 s, the login is allowed at 130: an occasion at
    // 110 waits 20 s, one at 140 gives -10 and goes on at once.
    const double remaining = self->_retryAllowedAt - UnscaledNow();
    if (remaining > 0) {
        auto wait = Runtime::Delay(std::chrono::duration<double>(remaining), Runtime::DelayType::Unscaled);
        co_await wait;
    }
    // Cleared before the early return below, which would otherwise block later occasions for good.
    self->_retryScheduled = false;
    // Checked again, because other code may have called Login during the wait.
    if (self->_isLoggedIn || self->_loginInFlight) co_return;
    // Disarmed before the login starts, since a failure arms it again through NoteLoginFailure;
    // clearing it afterwards would wipe that out.
    self->_retryArmed = false;
    Runtime::PlatformLog::Info("[OrrenvaleSDKManager] Trying the login again");
    auto login = self->Login();
    APIResponse<bool> response = co_await login;
    // LoginAttempt has already counted this failure and set the next back-off, so the warning is
    // all that is left to do; another round needs a new occasion.
    if (response.Error())
        Runtime::PlatformLog::Warning("[OrrenvaleSDKManager] The login failed again: " + response.Error()->name);
}

// Reads only the constant identifier list and atomic pointers, so a worker thread may call it.
// Before the manager is published the list is empty.
std::vector<std::string> OrrenvaleSDKManager::DeviceIdentifiers() {
    std::vector<std::string> identifiers;
    if (auto manager = SharedManager()) {
        identifiers = manager->_knownIdentifiers;
        if (auto context = manager->InstallationContext(); context && context->advertisingId)
            identifiers.push_back(*context->advertisingId);
    }
    return identifiers;
}

}  // namespace OrrenvaleSDK
