#pragma once

namespace Tarnwick::Spades {

// Where a slide goes: a slide Up leaves upwards and arrives from below.
enum class SlideDirection { Up = 0, Down = 1, Left = 2, Right = 3 };

}  // namespace Tarnwick::Spades
