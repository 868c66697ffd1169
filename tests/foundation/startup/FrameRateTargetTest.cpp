/*
 * Drives a frame-rate manager that lowers its target when the measured rate falls short, and a
 * component that issues a graphics-plugin event every so many frames. Most manager tests feed
 * frame times straight into OnFrame, so results depend on numbers and not on real time. The others
 * let the frame loop call the components. The application's target, the current system information
 * and the plugin's event count are reached through static calls, so the fixtures set them up
 * before a test and put the target and system information back afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/core/ProcessState.h"
#include "foundation/platform/ApplicationFrameRate.h"
#include "foundation/platform/GfxPluginForcedGlFinish.h"
#include "foundation/startup/ForcedGlFinish.h"
#include "foundation/startup/FramerateTargetManager.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/platform/SystemInformation.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/SceneManager.h"
#include "tests/runtime/core/LogCapture.h"

namespace {

using Tarnwick::ApplicationFrameRate;
using Tarnwick::Plugins::ForcedGlFinish;
using Tarnwick::Plugins::GfxPluginForcedGlFinish;
using Tarnwick::Spades::FramerateTargetManager;

// The target is static and outlives a test, so it is set to the platform default on the way in and
// again on the way out. Without that, a test that ends at 20 would change what the next one starts
// from.
class FrameRateTargetTest : public testing::Test {
protected:
    FrameRateTargetTest() {
        ApplicationFrameRate::SetTarget(ApplicationFrameRate::PlatformDefault);
        loop.Scenes().CreateScene("Launch");
    }
    ~FrameRateTargetTest() override { ApplicationFrameRate::SetTarget(ApplicationFrameRate::PlatformDefault); }

    FramerateTargetManager& CreateManager() {
        return Runtime::GameObject::Create("FramerateTargetManager").AddComponent<FramerateTargetManager>();
    }

    // Members are destroyed in reverse order, so the log capture outlives the loop and is still
    // there while the loop is torn down.
    RuntimeTest::LogCapture log;
    Runtime::FrameLoop loop;
};

// A device that renders `frames` frames of `seconds` each.
struct Segment {
    float seconds;
    int frames;
};

struct AdaptiveCase {
    std::string name;
    std::vector<Segment> series;
    int expectedTarget;
    // Failures still held against the target at the end. A switch starts the count again, so four
    // failures at 60 leave 0, not 4.
    int expectedFailCount;
};

TEST_F(FrameRateTargetTest, TheAdaptiveTargetStepsDownFromSixtyToThirtyToTwentyAndNeverBelow) {
    // A rate passes when 1.1 times it reaches the target. At 25 the product is 27.5, which misses
    // both 60 and 30: four failures of 120 frames each use 480 frames per step, so 960 frames end
    // at 20. In the last case six failures occur in all, but the good stretch cancels the first
    // three, so the count ends at 3 and the target stays 60.
    const std::vector<AdaptiveCase> cases{
        {"steady 60 keeps 60", {{1 / 60.0f, 3000}}, 60, 0},
        // 55 × 1.1 = 60.5 is within the tolerance of 60.
        {"55 is within the tolerance", {{1 / 55.0f, 3000}}, 60, 0},
        // 50 × 1.1 = 55 < 60: every 120 frames one failure; the fourth switches.
        {"three failures do not switch yet", {{1 / 50.0f, 360}}, 60, 3},
        {"the fourth failure switches to 30", {{1 / 50.0f, 480}}, 30, 0},
        {"50 passes at 30 and stays there", {{1 / 50.0f, 3000}}, 30, 0},
        {"25 steps on down to 20", {{1 / 25.0f, 960}}, 20, 0},
        {"at the last target nothing counts as a failure", {{1 / 10.0f, 5000}}, 20, 0},
        // Recovery: one failure forgiven at each multiple of 120 counted good frames.
        // After the third failure: 60 warm-up frames, then good ones counted 120, 240, 360.
        {"good frames forgive some failures", {{1 / 50.0f, 360}, {1 / 60.0f, 360}}, 60, 1},
        {"good frames forgive all failures", {{1 / 50.0f, 360}, {1 / 60.0f, 420}}, 60, 0},
        {"forgiven failures do not count towards a switch", {{1 / 50.0f, 360}, {1 / 60.0f, 420}, {1 / 50.0f, 360}},
         60, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& manager = CreateManager();
        // Zero selects the adaptive mode, which starts at the highest target. As the preceding
        // case may have ended at 20 or 30, the check for 60 also shows that a new manager sets the
        // target itself.
        manager.ApplyTargetSetting(0);
        ASSERT_TRUE(manager.IsAdaptive());
        EXPECT_EQ(ApplicationFrameRate::Target(), 60);
        for (const auto& segment : c.series)
            for (int i = 0; i < segment.frames; ++i) manager.OnFrame(segment.seconds);
        EXPECT_EQ(manager.CurrentTarget(), c.expectedTarget);
        EXPECT_EQ(ApplicationFrameRate::Target(), c.expectedTarget);
        EXPECT_EQ(manager.FailCount(), c.expectedFailCount);
        // The cases share one loop, so the old manager is destroyed and a frame is run before the
        // next case creates its own.
        Runtime::Destroy(manager.GetGameObject());
        loop.RunFrame();
    }
    // The log spans all the cases, so these messages may come from different ones.
    EXPECT_TRUE(log.Contains("Switching target from: 60 to 30"));
    EXPECT_TRUE(log.Contains("Switching target from: 30 to 20"));
    EXPECT_TRUE(log.Contains("Optimal Frame rates: 60, 30, 20"));
}

TEST_F(FrameRateTargetTest, ASpikeIsNeitherCountedNorAveragedAndWarmUpFramesAreIgnored) {
    auto& manager = CreateManager();
    for (int i = 0; i < 60; ++i) manager.OnFrame(1.0f);  // warm-up: whatever the frames take
    // The counter starts at -60 and climbs through the warm-up, so 60 frames bring it to 0 and the
    // next one is the first to be measured.
    EXPECT_EQ(manager.FrameCount(), 0);
    EXPECT_EQ(manager.MeasuredFrameTime(), 0.0f);
    for (int i = 0; i < 10; ++i) manager.OnFrame(0.02f);
    EXPECT_EQ(manager.FrameCount(), 10);
    EXPECT_NEAR(manager.MeasuredFrameTime(), 0.02f, 1e-6);
    manager.OnFrame(0.07f);  // more than three times the average
    EXPECT_EQ(manager.FrameCount(), 10);
    EXPECT_NEAR(manager.MeasuredFrameTime(), 0.02f, 1e-6);
    // The spike limit here is 3 × 0.02 = 0.06, so 0.05 is accepted. The average becomes 0.25 / 11,
    // about 0.0227.
    manager.OnFrame(0.05f);  // slow, but not a spike: averaged over the 11 frames
    EXPECT_EQ(manager.FrameCount(), 11);
    EXPECT_NEAR(manager.MeasuredFrameTime(), (0.05f + 0.02f * 10) / 11, 1e-6);
    manager.ResetFrameCount();
    EXPECT_EQ(manager.FrameCount(), -60);
}

TEST_F(FrameRateTargetTest, APositiveRemoteRateIsFixedAndTheManagerRemovesItself) {
    auto& manager = CreateManager();
    // Taken beforehand because applying a fixed rate destroys the manager component. Only the
    // component goes; its object stays alive.
    Runtime::GameObject& object = manager.GetGameObject();
    manager.ApplyTargetSetting(30);
    EXPECT_EQ(ApplicationFrameRate::Target(), 30);
    EXPECT_TRUE(manager.IsDestroyed());
    EXPECT_FALSE(object.IsDestroyed());
    EXPECT_FALSE(log.Contains("Optimal Frame rates"));
}

TEST_F(FrameRateTargetTest, TheManagerMeasuresInUpdateBeforeRemoteConfigurationIsReady) {
    auto& manager = CreateManager();
    // Seventy frames get past the 60 of warm-up. No setting has been applied, so measuring must
    // neither turn on the adaptive mode nor touch the target.
    loop.RunFrames(70);
    EXPECT_GT(manager.FrameCount(), 0);
    EXPECT_FALSE(manager.IsAdaptive());
    EXPECT_EQ(ApplicationFrameRate::Target(), ApplicationFrameRate::PlatformDefault);
}

TEST(ForcedGlFinishThreshold, TheThresholdPicksTheFramesAndZeroMeansNever) {
    struct Case {
        std::int64_t frame;
        int threshold;
        bool issue;
    };
    // A positive threshold picks its multiples, so 1000 takes frames 1000 and 2000 but not 999.
    // Both 1 and -1 take any frame, and 0 takes none, even frame 1000.
    const std::vector<Case> cases{{1000, 1000, true}, {999, 1000, false}, {2000, 1000, true}, {1, 1, true},
                                  {7, 1, true},       {1, -1, true},      {7, -1, true},      {1, 0, false},
                                  {1000, 0, false}};
    for (const auto& c : cases)
        EXPECT_EQ(ForcedGlFinish::ShouldIssue(c.frame, c.threshold), c.issue)
            << "frame " << c.frame << " threshold " << c.threshold;
}

class ForcedGlFinishTest : public FrameRateTargetTest {
protected:
    ForcedGlFinishTest() { Tarnwick::ProcessState::ResetForTests(); }
    // Runs before the base class members are destroyed, so the former system information is back
    // while the loop still exists.
    ~ForcedGlFinishTest() override { Runtime::SystemInformation::SetCurrent(previous); }

    // Call this before adding the component, which decides at creation whether to stay. Call it
    // once per test: a second call would store the first fake as the one to restore.
    void RunOn(Runtime::RuntimePlatform platform) {
        Runtime::SystemFacts facts;
        facts.platform = platform;
        previous = Runtime::SystemInformation::SetCurrent(std::make_shared<Runtime::LocalSystemInformation>(facts));
    }

    std::shared_ptr<Runtime::ISystemInformation> previous;
};

TEST_F(ForcedGlFinishTest, OnTheDesktopTheObjectRemovesItselfAtCreation) {
    RunOn(Runtime::RuntimePlatform::LinuxPlayer);
    auto& object = Runtime::GameObject::Create("ForcedGlFinish");
    object.AddComponent<ForcedGlFinish>();
    // Here the whole object goes, unlike the frame-rate manager, which removes only its component.
    EXPECT_TRUE(object.IsDestroyed());
    loop.RunFrames(3);
    EXPECT_EQ(GfxPluginForcedGlFinish::ReceivedEvents(), 0);
}

TEST_F(ForcedGlFinishTest, OnAndroidTheEventGoesOutEveryThresholdFramesAcrossSceneLoads) {
    RunOn(Runtime::RuntimePlatform::Android);
    Runtime::Scene& game = loop.Scenes().CreateScene("GameScene");
    // Makes the object start out in GameScene, so that unloading this scene puts its survival to
    // the test.
    loop.Scenes().SetActiveScene(game);
    auto& object = Runtime::GameObject::Create("ForcedGlFinish");
    auto& finish = object.AddComponent<ForcedGlFinish>();
    finish.SetThreshold(3);
    loop.Scenes().UnloadScene(game);
    loop.RunFrames(10);
    ASSERT_FALSE(object.IsDestroyed());
    EXPECT_EQ(finish.IssuedEvents(), 3);  // frames 3, 6 and 9 of its own count
    EXPECT_EQ(GfxPluginForcedGlFinish::ReceivedEvents(), 3);
    // Ten more frames would otherwise reach counts 12, 15 and 18 and add three events.
    finish.SetThreshold(ForcedGlFinish::Never);
    loop.RunFrames(10);
    EXPECT_EQ(finish.IssuedEvents(), 3);
}

}  // namespace
