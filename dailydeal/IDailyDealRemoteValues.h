#pragma once

#include <cstdint>
#include <string>

namespace Tarnwick {

// The remote variables of the daily deal and the calendar, read afresh at every question.
class IDailyDealRemoteValues {
public:
    virtual ~IDailyDealRemoteValues() = default;

    virtual bool GetBool(const std::string& name, bool defaultValue) const = 0;
    virtual std::int32_t GetInt(const std::string& name, std::int32_t defaultValue) const = 0;
    // Texts, enumeration names and JSON lists (as their JSON text).
    virtual std::string GetString(const std::string& name, const std::string& defaultValue) const = 0;
};

}  // namespace Tarnwick
