#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/core/Context.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Time.h"

namespace Tarnwick::Analytics {

// The game's one entry into its own analytics stream. Until the cloud analytics queue exists, events
// are kept in memory (the latest MaxKeptEvents of them), so that callers can be written and checked
// now. Main thread only.
class TarnwickAnalytics {
public:
    struct LoggedEvent {
        std::string name;
        Context parameters;
    };

    static constexpr std::size_t MaxKeptEvents = 1000;

    // `parameters` may be null. The universal parameters are added to the caller's own dictionary, and
    // the event keeps a copy, so later changes by the caller do not reach it. So far the only universal
    // parameter is "realtimeSinceStartup" (seconds, float), present while a frame loop runs.
    static void LogEvent(std::string_view eventName, ContextPtr parameters) {
        if (!parameters) parameters = MakeContext();
        if (auto* loop = Runtime::FrameLoop::TryCurrent())
            parameters->Set("realtimeSinceStartup", static_cast<float>(loop->GetTime().RealtimeSinceStartup()));
        auto& events = Events();
        events.push_back({std::string(eventName), *parameters});
        while (events.size() > MaxKeptEvents) events.pop_front();
    }

    // The events logged since the last call, oldest first.
    static std::vector<LoggedEvent> TakeLoggedEvents() {
        auto& events = Events();
        std::vector<LoggedEvent> taken(std::make_move_iterator(events.begin()), std::make_move_iterator(events.end()));
        events.clear();
        return taken;
    }

private:
    static std::deque<LoggedEvent>& Events() {
        static std::deque<LoggedEvent> events;
        return events;
    }
};

}  // namespace Tarnwick::Analytics
