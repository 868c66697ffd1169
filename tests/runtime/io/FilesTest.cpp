#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

#include "runtime/io/Files.h"
#include "runtime/io/TempFolder.h"

namespace {

using Runtime::Files;
using Runtime::IoException;
using RuntimeTests::TempFolder;
namespace fs = std::filesystem;

TEST(FilesTest, ReadsTextAndBytes) {
    TempFolder folder;
    struct Case {
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"plain, 1\n", "plain, 1\n"},
        {"\xEF\xBB\xBFwith mark", "with mark"},
        {std::string("\xFF\xFEh\0i\0\xAC\x20", 8), "hi\xE2\x82\xAC"},                // UTF-16LE "hi€"
        {std::string("\xFE\xFF\0h\0i\xD8\x3D\xDE\x00", 10), "hi\xF0\x9F\x98\x80"},  // UTF-16BE with a surrogate pair
        {std::string("\xFF\xFE\x00\xD8h\0", 6), "\xEF\xBF\xBDh"},                   // unpaired surrogate
        {std::string("a\0b", 3), std::string("a\0b", 3)},
        {"", ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        const fs::path file = folder.Write("file" + std::to_string(n++), c.bytes);
        EXPECT_EQ(Files::ReadText(file), c.text);
        const auto bytes = Files::ReadBytes(file);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.bytes);  // bytes stay raw
    }
}

TEST(FilesTest, ReadFailuresNameThePath) {
    TempFolder folder;
    const fs::path missing = folder / "missing.json";
    const auto result = Files::TryReadText(missing);
    ASSERT_FALSE(result.Ok());
    EXPECT_EQ(result.Error().path, missing);
    EXPECT_EQ(result.Error().code, std::errc::no_such_file_or_directory);
    EXPECT_NE(result.Error().message.find(missing.string()), std::string::npos);
    try {
        Files::ReadBytes(missing);
        FAIL() << "no exception";
    } catch (const IoException& error) {
        EXPECT_EQ(error.Path(), missing);
        EXPECT_NE(std::string(error.what()).find(missing.string()), std::string::npos);
    }
    EXPECT_EQ(Files::TryReadText(folder.Path()).Error().code, std::errc::is_a_directory);
    EXPECT_THROW((void)Files::TryReadText(folder.Path()).Value(), IoException);
}

TEST(FilesTest, AtomicReplaceWritesWholeFilesAndLeavesNothingBehind) {
    TempFolder folder;
    const fs::path target = folder / "save.json";
    ASSERT_TRUE(Files::TryReplaceAtomically(target, "a long first version").Ok());
    EXPECT_EQ(TempFolder::Read(target), "a long first version");
    Files::ReplaceAtomically(target, "short");
    EXPECT_EQ(TempFolder::Read(target), "short");  // no tail of the longer text
    Files::ReplaceAtomically(target, std::string("\0bin", 4));
    EXPECT_EQ(TempFolder::Read(target), std::string("\0bin", 4));
    EXPECT_EQ(TempFolder::Entries(folder.Path()), std::vector<std::string>{"save.json"});

    // A path that names a folder rather than a file.
    EXPECT_FALSE(Files::TryReplaceAtomically(folder / "", "x").Ok());
}

TEST(FilesTest, FailedReplaceKeepsTheOldContentAndRemovesTheTemporaryFile) {
    TempFolder folder;
    const fs::path target = folder.Write("save.json", "old content");

    // The write fails part-way: the process may not grow any file beyond 16 bytes.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto result = Files::TryReplaceAtomically(target, std::string(1000, 'n'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_FALSE(result.Ok());
    EXPECT_EQ(result.Error().code, std::errc::file_too_large);
    EXPECT_NE(result.Error().message.find(target.string()), std::string::npos);
    EXPECT_EQ(TempFolder::Read(target), "old content");
    EXPECT_EQ(TempFolder::Entries(folder.Path()), std::vector<std::string>{"save.json"});

    // A folder in the way of the rename.
    folder.Write("busy/inner.txt", "keep");
    const auto blocked = Files::TryReplaceAtomically(folder / "busy", "new");
    ASSERT_FALSE(blocked.Ok());
    EXPECT_THROW(Files::ReplaceAtomically(folder / "busy", "new"), IoException);
    EXPECT_EQ(TempFolder::Read(folder / "busy" / "inner.txt"), "keep");
    EXPECT_EQ(TempFolder::Entries(folder.Path()), (std::vector<std::string>{"busy", "save.json"}));

    // A folder that cannot be written (root writes anyway).
    if (::geteuid() != 0) {
        const fs::path locked = folder.Write("locked/save.json", "old");
        fs::permissions(locked.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
        const auto denied = Files::TryReplaceAtomically(locked, "new");
        fs::permissions(locked.parent_path(), fs::perms::owner_all);
        EXPECT_EQ(denied.Error().code, std::errc::permission_denied);
        EXPECT_EQ(TempFolder::Read(locked), "old");
    }

    // A folder that does not exist.
    const auto nowhere = Files::TryReplaceAtomically(folder / "no" / "such" / "file", "x");
    ASSERT_FALSE(nowhere.Ok());
    EXPECT_NE(nowhere.Error().message.find((folder / "no" / "such" / "file").string()), std::string::npos);
}

TEST(FilesTest, ExistsDeleteAndCreateDirectories) {
    TempFolder folder;
    const fs::path file = folder.Write("a.txt", "x");
    EXPECT_TRUE(Files::Exists(file));
    EXPECT_TRUE(Files::Exists(folder.Path()));
    EXPECT_TRUE(Files::Delete(file).Ok());
    EXPECT_FALSE(Files::Exists(file));
    EXPECT_TRUE(Files::Delete(file).Ok());  // already gone

    const fs::path nested = folder / "one" / "two" / "three";
    EXPECT_TRUE(Files::CreateDirectories(nested).Ok());
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_TRUE(Files::CreateDirectories(nested).Ok());

    const fs::path blocker = folder.Write("blocker", "file");
    const auto blocked = Files::CreateDirectories(blocker / "sub");
    ASSERT_FALSE(blocked.Ok());
    EXPECT_NE(blocked.Error().message.find((blocker / "sub").string()), std::string::npos);
    EXPECT_FALSE(Files::CreateDirectories(blocker).Ok());

    folder.Write("full/x", "x");
    EXPECT_FALSE(Files::Delete(folder / "full").Ok());  // never a whole tree
    EXPECT_TRUE(Files::Exists(folder / "full" / "x"));
}

TEST(FilesTest, ListFilesGivesSortedFullPathsOfFilesOnly) {
    TempFolder folder;
    folder.Write("Queue/b.json", "b");
    folder.Write("Queue/a.json", "a");
    folder.Write("Queue/sub/c.json", "c");
    const auto files = Files::ListFiles(folder / "Queue");
    ASSERT_TRUE(files.Ok());
    EXPECT_EQ(files.Value(), (std::vector<fs::path>{folder / "Queue" / "a.json", folder / "Queue" / "b.json"}));

    const auto none = Files::ListFiles(folder / "Missing");
    ASSERT_TRUE(none.Ok());
    EXPECT_TRUE(none.Value().empty());
    EXPECT_FALSE(Files::Exists(folder / "Missing"));

    EXPECT_FALSE(Files::ListFiles(folder / "Queue" / "a.json").Ok());
}

}  // namespace
