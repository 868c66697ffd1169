/*
 * Drives analytics events from LogEvent through the queue in memory and the batch files on disk to
 * the uploader, with a fake API client in place of the back end. A logged event may not be in the
 * queue yet when LogEvent returns, so the tests run frames until Count() shows the expected number
 * before they flush. The uploader takes its batches from the queue's files, or from memory where
 * the disk refused them. Two clocks matter: stepping frames, at 60 to the second, lets the flush
 * and upload delays pass, while the wall clock that stamps events and names files stands still
 * until a test advances it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/core/Context.h"
#include "runtime/scene/GameObject.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/AnalyticsUtilities.h"
#include "services/cloud/FakeAPIClient.h"
#include "tests/services/analytics/AnalyticsTestWorld.h"

namespace {

using OrrenvaleSDK::APIClient::FakeAPIClient;
using OrrenvaleSDK::Services::Analytics::AnalyticsEventQueue;
using OrrenvaleSDK::Services::Analytics::AnalyticsService;
using OrrenvaleSDK::Services::Analytics::AnalyticsUtilities;
using OrrenvaleSDK::Services::Analytics::DataLogger;

// Appended to a base address that ends in "/client/": no slash of its own, or the URL would hold two.
constexpr const char* Path = "v1/analytics/logEvents";
// The flag counts as well as the result object: an answer with success false leaves the file in
// the queue, as the test of failed passes shows.
constexpr const char* Accepted = R"({"result":{"success":true}})";

// The world is a base class, so its folders, clock and frame loop exist before the members below
// and outlive them. A service from MakeService captures this fixture and must not outlive it.
class AnalyticsQueueTest : public ::testing::Test, public AnalyticsTest::AnalyticsWorld {
protected:
    // Names run from zero, so a count of 40 with prefix "A" gives A0 to A39, each with its index
    // as "n". It does not wait for the queue: the caller has to run frames until Count() catches
    // up.
    void LogMany(int count, const std::string& prefix = "E") {
        for (int i = 0; i < count; ++i)
            AnalyticsService::LogEvent(prefix + std::to_string(i), Tarnwick::MakeContext({{"n", i}}));
    }
    // An uploader over the fake client that is logged in once `loggedIn` is set.
    std::unique_ptr<AnalyticsService> MakeService() {
        // The login check reads the member at each call, so a test can set loggedIn after the
        // service is made. The fixed user properties let a test compare that part of the request
        // exactly.
        return std::make_unique<AnalyticsService>(api, [this] { return loggedIn; },
                                                  [] { return Runtime::OrderedJson{{"installationId", "test"}}; });
    }
    // Each entry of "events" is a string that itself holds JSON text, hence the second parse
    // through Event. A missing key makes at() throw, which fails the test.
    static std::vector<std::string> EventsOf(const FakeAPIClient::Call& call) {
        const auto body = Runtime::OrderedJson::parse(call.body);
        std::vector<std::string> names;
        for (const auto& text : body.at("events")) names.push_back(Event(text.get<std::string>()).at("eventName"));
        return names;
    }

    // Shared with the service, so the test can script answers and read the recorded calls while
    // uploads go on.
    std::shared_ptr<FakeAPIClient> api = std::make_shared<FakeAPIClient>();
    bool loggedIn = false;
};

TEST_F(AnalyticsQueueTest, AnEventIsStampedAndAnEventWithoutParametersHasNoData) {
    AnalyticsService::LogEvent("Plain", nullptr);
    AnalyticsService::LogEvent("WithData", Tarnwick::MakeContext({{"a", 1}, {"b", std::string("x")}}));
    // Flushing before both events have arrived could split them over two files, and the check for
    // a single file would fail.
    ASSERT_TRUE(RunUntil([&] { return AnalyticsEventQueue::Count() == 2; }, 10));
    AnalyticsService::FlushQueue();

    const auto events = AllQueuedEvents();
    ASSERT_EQ(events.size(), 2u);
    // Arrival order is not fixed, so the two events are told apart by name and not by position.
    const auto& plain = events[0].at("eventName") == "Plain" ? events[0] : events[1];
    const auto& withData = events[0].at("eventName") == "Plain" ? events[1] : events[0];
    EXPECT_FALSE(plain.contains("eventData"));
    // A GUID in text form has 32 hex digits and 4 hyphens, 36 characters in all.
    EXPECT_EQ(plain.at("eventId").get<std::string>().size(), 36u);
    EXPECT_NE(plain.at("eventId"), withData.at("eventId"));
    EXPECT_EQ(plain.at("eventDate"), "2026-03-05T14:07:09.000+00:00");
    EXPECT_EQ(withData.at("eventData"), (Runtime::OrderedJson{{"a", 1}, {"b", "x"}}));
    ASSERT_EQ(QueueFiles().size(), 1u);
    // The name is the time of the batch, with hyphens for the colons, then a four-digit counter
    // that starts at 0000.
    EXPECT_EQ(std::filesystem::path(QueueFiles()[0]).filename(), "2026-03-05T14-07-09-0000.json");
}

TEST_F(AnalyticsQueueTest, ParametersAreCopiedWhenTheEventIsLogged) {
    auto parameters = Tarnwick::MakeContext({{"score", 10}});
    AnalyticsService::LogEvent("Copied", parameters);
    // Changed before the test runs a frame, so the check passes only if LogEvent took its own
    // copy: the event must keep 10 and must not gain "late".
    parameters->Set("score", 99);
    parameters->Set("late", true);
    ASSERT_TRUE(RunUntil([&] { return AnalyticsEventQueue::Count() == 1; }, 10));
    AnalyticsService::FlushQueue();
    EXPECT_EQ(AllQueuedEvents().at(0).at("eventData"), (Runtime::OrderedJson{{"score", 10}}));
}

TEST_F(AnalyticsQueueTest, FortyEventsAreWrittenAtOnceAndFewerAfterTwentySeconds) {
    LogMany(40);
    ASSERT_TRUE(RunUntil([&] { return QueueFiles().size() == 1; }, 10)) << "40 events make a batch at once";
    EXPECT_EQ(ReadBatch(QueueFiles()[0]).size(), 40u);

    // Moves the stamp to 14:07:10, so the second batch sorts after the first and is found at index
    // 1.
    clock->Advance(Runtime::TimeSpan::FromSeconds(1));
    LogMany(10, "F");
    RunSeconds(18);
    EXPECT_EQ(QueueFiles().size(), 1u) << "10 events wait for the flush delay";
    EXPECT_EQ(AnalyticsEventQueue::Count(), 10u);
    // Together with the 18 seconds above this makes 20.5, just past the flush delay of 20.
    RunSeconds(2.5);
    ASSERT_EQ(QueueFiles().size(), 2u);
    EXPECT_EQ(ReadBatch(QueueFiles()[1]).size(), 10u);
    EXPECT_EQ(AnalyticsEventQueue::Count(), 0u);
}

TEST_F(AnalyticsQueueTest, AQueueAboveOneHundredIsWrittenWhenTheNextEventArrives) {
    // With the flush loop running, the batch would already be written at 40 events and the count
    // could not climb to 101.
    MakeQueueWithoutLoop();
    LogMany(101);
    ASSERT_TRUE(RunUntil([&] { return AnalyticsEventQueue::Count() == 101; }, 10));
    EXPECT_TRUE(QueueFiles().empty());
    AnalyticsService::LogEvent("Next", nullptr);
    // No frame runs between the call and this check, so LogEvent itself writes the file. It does
    // so before its own event joins the queue: the file holds the 101 older ones, and "Next" is
    // left as the single queued event.
    ASSERT_EQ(QueueFiles().size(), 1u);
    EXPECT_EQ(ReadBatch(QueueFiles()[0]).size(), 101u);
    EXPECT_EQ(log.Count("QueueCount exceeded, flushing to disk"), 1);
    ASSERT_TRUE(RunUntil([&] { return AnalyticsEventQueue::Count() == 1; }, 10));
}

TEST_F(AnalyticsQueueTest, PausingWritesTheQueueAndAnEmptyFlushWritesNothing) {
    MakeQueueWithoutLoop();
    int flushes = 0;
    auto subscription = AnalyticsEventQueue::SubscribeQueueFlushed([&](int count) {
        ++flushes;
        // The subscriber gets 0 because a flush leaves nothing behind in the queue.
        EXPECT_EQ(count, 0);
    });
    AnalyticsService::FlushQueue();
    EXPECT_EQ(flushes, 0);
    EXPECT_TRUE(QueueFiles().empty());

    LogMany(3);
    ASSERT_TRUE(RunUntil([&] { return AnalyticsEventQueue::Count() == 3; }, 10));
    // The pause has to write at once, without waiting for another frame, since the app may get
    // none.
    loop->RequestApplicationPause(true);
    EXPECT_EQ(flushes, 1);
    ASSERT_EQ(QueueFiles().size(), 1u);
    // A second batch in the same second takes the next counter.
    LogMany(2);
    ASSERT_TRUE(RunUntil([&] { return AnalyticsEventQueue::Count() == 2; }, 10));
    AnalyticsService::FlushQueue();
    ASSERT_EQ(QueueFiles().size(), 2u);
    EXPECT_EQ(std::filesystem::path(QueueFiles()[1]).filename(), "2026-03-05T14-07-09-0001.json");
}

TEST_F(AnalyticsQueueTest, NothingIsUploadedBeforeLoginAndEveryFileGoesOnceLoggedIn) {
    api->Respond(Path, Accepted);
    auto service = MakeService();
    LogMany(40, "A");
    ASSERT_TRUE(RunUntil([&] { return QueueFiles().size() == 1; }, 10));
    clock->Advance(Runtime::TimeSpan::FromSeconds(1));
    LogMany(40, "B");
    ASSERT_TRUE(RunUntil([&] { return QueueFiles().size() == 2; }, 10));
    RunSeconds(25);
    EXPECT_TRUE(api->Calls().empty()) << "before login";

    loggedIn = true;
    // 660 frames are 11 seconds, the time allowed for the uploader to notice the login and send
    // both files.
    ASSERT_TRUE(RunUntil([&] { return api->Calls().size() == 2; }, 11 * 60));
    // The count of calls does not show that the answers have been handled. These 30 frames leave
    // time for the files to be deleted, and a third request would show up in the check below.
    RunSeconds(0.5);
    EXPECT_TRUE(QueueFiles().empty());
    ASSERT_EQ(api->Calls().size(), 2u) << "one request per file";
    EXPECT_EQ(api->Calls()[0].path, Path);
    EXPECT_TRUE(api->Calls()[0].safeToRetry);
    // One of the two files holds the A events; the pool hands events to the queue in any order.
    auto firstEvents = EventsOf(api->Calls()[0]);
    const auto secondEvents = EventsOf(api->Calls()[1]);
    // Either call may carry A0, so the names of both are joined before the search.
    firstEvents.insert(firstEvents.end(), secondEvents.begin(), secondEvents.end());
    EXPECT_NE(std::find(firstEvents.begin(), firstEvents.end(), "A0"), firstEvents.end());
    EXPECT_EQ(EventsOf(api->Calls()[1]).size(), 40u);
    EXPECT_EQ(Runtime::OrderedJson::parse(api->Calls()[0].body).at("userProperties"),
              (Runtime::OrderedJson{{"installationId", "test"}}));

    // Later events reach the back end after the next flush.
    LogMany(40, "C");
    ASSERT_TRUE(RunUntil([&] { return api->Calls().size() == 3; }, 60));
}

TEST_F(AnalyticsQueueTest, BatchesOnDiskSurviveAKillAndTheNextRunUploadsThem) {
    LogMany(40);
    ASSERT_TRUE(RunUntil([&] { return QueueFiles().size() == 1; }, 10));
    // A replacement cut short by the kill leaves a temporary file: it is no batch.
    root.Write(QueueFolder() / ".2026-03-05T14-07-09-0001.json.0b4ee4e5-38a6-4e5c-9d59-3c3e8d2a1f00.tmp", "[\"half");

    // Drops the old loop with its objects, while the temporary folder stays: what the next run
    // finds is what had reached the disk.
    StartRun();  // killed: no quit, no flush
    api->Respond(Path, Accepted);
    loggedIn = true;
    auto service = MakeService();
    ASSERT_TRUE(RunUntil([&] { return api->Calls().size() == 1; }, 60));
    EXPECT_EQ(EventsOf(api->Calls()[0]).size(), 40u);
    // Leaves a second in which a wrong upload of the temporary file would be seen as a second
    // call.
    RunSeconds(1);
    EXPECT_TRUE(QueueFiles().empty());
    EXPECT_EQ(api->Calls().size(), 1u);
}

TEST_F(AnalyticsQueueTest, ARefusedBatchIsSetAsideAndTheRestGoOn) {
    // The names decide the order: 10-00-00 sorts before 10-00-01, so the bad batch goes first and
    // meets the first scripted answer, the refusal. Each file is a JSON array of strings that hold
    // escaped JSON.
    root.Write(QueueFolder() / "2026-03-05T10-00-00-0000.json", R"(["{\"eventName\":\"Bad\"}"])");
    root.Write(QueueFolder() / "2026-03-05T10-00-01-0000.json", R"(["{\"eventName\":\"Good\"}"])");
    api->Respond(Path, R"({"error":{"errorCode":4,"name":"InvalidRequest","errorMessage":"bad events"}})");
    api->Respond(Path, Accepted);
    loggedIn = true;
    auto service = MakeService();
    ASSERT_TRUE(RunUntil([&] { return api->Calls().size() == 2; }, 60)) << "the refusal does not hold the queue";
    RunSeconds(1);
    EXPECT_TRUE(QueueFiles().empty());
    EXPECT_TRUE(std::filesystem::exists(SetAsideFolder() / "2026-03-05T10-00-00-0000.json"));
    // The set-aside file keeps its name and content and can still be read as a batch.
    EXPECT_EQ(ReadBatch((SetAsideFolder() / "2026-03-05T10-00-00-0000.json").string()).size(), 1u);
    EXPECT_TRUE(log.AnyErrorContains("refused"));
}

TEST_F(AnalyticsQueueTest, FailuresAndUnacceptedAnswersKeepTheFileForALaterPass) {
    root.Write(QueueFolder() / "2026-03-05T10-00-00-0000.json", R"(["{\"eventName\":\"One\"}"])");
    // The answers are used in this order, one for each try: no connection, a result without
    // success, a server error, then acceptance.
    api->FailWithNetworkError(Path);
    api->Respond(Path, R"({"result":{"success":false}})");
    api->Respond(Path, R"({"error":{"errorCode":9,"name":"InternalServerError"}})");
    api->Respond(Path, Accepted);
    loggedIn = true;
    auto service = MakeService();
    ASSERT_TRUE(RunUntil([&] { return api->Calls().size() == 1; }, 60));
    RunSeconds(29);
    EXPECT_EQ(api->Calls().size(), 1u) << "a failed pass waits 30 seconds";
    // Three more tries 30 seconds apart come about 90 seconds after the first. These 6000 frames
    // give 100 seconds on top of the 29 already run.
    ASSERT_TRUE(RunUntil([&] { return api->Calls().size() == 4; }, 100 * 60));
    RunSeconds(1);
    EXPECT_TRUE(QueueFiles().empty()) << "uploaded on the fourth try";
    // None of the three failures counts as a refusal of the batch itself, so the folder is not
    // even created.
    EXPECT_FALSE(std::filesystem::exists(SetAsideFolder()));
}

TEST_F(AnalyticsQueueTest, AnUnreadableFileIsSetAsideAndAnEmptyOneDeleted) {
    root.Write(QueueFolder() / "2026-03-05T10-00-00-0000.json", "[]");
    root.Write(QueueFolder() / "2026-03-05T10-00-01-0000.json", "[\"trunc");
    loggedIn = true;
    auto service = MakeService();
    RunSeconds(1);
    EXPECT_TRUE(QueueFiles().empty());
    EXPECT_TRUE(api->Calls().empty());
    // Both files yield no events and log the same message, but their ends differ: "[]" holds
    // nothing to lose and is deleted, while the cut-off text is kept byte for byte.
    EXPECT_EQ(log.Count("Unexpected empty file: "), 2);
    EXPECT_TRUE(std::filesystem::exists(SetAsideFolder() / "2026-03-05T10-00-01-0000.json"));
    EXPECT_EQ(RuntimeTests::TempFolder::Read(SetAsideFolder() / "2026-03-05T10-00-01-0000.json"), "[\"trunc");
    EXPECT_FALSE(std::filesystem::exists(SetAsideFolder() / "2026-03-05T10-00-00-0000.json"));
}

TEST_F(AnalyticsQueueTest, ABatchThatCannotBeWrittenIsKeptInMemoryWrittenLaterOrUploadedInHundreds) {
    MakeQueueWithoutLoop();
    // A file where the folder should be: nothing can be written.
    root.Write(root / "persistent" / "Analytics" / "Queue", "not a folder");
    LogMany(150);
    ASSERT_TRUE(RunUntil([&] { return AnalyticsEventQueue::Count() == 150; }, 10));
    AnalyticsService::FlushQueue();
    // The failed write takes all 150 events over as they are; the limit of 100 applies when they
    // are uploaded.
    EXPECT_EQ(AnalyticsEventQueue::GetInMemoryQueue().size(), 150u);
    EXPECT_EQ(log.Count("Could not write queue to disk. Storing in memory"), 1);

    // Uploaded from memory in batches of at most 100, each removed once accepted.
    api->Respond(Path, Accepted);
    loggedIn = true;
    auto service = MakeService();
    ASSERT_TRUE(RunUntil([&] { return api->Calls().size() == 2; }, 60));
    EXPECT_EQ(EventsOf(api->Calls()[0]).size(), 100u);
    EXPECT_EQ(EventsOf(api->Calls()[1]).size(), 50u);
    EXPECT_TRUE(AnalyticsEventQueue::GetInMemoryQueue().empty());
}

TEST_F(AnalyticsQueueTest, BatchesHeldInMemoryGetTheirFileOnceTheDiskTakesThemAgain) {
    MakeQueueWithoutLoop();
    const auto blocker = root.Write(root / "persistent" / "Analytics" / "Queue", "not a folder");
    LogMany(5);
    ASSERT_TRUE(RunUntil([&] { return AnalyticsEventQueue::Count() == 5; }, 10));
    AnalyticsService::FlushQueue();
    ASSERT_EQ(AnalyticsEventQueue::GetInMemoryQueue().size(), 5u);

    // With the plain file gone the folder can be made, and the next flush writes its own 2 events
    // as well as the 5 held back.
    std::filesystem::remove(blocker);
    LogMany(2, "G");
    ASSERT_TRUE(RunUntil([&] { return AnalyticsEventQueue::Count() == 2; }, 10));
    AnalyticsService::FlushQueue();
    EXPECT_TRUE(AnalyticsEventQueue::GetInMemoryQueue().empty());
    ASSERT_EQ(QueueFiles().size(), 2u);
    // Which file holds which batch is left open, so the sum is checked: 5 + 2 = 7.
    EXPECT_EQ(ReadBatch(QueueFiles()[0]).size() + ReadBatch(QueueFiles()[1]).size(), 7u);
}

// The last chance to keep them: a pause may be followed by a kill, and a quit is the end of the run.
TEST_F(AnalyticsQueueTest, PauseAndQuitWriteTheBatchesHeldInMemoryWithoutNewEvents) {
    MakeQueueWithoutLoop();
    const auto blocker = root.Write(root / "persistent" / "Analytics" / "Queue", "not a folder");
    int flushes = 0;
    auto subscription = AnalyticsEventQueue::SubscribeQueueFlushed([&](int) { ++flushes; });
    LogMany(5);
    ASSERT_TRUE(RunUntil([&] { return AnalyticsEventQueue::Count() == 5; }, 10));
    AnalyticsService::FlushQueue();
    ASSERT_EQ(AnalyticsEventQueue::GetInMemoryQueue().size(), 5u);
    EXPECT_EQ(flushes, 1) << "the batch moved to memory";

    // A pause while the disk still refuses keeps them (and moves nothing); once the disk takes them,
    // a pause writes them.
    loop->RequestApplicationPause(true);
    loop->RequestApplicationPause(false);
    EXPECT_EQ(AnalyticsEventQueue::GetInMemoryQueue().size(), 5u);
    EXPECT_EQ(flushes, 1);
    std::filesystem::remove(blocker);
    loop->RequestApplicationPause(true);
    EXPECT_TRUE(AnalyticsEventQueue::GetInMemoryQueue().empty());
    ASSERT_EQ(QueueFiles().size(), 1u);
    EXPECT_EQ(ReadBatch(QueueFiles()[0]).size(), 5u);
    // Writing the held batch counts as a flush too, though no new event was logged.
    EXPECT_EQ(flushes, 2);
    loop->RequestApplicationPause(false);

    // The same at quit.
    std::filesystem::remove_all(QueueFolder());
    root.Write(QueueFolder(), "not a folder");
    LogMany(3, "Q");
    ASSERT_TRUE(RunUntil([&] { return AnalyticsEventQueue::Count() == 3; }, 10));
    AnalyticsService::FlushQueue();
    ASSERT_EQ(AnalyticsEventQueue::GetInMemoryQueue().size(), 3u);
    std::filesystem::remove(QueueFolder());
    loop->RequestQuit();
    // The request alone is not enough here: the loop needs a frame to carry out the quit.
    loop->RunFrames(1);
    EXPECT_TRUE(AnalyticsEventQueue::GetInMemoryQueue().empty());
    ASSERT_EQ(QueueFiles().size(), 1u);
    EXPECT_EQ(ReadBatch(QueueFiles()[0]).size(), 3u);
}

TEST_F(AnalyticsQueueTest, AnOfflineQueueDropsItsOldestBatchesPastTheCap) {
    MakeQueueWithoutLoop();
    // Fills the folder to the cap with January names, which sort before the March batch to come.
    // The braces in the content are literal text, an array with one string "{}"; only the file
    // name is formatted.
    for (std::size_t i = 0; i < AnalyticsEventQueue::MaxQueueFiles; ++i)
        root.Write(QueueFolder() / fmt::format("2026-01-01T00-00-00-{:04}.json", i), "[\"{}\"]");
    LogMany(1);
    ASSERT_TRUE(RunUntil([&] { return AnalyticsEventQueue::Count() == 1; }, 10));
    AnalyticsService::FlushQueue();
    const auto files = QueueFiles();
    ASSERT_EQ(files.size(), AnalyticsEventQueue::MaxQueueFiles);
    // One file over the cap costs one old file: 0000 is dropped, 0001 becomes the first and the
    // new batch is the last.
    EXPECT_EQ(std::filesystem::path(files.front()).filename(), "2026-01-01T00-00-00-0001.json");
    EXPECT_EQ(std::filesystem::path(files.back()).filename(), "2026-03-05T14-07-09-0000.json");
    EXPECT_EQ(log.Count("dropping the oldest"), 1);
}

TEST_F(AnalyticsQueueTest, ADestroyedQueueIsMadeAgainOnTheNextEvent) {
    LogMany(3);
    // Lets the queue object come into being, because the result of Find is dereferenced without a
    // check.
    loop->RunFrames(2);
    Runtime::Destroy(*Runtime::GameObject::Find("AnalyticsEventQueue"));
    // Longer than the flush delay of 20 seconds: had the old queue lived on, its 3 events would be
    // on disk by now and spoil the count of files below.
    RunSeconds(21);
    LogMany(40, "After");
    ASSERT_TRUE(RunUntil([&] { return QueueFiles().size() == 1; }, 10));
    EXPECT_EQ(ReadBatch(QueueFiles()[0]).size(), 40u) << "the events of the destroyed queue went with it";
}

TEST_F(AnalyticsQueueTest, UserPropertiesHoldTheCustomOnesAtTopLevelAndNoBlankEntries) {
    OrrenvaleSDK::Utilities::UserProperties::SetCustomProperty("sessionId", std::string("s-9"));
    OrrenvaleSDK::Utilities::UserProperties::SetCustomProperty("blank", std::string("  "));
    const auto properties = DataLogger::DefaultUserProperties();
    EXPECT_EQ(properties.at("sessionId"), "s-9");
    EXPECT_EQ(properties.at("installationId"), OrrenvaleSDK::Utilities::UserProperties::InstallationId());
    // A stamp such as 2026-03-05T14:07:09.000+00:00 has 23 characters up to the milliseconds and 6
    // for the offset, 29 in all.
    EXPECT_EQ(properties.at("localTime").get<std::string>().size(), 29u);
    for (const char* absent : {"blank", "attributes", "userId", "applicationId"})
        EXPECT_FALSE(properties.contains(absent)) << absent;
}

TEST(AnalyticsUtilitiesTest, ToIsoWritesMillisecondsAndTheOffset) {
    // 42 milliseconds must be padded to .042, and UTC is written as +00:00 and not as Z.
    EXPECT_EQ(AnalyticsUtilities::ToISO(Runtime::DateTime(2024, 3, 5, 14, 7, 9, 42, Runtime::DateTimeKind::Utc)),
              "2024-03-05T14:07:09.042+00:00");
}

}  // namespace
