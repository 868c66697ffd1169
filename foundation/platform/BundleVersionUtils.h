#pragma once

#include <compare>
#include <cstdint>
#include <string_view>

namespace Tarnwick {

// Dotted version texts ("2.3", "1.10.0.7") as numbers.
class BundleVersionUtils {
public:
    // major × 2^48 + minor × 2^40 + patch × 2^32 + build, modulo 2^64: missing parts count 0, parts after
    // the fourth are ignored. The parts are added, not masked, so a minor or patch above 255 carries
    // into the part before it (1.256 gives the number of 2.0). This number is a stored and reported
    // form, so it stays as it is; compare versions with CompareVersions instead.
    // Throws std::invalid_argument for a part that is not an unsigned decimal number (an empty part
    // between two dots included) and std::overflow_error for a part beyond 64 bits.
    static std::uint64_t BundleVersionToInt(std::string_view bundleVersion);

    // The first four parts compared in order, each as a number, missing parts counting 0: 1.10 is after
    // 1.9, and 1.256 before 2.0. Throws as BundleVersionToInt does.
    static std::strong_ordering CompareVersions(std::string_view version, std::string_view other);

    // Whether `version` is `minimum` or later, by CompareVersions.
    static bool DoesVersionMeetMinimum(std::string_view version, std::string_view minimum);
};

}  // namespace Tarnwick
