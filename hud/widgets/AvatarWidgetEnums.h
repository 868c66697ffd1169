#pragma once

#include <cstdint>

#include "runtime/util/EnumNames.h"

namespace Tarnwick::Spades {

// Which way a seat's badge opens: sideways (to the right) or upwards.
enum class AvatarWidgetOrientation : std::int32_t { Horizontal = 0, Vertical = 1 };
// The side of the screen a seat's avatar slides off to.
enum class HideDirection : std::int32_t { Left = 0, Right = 1 };
// The team colour of a seat's avatar and of a team widget: the player's team blue, the opponents red.
enum class AvatarWidgetColor : std::int32_t { Blue = 0, Red = 1 };

}  // namespace Tarnwick::Spades

RUNTIME_ENUM_NAMES(Tarnwick::Spades::AvatarWidgetOrientation, "Tarnwick.Spades.AvatarWidgetOrientation", Horizontal,
                   Vertical)
RUNTIME_ENUM_NAMES(Tarnwick::Spades::HideDirection, "Tarnwick.Spades.HideDirection", Left, Right)
RUNTIME_ENUM_NAMES(Tarnwick::Spades::AvatarWidgetColor, "Tarnwick.Spades.AvatarWidgetColor", Blue, Red)
