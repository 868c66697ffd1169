#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Tarnwick {

// Decides whether this run is in debug mode: forced, a test-flight build, or a device listed in the
// remote variable "testDeviceIds". The answer is kept and recomputed only when one of its inputs
// changes (remote configuration, the forced flag, the test-flight override), because every plain log
// line asks.
class DebugManager {
public:
    // Where the test-device check reads from. The cloud configuration client installs these when it
    // exists; until then nobody is a test device.
    struct Sources {
        // The text of "testDeviceIds" once remote configuration is ready; none before.
        std::function<std::optional<std::string>()> testDeviceIds;
        // The device's identifiers (installation, cloud user, vendor, advertising id where known).
        std::function<std::vector<std::string>()> identifiers;
    };

    static bool IsDebug();
    static bool IsTestDevice();
    static std::set<std::string> Identifiers();

    static bool ForceDebug();
    static void SetForceDebug(bool value);
    static bool IsAdvancedLoggingEnabled();
    static void SetIsAdvancedLoggingEnabled(bool value);

    static void SetSources(Sources sources);
    // Forget the kept answer; the next IsDebug evaluates again. Called when remote configuration
    // becomes ready or changes, and when the test-flight override is written.
    static void RefreshDebugMode();
};

}  // namespace Tarnwick
