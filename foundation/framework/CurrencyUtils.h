#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Tarnwick::Dovrekant::Framework {

class CurrencyUtils {
public:
    // The locale that prices in `code` (ISO 4217, exact text) are shown in: "USD" gives "en-US", "CAD"
    // "en-CA"; any other code the first specific locale, by name, whose region uses that currency; none
    // when no locale does.
    static std::optional<std::string> GetCultureForCurrencyCode(std::string_view code);
};

}  // namespace Tarnwick::Dovrekant::Framework
