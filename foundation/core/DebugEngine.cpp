/*
 * Writes log lines to the platform console and keeps a bounded history of them per category in
 * memory. Each logging method of the engine passes its text to Record first and then to
 * PlatformLog. Only the plain Log overloads ask DebugManager first; warnings, errors and
 * exceptions skip that question. The history map and the list of category names change together
 * under one mutex, which is free again before the console is written.
 */
#include "foundation/core/DebugEngine.h"

#include "foundation/core/DebugManager.h"
#include "runtime/platform/PlatformLog.h"

void IDebug::LogException(const std::exception_ptr& exception) { LogException(exception, "All"); }

// Rethrowing is the only way to look inside an exception_ptr. A null pointer throws nothing, so
// neither handler runs and nothing is logged. Both handlers end in the virtual overload, so the
// concrete logger does the work.
void IDebug::LogException(const std::exception_ptr& exception, std::string_view category) {
    try {
        if (exception) std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        LogException(e, category);
    } catch (...) {
        LogException(std::runtime_error("unknown exception"), category);
    }
}

namespace Tarnwick {

namespace {
std::string WithCategory(std::string_view category, std::string_view text) {
    std::string line;
    // The 3 stands for the two brackets and the space: "Net" and "ok" give "[Net] ok", 3 + 2 + 3 =
    // 8 characters.
    line.reserve(category.size() + text.size() + 3);
    line.append("[").append(category).append("] ").append(text);
    return line;
}
std::string ExceptionConsoleText(const std::exception& e) {
    // C++ exceptions carry no stack trace; the line keeps its shape for whoever reads the log.
    return std::string("Exception Message: ") + e.what() + "\nStackTrace: ";
}
}  // namespace

void DebugEngine::Record(std::string_view category, std::string message, std::string stackTrace) {
    std::lock_guard lock(_mutex);
    auto it = _logsByCategory.find(std::string(category));
    if (it == _logsByCategory.end()) {
        it = _logsByCategory.emplace(std::string(category), std::deque<LogEntry>{}).first;
        // Reached only for a new map key, which keeps each name in the order list once.
        _categoryOrder.emplace_back(category);
    }
    it->second.push_back(LogEntry{std::string(category), std::move(message), std::move(stackTrace)});
    // One entry is added per call, so dropping one is enough: the 51st entry pushes out the oldest
    // and 50 remain.
    if (it->second.size() > defaultLogQueueSize) it->second.pop_front();
}

void DebugEngine::Log(std::string_view logText) {
    // Asked before Record takes the mutex. The evaluation may run installed callbacks, and one
    // that logged a warning here would need that same non-recursive mutex.
    if (!DebugManager::IsDebug()) return;
    Record(defaultCategory, std::string(logText), {});
    Runtime::PlatformLog::Info(logText);
}

void DebugEngine::Log(std::string_view logText, std::string_view category) {
    if (!DebugManager::IsDebug()) return;
    Record(category, std::string(logText), {});
    Runtime::PlatformLog::Info(WithCategory(category, logText));
}

void DebugEngine::LogWarning(std::string_view logText) {
    // The marker goes into the kept message only; on the console the Warning call itself carries
    // the severity.
    Record(defaultCategory, "[Warning] " + std::string(logText), {});
    Runtime::PlatformLog::Warning(logText);
}

void DebugEngine::LogWarning(std::string_view logText, std::string_view category) {
    Record(category, "[Warning] " + std::string(logText), {});
    Runtime::PlatformLog::Warning(WithCategory(category, logText));
}

void DebugEngine::LogError(std::string_view logText) {
    Record(defaultCategory, "[Error] " + std::string(logText), {});
    Runtime::PlatformLog::Error(logText);
}

void DebugEngine::LogError(std::string_view logText, std::string_view category) {
    Record(category, "[Error] " + std::string(logText), {});
    Runtime::PlatformLog::Error(WithCategory(category, logText));
}

void DebugEngine::LogException(const std::exception& exception) { LogException(exception, defaultCategory); }

void DebugEngine::LogException(const std::exception& exception, std::string_view category) {
    Record(category, std::string("[Exception] ") + exception.what(), {});
    Runtime::PlatformLog::Error(ExceptionConsoleText(exception));
}

std::vector<std::string> DebugEngine::GetKnownCategories() const {
    std::lock_guard lock(_mutex);
    return _categoryOrder;
}

std::vector<DebugEngine::LogEntry> DebugEngine::GetLastKnownLogs(std::string_view category) {
    std::lock_guard lock(_mutex);
    auto it = _logsByCategory.find(std::string(category));
    if (it == _logsByCategory.end()) {
        _logsByCategory.emplace(std::string(category), std::deque<LogEntry>{});
        _categoryOrder.emplace_back(category);
        return {};
    }
    // Copied while the lock is held, so the caller's list is unaffected by later logging.
    return {it->second.begin(), it->second.end()};
}

}  // namespace Tarnwick
