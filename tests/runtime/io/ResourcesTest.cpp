/*
 * Checks the lookup and loading of text resources named by a path relative to the streaming
 * folder, usually without an extension. The fixture fills a temporary streaming folder and makes
 * it the process-wide current one, which the loading calls then read. An absent resource is an
 * ordinary failure, while a path that leaves the folder is refused with a different exception
 * type.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "runtime/io/DataFolders.h"
#include "runtime/io/Resources.h"
#include "runtime/io/TempFolder.h"

namespace {

using Runtime::DataFolders;
using Runtime::IoException;
using Runtime::Resources;
using RuntimeTests::TempFolder;
namespace fs = std::filesystem;

class ResourcesTest : public testing::Test {
protected:
    // Besides plain files this sets up the awkward ones: two files that differ only in extension,
    // a name with a dot in it, a folder called Folder.csv, and secret.csv one level above the
    // streaming folder.
    void SetUp() override {
        root.Write("streaming/GameData/TriggerData - Spades.csv", "csv");
        root.Write("streaming/Themes/Default.json", "json");
        root.Write("streaming/Texts/Readme.txt", "txt");
        root.Write("streaming/Raw/blob", "raw");
        root.Write("streaming/Order/Both.csv", "csv wins");
        root.Write("streaming/Order/Both.json", "json loses");
        root.Write("streaming/Themes/Theme 1.2.json", "dotted");
        root.Write("streaming/Themes/Named.json", "full name");
        fs::create_directories(root / "streaming/Folder.csv");
        root.Write("secret.csv", "outside");
        // The earlier value has to be copied before SetCurrent replaces it; TearDown puts it back,
        // or clears the current value if there was none.
        if (DataFolders::HasCurrent()) saved = DataFolders::Current();
        DataFolders::SetCurrent(DataFolders(root / "persistent", streaming, root / "temp"));
    }
    void TearDown() override {
        if (saved) {
            DataFolders::SetCurrent(*saved);
        } else {
            DataFolders::ClearCurrent();
        }
    }

    // Must stay declared before streaming, whose initialiser uses it: members are initialised in
    // declaration order.
    TempFolder root;
    fs::path streaming = root / "streaming";
    std::optional<DataFolders> saved;
};

TEST_F(ResourcesTest, FindsTheFileByTryingTheExtensionsInOrder) {
    struct Case {
        const char* path;
        const char* text;
    };
    // Theme 1.2 checks that .2 is not taken for an extension: replacing it would look for Theme
    // 1.json.
    const Case cases[] = {
        {"GameData/TriggerData - Spades", "csv"},
        {"Themes/Default", "json"},
        {"Texts/Readme", "txt"},
        {"Raw/blob", "raw"},
        {"Order/Both", "csv wins"},
        {"Themes/Theme 1.2", "dotted"},
        {"Themes/Named.json", "full name"},
        {"./Themes/Default", "json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Resources::LoadText(c.path), c.text);
    }
    EXPECT_EQ(Resources::Find("GameData/TriggerData - Spades"), streaming / "GameData/TriggerData - Spades.csv");
    EXPECT_EQ(Resources::LoadText(streaming / "Themes", "Default"), "json");
}

TEST_F(ResourcesTest, MissingResourcesAreNotFoundErrorsNamingThePath) {
    // Folder matches only the folder Folder.csv, and GameData is itself a folder; neither counts
    // as a resource.
    for (const char* path : {"GameData/Nothing", "Folder", "GameData"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(Resources::Find(path), std::nullopt);
        const auto result = Resources::TryLoadText(path);
        ASSERT_FALSE(result.Ok());
        EXPECT_EQ(result.Error().code, std::errc::no_such_file_or_directory);
        EXPECT_NE(result.Error().message.find("not found"), std::string::npos);
        EXPECT_NE(result.Error().message.find(path), std::string::npos);
        EXPECT_THROW(Resources::LoadText(path), IoException);
    }
}

TEST_F(ResourcesTest, PathsThatLeaveTheStreamingFolderAreRefused) {
    // Written without .csv, because the lookup adds extensions: if absolute paths were let
    // through, this one would find the real secret.csv.
    const std::string outside = (root / "secret").string();
    // The second path climbs from GameData to the streaming folder and then out of it. The last
    // has its length given, 4 + 1 + 4 = 9, or it would end at the zero byte as plain Game.
    for (const std::string& path : {std::string("../secret"), std::string("GameData/../../secret"),
                                    std::string(".."), outside, std::string("/etc/passwd"), std::string(""),
                                    std::string("Game\0Data", 9)}) {
        SCOPED_TRACE(path);
        EXPECT_THROW(Resources::Find(path), std::invalid_argument);
        // Even the Try form throws here instead of returning a failed result.
        EXPECT_THROW(Resources::TryLoadText(path), std::invalid_argument);
        EXPECT_THROW(Resources::LoadText(path), std::invalid_argument);
    }
}

TEST_F(ResourcesTest, NeedsTheDataFoldersToBeSet) {
    DataFolders::ClearCurrent();
    // The file exists, so the exception can only come from the cleared current folders.
    EXPECT_THROW(Resources::LoadText("GameData/TriggerData - Spades"), std::logic_error);
}

}  // namespace
