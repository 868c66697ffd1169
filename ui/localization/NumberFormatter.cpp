/*
 * Formats integers and doubles by a locale's conventions through ICU. Each call builds its own
 * formatter, sets the fraction digits, formats into a UTF-16 string and converts that to UTF-8, so
 * no state is shared between calls.
 */
#include "ui/localization/NumberFormatter.h"

#include <algorithm>
#include <memory>

#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/unistr.h>

namespace Tarnwick::Spades {

namespace {

std::unique_ptr<icu::NumberFormat> MakeFormat(std::string_view localeCode) {
    UErrorCode status = U_ZERO_ERROR;
    // A string_view need not end in a zero byte, which this constructor relies on, hence the
    // temporary string.
    const icu::Locale locale(std::string(localeCode).c_str());
    std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createInstance(locale, status));
    if (U_FAILURE(status)) return nullptr;
    return format;
}

std::string ToUtf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace

std::string NumberFormatter::Format(std::int64_t value, std::string_view localeCode) {
    auto format = MakeFormat(localeCode);
    // Without a formatter the number is still shown, as plain ungrouped digits.
    if (!format) return std::to_string(value);
    format->setMaximumFractionDigits(0);
    icu::UnicodeString text;
    format->format(static_cast<int64_t>(value), text);
    return ToUtf8(text);
}

std::string NumberFormatter::Format(double value, std::string_view localeCode, int maxFractionDigits) {
    auto format = MakeFormat(localeCode);
    if (!format) return std::to_string(value);
    format->setMinimumFractionDigits(0);
    // A negative limit becomes 0 and one above 15 becomes 15.
    format->setMaximumFractionDigits(std::clamp(maxFractionDigits, 0, 15));
    icu::UnicodeString text;
    format->format(value, text);
    return ToUtf8(text);
}

}  // namespace Tarnwick::Spades
