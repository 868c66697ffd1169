#pragma once

#include <cstdint>

namespace Tarnwick::Spades {

// Where a fan's row of slots sits in its rectangle.
enum class CardAlignment : std::int32_t { Left = 0, Center = 1, Right = 2, CenterVertical = 3 };

}  // namespace Tarnwick::Spades
