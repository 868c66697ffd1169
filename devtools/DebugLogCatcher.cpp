/*
 * Feeds a bounded buffer from a log listener that lives as long as the object, with one mutex
 * shared by the writing callback and the readers, who get a copy.
 */
#include "devtools/DebugLogCatcher.h"

#include "runtime/platform/PlatformLog.h"

namespace Tarnwick::Dovrekant::DebugTools {

DebugLogCatcher::DebugLogCatcher() {
    _listener = Runtime::PlatformLog::AddListener([this](Runtime::LogLevel, std::string_view text) { CatchLog(text); });
}

DebugLogCatcher::~DebugLogCatcher() { Runtime::PlatformLog::RemoveListener(_listener); }

void DebugLogCatcher::CatchLog(std::string_view logString) {
    // Cut before the lock is taken, and the marker comes on top of the limit: a 300-character text
    // is held as 200 characters plus the marker's 12.
    std::string line(logString.substr(0, MaxLineLength));
    if (logString.size() > MaxLineLength) line += " ~Truncated~";
    std::lock_guard lock(_mutex);
    while (_caughtLogs.size() >= static_cast<std::size_t>(numLogsHeld)) _caughtLogs.pop_front();
    _caughtLogs.push_back(std::move(line));
}

std::vector<std::string> DebugLogCatcher::GetRecentLogs() const {
    std::lock_guard lock(_mutex);
    return {_caughtLogs.begin(), _caughtLogs.end()};
}

}  // namespace Tarnwick::Dovrekant::DebugTools
