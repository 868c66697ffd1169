/*
 * Formats event times and lets a coroutine wait, by a check once per frame, for the analytics
 * queue to fill or be flushed.
 */
#include "services/analytics/AnalyticsUtilities.h"

#include <cstdlib>
#include <fmt/format.h>
#include <memory>

#include "runtime/core/Awaitables.h"
#include "services/analytics/AnalyticsEventQueue.h"

namespace OrrenvaleSDK::Services::Analytics {

std::string AnalyticsUtilities::ToISO(const Runtime::DateTime& dateTime) {
    const std::int64_t offsetMinutes =
        dateTime.Kind() == Runtime::DateTimeKind::Utc
            ? 0
            : static_cast<std::int64_t>(dateTime.LocalUtcOffset().Ticks() / Runtime::TimeSpan::TicksPerMinute);
    // The sign is printed on its own and the digits come from the magnitude, so an offset under an
    // hour keeps its sign. For -210 minutes this gives 210 / 60 = 3 and 210 % 60 = 30, so
    // "-03:30"; for -30 it gives "-00:30".
    const std::int64_t magnitude = std::llabs(offsetMinutes);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}{}{:02}:{:02}", dateTime.Year(), dateTime.Month(),
                       dateTime.Day(), dateTime.Hour(), dateTime.Minute(), dateTime.Second(), dateTime.Millisecond(),
                       offsetMinutes < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
}

Runtime::Task<> AnalyticsUtilities::WaitForQueueSize(std::size_t size, Runtime::CancellationToken token) {
    Runtime::Task<> wait = Runtime::WaitUntil(
        [size, token] { return token.IsCancellationRequested() || AnalyticsEventQueue::Count() >= size; });
    co_await wait;
}

Runtime::Task<> AnalyticsUtilities::WaitForQueueFlush(Runtime::CancellationToken token) {
    // The callback and the wait share ownership of the flag, so neither can be left with a
    // dangling one. A flush sets it and the wait sees it at its next check.
    auto flushed = std::make_shared<bool>(false);
    Runtime::Subscription subscription = AnalyticsEventQueue::SubscribeQueueFlushed([flushed](int) { *flushed = true; });
    // Checked from the next frame on, so that a flush in the frame of the call still counts.
    Runtime::Task<> next = Runtime::NextFrame();
    co_await next;
    Runtime::Task<> wait = Runtime::WaitUntil([flushed, token] { return *flushed || token.IsCancellationRequested(); });
    co_await wait;
}

}  // namespace OrrenvaleSDK::Services::Analytics
