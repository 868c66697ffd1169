/*
 * Reads, replaces, lists and removes files through POSIX calls and std::filesystem, reporting
 * failures as values that carry the path, the error code and a readable message. Text reads go
 * through ReadAll and then DecodeText, which turns the encodings marked by a byte order mark into
 * plain UTF-8. Replacement writes a temporary file beside the target and renames it over it. A
 * replacement cut short can leave that temporary behind, and RemoveStaleTemporaries finds such
 * leftovers by their name pattern.
 */
#include "runtime/io/Files.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/util/Guid.h"

namespace Runtime {

namespace fs = std::filesystem;

namespace {

// Has to be called right after the failing call, before another one can overwrite errno.
std::error_code LastError() { return {errno, std::generic_category()}; }

IoError MakeError(const fs::path& path, std::error_code code, std::string_view action) {
    return IoError{path, code, fmt::format("Cannot {} \"{}\": {}", action, path.string(), code.message())};
}

// Owns one descriptor and closes it on every way out of a function. Copying is forbidden because
// two owners would close the same number twice.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : _fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (_fd >= 0) ::close(_fd);
    }
    int Get() const { return _fd; }
    // Closing reports write-back errors on some file systems, so the atomic write checks it.
    bool Close() {
        // Forgotten before closing, so the destructor does not close the number again, even when
        // this close reports an error.
        const int fd = _fd;
        _fd = -1;
        return ::close(fd) == 0;
    }

private:
    int _fd;
};

// Reads a whole file into any resizable byte container, here a string or a byte vector.
// Interrupted reads are retried; any other error discards what was read so far.
template <class Buffer>
IoResult<Buffer> ReadAll(const fs::path& path) {
    int fd = -1;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return MakeError(path, LastError(), "read");
    FileDescriptor file(fd);
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) return MakeError(path, LastError(), "read");
    // Opening a directory read-only succeeds, so it is turned down here with a clear error.
    if (S_ISDIR(info.st_mode)) return MakeError(path, std::make_error_code(std::errc::is_a_directory), "read");

    Buffer buffer;
    // A regular file is read straight into a buffer of its size, in one read as a rule; what a file that
    // grew meanwhile holds beyond that follows in chunks.
    if (S_ISREG(info.st_mode) && info.st_size > 0) {
        buffer.resize(static_cast<std::size_t>(info.st_size));
        std::size_t filled = 0;
        while (filled < buffer.size()) {
            const ssize_t got = ::read(file.Get(), buffer.data() + filled, buffer.size() - filled);
            if (got < 0) {
                if (errno == EINTR) continue;
                return MakeError(path, LastError(), "read");
            }
            // The file ended before the size reported by fstat, so it shrank meanwhile; the unused
            // tail is cut off below.
            if (got == 0) break;
            filled += static_cast<std::size_t>(got);
        }
        if (filled < buffer.size()) {
            buffer.resize(filled);
            return buffer;
        }
    }
    // Also the only route for files that report size zero or are not regular, such as pipes, where
    // the length is known only at the end.
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(file.Get(), chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            return MakeError(path, LastError(), "read");
        }
        if (got == 0) break;
        buffer.insert(buffer.end(), chunk, chunk + got);
    }
    return buffer;
}

// Encodes one code point in one to four bytes: the first byte carries the length mark and the top
// bits, each further byte six bits. U+20AC takes the three-byte branch and gives E2 82 AC. The
// caller must not pass surrogates, which are not checked here.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Unpaired surrogates and a dangling odd byte become U+FFFD rather than failing the whole read.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    // Joins two bytes into one code unit: 41 00 is U+0041 in little-endian order. Going through
    // unsigned char keeps bytes of 0x80 and above from being sign-extended. The index must leave
    // room for a second byte.
    auto unit = [&](std::size_t i) -> char16_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
    };
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const char16_t first = unit(i);
        // A high surrogate needs a whole second unit after it, hence the look at i + 3.
        if (first >= 0xD800 && first <= 0xDBFF && i + 3 < bytes.size()) {
            const char16_t second = unit(i + 2);
            if (second >= 0xDC00 && second <= 0xDFFF) {
                // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                // U+1F600.
                AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(first) - 0xD800) << 10) + (second - 0xDC00));
                // Skips the low half; the loop's own step skips the high one.
                i += 2;
                continue;
            }
        }
        // A high surrogate without its partner costs one replacement character, and the unit after
        // it is then decoded on its own.
        AppendUtf8(out, first >= 0xD800 && first <= 0xDFFF ? U'\uFFFD' : static_cast<char32_t>(first));
    }
    if (i < bytes.size()) AppendUtf8(out, U'\uFFFD');
    return out;
}

