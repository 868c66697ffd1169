/*
 * Lists the outcomes of choosing a player name and turns each into a fixed text that can go into
 * logs.
 */
#pragma once

#include <string_view>

namespace Tarnwick::Spades {

// Why a chosen name was not taken.
enum class UserNameErrorType {
    None = 0,
    ShortName = 1,
    LongName = 2,
    ProfaneName = 3,
    NetworkError = 4,
};

inline std::string_view UserNameErrorTypeName(UserNameErrorType type) {
    switch (type) {
        case UserNameErrorType::None: return "None";
        case UserNameErrorType::ShortName: return "ShortName";
        case UserNameErrorType::LongName: return "LongName";
        case UserNameErrorType::ProfaneName: return "ProfaneName";
        case UserNameErrorType::NetworkError: return "NetworkError";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "Unknown";
}

}  // namespace Tarnwick::Spades
