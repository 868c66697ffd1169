#include "runtime/platform/Clipboard.h"

namespace Runtime {

namespace {
std::mutex& SlotMutex() {
    static std::mutex m;
    return m;
}
std::shared_ptr<IClipboard>& Slot() {
    static std::shared_ptr<IClipboard> clipboard = std::make_shared<MemoryClipboard>();
    return clipboard;
}
}  // namespace

std::shared_ptr<IClipboard> Clipboard::Current() {
    std::lock_guard lock(SlotMutex());
    return Slot();
}

std::shared_ptr<IClipboard> Clipboard::SetCurrent(std::shared_ptr<IClipboard> clipboard) {
    if (!clipboard) clipboard = std::make_shared<MemoryClipboard>();
    std::lock_guard lock(SlotMutex());
    auto previous = std::move(Slot());
    Slot() = std::move(clipboard);
    return previous;
}

}  // namespace Runtime
