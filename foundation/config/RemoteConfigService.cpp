#include "foundation/config/RemoteConfigService.h"

#include <fmt/format.h>

#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/JsonExtensions.h"
#include "foundation/core/NotificationManager.h"
#include "runtime/core/Awaitables.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/IClock.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/store/KeyValueStore.h"
#include "services/cloud/IOrrenvaleSDKManager.h"

namespace Tarnwick::Dovrekant::Application::Configuration {

namespace {

using OrrenvaleSDK::Services::Configuration::ClientConfigurationVariable;
using OrrenvaleSDK::Services::Configuration::ConfigurationService;
using Variable = RemoteConfigService::Variable;
using VariableMap = RemoteConfigService::VariableMap;

// The logger is looked up at each use: the service is created before some of start-up has run, and
// tests swap containers. Without one the line still reaches the console.
void LogWarning(const std::string& text) {
    if (auto debug = GameSystems::TryGet<IDebug>())
        debug->LogWarning(text, RemoteConfigService::LogCategory);
    else
        Runtime::PlatformLog::Warning(fmt::format("[{}] {}", RemoteConfigService::LogCategory, text));
}

void LogError(const std::string& text) {
    if (auto debug = GameSystems::TryGet<IDebug>())
        debug->LogError(text, RemoteConfigService::LogCategory);
    else
        Runtime::PlatformLog::Error(fmt::format("[{}] {}", RemoteConfigService::LogCategory, text));
}

// For log lines only: a text that is not valid UTF-8 must not turn a warning into a failure.
std::string TokenText(const Runtime::OrderedJson& token) {
    return token.dump(-1, ' ', false, Runtime::OrderedJson::error_handler_t::replace);
}

// The key-value store belongs to the main thread, so this runs there only. A broken stored text is a
// tester's leftover, not a reason to stop: what cannot be read is reported and left out, and the
// stored text stays as it is until the next change of the overrides replaces it.
std::shared_ptr<const VariableMap> ReadStoredOverrides() {
    auto overrides = std::make_shared<VariableMap>();
    const std::string text = Runtime::KeyValueStore::Shared().GetString(RemoteConfigService::OverridesPrefsKey, "");
    if (text.empty()) return overrides;
    Runtime::OrderedJson document;
    try {
        document = Runtime::JsonSerializer::Parse(text, RemoteConfigService::OverridesPrefsKey);
    } catch (const std::exception& e) {
        LogError(fmt::format("The stored variable overrides are not JSON and are ignored: {}", e.what()));
        return overrides;
    }
    if (!document.is_object()) {
        LogError("The stored variable overrides are not a JSON object and are ignored: " + TokenText(document));
        return overrides;
    }
    for (const auto& [name, entry] : document.items()) {
        try {
            Variable variable;
            Runtime::JsonAdapter<Variable>::Read(entry, variable, Runtime::JsonProfile::Game);
            overrides->insert_or_assign(name, std::move(variable));
        } catch (const std::exception& e) {
            LogError(fmt::format("The stored override of variable {} is ignored: {}", name, e.what()));
        }
    }
    return overrides;
}

Variable OVVariableToVariable(const ClientConfigurationVariable& variable) {
    Runtime::OrderedJson value = variable.value;
    if (variable.type == ConfigurationVariableType::Json && value.is_string()) {
        // Text that is not JSON is shown as delivered; reading it reports the problem.
        if (auto parsed = Runtime::JsonSerializer::TryParse(variable.value.get_ref<const std::string&>()))
            value = std::move(*parsed);
    }
    return Variable(variable.name, variable.type, std::move(value));
}

}  // namespace

void RemoteConfigService::Variable::LogUnparsable() const {
    LogWarning(fmt::format("Could not parse override for variable {0} [{1}]: {2}", _name,
                           Runtime::EnumToString(_variableType), TokenText(_variableValueRaw)));
}

RemoteConfigService::RemoteConfigService() : _state(std::make_shared<State>()) {}

RemoteConfigService::~RemoteConfigService() { _state->variablesUpdated.Unsubscribe(); }

Runtime::Task<> RemoteConfigService::Initialize() { return InitializeAsync(_state); }

Runtime::Task<> RemoteConfigService::InitializeAsync(std::shared_ptr<State> state) {
    if (state->initializeStarted) throw std::logic_error("RemoteConfigService::Initialize may run only once");
    state->initializeStarted = true;

    auto manager = GameSystems::TryGet<OrrenvaleSDK::IOrrenvaleSDKManager>();
    // Temporaries are kept out of co_await expressions in this coroutine and the next: the compiler we
    // build with destroys a temporary record or lambda built inside such an expression twice.
    std::shared_ptr<ConfigurationService> store;
    if (manager) store = manager->GetConfigurationService();
    if (!store)
        throw std::logic_error(
            "RemoteConfigService::Initialize needs the cloud client's configuration store; "
            "no initialised OrrenvaleSDKManager is registered");
    {
        std::lock_guard lock(state->storeMutex);
        state->store = store;
    }
    state->variablesUpdated = store->OnVariablesUpdated().Subscribe([] { OnVariablesUpdated(); });

    Runtime::Task<> storeReady = store->WaitUntilReady();
    co_await storeReady;
    Runtime::Task<> fetched = WaitUntilRemoteConfigurationFetched(store, manager, state->fetchTimeout);
    co_await fetched;

    // Read here, on the main thread, so that reads from workers never reach the key-value store.
    {
        std::lock_guard lock(state->overridesMutex);
        if (!state->cachedOverrides) state->cachedOverrides = ReadStoredOverrides();
    }
    state->isReady.store(true, std::memory_order_release);
    NotificationManager::Post(std::string("RemoteConfigServiceReady"));
}

Runtime::Task<> RemoteConfigService::WaitUntilRemoteConfigurationFetched(
    std::shared_ptr<ConfigurationService> store, std::shared_ptr<OrrenvaleSDK::IOrrenvaleSDKManager> manager,
    std::chrono::nanoseconds timeout) {
    // Measured on the frame loop's unscaled clock, not on the calendar clock: a calendar clock can jump
    // (a daylight-saving change, a player setting the date back), which would hold start-up for an hour
    // or cut the wait short. Unscaled, so that a slowed or stopped time scale does not stretch it.
    const std::chrono::nanoseconds start = Runtime::FrameLoop::Current().Clock().Now();
    // Once a login attempt has failed, the next can come only after the transport's back-off: the rest
    // of the time limit would only hold the player at the loading screen. A later attempt's variables
    // still arrive as an update.
    Runtime::Task<> fetchedOrTimedOut = Runtime::WaitUntil([store, manager, start, timeout] {
        return store->RemoteVariablesFetchedAtLeastOnce() || manager->LoginAttemptEndedWithoutConfiguration() ||
               Runtime::FrameLoop::Current().Clock().Now() - start >= timeout;
    });
    co_await fetchedOrTimedOut;
    if (!store->RemoteVariablesFetchedAtLeastOnce())
        LogWarning("RemoteVariablesFetchedAtLeastOnce is still False. Config may be inconsistent");
}

void RemoteConfigService::OnVariablesUpdated() { NotificationManager::Post(std::string("RemoteConfigUpdated")); }

std::shared_ptr<ConfigurationService> RemoteConfigService::RequireReadable(const std::string& variableName) const {
    auto store = TakenStore();
    if (IsReady()) return store;
    if (UninitializedFetchesAllowed() && store && store->IsReady()) return store;
    throw std::logic_error("Fetching variable before initialization is completed. Variable: '" + variableName + "'");
}

std::shared_ptr<ConfigurationService> RemoteConfigService::TakenStore() const {
    std::lock_guard lock(_state->storeMutex);
    return _state->store;
}

std::shared_ptr<ConfigurationService> RemoteConfigService::RequireStore() const {
    auto store = TakenStore();
    if (!store)
        throw std::logic_error("RemoteConfigService has no configuration store yet: Initialize has not run");
    return store;
}

std::shared_ptr<const VariableMap> RemoteConfigService::VariableOverrides() const {
    std::lock_guard lock(_state->overridesMutex);
    if (_state->cachedOverrides) return _state->cachedOverrides;
    // Only before Initialize has read them can a worker get here; it must not touch the key-value store.
    if (!Runtime::FrameLoop::IsMainThread()) return std::make_shared<const VariableMap>();
    _state->cachedOverrides = ReadStoredOverrides();
    return _state->cachedOverrides;
}

std::optional<Variable> RemoteConfigService::FindOverride(const std::string& name) const {
    auto overrides = VariableOverrides();
    if (auto it = overrides->find(name); it != overrides->end()) return it->second;
    return std::nullopt;
}

std::optional<ClientConfigurationVariable> RemoteConfigService::FindCloudVariable(const std::string& name) const {
    for (auto& variable : RequireStore()->GetAllVariables()) {
        if (variable.name == name) return std::move(variable);
    }
    LogError("Could not find variable " + name);
    return std::nullopt;
}

void RemoteConfigService::PutOverride(const std::string& name, ConfigurationVariableType type,
                                      Runtime::OrderedJson token) {
    if (type == ConfigurationVariableType::Json && token.is_string()) {
        try {
            token = Runtime::JsonSerializer::Parse(token.get_ref<const std::string&>());
        } catch (const std::exception& e) {
            LogOverrideRefused(name, fmt::format("the value is not JSON text ({})", e.what()));
            return;
        }
    }
    // A null override would read as 0 or false for numbers and flags: almost certainly not meant.
    if (token.is_null()) {
        LogOverrideRefused(name, "the value is null");
        return;
    }
    VariableMap overrides = *VariableOverrides();
    overrides.insert_or_assign(name, Variable(name, type, std::move(token)));
    SetVariableOverrides(std::move(overrides));
}

void RemoteConfigService::RemoveDebugOverride(const std::string& name) {
    VariableMap overrides = *VariableOverrides();
    if (auto it = overrides.find(name); it != overrides.end()) overrides.erase(it);
    SetVariableOverrides(std::move(overrides));
}

void RemoteConfigService::SetVariableOverrides(VariableMap overrides) {
    auto& prefs = Runtime::KeyValueStore::Shared();
    prefs.SetString(OverridesPrefsKey, JsonExtensions::ToJson(overrides));
    prefs.Save();
    // Read back at once, here on the main thread, rather than at the next read, which may come from a
    // worker that must not touch the key-value store.
    auto stored = ReadStoredOverrides();
    {
        std::lock_guard lock(_state->overridesMutex);
        _state->cachedOverrides = std::move(stored);
    }
    NotificationManager::Post(std::string("RemoteConfigUpdated"));
}

std::vector<Variable> RemoteConfigService::GetAllVariables(bool overridesOnly) const {
    auto overrides = VariableOverrides();
    std::vector<Variable> variables;
    if (overridesOnly) {
        variables.reserve(overrides->size());
        for (const auto& [name, variable] : *overrides) variables.push_back(variable);
        return variables;
    }
    const auto cloud = RequireStore()->GetAllVariables();
    variables.reserve(cloud.size());
    for (const auto& variable : cloud) {
        if (auto it = overrides->find(variable.name); it != overrides->end())
            variables.push_back(it->second);
        else
            variables.push_back(OVVariableToVariable(variable));
    }
    return variables;
}

void RemoteConfigService::LogReadFailure(const std::string& name, const std::string& typeName, const char* what) {
    LogError(fmt::format("Could not read variable {} as {}: {}. Returning the default fallback.", name, typeName, what));
}

void RemoteConfigService::LogOverrideRefused(const std::string& name, const std::string& reason) {
    LogError(fmt::format("Could not add override for variable {}: {}", name, reason));
}

}  // namespace Tarnwick::Dovrekant::Application::Configuration
