#pragma once

#include <cstdint>

namespace Tarnwick::Plugins {

// The native rendering plug-in that forces a GL finish on the render thread when it receives event 1.
// Only the phone build carries the real plug-in; here it is a stand-in whose event function does
// nothing but count, so the component that drives it behaves the same on every platform. Main thread.
class GfxPluginForcedGlFinish {
public:
    using RenderEventFunc = void (*)(int eventId);

    static constexpr int GlFinishEventId = 1;

    // The exported "GetGlFinishFunc": the address of the plug-in's render-event function.
    static RenderEventFunc GetGlFinishFunc();
    // Hands the function and the event to the renderer. Without a render thread it runs at once.
    static void IssuePluginEvent(RenderEventFunc function, int eventId);

    // Events the stand-in has received, for checks.
    static std::int64_t ReceivedEvents();
};

}  // namespace Tarnwick::Plugins
