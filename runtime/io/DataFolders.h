#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Runtime {

// The three folders the game reads and writes: persistent data (the store, saves, caches), the
// streaming folder (the shipped resources, read only) and a temporary folder. Each can be moved by a
// command-line option or an environment variable so that tests and tools never touch a player's data:
//
//   --persistent-data=DIR   SPADES_PERSISTENT_DATA   default $XDG_DATA_HOME/spades or ~/.local/share/spades
//   --streaming-assets=DIR  SPADES_STREAMING_ASSETS  default given by the app (its built-in resources folder)
//   --temp-data=DIR         SPADES_TEMP_DATA         default $TMPDIR/spades or /tmp/spades
//
// The command line beats the environment, which beats the defaults. Relative folders are made
// absolute against the working directory at resolution. Nothing is created here; the code that
// writes into a folder creates it. The persistent folder belongs to one running game at a time:
// start-up takes its DataFolderLock before anything there is read or written.
class DataFolders {
public:
    // Looks up an environment variable; nullopt when it is not set.
    using Environment = std::function<std::optional<std::string>(const std::string& name)>;
    static std::optional<std::string> SystemEnvironment(const std::string& name);

    DataFolders(std::filesystem::path persistentData, std::filesystem::path streamingAssets,
                std::filesystem::path temporary);

    // `arguments` are the program's arguments without the program name; other arguments are left
    // alone, and of a repeated option the last one counts. An empty environment variable counts as
    // unset. Throws std::invalid_argument for an option without a folder ("--temp-data=" or
    // "--temp-data" with the folder in the next argument) and
    // std::runtime_error when no home folder can be found for the default persistent folder.
    static DataFolders Resolve(std::span<const std::string> arguments, const std::filesystem::path& defaultStreamingAssets,
                               const Environment& environment = SystemEnvironment);
    // The same from main()'s argc and argv (argv[0] is skipped).
    static DataFolders Resolve(int argc, const char* const* argv, const std::filesystem::path& defaultStreamingAssets,
                               const Environment& environment = SystemEnvironment);

    const std::filesystem::path& PersistentData() const { return _persistentData; }
    const std::filesystem::path& StreamingAssets() const { return _streamingAssets; }
    const std::filesystem::path& Temporary() const { return _temporary; }

    bool operator==(const DataFolders&) const = default;

    // The folders of this process, set once at start-up (and by tests). Current() throws
    // std::logic_error before SetCurrent; safe from any thread.
    static DataFolders Current();
    static bool HasCurrent();
    static void SetCurrent(DataFolders folders);
    static void ClearCurrent();  // for tests

private:
    std::filesystem::path _persistentData;
    std::filesystem::path _streamingAssets;
    std::filesystem::path _temporary;
};

}  // namespace Runtime
