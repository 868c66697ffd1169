#pragma once

#include <string>

#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "runtime/platform/PlatformLog.h"

namespace Tarnwick::Spades::CalendarLog {

// The daily-deal window's errors go to the game's log, or to the platform's before there is one.
inline void Error(const std::string& text) {
    if (auto debug = GameSystems::TryGet<IDebug>())
        debug->LogError(text);
    else
        Runtime::PlatformLog::Error(text);
}

}  // namespace Tarnwick::Spades::CalendarLog
