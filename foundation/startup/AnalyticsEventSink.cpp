#include "foundation/startup/AnalyticsEventSink.h"

#include <utility>

namespace Tarnwick {

namespace {
AnalyticsEventSink::Sink& CurrentSink() {
    static AnalyticsEventSink::Sink sink;
    return sink;
}
}  // namespace

void AnalyticsEventSink::SetSink(Sink sink) { CurrentSink() = std::move(sink); }

bool AnalyticsEventSink::IsConnected() { return static_cast<bool>(CurrentSink()); }

void AnalyticsEventSink::Log(std::string_view eventName, ContextPtr parameters) {
    // A copy, so that a sink that disconnects itself while it runs does not destroy the running callable.
    const Sink sink = CurrentSink();
    if (sink) sink(eventName, std::move(parameters));
}

}  // namespace Tarnwick
