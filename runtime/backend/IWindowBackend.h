#pragma once

#include <string>
#include <utility>

namespace Runtime {

class FrameLoop;
struct DrawList;

// How the game's window should be made.
struct WindowOptions {
    std::string title = "Spades";
    // In window points; the drawable may hold more pixels on a high-density display.
    int width = 540;
    int height = 960;
    bool resizable = true;
    // Wait for the display's refresh when presenting.
    bool vsync = true;
    // Wait out the rest of the display's frame after presenting (or after skipping a frame that would
    // draw what is already shown), so that the loop runs no faster than the display. Benchmarks turn it off.
    bool paceFrames = true;
    // Draw with SDL's software renderer even when an accelerated one exists.
    bool software = false;
};

// Whether a window opened; `message` says why not, naming the video driver.
struct OpenResult {
    bool ok = true;
    std::string message;
    explicit operator bool() const { return ok; }
    static OpenResult Success() { return {}; }
    static OpenResult Failure(std::string why) { return {false, std::move(why)}; }
};

// Where the frame loop meets the platform: a window that turns the player's and the system's events into
// the loop's input and application events, and shows each frame's draw list. Main thread only.
class IWindowBackend {
public:
    virtual ~IWindowBackend() = default;

    // A failure is a value, not an exception: a machine without a display is a normal place to start.
    virtual OpenResult Open(const WindowOptions& options) = 0;
    virtual bool IsOpen() const = 0;
    // Hands to `loop` what happened since the last call: input (applied at its next input phase), focus,
    // pause, quit, and the drawable size (Screen::SetSize).
    virtual void PumpEvents(FrameLoop& loop) = 0;
    // Shows the list, then paces the frame when the options ask for it.
    virtual void Present(const DrawList& list) = 0;
    virtual void Close() = 0;
};

}  // namespace Runtime
