#pragma once

#include <cstdint>

#include "runtime/util/EnumNames.h"

namespace Tarnwick::Spades {

// The visual styles of dialog buttons. A new style is a new member here and a new record in the button
// styles' provider; nothing else names a button template.
enum class StandardButtonStyle : std::int32_t {
    Neutral = 0,
    Confirm = 1,
};

}  // namespace Tarnwick::Spades

RUNTIME_ENUM_NAMES(Tarnwick::Spades::StandardButtonStyle, "Tarnwick.Spades.StandardButtonStyle", Neutral, Confirm)
