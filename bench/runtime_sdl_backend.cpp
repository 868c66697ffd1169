// The SDL2 back end's cost per frame at the window's default 540 x 960, presenting a table-sized draw list:
// 1,500 textured, tinted quads over four card-sized textures. Every frame changes one vertex so that it is
// really drawn (an unchanged list is skipped), and neither vsync nor pacing is on, so the figure is the back
// end's own work: fingerprint, upload checks, geometry, present.
//
// The window benchmarks need an X display (run under `xvfb-run -a`); without one they are skipped.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "runtime/backend/Screenshot.h"
#include "runtime/backend/SdlRenderer.h"
#include "bench/BenchWindow.h"
#include "runtime/backend/SdlWindowBackend.h"
#include "runtime/math/Color.h"
#include "runtime/render/DrawList.h"
#include "runtime/render/Texture.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kQuads = 1500;

struct TableList {
    std::vector<std::shared_ptr<Runtime::Texture>> textures;
    Runtime::DrawList list;

    // `run`: how many quads in a row share a texture (1: every quad changes texture, no batching).
    explicit TableList(int run) {
        for (int t = 0; t < 4; ++t) {
            auto texture = Runtime::Texture::Create("Card" + std::to_string(t), 128, 180);
            auto& pixels = texture->MutablePixels();
            for (int y = 0; y < 180; ++y)
                for (int x = 0; x < 128; ++x)
                    pixels[static_cast<std::size_t>(y) * 128 + x] =
                        Runtime::Color(0.5f + 0.5f * (x % 16 < 8), 0.3f * t, y / 180.0f, 1).ToRgba32();
            texture->MarkChanged();
            textures.push_back(std::move(texture));
        }
        list.width = kWidth;
        list.height = kHeight;
        for (int i = 0; i < kQuads; ++i) {
            const float x = static_cast<float>((i * 37) % (kWidth - 64));
            const float y = static_cast<float>((i * 53) % (kHeight - 90));
            const std::uint32_t tint = Runtime::Color(1, 1 - (i % 7) * 0.05f, 1 - (i % 5) * 0.05f, 1).ToRgba32();
            const auto base = static_cast<std::uint32_t>(list.vertices.size());
            list.vertices.push_back({x, y, 0, 1, tint});
            list.vertices.push_back({x, y + 90, 0, 0, tint});
            list.vertices.push_back({x + 64, y + 90, 1, 0, tint});
            list.vertices.push_back({x + 64, y, 1, 1, tint});
            Runtime::DrawCommand command;
            command.texture = textures[static_cast<std::size_t>((i / run) % 4)];
            command.firstIndex = static_cast<std::uint32_t>(list.indices.size());
            command.indexCount = 6;
            for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) list.indices.push_back(base + k);
            list.commands.push_back(std::move(command));
        }
    }

    // Something on the table moves every frame.
    void Animate(std::int64_t frame) { list.vertices[0].x = static_cast<float>(frame % 400); }
};

void PresentInWindow(benchmark::State& state, bool software) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("No DISPLAY: run under xvfb-run -a (or on a desktop) to measure the window");
        return;
    }
    Runtime::SdlWindowBackend window;
    if (!BenchSupport::OpenUnpacedWindow(state, window, kWidth, kHeight, software)) return;
    TableList table(static_cast<int>(state.range(0)));
    std::int64_t frame = 0;
    for (auto _ : state) {
        table.Animate(++frame);
        window.Present(table.list);
    }
    state.SetLabel(window.RendererName() + ", " + std::to_string(window.Drawer()->GetStats().geometryCalls) +
                   " geometry calls");
    window.Close();
}

void BM_AcceleratedWindow(benchmark::State& state) { PresentInWindow(state, false); }
void BM_SoftwareWindow(benchmark::State& state) { PresentInWindow(state, true); }

// A screenshot: the software renderer on a surface in memory, no display needed (its textures are
// uploaded anew each time, as every screenshot makes its own renderer).
void BM_Screenshot(benchmark::State& state) {
    TableList table(static_cast<int>(state.range(0)));
    std::int64_t frame = 0;
    for (auto _ : state) {
        table.Animate(++frame);
        auto image = Runtime::Screenshot::Render(table.list);
        if (!image) {
            state.SkipWithError("The screenshot failed");
            break;
        }
        benchmark::DoNotOptimize(image->Pixels().data());
    }
}

}  // namespace

// Runs of 50 quads per texture (cards of one suit together) and a texture change at every quad.
BENCHMARK(BM_AcceleratedWindow)->Arg(50)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftwareWindow)->Arg(50)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Screenshot)->Arg(50)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
