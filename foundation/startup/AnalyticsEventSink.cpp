#include "foundation/startup/AnalyticsEventSink.h"

#include <string_view>
#include <utility>

#include "foundation/core/ProcessState.h"

namespace Tarnwick {

namespace {
// The composition root connects the stream once at start-up; every scene after that sends to it.
struct SinkState {
    static constexpr std::string_view Name = "AnalyticsEventSink";
    static constexpr StateLifetime Lifetime = StateLifetime::Process;
    AnalyticsEventSink::Sink sink;
};

AnalyticsEventSink::Sink& CurrentSink() { return ProcessState::Of<SinkState>().sink; }
}  // namespace

void AnalyticsEventSink::SetSink(Sink sink) { CurrentSink() = std::move(sink); }

bool AnalyticsEventSink::IsConnected() { return static_cast<bool>(CurrentSink()); }

void AnalyticsEventSink::Log(std::string_view eventName, ContextPtr parameters) {
    // A copy, so that a sink that disconnects itself while it runs does not destroy the running callable.
    const Sink sink = CurrentSink();
    if (sink) sink(eventName, std::move(parameters));
}

}  // namespace Tarnwick
