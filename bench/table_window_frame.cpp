// The real table's frames in a window. The game is launched headless to trick play, the person plays on
// with taps, and the UI's draw lists of a few hundred frames are kept; then they are drawn again, one after
// another, through the SDL2 window back end with the accelerated renderer (OpenGL, on Mesa's software
// rasterizer under Xvfb) and with SDL's software renderer. A second set is kept with the settings popup open
// over the table (its dim covers the window). Neither vsync nor pacing is on, so the figure is the back end's
// own work per drawn frame: CPU time of the whole process (the rasterizer's threads too).
//
// Counters: `screens` is how much the drawer fills per frame, the clipped areas of the triangles it draws
// over the window's area; `commands` the commands it draws of those in the list.
//
// The window benchmarks need an X display (run under `xvfb-run -a`); without one they are skipped.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "meta/settings/SettingsButton.h"
#include "meta/settings/SettingsPopup.h"
#include "runtime/backend/SdlRenderer.h"
#include "bench/BenchWindow.h"
#include "runtime/backend/SdlWindowBackend.h"
#include "runtime/render/DrawList.h"
#include "runtime/ui/UiSystem.h"
#include "tests/app/table/TablePlayer.h"

namespace {

using AppTests::LaunchWorld;
using AppTests::TablePlayer;
using Tarnwick::Spades::GameController;
using Tarnwick::Spades::HumanPlayer;

constexpr int kTrickFrames = 300;
constexpr int kPopupFrames = 120;

struct Point {
    double x, y;
};

// The area of a triangle inside a rectangle (Sutherland-Hodgman against each edge).
double ClippedArea(std::array<Point, 3> triangle, double x0, double y0, double x1, double y1) {
    std::vector<Point> poly(triangle.begin(), triangle.end()), next;
    const auto clip = [&](auto inside, auto cross) {
        next.clear();
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const Point a = poly[i], b = poly[(i + 1) % poly.size()];
            const bool ina = inside(a), inb = inside(b);
            if (ina) next.push_back(a);
            if (ina != inb) next.push_back(cross(a, b));
        }
        poly.swap(next);
    };
    const auto atX = [](Point a, Point b, double x) {
        return Point{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)};
    };
    const auto atY = [](Point a, Point b, double y) {
        return Point{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y};
    };
    clip([&](Point p) { return p.x >= x0; }, [&](Point a, Point b) { return atX(a, b, x0); });
    clip([&](Point p) { return p.x <= x1; }, [&](Point a, Point b) { return atX(a, b, x1); });
    clip([&](Point p) { return p.y >= y0; }, [&](Point a, Point b) { return atY(a, b, y0); });
    clip([&](Point p) { return p.y <= y1; }, [&](Point a, Point b) { return atY(a, b, y1); });
    double area = 0;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Point a = poly[i], b = poly[(i + 1) % poly.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return std::abs(area) / 2;
}

// The commands the drawer draws of a list: those from the last one that hides the whole window on.
std::size_t FirstDrawn(const Runtime::DrawList& list) { return list.FirstShownCommand(); }

// Screens of fill: the drawn triangles' areas, clipped, over the window's area.
double ScreensOfFill(const Runtime::DrawList& list) {
    double filled = 0;
    for (std::size_t i = FirstDrawn(list); i < list.commands.size(); ++i) {
        const Runtime::DrawCommand& c = list.commands[i];
        double x0 = 0, y0 = 0, x1 = list.width, y1 = list.height;
        if (c.clipped) {
            x0 = std::max<double>(x0, c.clip.x);
            y0 = std::max<double>(y0, c.clip.y);
            x1 = std::min<double>(x1, c.clip.x + c.clip.width);
            y1 = std::min<double>(y1, c.clip.y + c.clip.height);
            if (x1 <= x0 || y1 <= y0) continue;
        }
        for (std::uint32_t k = 0; k + 3 <= c.indexCount; k += 3) {
            std::array<Point, 3> t;
            for (int j = 0; j < 3; ++j) {
                const Runtime::DrawVertex& v = list.vertices[list.indices[c.firstIndex + k + j]];
                t[j] = {v.x, v.y};
            }
            filled += ClippedArea(t, x0, y0, x1, y1);
        }
    }
    return filled / (static_cast<double>(list.width) * list.height);
}

// The two sets of frames, taken once per run from a real game.
struct Captured {
    std::vector<Runtime::DrawList> trick;
    std::vector<Runtime::DrawList> popup;
    std::string problem;

