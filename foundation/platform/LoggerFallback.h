#pragma once

#include <optional>
#include <string_view>

#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "runtime/platform/PlatformLog.h"

namespace Tarnwick::LoggerFallback {

// A plain line through the registered logger (default category when none is given); before start-up
// has registered one, to the platform console.
inline void Log(std::string_view text, std::optional<std::string_view> category = std::nullopt) {
    if (auto debug = GameSystems::TryGet<IDebug>()) {
        if (category)
            debug->Log(text, *category);
        else
            debug->Log(text);
        return;
    }
    Runtime::PlatformLog::Info(text);
}

// The same for warnings and errors, under a category.
inline void LogWarning(std::string_view text, std::string_view category) {
    if (auto debug = GameSystems::TryGet<IDebug>())
        debug->LogWarning(text, category);
    else
        Runtime::PlatformLog::Warning(text);
}

inline void LogError(std::string_view text, std::string_view category) {
    if (auto debug = GameSystems::TryGet<IDebug>())
        debug->LogError(text, category);
    else
        Runtime::PlatformLog::Error(text);
}

}  // namespace Tarnwick::LoggerFallback
