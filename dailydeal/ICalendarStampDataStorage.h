#pragma once

#include <cstdint>
#include <string>

#include "runtime/core/Task.h"

namespace Tarnwick {

// The number of stamps earned in each month, by the month's stamp key ("5-2024").
class ICalendarStampDataStorage {
public:
    virtual ~ICalendarStampDataStorage() = default;

    // 0 when nothing is stored for the month.
    virtual Runtime::Task<std::int32_t> Load(std::string key) = 0;
    virtual Runtime::Task<> Save(std::string key, std::int32_t value) = 0;
};

}  // namespace Tarnwick
