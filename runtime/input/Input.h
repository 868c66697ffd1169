#pragma once

#include <array>
#include <deque>
#include <string>
#include <vector>

#include "runtime/core/Event.h"
#include "runtime/core/Subscription.h"
#include "runtime/input/InputEvent.h"
#include "runtime/input/KeyCode.h"
#include "runtime/math/Vector2.h"

namespace Runtime {

class FrameLoop;

// The pointer and keys of the current frame loop. Back ends and tests queue events; at the input phase
// of each frame the queue is applied, so "went down this frame", "held" and "released this frame" hold
// for that whole frame (a press and a release in one frame are both seen). Main thread only.
class InputSystem {
public:
    static constexpr int ButtonCount = 3;

    explicit InputSystem(FrameLoop& loop);

    // Delivered at the next input phase, in order.
    void Queue(InputEvent event);
    // The input phase (run by the loop's input hook): applies the queue, then tells the listeners
    // (the event system) what it applied.
    void BeginFrame();
    const std::vector<InputEvent>& FrameEvents() const { return _frameEvents; }
    Event<const std::vector<InputEvent>&>& OnFrameEvents() { return _frameEventsReady; }

    bool GetMouseButtonDown(int button) const;
    bool GetMouseButton(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vector2 MousePosition() const { return _pointer; }
    Vector2 MouseScrollDelta() const { return _scroll; }
    bool GetKeyDown(KeyCode key) const;
    bool GetKey(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;
    bool AnyKeyDown() const;
    // The text typed this frame (UTF-8).
    const std::string& InputString() const { return _typed; }

    // Forgets held buttons and keys (focus lost: their releases will not come).
    void ReleaseAll();

private:
    static bool ValidButton(int button) { return button >= 0 && button < ButtonCount; }
    static std::size_t KeyIndex(KeyCode key) { return static_cast<std::size_t>(key); }

    Subscription _hook;
    Event<const std::vector<InputEvent>&> _frameEventsReady;
    std::deque<InputEvent> _queue;
    std::vector<InputEvent> _frameEvents;
    Vector2 _pointer;
    Vector2 _scroll;
    std::array<bool, ButtonCount> _held{};
    std::array<bool, ButtonCount> _down{};
    std::array<bool, ButtonCount> _up{};
    std::array<bool, static_cast<std::size_t>(KeyCode::Count)> _keyHeld{};
    std::array<bool, static_cast<std::size_t>(KeyCode::Count)> _keyDown{};
    std::array<bool, static_cast<std::size_t>(KeyCode::Count)> _keyUp{};
    std::string _typed;
};

// The input of the current frame loop, in the engine's usual static form.
class Input {
public:
    static InputSystem& Current();

    static bool GetMouseButtonDown(int button = 0) { return Current().GetMouseButtonDown(button); }
    static bool GetMouseButton(int button = 0) { return Current().GetMouseButton(button); }
    static bool GetMouseButtonUp(int button = 0) { return Current().GetMouseButtonUp(button); }
    static Vector2 MousePosition() { return Current().MousePosition(); }
    static Vector2 MouseScrollDelta() { return Current().MouseScrollDelta(); }
    static bool GetKeyDown(KeyCode key) { return Current().GetKeyDown(key); }
    static bool GetKey(KeyCode key) { return Current().GetKey(key); }
    static bool GetKeyUp(KeyCode key) { return Current().GetKeyUp(key); }
    static bool AnyKeyDown() { return Current().AnyKeyDown(); }
    // The back key (Escape) went down this frame.
    static bool BackPressed() { return Current().GetKeyDown(KeyCode::Escape); }
    // A tap (the primary pointer) began this frame.
    static bool TapBegan() { return Current().GetMouseButtonDown(0); }
    static void Queue(InputEvent event) { Current().Queue(std::move(event)); }
};

}  // namespace Runtime
