#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/platform/PlatformLog.h"

namespace RuntimeTest {

// Captures platform log lines for the life of the object. Lines may come from worker threads: writing and
// the queries lock, while `lines` itself is for reading once nothing else logs.
class LogCapture {
public:
    struct Line {
        Runtime::LogLevel level;
        std::string text;
    };

    LogCapture() {
        _previous = Runtime::PlatformLog::SetSink([this](Runtime::LogLevel level, std::string_view text) {
            std::lock_guard lock(_mutex);
            lines.push_back({level, std::string(text)});
        });
    }
    ~LogCapture() { Runtime::PlatformLog::SetSink(std::move(_previous)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Errors() const {
        std::lock_guard lock(_mutex);
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.level == Runtime::LogLevel::Error) out.push_back(l.text);
        return out;
    }
    int ErrorCount() const { return static_cast<int>(Errors().size()); }
    bool AnyErrorContains(std::string_view part) const {
        for (const auto& e : Errors())
            if (e.find(part) != std::string::npos) return true;
        return false;
    }
    // Lines of any level that contain the fragment.
    int Count(std::string_view fragment) const {
        std::lock_guard lock(_mutex);
        int n = 0;
        for (const auto& line : lines) n += line.text.find(fragment) != std::string::npos ? 1 : 0;
        return n;
    }
    bool Contains(std::string_view fragment) const { return Count(fragment) > 0; }
    std::size_t Size() const {
        std::lock_guard lock(_mutex);
        return lines.size();
    }
    void Clear() {
        std::lock_guard lock(_mutex);
        lines.clear();
    }
    // Every line, one a row, for failure messages.
    std::string Dump() const {
        std::lock_guard lock(_mutex);
        std::string all;
        for (const auto& line : lines) all += line.text + "\n";
        return all;
    }

    std::vector<Line> lines;

private:
    mutable std::mutex _mutex;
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
