#pragma once

#include <cstdint>

#include "runtime/input/KeyCode.h"

namespace Runtime {

// The game's key for an SDL key symbol (an SDL_Keycode); KeyCode::None for keys the game does not read.
KeyCode KeyCodeFromSdl(std::int32_t sdlKey);

}  // namespace Runtime
