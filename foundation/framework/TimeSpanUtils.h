#pragma once

#include <string>
#include <string_view>

#include "runtime/time/TimeSpan.h"

namespace Tarnwick::Dovrekant::Framework {

class TimeSpanUtils {
public:
    // Hours from one hour up, else minutes, both fractional: 90 minutes give "1.5 hours", 36 seconds
    // "0.6 minutes". `format` takes {0} = the number and {1} = the unit; a format with other items is
    // an error (fmt::format_error).
    static std::string ToDurationString(Runtime::TimeSpan period, std::string_view format = "{0} {1}");
};

}  // namespace Tarnwick::Dovrekant::Framework
