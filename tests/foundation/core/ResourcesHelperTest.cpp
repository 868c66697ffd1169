/*
 * Runs ResourcesHelper::LoadAsync against a temporary folder tree that stands in for the shipped
 * data. The fixture writes sample files, makes that tree the current DataFolders and afterwards
 * restores what was set before. A test starts a load, runs the frame loop until the task completes
 * and then reads the result. A missing file or a wrong kind gives null, while a path that leaves
 * the folder throws.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "foundation/core/ResourcesHelper.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/io/DataFolders.h"
#include "runtime/io/TempFolder.h"

namespace {

using Runtime::DataFolders;
using Tarnwick::ResourcesHelper;
using Tarnwick::ShippedResource;
using Tarnwick::TextResource;

// An asset kind of its own: JSON files only, and it notes where it was built.
struct ProbeAsset {
    std::string text;
    // Starts as true, so the check for false also fails if FromResource was never called. It is
    // atomic because the writer and the checking test are on different threads.
    static inline std::atomic<bool> builtOnMainThread{true};

    static std::shared_ptr<ProbeAsset> FromResource(const ShippedResource& resource) {
        builtOnMainThread = Runtime::FrameLoop::IsMainThread();
        // Returning null is how an asset kind declines a file, and the caller then sees a null
        // result.
        if (resource.file.extension() != ".json") return nullptr;
        return std::make_shared<ProbeAsset>(ProbeAsset{resource.ReadText()});
    }
};

class ResourcesHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        root.Write("streaming/GameData/TriggerData - Spades.csv", "name,eventName\n");
        root.Write("streaming/Themes/ThemeSystem.json", "{\"current\": \"Sallowmere\"}");
        root.Write("streaming/Fonts/Sans.ttf", "not a text");
        // There may be no current folders yet. In that case saved stays empty and TearDown clears
        // the setting instead of restoring one.
        if (DataFolders::HasCurrent()) saved = DataFolders::Current();
        DataFolders::SetCurrent(DataFolders(root / "persistent", root / "streaming", root / "temp"));
    }
    void TearDown() override {
        if (saved)
            DataFolders::SetCurrent(*saved);
        else
            DataFolders::ClearCurrent();
    }

    // A fatal assertion cannot be used in a function that returns a value, so a timeout is
    // recorded and Result() is read all the same.
    template <class T>
    std::shared_ptr<T> Load(const std::string& path) {
        auto task = ResourcesHelper::LoadAsync<T>(path);
        EXPECT_TRUE(loop.RunUntil([&] { return task.IsCompleted(); }, 2000)) << path;
        return task.Result();
    }

    RuntimeTests::TempFolder root;
    std::optional<DataFolders> saved;
    Runtime::FrameLoop loop;
};

TEST_F(ResourcesHelperTest, LoadsByPathWithoutExtensionAndGivesNoneForMissingOrOtherKinds) {
    const struct {
        const char* path;
        const char* text;  // null: no text resource there
    } cases[] = {
        {"GameData/TriggerData - Spades", "name,eventName\n"},
        {"Themes/ThemeSystem", "{\"current\": \"Sallowmere\"}"},
        {"GameData/TriggerData - Generic", nullptr},
        {"Fonts/Sans.ttf", nullptr},  // found by its full name, but not a text
        {"Themes", nullptr},          // a folder
    };
    for (const auto& c : cases) {
        const auto resource = Load<TextResource>(c.path);
        if (c.text == nullptr) {
            EXPECT_EQ(resource, nullptr) << c.path;
        } else {
            // Fatal here, because the next line dereferences the pointer.
            ASSERT_NE(resource, nullptr) << c.path;
            EXPECT_EQ(resource->Text(), c.text) << c.path;
        }
    }
}

TEST_F(ResourcesHelperTest, TheAssetIsBuiltOnAWorkerAndAnotherKindIsNone) {
    auto task = ResourcesHelper::LoadAsync<ProbeAsset>("Themes/ThemeSystem");
    EXPECT_FALSE(task.IsCompleted()) << "the main thread does not read the file";
    ASSERT_TRUE(loop.RunUntil([&] { return task.IsCompleted(); }, 2000));
    ASSERT_NE(task.Result(), nullptr);
    EXPECT_EQ(task.Result()->text, "{\"current\": \"Sallowmere\"}");
    EXPECT_FALSE(ProbeAsset::builtOnMainThread);

    EXPECT_EQ(Load<ProbeAsset>("GameData/TriggerData - Spades"), nullptr) << "a table is not a ProbeAsset";
}

TEST_F(ResourcesHelperTest, APathOutOfTheShippedFolderIsABrokenName) {
    // The file really exists one level above the streaming folder, so the failure below comes from
    // the path and not from a missing file, which would give null.
    root.Write("secret.csv", "outside");
    auto task = ResourcesHelper::LoadAsync<TextResource>("../secret");
    ASSERT_TRUE(loop.RunUntil([&] { return task.IsCompleted(); }, 2000));
    // The error travels inside the task: LoadAsync returned normally, and the exception appears
    // when the result is read.
    EXPECT_THROW(task.Result(), std::invalid_argument);
}

}  // namespace
