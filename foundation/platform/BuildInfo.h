#pragma once

#include <optional>
#include <string>

#include "runtime/json/JsonMembers.h"

namespace Tarnwick {

// The build-information asset, shipped as the resource "BuildInfo".
struct BuildInfo {
    std::string longVersion;
    std::string shortVersion;
    std::string buildNumber;

    // Loads the shipped asset; none (with the reason in the platform log) when it is missing or
    // unreadable.
    static std::optional<BuildInfo> Load();
};

RUNTIME_JSON_MEMBERS(BuildInfo, (longVersion, "longVersion"), (shortVersion, "shortVersion"),
                     (buildNumber, "buildNumber"))

}  // namespace Tarnwick
