#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "runtime/io/DataFolderLock.h"
#include "runtime/io/TempFolder.h"

namespace {

using Runtime::DataFolderLock;
using RuntimeTests::TempFolder;
namespace fs = std::filesystem;

// A second game on the same data folder is refused with a message that says what to do; the folder
// is free again once the first one lets go, however it ends.
TEST(DataFolderLockTest, OneProcessAtATimeHoldsADataFolder) {
    TempFolder folder;
    const fs::path data = folder / "persistent";
    std::optional<DataFolderLock> first;
    {
        auto acquired = DataFolderLock::TryAcquire(data);
        ASSERT_TRUE(acquired.Ok()) << acquired.Error().message;
        first.emplace(std::move(acquired).Value());
    }
    EXPECT_EQ(first->FilePath(), data / ".lock");
    EXPECT_TRUE(fs::is_directory(data)) << "the folder is made when missing";

    // Another process while this one holds it; the second attempt of this process, which opens the
    // file anew, is refused alike.
    const std::string previousStyle = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            const auto second = DataFolderLock::TryAcquire(data);
            std::_Exit(!second.Ok() && second.Error().code == std::errc::resource_unavailable_try_again ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    const auto refused = DataFolderLock::TryAcquire(data);
    ASSERT_FALSE(refused.Ok());
    EXPECT_EQ(refused.Error().code, std::errc::resource_unavailable_try_again);
    EXPECT_NE(refused.Error().message.find("Another instance of the game"), std::string::npos);
    EXPECT_NE(refused.Error().message.find(data.string()), std::string::npos);
    EXPECT_NE(refused.Error().message.find("--persistent-data="), std::string::npos);

    // Released with its holder.
    first.reset();
    {
        auto again = DataFolderLock::TryAcquire(data);
        ASSERT_TRUE(again.Ok()) << again.Error().message;
        DataFolderLock moved = std::move(again).Value();
        EXPECT_FALSE(DataFolderLock::TryAcquire(data).Ok()) << "a moved lock is still held";
    }

    // A holder that dies without a word releases it too.
    EXPECT_EXIT(
        {
            auto held = DataFolderLock::TryAcquire(data);
            std::_Exit(held.Ok() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, previousStyle);
    EXPECT_TRUE(DataFolderLock::TryAcquire(data).Ok());
}

TEST(DataFolderLockTest, AFolderThatCannotBeMadeIsAnotherFailure) {
    TempFolder folder;
    const fs::path blocked = folder.Write("blocker", "a file where the folder should be") / "persistent";
    const auto result = DataFolderLock::TryAcquire(blocked);
    ASSERT_FALSE(result.Ok());
    EXPECT_NE(result.Error().code, std::errc::resource_unavailable_try_again);
    EXPECT_NE(result.Error().message.find(blocked.string()), std::string::npos) << result.Error().message;
}

}  // namespace
