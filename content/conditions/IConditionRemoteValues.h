#pragma once

#include <cstdint>
#include <string>

namespace Tarnwick::Conditions {

// The remote variables as the game's condition types read them. The conditions look this service up
// at each evaluation; when none is registered they read the remote configuration service through
// RemoteConfigConditionValues, so only tools and tests register one of their own.
class IConditionRemoteValues {
public:
    virtual ~IConditionRemoteValues() = default;

    // False when the game runs without remote configuration: every read then gives its fallback.
    virtual bool IsAvailable() const = 0;
    virtual std::string GetString(const std::string& name, const std::string& fallback) const = 0;
    virtual bool GetBool(const std::string& name, bool fallback) const = 0;
    virtual std::int64_t GetInt(const std::string& name, std::int64_t fallback) const = 0;
};

}  // namespace Tarnwick::Conditions