// Chooses the encoding by the byte order mark and strips the mark. Text without one is returned as
// it is, with no check that it is valid UTF-8.
std::string DecodeText(std::string bytes) {
    const std::string_view view(bytes);
    if (view.starts_with("\xEF\xBB\xBF")) return bytes.substr(3);
    if (view.starts_with("\xFF\xFE")) return Utf16ToUtf8(view.substr(2), false);
    if (view.starts_with("\xFE\xFF")) return Utf16ToUtf8(view.substr(2), true);
    return bytes;
}

}  // namespace

IoResult<std::string> Files::TryReadText(const fs::path& path) {
    auto bytes = ReadAll<std::string>(path);
    if (!bytes) return bytes.Error();
    return DecodeText(std::move(bytes).Value());
}

IoResult<std::vector<std::uint8_t>> Files::TryReadBytes(const fs::path& path) {
    return ReadAll<std::vector<std::uint8_t>>(path);
}

std::string Files::ReadText(const fs::path& path) { return TryReadText(path).Value(); }

std::vector<std::uint8_t> Files::ReadBytes(const fs::path& path) { return TryReadBytes(path).Value(); }

// The order is the guarantee: write everything, flush, close, and only then rename. The target is
// not touched before the rename, so a failure in an earlier step leaves its old content whole, and
// a reader sees either the old file or the new one. Contents may be empty, which gives an empty
// file.
IoStatus Files::TryReplaceAtomically(const fs::path& path, std::string_view contents) {
    // A path such as "saves/" ends in a separator and names no file.
    if (path.filename().empty()) {
        return MakeError(path, std::make_error_code(std::errc::invalid_argument), "replace (no file name)");
    }
    // A bare name such as "a.txt" has no parent, so the temporary goes into the working directory,
    // where the target is.
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    // Hidden, in the same folder (a rename only stays atomic within one file system), and unique so
    // that two writers of one file never share a temporary file. IsReplacementTemporary knows this
    // naming: change both together.
    const fs::path temporary = folder / fmt::format(".{}.{}.tmp", path.filename().string(), Guid::NewGuid().ToString());

    int fd = -1;
    do {
        // O_EXCL makes the call fail if the name already exists, so another file is never
        // overwritten.
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const std::error_code code = LastError();
        return IoError{path, code,
                       fmt::format("Cannot replace \"{}\": creating the temporary file \"{}\" failed: {}", path.string(),
                                   temporary.string(), code.message())};
    }
    FileDescriptor file(fd);

    // Shared exit for the failures after creation: it removes the temporary. The error code
    // arrives as an argument, already read, because unlink may change errno.
    auto fail = [&](std::string_view step, std::error_code code) -> IoStatus {
        ::unlink(temporary.c_str());
        return IoError{path, code, fmt::format("Cannot replace \"{}\": {} failed: {}", path.string(), step, code.message())};
    };

    std::size_t written = 0;
    while (written < contents.size()) {
        const ssize_t put = ::write(file.Get(), contents.data() + written, contents.size() - written);
        if (put < 0) {
            if (errno == EINTR) continue;
            return fail("writing", LastError());
        }
        // A write may take only part of the data; the next round continues from there.
        written += static_cast<std::size_t>(put);
    }
    // Without this flush, a crash soon after the rename could leave the new name pointing at data
    // that never reached the disk.
    if (::fsync(file.Get()) != 0) return fail("flushing to disk", LastError());
    if (!file.Close()) return fail("closing", LastError());
    if (::rename(temporary.c_str(), path.c_str()) != 0) return fail("renaming over the old file", LastError());

    // Make the rename itself durable. The new content is in place already, so a failure here is not
    // reported as a failed replacement.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return {};
}

void Files::ReplaceAtomically(const fs::path& path, std::string_view contents) {
    TryReplaceAtomically(path, contents).ThrowIfFailed();
}

