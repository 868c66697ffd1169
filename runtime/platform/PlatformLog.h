#pragma once

#include <functional>
#include <string_view>

namespace Runtime {

enum class LogLevel { Info, Warning, Error };

// The console of the platform: stderr by default. Every layer that has no logger of its own (the
// engine layer, start-up before the logger exists, failures of detached tasks) writes here.
// Thread-safe; lines are never interleaved.
class PlatformLog {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view text);
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    // Replaces where lines go (tests capture them); an empty sink restores stderr. Returns the
    // previous sink.
    static Sink SetSink(Sink sink);

    // Also hands every line to `listener`, whatever the sink, on the writing thread and under the log's
    // lock (a listener must not write to this log). Returns the id that removes it.
    static int AddListener(Sink listener);
    static void RemoveListener(int id);
};

}  // namespace Runtime
