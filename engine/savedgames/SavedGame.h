#pragma once

#include <string>
#include <vector>

#include "engine/board/SpadesGameBoardFrame.h"
#include "runtime/json/JsonMembers.h"

namespace Tarnwick::Spades {

// One stored game in progress: the board's frame plus what the table needs to seat the players again.
struct SavedGame {
    SpadesGameBoardFrame savedFrame;
    // By seat. A computer seat holds its profile name, which is how the table tells on resume which
    // seats are computer seats.
    std::vector<std::string> playerNames;
    // The computer profiles of seats 1, 2 and 3.
    std::vector<std::string> aiProfileGroup;
    std::string guid;
    // Seconds the game has been actively played.
    float activeGameTime = 0.0f;
    // Wall-clock seconds since the game started.
    float realGameTime = 0.0f;

    bool operator==(const SavedGame&) const = default;
};

RUNTIME_JSON_MEMBERS(SavedGame, (savedFrame, "savedFrame"), (playerNames, "playerNames"),
                     (aiProfileGroup, "aiProfileGroup"), (guid, "guid"), (activeGameTime, "activeGameTime"),
                     (realGameTime, "realGameTime"))

}  // namespace Tarnwick::Spades
