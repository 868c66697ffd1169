/*
 * Checks that JSON batches are written, listed, read back and deleted through static calls that
 * work on a persistent folder. The fixture swaps in a manually set wall clock, so names built from
 * the time can be compared as exact strings. The tests also prepare and inspect files directly
 * with Write and Read, then compare the returned values with what is on disk and in the captured
 * log. Failures are expected as empty optionals or false plus log entries, not as exceptions.
 */
#include <fmt/format.h>

#include "ConfigTestSupport.h"
#include "foundation/config/StorageManager.h"
#include "runtime/time/WallClock.h"

namespace {

using OrrenvaleSDK::StorageManager;
namespace fs = std::filesystem;

class StorageManagerTest : public ConfigTests::ConfigEnvironment {
protected:
    StorageManagerTest() {
        clock = std::make_shared<Runtime::ManualWallClock>(Runtime::DateTime(2024, 3, 5, 14, 7, 9, Runtime::DateTimeKind::Utc));
        // The current clock is shared beyond this fixture, so the one it replaces is kept and the
        // destructor puts it back; otherwise later tests would run at this frozen time.
        previousClock = Runtime::WallClock::SetCurrent(clock);
    }
    ~StorageManagerTest() override { Runtime::WallClock::SetCurrent(previousClock); }

    std::shared_ptr<Runtime::ManualWallClock> clock;
    std::shared_ptr<Runtime::WallClock> previousClock;
};

TEST_F(StorageManagerTest, BatchesGetTheFirstFreeTimeStampedName) {
    const std::vector<std::string> batch{"one", "two"};
    const auto first = StorageManager::WriteJsonToTimeStampFile("Analytics/Queue", batch);
    const fs::path folder = Persistent("Analytics/Queue");
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, (folder / "2024-03-05T14-07-09-0000.json").string());
    EXPECT_EQ(log.Count("Creating path: " + folder.string()), 1);
    EXPECT_EQ(Read(*first), R"(["one","two"])");

    EXPECT_EQ(StorageManager::WriteJsonToTimeStampFile("Analytics/Queue", batch),
              (folder / "2024-03-05T14-07-09-0001.json").string());
    // Numbers 0000 and 0001 are taken by the two writes above and 0002 to 0009 are planted here,
    // so the first free name is 0010, still four digits wide.
    for (int i = 2; i < 10; ++i) Write(folder / fmt::format("2024-03-05T14-07-09-{:04}.json", i), "[]");
    EXPECT_EQ(StorageManager::WriteJsonToTimeStampFile("Analytics/Queue", batch),
              (folder / "2024-03-05T14-07-09-0010.json").string());
    EXPECT_EQ(log.Count("Creating path: "), 1);

    EXPECT_EQ(StorageManager::GetTimeStampFileName(std::string(".json")), "2024-03-05T14:07:09.json");
    EXPECT_EQ(StorageManager::GetTimeStampFileName(std::nullopt), "2024-03-05T14:07:09");
}

TEST_F(StorageManagerTest, ListReadAndDeleteByNameOrByFullPath) {
    // Listing a folder that does not exist gives an empty list and must not create the folder as a
    // side effect.
    EXPECT_TRUE(StorageManager::ListFiles("Analytics/Queue").empty());
    EXPECT_FALSE(fs::exists(Persistent("Analytics")));

    ASSERT_TRUE(StorageManager::WriteJson("Analytics/Queue", "a.json", std::vector<std::string>{"x"}));
    ASSERT_TRUE(StorageManager::WriteJson("Analytics/Queue", "b.json", std::vector<std::string>{"y"}));
    // A subfolder sits beside the two files to show that the listing leaves folders out.
    fs::create_directories(Persistent("Analytics/Queue/sub"));
    const auto files = StorageManager::ListFiles("Analytics/Queue");
    ASSERT_EQ(files, (std::vector<std::string>{Persistent("Analytics/Queue/a.json").string(),
                                               Persistent("Analytics/Queue/b.json").string()}));

    // Full paths from the listing name the files themselves.
    EXPECT_EQ(StorageManager::ReadJson<std::vector<std::string>>("Analytics/Queue", files[0]),
              std::vector<std::string>{"x"});
    StorageManager::DeleteFile("Analytics/Queue", files[0]);
    StorageManager::DeleteFile("Analytics/Queue", "b.json");
    // Deleting a name that is not there counts as done: the error count below must stay zero.
    StorageManager::DeleteFile("Analytics/Queue", "never-there.json");
    EXPECT_TRUE(StorageManager::ListFiles("Analytics/Queue").empty());
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(StorageManagerTest, FailuresAreLoggedAndReportedAsValues) {
    Write(Persistent("Analytics/Queue/broken.json"), "[\"unterminated");
    EXPECT_EQ(StorageManager::ReadJson<std::vector<std::string>>("Analytics/Queue", "broken.json"), std::nullopt);
    EXPECT_EQ(StorageManager::ReadJson<std::vector<std::string>>("Analytics/Queue", "missing.json"), std::nullopt);
    // One error comes from the text that does not parse, the other from the absent file.
    EXPECT_EQ(log.ErrorCount(), 2);

    // An existing batch is never overwritten.
    Write(Persistent("Analytics/Queue/taken.json"), "[\"kept\"]");
    EXPECT_FALSE(StorageManager::WriteJson("Analytics/Queue", "taken.json", std::vector<std::string>{"new"}));
    EXPECT_EQ(Read(Persistent("Analytics/Queue/taken.json")), "[\"kept\"]");
    EXPECT_TRUE(log.Contains("Filename exists at path: " + Persistent("Analytics/Queue/taken.json").string() +
                             "; this should not happen"));
    EXPECT_TRUE(log.Contains(" when writing to disk. This is handled elsewhere thus not throwing here"));
}

}  // namespace
