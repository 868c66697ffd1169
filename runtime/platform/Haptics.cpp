#include "runtime/platform/Haptics.h"

namespace Runtime {

namespace {
std::mutex& SlotMutex() {
    static std::mutex m;
    return m;
}
std::shared_ptr<IHaptics>& Slot() {
    static std::shared_ptr<IHaptics> haptics = std::make_shared<RecordingHaptics>();
    return haptics;
}
}  // namespace

std::shared_ptr<IHaptics> Haptics::Current() {
    std::lock_guard lock(SlotMutex());
    return Slot();
}

std::shared_ptr<IHaptics> Haptics::SetCurrent(std::shared_ptr<IHaptics> haptics) {
    if (!haptics) haptics = std::make_shared<RecordingHaptics>();
    std::lock_guard lock(SlotMutex());
    auto previous = std::move(Slot());
    Slot() = std::move(haptics);
    return previous;
}

}  // namespace Runtime
