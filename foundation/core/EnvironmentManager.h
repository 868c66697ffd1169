#pragma once

#include "runtime/util/EnumNames.h"

namespace Tarnwick {

enum class BackendEnvironment { Dev = 0, Live = 1 };

// The back end the cloud client talks to. A stored choice wins; without one, debug mode means the
// development back end.
class EnvironmentManager {
public:
    static constexpr const char* prefsKey = "BackendEnvironment";

    static BackendEnvironment GetBackendEnvironment();
    // Queued through the write queue; the next launch uses it.
    static void SetBackendEnvironment(BackendEnvironment environment);
};

}  // namespace Tarnwick

RUNTIME_ENUM_NAMES(Tarnwick::BackendEnvironment, "Tarnwick.BackendEnvironment", Dev, Live)
