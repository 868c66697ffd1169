/*
 * Holds the process-wide haptics in a slot built on first use; replacing it leaves earlier callers
 * with the object they already obtained.
 */
#include "runtime/platform/Haptics.h"

#include "runtime/platform/PlatformSlot.h"

namespace Runtime {

namespace {
PlatformSlot<IHaptics>& Slot() {
    static PlatformSlot<IHaptics> slot(&MakeStandIn<IHaptics, RecordingHaptics>);
    return slot;
}
}  // namespace

std::shared_ptr<IHaptics> Haptics::Current() {
    return Slot().Current();
}

std::shared_ptr<IHaptics> Haptics::SetCurrent(std::shared_ptr<IHaptics> haptics) {
    return Slot().Set(std::move(haptics));
}

}  // namespace Runtime
