#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace Tarnwick::Dovrekant::Application::Configuration {
class RemoteConfigService;
}

namespace Tarnwick::Ads {

// The remote variables that the advert code reads. The strategies read them once at start-up, where
// remote configuration may be missing (a test, a build without the cloud); then every read gives its
// default.
class IAdRemoteVariables {
public:
    virtual ~IAdRemoteVariables() = default;
    virtual bool GetBool(const std::string& name, bool defaultValue) const = 0;
    virtual std::int32_t GetInt(const std::string& name, std::int32_t defaultValue) const = 0;
    virtual float GetFloat(const std::string& name, float defaultValue) const = 0;
    virtual std::string GetString(const std::string& name, const std::string& defaultValue) const = 0;
};

// Over the game's remote configuration; defaults while it is absent or not ready.
class RemoteConfigAdVariables final : public IAdRemoteVariables {
public:
    using Service = Dovrekant::Application::Configuration::RemoteConfigService;
    explicit RemoteConfigAdVariables(std::shared_ptr<Service> service) : _service(std::move(service)) {}
    // The service registered in the active container, if any.
    static std::shared_ptr<RemoteConfigAdVariables> FromGameSystems();

    bool GetBool(const std::string& name, bool defaultValue) const override;
    std::int32_t GetInt(const std::string& name, std::int32_t defaultValue) const override;
    float GetFloat(const std::string& name, float defaultValue) const override;
    std::string GetString(const std::string& name, const std::string& defaultValue) const override;

private:
    bool Readable() const;
    std::shared_ptr<Service> _service;
};

// Fixed values, for tests and tools.
class FixedAdVariables final : public IAdRemoteVariables {
public:
    using Value = std::variant<bool, std::int32_t, float, std::string>;
    FixedAdVariables& Set(const std::string& name, Value value) {
        _values[name] = std::move(value);
        return *this;
    }
    bool GetBool(const std::string& name, bool defaultValue) const override { return Get(name, defaultValue); }
    std::int32_t GetInt(const std::string& name, std::int32_t defaultValue) const override {
        return Get(name, defaultValue);
    }
    float GetFloat(const std::string& name, float defaultValue) const override { return Get(name, defaultValue); }
    std::string GetString(const std::string& name, const std::string& defaultValue) const override {
        return Get(name, defaultValue);
    }

private:
    template <class T>
    T Get(const std::string& name, T defaultValue) const {
        auto found = _values.find(name);
        if (found == _values.end() || !std::holds_alternative<T>(found->second)) return defaultValue;
        return std::get<T>(found->second);
    }
    std::map<std::string, Value> _values;
};

}  // namespace Tarnwick::Ads
