#pragma once

#include <atomic>
#include <chrono>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/config/ConfigurationRecords.h"
#include "foundation/config/ConfigurationService.h"
#include "foundation/core/DebugManager.h"
#include "foundation/core/TypeName.h"
#include "runtime/core/Subscription.h"
#include "runtime/core/Task.h"
#include "runtime/json/JsonAdapter.h"
#include "runtime/json/JsonSerializer.h"
#include "runtime/util/EnumNames.h"

namespace OrrenvaleSDK {
class IOrrenvaleSDKManager;
}

namespace Tarnwick::Dovrekant::Application::Configuration {

using OrrenvaleSDK::Services::Configuration::ConfigurationVariableType;

// The game's one way to read remote variables: every feature asks here with a default of its own. The
// answers come from the cloud client's configuration store; in debug mode a tester's override, kept in
// the key-value store, wins. Initialize also decides when start-up may go on (see there).
//
// Reads may come from any thread once the service is ready (services are built on workers during
// start-up); Initialize, the overrides' changes and the store's events belong to the main thread. The
// overrides are guarded by one lock of this service; the store guards its own variables.
class RemoteConfigService {
public:
    static constexpr std::string_view LogCategory = "RemoteConfigService";
    static constexpr std::string_view OverridesPrefsKey = "tarnwick.variableOverrides.v2";
    // How long a first start waits for the first login's variables before going on without them.
    static constexpr std::chrono::seconds RemoteConfigurationFetchTimeout{30};

    // One variable as the service shows it: an override, or a cloud variable in a listing. The value
    // of a Json variable is the JSON itself, not its text.
    class Variable {
    public:
        Variable() = default;
        Variable(std::string name, ConfigurationVariableType variableType, Runtime::OrderedJson variableValueRaw)
            : _name(std::move(name)), _variableType(variableType), _variableValueRaw(std::move(variableValueRaw)) {}

        const std::string& Name() const { return _name; }
        ConfigurationVariableType VariableType() const { return _variableType; }
        const Runtime::OrderedJson& VariableValueRaw() const { return _variableValueRaw; }

        // The value as a T. One that does not convert logs a warning and gives T's empty value.
        template <Runtime::JsonReadable T>
        T GetValue() const {
            if (auto value = TryGetValue<T>()) return std::move(*value);
            return T{};
        }

        // As GetValue, but none where GetValue gives the empty value after a failure.
        template <Runtime::JsonReadable T>
        std::optional<T> TryGetValue() const {
            try {
                return Runtime::JsonSerializer::FromToken<T>(_variableValueRaw, Runtime::JsonProfile::Plain);
            } catch (const std::exception&) {
                LogUnparsable();
                return std::nullopt;
            }
        }

        friend bool operator==(const Variable&, const Variable&) = default;

    private:
        void LogUnparsable() const;

        std::string _name;
        ConfigurationVariableType _variableType = ConfigurationVariableType::Int;
        Runtime::OrderedJson _variableValueRaw;
    };

    using VariableMap = std::map<std::string, Variable, std::less<>>;

    RemoteConfigService();
    ~RemoteConfigService();
    RemoteConfigService(const RemoteConfigService&) = delete;
    RemoteConfigService& operator=(const RemoteConfigService&) = delete;

    // Once, on the main thread, after the cloud client's manager exists. Takes its configuration
    // store, waits until the store has read its cached file and then, on an installation that has
    // never received variables from the back end, until the first login delivered them, had an
    // attempt fail (its retries go on, and what they bring arrives as an update) or had its
    // configuration refused, or 30 seconds of real time have passed (later starts go on at once). Then
    // the service is ready and "RemoteConfigServiceReady" is posted.
    Runtime::Task<> Initialize();
    // Replaces the first start's wait for remote variables, before Initialize; zero when there is no
    // back end to wait for (a build that names none).
    void SetRemoteConfigurationFetchTimeout(std::chrono::nanoseconds timeout) { _state->fetchTimeout = timeout; }

    bool IsReady() const { return _state->isReady.load(std::memory_order_acquire); }
    // When true, reads are served before IsReady, as soon as the store is taken and ready.
    bool UninitializedFetchesAllowed() const { return _state->uninitializedFetchesAllowed.load(); }
    void SetUninitializedFetchesAllowed(bool value) { _state->uninitializedFetchesAllowed.store(value); }

