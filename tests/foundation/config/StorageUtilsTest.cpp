/*
 * Checks how text is saved to and read from persistent storage through asynchronous tasks,
 * including interrupted writes, overlapping saves and first-time seeding. Finish or RunUntil
 * drives a task to its end, after which the tests look at the task's state, the files and the log.
 * A small guard class lowers the process's file size limit to make a write fail in the middle, and
 * a hook called before saving lets one worker be held back. Failures surface as faulted tasks
 * whose Result throws.
 */
#include <csignal>
#include <future>
#include <sys/resource.h>

#include "ConfigTestSupport.h"
#include "foundation/config/StorageUtils.h"
#include "runtime/io/IoResult.h"

namespace {

using OrrenvaleSDK::Utilities::StorageUtils;
namespace fs = std::filesystem;

class StorageUtilsTest : public ConfigTests::ConfigEnvironment {};

// Holds writes beyond `limit` bytes to fail with EFBIG for as long as it lives, the way a full disk
// or a crash part-way through would leave a write unfinished.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit) {
        // Going over the limit raises SIGXFSZ, which by default ends the process; ignoring it
        // first lets the write return an error instead.
        _previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &_previous);
        rlimit limited = _previous;
        // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the
        // soft one again without extra privileges.
        limited.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Undoes the constructor in reverse: the limit is lifted before the old signal handler
    // returns, so that handler is never in force together with the low limit.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &_previous);
        std::signal(SIGXFSZ, _previousHandler);
    }

private:
    rlimit _previous{};
    void (*_previousHandler)(int);
};

TEST_F(StorageUtilsTest, SaveCreatesTheFolderAndReplacesTheWholeFile) {
    const std::string longText = R"({"variables":[{"name":"a","value":1},{"name":"b","value":2}]})";
    auto first = Finish(StorageUtils::SaveToPersistentData("Orrenvale/clientConfiguration.json", longText));
    ASSERT_TRUE(first.IsCompletedSuccessfully());
    auto second = Finish(StorageUtils::SaveToPersistentData("Orrenvale/clientConfiguration.json", "{}"));
    ASSERT_TRUE(second.IsCompletedSuccessfully());

    EXPECT_EQ(Read(Persistent("Orrenvale/clientConfiguration.json")), "{}");
    // Nothing left behind: no temporary file beside the target, none in the temporary folder.
    EXPECT_EQ(RuntimeTests::TempFolder::Entries(Persistent("Orrenvale")),
              std::vector<std::string>{"clientConfiguration.json"});
    EXPECT_FALSE(fs::exists(root / "temp") && !fs::is_empty(root / "temp"));
}

TEST_F(StorageUtilsTest, AWriteThatFailsPartWayLeavesThePreviousFile) {
    const std::string previous = R"({"variables":[]})";
    Write(Persistent("Orrenvale/clientConfiguration.json"), previous);
    const std::string next(4096, 'x');

    // Declared outside the block so the finished task can be examined once the limit, which
    // applies to the whole process, has been lifted.
    Runtime::Task<> save;
    {
        FileSizeLimit limit(100);
        save = StorageUtils::SaveToPersistentData("Orrenvale/clientConfiguration.json", next);
        // The worker writes while the limit holds; the task comes back on the main thread.
        ASSERT_TRUE(RunUntil([&] { return save.IsCompleted(); }));
    }
    ASSERT_TRUE(save.IsFaulted());
    EXPECT_THROW(save.Result(), Runtime::IoException);
    EXPECT_EQ(Read(Persistent("Orrenvale/clientConfiguration.json")), previous);
    EXPECT_EQ(RuntimeTests::TempFolder::Entries(Persistent("Orrenvale")),
              std::vector<std::string>{"clientConfiguration.json"});
}

TEST_F(StorageUtilsTest, SavesOfOnePathLandInCallOrder) {
    // The older save is held on its worker until the newer one has finished, so it comes last.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // The hook picks the save by its contents, so "older" waits while "newer" and the final
    // "latest" pass straight through.
    StorageUtils::SetBeforeSaveHookForTests([released](const fs::path&, std::string_view contents) {
        if (contents == "older") released.wait();
    });

    auto older = StorageUtils::SaveToPersistentData("Orrenvale/clientConfiguration.json", "older");
    auto newer = StorageUtils::SaveToPersistentData("Orrenvale/clientConfiguration.json", "newer");
    ASSERT_TRUE(RunUntil([&] { return newer.IsCompleted(); }));
    EXPECT_TRUE(newer.IsCompletedSuccessfully());
    EXPECT_FALSE(older.IsCompleted());

    release.set_value();
    ASSERT_TRUE(RunUntil([&] { return older.IsCompleted(); }));
    // The overtaken save still reports success, although its text is not what ends up in the file.
    EXPECT_TRUE(older.IsCompletedSuccessfully());
    EXPECT_EQ(Read(Persistent("Orrenvale/clientConfiguration.json")), "newer");

    // A later save still lands after the dropped one.
    EXPECT_TRUE(Finish(StorageUtils::SaveToPersistentData("Orrenvale/clientConfiguration.json", "latest")).IsCompletedSuccessfully());
    EXPECT_EQ(Read(Persistent("Orrenvale/clientConfiguration.json")), "latest");
}

TEST_F(StorageUtilsTest, ReadingAMissingFileWithoutSeedingGivesNone) {
    auto read = Finish(StorageUtils::ReadTextFromPersistentData("Orrenvale/clientConfiguration.json", false));
    EXPECT_EQ(read.Result(), std::nullopt);
    EXPECT_EQ(log.Count("File does not exist"), 1);
}

TEST_F(StorageUtilsTest, AMissingFileIsSeededOnceFromTheShippedCopy) {
    // Byte for byte, a byte-order mark included; the read drops the mark.
    const std::string shipped = "\xEF\xBB\xBF{\"variables\":[{\"name\":\"a\",\"value\":1}]}";
    Write(Streaming("Orrenvale/clientConfiguration.json"), shipped);

    auto first = Finish(StorageUtils::ReadTextFromPersistentData("Orrenvale/clientConfiguration.json", true));
    EXPECT_EQ(first.Result(), shipped.substr(3));
    EXPECT_EQ(Read(Persistent("Orrenvale/clientConfiguration.json")), shipped);
    EXPECT_EQ(log.Count("[CopyFileAsync] copying file "), 1);

    // Once the persistent file exists, the shipped copy no longer matters: the second read returns
    // the seeded text and the copy count stays at one.
    Write(Streaming("Orrenvale/clientConfiguration.json"), "changed in a later build");
    auto second = Finish(StorageUtils::ReadTextFromPersistentData("Orrenvale/clientConfiguration.json", true));
    EXPECT_EQ(second.Result(), shipped.substr(3));
    EXPECT_EQ(log.Count("[CopyFileAsync] copying file "), 1);
}

TEST_F(StorageUtilsTest, OnlyACompleteReadOfTheShippedCopySeedsTheFile) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"no shipped copy", [] {}},
        {"shipped path is unreadable (a folder)",
         [&] { fs::create_directories(Streaming("Orrenvale/clientConfiguration.json")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what an earlier case set up, so each case starts with no streaming folder.
        fs::remove_all(root / "streaming");
        c.arrange();
        auto read = Finish(StorageUtils::ReadTextFromPersistentData("Orrenvale/clientConfiguration.json", true));
        ASSERT_TRUE(read.IsFaulted());
        EXPECT_THROW(read.Result(), Runtime::IoException);
        EXPECT_FALSE(fs::exists(Persistent("Orrenvale/clientConfiguration.json")));
    }
}

}  // namespace
