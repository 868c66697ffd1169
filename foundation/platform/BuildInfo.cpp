/*
 * Reads the build information resource and parses its JSON into a BuildInfo. A failed load and a
 * parse that throws a standard exception both end the same way, with a logged error and no value,
 * so callers need only test the optional.
 */
#include "foundation/platform/BuildInfo.h"

#include <exception>

#include "foundation/core/JsonExtensions.h"
#include "runtime/io/Resources.h"
#include "runtime/platform/PlatformLog.h"

namespace Tarnwick {

std::optional<BuildInfo> BuildInfo::Load() {
    auto text = Runtime::Resources::TryLoadText("BuildInfo");
    if (!text) {
        Runtime::PlatformLog::Error("Failed to load the build information: " + text.Error().message);
        return std::nullopt;
    }
    try {
        return JsonExtensions::FromJson<BuildInfo>(text.Value(), "BuildInfo");
    } catch (const std::exception& e) {
        Runtime::PlatformLog::Error(std::string("Failed to read the build information: ") + e.what());
        return std::nullopt;
    }
}

}  // namespace Tarnwick
