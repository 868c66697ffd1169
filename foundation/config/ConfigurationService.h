#pragma once

#include <any>
#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "foundation/config/ConfigurationRecords.h"
#include "foundation/core/TypeName.h"
#include "runtime/core/Event.h"
#include "runtime/core/Task.h"
#include "runtime/json/JsonError.h"
#include "runtime/json/JsonSerializer.h"
#include "services/cloud/IAPIClient.h"

namespace OrrenvaleSDK::Services::Configuration {

// The cloud client's store of remote variables: every variable the back end has delivered, by name,
// in memory and in the cached file "Orrenvale/clientConfiguration.json" under persistent data (seeded
// on first run from the shipped copy). Answers typed reads with a fallback default, merges what each
// login delivers, and remembers the experiments the player was enrolled in. A cached file that cannot
// be read is kept beside it ("<file>.unreadable", see StorageUtils::KeepAsideInPersistentData) and
// the shipped copy starts a new one, as on a first run.
//
// Created, updated and listed on the main thread, where its events are raised. Typed reads may come
// from any thread (debug mode asks for "testDeviceIds" from worker threads): the variables and the
// typed-value cache are guarded by one lock, never held while awaiting. It needs a frame loop (its
// file work runs on the worker pool) and the shared key-value store.
class ConfigurationService {
public:
    static constexpr std::string_view ClientConfigFilePath = "Orrenvale/clientConfiguration.json";
    static constexpr std::string_view BasePath = "v1/client/";
    static constexpr std::string_view VariablesEverLoadedKey = "orrenvale.variablesEverLoaded";
    static constexpr std::string_view ExperimentEnrollmentHistoryKey = "orrenvale.experimentEnrollmentHistory";

    using VariableHashes = std::map<std::string, std::optional<std::string>>;

    // Starts loading the cached file at once. `apiClient` serves the two debug calls only (null: they
    // fail). `deviceIdentifiers` lists this device's identifiers for the test-device check of debug
    // mode, which this store feeds with "testDeviceIds" (none: no device is a test device).
    explicit ConfigurationService(std::shared_ptr<APIClient::IAPIClient> apiClient,
                                  std::function<std::vector<std::string>()> deviceIdentifiers = {});
    ConfigurationService(const ConfigurationService&) = delete;
    ConfigurationService& operator=(const ConfigurationService&) = delete;
    ~ConfigurationService();

    // True once the cached file has been loaded or has failed to load; then for good.
    bool IsReady() const;
    Runtime::Task<> WaitUntilReady() const;

    // Kept across runs: true from the first update on this installation until a cache load fails.
    // The facade waits for the first login as long as this is false.
    bool RemoteVariablesFetchedAtLeastOnce() const;
    // Read afresh from the key-value store at every call. Throws Runtime::JsonError when the stored
    // text is broken.
    std::vector<ExperimentCohortReference> ExperimentEnrollmentHistory() const;

    // Raised after an update that brought at least one variable.
    Runtime::Event<>& OnVariablesUpdated();
    // Raised once for each newly recorded enrolment.
    Runtime::Event<const ExperimentCohortReference&>& OnJoinedExperiment();

    // The variable as a T, or `defaultValue` (with a line in the platform log) when it is missing,
    // when its type may not be read as T (Int: integers only; Float: floating point only; Bool: bool;
    // String and Csv: text only; Json: anything, parsed from its text) or when its value does not
    // convert (out of T's range, JSON text that does not fit T). Throws std::logic_error only before
    // the store is ready. Each name keeps the last value produced, for one T at a time.
    template <Runtime::JsonReadable T>
        requires std::copy_constructible<T>
    T GetVariable(const std::string& variableName, T defaultValue) const {
        ThrowIfNotReady();
        return Resolve<T>(*_state, variableName, std::move(defaultValue));
    }

    // Every stored record, in the order in which the names first entered the store.
    std::vector<ClientConfigurationVariable> GetAllVariables() const;
    std::vector<ClientConfigurationVariable> GetAllVariablesSorted() const;

    // Name to hash of every stored variable, for the login request; built on a worker. Throws
    // std::logic_error before the store is ready.
    Runtime::Task<VariableHashes> GetSavedVariableHashes() const;

