#pragma once

namespace Runtime {

class FrameLoop;
class IWindowBackend;
struct DrawList;

// Drives a frame loop through a window back end: the platform's events, the frame, then what the UI system
// drew (a cleared screen when the loop has no UI system).
class BackendLoop {
public:
    static void RunFrame(FrameLoop& loop, IWindowBackend& backend);
    // Frames until the application quits, or `maxFrames` of them when that is positive; returns how many ran.
    static long long Run(FrameLoop& loop, IWindowBackend& backend, long long maxFrames = 0);
    // The list the last render phase made; an empty list of the screen's size without a UI system.
    static const DrawList& CurrentDrawList(FrameLoop& loop);
};

}  // namespace Runtime
