#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/io/IoResult.h"

namespace Runtime {

// Shipped files, found by a path relative to the streaming folder and written without extension:
// "GameData/TriggerData - Spades" is "<streaming>/GameData/TriggerData - Spades.csv". The extensions
// are tried in the order .csv, .json, .txt, then the path as given.
//
// A path that could reach outside the streaming folder (absolute, or with a ".." part) is a broken
// name, never a file: every function here throws std::invalid_argument for it.
//
// The overloads without a root use DataFolders::Current().StreamingAssets().
class Resources {
public:
    static std::optional<std::filesystem::path> Find(std::string_view resourcePath);
    static std::optional<std::filesystem::path> Find(const std::filesystem::path& root, std::string_view resourcePath);

    // Text as Files::TryReadText gives it. A missing resource fails with a "not found" error naming it.
    static IoResult<std::string> TryLoadText(std::string_view resourcePath);
    static IoResult<std::string> TryLoadText(const std::filesystem::path& root, std::string_view resourcePath);
    // The same, throwing IoException.
    static std::string LoadText(std::string_view resourcePath);
    static std::string LoadText(const std::filesystem::path& root, std::string_view resourcePath);
};

}  // namespace Runtime