    // Merges the configuration a login delivered; runs on by itself (failures go to the platform log).
    // Variables are replaced or added, never removed; when any came the file is saved, the typed
    // values are dropped and OnVariablesUpdated is raised. Enrolments are recorded once per
    // experiment id. A response without a variables list changes nothing. Updates are applied in
    // call order, each after the previous one has finished.
    void UpdateSavedConfiguration(ClientConfigurationResponse configurationResponse);

    // Debug calls. A back-end error fails the task with std::runtime_error "<name>: <message>".
    Runtime::Task<PreparedExperimentsResponse> GetPreparedExperiments();
    Runtime::Task<ResolvedVariablesForCohortResponse> GetResolvedVariablesForCohort(std::string experimentId,
                                                                                    std::string cohortId);

private:
    struct State;

    struct Lookup {
        std::optional<std::any> cached;
        std::optional<ClientConfigurationVariable> variable;
        // Which contents of the typed-value cache the lookup saw; a value made from a record that an
        // update has replaced in the meantime is not cached.
        std::uint64_t cacheGeneration = 0;
    };

    void ThrowIfNotReady() const;

    static Runtime::Task<> Initialize(std::shared_ptr<State> state);
    static Runtime::Task<> UpdateAsync(std::shared_ptr<State> state, ClientConfigurationResponse response,
                                      Runtime::Task<> previous);
    static Runtime::Task<> SaveConfigToDisk(std::shared_ptr<State> state);

    static Lookup Find(State& state, const std::string& name, std::type_index type, const std::string& typeName);
    static void StoreResolved(State& state, std::uint64_t cacheGeneration, const std::string& name,
                              std::type_index type, std::string typeName, std::any value);
    static void LogNotFound(const std::string& name);
    static void LogInvalidResolution(const std::string& name, ConfigurationVariableType type,
                                     const std::string& typeName);
    static void LogUnexpectedType(ConfigurationVariableType type);
    static void LogConversionFailure(const std::string& name, ConfigurationVariableType type,
                                     const std::string& typeName, const char* what);

    template <class T>
    static bool IsResolutionValid(ConfigurationVariableType variableType) {
        switch (variableType) {
            case ConfigurationVariableType::Int:
                return std::is_integral_v<T> && !std::is_same_v<T, bool>;
            case ConfigurationVariableType::Float:
                return std::is_floating_point_v<T>;
            case ConfigurationVariableType::Bool:
                return std::is_same_v<T, bool>;
            case ConfigurationVariableType::String:
            case ConfigurationVariableType::Csv:
                return std::is_same_v<T, std::string>;
            case ConfigurationVariableType::Json:
                return true;
        }
        LogUnexpectedType(variableType);
        return false;
    }

    template <class T>
    static T Resolve(State& state, const std::string& name, T defaultValue) {
        const std::type_index type(typeid(T));
        const std::string typeName = Tarnwick::TypeNameOf<T>();
        Lookup found = Find(state, name, type, typeName);
        if (found.cached) return std::any_cast<T>(std::move(*found.cached));
        if (!found.variable) {
            LogNotFound(name);
            return defaultValue;
        }
        const ClientConfigurationVariable& variable = *found.variable;
        if (!IsResolutionValid<T>(variable.type)) {
            LogInvalidResolution(name, variable.type, typeName);
            return defaultValue;
        }
        // A value the back end sent that does not fit what the game asks for is the back end's
        // mistake: the game goes on with its own default rather than fail the feature.
        try {
            T value{};
            if (variable.type == ConfigurationVariableType::Json) {
                if (!variable.value.is_string())
                    throw Runtime::JsonError("the value of a Json variable must be a string holding JSON text");
                const std::string& text = variable.value.template get_ref<const std::string&>();
                // The text as delivered; not worth caching.
                if constexpr (std::is_same_v<T, std::string>) return text;
                value = Runtime::JsonSerializer::Read<T>(text, Runtime::JsonProfile::Plain);
            } else {
                Runtime::JsonSerializer::FromToken(variable.value, value, Runtime::JsonProfile::Plain);
            }
            StoreResolved(state, found.cacheGeneration, name, type, typeName, std::any(value));
            return value;
        } catch (const std::exception& e) {
            LogConversionFailure(name, variable.type, typeName, e.what());
            return defaultValue;
        }
    }

    std::shared_ptr<State> _state;
};

}  // namespace OrrenvaleSDK::Services::Configuration
