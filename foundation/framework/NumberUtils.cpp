/*
 * Turns integers into display text and pulls an integer out of mixed text. The short form divides
 * by a power of 1000, rounds to one decimal and appends a letter, and it falls back to the
 * separator form once the letters run out.
 */
#include "foundation/framework/NumberUtils.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "foundation/core/Value.h"

namespace Tarnwick::Dovrekant::Framework {

namespace {
// The parity of the floor decides exact halves: 2.5 stays at 2 and 3.5 goes to 4. The test against
// zero also holds for negative floors, where fmod gives -1.
double RoundHalfToEven(double value) {
    double floor = std::floor(value);
    double fraction = value - floor;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(floor, 2.0) != 0.0)) floor += 1.0;
    return floor;
}
}  // namespace

std::string NumberUtils::ToNumericString(std::int64_t value) {
    // Through the unsigned magnitude, so the most negative value has one too.
    const bool negative = value < 0;
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const std::string digits = std::to_string(magnitude);
    std::string text;
    if (negative) text += '-';
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left form whole groups of three; i > 0 keeps one from
        // leading "123".
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}

std::string NumberUtils::ToShortNumberString(std::int64_t target) {
    std::size_t groups = 0;
    std::int64_t divisor = 1;
    if (target >= 1000) {
        std::int64_t running = target;
        while (true) {
            ++groups;
            divisor *= 1000;
            // For 1500000 the first pass leaves 1500 and the second stops with groups 2 and
            // divisor 1000000. The bound on groups keeps the divisor at 10^15 or below, so it
            // can't overflow.
            if (running <= 999999 || groups >= _digitsShortLetters.size()) break;
            running /= 1000;
        }
    }
    if (groups >= _digitsShortLetters.size()) return ToNumericString(target);

    // Scaling by ten keeps one decimal: 1250 becomes 12.5, then 12, and shows as "1.2K".
    const double rounded = RoundHalfToEven(static_cast<double>(target) / static_cast<double>(divisor) * 10.0) / 10.0;
    return FormatGeneral(rounded) + std::string(_digitsShortLetters[groups]);
}

std::int32_t NumberUtils::StripStringToOnlyNumbers(std::string_view text) {
    std::string digits;
    // Signs and decimal points are dropped too, so "-1.5" gives 15.
    for (char c : text)
        if (c >= '0' && c <= '9') digits += c;
    if (digits.empty())
        throw std::invalid_argument("StripStringToOnlyNumbers: \"" + std::string(text) + "\" holds no digit");
    std::int32_t number = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    (void)end;
    if (error == std::errc::result_out_of_range)
        throw std::overflow_error("StripStringToOnlyNumbers: " + digits + " does not fit a 32-bit integer");
    return number;
}

}  // namespace Tarnwick::Dovrekant::Framework
