/*
 * Keeps the remote variables in memory, mirrors them to a cached JSON file and merges what each
 * login delivers. Construction starts a detached load, and GetVariable throws until that load has
 * ended, well or badly. A typed read asks Find for a cached value or a copy of the record,
 * converts the copy outside the lock and offers the result to StoreResolved. An update merges on a
 * worker, drops the typed values, starts a save, raises its events and then records new enrolments
 * in the key-value store. The coroutines are static and hold the shared State themselves, so work
 * under way does not depend on the service object.
 */
#include "foundation/config/ConfigurationService.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include <fmt/format.h>

#include "foundation/config/StorageUtils.h"
#include "foundation/core/DebugManager.h"
#include "foundation/core/JsonExtensions.h"
#include "runtime/core/Awaitables.h"
#include "runtime/core/Diagnostics.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/store/KeyValueStore.h"

namespace OrrenvaleSDK::Services::Configuration {

namespace {

// Variables by name, kept in the order in which the names first arrived: the cached file lists them
// in that order, and a replaced variable keeps its place.
class VariableMap {
public:
    // False when the name is there already.
    bool TryAdd(ClientConfigurationVariable variable) {
        if (_index.count(variable.name)) return false;
        // The size before the push is the slot the variable is about to take: with two items
        // stored, the third name maps to 2. The name is copied into the index first, because the
        // next line moves the variable away.
        _index.emplace(variable.name, _items.size());
        _items.push_back(std::move(variable));
        return true;
    }
    void Set(ClientConfigurationVariable variable) {
        if (auto it = _index.find(variable.name); it != _index.end()) {
            _items[it->second] = std::move(variable);
            return;
        }
        TryAdd(std::move(variable));
    }
    // The pointer leads into the vector, so a later addition may invalidate it. Callers use it
    // under the lock and copy the record before letting go.
    const ClientConfigurationVariable* Find(const std::string& name) const {
        auto it = _index.find(name);
        return it == _index.end() ? nullptr : &_items[it->second];
    }
    const std::vector<ClientConfigurationVariable>& Values() const { return _items; }

private:
    std::vector<ClientConfigurationVariable> _items;
    // Positions in _items. They stay right because nothing is ever erased or reordered; a removal
    // would have to renumber every later entry.
    std::unordered_map<std::string, std::size_t> _index;
};

// The type decides whether a cached value may be handed out; typeName serves only the warning
// about a mismatch.
struct CachedValue {
    std::type_index type;
    std::string typeName;
    std::any value;
};

void RequireNamed(const ClientConfigurationVariable& variable, std::string_view where) {
    if (variable.name.empty()) throw std::invalid_argument(fmt::format("{} holds a variable without a name", where));
}

// On a worker: the whole file or nothing. Every fault of the text, of its JSON or of what it holds,
// is a Runtime::JsonError naming the file.
VariableMap ParseCacheFile(const std::string& text) {
    const std::string_view path = ConfigurationService::ClientConfigFilePath;
    auto file = JsonExtensions::FromJson<ClientConfigurationResponse>(text, path);
    const auto fault = [&](std::string detail, std::string where = {}) {
        Runtime::JsonError error(std::move(detail), std::move(where));
        error.SetSource(path);
        return error;
    };
    // A missing list is a fault, but an empty one is a valid cache and gives an empty map.
    if (!file.variables) throw fault("there is no \"variables\" list");
    VariableMap map;
    for (std::size_t i = 0; i < file.variables->size(); ++i) {
        auto& variable = (*file.variables)[i];
        const std::string where = "variables[" + std::to_string(i) + "]";
        if (variable.name.empty()) throw fault("a variable without a name", where);
        // Copied because the variable is moved into TryAdd before the message about a duplicate is
        // built.
        const std::string name = variable.name;
        // Names "a", "b", "a" fail at variables[2]. The file is written from a map with unique
        // names, so a repeat means that the text is not what was saved.
        if (!map.TryAdd(std::move(variable))) throw fault(fmt::format("the variable \"{}\" is listed twice", name), where);
    }
    return map;
}

Runtime::Task<VariableMap> ParseCacheFileOnWorker(std::string text) {
    return Runtime::RunOnThreadPool([text = std::move(text)] { return ParseCacheFile(text); });
}

Runtime::IKeyValueStore& Store() { return Runtime::KeyValueStore::Shared(); }

std::vector<ExperimentCohortReference> ReadHistory() {
    const std::string text = Store().GetString(ConfigurationService::ExperimentEnrollmentHistoryKey, "[]");
    // An empty stored text counts as no history rather than as broken JSON.
    if (text.empty()) return {};
    return JsonExtensions::FromJson<std::vector<ExperimentCohortReference>>(
        text, ConfigurationService::ExperimentEnrollmentHistoryKey);
}

// Replaces the whole stored list. Saving the store is left to the caller, which does it once after
// its last change.
void WriteHistory(const std::vector<ExperimentCohortReference>& history) {
    Store().SetString(ConfigurationService::ExperimentEnrollmentHistoryKey, JsonExtensions::ToJson(history));
}

void LogHandlerFailure(std::exception_ptr error) {
    Runtime::PlatformLog::Error("A configuration event handler failed: " + Runtime::Diagnostics::DescribeException(error));
}

}  // namespace

// Held by shared pointer, so that a coroutine or worker started by the service can finish after
// the service is destroyed.
struct ConfigurationService::State {
    std::shared_ptr<APIClient::IAPIClient> apiClient;

