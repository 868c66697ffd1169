#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace RuntimeTests {

// Puts the process in a fixed time zone (a POSIX TZ rule, so no zone database is needed) and
// restores the previous one afterwards.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* tz) {
        if (const char* old = std::getenv("TZ")) _previous = old;
        Set(tz);
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;
    ~ScopedTimeZone() {
        if (_previous) {
            ::setenv("TZ", _previous->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    static void Set(const char* tz) {
        ::setenv("TZ", tz, 1);
        ::tzset();
    }

private:
    std::optional<std::string> _previous;
};

// New York and Berlin, with their rules for the change to and from summer time.
inline constexpr const char* NewYork = "EST5EDT,M3.2.0,M11.1.0";
inline constexpr const char* Berlin = "CET-1CEST,M3.5.0,M10.5.0/3";

}  // namespace RuntimeTests