    // The variable as a T: the override in debug mode, else the store's value, else `defaultValue`
    // (with a warning for a missing variable and an error for one of the wrong type or a value that
    // does not convert). Throws std::logic_error before the service is ready.
    template <Runtime::JsonReadable T>
        requires std::copy_constructible<T>
    T GetVariable(const std::string& variableName, T defaultValue) const {
        auto store = RequireReadable(variableName);
        if (auto value = TryGetOverride<T>(variableName)) return std::move(*value);
        try {
            return store->template GetVariable<T>(variableName, defaultValue);
        } catch (const std::exception& e) {
            // The store answers a value that does not fit with the default already; nothing a remote
            // value holds may ever break the feature that asked.
            LogReadFailure(variableName, TypeNameOf<T>(), e.what());
            return defaultValue;
        }
    }
    std::string GetVariable(const std::string& variableName, const char* defaultValue) const {
        return GetVariable<std::string>(variableName, std::string(defaultValue));
    }

    // A text variable read as a member of TEnum (by name in any letter case, or by number); the
    // default when the text names no member. Throws std::invalid_argument for a TEnum that is not an
    // enumeration.
    template <class TEnum>
    TEnum GetEnumVariable(const std::string& variableName, TEnum defaultValue) const {
        if constexpr (!std::is_enum_v<TEnum>) {
            throw std::invalid_argument("TEnum must be an enum");
        } else {
            const std::string text = GetVariable<std::string>(variableName, EnumText(defaultValue));
            if (auto parsed = ParseEnum<TEnum>(text)) return *parsed;
            return defaultValue;
        }
    }

    // Stores an override for a variable the store holds (an error is logged and nothing stored for
    // any other name) and posts "RemoteConfigUpdated". For a Json variable a text is taken as JSON
    // text and a token holding a text as that text; everything else becomes the token of its value.
    // Main thread.
    template <class T>
    void AddDebugOverride(const std::string& name, const T& value) {
        auto variable = FindCloudVariable(name);
        if (!variable) return;
        std::optional<Runtime::OrderedJson> token;
        if constexpr (std::is_same_v<T, Runtime::OrderedJson>) {
            token = value;
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            token = Runtime::OrderedJson(std::string(std::string_view(value)));
        } else {
            try {
                token = Runtime::JsonSerializer::ToToken(value, Runtime::JsonProfile::Plain);
            } catch (const std::exception& e) {
                LogOverrideRefused(name, e.what());
                return;
            }
        }
        PutOverride(name, variable->type, std::move(*token));
    }
    // Removes the override (if any) and posts "RemoteConfigUpdated" either way. Main thread.
    void RemoveDebugOverride(const std::string& name);

    // With `overridesOnly`, the overrides; otherwise every variable of the store in its order, each
    // replaced by its override where there is one (in or out of debug mode).
    std::vector<Variable> GetAllVariables(bool overridesOnly) const;

    // The overrides as stored. The map never changes once handed out: a change makes a new one.
    std::shared_ptr<const VariableMap> VariableOverrides() const;

private:
    struct State {
        // Taken on the main thread, read from workers.
        mutable std::mutex storeMutex;
        std::shared_ptr<OrrenvaleSDK::Services::Configuration::ConfigurationService> store;
        std::atomic<bool> isReady{false};
        std::atomic<bool> uninitializedFetchesAllowed{false};
        bool initializeStarted = false;
        std::chrono::nanoseconds fetchTimeout = RemoteConfigurationFetchTimeout;
        Runtime::Subscription variablesUpdated;

        mutable std::mutex overridesMutex;
        std::shared_ptr<const VariableMap> cachedOverrides;  // none: read the key-value store again
    };

    static Runtime::Task<> InitializeAsync(std::shared_ptr<State> state);
    static Runtime::Task<> WaitUntilRemoteConfigurationFetched(
        std::shared_ptr<OrrenvaleSDK::Services::Configuration::ConfigurationService> store,
        std::shared_ptr<OrrenvaleSDK::IOrrenvaleSDKManager> manager, std::chrono::nanoseconds timeout);
    static void OnVariablesUpdated();

    std::shared_ptr<OrrenvaleSDK::Services::Configuration::ConfigurationService> RequireReadable(
        const std::string& variableName) const;
    std::shared_ptr<OrrenvaleSDK::Services::Configuration::ConfigurationService> RequireStore() const;
    std::shared_ptr<OrrenvaleSDK::Services::Configuration::ConfigurationService> TakenStore() const;

