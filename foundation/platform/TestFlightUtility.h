#pragma once

#include <optional>

namespace Tarnwick {

// The stored test-flight switch ("IsTestFlightBuildOverride", 1 or 0). It turns debug mode on, with
// the debug console and the variable overrides behind it, so only development builds honour it: in a
// release build editing local storage must not open those doors. The key itself is kept either way.
class TestFlightUtility {
public:
    static constexpr const char* k_prefsKey = "IsTestFlightBuildOverride";

    static std::optional<bool> IsTestFlightBuildOverride();
    static void SetIsTestFlightBuildOverride(std::optional<bool> value);
    static bool IsTestFlightBuild();

    // Whether this binary is a development build (the SPADES_DEVELOPMENT_BUILD build option).
    static constexpr bool IsDevelopmentBuild() {
#if defined(SPADES_DEVELOPMENT_BUILD) && SPADES_DEVELOPMENT_BUILD
        return true;
#else
        return false;
#endif
    }
    // Tests exercise both kinds of build in one binary.
    static void SetDevelopmentBuildForTests(std::optional<bool> value);
};

}  // namespace Tarnwick
