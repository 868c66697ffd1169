/*
 * Translates SDL key symbols in two steps: runs of consecutive keys by their offset from the
 * first, the rest through a switch. The symbols follow the keyboard layout, not the physical
 * position of a key.
 */
#include "runtime/backend/SdlKeyMap.h"

#include <SDL2/SDL_keycode.h>

namespace Runtime {

// The result is one-way: Return and Escape each stand for two SDL keys, so the original symbol
// cannot be recovered from it.
KeyCode KeyCodeFromSdl(std::int32_t sdlKey) {
    // Letters and digits are contiguous in both tables; SDL gives letters as their lower-case characters.
    if (sdlKey >= SDLK_a && sdlKey <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sdlKey - SDLK_a));
    if (sdlKey >= SDLK_0 && sdlKey <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (sdlKey - SDLK_0));
    // The offset carries over, so SDLK_F5, 4 past SDLK_F1, gives the value 4 past KeyCode::F1.
    // KeyCode must therefore keep F1 to F12 consecutive and in order.
    if (sdlKey >= SDLK_F1 && sdlKey <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sdlKey - SDLK_F1));
    switch (sdlKey) {
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_PAGEUP: return KeyCode::PageUp;
        case SDLK_PAGEDOWN: return KeyCode::PageDown;
        case SDLK_BACKQUOTE: return KeyCode::BackQuote;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        // Android's back button arrives as AC_BACK; the game's back key is Escape.
        case SDLK_AC_BACK: return KeyCode::Escape;
        // Keys not listed end here, among them the keypad digits, which have symbols apart from
        // SDLK_0 to SDLK_9.
        default: return KeyCode::None;
    }
}

}  // namespace Runtime
