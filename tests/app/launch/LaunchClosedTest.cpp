#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/startup/LoadingPerformanceReporter.h"
#include "foundation/startup/LoadingService.h"
#include "runtime/core/Time.h"
#include "tests/app/launch/LaunchWorld.h"
#include "tests/runtime/core/LogCapture.h"

namespace {

using AppTests::LaunchWorld;
using Tarnwick::LoadingSequence::LoadingPerformanceReporter;
using Tarnwick::LoadingSequence::LoadingService;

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

}  // namespace
