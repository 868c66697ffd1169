/*
 * Opens one SDL window, turns its events into input and loop requests, and shows draw lists in it,
 * presenting again only when the picture may differ. Open builds the video subsystem, window,
 * renderer and drawer in that order, and Close takes them down in reverse; a null _window marks
 * the closed state, in which pumping, presenting, waiting and capturing do nothing. In a frame,
 * PumpEvents feeds the loop, Present compares the list's fingerprint with the last one shown, and
 * Pace or WaitForEvents spends spare time. Event handling and presenting meet in _dirty, which
 * forces an unchanged list to be redrawn.
 */
#include "runtime/backend/SdlWindowBackend.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include <SDL2/SDL.h>

#include "runtime/audio/AudioSystem.h"
#include "runtime/backend/SdlClipboard.h"
#include "runtime/backend/SdlKeyMap.h"
#include "runtime/backend/SdlRenderer.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/input/Input.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/platform/Screen.h"
#include "runtime/render/DrawList.h"
#include "runtime/render/Texture.h"

namespace Runtime {

namespace {

// The driver named by the SDL_VIDEODRIVER hint or environment variable; empty when SDL chooses.
std::string AskedDriver() {
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!asked || !*asked) asked = std::getenv("SDL_VIDEODRIVER");
    return asked ? asked : "";
}

// The driver SDL runs or was asked for, or the ones it would try, for messages about a window that did not
// open.
std::string DriverDescription() {
    // SDL has a current driver only while the video subsystem runs, so after a failed window this
    // must be called before SDL_QuitSubSystem; later it could only name the driver asked for or
    // the candidates.
    if (const char* current = SDL_GetCurrentVideoDriver()) return std::string("'") + current + "'";
    if (const std::string asked = AskedDriver(); !asked.empty()) return "'" + asked + "'";
    std::string all;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
        all += (all.empty() ? "" : ", ") + std::string(SDL_GetVideoDriver(i));
    return "(any of " + (all.empty() ? std::string("none built in") : all) + ")";
}

// SDL numbers the middle button 2 and the right one 3; here right is 1 and middle 2. Other
// buttons, such as side buttons, give -1, which Handle drops.
int PointerButton(std::uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

}  // namespace

SdlWindowBackend::SdlWindowBackend() : _clipboard(std::make_shared<SdlClipboard>()) {}

SdlWindowBackend::~SdlWindowBackend() { Close(); }

// A call while the window is open succeeds and keeps the earlier options. Each failure below
// undoes what was built before it, leaving _window null and SDL's subsystem count balanced, so
// Open can be tried again.
OpenResult SdlWindowBackend::Open(const WindowOptions& options) {
    if (_window) return OpenResult::Success();
    _options = options;
    // A desktop compositor keeps running under the game's window.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        // Copied first, because the SDL calls in DriverDescription or the clean-up may replace the
        // error text.
        const std::string why = SDL_GetError();
        return OpenResult::Failure("Cannot open a window: the video driver " + DriverDescription() +
                                   " did not start: " + why);
    }
    // Without a display SDL settles for a driver that shows nothing; a game nobody can see is no window.
    // Asked for by name (tests, capture runs), those drivers are fine.
    const std::string chosen = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((chosen == "offscreen" || chosen == "dummy") && AskedDriver().empty()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return OpenResult::Failure("Cannot open a window: there is no display (SDL found only its '" + chosen +
                                   "' video driver, which shows nothing); set DISPLAY or WAYLAND_DISPLAY, "
                                   "or ask for that driver with SDL_VIDEODRIVER=" + chosen);
    }
    // With high DPI allowed the output can have more pixels than the window has units, which is
    // why UpdateSize asks the renderer for its size and ToScreen scales.
    std::uint32_t flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
    if (!_window) {
        const std::string why = SDL_GetError();
        const std::string driver = DriverDescription();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return OpenResult::Failure("Cannot open a window with the video driver " + driver + ": " + why);
    }
    if (!options.software) {
        std::uint32_t rendererFlags = SDL_RENDERER_ACCELERATED;
        if (options.vsync) rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
        _renderer = SDL_CreateRenderer(_window, -1, rendererFlags);
        if (!_renderer)
            PlatformLog::Warning(std::string("No accelerated renderer for the window (") + SDL_GetError() +
                                 "); drawing with the software renderer, which is slower");
    }
    // Reached with no renderer either because software was asked for or because the accelerated
    // one failed.
    if (!_renderer) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    if (!_renderer) {
        const std::string why = SDL_GetError();
        const std::string driver = DriverDescription();
        SDL_DestroyWindow(_window);
        _window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return OpenResult::Failure("Cannot draw in a window of the video driver " + driver + ": " + why);
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(_renderer, &info);
    // Read from the renderer rather than the options, so the fallback above counts as software
    // too.
    _software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    _drawer = std::make_unique<SdlRenderer>(_renderer);

    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(_window);
    // A refresh rate of 0 means SDL does not know it, and the period then keeps the value it had.
    // A 60 Hz display gives about 0.0167 seconds.
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        _displayFramePeriod = 1.0 / mode.refresh_rate;
    // A target rate set before opening is replaced by the display's rate here.
    _framePeriod = _displayFramePeriod;

    SDL_StartTextInput();
    _previousClipboard = Clipboard::SetCurrent(_clipboard);
    _minimised = false;
    // Makes the first Present draw even if its list has the fingerprint last shown in an earlier
    // window.
    _dirty = true;
    _presented = _skipped = 0;
    _lastFrameEnd = SDL_GetPerformanceCounter();
    UpdateSize();
    return OpenResult::Success();
}

void SdlWindowBackend::Close() {
    if (!_window) return;
    // Someone may have installed a clipboard of their own since; theirs stays.
    if (Clipboard::Current() == _clipboard) Clipboard::SetCurrent(_previousClipboard);
    _previousClipboard.reset();
    SDL_StopTextInput();
    // The drawer's textures belong to the renderer, so they go first.
    _drawer.reset();
    SDL_DestroyRenderer(_renderer);
    _renderer = nullptr;
    SDL_DestroyWindow(_window);
    _window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string SdlWindowBackend::RendererName() const {
    if (!_renderer) return {};
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(_renderer, &info) != 0 || !info.name) return {};
    return info.name;
}

// Sizes are in output pixels, with the window's own units as the fallback. One resize can arrive
// as two events; the second finds the size unchanged and returns without another redraw.
void SdlWindowBackend::UpdateSize() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(_renderer, &w, &h) != 0) SDL_GetWindowSize(_window, &w, &h);
    if (w == _width && h == _height) return;
    _width = w;
    _height = h;
    _dirty = true;
    Screen::SetSize(w, h);
}

