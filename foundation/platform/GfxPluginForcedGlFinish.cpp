#include "foundation/platform/GfxPluginForcedGlFinish.h"

#include <atomic>

namespace Tarnwick::Plugins {

namespace {
std::atomic<std::int64_t> receivedEvents{0};

void StandInRenderEvent(int eventId) {
    if (eventId == GfxPluginForcedGlFinish::GlFinishEventId) receivedEvents.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

GfxPluginForcedGlFinish::RenderEventFunc GfxPluginForcedGlFinish::GetGlFinishFunc() { return &StandInRenderEvent; }

void GfxPluginForcedGlFinish::IssuePluginEvent(RenderEventFunc function, int eventId) {
    if (function != nullptr) function(eventId);
}

std::int64_t GfxPluginForcedGlFinish::ReceivedEvents() { return receivedEvents.load(std::memory_order_relaxed); }

void GfxPluginForcedGlFinish::ResetForTests() { receivedEvents.store(0, std::memory_order_relaxed); }

}  // namespace Tarnwick::Plugins
