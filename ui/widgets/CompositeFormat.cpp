/*
 * Expands numbered placeholders in one pass from left to right. Plain characters are copied,
 * doubled braces become single ones, and a placeholder is cut out, checked against the arguments
 * and replaced by its value. A bad pattern ends in Malformed, which throws, so the caller never
 * receives a half-built string.
 */
#include "ui/widgets/CompositeFormat.h"

#include <cctype>
#include <stdexcept>

namespace Tarnwick::Spades {

namespace {

[[noreturn]] void Malformed(std::string_view pattern, std::string_view why) {
    throw std::invalid_argument("Format pattern \"" + std::string(pattern) + "\": " + std::string(why));
}

// The digit count leaves out the minus sign: -5 with two digits gives "-05". Longer numbers are
// not cut, so 123 stays "123".
std::string PadDigits(std::int64_t value, std::size_t digits) {
    const bool negative = value < 0;
    // Through the unsigned magnitude so that the smallest value does not overflow on negation.
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string text = std::to_string(magnitude);
    if (text.size() < digits) text.insert(0, digits - text.size(), '0');
    return negative ? "-" + text : text;
}

}  // namespace

std::string CompositeFormat::Format(std::string_view pattern, const std::vector<Argument>& arguments) {
    std::string out;
    out.reserve(pattern.size() + 8);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // The closing brace of a valid placeholder is skipped by the jump at the end of the loop,
        // so one met here has to be the first of a doubled pair.
        if (c == '}') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '}') {
                out += '}';
                ++i;
                continue;
            }
            Malformed(pattern, "unmatched '}'");
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        const std::size_t close = pattern.find('}', i);
        if (close == std::string_view::npos) Malformed(pattern, "unclosed '{'");
        // For "{1:D2}" the item is "1:D2", which splits into the index text "1" and the format
        // "D2". Without a colon, the index text is the whole item.
        const std::string_view item = pattern.substr(i + 1, close - i - 1);
        const std::size_t colon = item.find(':');
        const std::string_view indexText = item.substr(0, colon);
        // At most three digits keep the index below 1000, so the sum built below cannot overflow.
        if (indexText.empty() || indexText.size() > 3) Malformed(pattern, "bad placeholder index");
        std::size_t index = 0;
        for (char d : indexText) {
            if (!std::isdigit(static_cast<unsigned char>(d))) Malformed(pattern, "bad placeholder index");
            index = index * 10 + static_cast<std::size_t>(d - '0');
        }
        if (index >= arguments.size()) Malformed(pattern, "placeholder {" + std::string(indexText) + "} has no argument");
        const Argument& argument = arguments[index];
        if (colon == std::string_view::npos) {
            if (const auto* number = std::get_if<std::int64_t>(&argument)) {
                out += std::to_string(*number);
            } else {
                out += std::get<std::string>(argument);
            }
        } else {
            const std::string_view format = item.substr(colon + 1);
            // The size limit allows the letter and up to two digits, so padding goes no further
            // than 99. A bare "D" leaves the count at zero and adds no padding.
            if (format.empty() || (format[0] != 'D' && format[0] != 'd') || format.size() > 3)
                Malformed(pattern, "unsupported format \"" + std::string(format) + "\"");
            std::size_t digits = 0;
            for (char d : format.substr(1)) {
                if (!std::isdigit(static_cast<unsigned char>(d))) Malformed(pattern, "bad digit count");
                digits = digits * 10 + static_cast<std::size_t>(d - '0');
            }
            const auto* number = std::get_if<std::int64_t>(&argument);
            if (!number) Malformed(pattern, "digits asked of a text argument");
            out += PadDigits(*number, digits);
        }
        // The loop's own increment then moves to the character after the closing brace.
        i = close;
    }
    return out;
}

}  // namespace Tarnwick::Spades
