#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/core/DebugManager.h"
#include "foundation/core/JsonExtensions.h"
#include "foundation/core/ProcessState.h"
#include "rules/objectives/DummyObjectiveSystem.h"
#include "foundation/support/ScopedServices.h"

namespace {
using Tarnwick::DebugManager;
using Tarnwick::Dummy::DummyObjectiveSystem;

class DummyObjectiveSystemTest : public ::testing::Test {
protected:
    // The members below are built before SetUp runs, so this reset happens after their
    // construction; the one in TearDown keeps forced debug mode from being left to later tests.
    void SetUp() override { Tarnwick::ProcessState::ResetForTests(); }
    void TearDown() override { Tarnwick::ProcessState::ResetForTests(); }

    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        // Keeps the message text alone, in the order the log returns it.
        for (const auto& entry : objectives.Debug().GetLastKnownLogs("DummyObjectives")) out.push_back(entry.message);
        return out;
    }

    TestSupport::CapturedPlatformLog console;
    DummyObjectiveSystem objectives;
};

TEST_F(DummyObjectiveSystemTest, WritesEveryEventWithItsContextInDebugMode) {
    objectives.DataEvent("Quiet", nullptr);
    EXPECT_TRUE(Lines().empty()) << "plain lines are kept only in debug mode";

    DebugManager::SetForceDebug(true);
    // The bid is the text "nil" and not an empty value, so it must appear in quotes in the
    // payload.
    auto context = Tarnwick::MakeContext({{"seat", 2}, {"bid", "nil"}});
    objectives.DataEvent("BidMade", context);
    auto awaitable = objectives.DataEventAwaitable("RoundEnd", nullptr);
    auto load = objectives.LoadFromStorage();

    EXPECT_TRUE(awaitable.IsCompletedSuccessfully());
    EXPECT_TRUE(load.IsCompletedSuccessfully());
    auto lines = Lines();
    // Three lines for the three calls since the switch: the earlier Quiet event is not added
    // afterwards.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Event [BidMade] with payload:\n" + JsonExtensions::ToJsonPretty(*context));
    EXPECT_NE(lines[0].find("\"bid\": \"nil\""), std::string::npos) << lines[0];
    // A missing context is written as the word null, so the line keeps its shape.
    EXPECT_EQ(lines[1], "Awaitable Event [RoundEnd] with payload:\nnull");
    EXPECT_EQ(lines[2], "asked to load from storage, but this shell of a dummy implementation isn't sure how to do that");
}

TEST_F(DummyObjectiveSystemTest, OperationsItCannotAnswerAreNotImplemented) {
    // The check accepts std::logic_error and types derived from it, and the null arguments are
    // enough because no real provider is needed to reach the throw.
    EXPECT_THROW(objectives.RegisterProvider(nullptr, {}), std::logic_error);
    EXPECT_THROW(objectives.UnregisterProvider("EventActions"), std::logic_error);
    EXPECT_THROW(objectives.GetAllRegistered(nullptr), std::logic_error);
    EXPECT_THROW(objectives.RegisterObjective(nullptr), std::logic_error);
    EXPECT_THROW(objectives.UnregisterObjective(nullptr), std::logic_error);
}

}  // namespace
