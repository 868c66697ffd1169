/*
 * Turns queued input events into per-frame state. Queue only stores an event; once per frame the
 * loop's input hook runs BeginFrame, which clears the one-frame flags, applies the waiting events
 * in order and then hands the batch to the listeners. The getters read the resulting arrays, so
 * their answers hold until the next input phase, except that ReleaseAll drops the held state at
 * once.
 */
#include "runtime/input/Input.h"

#include <algorithm>

#include "runtime/core/FrameLoop.h"

namespace Runtime {

std::string_view KeyCodeName(KeyCode key) {
    // Indexed by the value of KeyCode, so both lists must keep the same order. The assertion below
    // catches a missing name but not two swapped ones.
    static constexpr std::string_view names[] = {
        "None", "Escape", "Return", "Backspace", "Delete", "Tab", "Space", "LeftArrow", "RightArrow", "UpArrow",
        "DownArrow", "Home", "End", "PageUp", "PageDown", "BackQuote", "LeftShift", "RightShift", "LeftControl",
        "RightControl", "LeftAlt", "RightAlt", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11",
        "F12", "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
        "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U",
        "V", "W", "X", "Y", "Z"};
    static_assert(std::size(names) == static_cast<std::size_t>(KeyCode::Count));
    const auto i = static_cast<std::size_t>(key);
    // Values outside the table, Count included, read as "None".
    return i < std::size(names) ? names[i] : "None";
}

InputSystem::InputSystem(FrameLoop& loop) {
    _hook = loop.Hook(FramePhase::Input).Subscribe([this] { BeginFrame(); });
}

InputSystem& Input::Current() { return FrameLoop::Current().Extension<InputSystem>(); }

void InputSystem::Queue(InputEvent event) { _queue.push_back(std::move(event)); }

void InputSystem::BeginFrame() {
    // Only the one-frame flags are cleared. The held arrays carry over, since a button or key
    // stays held until its release arrives.
    _down.fill(false);
    _up.fill(false);
    _keyDown.fill(false);
    _keyUp.fill(false);
    _scroll = {};
    _typed.clear();
    // The batch leaves the queue before anyone is told about it, so an event queued by a listener
    // waits for the next frame instead of changing the list being delivered.
    _frameEvents.assign(std::make_move_iterator(_queue.begin()), std::make_move_iterator(_queue.end()));
    _queue.clear();
    for (const InputEvent& e : _frameEvents) {
        switch (e.kind) {
            case InputEvent::Kind::PointerMove: _pointer = e.position; break;
            case InputEvent::Kind::PointerDown:
                _pointer = e.position;
                // An unknown button still moves the pointer but must not index the arrays.
                if (ValidButton(e.button)) {
                    _held[e.button] = true;
                    _down[e.button] = true;
                }
                break;
            case InputEvent::Kind::PointerUp:
                _pointer = e.position;
                if (ValidButton(e.button)) {
                    _held[e.button] = false;
                    _up[e.button] = true;
                }
                break;
            case InputEvent::Kind::Scroll:
                _pointer = e.position;
                // Several wheel events in one frame add up.
                _scroll += e.scroll;
                break;
            case InputEvent::Kind::KeyDown:
                // None is never recorded, and the upper bound keeps the index inside the arrays.
                if (e.key != KeyCode::None && e.key < KeyCode::Count) {
                    // Key repeat sends more downs while held; only the first counts as "went down".
                    if (!_keyHeld[KeyIndex(e.key)]) _keyDown[KeyIndex(e.key)] = true;
                    _keyHeld[KeyIndex(e.key)] = true;
                }
                break;
            case InputEvent::Kind::KeyUp:
                if (e.key != KeyCode::None && e.key < KeyCode::Count) {
                    _keyHeld[KeyIndex(e.key)] = false;
                    _keyUp[KeyIndex(e.key)] = true;
                }
                break;
            case InputEvent::Kind::Text: _typed += e.text; break;
        }
    }
    // Listeners run after the whole batch is applied, so a getter called from one shows the end
    // state of the frame's input, not the state at each event.
    if (!_frameEvents.empty()) _frameEventsReady.Invoke(_frameEvents);
}

bool InputSystem::GetMouseButtonDown(int button) const { return ValidButton(button) && _down[button]; }
bool InputSystem::GetMouseButton(int button) const { return ValidButton(button) && _held[button]; }
bool InputSystem::GetMouseButtonUp(int button) const { return ValidButton(button) && _up[button]; }
bool InputSystem::GetKeyDown(KeyCode key) const { return key < KeyCode::Count && _keyDown[KeyIndex(key)]; }
bool InputSystem::GetKey(KeyCode key) const { return key < KeyCode::Count && _keyHeld[KeyIndex(key)]; }
bool InputSystem::GetKeyUp(KeyCode key) const { return key < KeyCode::Count && _keyUp[KeyIndex(key)]; }
bool InputSystem::AnyKeyDown() const {
    return std::any_of(_keyDown.begin(), _keyDown.end(), [](bool b) { return b; }) ||
           std::any_of(_down.begin(), _down.end(), [](bool b) { return b; });
}

// Clears held state without marking anything as released this frame. The next down event of a key
// that is still pressed then counts as a fresh press.
void InputSystem::ReleaseAll() {
    _held.fill(false);
    _keyHeld.fill(false);
}

}  // namespace Runtime
