/*
 * Fills a text's numbered places in one pass from left to right. Format copies characters to the
 * output until a brace opens a well-formed place whose argument exists, then writes that argument
 * instead, through AsNumber for the ":n" form. No state is kept between calls.
 */
#include "ui/localization/LocalizationFormat.h"

#include <cctype>
#include <cstdint>

#include "ui/localization/NumberFormatter.h"

namespace Tarnwick::Spades {

namespace {

// Integers are converted as 64-bit values, not through double, which is exact only up to 2^53.
std::string AsNumber(const Value& value, std::string_view localeCode) {
    switch (value.Kind()) {
        case ValueKind::Int32:
        case ValueKind::Int64: {
            std::int64_t whole = 0;
            if (value.TryConvert(whole)) return NumberFormatter::Format(whole, localeCode);
            break;
        }
        case ValueKind::Float:
        case ValueKind::Double:
        case ValueKind::String: {
            double number = 0;
            if (value.TryConvert(number)) return NumberFormatter::Format(number, localeCode);
            break;
        }
        default:
            break;
    }
    return value.ToString();
}

}  // namespace

std::string LocalizationFormat::Format(std::string_view text, const LocParameters& parameters,
                                       std::string_view numberLocaleCode) {
    if (parameters.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            std::size_t end = i + 1;
            while (end < text.size() && end - i <= 9 && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
            // Eight digits at most: a ninth makes end - i 10 and the place stays plain text, so
            // stoul below cannot overflow.
            const bool hasIndex = end > i + 1 && end - i <= 9;
            bool asNumber = false;
            if (hasIndex && end + 1 < text.size() && text[end] == ':' &&
                (text[end + 1] == 'n' || text[end + 1] == 'N')) {
                asNumber = true;
                end += 2;
            }
            if (hasIndex && end < text.size() && text[end] == '}') {
                // For "{12:n}" at i = 0, end is 5 and the length 5 - 0 - 1 - 2 = 2, giving "12".
                const std::size_t index = std::stoul(std::string(text.substr(i + 1, end - i - 1 - (asNumber ? 2 : 0))));
                if (index < parameters.size()) {
                    out += asNumber ? AsNumber(parameters[index], numberLocaleCode) : parameters[index].ToString();
                    // The loop's ++i then steps over the closing brace. The inserted text is not
                    // scanned again, so an argument that itself holds "{0}" is shown as it is.
                    i = end;
                    continue;
                }
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace Tarnwick::Spades
