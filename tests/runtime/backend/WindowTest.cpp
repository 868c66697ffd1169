#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "BackendTestSupport.h"
#include "runtime/backend/BackendLoop.h"
#include "runtime/backend/Screenshot.h"
#include "runtime/backend/SdlClipboard.h"
#include "runtime/backend/SdlKeyMap.h"
#include "runtime/backend/SdlWindowBackend.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/input/Input.h"
#include "runtime/platform/Clipboard.h"
#include "runtime/platform/Screen.h"
#include "runtime/render/Texture.h"
#include "runtime/ui/UiSystem.h"
#include "tests/runtime/ui/UiTestSupport.h"

extern char** environ;

using namespace Runtime;
using BackendTest::Rgba;
using BackendTest::ScopedEnv;

namespace {

void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

SDL_Event Mouse(std::uint32_t type, int x, int y, std::uint8_t button = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
    }
    return e;
}

SDL_Event Key(std::uint32_t type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    return e;
}

SDL_Event Window(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    return e;
}

// A window of SDL's offscreen driver: real SDL events and a real renderer, with no display needed.
struct OffscreenWindow : testing::Test {
    ScopedEnv driver{"SDL_VIDEODRIVER", "offscreen"};
    UiTest::Stage stage;
    SdlWindowBackend backend;

    void SetUp() override {
        const auto opened = backend.Open({});
        ASSERT_TRUE(opened) << opened.message;
        BackendTest::PinGraphicsDrivers();
        // What SDL says about the new window itself.
        backend.PumpEvents(stage.loop);
        stage.loop.RunFrame();
    }
    void TearDown() override {
        backend.Close();
        EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    }

    const std::vector<InputEvent>& NextFrameInput() {
        backend.PumpEvents(stage.loop);
        stage.loop.RunFrame();
        return Input::Current().FrameEvents();
    }
};

}  // namespace

TEST(SdlKeyMap, NamesTheKeysTheGameReads) {
    const std::vector<std::pair<SDL_Keycode, KeyCode>> cases = {
        {SDLK_ESCAPE, KeyCode::Escape},  {SDLK_AC_BACK, KeyCode::Escape},    {SDLK_RETURN, KeyCode::Return},
        {SDLK_KP_ENTER, KeyCode::Return}, {SDLK_BACKSPACE, KeyCode::Backspace}, {SDLK_DELETE, KeyCode::Delete},
        {SDLK_TAB, KeyCode::Tab},        {SDLK_SPACE, KeyCode::Space},       {SDLK_LEFT, KeyCode::LeftArrow},
        {SDLK_DOWN, KeyCode::DownArrow}, {SDLK_HOME, KeyCode::Home},         {SDLK_PAGEDOWN, KeyCode::PageDown},
        {SDLK_BACKQUOTE, KeyCode::BackQuote}, {SDLK_RSHIFT, KeyCode::RightShift}, {SDLK_LCTRL, KeyCode::LeftControl},
        {SDLK_RALT, KeyCode::RightAlt},  {SDLK_F1, KeyCode::F1},             {SDLK_F12, KeyCode::F12},
        {SDLK_0, KeyCode::Alpha0},       {SDLK_9, KeyCode::Alpha9},          {SDLK_a, KeyCode::A},
        {SDLK_z, KeyCode::Z},            {SDLK_PRINTSCREEN, KeyCode::None},  {SDLK_F13, KeyCode::None},
        {SDLK_KP_1, KeyCode::None},
    };
    for (const auto& [sdl, key] : cases) EXPECT_EQ(KeyCodeFromSdl(sdl), key) << SDL_GetKeyName(sdl);
}

