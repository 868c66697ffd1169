#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/core/IDebug.h"

namespace Tarnwick {

// The registered logger: writes to the platform console and keeps the last entries of each category
// for the debug console. Called from the main thread and from worker threads.
class DebugEngine : public IDebug {
public:
    struct LogEntry {
        std::string category;
        std::string message;
        std::string stackTrace;
    };

    static constexpr std::size_t defaultLogQueueSize = 50;
    static constexpr std::string_view defaultCategory = "All";

    using IDebug::LogException;
    void Log(std::string_view logText) override;
    void Log(std::string_view logText, std::string_view category) override;
    void LogWarning(std::string_view logText) override;
    void LogWarning(std::string_view logText, std::string_view category) override;
    void LogError(std::string_view logText) override;
    void LogError(std::string_view logText, std::string_view category) override;
    void LogException(const std::exception& exception) override;
    void LogException(const std::exception& exception, std::string_view category) override;

    // Categories in the order of their first use.
    std::vector<std::string> GetKnownCategories() const;
    // Oldest first. An unknown category is created (and becomes known) and gives nothing.
    std::vector<LogEntry> GetLastKnownLogs(std::string_view category);

private:
    void Record(std::string_view category, std::string message, std::string stackTrace);

    mutable std::mutex _mutex;
    std::unordered_map<std::string, std::deque<LogEntry>> _logsByCategory;
    std::vector<std::string> _categoryOrder;
};

}  // namespace Tarnwick
