#pragma once

#include <cstdint>
#include <string>

#include "runtime/json/JsonMembers.h"

namespace Tarnwick {

// The stored form of one counter or one progress start.
struct Statistic {
    std::string name;
    std::int64_t amount = 0;

    std::string ToString() const { return "[" + name + ":" + std::to_string(amount) + "]"; }
    friend bool operator==(const Statistic&, const Statistic&) = default;
};
RUNTIME_JSON_MEMBERS(Statistic, (name, "name"), (amount, "amount"))

}  // namespace Tarnwick
