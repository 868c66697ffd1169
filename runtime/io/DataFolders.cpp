/*
 * Works out the three data folders and keeps one process-wide set of them. Resolve asks Override
 * for each folder, which looks at the command line and then the environment, and falls back to a
 * default only when neither names one. The result is a plain value; SetCurrent publishes it behind
 * a mutex, and Current hands out copies. SetCurrent therefore has to run before the first Current.
 */
#include "runtime/io/DataFolders.h"

#include <cstdlib>
#include <fmt/format.h>
#include <memory>
#include <mutex>
#include <pwd.h>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace Runtime {

namespace fs = std::filesystem;

namespace {

// One folder's override: the command-line prefix and the environment variable that does the same.
struct Setting {
    std::string_view option;  // including "--" and "="
    const char* variable;
};

constexpr Setting PersistentSetting{"--persistent-data=", "SPADES_PERSISTENT_DATA"};
constexpr Setting StreamingSetting{"--streaming-assets=", "SPADES_STREAMING_ASSETS"};
constexpr Setting TemporarySetting{"--temp-data=", "SPADES_TEMP_DATA"};

// Works on the text of the path and does not resolve symbolic links: with the working directory
// /work, "a/../b" becomes "/work/b".
fs::path Absolute(const fs::path& path) { return fs::absolute(path).lexically_normal(); }

// Treats a variable set to an empty string like one that is not set, so callers test for a single
// case.
std::optional<std::string> NonEmpty(const DataFolders::Environment& environment, const std::string& name) {
    auto value = environment(name);
    if (value && value->empty()) return std::nullopt;
    return value;
}

// Returns the absolute folder chosen by the user, or nullopt when the default applies. An empty
// value is an error on the command line but counts as unset in the environment.
std::optional<fs::path> Override(const Setting& setting, std::span<const std::string> arguments,
                                 const DataFolders::Environment& environment) {
    std::optional<fs::path> fromCommandLine;
    for (const std::string& argument : arguments) {
        // The option without its "=", for example "--temp-data", to recognise a folder given as a
        // separate argument.
        const std::string_view bare = setting.option.substr(0, setting.option.size() - 1);
        if (argument == bare) {
            // "--temp-data DIR" would otherwise be ignored without a word.
            throw std::invalid_argument(fmt::format("{} takes its folder after '=', as in {}DIR", bare, setting.option));
        }
        if (!std::string_view(argument).starts_with(setting.option)) continue;
        const std::string value = argument.substr(setting.option.size());
        if (value.empty()) {
            throw std::invalid_argument(fmt::format("{} needs a folder, as in {}DIR", bare, setting.option));
        }
        // The loop goes on after a match, so a later repeat wins and a malformed later one is
        // still reported.
        fromCommandLine = value;
    }
    if (fromCommandLine) return Absolute(*fromCommandLine);
    if (auto value = NonEmpty(environment, setting.variable)) return Absolute(*value);
    return std::nullopt;
}

// HOME comes first, then the user database entry of the current user. Throws when neither gives a
// folder.
fs::path HomeFolder(const DataFolders::Environment& environment) {
    if (auto home = NonEmpty(environment, "HOME")) return *home;
    std::vector<char> buffer(16 * 1024);
    passwd entry{};
    passwd* found = nullptr;
    // The call can return 0 and still find no entry, so the result pointer is checked as well. The
    // strings of the entry live in the buffer; returning a path copies the text before the buffer
    // is gone.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && *found->pw_dir != '\0') {
        return found->pw_dir;
    }
    throw std::runtime_error(
        "Cannot find a home folder for the game's data (HOME is not set); pass --persistent-data=DIR or set "
        "SPADES_PERSISTENT_DATA");
}

fs::path DefaultPersistent(const DataFolders::Environment& environment) {
    // The XDG rules say to ignore a relative XDG_DATA_HOME.
    if (auto xdg = NonEmpty(environment, "XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute()) {
        return fs::path(*xdg) / "spades";
    }
    return HomeFolder(environment) / ".local" / "share" / "spades";
}

fs::path DefaultTemporary(const DataFolders::Environment& environment) {
    // As with XDG_DATA_HOME, a relative value is ignored rather than resolved, and "/tmp/spades"
    // is used.
    if (auto tmp = NonEmpty(environment, "TMPDIR"); tmp && fs::path(*tmp).is_absolute()) return fs::path(*tmp) / "spades";
    return fs::path("/tmp") / "spades";
}

// Function-local statics are created on first use, so the mutex and the slot below work even when
// called during the start-up of other static objects. The slot may only be touched while this
// mutex is held.
std::mutex& CurrentMutex() {
    static std::mutex mutex;
    return mutex;
}

std::unique_ptr<DataFolders>& CurrentSlot() {
    static std::unique_ptr<DataFolders> folders;
    return folders;
}

}  // namespace

std::optional<std::string> DataFolders::SystemEnvironment(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

DataFolders::DataFolders(fs::path persistentData, fs::path streamingAssets, fs::path temporary)
    : _persistentData(std::move(persistentData)),
      _streamingAssets(std::move(streamingAssets)),
      _temporary(std::move(temporary)) {}

DataFolders DataFolders::Resolve(std::span<const std::string> arguments, const fs::path& defaultStreamingAssets,
                                 const Environment& environment) {
    // All three overrides are checked before any default is worked out, so a malformed option is
    // reported ahead of a missing home folder.
    auto persistent = Override(PersistentSetting, arguments, environment);
    auto streaming = Override(StreamingSetting, arguments, environment);
    auto temporary = Override(TemporarySetting, arguments, environment);
    // Each default is evaluated only when its override is absent. With --persistent-data given,
    // HomeFolder is never called and cannot throw.
    return DataFolders(persistent ? *persistent : Absolute(DefaultPersistent(environment)),
                       streaming ? *streaming : Absolute(defaultStreamingAssets),
                       temporary ? *temporary : Absolute(DefaultTemporary(environment)));
}

DataFolders DataFolders::Resolve(int argc, const char* const* argv, const fs::path& defaultStreamingAssets,
                                 const Environment& environment) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return Resolve(arguments, defaultStreamingAssets, environment);
}

DataFolders DataFolders::Current() {
    std::lock_guard lock(CurrentMutex());
    if (!CurrentSlot()) {
        throw std::logic_error("DataFolders::Current() was asked before the data folders were set (DataFolders::SetCurrent)");
    }
    // Returned by value: the copy is made under the lock, so a later SetCurrent or ClearCurrent
    // cannot invalidate what the caller holds.
    return *CurrentSlot();
}

bool DataFolders::HasCurrent() {
    std::lock_guard lock(CurrentMutex());
    return CurrentSlot() != nullptr;
}

void DataFolders::SetCurrent(DataFolders folders) {
    // Allocated before locking, which keeps the locked part to a pointer move and leaves the old
    // folders in place if the allocation throws.
    auto fresh = std::make_unique<DataFolders>(std::move(folders));
    std::lock_guard lock(CurrentMutex());
    CurrentSlot() = std::move(fresh);
}

void DataFolders::ClearCurrent() {
    std::lock_guard lock(CurrentMutex());
    CurrentSlot().reset();
}

}  // namespace Runtime
