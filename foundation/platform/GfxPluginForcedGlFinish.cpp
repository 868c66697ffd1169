/*
 * Stands in for a render plug-in by counting the finish events it is handed. A caller fetches the
 * function pointer, passes it to IssuePluginEvent with an event id, and can read the total back
 * through ReceivedEvents.
 */
#include "foundation/platform/GfxPluginForcedGlFinish.h"

#include <atomic>

#include "foundation/core/ProcessState.h"

namespace Tarnwick::Plugins {

namespace {
// Counted from the render thread, so atomic; the count is the process's, whatever scenes come and go.
struct ReceivedEventsState {
    static constexpr std::string_view Name = "GfxPluginForcedGlFinish";
    static constexpr StateLifetime Lifetime = StateLifetime::Process;
    std::atomic<std::int64_t> count{0};
    void Reset() { count.store(0, std::memory_order_relaxed); }
};

std::atomic<std::int64_t>& EventCount() { return ProcessState::Of<ReceivedEventsState>().count; }

void StandInRenderEvent(int eventId) {
    // Other event ids are ignored. Relaxed order is enough because no other data is published
    // through the count.
    if (eventId == GfxPluginForcedGlFinish::GlFinishEventId) EventCount().fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

GfxPluginForcedGlFinish::RenderEventFunc GfxPluginForcedGlFinish::GetGlFinishFunc() { return &StandInRenderEvent; }

void GfxPluginForcedGlFinish::IssuePluginEvent(RenderEventFunc function, int eventId) {
    // A null function makes the call a no-op.
    if (function != nullptr) function(eventId);
}

std::int64_t GfxPluginForcedGlFinish::ReceivedEvents() { return EventCount().load(std::memory_order_relaxed); }

}  // namespace Tarnwick::Plugins
