#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Tarnwick::Dovrekant::DebugTools {

// Keeps the most recent lines of the engine's log for the debug console's logs page. Lines come from
// whatever thread writes them. Made once at start-up and kept for the whole run.
class DebugLogCatcher {
public:
    static constexpr std::int32_t numLogsHeld = 100;
    static constexpr std::size_t MaxLineLength = 200;

    DebugLogCatcher();
    ~DebugLogCatcher();
    DebugLogCatcher(const DebugLogCatcher&) = delete;
    DebugLogCatcher& operator=(const DebugLogCatcher&) = delete;

    // Keeps the text only; the oldest line goes when the buffer is full, a long line is cut.
    void CatchLog(std::string_view logString);
    // The held lines, oldest first.
    std::vector<std::string> GetRecentLogs() const;

private:
    mutable std::mutex _mutex;
    std::deque<std::string> _caughtLogs;
    int _listener = 0;
};

}  // namespace Tarnwick::Dovrekant::DebugTools
