#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/launch/LaunchScenes.h"
#include "content/ftue/FtueOptInPopup.h"
#include "content/ftue/FtueService.h"
#include "foundation/startup/LoadingPerformanceReporter.h"
#include "foundation/startup/LoadingService.h"
#include "runtime/core/Time.h"
#include "runtime/store/KeyValueStore.h"
#include "ui/popups/PopupManager.h"
#include "tests/app/launch/LaunchWorld.h"
#include "tests/runtime/core/LogCapture.h"

namespace {

using AppTests::LaunchWorld;
using Tarnwick::LoadingSequence::LoadingPerformanceReporter;
using Tarnwick::LoadingSequence::LoadingService;
using Tarnwick::SceneManagement::Loading::LaunchScenes;

bool OptInQuestionShown() {
    auto* popups = Tarnwick::Spades::PopupManager::Resolve();
    if (!popups) return false;
    for (const auto& popup : popups->CurrentOpenPopups())
        if (dynamic_cast<Tarnwick::Spades::FtueOptInPopup*>(popup.Get())) return true;
    return false;
}

// The frames after which a group of the start-up still had a member waiting, from a whole launch.
std::vector<std::int64_t> FramesInsideGroups() {
    std::set<std::int64_t> frames;
    LaunchWorld world;
    world.Start();
    for (int frame = 0; frame < 2000 && !world.GameScene(); ++frame) {
        world.Step();
        auto reporter = std::dynamic_pointer_cast<LoadingPerformanceReporter>(LoadingService::CallbackHandler());
        if (!reporter) continue;
        for (const auto& record : reporter->Records())
            if (record.Name == "Parallel Group" && record.DurationFrames >= 1) frames.insert(record.StartFrame);
    }
    EXPECT_TRUE(world.GameScene()) << "the launch never reached the game scene";
    return {frames.begin(), frames.end()};
}

// Closing the game in the middle of its start-up, while a group of steps waits for one of its
// members: the launch ends with the game, quietly.
TEST(LaunchClosed, ClosingTheGameWhileAGroupOfStepsWaitsEndsTheLaunchQuietly) {
    const std::vector<std::int64_t> inside = FramesInsideGroups();
    ASSERT_GE(inside.size(), 2u);
    // The first and the last of them, and one between.
    for (const std::int64_t closeAfter : {inside.front(), inside[inside.size() / 2], inside.back()}) {
        SCOPED_TRACE("closed after frame " + std::to_string(closeAfter));
        // Outlives the world: what its frame loop says as it goes is heard too.
        RuntimeTest::LogCapture afterClose;
        std::vector<std::string> errors;
        {
            LaunchWorld world;
            world.Start();
            while (world.loop.GetTime().FrameCount() < closeAfter) world.Step();
            ASSERT_FALSE(world.GameScene());
            // The game closes: its scenes go first, then the frame loop with every wait still on it.
            world.loop.Scenes().DestroyAll();
            errors = world.errors;
        }
        EXPECT_EQ(errors, std::vector<std::string>{});
        EXPECT_EQ(afterClose.Errors(), std::vector<std::string>{});
    }
}

// The window is closed while a new player's first question is still up. The game goes down as the
// program ends it: the popup's close callbacks run while the store is there, what they write is
// committed, and only then does the store go. Nothing is logged as an error.
TEST(LaunchClosed, ClosingTheGameWhileTheFirstQuestionIsUpWritesAndCommitsQuietly) {
    RuntimeTest::LogCapture afterClose;
    std::vector<std::string> errors;
    {
        LaunchWorld world;
        world.KeepTheFirstGameGuide();
        world.Start();
        ASSERT_GT(world.RunUntilLaunched(20000), 0);
        for (int frame = 0; frame < 2000 && !OptInQuestionShown(); ++frame) world.Step();
        ASSERT_TRUE(OptInQuestionShown());
        auto store = world.store;
        store->DeleteKey(std::string(Tarnwick::FtueService::OnboardingDeclinedPrefsKey));

        EXPECT_TRUE(LaunchScenes::Close(world.loop));
        // The unanswered question counts as the skip it was taken for when it was asked.
        EXPECT_EQ(store->GetInt(std::string(Tarnwick::FtueService::OnboardingDeclinedPrefsKey), -1), 1);
        auto kept = Runtime::KeyValueStore::SetShared(nullptr);
        errors = world.errors;
        Runtime::KeyValueStore::SetShared(kept);
    }
    EXPECT_EQ(errors, std::vector<std::string>{});
    EXPECT_EQ(afterClose.Errors(), std::vector<std::string>{});
}

}  // namespace
