#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Runtime {

// The device's locale as a language tag ("de-DE", "pt-BR", "fr"), read from the POSIX environment the
// way the C library picks the language of its messages: LC_ALL, then LC_MESSAGES, then LANG, the first
// one that is set and not empty. Encodings and modifiers ("de_DE.UTF-8@euro") are dropped. The "C" and
// "POSIX" locales, and anything that does not read as a language tag, give DefaultTag. Thread-safe.
class SystemLocale {
public:
    using Environment = std::function<std::optional<std::string>(const std::string& name)>;

    static constexpr std::string_view DefaultTag = "en-US";

    static std::string FromEnvironment(const Environment& environment);
    // The override when a test set one, else FromEnvironment of the process environment.
    static std::string Current();
    static void SetForTests(std::optional<std::string> tag);
};

}  // namespace Runtime
