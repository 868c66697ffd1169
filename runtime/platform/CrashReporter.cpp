/*
 * Stores key and value pairs in one process-wide map, with a single mutex held for the whole of
 * each operation, so a reader sees either the old or the new value of a key.
 */
#include "runtime/platform/CrashReporter.h"

#include <map>
#include <mutex>

namespace Runtime {

namespace {
struct KeyStore {
    std::mutex mutex;
    // The transparent comparator lets find take a string_view without building a string.
    std::map<std::string, std::string, std::less<>> values;
};
KeyStore& Keys() {
    static KeyStore store;
    return store;
}
}  // namespace

void CrashReporter::SetCustomKey(std::string_view key, std::string_view value) {
    auto& keys = Keys();
    std::lock_guard lock(keys.mutex);
    auto it = keys.values.find(key);
    if (it == keys.values.end())
        keys.values.emplace(std::string(key), std::string(value));
    else
        it->second.assign(value);
}

std::optional<std::string> CrashReporter::GetCustomKey(std::string_view key) {
    auto& keys = Keys();
    std::lock_guard lock(keys.mutex);
    auto it = keys.values.find(key);
    if (it == keys.values.end()) return std::nullopt;
    // The copy is made while the lock is held.
    return it->second;
}

void CrashReporter::ResetForTests() {
    auto& keys = Keys();
    std::lock_guard lock(keys.mutex);
    keys.values.clear();
}

}  // namespace Runtime
