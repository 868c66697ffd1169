#pragma once

#include <filesystem>

#include "runtime/io/IoResult.h"

namespace Runtime {

// Keeps a data folder to one process: two games on one store would each save over the other's
// writes, and a sweep of stale temporary files would delete the files the other one is writing. The
// lock is an exclusive flock on "<folder>/.lock", held for as long as this object lives; the system
// releases it when the process ends in any way, so a crash never leaves the folder locked.
class DataFolderLock {
public:
    static constexpr const char* FileName = ".lock";

    // Creates the folder when missing. Fails with std::errc::resource_unavailable_try_again, and a
    // message that says so, when another process holds the lock; with the system's error otherwise.
    // Never waits.
    static IoResult<DataFolderLock> TryAcquire(const std::filesystem::path& folder);

    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

    const std::filesystem::path& FilePath() const { return _file; }

private:
    DataFolderLock(std::filesystem::path file, int fd) : _file(std::move(file)), _fd(fd) {}

    std::filesystem::path _file;
    int _fd = -1;
};

}  // namespace Runtime
