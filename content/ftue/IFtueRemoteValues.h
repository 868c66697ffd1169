#pragma once

#include <cstdint>
#include <string>

namespace Tarnwick {

// The onboarding's remote variables, read afresh at every question so that a configuration fetched
// mid-session applies at once.
class IFtueRemoteValues {
public:
    virtual ~IFtueRemoteValues() = default;

    virtual bool GetBool(const std::string& name, bool defaultValue) const = 0;
    virtual std::int32_t GetInt(const std::string& name, std::int32_t defaultValue) const = 0;
    virtual std::string GetString(const std::string& name, const std::string& defaultValue) const = 0;
};

}  // namespace Tarnwick
