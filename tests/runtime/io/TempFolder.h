#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include <grp.h>
#include <unistd.h>

namespace RuntimeTests {

// A fresh folder under the system temporary folder, removed with everything in it afterwards.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "spades-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + pattern);
        _path = pattern;
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return _path / relative; }

    // Writes a file (creating its folders) with exactly these bytes.
    std::filesystem::path Write(const std::filesystem::path& relative, std::string_view bytes) const {
        return WriteFile(_path / relative, bytes);
    }
    static std::filesystem::path WriteFile(const std::filesystem::path& full, std::string_view bytes) {
        std::filesystem::create_directories(full.parent_path());
        std::ofstream out(full, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + full.string());
        return full;
    }

    static std::string Read(const std::filesystem::path& full) {
        std::ifstream in(full, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Names of everything directly in the folder, hidden entries included.
    static std::vector<std::string> Entries(const std::filesystem::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path _path;
};

// For the child process of a death test: gives up root, so that file permissions bind the child as
// they bind a player (root may write into any folder, and CI runs as root). The child can no longer
// enter folders that only root may enter, such as a TempFolder: open them up first. False when the
// system refuses.
inline bool GiveUpRoot() {
    if (::geteuid() != 0) return true;
    constexpr uid_t nobody = 65534;
    return ::setgroups(0, nullptr) == 0 && ::setgid(nobody) == 0 && ::setuid(nobody) == 0 && ::geteuid() == nobody;
}

}  // namespace RuntimeTests
