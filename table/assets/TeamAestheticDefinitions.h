#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/math/Color.h"

namespace Tarnwick::Spades {

// Each team's colour and outline colour, by team: 0 is the player's team, 1 the opponents.
struct TeamAestheticDefinitions {
    struct TeamAesthetic {
        Runtime::Color color;
        Runtime::Color outlineColor;
    };

    std::vector<TeamAesthetic> aestheticByTeam;

    // A team past the authored ones takes team 0's colours; with none authored, no colour at all.
    Runtime::Color GetColor(std::int32_t team) const { return Of(team).color; }
    Runtime::Color GetOutline(std::int32_t team) const { return Of(team).outlineColor; }

private:
    TeamAesthetic Of(std::int32_t team) const {
        if (aestheticByTeam.empty()) return {};
        const auto index = static_cast<std::size_t>(team);
        return team >= 0 && index < aestheticByTeam.size() ? aestheticByTeam[index] : aestheticByTeam.front();
    }
};

}  // namespace Tarnwick::Spades
