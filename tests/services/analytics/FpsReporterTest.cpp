/*
 * Checks how frame times are sorted into rate buckets and how the reporter turns them into text
 * and queued events. Frames are driven by a manual clock, so the rates are known, and events are
 * read back from the analytics queue as JSON. A report is sent on request or when the application
 * loses focus, the latter only once a logger is registered.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "foundation/core/NotificationManager.h"
#include "runtime/core/ManualClock.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "services/analytics/FpsReporter.h"
#include "tests/services/analytics/AnalyticsTestWorld.h"

namespace {

using AnalyticsTest::AnalyticsEventQueue;
using Tarnwick::Spades::FpsReporter;

// Builds the queue before any reporter exists, so that even the first frame's event can be read
// back.
class FpsReporterTest : public ::testing::Test, public AnalyticsTest::AnalyticsWorld {
protected:
    FpsReporterTest() { MakeQueueWithoutLoop(); }

    std::vector<Runtime::OrderedJson> Queued(std::size_t expected) {
        // A timeout is recorded as a failure but does not stop the helper. It then drains up to
        // 100 events, so the result can hold more than expected and the next call starts with an
        // empty queue.
        EXPECT_TRUE(RunUntil([&] { return AnalyticsEventQueue::Count() >= expected; }, 10));
        std::vector<Runtime::OrderedJson> events;
        if (auto texts = AnalyticsEventQueue::Remove(100))
            for (const auto& text : *texts) events.push_back(Event(text));
        return events;
    }
    static std::int32_t CountOf(const FpsReporter& reporter, std::int32_t bound) {
        for (const auto& [b, count] : reporter.Distribution())
            if (b == bound) return count;
        // Tells a bucket that does not exist from one that exists with a count of zero.
        return -1;
    }
};

struct BucketCase {
    // The length of one frame, not a rate: 0.25 s is 4 frames per second.
    double frameSeconds;
    // The highest rate the bucket takes, except 61, which takes everything above 60.
    std::int32_t bucket;
};

class FpsBucketTest : public FpsReporterTest, public ::testing::WithParamInterface<BucketCase> {};

TEST_P(FpsBucketTest, AFrameCountsInItsBucket) {
    auto& reporter = Runtime::GameObject::Create("Fps").AddComponent<FpsReporter>();
    reporter.BucketFps(static_cast<float>(GetParam().frameSeconds));
    EXPECT_EQ(CountOf(reporter, GetParam().bucket), 1);
}

// A rate goes to the first bound that is not below it: 0.19 s is about 5.3 fps, past 5 and so in
// 8. Exactly 60 stays in 60, while 60.5 goes to 61. A frame of zero length has no finite rate and
// counts as fastest.
INSTANTIATE_TEST_SUITE_P(Rates, FpsBucketTest,
                         ::testing::Values(BucketCase{1.0 / 61.0, 61}, BucketCase{1.0 / 120.0, 61}, BucketCase{0.0, 61},
                                           BucketCase{1.0 / 60.0, 60}, BucketCase{1.0 / 60.5, 61},
                                           BucketCase{0.25, 5}, BucketCase{0.19, 8}, BucketCase{1.0 / 30.0, 30}));

TEST_F(FpsReporterTest, TheReportCoversTheWholeRunAndFrameReportCarriesThePreviousText) {
    services.container->AddService<IDebug>(debug);
    auto& reporter = Runtime::GameObject::Create("Fps").AddComponent<FpsReporter>();
    // Reading this event also removes it, so the later wait for two events does not count it.
    EXPECT_EQ(Queued(1).at(0).at("eventName"), "FirstFrame");
    loop->GetManualClock().SetStep(std::chrono::milliseconds(50));
    loop->RunFrames(10);

    FpsReporter::AfterLaunchSceneLoaded();
    const std::string launchReport = reporter.GetFpsReport();
    EXPECT_NE(launchReport.find("======= Frame Distribution =======\n"), std::string::npos);
    EXPECT_NE(launchReport.find("frames <= 20 fps: "), std::string::npos);
    EXPECT_NE(launchReport.find("frames >= 61 fps: "), std::string::npos);
    // One line for the average, one for the heading and one for each of the ten buckets.
    EXPECT_EQ(std::count(launchReport.begin(), launchReport.end(), '\n'), 12);
    EXPECT_EQ(launchReport.rfind("Total Session Average FPS: ", 0), 0u);

    Tarnwick::NotificationManager::Post(nullptr, "PushFpsReport");
    const auto events = Queued(2);
    ASSERT_EQ(events.size(), 2u);
    // The two events reach the queue from the pool, in either order.
    const bool reportLast = events[1].at("eventName") == "FrameReport";
    const auto& launched = events[reportLast ? 0 : 1];
    const auto& report = events[reportLast ? 1 : 0];
    EXPECT_EQ(launched.at("eventName"), "AfterLaunchSceneLoaded");
    ASSERT_EQ(report.at("eventName"), "FrameReport");
    EXPECT_EQ(report.at("eventData").at("logReport"), launchReport);
    // The distribution travels as JSON text inside the event's JSON, so it is parsed a second
    // time. The ordered type keeps the buckets in the order written.
    const auto distribution = Runtime::OrderedJson::parse(report.at("eventData").at("frameDistributionDataJSON").get<std::string>());
    EXPECT_EQ(distribution.size(), 10u);
    EXPECT_EQ(distribution.begin().key(), "5");
    // Frames of 50 ms measure a rate a hair either side of 20.
    EXPECT_GE(distribution.at("20").get<int>() + distribution.at("25").get<int>(), 10) << "frames of 50 ms";
    EXPECT_TRUE(debug->Find(TestSupport::RecordingDebug::Level::Log, "Total Session Average FPS").size() == 1);
}

TEST_F(FpsReporterTest, LosingFocusReportsOnlyOnceALoggerIsRegisteredAndASecondReporterLeaves) {
    auto& first = Runtime::GameObject::Create("Fps").AddComponent<FpsReporter>();
    loop->RunFrames(2);
    loop->RequestApplicationFocus(false);
    // Focus is given back so that the next request is a real loss again.
    loop->RequestApplicationFocus(true);
    for (const auto& event : Queued(1)) EXPECT_NE(event.at("eventName"), "FrameReport");

    services.container->AddService<IDebug>(debug);
    loop->RequestApplicationFocus(false);
    const auto events = Queued(1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].at("eventName"), "FrameReport");

    // The reporter is held through a Ref because it is gone after the next frame; a plain
    // reference would dangle, while the Ref then tests false.
    Runtime::Ref<FpsReporter> second = &Runtime::GameObject::Create("Fps2").AddComponent<FpsReporter>();
    loop->RunFrames(1);
    EXPECT_FALSE(second) << "the second reporter removes itself";
    EXPECT_EQ(FpsReporter::Instance(), &first);
}

}  // namespace
