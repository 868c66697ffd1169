#pragma once

#include <cstddef>
#include <string>

#include "runtime/core/CancellationToken.h"
#include "runtime/core/Task.h"
#include "runtime/time/DateTime.h"

namespace OrrenvaleSDK::Services::Analytics {

class AnalyticsUtilities {
public:
    // "yyyy-MM-ddTHH:mm:ss.fff+hh:mm": a UTC time has the offset +00:00, a local one the zone's.
    static std::string ToISO(const Runtime::DateTime& dateTime);
    // Ends in the first frame in which the queue holds at least `size` events, or `token` is cancelled
    // (then without an error: the caller only wants to stop waiting).
    static Runtime::Task<> WaitForQueueSize(std::size_t size, Runtime::CancellationToken token = {});
    // Ends in the first frame after the next flush that wrote or kept a batch, or after `token` is
    // cancelled (without an error).
    static Runtime::Task<> WaitForQueueFlush(Runtime::CancellationToken token = {});
};

}  // namespace OrrenvaleSDK::Services::Analytics
