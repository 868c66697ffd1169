#include "runtime/platform/PlatformLog.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace Runtime {

namespace {
std::mutex& LogMutex() {
    static std::mutex m;
    return m;
}
PlatformLog::Sink& CurrentSink() {
    static PlatformLog::Sink sink;
    return sink;
}
}  // namespace

void PlatformLog::Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(LogMutex());
    if (auto& sink = CurrentSink()) {
        sink(level, text);
        return;
    }
    const char* prefix = level == LogLevel::Error ? "E " : level == LogLevel::Warning ? "W " : "I ";
    std::string line(prefix);
    line.append(text);
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stderr);
}

PlatformLog::Sink PlatformLog::SetSink(Sink sink) {
    std::lock_guard lock(LogMutex());
    auto previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

}  // namespace Runtime
