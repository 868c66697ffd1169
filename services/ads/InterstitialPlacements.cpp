/*
 * Turns a configuration text into a set of placement flags. A text that is wholly a number is
 * taken as the raw flag value; otherwise its comma-separated parts are looked up in a name table
 * and their values combined. One unknown or empty part rejects the entire text, so a caller never
 * gets a partial set.
 */
#include "services/ads/InterstitialPlacements.h"

#include <array>
#include <cctype>
#include <charconv>
#include <utility>

namespace Tarnwick::Ads {

namespace {

// A placement added to the enum needs an entry here too, or a text that names it is rejected as a
// whole.
constexpr std::array<std::pair<std::string_view, InterstitialPlacements>, 9> Names{{
    {"None", InterstitialPlacements::None},
    {"BeforeRoundOver", InterstitialPlacements::BeforeRoundOver},
    {"RoundOverDismiss", InterstitialPlacements::RoundOverDismiss},
    {"OverRoundOver", InterstitialPlacements::OverRoundOver},
    {"OverGameOver", InterstitialPlacements::OverGameOver},
    {"DailyCalendar", InterstitialPlacements::DailyCalendar},
    {"DailyCalendarOnboarding", InterstitialPlacements::DailyCalendarOnboarding},
    {"ActionBarNewGame", InterstitialPlacements::ActionBarNewGame},
    {"All", InterstitialPlacements::All},
}};

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

}  // namespace

std::optional<InterstitialPlacements> InterstitialPlacementExtensions::Parse(std::string_view text) {
    text = Trim(text);
    if (text.empty()) return std::nullopt;
    std::int32_t number = 0;
    const char* end = text.data() + text.size();
    // The number must fill the whole text: "16" gives OverGameOver, while "4,8" stops at the comma
    // and then fails as names. The value is not checked against the known flags.
    if (auto [ptr, error] = std::from_chars(text.data(), end, number); error == std::errc() && ptr == end)
        return static_cast<InterstitialPlacements>(number);
    InterstitialPlacements result = InterstitialPlacements::None;
    while (true) {
        const auto comma = text.find(',');
        // Without a comma the substring runs to the end of the text. "DailyCalendar, overgameover"
        // gives 32 | 16 = 48, while a trailing comma leaves an empty part that matches no name.
        const std::string_view part = Trim(text.substr(0, comma));
        bool found = false;
        for (const auto& [name, value] : Names) {
            if (EqualsIgnoringCase(part, name)) {
                result = result | value;
                found = true;
                break;
            }
        }
        if (!found) return std::nullopt;
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return result;
}

}  // namespace Tarnwick::Ads
