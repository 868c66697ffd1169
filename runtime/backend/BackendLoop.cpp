/*
 * Steps a frame loop and a window back end together, pumping events before the frame so that its
 * input phase sees the newest ones.
 */
#include "runtime/backend/BackendLoop.h"

#include "runtime/backend/IWindowBackend.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/platform/Screen.h"
#include "runtime/render/DrawList.h"
#include "runtime/ui/UiSystem.h"

namespace Runtime {

const DrawList& BackendLoop::CurrentDrawList(FrameLoop& loop) {
    if (const auto* ui = loop.FindExtension<UiSystem>()) return ui->GetDrawList();
    // Static because a reference to it is returned; the size is set again on each call to follow
    // the screen.
    static DrawList empty;
    empty.width = Screen::Width();
    empty.height = Screen::Height();
    return empty;
}

void BackendLoop::RunFrame(FrameLoop& loop, IWindowBackend& backend) {
    backend.PumpEvents(loop);
    loop.RunFrame();
    backend.Present(CurrentDrawList(loop));
}

long long BackendLoop::Run(FrameLoop& loop, IWindowBackend& backend, long long maxFrames) {
    long long frames = 0;
    // Quitting is tested between frames, so a frame during which it is requested is still
    // presented and counted.
    while (!loop.IsQuitting() && (maxFrames <= 0 || frames < maxFrames)) {
        RunFrame(loop, backend);
        ++frames;
    }
    return frames;
}

}  // namespace Runtime