// Converts window units with y down to output pixels with y up. In an 800x600 window with a
// 1600x1200 output both scales are 2, so the pointer at (0, 0) becomes (1, 1199), and one on the
// bottom row, 599, gets y = 1.
void SdlWindowBackend::ToScreen(float windowX, float windowY, float& x, float& y) const {
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(_window, &windowWidth, &windowHeight);
    const float sx = windowWidth > 0 ? static_cast<float>(_width) / windowWidth : 1.0f;
    const float sy = windowHeight > 0 ? static_cast<float>(_height) / windowHeight : 1.0f;
    // SDL reports the pixel the pointer is in; its centre keeps a pointer on the top row inside the screen.
    x = (windowX + 0.5f) * sx;
    y = static_cast<float>(_height) - (windowY + 0.5f) * sy;
}

void SdlWindowBackend::PumpEvents(FrameLoop& loop) {
    if (!_window) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event, loop);
}

// Input is queued and quit, pause and focus are requested from the loop, while the backend's own
// state (_dirty, _minimised, the size) changes at once.
void SdlWindowBackend::Handle(const SDL_Event& event, FrameLoop& loop) {
    InputSystem& input = loop.Extension<InputSystem>();
    float x = 0, y = 0;
    switch (event.type) {
        case SDL_QUIT: loop.RequestQuit(); break;
        case SDL_MOUSEMOTION:
            ToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y), x, y);
            input.Queue(InputEvent::Move({x, y}));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int button = PointerButton(event.button.button);
            if (button < 0) break;
            ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y), x, y);
            input.Queue(event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Down({x, y}, button)
                                                          : InputEvent::Up({x, y}, button));
            break;
        }
        case SDL_MOUSEWHEEL: {
            int mx = 0, my = 0;
            // The position comes from SDL's current mouse state, since the wheel event is read
            // here only for its scroll amounts.
            SDL_GetMouseState(&mx, &my);
            ToScreen(static_cast<float>(mx), static_cast<float>(my), x, y);
            // A flipped wheel reports reversed amounts: a preciseY of 1 is queued as -1.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            input.Queue(InputEvent::Wheel({x, y}, {event.wheel.preciseX * flip, event.wheel.preciseY * flip}));
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const KeyCode key = KeyCodeFromSdl(event.key.keysym.sym);
            // Keys without a mapping are dropped here, but the text they type still arrives
            // through SDL_TEXTINPUT.
            if (key == KeyCode::None) break;
            input.Queue(event.type == SDL_KEYDOWN ? InputEvent::KeyPress(key) : InputEvent::KeyRelease(key));
            break;
        }
        case SDL_TEXTINPUT: input.Queue(InputEvent::Typed(event.text.text)); break;
        case SDL_AUDIODEVICEADDED:
        case SDL_AUDIODEVICEREMOVED:
            // Only a loop that plays sound hears of it; asking must not create the audio system.
            if (auto* audio = loop.FindExtension<AudioSystem>(); audio && !event.adevice.iscapture)
                audio->NotifyDeviceChanged(event.type == SDL_AUDIODEVICEADDED ? AudioDeviceChange::Added
                                                                              : AudioDeviceChange::Removed);
            break;
        case SDL_RENDER_DEVICE_RESET:
            // A device reset loses the textures themselves, so they must be uploaded again; a
            // targets reset loses only what was drawn, and a redraw is enough.
            _drawer->InvalidateTextures();
            _dirty = true;
            break;
        case SDL_RENDER_TARGETS_RESET: _dirty = true; break;
        case SDL_APP_DIDENTERBACKGROUND: loop.RequestApplicationPause(true); break;
        case SDL_APP_DIDENTERFOREGROUND: loop.RequestApplicationPause(false); break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED: loop.RequestApplicationFocus(true); break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // The releases of what is held now go to whichever window has the focus.
                    input.ReleaseAll();
                    loop.RequestApplicationFocus(false);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    if (!_minimised) loop.RequestApplicationPause(true);
                    _minimised = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    // SDL also reports a restore when a maximised window returns to normal size.
                    // Checking _minimised keeps that from lifting a pause that minimising did not
                    // cause.
                    if (_minimised) loop.RequestApplicationPause(false);
                    _minimised = false;
                    _dirty = true;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED: UpdateSize(); break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN: _dirty = true; break;
                case SDL_WINDOWEVENT_CLOSE: loop.RequestQuit(); break;
                default: break;
            }
            break;
        default: break;
    }
}

