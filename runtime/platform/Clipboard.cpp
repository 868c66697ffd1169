/*
 * Keeps one clipboard for the process in a slot created on first use, which starts with a
 * MemoryClipboard and does the locking for both calls.
 */
#include "runtime/platform/Clipboard.h"

#include "runtime/platform/PlatformSlot.h"

namespace Runtime {

namespace {
PlatformSlot<IClipboard>& Slot() {
    static PlatformSlot<IClipboard> slot(&MakeStandIn<IClipboard, MemoryClipboard>);
    return slot;
}
}  // namespace

std::shared_ptr<IClipboard> Clipboard::Current() {
    return Slot().Current();
}

std::shared_ptr<IClipboard> Clipboard::SetCurrent(std::shared_ptr<IClipboard> clipboard) {
    return Slot().Set(std::move(clipboard));
}

}  // namespace Runtime
