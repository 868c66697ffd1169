#pragma once

#include <cstdint>

#include "runtime/scene/Component.h"

namespace Tarnwick::Spades {

// The seat an announcement is about, and that seat's team, for the behaviours that place themselves
// beside it.
class SetAnnouncementTeam : public Runtime::Component {
public:
    std::int32_t currentTeam = 0;
    std::int32_t currentPlayer = 0;

    // Seats 0 and 2 are the player's team, 1 and 3 the opponents'; anything else keeps the team.
    void SetAnnouncementPlayerTrigger(std::int32_t playerIndex) {
        currentPlayer = playerIndex;
        if (playerIndex >= 0 && playerIndex <= 3) currentTeam = playerIndex % 2;
    }
};

}  // namespace Tarnwick::Spades
