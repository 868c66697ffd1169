#pragma once

#include "runtime/backend/IWindowBackend.h"

namespace Runtime {

// No window: events come only from what tests queue, and nothing is shown. `--headless` and the tests run
// the game on it.
class HeadlessBackend final : public IWindowBackend {
public:
    OpenResult Open(const WindowOptions&) override {
        _open = true;
        return OpenResult::Success();
    }
    bool IsOpen() const override { return _open; }
    void PumpEvents(FrameLoop&) override {}
    void Present(const DrawList&) override { ++_presented; }
    void Close() override { _open = false; }

    int PresentedFrames() const { return _presented; }

private:
    bool _open = false;
    int _presented = 0;
};

}  // namespace Runtime
