#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "runtime/platform/PlatformLog.h"

namespace RuntimeTest {

// Captures platform log lines for the life of the object.
class LogCapture {
public:
    LogCapture() {
        _previous = Runtime::PlatformLog::SetSink([this](Runtime::LogLevel level, std::string_view text) {
            std::lock_guard lock(_mutex);
            _lines.push_back({level, std::string(text)});
        });
    }
    ~LogCapture() { Runtime::PlatformLog::SetSink(std::move(_previous)); }

    std::vector<std::string> Errors() const {
        std::lock_guard lock(_mutex);
        std::vector<std::string> out;
        for (const auto& l : _lines)
            if (l.level == Runtime::LogLevel::Error) out.push_back(l.text);
        return out;
    }
    bool AnyErrorContains(const std::string& part) const {
        for (const auto& e : Errors())
            if (e.find(part) != std::string::npos) return true;
        return false;
    }

private:
    struct Line {
        Runtime::LogLevel level;
        std::string text;
    };
    mutable std::mutex _mutex;
    std::vector<Line> _lines;
    Runtime::PlatformLog::Sink _previous;
};

// Counts how many live instances exist, to see that coroutine frames holding one were destroyed.
struct LiveCounter {
    explicit LiveCounter(int& count) : _count(&count) { ++*_count; }
    LiveCounter(const LiveCounter&) = delete;
    ~LiveCounter() { --*_count; }
    int* _count;
};

}  // namespace RuntimeTest
