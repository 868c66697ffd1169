/*
 * Takes the bundle version from the build information, or gives none without it.
 */
#include "foundation/platform/SystemInfoDummy.h"

namespace Tarnwick {

std::optional<std::string> SystemInfoDummy::bundleVersion() {
    const BuildInfo* info = GetBuildInfo();
    if (info == nullptr) return std::nullopt;
    return info->longVersion;
}

}  // namespace Tarnwick