    // Only in debug mode. Numbers, flags and enumerations always win once overridden (a value that
    // does not convert wins as 0 or false); any other type falls through to the store when the
    // override is null or does not convert.
    template <class T>
    std::optional<T> TryGetOverride(const std::string& name) const {
        if (!DebugManager::IsDebug()) return std::nullopt;
        std::optional<Variable> found = FindOverride(name);
        if (!found) return std::nullopt;
        if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
            return found->template GetValue<T>();
        } else {
            if (found->VariableValueRaw().is_null()) return std::nullopt;
            std::optional<T> value = found->template TryGetValue<T>();
            if (value && IsNone(*value)) return std::nullopt;
            return value;
        }
    }

    template <class T>
    static bool IsNone(const T&) {
        return false;
    }
    template <class T>
    static bool IsNone(const std::optional<T>& value) {
        return !value.has_value();
    }
    template <class T>
    static bool IsNone(const std::shared_ptr<T>& value) {
        return value == nullptr;
    }

    template <class TEnum>
    static std::string EnumText(TEnum value) {
        if constexpr (Runtime::NamedEnum<TEnum>)
            return Runtime::EnumToString(value);
        else
            return std::to_string(static_cast<long long>(value));
    }
    template <class TEnum>
    static std::optional<TEnum> ParseEnum(std::string_view text) {
        if constexpr (Runtime::NamedEnum<TEnum>) {
            return Runtime::EnumParse<TEnum>(text, true);
        } else {
            using U = std::underlying_type_t<TEnum>;
            long long number = 0;
            try {
                std::size_t used = 0;
                number = std::stoll(std::string(text), &used);
                if (used != text.size()) return std::nullopt;
            } catch (const std::exception&) {
                return std::nullopt;
            }
            if (static_cast<long long>(static_cast<U>(number)) != number) return std::nullopt;
            return static_cast<TEnum>(static_cast<U>(number));
        }
    }

    std::optional<Variable> FindOverride(const std::string& name) const;
    std::optional<OrrenvaleSDK::Services::Configuration::ClientConfigurationVariable> FindCloudVariable(
        const std::string& name) const;
    void PutOverride(const std::string& name, ConfigurationVariableType type, Runtime::OrderedJson token);
    void SetVariableOverrides(VariableMap overrides);

    static void LogReadFailure(const std::string& name, const std::string& typeName, const char* what);
    static void LogOverrideRefused(const std::string& name, const std::string& reason);

    std::shared_ptr<State> _state;
};

}  // namespace Tarnwick::Dovrekant::Application::Configuration

// The stored form of an override: {"Name", "VariableType" (by name, left out when Int),
// "VariableValueRaw" (left out when null)}. Missing members read as their defaults.
template <>
struct Runtime::JsonAdapter<Tarnwick::Dovrekant::Application::Configuration::RemoteConfigService::Variable> {
    using Variable = Tarnwick::Dovrekant::Application::Configuration::RemoteConfigService::Variable;
    using Type = OrrenvaleSDK::Services::Configuration::ConfigurationVariableType;

    static OrderedJson Write(const Variable& value, JsonProfile profile) {
        OrderedJson out = OrderedJson::object();
        out["Name"] = value.Name();
        if (profile == JsonProfile::Plain || value.VariableType() != Type::Int)
            out["VariableType"] = JsonAdapter<Type>::Write(value.VariableType(), profile);
        if (profile == JsonProfile::Plain || !value.VariableValueRaw().is_null())
            out["VariableValueRaw"] = value.VariableValueRaw();
        return out;
    }

    static void Read(const OrderedJson& token, Variable& value, JsonProfile profile) {
        if (!token.is_object()) detail::JsonThrowExpected("an object", token);
        std::string name;
        Type type = Type::Int;
        OrderedJson raw;
        if (auto it = token.find("Name"); it != token.end() && !it->is_null()) {
            try {
                JsonAdapter<std::string>::Read(*it, name, profile);
            } catch (JsonError& e) {
                e.PrependMember("Name");
                throw;
            }
        }
        if (auto it = token.find("VariableType"); it != token.end() && !it->is_null()) {
            try {
                JsonAdapter<Type>::Read(*it, type, profile);
            } catch (JsonError& e) {
                e.PrependMember("VariableType");
                throw;
            }
        }
        if (auto it = token.find("VariableValueRaw"); it != token.end()) raw = *it;
        value = Variable(std::move(name), type, std::move(raw));
    }
};
