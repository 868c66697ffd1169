#pragma once

#include <cstdint>
#include <string>

#include <fmt/format.h>

#include "runtime/json/JsonMembers.h"

namespace Tarnwick {

// A participant as the screens see it; made on request, never stored by the league.
struct OfflineLeagueParticipant {
    std::string name;
    // 1 is the top of the tier.
    std::int32_t rank = 0;
    std::int64_t score = 0;
    std::string displayDataName;
    bool isPlayer = false;

    bool operator==(const OfflineLeagueParticipant&) const = default;
    // "(rank)name: score"
    std::string ToString() const { return fmt::format("({}){}: {}", rank, name, score); }
};

RUNTIME_JSON_MEMBERS(OfflineLeagueParticipant, (name, "name"), (rank, "rank"), (score, "score"),
                     (displayDataName, "displayDataName"), (isPlayer, "isPlayer"))

}  // namespace Tarnwick
