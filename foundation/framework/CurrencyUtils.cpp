#include "foundation/framework/CurrencyUtils.h"

#include <array>
#include <utility>

namespace Tarnwick::Dovrekant::Framework {

namespace {
// The desktop build has no locale database to ask, so it carries the specific locales of the
// storefronts it sells in, each with its region's currency, sorted by name as a platform's locale
// list is.
constexpr std::array<std::pair<std::string_view, std::string_view>, 66> SpecificLocales{{
    {"ar-AE", "AED"}, {"ar-EG", "EGP"}, {"ar-SA", "SAR"}, {"bg-BG", "BGN"}, {"cs-CZ", "CZK"},
    {"da-DK", "DKK"}, {"de-AT", "EUR"}, {"de-CH", "CHF"}, {"de-DE", "EUR"}, {"el-GR", "EUR"},
    {"en-AU", "AUD"}, {"en-CA", "CAD"}, {"en-GB", "GBP"}, {"en-IE", "EUR"}, {"en-IN", "INR"},
    {"en-NG", "NGN"}, {"en-NZ", "NZD"}, {"en-PH", "PHP"}, {"en-PK", "PKR"}, {"en-SG", "SGD"},
    {"en-US", "USD"}, {"en-ZA", "ZAR"}, {"es-AR", "ARS"}, {"es-CL", "CLP"}, {"es-CO", "COP"},
    {"es-ES", "EUR"}, {"es-MX", "MXN"}, {"es-PE", "PEN"}, {"es-US", "USD"}, {"et-EE", "EUR"},
    {"fi-FI", "EUR"}, {"fil-PH", "PHP"}, {"fr-BE", "EUR"}, {"fr-CA", "CAD"}, {"fr-CH", "CHF"},
    {"fr-FR", "EUR"}, {"he-IL", "ILS"}, {"hi-IN", "INR"}, {"hr-HR", "EUR"}, {"hu-HU", "HUF"},
    {"id-ID", "IDR"}, {"it-IT", "EUR"}, {"ja-JP", "JPY"}, {"kk-KZ", "KZT"}, {"ko-KR", "KRW"},
    {"lt-LT", "EUR"}, {"lv-LV", "EUR"}, {"ms-MY", "MYR"}, {"nb-NO", "NOK"}, {"nl-BE", "EUR"},
    {"nl-NL", "EUR"}, {"pl-PL", "PLN"}, {"pt-BR", "BRL"}, {"pt-PT", "EUR"}, {"ro-RO", "RON"},
    {"ru-RU", "RUB"}, {"sk-SK", "EUR"}, {"sv-SE", "SEK"}, {"th-TH", "THB"}, {"tr-TR", "TRY"},
    {"uk-UA", "UAH"}, {"vi-VN", "VND"}, {"zh-CN", "CNY"}, {"zh-HK", "HKD"}, {"zh-SG", "SGD"},
    {"zh-TW", "TWD"},
}};
}  // namespace

std::optional<std::string> CurrencyUtils::GetCultureForCurrencyCode(std::string_view code) {
    if (code == "USD") return "en-US";
    if (code == "CAD") return "en-CA";
    for (const auto& [locale, currency] : SpecificLocales)
        if (currency == code) return std::string(locale);
    return std::nullopt;
}

}  // namespace Tarnwick::Dovrekant::Framework
