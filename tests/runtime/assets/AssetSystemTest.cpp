#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "runtime/assets/AssetSystem.h"
#include "runtime/assets/DataAsset.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/io/DataFolders.h"

namespace {

using namespace Runtime;

TEST(AssetSystem, AFileLoadCompletesOnTheMainThreadOrWithinASynchronousWait) {
    FrameLoop loop;
    auto root = std::filesystem::temp_directory_path() / "asset-system-test";
    std::filesystem::create_directories(root / "streaming" / "Config");
    std::ofstream(root / "streaming" / "Config" / "A.json") << R"({"a": 1})";
    DataFolders::SetCurrent(DataFolders(root / "p", root / "streaming", root / "t"));
    AssetSystem system;
    ASSERT_TRUE(system.AddLocation({"00000000-0000-4000-8000-000000000001", "A", AssetKind::DataAsset, "Config/A", {}, {}, "test"}));
    EXPECT_FALSE(system.AddLocation({"00000000-0000-4000-8000-000000000001", "B", AssetKind::DataAsset, "Config/B", {}, {}, "test"}));

    auto waited = system.LoadAssetAsync("00000000-0000-4000-8000-000000000001");
    EXPECT_FALSE(waited.IsDone());
    int completions = 0;
    waited.OnCompleted([&](const AsyncOperationHandle&) { ++completions; });
    waited.WaitForCompletion();
    EXPECT_EQ(completions, 1);
    ASSERT_EQ(waited.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ((*waited.ResultAs<std::shared_ptr<const DataAsset>>())->document["a"], 1);

    auto polled = system.LoadAssetAsync("00000000-0000-4000-8000-000000000001");
    auto chained = AsyncOperationHandle::CreateChain(polled, typeid(int), [](const AsyncOperationHandle& done) {
        return AsyncOperationHandle::CreateCompleted(done.IsDone() ? 7 : 0);
    });
    auto task = chained.GetTask();
    EXPECT_TRUE(loop.RunUntil([&] { return task.IsCompleted(); }, 200));
    EXPECT_EQ(chained.ResultAs<int>(), 7);
    loop.RunFrames(2);
    EXPECT_EQ(completions, 1) << "the queued main-thread part of the waited load did nothing more";

    auto unknown = system.LoadAssetAsync("00000000-0000-4000-8000-00000000ffff");
    EXPECT_EQ(unknown.Status(), AsyncOperationStatus::Failed);
    EXPECT_NE(unknown.Error().find("00000000-0000-4000-8000-00000000ffff"), std::string::npos);
    DataFolders::ClearCurrent();
    std::filesystem::remove_all(root);
}

}  // namespace
