/*
 * Checks the log engine through two outputs: the entries it keeps per category and the lines that
 * reach the platform console. Warnings, errors and exceptions are recorded even with debug mode
 * off, whereas plain lines pass only when DebugManager reports debug mode. That mode is
 * process-wide and can come from a forced flag, from a remote list of device ids or from a stored
 * TestFlight switch, so the tests reset the process state around themselves.
 */
#include <gtest/gtest.h>

#include "foundation/core/DebugEngine.h"
#include "foundation/core/DebugManager.h"
#include "foundation/core/ProcessState.h"
#include "support/ScopedServices.h"

namespace {
using Tarnwick::DebugEngine;
using Tarnwick::DebugManager;

class LoggerTest : public ::testing::Test {
protected:
    void SetUp() override { Tarnwick::ProcessState::ResetForTests(); }
    // Resets again afterwards because a test may have forced debug mode on or installed sources
    // that refer to its own locals.
    void TearDown() override { Tarnwick::ProcessState::ResetForTests(); }
    TestSupport::CapturedPlatformLog console;
    DebugEngine debug;
};

TEST_F(LoggerTest, EntriesAndConsoleLinesPerLevel) {
    debug.LogWarning("x");
    debug.LogWarning("x", "Actions");
    debug.LogError("boom", "Actions");
    debug.LogException(std::runtime_error("bad"), "Notification");
    debug.LogException(std::runtime_error("bad"));

    // All is a category of its own for calls without one, not a sum: two of the five calls above
    // named no category.
    auto all = debug.GetLastKnownLogs("All");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].message, "[Warning] x");
    EXPECT_EQ(all[0].category, "All");
    EXPECT_EQ(all[1].message, "[Exception] bad");

    auto actions = debug.GetLastKnownLogs("Actions");
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0].category, "Actions");
    EXPECT_EQ(actions[1].message, "[Error] boom");
    EXPECT_EQ(debug.GetLastKnownLogs("Notification").at(0).message, "[Exception] bad");

    // Each of the five calls gave one console line, in call order; the level prefix belongs to the
    // kept entries and is absent here.
    ASSERT_EQ(console.lines.size(), 5u);
    EXPECT_EQ(console.lines[0].text, "x");
    EXPECT_EQ(console.lines[1].text, "[Actions] x");
    EXPECT_EQ(console.lines[1].level, Runtime::LogLevel::Warning);
    EXPECT_EQ(console.lines[2].level, Runtime::LogLevel::Error);
    // The exception line carries no category, whichever overload was used.
    EXPECT_EQ(console.lines[3].text, console.lines[4].text);
    // rfind with position 0 can match only at the start, which makes this a prefix check; the
    // stack trace after it is left open.
    EXPECT_EQ(console.lines[3].text.rfind("Exception Message: bad\nStackTrace: ", 0), 0u);
}

TEST_F(LoggerTest, EachCategoryKeepsItsLastFifty) {
    // Writes 0 to 50, one more than is kept, so entry 0 falls out and 1 becomes the oldest.
    for (int i = 0; i < 51; ++i) debug.LogWarning(std::to_string(i), "Busy");
    auto entries = debug.GetLastKnownLogs("Busy");
    ASSERT_EQ(entries.size(), 50u);
    EXPECT_EQ(entries.front().message, "[Warning] 1");
    EXPECT_EQ(entries.back().message, "[Warning] 50");
}

TEST_F(LoggerTest, PlainLinesOnlyInDebugMode) {
    debug.Log("quiet", "Actions");
    EXPECT_TRUE(console.lines.empty());
    EXPECT_TRUE(debug.GetKnownCategories().empty()) << "a dropped plain line must not create its category";

    DebugManager::SetForceDebug(true);
    debug.Log("loud", "Actions");
    debug.Log("plain");
    ASSERT_EQ(console.lines.size(), 2u);
    EXPECT_EQ(console.lines[0].text, "[Actions] loud");
    EXPECT_EQ(console.lines[1].text, "plain");
    EXPECT_EQ((std::vector<std::string>{"Actions", "All"}), debug.GetKnownCategories());
}

