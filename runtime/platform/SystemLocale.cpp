/*
 * Turns the POSIX locale variables into a language tag. Current returns the test override if there
 * is one, else hands the process environment to FromEnvironment, which picks the deciding variable
 * and lets ToTag rewrite its value. The environment comes in as a function, so the order of lookup
 * can be tried without changing the process's variables.
 */
#include "runtime/platform/SystemLocale.h"

#include <cstdlib>
#include <mutex>

namespace Runtime {

namespace {

// A function-local static is built on first use, so calls made during static initialisation find
// it ready.
std::mutex& OverrideMutex() {
    static std::mutex m;
    return m;
}
std::optional<std::string>& Override() {
    static std::optional<std::string> value;
    return value;
}

// Plain ASCII ranges, unlike std::isalpha, do not depend on the C locale. Empty text passes, so
// ToTag checks lengths as well.
bool AllLetters(std::string_view s) {
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}
bool AllDigits(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// "de_DE.UTF-8@euro" -> "de-DE"; none when the value is no language at all.
std::optional<std::string> ToTag(std::string_view value) {
    const auto cut = value.find_first_of(".@");
    if (cut != std::string_view::npos) value = value.substr(0, cut);
    // Tested after the cut, so "C.UTF-8" counts as "C".
    if (value.empty() || value == "C" || value == "POSIX") return std::nullopt;

    const auto separator = value.find_first_of("_-");
    // Without a separator its position is npos and substr takes the whole value, as for "fr".
    const std::string_view language = value.substr(0, separator);
    if (language.size() < 2 || language.size() > 3 || !AllLetters(language)) return std::nullopt;
    std::string tag;
    for (char c : language) tag.push_back(Lower(c));
    if (separator == std::string_view::npos) return tag;

    const std::string_view region = value.substr(separator + 1);
    const bool letters = region.size() == 2 && AllLetters(region);
    const bool numeric = region.size() == 3 && AllDigits(region);
    // A separator has to be followed by a region of two letters or three digits: "es_419" gives
    // "es-419", while "de_" gives none rather than "de".
    if (!letters && !numeric) return std::nullopt;
    tag.push_back('-');
    for (char c : region) tag.push_back(Upper(c));
    return tag;
}

std::optional<std::string> ProcessEnvironment(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    // A std::string cannot be built from a null pointer. An unset variable gives none and an empty
    // one an empty string; FromEnvironment passes over both.
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

}  // namespace

std::string SystemLocale::FromEnvironment(const Environment& environment) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const auto value = environment(name);
        if (!value || value->empty()) continue;
        // The first variable that is set decides, even when it names no usable language: that is the
        // one the system itself would follow.
        return ToTag(*value).value_or(std::string(DefaultTag));
    }
    return std::string(DefaultTag);
}

std::string SystemLocale::Current() {
    {
        // Covers the copying of the override and is released before the environment is read.
        std::lock_guard lock(OverrideMutex());
        if (Override()) return *Override();
    }
    return FromEnvironment(ProcessEnvironment);
}

void SystemLocale::SetForTests(std::optional<std::string> tag) {
    std::lock_guard lock(OverrideMutex());
    Override() = std::move(tag);
}

}  // namespace Runtime
