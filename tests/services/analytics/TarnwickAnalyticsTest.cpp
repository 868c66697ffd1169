/*
 * Checks the analytics front from the call to the queued JSON. Logging adds universal parameters
 * to the caller's dictionary, the text is produced in the background, and the event then waits in
 * the queue where the tests read it. Statistics, standard parameters and the game time source are
 * set up first, because their values are taken when the event is logged.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/core/Context.h"
#include "foundation/startup/AnalyticsEventSink.h"
#include "rules/values/IStatistics.h"
#include "runtime/scene/GameObject.h"
#include "services/analytics/StandardEventParameters.h"
#include "services/analytics/TarnwickAnalytics.h"
#include "tests/rules/values/FakeStatistics.h"
#include "tests/services/analytics/AnalyticsTestWorld.h"

namespace {

using OrrenvaleSDK::Services::Analytics::AnalyticsEventQueue;
using OrrenvaleSDK::Services::Analytics::StandardEventParameters;
using Tarnwick::Analytics::TarnwickAnalytics;

class TarnwickAnalyticsTest : public ::testing::Test, public AnalyticsTest::AnalyticsWorld {
protected:
    // The queue must exist before the first event is logged.
    TarnwickAnalyticsTest() { MakeQueueWithoutLoop(); }

    // The queued events, oldest first (serialisations end in the frame after the call).
    std::vector<Runtime::OrderedJson> Queued(std::size_t expected) {
        EXPECT_TRUE(RunUntil([&] { return AnalyticsEventQueue::Count() >= expected; }, 10));
        std::vector<Runtime::OrderedJson> events;
        // Removes only as many as were asked for, so a surplus event stays behind and a later
        // check for an empty queue notices it.
        if (auto texts = AnalyticsEventQueue::Remove(expected))
            for (const auto& text : *texts) events.push_back(Event(text));
        return events;
    }
};

TEST_F(TarnwickAnalyticsTest, UniversalParametersReplaceTheCallersAndTheQueuedEventKeepsItsValues) {
    // Without a dictionary from the caller, the event still carries the two parameters that need
    // no service.
    TarnwickAnalytics::LogEvent("Bare", nullptr);
    auto bare = Queued(1).at(0).at("eventData");
    EXPECT_TRUE(bare.contains("gameTime"));
    EXPECT_TRUE(bare.contains("realtimeSinceStartup"));
    EXPECT_FALSE(bare.contains("userLevel")) << "no statistics registered";
    EXPECT_EQ(bare.size(), 2u);

    auto statistics = std::make_shared<TestDoubles::FakeStatistics>();
    statistics->values["level"] = 7;
    services.container->AddService<Tarnwick::IStatistics>(statistics);
    StandardEventParameters::Set("sessionId", std::string("s-1"));
    TarnwickAnalytics::SetGameTimeSource([] { return 12.6f; });
    // Three entries collide with universal ones and must lose: level 1 becomes 7, time 0 becomes
    // 13 and the session becomes "s-1". The fourth collides with nothing and stays.
    auto mine = Tarnwick::MakeContext({{"userLevel", 1}, {"gameTime", 0.0f}, {"sessionId", std::string("mine")},
                                       {"own", std::string("kept")}});
    TarnwickAnalytics::LogEvent("Full", mine);
    EXPECT_EQ(mine->Get("userLevel").Kind(), Tarnwick::ValueKind::Int64) << "the caller's dictionary has them too";
    // Emptied before the event is read back: the queued event must not depend on the caller's
    // dictionary any more.
    mine->Clear();

    const auto data = Queued(1).at(0).at("eventData");
    EXPECT_EQ(data.at("userLevel"), 7);
    // The source gives 12.6, which is sent rounded to a whole number.
    EXPECT_EQ(data.at("gameTime"), 13.0);
    EXPECT_EQ(data.at("sessionId"), "s-1");
    EXPECT_EQ(data.at("own"), "kept");
}

TEST_F(TarnwickAnalyticsTest, InitializeLogsAppLaunchOnceAndParametersNeedPairs) {
    TarnwickAnalytics::Initialize();
    // The second call only logs the complaint; it must not send another launch event.
    TarnwickAnalytics::Initialize();
    EXPECT_EQ(log.Count("Multiple Tarnwick.Analytics.TarnwickAnalytics objects detected"), 1);
    auto launch = Queued(1);
    EXPECT_EQ(launch.at(0).at("eventName"), "AppLaunch");
    // Gives a late second launch event time to arrive before the queue is checked.
    loop->RunFrames(2);
    EXPECT_EQ(AnalyticsEventQueue::Count(), 0u);

    // Three arguments leave "b" without a value, so the result is null instead of a partly filled
    // dictionary.
    EXPECT_EQ(TarnwickAnalytics::Parameters("a", 1, "b"), nullptr);
    EXPECT_TRUE(log.AnyErrorContains("Parameters requires an even number of arguments!"));
    TarnwickAnalytics::SetAttributionSource("ads", 0.5f);
    const auto attribution = Queued(1).at(0);
    EXPECT_EQ(attribution.at("eventName"), "Attribution");
    EXPECT_EQ(attribution.at("eventData").at("Source"), "ads");
    // A half is exact in float, so the comparison needs no tolerance.
    EXPECT_EQ(attribution.at("eventData").at("Cost"), 0.5);
}

TEST_F(TarnwickAnalyticsTest, TheLowerFoldersSinkReachesTheFront) {
    TarnwickAnalytics::ConnectEventSink();
    Tarnwick::AnalyticsEventSink::Log("LoadingSequenceCompleted", Tarnwick::MakeContext({{"steps", 3}}));
    // The sink is static, so it is taken out again here. The event has already passed through it
    // and still arrives.
    Tarnwick::AnalyticsEventSink::SetSink({});
    const auto event = Queued(1).at(0);
    EXPECT_EQ(event.at("eventName"), "LoadingSequenceCompleted");
    EXPECT_EQ(event.at("eventData").at("steps"), 3);
    EXPECT_TRUE(event.at("eventData").contains("realtimeSinceStartup"));
}

}  // namespace
