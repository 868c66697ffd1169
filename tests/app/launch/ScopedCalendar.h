#pragma once

#include <memory>

#include "runtime/time/DateTime.h"
#include "runtime/time/WallClock.h"

namespace AppTests {

// The calendar clock of the whole process, set by the test and put back when it ends, so that a day
// does not change halfway through.
class ScopedCalendar {
public:
    explicit ScopedCalendar(Runtime::DateTime start)
        : clock(std::make_shared<Runtime::ManualWallClock>(start)), _previous(Runtime::WallClock::SetCurrent(clock)) {}
    ~ScopedCalendar() { Runtime::WallClock::SetCurrent(_previous); }
    ScopedCalendar(const ScopedCalendar&) = delete;
    ScopedCalendar& operator=(const ScopedCalendar&) = delete;
    std::shared_ptr<Runtime::ManualWallClock> clock;

private:
    std::shared_ptr<Runtime::WallClock> _previous;
};

}  // namespace AppTests
