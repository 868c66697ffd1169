#include "runtime/time/WallClock.h"

#include <chrono>

namespace Runtime {

namespace {

constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

std::mutex& CurrentMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<WallClock>& CurrentSlot() {
    static std::shared_ptr<WallClock> clock = std::make_shared<SystemWallClock>();
    return clock;
}

}  // namespace

std::shared_ptr<WallClock> WallClock::Current() {
    std::lock_guard lock(CurrentMutex());
    return CurrentSlot();
}

std::shared_ptr<WallClock> WallClock::SetCurrent(std::shared_ptr<WallClock> clock) {
    if (!clock) clock = std::make_shared<SystemWallClock>();
    std::lock_guard lock(CurrentMutex());
    std::swap(CurrentSlot(), clock);
    return clock;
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

void ManualWallClock::Advance(TimeSpan span) {
    std::lock_guard lock(_mutex);
    _utcNow = _utcNow.Add(span);
}

}  // namespace Runtime
