/*
 * Sends each line first to the listeners and then to either the sink or stderr, all under one
 * mutex. That mutex is not recursive, so neither a sink nor a listener may call back into this
 * class.
 */
#include "runtime/platform/PlatformLog.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Runtime {

namespace {
// Function-local statics are built on first use, so logging works even during static
// initialisation.
std::mutex& LogMutex() {
    static std::mutex m;
    return m;
}
PlatformLog::Sink& CurrentSink() {
    static PlatformLog::Sink sink;
    return sink;
}
std::vector<std::pair<int, PlatformLog::Sink>>& Listeners() {
    static std::vector<std::pair<int, PlatformLog::Sink>> listeners;
    return listeners;
}
}  // namespace

void PlatformLog::Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(LogMutex());
    for (const auto& [id, listener] : Listeners()) listener(level, text);
    if (auto& sink = CurrentSink()) {
        sink(level, text);
        return;
    }
    const char* prefix = level == LogLevel::Error ? "E " : level == LogLevel::Warning ? "W " : "I ";
    std::string line(prefix);
    line.append(text);
    line.push_back('\n');
    // The line is assembled first and written with one call, prefix and newline included.
    std::fwrite(line.data(), 1, line.size(), stderr);
}

PlatformLog::Sink PlatformLog::SetSink(Sink sink) {
    std::lock_guard lock(LogMutex());
    auto previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

int PlatformLog::AddListener(Sink listener) {
    static int nextId = 0;
    std::lock_guard lock(LogMutex());
    // Ids start at 1 and are used up even by an empty listener, which is not stored; removing such
    // an id does nothing.
    const int id = ++nextId;
    if (listener) Listeners().emplace_back(id, std::move(listener));
    return id;
}

void PlatformLog::RemoveListener(int id) {
    std::lock_guard lock(LogMutex());
    auto& listeners = Listeners();
    std::erase_if(listeners, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace Runtime
