/*
 * Supplies the current UTC time through one replaceable process-wide clock. The system
 * implementation converts the platform clock to calendar ticks, while the manual one returns a
 * stored time guarded by a mutex and normalised to UTC on entry.
 */
#include "runtime/time/WallClock.h"

#include "runtime/platform/PlatformSlot.h"

#include <chrono>

namespace Runtime {

namespace {

// Ticks from 0001-01-01 to 1970-01-01: 719,162 days of 864,000,000,000 ticks.
constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

// A function-local static is built on first use, so clocks can be requested during static
// initialisation.
PlatformSlot<WallClock>& CurrentSlot() {
    static PlatformSlot<WallClock> slot(&MakeStandIn<WallClock, SystemWallClock>);
    return slot;
}

}  // namespace

std::shared_ptr<WallClock> WallClock::Current() {
    return CurrentSlot().Current();
}

std::shared_ptr<WallClock> WallClock::SetCurrent(std::shared_ptr<WallClock> clock) {
    return CurrentSlot().Set(std::move(clock));
}

DateTime SystemWallClock::UtcNow() const {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const auto ticks = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(
                           sinceEpoch)
                           .count();
    return DateTime(UnixEpochTicks + ticks, DateTimeKind::Utc);
}

ManualWallClock::ManualWallClock(DateTime utcNow) : _utcNow(AsUtc(utcNow)) {}

DateTime ManualWallClock::AsUtc(DateTime value) {
    return value.Kind() == DateTimeKind::Local ? value.ToUniversalTime()
                                               : DateTime::SpecifyKind(value, DateTimeKind::Utc);
}

DateTime ManualWallClock::UtcNow() const {
    std::lock_guard lock(_mutex);
    return _utcNow;
}

void ManualWallClock::Set(DateTime now) {
    const DateTime utc = AsUtc(now);
    std::lock_guard lock(_mutex);
    _utcNow = utc;
}

// Reading and writing under one lock keeps concurrent advances from losing each other. If Add
// throws, the stored time is unchanged.
void ManualWallClock::Advance(TimeSpan span) {
    std::lock_guard lock(_mutex);
    _utcNow = _utcNow.Add(span);
}

}  // namespace Runtime
