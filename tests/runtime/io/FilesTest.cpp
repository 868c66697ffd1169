/*
 * Exercises file reading with text decoding, atomic replacement, the sweep of temporary files left
 * by killed replacements, and the plain exists, delete, create and list operations. Tests work in
 * their own TempFolder and judge the outcome by listing and rereading it, hidden entries included.
 * Failures are provoked for real, through a file size limit, folder permissions and a folder in
 * the way. What would kill the process or give up its rights runs in a forked child, and
 * process-wide settings changed in the parent are put back.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sys/resource.h>
#include <unistd.h>

#include "runtime/io/Files.h"
#include "runtime/io/TempFolder.h"

namespace {

using Runtime::Files;
using Runtime::IoException;
using RuntimeTests::TempFolder;
namespace fs = std::filesystem;

// A file's worth of bytes that are not all alike, larger than a read chunk.
std::string Large() {
    // 7 and 26 share no factor, so the text runs through all 26 letters before it repeats: a, h,
    // o, v, c and so on. Chunks joined in the wrong order therefore show, unless their length is a
    // multiple of 26.
    std::string bytes(200003, ' ');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + (i * 7) % 26);
    return bytes;
}

TEST(FilesTest, ReadsTextAndBytes) {
    TempFolder folder;
    struct Case {
        std::string bytes;
        std::string text;
    };
    // Strings holding zero bytes are given their length, since a bare literal would end at the
    // first zero. In the big-endian row the pair D83D DE00 is 0x10000 + (0x3D << 10) + 0x200 =
    // U+1F600, in UTF-8 F0 9F 98 80. In the unpaired row D800 becomes U+FFFD and the h after it
    // must survive, not be swallowed as the second half.
    const Case cases[] = {
        {"plain, 1\n", "plain, 1\n"},
        {"\xEF\xBB\xBFwith mark", "with mark"},
        {std::string("\xFF\xFEh\0i\0\xAC\x20", 8), "hi\xE2\x82\xAC"},                // UTF-16LE "hi€"
        {std::string("\xFE\xFF\0h\0i\xD8\x3D\xDE\x00", 10), "hi\xF0\x9F\x98\x80"},  // UTF-16BE with a surrogate pair
        {std::string("\xFF\xFE\x00\xD8h\0", 6), "\xEF\xBF\xBDh"},                   // unpaired surrogate
        {std::string("a\0b", 3), std::string("a\0b", 3)},
        {"", ""},
        {Large(), Large()},  // more than one chunk of a stream's read
    };
    int n = 0;
    for (const Case& c : cases) {
        const fs::path file = folder.Write("file" + std::to_string(n++), c.bytes);
        EXPECT_EQ(Files::ReadText(file), c.text);
        const auto bytes = Files::ReadBytes(file);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.bytes);  // bytes stay raw
    }
    // A file that reports no size (the kernel's own) is read to its end all the same.
    EXPECT_NE(Files::ReadText("/proc/self/status").find("Name:"), std::string::npos);
}

TEST(FilesTest, ReadFailuresNameThePath) {
    TempFolder folder;
    const fs::path missing = folder / "missing.json";
    // The Try form hands the failure back in its result; the throwing form further down must carry
    // the same path in its exception.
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
    // Asking a failed result for its value throws the same exception type as the throwing
    // functions.
    EXPECT_THROW((void)Files::TryReadText(folder.Path()).Value(), IoException);
}

TEST(FilesTest, AtomicReplaceWritesWholeFilesAndLeavesNothingBehind) {
    TempFolder folder;
    const fs::path target = folder / "save.json";
    ASSERT_TRUE(Files::TryReplaceAtomically(target, "a long first version").Ok());
    EXPECT_EQ(TempFolder::Read(target), "a long first version");
    Files::ReplaceAtomically(target, "short");
    EXPECT_EQ(TempFolder::Read(target), "short");  // no tail of the longer text
    // The explicit length 4 keeps the leading zero byte, which checks that content is written by
    // length and not up to a terminator.
    Files::ReplaceAtomically(target, std::string("\0bin", 4));
    EXPECT_EQ(TempFolder::Read(target), std::string("\0bin", 4));
    // Entries lists hidden names too, so a temporary file left by one of the three replacements
    // would appear here.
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
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, the write fails
    // with EFBIG instead, which is the file_too_large expected below.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered; with the hard limit untouched, an unprivileged process can
    // raise it again.
    small.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is only kept here and checked after the limit and handler are back: a failed
    // ASSERT returns from the test at once and would leave the 16-byte limit on everything that
    // runs later.
    const auto result = Files::TryReplaceAtomically(target, std::string(1000, 'n'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_FALSE(result.Ok());
    EXPECT_EQ(result.Error().code, std::errc::file_too_large);
    EXPECT_NE(result.Error().message.find(target.string()), std::string::npos);
    // The partial data went to another file, so the target is still whole, and the listing after
    // it shows that this other file was removed.
    EXPECT_EQ(TempFolder::Read(target), "old content");
    EXPECT_EQ(TempFolder::Entries(folder.Path()), std::vector<std::string>{"save.json"});

    // A folder in the way of the rename.
    folder.Write("busy/inner.txt", "keep");
    // A file cannot be renamed over a folder, so this replacement fails at its last step, after
    // the new content was written. The folder's content and the listing must come out unchanged.
    const auto blocked = Files::TryReplaceAtomically(folder / "busy", "new");
    ASSERT_FALSE(blocked.Ok());
    EXPECT_THROW(Files::ReplaceAtomically(folder / "busy", "new"), IoException);
    EXPECT_EQ(TempFolder::Read(folder / "busy" / "inner.txt"), "keep");
    EXPECT_EQ(TempFolder::Entries(folder.Path()), (std::vector<std::string>{"busy", "save.json"}));

    // A folder that cannot be written, tried by a child without root (root writes anyway).
    {
        const fs::path locked = folder.Write("locked/save.json", "old");
        const auto readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
        // mkdtemp makes the folder for its owner alone, so the child could not even reach the file
        // once it is another user. The owner keeps write access because the parent process still
        // has to clean up in here.
        fs::permissions(folder.Path(), readOnly | fs::perms::owner_write);
        // Replacing a file needs write permission on its folder, for the temporary file and the
        // rename, so taking that away is enough to make the child fail.
        fs::permissions(locked.parent_path(), readOnly);
        const std::string previousStyle = GTEST_FLAG_GET(death_test_style);
        // The fast style forks without starting the program again, so the child sees this very
        // folder and path.
        GTEST_FLAG_SET(death_test_style, "fast");
        // The exit codes tell the outcomes apart: 10 when root could not be given up, 11 when the
        // replacement succeeded or failed with another error. _Exit ends the child without running
        // destructors, so its copy of the TempFolder does not delete the folder under the parent.
        EXPECT_EXIT(
            {
                if (!RuntimeTests::GiveUpRoot()) std::_Exit(10);
                const auto denied = Files::TryReplaceAtomically(locked, "new");
                std::_Exit(!denied.Ok() && denied.Error().code == std::errc::permission_denied ? 0 : 11);
            },
            testing::ExitedWithCode(0), "");
        GTEST_FLAG_SET(death_test_style, previousStyle);
        // Removing entries needs write permission on the folder, so it is given back before
        // remove_all below.
        fs::permissions(locked.parent_path(), fs::perms::owner_all);
        EXPECT_EQ(TempFolder::Read(locked), "old");
        EXPECT_EQ(TempFolder::Entries(locked.parent_path()), std::vector<std::string>{"save.json"});
        fs::remove_all(locked.parent_path());
    }

    // A folder that does not exist.
    const auto nowhere = Files::TryReplaceAtomically(folder / "no" / "such" / "file", "x");
    // Replacement does not create parent folders, and its error names the target that was asked
    // for.
    ASSERT_FALSE(nowhere.Ok());
    EXPECT_NE(nowhere.Error().message.find((folder / "no" / "such" / "file").string()), std::string::npos);
}

TEST(FilesTest, TheTemporaryFilesOfReplacementsAreKnownByTheirNames) {
    const std::string guid = "0f8fad5b-d9cb-469f-a165-70867728950e";
    struct Case {
        std::string name;
        bool temporary;
    };
    // The accepted form is a dot, the target's name, a dot, a lower-case hyphenated GUID and .tmp.
    // With two leading dots nothing is left between them for a target name, so that row is
    // refused; with three, the middle one is the name.
    const Case cases[] = {
        {".save.json." + guid + ".tmp", true},
        {".a." + guid + ".tmp", true},
        {"..." + guid + ".tmp", true},  // a target named "."
        {"save.json." + guid + ".tmp", false},  // not hidden
        {".." + guid + ".tmp", false},  // no target name
        {".save.json." + guid, false},
        {".save.json." + guid + ".tmp.bak", false},
        {".save.json.0F8FAD5B-D9CB-469F-A165-70867728950E.tmp", false},  // not the written form
        {".save.json.0f8fad5bd9cb469fa16570867728950e.tmp", false},
        {".save.json.0f8fad5b-d9cb-469f-a165-70867728950g.tmp", false},
        {".save.json-" + guid + ".tmp", false},
        {"prefs.sqlite-wal", false},
        {".lock", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Files::IsReplacementTemporary(c.name), c.temporary) << c.name;
}

// A kill in the middle of an atomic save leaves its temporary file; the sweep at the next start
// removes it, and such files in the folders below, and nothing else.
TEST(FilesTest, StaleTemporaryFilesOfReplacementsAreSweptAway) {
    TempFolder folder;
    const fs::path target = folder.Write("Orrenvale/clientConfiguration.json", "old");
    const std::string previousStyle = GTEST_FLAG_GET(death_test_style);
    // The fast style matters here: the child has to leave its temporary file in this folder. A
    // child that ran the program again would make a TempFolder of its own, and the parent would
    // find nothing to sweep.
    GTEST_FLAG_SET(death_test_style, "fast");
    // The limit and handler are changed in the child alone, so nothing needs restoring. SIG_DFL
    // makes the signal deadly even if it was ignored before. Should the write survive, _Exit(0)
    // ends the child normally and the KilledBySignal check fails.
    EXPECT_EXIT(
        {
            // The file size limit kills the child half way through its write.
            rlimit small{};
            small.rlim_cur = small.rlim_max = 16;
            ::setrlimit(RLIMIT_FSIZE, &small);
            std::signal(SIGXFSZ, SIG_DFL);
            (void)Files::TryReplaceAtomically(target, std::string(1000, 'n'));
            std::_Exit(0);
        },
        testing::KilledBySignal(SIGXFSZ), "");
    GTEST_FLAG_SET(death_test_style, previousStyle);
    // The two entries are the old target and the partial temporary file. This is an ASSERT because
    // the sweep below would otherwise be tested without a real leftover.
    ASSERT_EQ(TempFolder::Entries(target.parent_path()).size(), 2u) << "the kill left the temporary file";

    const std::string guid = "0f8fad5b-d9cb-469f-a165-70867728950e";
    const fs::path deep = folder.Write("a/b/c/.saved.json." + guid + ".tmp", "partial");
    // Near misses that must stay: a target with its old content, store and lock files, a matching
    // name without the leading dot, and one with something after .tmp.
    const std::vector<fs::path> kept = {
        target,
        folder.Write("prefs.sqlite", "store"),
        folder.Write("prefs.sqlite-wal", "journal"),
        folder.Write(".lock", ""),
        folder.Write("notes." + guid + ".tmp", "not hidden: not ours"),
        folder.Write("a/.config.json." + guid + ".tmp.bak", "not ours"),
    };
    fs::create_directories(folder / "a" / (".hidden." + guid + ".tmp"));  // a folder of that name stays
    // A link to a folder elsewhere is not followed.
    TempFolder elsewhere;
    // The name fits the pattern exactly, so only the refusal to go through the link keeps this
    // file.
    const fs::path outside = elsewhere.Write(".other.json." + guid + ".tmp", "someone else's");
    fs::create_directory_symlink(elsewhere.Path(), folder / "link");
    // Here the link itself has a matching name. It must stay as well, since it is not a regular
    // file.
    fs::create_symlink(outside, folder / (".link.json." + guid + ".tmp"));

    const auto sweep = Files::RemoveStaleTemporaries(folder.Path());
    EXPECT_TRUE(sweep.failures.empty());
    ASSERT_EQ(sweep.removed.size(), 2u);
    // The expected order agrees with paths compared byte by byte, where the O of Orrenvale comes
    // before a. The child's temporary file has a name this test does not know, so only its folder
    // is compared.
    EXPECT_EQ(sweep.removed[1], deep);
    EXPECT_EQ(sweep.removed[0].parent_path(), target.parent_path());
    EXPECT_EQ(TempFolder::Entries(target.parent_path()), std::vector<std::string>{"clientConfiguration.json"});
    EXPECT_EQ(TempFolder::Read(target), "old");
    EXPECT_FALSE(fs::exists(deep));
    for (const fs::path& path : kept) EXPECT_TRUE(fs::exists(path)) << path;
    EXPECT_TRUE(fs::is_directory(folder / "a" / (".hidden." + guid + ".tmp")));
    EXPECT_EQ(TempFolder::Read(outside), "someone else's");
    EXPECT_TRUE(fs::is_symlink(folder / (".link.json." + guid + ".tmp")));

    // A folder that is not there has nothing to sweep; a file in its place is a failure.
    EXPECT_TRUE(Files::RemoveStaleTemporaries(folder / "missing").removed.empty());
    EXPECT_TRUE(Files::RemoveStaleTemporaries(folder / "missing").failures.empty());
    EXPECT_EQ(Files::RemoveStaleTemporaries(folder / "prefs.sqlite").failures.size(), 1u);
}

TEST(FilesTest, ExistsDeleteAndCreateDirectories) {
    TempFolder folder;
    const fs::path file = folder.Write("a.txt", "x");
    EXPECT_TRUE(Files::Exists(file));
    EXPECT_TRUE(Files::Exists(folder.Path()));
    // Deleting reports success whether or not the file was there, as the repeated call below
    // shows, so callers need no Exists check first.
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
    // An existing path is success only when it is a folder; a file of that name is a failure.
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
    // b.json was written before a.json, so the expected order does not follow creation. The
    // listing does not descend, which leaves out sub and the file in it.
    const auto files = Files::ListFiles(folder / "Queue");
    ASSERT_TRUE(files.Ok());
    EXPECT_EQ(files.Value(), (std::vector<fs::path>{folder / "Queue" / "a.json", folder / "Queue" / "b.json"}));

    // A folder that does not exist counts as empty, not as an error, and asking for its files must
    // not create it. A path that names a file, tried last, is an error.
    const auto none = Files::ListFiles(folder / "Missing");
    ASSERT_TRUE(none.Ok());
    EXPECT_TRUE(none.Value().empty());
    EXPECT_FALSE(Files::Exists(folder / "Missing"));

    EXPECT_FALSE(Files::ListFiles(folder / "Queue" / "a.json").Ok());
}

}  // namespace
