/*
 * Checks how play time is counted, banked and stored. Time passes by running frames of the loop at
 * 60 to the second, and the tracker is driven through focus, pause and enable changes or given a
 * game time directly. The banked total lives in static state and in the shared key-value store, so
 * the fixture swaps in a memory store of its own and resets the process state before and after
 * each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "foundation/core/PrefsManager.h"
#include "foundation/core/ProcessState.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/ManualClock.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"
#include "table/model/ActiveGameTimeTracker.h"

namespace ActiveGameTimeTests {
namespace {

using Tarnwick::PrefsManager;
using Tarnwick::Spades::ActiveGameTimeTracker;

constexpr float Frame = 1.0f / 60.0f;
constexpr int FramesPerSecond = 60;

class ActiveGameTimeTrackerTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so the store already exists when it
    // is shared here, and the store it displaces is kept for the destructor.
    ActiveGameTimeTrackerTest() : _previousStore(Runtime::KeyValueStore::SetShared(store)) {
        Tarnwick::ProcessState::ResetForTests();
        loop.Scenes().CreateScene("Game");
    }
    // The process state is reset while the memory store is still the shared one; the earlier store
    // goes back after that.
    ~ActiveGameTimeTrackerTest() override {
        Tarnwick::ProcessState::ResetForTests();
        Runtime::KeyValueStore::SetShared(_previousStore);
    }

    // Adding a half before the cast rounds to the nearest frame instead of cutting off: 10 seconds
    // are 600 frames.
    void Play(float seconds) { loop.RunFrames(static_cast<int>(seconds * FramesPerSecond + 0.5f)); }
    // Pending preferences are saved first, since the value is read straight from the store. A
    // result of -1 means the total was never written.
    float StoredTotal() {
        PrefsManager::InternalSave();
        return store->GetFloat(ActiveGameTimeTracker::pastGameTimePrefsKey, -1.0f);
    }

    std::shared_ptr<Runtime::MemoryKeyValueStore> store = std::make_shared<Runtime::MemoryKeyValueStore>();
    Runtime::FrameLoop loop;

private:
    std::shared_ptr<Runtime::IKeyValueStore> _previousStore;
};

// The next game scene makes its own tracker; the seconds banked by the one before stay counted.
TEST_F(ActiveGameTimeTrackerTest, ASceneLoadForgetsTheTrackerButKeepsTheBankedTotal) {
    ActiveGameTimeTracker& tracker = ActiveGameTimeTracker::Create(nullptr);
    Play(10);
    // Starting a new game at 0 is what moves the 10 seconds played into the banked total.
    tracker.SetGameTime(0.0f);
    const float banked = ActiveGameTimeTracker::totalPastGameTime();
    EXPECT_NEAR(banked, 10.0f, 2 * Frame);

    Tarnwick::ProcessState::ResetForScene();
    EXPECT_EQ(ActiveGameTimeTracker::Instance(), nullptr);
    EXPECT_EQ(ActiveGameTimeTracker::totalPastGameTime(), banked);
}

TEST_F(ActiveGameTimeTrackerTest, CountsOnlyWhileFocusedUnpausedAndEnabled) {
    auto& parent = Runtime::GameObject::Create("GameController");
    ActiveGameTimeTracker& tracker = ActiveGameTimeTracker::Create(&parent);
    EXPECT_EQ(ActiveGameTimeTracker::Instance(), &tracker);
    EXPECT_EQ(tracker.GetGameObject().Parent(), &parent);

    Play(10);
    loop.RequestApplicationFocus(false);
    Play(5);
    loop.RequestApplicationFocus(true);
    Play(10);
    // The two focused stretches of 10 seconds count and the 5 between them do not. The tolerance
    // allows about a frame for each switch, which is why it grows further down.
    EXPECT_NEAR(tracker.GetActiveTime(), 20.0f, 2 * Frame);

    tracker.SetEnabled(false);
    Play(3);
    tracker.SetEnabled(true);
    loop.RequestApplicationPause(true);
    Play(3);
    loop.RequestApplicationPause(false);
    EXPECT_NEAR(tracker.GetActiveTime(), 20.0f, 3 * Frame);
    // The last event wins: regaining focus while paused counts again.
    loop.RequestApplicationPause(true);
    loop.RequestApplicationFocus(true);
    Play(1);
    EXPECT_NEAR(tracker.GetActiveTime(), 21.0f, 4 * Frame);
}

TEST_F(ActiveGameTimeTrackerTest, TimeAwayWithoutFramesIsNotCounted) {
    ActiveGameTimeTracker& tracker = ActiveGameTimeTracker::Create(nullptr);
    Play(2);
    // A backgrounded app draws nothing: the first frame back carries all the time away.
    loop.RequestApplicationPause(true);
    // The clock moves ten minutes without a frame being drawn. Only the 2 seconds played on each
    // side may count, which gives 4.
    loop.GetManualClock().Advance(std::chrono::minutes(10));
    loop.RequestApplicationPause(false);
    Play(2);
    EXPECT_NEAR(tracker.GetActiveTime(), 4.0f, 2 * Frame);
}

TEST_F(ActiveGameTimeTrackerTest, ANewGameBanksTheLastOneOnceAndAResumedOneGoesOnFromItsSavedTime) {
    store->SetFloat(ActiveGameTimeTracker::pastGameTimePrefsKey, 100.0f);
    ActiveGameTimeTracker& tracker = ActiveGameTimeTracker::Create(nullptr);
    EXPECT_FLOAT_EQ(ActiveGameTimeTracker::totalPastGameTime(), 100.0f);

    tracker.SetGameTime(120.0f);
    Play(30);
    EXPECT_NEAR(tracker.GetActiveTime(), 150.0f, Frame);
    // Banks the resumed game's whole 150 seconds, the 120 it came with included, on top of the
    // stored 100: 250 in all.
    tracker.SetGameTime(0.0f);
    EXPECT_FLOAT_EQ(tracker.GetActiveTime(), 0.0f);
    EXPECT_NEAR(StoredTotal(), 250.0f, Frame);
    // The active time is already 0 here, so banking again adds nothing.
    tracker.SetGameTime(0.0f);
    EXPECT_NEAR(StoredTotal(), 250.0f, Frame) << "the second new game in a row adds nothing";
}

struct Rounding {
    float banked;
    float current;
    float total;
};

// With a tracker the sum is rounded: 41.5 + 1 = 42.5 gives 42, 2 + 0.5 = 2.5 gives 2 and 2 + 1.5 =
// 3.5 gives 4. Without one the stored 40.5 comes back as it is.
TEST_F(ActiveGameTimeTrackerTest, TheLifetimeTotalRoundsHalvesToEvenWithATrackerAndNotWithout) {
    store->SetFloat(ActiveGameTimeTracker::pastGameTimePrefsKey, 40.5f);
    EXPECT_FLOAT_EQ(ActiveGameTimeTracker::GetTotalGameTime(), 40.5f) << "before any game scene";

    ActiveGameTimeTracker& tracker = ActiveGameTimeTracker::Create(nullptr);
    for (const Rounding& c : {Rounding{41.5f, 1.0f, 42.0f}, Rounding{41.5f, 0.0f, 42.0f}, Rounding{40.5f, 0.0f, 40.0f},
                              Rounding{2.0f, 0.5f, 2.0f}, Rounding{2.0f, 1.5f, 4.0f}}) {
        tracker.SetGameTime(c.current);  // 0 banks the case before, so the total is set afterwards
        // The function hands out the static total by reference, so the test can overwrite it.
        ActiveGameTimeTracker::totalPastGameTime() = c.banked;
        EXPECT_FLOAT_EQ(ActiveGameTimeTracker::GetTotalGameTime(), c.total) << c.banked << " + " << c.current;
    }
    Runtime::Destroy(tracker.GetGameObject());
    loop.RunFrames(1);
    EXPECT_EQ(ActiveGameTimeTracker::Instance(), nullptr);
}

}  // namespace
}  // namespace ActiveGameTimeTests
