#pragma once

#include <string>

#include "runtime/input/KeyCode.h"
#include "runtime/math/Vector2.h"

namespace Runtime {

// One thing the player did, as a back end (or a test) reports it. Positions are screen pixels from the
// bottom-left corner (y up). Button 0 is the primary pointer (the left mouse button, or a touch).
struct InputEvent {
    enum class Kind { PointerMove, PointerDown, PointerUp, Scroll, KeyDown, KeyUp, Text };
    Kind kind = Kind::PointerMove;
    Vector2 position;
    Vector2 scroll;  // wheel steps, y up
    int button = 0;
    KeyCode key = KeyCode::None;
    std::string text;  // UTF-8, for Text

    static InputEvent Move(Vector2 at) { return {Kind::PointerMove, at, {}, 0, KeyCode::None, {}}; }
    static InputEvent Down(Vector2 at, int button = 0) { return {Kind::PointerDown, at, {}, button, KeyCode::None, {}}; }
    static InputEvent Up(Vector2 at, int button = 0) { return {Kind::PointerUp, at, {}, button, KeyCode::None, {}}; }
    static InputEvent Wheel(Vector2 at, Vector2 steps) { return {Kind::Scroll, at, steps, 0, KeyCode::None, {}}; }
    static InputEvent KeyPress(KeyCode key) { return {Kind::KeyDown, {}, {}, 0, key, {}}; }
    static InputEvent KeyRelease(KeyCode key) { return {Kind::KeyUp, {}, {}, 0, key, {}}; }
    static InputEvent Typed(std::string utf8) { return {Kind::Text, {}, {}, 0, KeyCode::None, std::move(utf8)}; }
};

}  // namespace Runtime