    Captured() {
        LaunchWorld world;
        world.Start();
        if (world.RunUntilLaunched(20000) <= 0) {
            problem = "the game did not launch";
            return;
        }
        TablePlayer person(world);
        const auto bidding = [] {
            auto* controller = GameController::instance();
            auto* screen = controller ? controller->_bidPopupController.Get() : nullptr;
            return screen && screen->IsOpen();
        };
        const auto playing = [&] { return HumanPlayer::isAwaitingInput() && !bidding(); };
        for (int frame = 0; frame < 40000 && !playing(); ++frame) person.Step();
        if (!playing()) {
            problem = "the table never reached trick play";
            return;
        }
        const auto keep = [](std::vector<Runtime::DrawList>& into) {
            into.push_back(Runtime::UiSystem::Current().GetDrawList());
            // What drew each command is gone after the frame: the drawer never reads it.
            for (auto& command : into.back().commands) command.source = nullptr;
        };
        for (int frame = 0; frame < kTrickFrames && person.roundsOver == 0; ++frame) {
            person.Step();
            keep(trick);
        }
        // The settings popup over the table, the person idle.
        person.intercept = [&](TablePlayer&) { return true; };
        Tarnwick::Spades::SettingsButton* gear = nullptr;
        for (auto* root : world.GameScene()->RootGameObjects())
            if (!gear) gear = root->GetComponentInChildren<Tarnwick::Spades::SettingsButton>();
        if (!gear) {
            problem = "no settings button on the table";
            return;
        }
        person.TapObject(gear->GetGameObject());
        for (int frame = 0; frame < 20; ++frame) person.Step(false);
        bool open = false;
        if (auto* popups = Tarnwick::Spades::PopupManager::Resolve())
            for (const auto& shown : popups->CurrentOpenPopups())
                open = open || dynamic_cast<Tarnwick::Spades::SettingsPopup*>(shown.Get()) != nullptr;
        if (!open) {
            problem = "the settings popup did not open";
            return;
        }
        for (int frame = 0; frame < kPopupFrames; ++frame) {
            person.Step(false);
            keep(popup);
        }
    }

    static Captured& Get() {
        static Captured captured;
        return captured;
    }
};

// Which frames: the trick play, the popup over it, or the trick play's frames cut down to what covers the
// window at the back (the table top alone): the least a drawn frame of the table can cost, what a frame
// redrawn from a cached picture of the table would cost at best.
enum class Frames { Trick, Popup, Backdrop };

std::vector<Runtime::DrawList> Backdrops(const std::vector<Runtime::DrawList>& frames) {
    std::vector<Runtime::DrawList> out;
    for (const auto& list : frames) {
        Runtime::DrawList cut = list;
        cut.commands.resize(std::min(list.commands.size(), list.FirstShownCommand() + 1));
        out.push_back(std::move(cut));
    }
    return out;
}

void ReplayInWindow(benchmark::State& state, bool software, Frames which) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("No DISPLAY: run under xvfb-run -a (or on a desktop) to measure the window");
        return;
    }
    Captured& captured = Captured::Get();
    if (!captured.problem.empty()) {
        state.SkipWithError(captured.problem.c_str());
        return;
    }
    std::vector<Runtime::DrawList> frames = which == Frames::Popup ? captured.popup : captured.trick;
    if (which == Frames::Backdrop) frames = Backdrops(frames);
    if (frames.empty()) {
        state.SkipWithError("no frames were captured");
        return;
    }
    Runtime::SdlWindowBackend window;
    if (!BenchSupport::OpenUnpacedWindow(state, window, frames.front().width, frames.front().height, software)) return;
    double screens = 0, commands = 0, shown = 0;
    for (const auto& list : frames) {
        screens += ScreensOfFill(list);
        commands += static_cast<double>(list.commands.size());
        shown += static_cast<double>(list.commands.size() - FirstDrawn(list));
    }
    const auto n = static_cast<double>(frames.size());
    // A frame like the one before would not be drawn: its last vertex's colour moves by one step of red,
    // which nobody sees, so that every frame measured is drawn (the frames are shown round and round).
    for (std::size_t i = 1; i < frames.size(); ++i)
        if (frames[i].Fingerprint() == frames[i - 1].Fingerprint() && !frames[i].vertices.empty())
            frames[i].vertices.back().color ^= 1u;
    if (frames.size() > 1 && frames.back().Fingerprint() == frames.front().Fingerprint() &&
        !frames.back().vertices.empty())
        frames.back().vertices.back().color ^= 2u;
    std::size_t at = 0;
    for (auto _ : state) {
        window.Present(frames[at]);
        at = (at + 1) % frames.size();
    }
    state.counters["screens"] = screens / n;
    state.counters["commands"] = commands / n;
    state.counters["drawn"] = shown / n;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(window.RendererName() + ", " + std::to_string(frames.size()) + " frames, " +
                   std::to_string(window.Drawer()->GetStats().geometryCalls) + " geometry calls");
    window.Close();
}

void BM_TrickPlayAccelerated(benchmark::State& state) { ReplayInWindow(state, false, Frames::Trick); }
void BM_TrickPlaySoftware(benchmark::State& state) { ReplayInWindow(state, true, Frames::Trick); }
void BM_PopupAccelerated(benchmark::State& state) { ReplayInWindow(state, false, Frames::Popup); }
void BM_PopupSoftware(benchmark::State& state) { ReplayInWindow(state, true, Frames::Popup); }
void BM_BackdropAccelerated(benchmark::State& state) { ReplayInWindow(state, false, Frames::Backdrop); }
void BM_BackdropSoftware(benchmark::State& state) { ReplayInWindow(state, true, Frames::Backdrop); }

}  // namespace

BENCHMARK(BM_TrickPlayAccelerated)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_TrickPlaySoftware)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_PopupAccelerated)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_PopupSoftware)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_BackdropAccelerated)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_BackdropSoftware)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->MinTime(3.0);

BENCHMARK_MAIN();
