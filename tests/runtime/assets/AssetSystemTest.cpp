/*
 * Checks asynchronous loading of data files and scenes by id, and what becomes of the operations
 * when the frame loop ends. A location added to the asset system ties an id to a file or a scene
 * name; loading it returns a handle that completes through the running loop or inside a blocking
 * wait. Chains and awaiting coroutines hang on such a handle, so they follow its fate. The loop
 * has to exist before a load starts, and file loads also need the current data folders, which are
 * set per test and cleared at its end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "runtime/assets/AssetSystem.h"
#include "runtime/assets/DataAsset.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/io/DataFolders.h"
#include "runtime/io/TempFolder.h"

namespace {

using namespace Runtime;

TEST(AssetSystem, AFileLoadCompletesOnTheMainThreadOrWithinASynchronousWait) {
    FrameLoop loop;
    const RuntimeTests::TempFolder folder;
    const auto& root = folder.Path();
    std::filesystem::create_directories(root / "streaming" / "Config");
    // The location names "Config/A" without an extension; the load finds this file under the
    // streaming folder.
    std::ofstream(root / "streaming" / "Config" / "A.json") << R"({"a": 1})";
    DataFolders::SetCurrent(DataFolders(root / "p", root / "streaming", root / "t"));
    AssetSystem system;
    ASSERT_TRUE(system.AddLocation({"00000000-0000-4000-8000-000000000001", "A", AssetKind::DataAsset, "Config/A", {}, {}, "test"}));
    // Refused because the id is already taken, although the name and path differ.
    EXPECT_FALSE(system.AddLocation({"00000000-0000-4000-8000-000000000001", "B", AssetKind::DataAsset, "Config/B", {}, {}, "test"}));

    auto waited = system.LoadAssetAsync("00000000-0000-4000-8000-000000000001");
    EXPECT_FALSE(waited.IsDone());
    int completions = 0;
    waited.OnCompleted([&](const AsyncOperationHandle&) { ++completions; });
    // No frame is run here: the wait itself finishes the load and calls the completion callback
    // before it returns.
    waited.WaitForCompletion();
    EXPECT_EQ(completions, 1);
    ASSERT_EQ(waited.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ((*waited.ResultAs<std::shared_ptr<const DataAsset>>())->document["a"], 1);

    auto polled = system.LoadAssetAsync("00000000-0000-4000-8000-000000000001");
    // The chained operation finishes with the result of the one its callback returns. The callback
    // yields 7 only if the first load is already done when it runs, so the 7 checked below proves
    // the order.
    auto chained = AsyncOperationHandle::CreateChain(polled, typeid(int), [](const AsyncOperationHandle& done) {
        return AsyncOperationHandle::CreateCompleted(done.IsDone() ? 7 : 0);
    });
    auto task = chained.GetTask();
    EXPECT_TRUE(loop.RunUntil([&] { return task.IsCompleted(); }, 200));
    EXPECT_EQ(chained.ResultAs<int>(), 7);
    // Gives work still queued from the waited load a chance to run, which must not call the
    // completion callback a second time.
    loop.RunFrames(2);
    EXPECT_EQ(completions, 1) << "the queued main-thread part of the waited load did nothing more";

    // An unknown id does not throw. The handle comes back already failed, with the id in its
    // error, and no frame is needed.
    auto unknown = system.LoadAssetAsync("00000000-0000-4000-8000-00000000ffff");
    EXPECT_EQ(unknown.Status(), AsyncOperationStatus::Failed);
    EXPECT_NE(unknown.Error().find("00000000-0000-4000-8000-00000000ffff"), std::string::npos);
    DataFolders::ClearCurrent();
}

}  // namespace

namespace {

using namespace Runtime;

// Registers two scene locations but no scenes. Each test registers "Lobby" with its own loop,
// while "Nowhere" is never registered, so its id is found and the load fails only when the scene
// itself is sought.
struct SceneLocations : ::testing::Test {
    AssetSystem system;
    const std::string lobby = "00000000-0000-4000-8000-000000000011";
    const std::string nowhere = "00000000-0000-4000-8000-000000000012";
    SceneLocations() {
        system.AddLocation({lobby, "Scenes.Lobby", AssetKind::Scene, "Lobby", {}, {}, "test"});
        system.AddLocation({nowhere, "Scenes.Nowhere", AssetKind::Scene, "Nowhere", {}, {}, "test"});
    }
};

TEST_F(SceneLocations, ASceneLoadBuildsTheRegisteredSceneAtTheNextFrameAndUnloadsIt) {
    FrameLoop loop;
    // Loaded beforehand to show that the default load leaves other scenes in place and that a
    // Single load later removes them.
    Scene& first = loop.Scenes().CreateScene("First");
    loop.Scenes().RegisterScene("Lobby", [](Scene& scene) { scene.CreateGameObject("LobbyRoot"); });

    auto load = system.LoadAssetAsync(lobby);  // a scene location loads as a scene by either call
    EXPECT_FALSE(load.IsDone());
    EXPECT_EQ(loop.Scenes().FindScene("Lobby"), nullptr);
    // The scene is built during this frame; before it the handle is pending and the scene can't be
    // found by name.
    loop.RunFrames(1);
    ASSERT_EQ(load.Status(), AsyncOperationStatus::Succeeded) << load.Error();
    auto instance = *load.ResultAs<SceneInstance>();
    EXPECT_EQ(instance.scene, loop.Scenes().FindScene("Lobby"));
    EXPECT_EQ(loop.Scenes().ActiveScene(), instance.scene);
    EXPECT_EQ(instance.scene->RootCount(), 1u);
    EXPECT_TRUE(first.IsLoaded()) << "additive";

    // Unloading finishes within the call and makes the load's own handle invalid, so unloading
    // through that handle again fails.
    auto unload = system.UnloadSceneAsync(load);
    EXPECT_EQ(unload.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_FALSE(load.IsValid());
    EXPECT_EQ(loop.Scenes().FindScene("Lobby"), nullptr);
    EXPECT_EQ(system.UnloadSceneAsync(load).Status(), AsyncOperationStatus::Failed);

    // Single mode leaves the new scene as the only one loaded. "First" is gone after this, so its
    // reference must not be used any more.
    auto single = system.LoadSceneAsync(lobby, LoadSceneMode::Single, false);
    single.WaitForCompletion();
    ASSERT_EQ(single.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(loop.Scenes().LoadedScenes(), std::vector<Scene*>{single.ResultAs<SceneInstance>()->scene});

    auto missing = system.LoadSceneAsync(nowhere);
    missing.WaitForCompletion();
    EXPECT_EQ(missing.Status(), AsyncOperationStatus::Failed);
    EXPECT_NE(missing.Error().find("Nowhere"), std::string::npos) << missing.Error();
}

// A load still in flight when its loop goes is released with the operations chained on it (which
// would otherwise keep it alive: the leak checker sees that), and so are loaded scenes.
TEST_F(SceneLocations, TheEndOfTheLoopReleasesItsPendingLoadsAndScenes) {
    const RuntimeTests::TempFolder folder;
    const auto& root = folder.Path();
    std::filesystem::create_directories(root / "streaming" / "Config");
    std::ofstream(root / "streaming" / "Config" / "A.json") << "{}";
    DataFolders::SetCurrent(DataFolders(root / "p", root / "streaming", root / "t"));
    const std::string data = "00000000-0000-4000-8000-000000000013";
    system.AddLocation({data, "A", AssetKind::DataAsset, "Config/A", {}, {}, "test"});

    // Declared outside the block so that they outlive the loop and can be examined after it has
    // gone.
    AsyncOperationHandle pending, chained, scene;
    bool chainRan = false;
    {
        FrameLoop loop;
        loop.Scenes().RegisterScene("Lobby", [](Scene&) {});
        scene = system.LoadSceneAsync(lobby);
        loop.RunFrames(1);
        ASSERT_EQ(scene.Status(), AsyncOperationStatus::Succeeded);
        // No frame runs between this load and the end of the block, so it is still in flight when
        // the loop is destroyed. The scene, by contrast, is already loaded, which covers both
        // states.
        pending = system.LoadAssetAsync(data);
        chained = AsyncOperationHandle::CreateChain(pending, typeid(int), [&](const AsyncOperationHandle&) {
            chainRan = true;
            return AsyncOperationHandle::CreateCompleted(1);
        });
    }
    EXPECT_FALSE(pending.IsValid());
    EXPECT_FALSE(scene.IsValid()) << "its scene went with the loop";
    // The chain is neither completed nor failed: its callback is dropped without running.
    EXPECT_FALSE(chained.IsDone());
    EXPECT_FALSE(chainRan);
    DataFolders::ClearCurrent();
}

// Whoever awaits a chain whose load goes with the loop is let go, not left waiting: its frame (and all
// it holds, the chain among it) is destroyed, which the leak checker would otherwise report.
Runtime::Task<> AwaitChain(AsyncOperationHandle chain, std::shared_ptr<int> held) {
    // Both parameters are taken by value and so live in the coroutine's frame. That makes the use
    // count of held a measure of whether the frame still exists.
    auto waiting = chain.GetTask();
    co_await waiting;
    // Reached only if the wait ends normally, so a count still at 0 shows that the coroutine was
    // never resumed.
    ++*held;
}

TEST_F(SceneLocations, WhoeverAwaitsAChainOfALoadThatGoesWithTheLoopIsLetGo) {
    const RuntimeTests::TempFolder folder;
    const auto& root = folder.Path();
    std::filesystem::create_directories(root / "streaming" / "Config");
    std::ofstream(root / "streaming" / "Config" / "A.json") << "{}";
    DataFolders::SetCurrent(DataFolders(root / "p", root / "streaming", root / "t"));
    const std::string data = "00000000-0000-4000-8000-000000000014";
    system.AddLocation({data, "A", AssetKind::DataAsset, "Config/A", {}, {}, "test"});

    auto held = std::make_shared<int>(0);
    {
        FrameLoop loop;
        auto pending = system.LoadAssetAsync(data);
        auto chained = AsyncOperationHandle::CreateChain(pending, typeid(int), [](const AsyncOperationHandle&) {
            return AsyncOperationHandle::CreateCompleted(1);
        });
        // Moving the handle leaves the coroutine's frame as its holder here, and Forget gives up
        // the task, so nothing in the test keeps the frame alive. The shared integer now has two
        // owners, the test and the frame.
        AwaitChain(std::move(chained), held).Forget();
        EXPECT_EQ(held.use_count(), 2) << "the awaiting frame holds it while it waits";
    }
    EXPECT_EQ(held.use_count(), 1) << "the awaiting frame is gone with the load it waited for";
    EXPECT_EQ(*held, 0) << "and it was never resumed";
    DataFolders::ClearCurrent();
}

}  // namespace
