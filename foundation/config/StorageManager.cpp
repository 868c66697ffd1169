/*
 * Turns folder-relative paths into files under the persistent-data folder, and creates, lists,
 * reads and deletes them there. A write first picks a free time-stamped name or takes the
 * caller's, then makes the folder, serializes the object and creates the file exclusively. The
 * low-level helpers throw with the system's error code, and WriteJsonFile turns that into a log
 * line and false. No state is kept between calls, so the folder's contents alone decide which
 * names are free.
 */
#include "foundation/config/StorageManager.h"

#include <cerrno>
#include <exception>
#include <fcntl.h>
#include <fmt/format.h>
#include <system_error>
#include <unistd.h>

#include "runtime/core/Diagnostics.h"
#include "runtime/io/DataFolders.h"
#include "runtime/io/Files.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/time/WallClock.h"

namespace OrrenvaleSDK {

namespace fs = std::filesystem;

namespace {

std::string SortableStamp(char timeSeparator) {
    const Runtime::DateTime now = Runtime::WallClock::Current()->UtcNow();
    return fmt::format("{:04}-{:02}-{:02}T{:02}{}{:02}{}{:02}", now.Year(), now.Month(), now.Day(), now.Hour(),
                       timeSeparator, now.Minute(), timeSeparator, now.Second());
}

// Takes the extension with or without its dot: "a" with "json" or ".json" gives "a.json".
std::string WithExtension(std::string name, const std::optional<std::string>& extension) {
    if (!extension) return name;
    if (extension->empty() || extension->front() != '.') name += '.';
    return name + *extension;
}

// Call it straight after the failed system call: errno is read first, before the formatting below
// can change it.
[[noreturn]] void ThrowErrno(const fs::path& path, std::string_view action) {
    const std::error_code code(errno, std::generic_category());
    throw Runtime::IoException(
        Runtime::IoError{path, code, fmt::format("Cannot {} \"{}\": {}", action, path.string(), code.message())});
}

// Creates the file, failing when it exists, so that a batch on disk is never overwritten.
void WriteNewFile(const fs::path& path, std::string_view contents) {
    int fd = -1;
    do {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) ThrowErrno(path, "create");
    std::size_t written = 0;
    while (written < contents.size()) {
        // A write may take fewer bytes than asked, so each pass goes on from the count already
        // written.
        const ssize_t put = ::write(fd, contents.data() + written, contents.size() - written);
        if (put < 0) {
            if (errno == EINTR) continue;
            // Closing can overwrite errno, so the write's own error is kept and put back for the
            // message.
            const int error = errno;
            ::close(fd);
            errno = error;
            ThrowErrno(path, "write");
        }
        written += static_cast<std::size_t>(put);
    }
    // Some file systems report a failed write only on close, so its result counts too.
    if (::close(fd) != 0) ThrowErrno(path, "close");
}

}  // namespace

fs::path StorageManager::ResolvePath(const std::string& path) {
    // An absolute right-hand side replaces the left in a path join, which is how full paths from
    // ListFiles pass through.
    return Runtime::DataFolders::Current().PersistentData() / path;
}

std::string StorageManager::GetTimeStampFileName(const std::optional<std::string>& extension) {
    return WithExtension(SortableStamp(':'), extension);
}

std::string StorageManager::GetTimeStampFileName(const std::string& path, const std::optional<std::string>& extension) {
    const std::string stamp = SortableStamp('-');
    const fs::path folder = ResolvePath(path);
    // With the stamp fixed, only the counter varies: if "-0000" is taken, "-0001" is tried next.
    // The name is not reserved, so a file created there in the meantime makes the later write
    // fail.
    for (std::uint64_t counter = 0;; ++counter) {
        const fs::path candidate = folder / WithExtension(fmt::format("{}-{:04}", stamp, counter), extension);
        if (!Runtime::Files::Exists(candidate)) return candidate.string();
    }
}

bool StorageManager::WriteJsonFile(const std::string& fullPath, const std::function<std::string()>& serialize) {
    const fs::path file(fullPath);
    try {
        const fs::path folder = file.parent_path();
        if (!folder.empty() && !Runtime::Files::Exists(folder)) {
            Runtime::PlatformLog::Info(fmt::format("Creating path: {}", folder.string()));
            Runtime::Files::CreateDirectories(folder).ThrowIfFailed();
        }
        if (Runtime::Files::Exists(file))
            Runtime::PlatformLog::Error(fmt::format("Filename exists at path: {}; this should not happen", fullPath));
        // The serializer runs before the file is created, so an object that fails to serialize
        // leaves no empty file behind.
        WriteNewFile(file, serialize());
        return true;
    } catch (const std::exception& e) {
        Runtime::PlatformLog::Error(
            fmt::format("Exception: {} when writing to disk. This is handled elsewhere thus not throwing here", e.what()));
        return false;
    }
}

std::string StorageManager::ReadFileText(const fs::path& fullPath) { return Runtime::Files::ReadText(fullPath); }

void StorageManager::LogCurrentException() {
    Runtime::PlatformLog::Error(Runtime::Diagnostics::DescribeException(std::current_exception()));
}

std::vector<std::string> StorageManager::ListFiles(const std::string& path) {
    const fs::path folder = ResolvePath(path);
    std::vector<std::string> files;
    auto listed = Runtime::Files::ListFiles(folder);
    if (!listed) {
        Runtime::PlatformLog::Error(listed.Error().message);
        return files;
    }
    for (const auto& file : listed.Value()) files.push_back(file.string());
    return files;
}

void StorageManager::DeleteFile(const std::string& path, const std::string& fileName) {
    const auto status = Runtime::Files::Delete(ResolvePath(path) / fileName);
    if (!status) Runtime::PlatformLog::Error(status.Error().message);
}

}  // namespace OrrenvaleSDK