TEST(SdlWindowBackend, AVideoDriverThatCannotStartIsAnErrorNamingIt) {
    ScopedEnv driver("SDL_VIDEODRIVER", "nosuchdriver");
    SdlWindowBackend backend;
    const auto opened = backend.Open({});
    EXPECT_FALSE(opened);
    EXPECT_NE(opened.message.find("'nosuchdriver'"), std::string::npos) << opened.message;
    EXPECT_NE(opened.message.find("not available"), std::string::npos) << opened.message;  // SDL's own words
    EXPECT_FALSE(backend.IsOpen());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

TEST(SdlWindowBackend, WithoutADisplayThereIsNoWindowRatherThanAnInvisibleOne) {
    ScopedEnv driver("SDL_VIDEODRIVER", std::nullopt);
    ScopedEnv display("DISPLAY", std::nullopt);
    ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
    SdlWindowBackend backend;
    const auto opened = backend.Open({});
    if (opened) {
        const std::string driverName = SDL_GetCurrentVideoDriver();
        backend.Close();
        GTEST_SKIP() << "This machine opens a window without a display, with SDL's '" << driverName << "' driver";
    }
    EXPECT_NE(opened.message.find("no display"), std::string::npos) << opened.message;
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

TEST_F(OffscreenWindow, MouseKeysAndTextBecomeTheLoopsInput) {
    EXPECT_EQ(Screen::Width(), 540);
    EXPECT_EQ(Screen::Height(), 960);
    Push(Mouse(SDL_MOUSEMOTION, 10, 0));
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 10, 0, SDL_BUTTON_LEFT));
    Push(Mouse(SDL_MOUSEBUTTONUP, 539, 959, SDL_BUTTON_RIGHT));
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_X1));  // not a button the game reads
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 2;
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    Push(wheel);
    Push(Key(SDL_KEYDOWN, SDLK_a));
    Push(Key(SDL_KEYDOWN, SDLK_PRINTSCREEN));  // not a key the game reads
    Push(Key(SDL_KEYUP, SDLK_ESCAPE));
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "\xC3\xA9");
    Push(text);

    const auto& events = NextFrameInput();
    ASSERT_EQ(events.size(), 7u);
    using Kind = InputEvent::Kind;
    // Window pixels, top-left origin, become the centres of screen pixels from the bottom-left.
    EXPECT_EQ(events[0].kind, Kind::PointerMove);
    EXPECT_EQ(events[0].position, Vector2(10.5f, 959.5f));
    EXPECT_EQ(events[1].kind, Kind::PointerDown);
    EXPECT_EQ(events[1].button, 0);
    EXPECT_EQ(events[1].position, Vector2(10.5f, 959.5f));
    EXPECT_EQ(events[2].kind, Kind::PointerUp);
    EXPECT_EQ(events[2].button, 1);
    EXPECT_EQ(events[2].position, Vector2(539.5f, 0.5f));
    EXPECT_EQ(events[3].kind, Kind::Scroll);
    EXPECT_EQ(events[3].scroll, Vector2(0, -2));
    EXPECT_EQ(events[4].kind, Kind::KeyDown);
    EXPECT_EQ(events[4].key, KeyCode::A);
    EXPECT_EQ(events[5].kind, Kind::KeyUp);
    EXPECT_EQ(events[5].key, KeyCode::Escape);
    EXPECT_EQ(events[6].kind, Kind::Text);
    EXPECT_EQ(events[6].text, "\xC3\xA9");
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetKey(KeyCode::A));
}

TEST_F(OffscreenWindow, WindowEventsBecomeFocusPauseAndQuit) {
    Push(Key(SDL_KEYDOWN, SDLK_SPACE));
    NextFrameInput();
    ASSERT_TRUE(Input::GetKey(KeyCode::Space));

    Push(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    NextFrameInput();
    EXPECT_FALSE(stage.loop.HasFocus());
    EXPECT_FALSE(Input::GetKey(KeyCode::Space)) << "its release goes to another window";
    Push(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    NextFrameInput();
    EXPECT_TRUE(stage.loop.HasFocus());

    std::vector<bool> pauses;
    const auto listening = stage.loop.OnApplicationPause().Subscribe([&](bool paused) { pauses.push_back(paused); });
    Push(Window(SDL_WINDOWEVENT_MINIMIZED));
    Push(Window(SDL_WINDOWEVENT_MINIMIZED));
    NextFrameInput();
    EXPECT_TRUE(stage.loop.IsPaused());
    Push(Window(SDL_WINDOWEVENT_RESTORED));
    Push(Window(SDL_WINDOWEVENT_RESTORED));  // restoring a window that is not minimised resumes nothing
    NextFrameInput();
    EXPECT_FALSE(stage.loop.IsPaused());
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));

    EXPECT_FALSE(stage.loop.IsQuitting());
    Push(Window(SDL_WINDOWEVENT_CLOSE));
    NextFrameInput();
    EXPECT_TRUE(stage.loop.IsQuitting());
}

TEST_F(OffscreenWindow, TheQuitEventEndsTheBackendLoop) {
    Push(SDL_Event{SDL_QUIT});
    EXPECT_EQ(BackendLoop::Run(stage.loop, backend, 100), 1);
    EXPECT_TRUE(stage.loop.IsQuitting());
}

TEST_F(OffscreenWindow, TheSystemClipboardServesWhileTheWindowIsOpen) {
    backend.Close();
    const auto before = Clipboard::Current();
    ASSERT_TRUE(backend.Open({}));
    const auto during = Clipboard::Current();
    EXPECT_NE(dynamic_cast<SdlClipboard*>(during.get()), nullptr);
    during->SetText("4 spades");
    EXPECT_EQ(during->GetText(), "4 spades");
    char* system = SDL_GetClipboardText();
    EXPECT_STREQ(system, "4 spades");
    SDL_free(system);
    backend.Close();
    EXPECT_EQ(Clipboard::Current(), before);
    ASSERT_TRUE(backend.Open({}));
}

