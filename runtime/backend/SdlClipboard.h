#pragma once

#include <mutex>
#include <string>

#include "runtime/platform/Clipboard.h"

namespace Runtime {

// The system clipboard through SDL, installed while a window is open. SDL's clipboard belongs to the
// thread of the window, so from any other thread a write is posted to the main thread and a read answers
// with the text this clipboard last saw.
class SdlClipboard final : public IClipboard {
public:
    std::string GetText() const override;
    void SetText(std::string text) override;

private:
    mutable std::mutex _mutex;
    mutable std::string _lastSeen;
};

}  // namespace Runtime
