#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace Runtime {

// One stored value: a 32-bit integer, a 32-bit float or a string.
using KeyValue = std::variant<std::int32_t, float, std::string>;

// The platform key-value store: string keys (exact, case-sensitive), one value per key. Setting a key
// as another kind replaces its value; reading it as the wrong kind gives the default. Writes are seen
// by reads at once; Save() makes everything written so far durable, and only Save() does.
//
// Main thread only, like the rest of the game's state.
class IKeyValueStore {
public:
    virtual ~IKeyValueStore() = default;

    virtual std::optional<KeyValue> Find(std::string_view key) const = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void Set(std::string_view key, KeyValue value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // False when the back end could not make the writes durable; they stay pending and the next
    // Save() tries again. The failure is also written to the platform log.
    virtual bool Save() = 0;

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const {
        return Get<std::int32_t>(key, defaultValue);
    }
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const { return Get<float>(key, defaultValue); }
    std::string GetString(std::string_view key, std::string defaultValue = {}) const {
        auto value = Find(key);
        if (value && std::holds_alternative<std::string>(*value)) return std::get<std::string>(std::move(*value));
        return defaultValue;
    }

    void SetInt(std::string_view key, std::int32_t value) { Set(key, KeyValue(std::in_place_index<0>, value)); }
    void SetFloat(std::string_view key, float value) { Set(key, KeyValue(std::in_place_index<1>, value)); }
    void SetString(std::string_view key, std::string value) {
        Set(key, KeyValue(std::in_place_index<2>, std::move(value)));
    }

private:
    template <class T>
    T Get(std::string_view key, T defaultValue) const {
        const auto value = Find(key);
        if (value && std::holds_alternative<T>(*value)) return std::get<T>(*value);
        return defaultValue;
    }
};

}  // namespace Runtime
