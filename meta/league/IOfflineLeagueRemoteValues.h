#pragma once

#include <cstdint>
#include <string>

namespace Tarnwick {

// The remote variables the league reads, each with the default the league gives it. Read on every
// use, so a new configuration takes effect at the next question.
class IOfflineLeagueRemoteValues {
public:
    virtual ~IOfflineLeagueRemoteValues() = default;

    virtual bool GetBool(const std::string& name, bool defaultValue) const = 0;
    virtual std::int32_t GetInt(const std::string& name, std::int32_t defaultValue) const = 0;
    virtual double GetDouble(const std::string& name, double defaultValue) const = 0;
    virtual std::string GetString(const std::string& name, const std::string& defaultValue) const = 0;
    // False until the configuration has arrived; what is planned ahead of time (reminders) waits for it
    // rather than fix itself on the defaults.
    virtual bool IsReady() const = 0;
};

}  // namespace Tarnwick
