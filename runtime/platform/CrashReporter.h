#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Runtime {

// Stand-in for the crash-reporting SDK's custom keys: the last value written under each key is what a
// crash report would carry. Kept in memory only; nothing is sent anywhere. Any thread may write.
class CrashReporter {
public:
    static void SetCustomKey(std::string_view key, std::string_view value);
    // The value a report would carry for the key, or none when it was never set.
    static std::optional<std::string> GetCustomKey(std::string_view key);
    // Forget every key (tests).
    static void ResetForTests();
};

}  // namespace Runtime
