/*
 * Checks what a scene load and a test reset clear and what they leave alone. Sample types declare
 * a name and a lifetime, Dirty writes to them through ProcessState::Of, and the tests call
 * ResetForScene or ResetForTests and then read the same objects back. The later tests put the
 * game's session callbacks, debug switch and start-up connections through the same two resets.
 * This state is shared by the whole process, so a test that changes it ends with ResetForTests or
 * calls it on the way.
 */
#include "foundation/core/ProcessState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "foundation/core/DebugManager.h"
#include "foundation/platform/SessionManager.h"
#include "foundation/startup/AnalyticsEventSink.h"
#include "foundation/startup/LoadingService.h"

namespace {

using Tarnwick::ProcessState;
using Tarnwick::StateLifetime;

struct SceneLived {
    static constexpr std::string_view Name = "ProcessStateTest.SceneLived";
    static constexpr StateLifetime Lifetime = StateLifetime::Scene;
    int count = 0;
    std::vector<std::string> seen;
};

struct ProcessLived {
    static constexpr std::string_view Name = "ProcessStateTest.ProcessLived";
    static constexpr StateLifetime Lifetime = StateLifetime::Process;
    bool flag = false;
    // The default is not empty, so a reset that merely cleared the text would fail the comparison
    // with "default".
    std::string text = "default";
};

// Outlives both resets: count is expected to stay 4 after ResetForScene and after ResetForTests,
// so a value written here reaches the tests that run later in the same process.
struct ProgramLived {
    static constexpr std::string_view Name = "ProcessStateTest.ProgramLived";
    static constexpr StateLifetime Lifetime = StateLifetime::Program;
    int count = 0;
};

// A member that cannot be assigned: the state resets itself.
struct SelfResetting {
    static constexpr std::string_view Name = "ProcessStateTest.SelfResetting";
    static constexpr StateLifetime Lifetime = StateLifetime::Scene;
    std::atomic<int> count{0};
    // std::atomic has no copy or move assignment, so a fresh object cannot be assigned over this
    // one. Storing 0 into the existing member gives the same result.
    void Reset() { count = 0; }
};

// Moves each sample field away from its default, so that a kept value and a reset one cannot be
// confused.
void Dirty() {
    ProcessState::Of<SceneLived>().count = 3;
    ProcessState::Of<SceneLived>().seen = {"a", "b"};
    ProcessState::Of<ProcessLived>().flag = true;
    ProcessState::Of<ProcessLived>().text = "kept";
    ProcessState::Of<SelfResetting>().count = 9;
    ProcessState::Of<ProgramLived>().count = 4;
}

TEST(ProcessState, ASceneLoadResetsSceneLivedStateAndKeepsProcessLivedState) {
    Dirty();
    ProcessState::ResetForScene();
    EXPECT_EQ(ProcessState::Of<SceneLived>().count, 0);
    EXPECT_TRUE(ProcessState::Of<SceneLived>().seen.empty());
    EXPECT_EQ(ProcessState::Of<SelfResetting>().count, 0);
    EXPECT_TRUE(ProcessState::Of<ProcessLived>().flag);
    EXPECT_EQ(ProcessState::Of<ProcessLived>().text, "kept");
    EXPECT_EQ(ProcessState::Of<ProgramLived>().count, 4);
    // Clears the flag and text that the scene load kept, so they do not reach the next test.
    ProcessState::ResetForTests();
}

TEST(ProcessState, ResetForTestsPutsEveryPieceBackToItsDefault) {
    Dirty();
    ProcessState::ResetForTests();
    EXPECT_EQ(ProcessState::Of<SceneLived>().count, 0);
    EXPECT_TRUE(ProcessState::Of<SceneLived>().seen.empty());
    EXPECT_EQ(ProcessState::Of<SelfResetting>().count, 0);
    EXPECT_FALSE(ProcessState::Of<ProcessLived>().flag);
    EXPECT_EQ(ProcessState::Of<ProcessLived>().text, "default");
    // Program-lived state is the exception: the 4 written by Dirty is still there.
    EXPECT_EQ(ProcessState::Of<ProgramLived>().count, 4);
}

// ProcessLived is asked for twice to show that a second access adds no second entry.
TEST(ProcessState, ThePiecesAreListedOnceEachWithTheirLifetime) {
    (void)ProcessState::Of<SceneLived>();
    (void)ProcessState::Of<ProcessLived>();
    (void)ProcessState::Of<ProcessLived>();
    (void)ProcessState::Of<ProgramLived>();
    const auto entries = ProcessState::Entries();
    // Collects each match instead of stopping at the first, so a duplicate entry gives a
    // two-element list and fails the comparisons below.
    const auto lifetimeOf = [&](std::string_view name) {
        std::vector<StateLifetime> found;
        for (const auto& entry : entries)
            if (entry.name == name) found.push_back(entry.lifetime);
        return found;
    };
    EXPECT_EQ(lifetimeOf(SceneLived::Name), std::vector<StateLifetime>{StateLifetime::Scene});
    EXPECT_EQ(lifetimeOf(ProcessLived::Name), std::vector<StateLifetime>{StateLifetime::Process});
    EXPECT_EQ(lifetimeOf(ProgramLived::Name), std::vector<StateLifetime>{StateLifetime::Program});
}

// The game's own pieces follow the same rule: what outlives a scene is kept by a scene load.
TEST(ProcessState, TheSessionCallbacksAndTheDebugSwitchSurviveASceneLoadButNotAFreshProcess) {
    int calls = 0;
    // The handle stays in scope through both resets, so when the callback goes quiet after
    // ResetForTests, the reset is the cause and not the end of the handle.
    auto subscription = SessionManager::onSessionStart().Subscribe([&] { ++calls; });
    Tarnwick::DebugManager::SetForceDebug(true);

    ProcessState::ResetForScene();
    SessionManager::onSessionStart().Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(Tarnwick::DebugManager::ForceDebug());

    ProcessState::ResetForTests();
    SessionManager::onSessionStart().Invoke();
    // Still 1, because the second Invoke found no subscriber.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(Tarnwick::DebugManager::ForceDebug());
}

// The bodies are empty because the test looks only at whether a handler is set.
struct SilentObserver : Tarnwick::LoadingSequence::ILoadingSequenceCallbacks {
    void OnSequenceStarted(const Tarnwick::LoadingSequence::ILoadingSequence&) override {}
    void OnSequenceCompleted(const Tarnwick::LoadingSequence::ILoadingSequence&) override {}
    void OnStepStarted(const Tarnwick::LoadingSequence::ILoadingStep&, bool) override {}
    void OnStepCompleted(const Tarnwick::LoadingSequence::ILoadingStep&, bool) override {}
};

// The start-up's analytics stream and its observer are connected once a process: a scene load keeps them.
TEST(ProcessState, TheStartUpConnectionsSurviveASceneLoadButNotAFreshProcess) {
    Tarnwick::AnalyticsEventSink::SetSink([](std::string_view, Tarnwick::ContextPtr) {});
    Tarnwick::LoadingSequence::LoadingService::SetCallbackHandler(std::make_shared<SilentObserver>());

    ProcessState::ResetForScene();
    EXPECT_TRUE(Tarnwick::AnalyticsEventSink::IsConnected());
    EXPECT_NE(Tarnwick::LoadingSequence::LoadingService::CallbackHandler(), nullptr);

    ProcessState::ResetForTests();
    EXPECT_FALSE(Tarnwick::AnalyticsEventSink::IsConnected());
    EXPECT_EQ(Tarnwick::LoadingSequence::LoadingService::CallbackHandler(), nullptr);
}

}  // namespace
