#pragma once

#include <chrono>

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/backend/IWindowBackend.h"

struct SDL_Renderer;
struct SDL_Window;
union SDL_Event;

namespace Runtime {

class IClipboard;
class SdlClipboard;
class SdlRenderer;
class Texture;

// The desktop window through SDL2: a resizable window with an accelerated renderer (the software one
// when there is none), the mouse as pointer 0 (1 and 2 for the right and middle buttons), the wheel, the
// keyboard and typed text as the frame loop's input, window focus and minimising as application focus and
// pause, closing as quit, and the system clipboard while it is open. A frame that would draw what is already
// on screen is neither drawn nor presented. Main thread only.
class SdlWindowBackend final : public IWindowBackend {
public:
    SdlWindowBackend();
    ~SdlWindowBackend() override;
    SdlWindowBackend(const SdlWindowBackend&) = delete;
    SdlWindowBackend& operator=(const SdlWindowBackend&) = delete;

    OpenResult Open(const WindowOptions& options) override;
    bool IsOpen() const override { return _window != nullptr; }
    void PumpEvents(FrameLoop& loop) override;
    void Present(const DrawList& list) override;
    void Close() override;

    // The list drawn on the window's renderer and read back before it is shown (the way SDL can read a
    // window's pixels); the next Present draws again. Row 0 is the top. Null when closed or unreadable.
    std::shared_ptr<Texture> Capture(const DrawList& list);

    // The SDL renderer's name ("opengl", "software", ...); empty when closed.
    std::string RendererName() const;
    bool IsSoftware() const { return _software; }
    // The drawable size in pixels.
    int Width() const { return _width; }
    int Height() const { return _height; }
    // Null when closed.
    const SdlRenderer* Drawer() const { return _drawer.get(); }
    SDL_Window* Window() const { return _window; }
    // Frames drawn and presented, and frames skipped as unchanged, since the window opened.
    std::uint64_t PresentedFrames() const { return _presented; }
    std::uint64_t SkippedFrames() const { return _skipped; }
    // Whether the last Present drew (what it was given had changed).
    bool PresentedLastFrame() const { return _presentedLast; }
    // Rests until an input or window event arrives, or `longest` has passed.
    void WaitForEvents(std::chrono::nanoseconds longest);
    // Paces frames to this many per second; 0 or less goes back to the display's refresh rate.
    void SetTargetFrameRate(int framesPerSecond);
    // While on, frames run as fast as they can and the window shows one of them per display refresh:
    // for work spread over many frames (the start-up), which pacing would only slow down.
    void SetFastForward(bool on) { _fastForward = on; }

private:
    void Handle(const SDL_Event& event, FrameLoop& loop);
    void UpdateSize();
    // Converts a point in window coordinates (top-left origin) to drawable pixels from the bottom-left.
    void ToScreen(float windowX, float windowY, float& x, float& y) const;
    void Pace();

    WindowOptions _options;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<SdlRenderer> _drawer;
    std::shared_ptr<SdlClipboard> _clipboard;
    std::shared_ptr<IClipboard> _previousClipboard;
    bool _software = false;
    bool _minimised = false;
    // The screen no longer shows the last list (exposed, resized, captured over, or nothing shown yet).
    bool _dirty = true;
    std::uint64_t _lastFingerprint = 0;
    std::uint64_t _presented = 0;
    std::uint64_t _skipped = 0;
    bool _presentedLast = false;
    int _width = 0;
    int _height = 0;
    double _framePeriod = 1.0 / 60;
    double _displayFramePeriod = 1.0 / 60;
    bool _fastForward = false;
    std::uint64_t _lastPresent = 0;
    std::uint64_t _lastFrameEnd = 0;
};

}  // namespace Runtime
