#pragma once

#include <functional>
#include <string_view>

#include "foundation/core/Context.h"

namespace Tarnwick {

// Where the start-up and scene code send their analytics events. The analytics stream lives in a higher
// library, so the composition root connects it here; until then events go nowhere. Main thread only.
class AnalyticsEventSink {
public:
    using Sink = std::function<void(std::string_view eventName, ContextPtr parameters)>;

    // An empty sink disconnects.
    static void SetSink(Sink sink);
    static bool IsConnected();
    static void Log(std::string_view eventName, ContextPtr parameters);
};

}  // namespace Tarnwick