    mutable std::mutex mutex;  // guards variables and resolvedValuesCache
    VariableMap variables;
    std::unordered_map<std::string, CachedValue> resolvedValuesCache;
    std::uint64_t cacheGeneration = 0;  // counts the times the cache was dropped
    std::atomic<bool> ready{false};

    // Call with the mutex held, in the same locked section that changes the variables. Raising the
    // generation makes StoreResolved refuse values converted from records read before the change.
    void DropResolvedValues() {
        resolvedValuesCache.clear();
        ++cacheGeneration;
    }

    // Main thread only.
    Runtime::Event<> onVariablesUpdated;
    Runtime::Event<const ExperimentCohortReference&> onJoinedExperiment;
    // Snapshots of the variables are numbered as they are taken; one that finishes serialising after
    // a newer one has gone to the file is stale and dropped.
    std::uint64_t snapshotsTaken = 0;
    std::uint64_t lastSnapshotSaved = 0;
    // The update started last; the next one receives it and waits for it if it is still running.
    Runtime::Task<> lastUpdate;
};

namespace {

// Parameters are taken by value because the coroutine frame must own them across the wait;
// references could dangle once the caller has returned.
template <class TResult, class TRequest>
Runtime::Task<TResult> DebugCall(std::shared_ptr<APIClient::IAPIClient> client, std::string path, TRequest body) {
    if (!client) throw std::logic_error("The configuration service has no API client for debug calls");
    // Made, then awaited: temporaries inside a co_await expression are not reliably destroyed once by
    // every compiler the game builds with.
    Runtime::Task<APIResponse<TResult>> call = client->SendRequest<TResult>(std::move(path), std::move(body), false);
    APIResponse<TResult> response = co_await call;
    // The error is checked first: Result is used only for a response without one.
    if (const auto& error = response.Error()) throw std::runtime_error(error->name + ": " + error->message);
    co_return std::move(response.Result());
}

}  // namespace

ConfigurationService::ConfigurationService(std::shared_ptr<APIClient::IAPIClient> apiClient,
                                           std::function<std::vector<std::string>()> deviceIdentifiers)
    : _state(std::make_shared<State>()) {
    _state->apiClient = std::move(apiClient);
    // Debug mode reads "testDeviceIds" here directly, never through the facade, whose overrides depend
    // on debug mode themselves. A weak handle: the check must not keep a dropped store alive.
    std::weak_ptr<State> weak = _state;
    Tarnwick::DebugManager::SetSources({[weak]() -> std::optional<std::string> {
                                            auto state = weak.lock();
                                            // No answer is given while the cache is loading or
                                            // once the state is gone. Calling Resolve directly
                                            // skips ThrowIfNotReady, so this test takes its place.
                                            if (!state || !state->ready.load()) return std::nullopt;
                                            return Resolve<std::string>(*state, "testDeviceIds", "[]");
                                        },
                                        std::move(deviceIdentifiers)});
    // Detached: the constructor returns before the load has finished, and callers learn of its end
    // through IsReady or WaitUntilReady.
    Initialize(_state).Forget();
}

ConfigurationService::~ConfigurationService() = default;

bool ConfigurationService::IsReady() const { return _state->ready.load(); }

Runtime::Task<> ConfigurationService::WaitUntilReady() const {
    std::shared_ptr<State> state = _state;
    return Runtime::WaitUntil([state] { return state->ready.load(); });
}

bool ConfigurationService::RemoteVariablesFetchedAtLeastOnce() const {
    // An absent key reads as 0, so a new installation counts as never fetched.
    return Store().GetInt(VariablesEverLoadedKey, 0) != 0;
}

std::vector<ExperimentCohortReference> ConfigurationService::ExperimentEnrollmentHistory() const {
    return ReadHistory();
}

Runtime::Event<>& ConfigurationService::OnVariablesUpdated() { return _state->onVariablesUpdated; }

Runtime::Event<const ExperimentCohortReference&>& ConfigurationService::OnJoinedExperiment() {
    return _state->onJoinedExperiment;
}

void ConfigurationService::ThrowIfNotReady() const {
    if (!_state->ready.load()) throw std::logic_error("Configuration service is not ready yet");
}

std::vector<ClientConfigurationVariable> ConfigurationService::GetAllVariables() const {
    std::lock_guard lock(_state->mutex);
    return _state->variables.Values();
}

std::vector<ClientConfigurationVariable> ConfigurationService::GetAllVariablesSorted() const {
    auto variables = GetAllVariables();
    // Names are compared by character code, so "Zoo" comes before "apple".
    std::stable_sort(variables.begin(), variables.end(),
                     [](const auto& a, const auto& b) { return a.name < b.name; });
    return variables;
}

Runtime::Task<ConfigurationService::VariableHashes> ConfigurationService::GetSavedVariableHashes() const {
    // This function is no coroutine, so the exception leaves the call itself and not the returned
    // task.
    ThrowIfNotReady();
    std::shared_ptr<State> state = _state;
    return Runtime::RunOnThreadPool([state] {
        VariableHashes hashes;
        // Locked on the worker, so the hashes show the variables as they are when the job runs,
        // which may be later than the call.
        std::lock_guard lock(state->mutex);
        for (const auto& variable : state->variables.Values()) hashes[variable.name] = variable.resolvedHash;
        return hashes;
    });
}

void ConfigurationService::UpdateSavedConfiguration(ClientConfigurationResponse configurationResponse) {
    // The earlier task is passed in before lastUpdate is overwritten below; the other way round,
    // the update would be handed itself to wait for.
    Runtime::Task<> update = UpdateAsync(_state, std::move(configurationResponse), _state->lastUpdate);
    update.Forget();
    _state->lastUpdate = std::move(update);
}

Runtime::Task<PreparedExperimentsResponse> ConfigurationService::GetPreparedExperiments() {
    return DebugCall<PreparedExperimentsResponse>(_state->apiClient, std::string(BasePath) + "debug/getPreparedExperiments",
                                                  Runtime::OrderedJson::object());
}

Runtime::Task<ResolvedVariablesForCohortResponse> ConfigurationService::GetResolvedVariablesForCohort(
    std::string experimentId, std::string cohortId) {
    return DebugCall<ResolvedVariablesForCohortResponse>(
        _state->apiClient, std::string(BasePath) + "debug/getResolvedVariablesForCohort",
        ResolvedVariablesForCohortRequest{std::move(experimentId), std::move(cohortId)});
}

Runtime::Task<> ConfigurationService::Initialize(std::shared_ptr<State> state) {
    const std::string path(ClientConfigFilePath);
    // C++ allows no co_await inside a catch handler, so the handlers only note what happened and
    // the recovery, which has to await, follows after them.
    std::exception_ptr failure;
    bool unreadable = false;  // there is a file, but its text is no cache
    try {
        Runtime::Task<std::optional<std::string>> read = Utilities::StorageUtils::ReadTextFromPersistentData(path, true);
        std::optional<std::string> text = co_await read;
        if (!text) throw std::runtime_error("There is no cached configuration and no shipped copy to seed it");
        Runtime::Task<VariableMap> parse = ParseCacheFileOnWorker(std::move(*text));
        VariableMap loaded = co_await parse;
        // Taken only after the last await of this block. The parsing worked on a separate map, so
        // a failure up to here leaves the variables untouched.
        std::lock_guard lock(state->mutex);
        state->variables = std::move(loaded);
        state->DropResolvedValues();
    } catch (const Runtime::JsonError&) {
        // JsonError has its own handler ahead of the catch-all because only a file with bad
        // content is set aside. A missing file or a failed read skips the restart below.
        failure = std::current_exception();
        unreadable = true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        Runtime::PlatformLog::Error("Encountered an exception while loading configuration from persistent storage");
        Runtime::PlatformLog::Error(Runtime::Diagnostics::DescribeException(failure));
        // Whatever was fetched before is gone with the file: the next start waits for a login again.
        Store().SetInt(VariablesEverLoadedKey, 0);
        Store().Save();
    }
    if (unreadable) {
        // Kept as it is, the file would stay unreadable at every start until a login replaced it with
        // only what that login delivers. Its text is kept aside for a look into the fault, and the
        // shipped copy starts a fresh cache, as on a first run.
        std::string keptAs;
        std::exception_ptr restartFailure;
        try {
            Runtime::Task<std::string> keep = Utilities::StorageUtils::KeepAsideInPersistentData(path);
            keptAs = co_await keep;
            Runtime::Task<> seed = Utilities::StorageUtils::CopyStreamingAssetToPersistentData(path, path);
            co_await seed;
            Runtime::Task<std::optional<std::string>> reread =
                Utilities::StorageUtils::ReadTextFromPersistentData(path, false);
            std::optional<std::string> shipped = co_await reread;
            if (!shipped) throw std::runtime_error("The shipped configuration did not arrive");
            Runtime::Task<VariableMap> parse = ParseCacheFileOnWorker(std::move(*shipped));
            VariableMap loaded = co_await parse;
            // Reached only when the shipped copy has been read and parsed; after any failure
            // before this the variables stay as they were.
            std::lock_guard lock(state->mutex);
            state->variables = std::move(loaded);
            state->DropResolvedValues();
        } catch (...) {
            restartFailure = std::current_exception();
        }
        if (keptAs.empty())
            Runtime::PlatformLog::Error("The unreadable cached configuration could not be kept aside and stays in place: " +
                                        Runtime::Diagnostics::DescribeException(restartFailure));
        else if (restartFailure)
            Runtime::PlatformLog::Error(fmt::format(
                "The unreadable cached configuration is kept as \"{}\"; the shipped copy could not start a new one: {}",
                keptAs, Runtime::Diagnostics::DescribeException(restartFailure)));
        else
            Runtime::PlatformLog::Warning(fmt::format(
                "The unreadable cached configuration is kept as \"{}\"; a new one starts from the shipped copy",
                keptAs));
    }
    // Set after a failed load too, so that those waiting are released; names that are not in the
    // map then read as their defaults.
    state->ready.store(true);
    // Must follow the store above: the "testDeviceIds" source answers nothing while ready is
    // false.
    Tarnwick::DebugManager::RefreshDebugMode();
}

Runtime::Task<> ConfigurationService::UpdateAsync(std::shared_ptr<State> state, ClientConfigurationResponse response,
                                                  Runtime::Task<> previous) {
    // Both checks come before any change, so one nameless record rejects the whole update,
    // including its enrolments.
    if (!response.variables)
        throw std::invalid_argument("The configuration update has no variables list; nothing was changed");
    for (const auto& variable : *response.variables) RequireNamed(variable, "The configuration update");
    // An older update that merged last would win over a newer one.
    if (previous.IsValid() && !previous.IsCompleted()) {
        try {
            co_await previous;
        } catch (...) {
            // Already reported by the failed update itself.
        }
    }

    // The list is moved into the job, and only joinedExperiments of the response is used from here
    // on.
    Runtime::Task<bool> merge = Runtime::RunOnThreadPool([state, incoming = std::move(*response.variables)]() mutable {
        std::lock_guard lock(state->mutex);
        // A name that comes twice in one response is no error here, unlike in the cached file: the
        // later record wins.
        for (auto& variable : incoming) state->variables.Set(std::move(variable));
        // Dropped under the same lock as the merge, so that no read sees a typed value of the old
        // record once the new one is in.
        if (!incoming.empty()) state->DropResolvedValues();
        // The records have been moved from, but the vector keeps its length, so this still tells
        // whether any came.
        return !incoming.empty();
    });
    const bool anyVariables = co_await merge;

    if (anyVariables) {
        // Not awaited: the update goes on without waiting for the file, and a failed write does
        // not stop the enrolments from being recorded.
        SaveConfigToDisk(state).Forget();
        Tarnwick::DebugManager::RefreshDebugMode();
        // A throwing handler is logged and not passed on, so the steps below still run.
        state->onVariablesUpdated.InvokeCatching(LogHandlerFailure);
    }
    // Set even when the list was empty: a login that delivers no variables still counts as a
    // fetch.
    Store().SetInt(VariablesEverLoadedKey, 1);

    if (!response.joinedExperiments) {
        // The throw skips the Save at the end, so the flag set above is saved here.
        Store().Save();
        throw std::invalid_argument(
            "The configuration update has no joinedExperiments list; the enrolment history was left as it was");
    }
    auto history = ReadHistory();
    for (const auto& joined : *response.joinedExperiments) {
        // Checked against the growing list, which also catches repeats within one response:
        // history A with joined A, B, B ends as A, B, and the event is raised once, for B.
        const bool known = std::any_of(history.begin(), history.end(),
                                       [&](const auto& entry) { return entry.experimentId == joined.experimentId; });
        if (known) continue;
        history.push_back(joined);
        state->onJoinedExperiment.InvokeCatching(LogHandlerFailure, joined);
    }
    WriteHistory(history);
    Store().Save();
}

Runtime::Task<> ConfigurationService::SaveConfigToDisk(std::shared_ptr<State> state) {
    ClientConfigurationResponse snapshot;
    {
        // The braces release the lock before the co_await below; a std::mutex must be unlocked by
        // the thread that locked it, and a coroutine may resume on another.
        std::lock_guard lock(state->mutex);
        snapshot.variables = state->variables.Values();
    }
    // Nothing suspends between the copy and this line, so a higher number means a later snapshot.
    const std::uint64_t number = ++state->snapshotsTaken;
    Runtime::Task<std::string> serialize = JsonExtensions::ToJsonAsync(std::move(snapshot));
    std::string text = co_await serialize;
    if (number < state->lastSnapshotSaved) co_return;  // a newer snapshot is already on its way to the file
    // Noted before the write begins, so that an older snapshot arriving during it is dropped. If
    // snapshot 2 is serialised before 1, this becomes 2, and 1 then returns at the test above.
    state->lastSnapshotSaved = number;
    Runtime::Task<> save = Utilities::StorageUtils::SaveToPersistentData(std::string(ClientConfigFilePath), std::move(text));
    co_await save;
}

// Gives back a cached value, a copy of the record, or neither when the name is unknown. Copies let
// Resolve convert without holding the lock.
ConfigurationService::Lookup ConfigurationService::Find(State& state, const std::string& name, std::type_index type,
                                                        const std::string& typeName) {
    Lookup result;
    std::lock_guard lock(state.mutex);
    // Read under the same lock as the record, so that the number belongs to exactly the contents
    // the caller converts.
    result.cacheGeneration = state.cacheGeneration;
    if (auto it = state.resolvedValuesCache.find(name); it != state.resolvedValuesCache.end()) {
        // The types must match exactly, as Resolve unpacks the value with std::any_cast, which
        // throws on another type. A value cached as int and asked for as double is therefore a
        // miss and is converted anew from the record.
        if (it->second.type == type) {
            result.cached = it->second.value;
            return result;
        }
        Runtime::PlatformLog::Warning("Unexpected variable type requested. Variable: " + name + " previously resolved as " +
                                      it->second.typeName + ", requested as " + typeName);
    }
    if (const auto* variable = state.variables.Find(name)) result.variable = *variable;
    return result;
}

void ConfigurationService::StoreResolved(State& state, std::uint64_t cacheGeneration, const std::string& name,
                                         std::type_index type, std::string typeName, std::any value) {
    std::lock_guard lock(state.mutex);
    // A read that began at generation 4 and ends after an update has raised it to 5 is not cached.
    // Its caller still gets the value, and the next read converts the new record.
    if (cacheGeneration != state.cacheGeneration) return;
    // Replaces a value cached for another type, so callers that alternate between two types
    // convert at every read.
    state.resolvedValuesCache.insert_or_assign(name, CachedValue{type, std::move(typeName), std::move(value)});
}

void ConfigurationService::LogNotFound(const std::string& name) {
    Runtime::PlatformLog::Warning("Variable " + name + " not found. Returning the default fallback.");
}

// Reached when IsResolutionValid refuses the pair, for instance an Int variable asked for as
// double; no conversion is tried.
void ConfigurationService::LogInvalidResolution(const std::string& name, ConfigurationVariableType type,
                                                const std::string& typeName) {
    Runtime::PlatformLog::Error(
        fmt::format("Unsupported or invalid resolution requested for variable {0}. Variable type: {1} requested to "
                    "resolve as {2}",
                    name, Runtime::EnumToString(type), typeName));
}

// Logged as a number because the value matches none of the cases in IsResolutionValid. That
// function then returns false, so LogInvalidResolution adds a second line.
void ConfigurationService::LogUnexpectedType(ConfigurationVariableType type) {
    Runtime::PlatformLog::Error(fmt::format("Unexpected variable type: {}", static_cast<std::int32_t>(type)));
}

// Reports any std::exception thrown during conversion, for instance for a Json variable whose
// value is a number instead of a string. Nothing is cached, so each further read tries again and
// logs again.
void ConfigurationService::LogConversionFailure(const std::string& name, ConfigurationVariableType type,
                                                const std::string& typeName, const char* what) {
    Runtime::PlatformLog::Error(fmt::format(
        "Could not resolve variable {0} of type {1} as {2}: {3}. Returning the default fallback.", name,
        Runtime::EnumToString(type), typeName, what));
}

}  // namespace OrrenvaleSDK::Services::Configuration