TEST_F(LoggerTest, UnknownCategoryBecomesKnownWhenAskedFor) {
    EXPECT_TRUE(debug.GetLastKnownLogs("Never").empty());
    EXPECT_EQ(debug.GetKnownCategories(), std::vector<std::string>{"Never"});
}

TEST_F(LoggerTest, TestDeviceListTurnsDebugModeOnOnceConfigurationIsReady) {
    std::optional<std::string> remoteIds;  // none until configuration is ready
    int reads = 0;
    DebugManager::SetSources({[&] {
                                  ++reads;
                                  return remoteIds;
                              },
                              [] { return std::vector<std::string>{"install-1", "vendor-9"}; }});
    EXPECT_FALSE(DebugManager::IsDebug());

    struct Case {
        std::optional<std::string> ids;
        bool expected;
    };
    // Only a JSON array holding one of the device's ids, here vendor-9, turns the mode on;
    // malformed text and other shapes count as no match instead of throwing.
    const Case cases[] = {
        {"[]", false},
        {"not json", false},
        {"{\"a\":\"vendor-9\"}", false},
        {"[\"other\", 3]", false},
        {"[\"other\", \"vendor-9\"]", true},
    };
    for (const auto& c : cases) {
        remoteIds = c.ids;
        // Without the refresh the earlier answer would stand, since the result is kept between
        // changes.
        DebugManager::RefreshDebugMode();  // what the configuration client does on every change
        EXPECT_EQ(DebugManager::IsDebug(), c.expected) << *c.ids;
    }

    // The answer is kept between changes: many log lines, one read.
    const int before = reads;
    for (int i = 0; i < 100; ++i) debug.Log("line");
    EXPECT_EQ(reads, before);
}

TEST_F(LoggerTest, ExceptionPointerOverload) {
    try {
        throw std::invalid_argument("from catch-all");
    } catch (...) {
        debug.LogException(std::current_exception(), "Actions");
    }
    EXPECT_EQ(debug.GetLastKnownLogs("Actions").at(0).message, "[Exception] from catch-all");
}
}  // namespace

#include "foundation/platform/TestFlightUtility.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"

namespace {
TEST(TestFlightTest, StoredSwitchCountsOnlyInDevelopmentBuilds) {
    Tarnwick::ProcessState::ResetForTests();
    // Swaps in an empty in-memory store, so the switch written below never reaches the shared one;
    // the previous store is put back at the end.
    auto previous = Runtime::KeyValueStore::SetShared(std::make_shared<Runtime::MemoryKeyValueStore>());
    using Tarnwick::TestFlightUtility;

    EXPECT_FALSE(TestFlightUtility::IsTestFlightBuildOverride().has_value());
    TestFlightUtility::SetIsTestFlightBuildOverride(true);
    EXPECT_EQ(Runtime::KeyValueStore::Shared().GetInt("IsTestFlightBuildOverride"), 1);
    EXPECT_EQ(TestFlightUtility::IsTestFlightBuildOverride(), true);

    // Pretends to be a release build: the stored 1 is still there but must have no effect on
    // either query.
    TestFlightUtility::SetDevelopmentBuildForTests(false);
    EXPECT_FALSE(TestFlightUtility::IsTestFlightBuild());
    EXPECT_FALSE(Tarnwick::DebugManager::IsDebug()) << "a release build ignores the stored switch";

    TestFlightUtility::SetDevelopmentBuildForTests(true);
    EXPECT_TRUE(TestFlightUtility::IsTestFlightBuild());
    EXPECT_TRUE(Tarnwick::DebugManager::IsDebug());

    TestFlightUtility::SetIsTestFlightBuildOverride(false);
    // IsDebug follows the changed switch at once, with no explicit refresh in between.
    EXPECT_FALSE(Tarnwick::DebugManager::IsDebug());
    // An empty optional removes the key, which is different from storing false.
    TestFlightUtility::SetIsTestFlightBuildOverride(std::nullopt);
    EXPECT_FALSE(Runtime::KeyValueStore::Shared().HasKey("IsTestFlightBuildOverride"));

    TestFlightUtility::SetDevelopmentBuildForTests(std::nullopt);
    Runtime::KeyValueStore::SetShared(previous);
    Tarnwick::ProcessState::ResetForTests();
}
}  // namespace
