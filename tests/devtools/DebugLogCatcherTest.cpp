/*
 * Checks which log lines a DebugLogCatcher keeps, how it cuts them, and that it can be destroyed
 * while logging goes on.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "devtools/DebugLogCatcher.h"
#include "runtime/platform/PlatformLog.h"

namespace {

using Tarnwick::Dovrekant::DebugTools::DebugLogCatcher;

TEST(DebugLogCatcher, KeepsTheLastHundredLinesOfTheLogWithLongOnesCut) {
    // An empty sink keeps the test's lines out of the real log; the last line puts the old one
    // back.
    auto previous = Runtime::PlatformLog::SetSink([](Runtime::LogLevel, std::string_view) {});
    {
        DebugLogCatcher catcher;
        EXPECT_TRUE(catcher.GetRecentLogs().empty());
        for (int i = 0; i < 130; ++i) Runtime::PlatformLog::Info("line " + std::to_string(i));
        Runtime::PlatformLog::Error(std::string(250, 'x'));
        auto lines = catcher.GetRecentLogs();
        ASSERT_EQ(lines.size(), 100u);
        EXPECT_EQ(lines.front(), "line 31") << "the oldest go first";
        EXPECT_EQ(lines[98], "line 129");
        EXPECT_EQ(lines.back(), std::string(200, 'x') + " ~Truncated~");

        // Lines written on other threads are caught too.
        std::thread worker([] { Runtime::PlatformLog::Warning("from a worker"); });
        // Joining first guarantees the line is written before it is looked for.
        worker.join();
        EXPECT_EQ(catcher.GetRecentLogs().back(), "from a worker");
    }
    // Gone with its catcher: later lines reach nobody's buffer.
    Runtime::PlatformLog::Info("after");
    Runtime::PlatformLog::SetSink(previous);
}

}  // namespace
