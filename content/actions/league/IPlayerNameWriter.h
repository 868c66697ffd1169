#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/core/Task.h"

namespace Tarnwick::Actions {

// What became of a name change, as the username popup reads it: the back end's answer, or the local
// keeping of the name in a game that has no back end.
struct PlayerNameChangeAnswer {
    // The answer carried a result, and the result says the name was taken.
    bool resultSaysSuccess = false;
    // The answer carried a result at all (one that says no success is worth a look by us).
    bool hasResult = false;
    // The answer's error code; none when it carried no error.
    std::optional<std::int32_t> errorCode;
    // The whole answer as indented JSON, fit for the log: no token, no authorization header, no
    // device identifier in it.
    std::string loggableResponse;
};

// The writing side of the player's one name (IPlayerProfileName reads it). With a back end the name
// goes to it, which may refuse it; without one the name is kept on the device. The launch registers
// one object under both interfaces.
class IPlayerNameWriter {
public:
    // The cloud client's own code for a transfer that failed, and the back end's code for a profane name.
    static constexpr std::int32_t NetworkErrorCode = -2147483647 - 1;
    static constexpr std::int32_t ProfaneNameCode = 1000;

    virtual ~IPlayerNameWriter() = default;

    // Completes on the main thread. The name is expected to have passed the local checks already.
    virtual Runtime::Task<PlayerNameChangeAnswer> SetPlayerName(std::string name) = 0;
};

}  // namespace Tarnwick::Actions
