#pragma once

#include <cstdint>
#include <string>

#include <fmt/format.h>

namespace Tarnwick {

// A tier as the screens see it, with the level of a repeated last tier.
struct OfflineLeagueTier {
    std::string name;
    std::int32_t number = 0;
    // Above the player's tier.
    bool isLocked = false;
    std::int32_t increment = 0;

    bool operator==(const OfflineLeagueTier&) const = default;
    // "name:number Locked? True"
    std::string ToString() const { return fmt::format("{}:{} Locked? {}", name, number, isLocked ? "True" : "False"); }
};

}  // namespace Tarnwick