TEST_F(OffscreenWindow, AFrameThatDrawsWhatIsShownIsNotPresentedAgain) {
    BackendTest::ListBuilder b(540, 960);
    b.Quad({0, 0, 10, 10}, Color(1, 0, 0));
    WindowOptions fast;
    fast.paceFrames = false;
    backend.Close();
    ASSERT_TRUE(backend.Open(fast));
    backend.Present(b.list);
    backend.Present(b.list);
    EXPECT_EQ(backend.PresentedFrames(), 1u);
    EXPECT_EQ(backend.SkippedFrames(), 1u);
    b.list.vertices[0].color = 0xFF00FF00u;
    backend.Present(b.list);
    EXPECT_EQ(backend.PresentedFrames(), 2u);
    // The screen lost what it showed: drawn again though the list is the same.
    Push(Window(SDL_WINDOWEVENT_EXPOSED));
    backend.PumpEvents(stage.loop);
    backend.Present(b.list);
    EXPECT_EQ(backend.PresentedFrames(), 3u);
    EXPECT_EQ(backend.SkippedFrames(), 1u);
}

namespace {

// A virtual X display of its own for one test, on a display number the server picks.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", "1024x1024x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int spawned = posix_spawnp(&_pid, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (spawned != 0) {
            _pid = -1;
            close(fds[0]);
            return;
        }
        // The server writes its display number once it accepts clients.
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) _display = ":" + number;
    }
    ~VirtualDisplay() {
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            waitpid(_pid, nullptr, 0);
        }
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    static bool Installed() { return access("/usr/bin/Xvfb", X_OK) == 0 || access("/usr/local/bin/Xvfb", X_OK) == 0; }
    // Empty when the server did not start.
    const std::string& Display() const { return _display; }

private:
    pid_t _pid = -1;
    std::string _display;
};

}  // namespace

TEST(SdlWindowBackendOnX11, ShowsTheCanvasRightSideUpAndFollowsResizing) {
    if (!VirtualDisplay::Installed())
        GTEST_SKIP() << "Xvfb is not installed (apt-get install xvfb): no X display to test a real window on";
    VirtualDisplay x;
    ASSERT_FALSE(x.Display().empty()) << "Xvfb is installed but did not start (can it write /tmp/.X11-unix?)";
    ScopedEnv display("DISPLAY", x.Display());
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");

    UiTest::Stage stage;
    auto& canvas = stage.MakeCanvas();
    UiTest::Stage::MakeImage(canvas.GetGameObject(), "Back", {0, 0}, {1080, 1920}, Color::FromRgba8(0x26, 0x32, 0x38));
    auto& top = UiTest::Stage::MakeImage(canvas.GetGameObject(), "Top", {0, 0}, {1080, 400}, Color(1, 0, 0));
    top.GetTransform().SetAnchors({0.5f, 1}, {0.5f, 1});
    top.GetTransform().SetPivot({0.5f, 1});

    SdlWindowBackend backend;
    const auto opened = backend.Open({});
    ASSERT_TRUE(opened) << opened.message;
    BackendTest::PinGraphicsDrivers();
    EXPECT_FALSE(backend.RendererName().empty());
    EXPECT_EQ(Screen::Width(), 540);
    EXPECT_EQ(Screen::Height(), 960);
    for (int i = 0; i < 3; ++i) BackendLoop::RunFrame(stage.loop, backend);
    EXPECT_GE(backend.PresentedFrames(), 1u);

    const auto shot = backend.Capture(BackendLoop::CurrentDrawList(stage.loop));
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->Width(), 540);
    ASSERT_EQ(shot->Height(), 960);
    const Rgba back{0x26, 0x32, 0x38, 255}, red{255, 0, 0, 255};
    // The red band is the top 200 pixel rows; row 0 of the capture is the top of the window.
    EXPECT_TRUE(Rgba::Of(Screenshot::PixelAt(*shot, 270, 900)).Near(red));
    EXPECT_TRUE(Rgba::Of(shot->PixelAt(270, 10)).Near(red));
    EXPECT_TRUE(Rgba::Of(Screenshot::PixelAt(*shot, 270, 700)).Near(back));
    EXPECT_TRUE(Rgba::Of(Screenshot::PixelAt(*shot, 10, 10)).Near(back));

    SDL_SetWindowSize(backend.Window(), 400, 600);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (Screen::Width() != 400 && std::chrono::steady_clock::now() < deadline) {
        BackendLoop::RunFrame(stage.loop, backend);
    }
    EXPECT_EQ(Screen::Width(), 400);
    EXPECT_EQ(Screen::Height(), 600);
    BackendLoop::RunFrame(stage.loop, backend);
    const auto resized = backend.Capture(BackendLoop::CurrentDrawList(stage.loop));
    ASSERT_TRUE(resized);
    EXPECT_EQ(resized->Height(), 600);
    EXPECT_TRUE(Rgba::Of(resized->PixelAt(200, 5)).Near(red));
    EXPECT_TRUE(Rgba::Of(resized->PixelAt(200, 595)).Near(back));
    backend.Close();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}