// Accepts only the exact form built by TryReplaceAtomically, since a match allows the sweep to
// delete the file. The shortest match has 1 + 1 + 1 + 36 + 4 = 43 characters.
bool Files::IsReplacementTemporary(std::string_view fileName) {
    constexpr std::string_view suffix = ".tmp";
    constexpr std::size_t guidLength = 36;
    // "." + at least one character of the target's name + "." + guid + ".tmp"
    if (fileName.size() < 1 + 1 + 1 + guidLength + suffix.size()) return false;
    if (fileName.front() != '.' || !fileName.ends_with(suffix)) return false;
    // Located from the end, because the target's own name may contain dots.
    const std::string_view guid = fileName.substr(fileName.size() - suffix.size() - guidLength, guidLength);
    if (fileName[fileName.size() - suffix.size() - guidLength - 1] != '.') return false;
    for (std::size_t i = 0; i < guid.size(); ++i) {
        const char c = guid[i];
        // The hyphens of the 8-4-4-4-12 form. Elsewhere only lowercase hex digits pass, so a
        // change in the letter case of Guid's text would stop the sweep from finding its files.
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

// Walks the folder and everything below it, deleting files that match the temporary pattern. Age
// is not considered, so it must not run while another writer is replacing files there. Problems
// are collected and do not stop the walk.
Files::TemporarySweep Files::RemoveStaleTemporaries(const fs::path& folder) {
    TemporarySweep sweep;
    std::error_code code;
    // The link itself is examined, not its target. A folder given as a symbolic link is therefore
    // reported as not a directory, and links met during the walk are not followed, which keeps the
    // sweep inside the tree and free of loops.
    const fs::file_status status = fs::symlink_status(folder, code);
    if (status.type() == fs::file_type::not_found) return sweep;
    if (!fs::is_directory(status)) {
        sweep.failures.push_back(MakeError(
            folder, code ? code : std::make_error_code(std::errc::not_a_directory), "look for temporary files in"));
        return sweep;
    }
    // A list of folders still to visit replaces recursion, so deep trees do not use up the call
    // stack.
    std::vector<fs::path> pending{folder};
    while (!pending.empty()) {
        const fs::path current = std::move(pending.back());
        pending.pop_back();
        // A folder that cannot be read is reported, and the sweep goes on beside it.
        fs::directory_iterator it(current, code);
        for (const fs::directory_iterator end; !code && it != end; it.increment(code)) {
            std::error_code typeCode;
            const fs::file_status entry = it->symlink_status(typeCode);
            // An entry whose type cannot be read is passed over without a report.
            if (typeCode) continue;
            if (fs::is_directory(entry)) {
                pending.push_back(it->path());
            } else if (fs::is_regular_file(entry) && IsReplacementTemporary(it->path().filename().string())) {
                // A file that has vanished meanwhile counts as removed, since the aim is reached.
                if (::unlink(it->path().c_str()) == 0 || errno == ENOENT)
                    sweep.removed.push_back(it->path());
                else
                    sweep.failures.push_back(MakeError(it->path(), LastError(), "remove the temporary file"));
            }
        }
        if (code) {
            sweep.failures.push_back(MakeError(current, code, "look for temporary files in"));
            code.clear();
        }
    }
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(sweep.removed.begin(), sweep.removed.end());
    return sweep;
}

// A dangling symbolic link counts as existing, because the link is not followed. When the status
// cannot be read, the answer is false.
bool Files::Exists(const fs::path& path) {
    std::error_code code;
    return fs::exists(fs::symlink_status(path, code));
}

// Deleting something that is not there succeeds. An empty folder is removed too, while one with
// content gives an error.
IoStatus Files::Delete(const fs::path& path) {
    std::error_code code;
    fs::remove(path, code);
    if (code) return MakeError(path, code, "delete");
    return {};
}

IoStatus Files::CreateDirectories(const fs::path& folder) {
    std::error_code code;
    fs::create_directories(folder, code);
    if (code) return MakeError(folder, code, "create the folder");
    // create_directories reports success when a file of that name is in the way on some versions.
    if (!fs::is_directory(folder, code)) {
        return MakeError(folder, std::make_error_code(std::errc::not_a_directory), "create the folder");
    }
    return {};
}

// Lists the regular files directly inside the folder, sorted by path. A missing folder gives an
// empty list, not an error. Unlike the sweep, this follows symbolic links, so a link to a regular
// file is listed.
IoResult<std::vector<fs::path>> Files::ListFiles(const fs::path& folder) {
    std::error_code code;
    const fs::file_status status = fs::status(folder, code);
    if (status.type() == fs::file_type::not_found) return std::vector<fs::path>{};
    if (code) return MakeError(folder, code, "list the folder");
    if (!fs::is_directory(status)) {
        return MakeError(folder, std::make_error_code(std::errc::not_a_directory), "list the folder");
    }
    std::vector<fs::path> files;
    for (fs::directory_iterator it(folder, code), end; !code && it != end; it.increment(code)) {
        std::error_code typeCode;
        if (it->is_regular_file(typeCode)) files.push_back(it->path());
    }
    // An error partway through discards the partial list, so a caller never takes it for the whole
    // folder.
    if (code) return MakeError(folder, code, "list the folder");
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace Runtime
