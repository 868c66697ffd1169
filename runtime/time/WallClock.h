#pragma once

#include <memory>
#include <mutex>

#include "runtime/time/DateTime.h"

namespace Runtime {

// The calendar clock of the game (daily rewards, sessions, time stamps). Everything reads the
// current clock through Current(), so tests swap in a ManualWallClock and move time at will. Not to
// be confused with the frame clock, which measures play time and is scaled and paused.
class WallClock {
public:
    virtual ~WallClock() = default;

    virtual DateTime UtcNow() const = 0;  // kind Utc
    DateTime Now() const { return UtcNow().ToLocalTime(); }  // kind Local

    // The process-wide clock: the system clock until SetCurrent installs another. Safe from any
    // thread; the returned pointer keeps the clock alive while the caller uses it.
    static std::shared_ptr<WallClock> Current();
    // Installs a clock for the whole process; null restores the system clock. Returns the previous one.
    static std::shared_ptr<WallClock> SetCurrent(std::shared_ptr<WallClock> clock);
};

class SystemWallClock final : public WallClock {
public:
    DateTime UtcNow() const override;
};

// A clock that stands still until told otherwise. Thread-safe, so code on the worker pool may read it
// while a test moves it.
class ManualWallClock final : public WallClock {
public:
    // Starts at the given time taken as UTC (a Local value is converted; an Unspecified one is read as UTC).
    explicit ManualWallClock(DateTime utcNow = DateTime(2000, 1, 1, DateTimeKind::Utc));

    DateTime UtcNow() const override;
    void Set(DateTime now);  // same conversion as the constructor
    void Advance(TimeSpan span);  // throws std::out_of_range when the clock would leave the calendar

private:
    static DateTime AsUtc(DateTime value);

    mutable std::mutex _mutex;
    DateTime _utcNow;
};

}  // namespace Runtime
