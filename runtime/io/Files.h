#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/io/IoResult.h"

namespace Runtime {

// Whole-file operations on full paths. The Try forms report failures as values; the others throw
// IoException. Every message names the path.
class Files {
public:
    // Text is returned as UTF-8: a UTF-8 byte-order mark is dropped and a file that starts with a
    // UTF-16 byte-order mark (either order) is converted. Anything else is returned byte for byte.
    static IoResult<std::string> TryReadText(const std::filesystem::path& path);
    static IoResult<std::vector<std::uint8_t>> TryReadBytes(const std::filesystem::path& path);
    static std::string ReadText(const std::filesystem::path& path);
    static std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);

    // Replaces the whole file so that a reader, or the next start after a crash, sees either the old
    // content or the new one, never a mix: the bytes go to a temporary file in the same folder, which
    // is flushed to disk and renamed over the target. On failure the temporary file is removed and
    // the target is untouched. The folder must exist (see CreateDirectories).
    static IoStatus TryReplaceAtomically(const std::filesystem::path& path, std::string_view contents);
    static void ReplaceAtomically(const std::filesystem::path& path, std::string_view contents);

    // Whether a file name is that of a replacement's temporary file: ".<target name>.<guid>.tmp".
    static bool IsReplacementTemporary(std::string_view fileName);

    struct TemporarySweep {
        std::vector<std::filesystem::path> removed;
        std::vector<IoError> failures;  // files that could not be removed, folders that could not be read
    };
    // Removes the temporary files that replacements cut short by a kill or a crash left behind, in the
    // folder and in every folder below it (symbolic links are not followed). Only files of the naming
    // above are touched. A replacement still running would lose its temporary file, so this is for
    // start-up, while nothing else can write there. A folder that does not exist has nothing to remove.
    static TemporarySweep RemoveStaleTemporaries(const std::filesystem::path& folder);

    // Whether anything (file or folder) is at the path; an unreadable location counts as absent.
    static bool Exists(const std::filesystem::path& path);
    // Deletes a file or an empty folder; nothing there is not an error.
    static IoStatus Delete(const std::filesystem::path& path);
    // Creates the folder and all its missing parents; an existing folder is not an error.
    static IoStatus CreateDirectories(const std::filesystem::path& folder);
    // Full paths of the regular files directly in the folder, sorted by name. A folder that does not
    // exist has no files (and is not created).
    static IoResult<std::vector<std::filesystem::path>> ListFiles(const std::filesystem::path& folder);
};

}  // namespace Runtime
