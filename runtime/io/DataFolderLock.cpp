/*
 * Takes an exclusive lock on a file inside the data folder and ties it to an object's lifetime.
 * TryAcquire creates the folder, opens the lock file and tries to lock it without waiting; success
 * hands the descriptor to the returned object, and failure closes it. Moving transfers the
 * descriptor, so one object at a time is responsible for closing it.
 */
#include "runtime/io/DataFolderLock.h"

#include <cerrno>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

#include "runtime/io/Files.h"

namespace Runtime {

namespace fs = std::filesystem;

IoResult<DataFolderLock> DataFolderLock::TryAcquire(const fs::path& folder) {
    const fs::path file = folder / FileName;
    if (const IoStatus created = Files::CreateDirectories(folder); !created) {
        return IoError{file, created.Error().code,
                       fmt::format("Cannot lock the data folder \"{}\": {}", folder.string(), created.Error().message)};
    }
    int fd = -1;
    do {
        // Close-on-exec matters here: a program started from the game would otherwise inherit the
        // descriptor and keep the lock after the game has ended.
        fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const std::error_code code(errno, std::generic_category());
        return IoError{file, code,
                       fmt::format("Cannot lock the data folder \"{}\": opening \"{}\" failed: {}", folder.string(),
                                   file.string(), code.message())};
    }
    int rc = 0;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // Saved first, because close may overwrite errno.
        const int error = errno;
        ::close(fd);
        // With LOCK_NB this means that the lock is held elsewhere. It gets its own code and
        // advice, apart from real system errors.
        if (error == EWOULDBLOCK) {
            return IoError{file, std::make_error_code(std::errc::resource_unavailable_try_again),
                           fmt::format("Another instance of the game is already using the data folder \"{}\". Close "
                                       "it first, or give this one a folder of its own with --persistent-data=DIR.",
                                       folder.string())};
        }
        const std::error_code code(error, std::generic_category());
        return IoError{file, code,
                       fmt::format("Cannot lock the data folder \"{}\": locking \"{}\" failed: {}", folder.string(),
                                   file.string(), code.message())};
    }
    return DataFolderLock(file, fd);
}

// The source is left with -1, so its destructor closes nothing and the lock survives the move.
DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : _file(std::move(other._file)), _fd(std::exchange(other._fd, -1)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        // A lock already held by this object is released before the other one is taken over.
        if (_fd >= 0) ::close(_fd);
        _file = std::move(other._file);
        _fd = std::exchange(other._fd, -1);
    }
    return *this;
}

DataFolderLock::~DataFolderLock() {
    // Closing the last descriptor of the open file releases the lock.
    if (_fd >= 0) ::close(_fd);
}

}  // namespace Runtime
