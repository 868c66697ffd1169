/*
 * Writes a time span as a number with its unit, singular or plural.
 */
#include "foundation/framework/TimeSpanUtils.h"

#include <cmath>

#include <fmt/format.h>

#include "foundation/core/Value.h"

namespace Tarnwick::Dovrekant::Framework {

std::string TimeSpanUtils::ToDurationString(Runtime::TimeSpan period, std::string_view format) {
    double value = period.TotalHours();
    std::string unit = "hour";
    // Negative spans also land here, so minus two hours is written in minutes.
    if (value < 1.0) {
        value = period.TotalMinutes();
        unit = "minute";
    }
    // Anything within 0.01 of one counts as singular.
    if (std::abs(value - 1.0) > 0.01) unit += "s";
    return fmt::format(fmt::runtime(format), FormatGeneral(value), unit);
}

}  // namespace Tarnwick::Dovrekant::Framework
