/*
 * Splits dotted version texts into four numbers, which are either packed into one integer or
 * compared part by part. Both routes read through ReadParts, so they accept and reject the same
 * texts.
 */
#include "foundation/platform/BundleVersionUtils.h"

#include <array>
#include <charconv>
#include <stdexcept>
#include <string>

namespace Tarnwick {

namespace {

constexpr std::size_t kParts = 4;

std::string_view TrimSpaces(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Blanks around a part are allowed, signs are not. The whole version is passed along only for the
// error messages.
std::uint64_t ReadPart(std::string_view part, std::string_view version) {
    const std::string_view digits = TrimSpaces(part);
    bool onlyDigits = !digits.empty();
    for (char c : digits) onlyDigits = onlyDigits && c >= '0' && c <= '9';
    if (!onlyDigits)
        throw std::invalid_argument("The version \"" + std::string(version) + "\" has the part \"" + std::string(part) +
                                    "\", which is not an unsigned number");
    // The digits were checked above, so being out of range is the only way the conversion can
    // fail.
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error == std::errc::result_out_of_range)
        throw std::overflow_error("The version \"" + std::string(version) + "\" has the part \"" + std::string(part) +
                                  "\", which is too large");
    return value;
}

// The first four parts; missing ones are 0 and later ones are neither read nor checked.
std::array<std::uint64_t, kParts> ReadParts(std::string_view version) {
    std::array<std::uint64_t, kParts> parts{};
    std::size_t start = 0;
    for (std::size_t i = 0; i < kParts; ++i) {
        const std::size_t dot = version.find('.', start);
        parts[i] = ReadPart(version.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start),
                            version);
        // Leaving early keeps the remaining parts at 0, so "1.10" reads as 1, 10, 0, 0. After a
        // dot the next part must exist: "1." throws for its empty second part, while "1.2.3.4."
        // passes because reading stops at the fourth.
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return parts;
}

}  // namespace

std::uint64_t BundleVersionUtils::BundleVersionToInt(std::string_view bundleVersion) {
    const auto parts = ReadParts(bundleVersion);
    // Unsigned arithmetic wraps, which is the modulo 2^64 the stored numbers were made with.
    return (parts[0] << 48) + (parts[1] << 40) + (parts[2] << 32) + parts[3];
}

std::strong_ordering BundleVersionUtils::CompareVersions(std::string_view version, std::string_view other) {
    // Arrays compare element by element, so the first differing part decides: 1.10 against 1.9 is
    // settled by 10 over 9.
    return ReadParts(version) <=> ReadParts(other);
}

bool BundleVersionUtils::DoesVersionMeetMinimum(std::string_view version, std::string_view minimum) {
    return CompareVersions(version, minimum) >= 0;
}

}  // namespace Tarnwick