// Shows the list, or counts it as skipped when it comes too soon in fast-forward or would repeat
// the picture already shown.
void SdlWindowBackend::Present(const DrawList& list) {
    if (!_window) return;
    if (_fastForward) {
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        const double sincePresent = static_cast<double>(SDL_GetPerformanceCounter() - _lastPresent) / frequency;
        // At 60 Hz, with a present at 0 ms, lists at 5, 10 and 15 ms are dropped and one at 20 ms
        // goes on. A drop leaves _dirty and _lastFingerprint alone, so a later call still notices
        // the change.
        if (sincePresent < _displayFramePeriod) {
            ++_skipped;
            _presentedLast = false;
            return;
        }
    }
    const std::uint64_t fingerprint = list.Fingerprint();
    if (_dirty || fingerprint != _lastFingerprint) {
        _drawer->Draw(list);
        SDL_RenderPresent(_renderer);
        // Taken after the present, so time spent waiting for vsync does not count towards the next
        // interval.
        _lastPresent = SDL_GetPerformanceCounter();
        _lastFingerprint = fingerprint;
        _dirty = false;
        ++_presented;
        _presentedLast = true;
    } else {
        ++_skipped;
        _presentedLast = false;
    }
    if (_options.paceFrames && !_fastForward) Pace();
}

// On a 60 Hz display a target of 30 gives 1/30 second, 144 gives 1/60, and zero or less means the
// display's rate.
void SdlWindowBackend::SetTargetFrameRate(int framesPerSecond) {
    // A target above the display's rate cannot be shown anyway; the display's rate is the floor of the period.
    _framePeriod = framesPerSecond > 0 ? std::max(1.0 / framesPerSecond, _displayFramePeriod) : _displayFramePeriod;
}

void SdlWindowBackend::Pace() {
    // A vsynced present has already waited for the display; this waits when nothing was presented, or when
    // the driver does not wait (software renderers, some virtual displays).
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    // Measured from the end of the previous pacing or wait, so the frame's own work counts.
    const double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - _lastFrameEnd) / frequency;
    const double remaining = _framePeriod - elapsed;
    // The delay is cut to whole milliseconds: with a 16.67 ms period and 10 ms used, 6.67 remain
    // and it sleeps 6. A remainder of 1 ms or less is not slept.
    if (remaining > 0.001) SDL_Delay(static_cast<std::uint32_t>(remaining * 1000));
    // The next frame is timed from now, not from the planned end, so a late frame is not made up
    // for by shorter ones.
    _lastFrameEnd = SDL_GetPerformanceCounter();
}

void SdlWindowBackend::WaitForEvents(std::chrono::nanoseconds longest) {
    if (!_window || longest <= std::chrono::nanoseconds::zero()) return;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(longest).count();
    // The event stays queued for the next frame's pump.
    SDL_WaitEventTimeout(nullptr, static_cast<int>(std::max<std::int64_t>(1, ms)));
    // Without this the idle time would count as elapsed in Pace, and the next frame would go
    // unpaced.
    _lastFrameEnd = SDL_GetPerformanceCounter();
}

// Draws the list without presenting it and reads the pixels back, returning null when closed or
// when the read fails. The read must come before any present, after which the back buffer's
// contents are undefined.
std::shared_ptr<Texture> SdlWindowBackend::Capture(const DrawList& list) {
    if (!_window) return nullptr;
    _drawer->Draw(list);
    // The back buffer now holds the captured list, so the next Present must draw even if its own
    // list is unchanged.
    _dirty = true;
    auto image = Texture::Create("Capture", _width, _height);
    // The null rectangle reads the whole output, which must match the _width by _height image kept
    // in step by UpdateSize. Pixels take four bytes, so a row of 100 spans 400.
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, image->MutablePixels().data(),
                             image->Width() * 4) != 0) {
        PlatformLog::Error(std::string("Cannot read the window's pixels: ") + SDL_GetError());
        return nullptr;
    }
    // The pixels were written straight into the texture's memory, and the drawer uploads a texture
    // again only when its version changes.
    image->MarkChanged();
    return image;
}

}  // namespace Runtime
