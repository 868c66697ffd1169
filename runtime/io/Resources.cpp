/*
 * Turns a resource name into a file under a root folder and reads its text. Loading goes through
 * Find, which checks the name before the disk is touched, and hands the match to
 * Files::TryReadText. Broken names throw from every entry point, while a missing file travels as
 * an IoError until LoadText throws it.
 */
#include "runtime/io/Resources.h"

#include <fmt/format.h>
#include <stdexcept>
#include <system_error>

#include "runtime/io/DataFolders.h"
#include "runtime/io/Files.h"

namespace Runtime {

namespace fs = std::filesystem;

namespace {

// Order is precedence: with both "a.csv" and "a.json" present, "a" finds "a.csv".
constexpr std::string_view Extensions[] = {".csv", ".json", ".txt", ""};

fs::path CheckedRelative(std::string_view resourcePath) {
    if (resourcePath.empty()) throw std::invalid_argument("A resource path is empty");
    if (resourcePath.find('\0') != std::string_view::npos) {
        throw std::invalid_argument("A resource path holds a NUL character");
    }
    const fs::path relative(resourcePath);
    // On Windows "\a" and "C:a" have a root yet are not absolute, and joining them could discard
    // part of the root folder.
    if (relative.is_absolute() || relative.has_root_path()) {
        throw std::invalid_argument(
            fmt::format("Resource path \"{}\" is absolute; resources are named relative to the streaming folder",
                        resourcePath));
    }
    // Whole parts are compared, so "a..b" passes while "a/../b" is refused even though it stays
    // inside.
    for (const fs::path& part : relative) {
        if (part == "..") {
            throw std::invalid_argument(
                fmt::format("Resource path \"{}\" leads out of the streaming folder (\"..\")", resourcePath));
        }
    }
    return relative;
}

}  // namespace

std::optional<fs::path> Resources::Find(std::string_view resourcePath) {
    return Find(DataFolders::Current().StreamingAssets(), resourcePath);
}

std::optional<fs::path> Resources::Find(const fs::path& root, std::string_view resourcePath) {
    const fs::path base = root / CheckedRelative(resourcePath);
    for (std::string_view extension : Extensions) {
        // Appended, not replaced: names such as "Theme 1.2" hold dots of their own.
        fs::path candidate = base;
        candidate += extension;
        // With an error code, a candidate that cannot be examined gives false instead of throwing,
        // so the search goes on.
        std::error_code code;
        if (fs::is_regular_file(candidate, code)) return candidate;
    }
    return std::nullopt;
}

IoResult<std::string> Resources::TryLoadText(std::string_view resourcePath) {
    return TryLoadText(DataFolders::Current().StreamingAssets(), resourcePath);
}

IoResult<std::string> Resources::TryLoadText(const fs::path& root, std::string_view resourcePath) {
    const auto found = Find(root, resourcePath);
    if (!found) {
        // Find has already rejected rooted and ".." names, so this join stays below the root.
        return IoError{root / fs::path(resourcePath), std::make_error_code(std::errc::no_such_file_or_directory),
                       fmt::format("Resource not found: \"{}\" (looked for .csv, .json, .txt and no extension in \"{}\")",
                                   resourcePath, root.string())};
    }
    return Files::TryReadText(*found);
}

// Value() on the temporary result moves the text out instead of copying it.
std::string Resources::LoadText(std::string_view resourcePath) { return TryLoadText(resourcePath).Value(); }

std::string Resources::LoadText(const fs::path& root, std::string_view resourcePath) {
    return TryLoadText(root, resourcePath).Value();
}

}  // namespace Runtime
