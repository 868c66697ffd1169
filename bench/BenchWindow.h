#pragma once

#include <benchmark/benchmark.h>

#include "runtime/backend/SdlWindowBackend.h"

namespace BenchSupport {

// Opens `window` at `width` x `height` with neither vsync nor pacing, so that a frame costs only the
// back end's own work; false (and the benchmark marked skipped) when no window can be opened.
inline bool OpenUnpacedWindow(benchmark::State& state, Runtime::SdlWindowBackend& window, int width, int height,
                              bool software) {
    Runtime::WindowOptions options;
    options.width = width;
    options.height = height;
    options.vsync = false;
    options.paceFrames = false;
    options.software = software;
    const auto opened = window.Open(options);
    if (!opened) state.SkipWithError(opened.message.c_str());
    return static_cast<bool>(opened);
}

}  // namespace BenchSupport
