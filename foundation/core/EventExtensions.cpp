/*
 * Routes errors to the registered logger, or to the platform console while there is none.
 */
#include "foundation/core/EventExtensions.h"

#include <string>

#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "runtime/core/Diagnostics.h"
#include "runtime/platform/PlatformLog.h"

namespace Tarnwick::Extensions::detail {

void LogException(const std::exception_ptr& error, std::optional<std::string_view> category) {
    // The lookup gives null both without a container and without a registered logger, so one test
    // covers both. The shared pointer keeps the logger alive during the call.
    if (auto debug = GameSystems::TryGet<IDebug>()) {
        if (category)
            debug->LogException(error, *category);
        else
            debug->LogException(error);
        return;
    }
    Runtime::PlatformLog::Error(Runtime::Diagnostics::DescribeException(error));
}

void LogError(std::string_view text, std::optional<std::string_view> category) {
    if (auto debug = GameSystems::TryGet<IDebug>()) {
        if (category)
            debug->LogError(text, *category);
        else
            debug->LogError(text);
        return;
    }
    Runtime::PlatformLog::Error(text);
}

}  // namespace Tarnwick::Extensions::detail
