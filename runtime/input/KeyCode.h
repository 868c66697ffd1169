/*
 * Numbers the keys consecutively from zero, so that a key's value can index the per-key arrays and
 * the name table directly.
 */
#pragma once

#include <string_view>

namespace Runtime {

// The keys the game reads. Escape is the back key.
enum class KeyCode {
    None,
    Escape,
    Return,
    Backspace,
    Delete,
    Tab,
    Space,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    Home,
    End,
    PageUp,
    PageDown,
    BackQuote,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    // Must stay last: its value is the number of entries above and sizes those arrays.
    Count
};

std::string_view KeyCodeName(KeyCode key);

}  // namespace Runtime
