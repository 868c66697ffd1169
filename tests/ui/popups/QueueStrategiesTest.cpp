/*
 * Runs the three queue handling strategies against a fake layer, without canvases or real popups,
 * and compares the order of events with a written script. A Case lists the actions of each frame;
 * Act turns them into requests or closes, the strategy calls FakeStackController, and that writes
 * each step to its trace. Closes return to the strategy through the callback each popup was given.
 * The parameterised test plays the script, lets the loop run on and checks trace, current popup,
 * log lines and tasks. The tests at the end count their own frames for what a script cannot
 * express, such as the moment a task ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/support/RecordingDebug.h"
#include "foundation/support/ScopedServices.h"
#include "runtime/core/Awaitables.h"
#include "runtime/core/FrameLoop.h"
#include "ui/popups/queue/QueueHandlingStrategyQueueAndWait.h"
#include "ui/popups/queue/QueueHandlingStrategyReplace.h"
#include "ui/popups/queue/QueueHandlingStrategyStackImmediately.h"

namespace QueueStrategiesTest {

using namespace Tarnwick::Spades;

// The strategies are templates over the request and popup types, so plain structs are enough here.
struct FakeRequest {
    std::string name;
    int showFrames = 2;
    bool failShow = false;
    // Ends up in the strategies' log lines, which the cases match, as in "with ShowPopupRequest:
    // $W2".
    std::string ToString() const { return "ShowPopupRequest: $" + name; }
};
using RequestPtr = std::shared_ptr<FakeRequest>;

struct FakePopup {
    std::string name;
    bool closed = false;
    bool hidden = false;
    // The strategy's own callback, handed in through PresentPopup. It is how the strategy learns
    // of a close that it did not start itself.
    std::function<void(std::shared_ptr<FakePopup>)> onClosed;
    std::string ToString() const { return name + " (FakePopup)"; }
};
using PopupPtr = std::shared_ptr<FakePopup>;

// A layer whose operations take a few frames each and which writes down what it was asked, so a test reads
// the whole interleaving back. It also notes every closed popup it was handed: that must never happen.
class FakeStackController : public IPopupVisualStackController<RequestPtr, PopupPtr> {
public:
    // Both durations enter the frame counts of the cases: a stacked request needs 2 frames to hide
    // the old popup before its own show begins.
    static constexpr int HideFrames = 2;
    static constexpr int CloseFrames = 2;

    Runtime::Task<PopupPtr> PresentPopup(RequestPtr request, PopupClosedCallback onPopupClosed) override {
        trace.push_back("present " + request->name);
        auto popup = std::make_shared<FakePopup>();
        popup->name = request->name;
        popup->onClosed = std::move(onPopupClosed);
        // Listed before the first wait, so that an action such as "-P1" can find and close the
        // popup in the middle of its show.
        popups.push_back(popup);
        co_await Runtime::DelayFrames(request->showFrames);
        // The failure comes only after the show frames, so the layer is busy until then and a
        // request made meanwhile has to cope with that.
        if (request->failShow) {
            trace.push_back("failed " + request->name);
            throw std::runtime_error("show of " + request->name + " failed");
        }
        // Also reached when the popup was closed during its show: the closed popup is still
        // returned, and the strategy must not make it current. With "P1:4;P2" and "-P1" one frame
        // later, the trace reads close P1, shown P1, present P2.
        trace.push_back("shown " + request->name);
        co_return popup;
    }
    Runtime::Task<> DismissPopup(PopupPtr popup) override {
        CheckOpen("dismiss", popup);
        // Closes before the wait, so the callback runs inside the call and "close W1" stands ahead
        // of "present W2" in the trace.
        Close(popup);
        co_await Runtime::DelayFrames(CloseFrames);
    }
    Runtime::Task<> HidePopup(PopupPtr popup) override {
        // Checked at the start only. A popup may be closed while it hides, as in
        // StandardCloseDuringTheHideIsNotStacked, and that is no violation.
        CheckOpen("hide", popup);
        trace.push_back("hide " + popup->name);
        co_await Runtime::DelayFrames(HideFrames);
        popup->hidden = true;
    }
    Runtime::Task<> UnHidePopup(PopupPtr popup) override {
        CheckOpen("unhide", popup);
        trace.push_back("unhide " + popup->name);
        popup->hidden = false;
        co_return;
    }

    // A close by any path: the callback runs at once, as the popups do it.
    void Close(const PopupPtr& popup) {
        // A second close does nothing, so the callback runs once per popup. The flag is set before
        // the callback, so a callback that closes the same popup again ends here and does not
        // recurse.
        if (popup->closed) return;
        popup->closed = true;
        trace.push_back("close " + popup->name);
        if (popup->onClosed) popup->onClosed(popup);
    }
    PopupPtr Find(const std::string& name) const {
        // Searches from the newest, so for a name requested twice the later popup is meant. It may
        // be closed already.
        for (auto it = popups.rbegin(); it != popups.rend(); ++it)
            if ((*it)->name == name) return *it;
        return nullptr;
    }
    void CheckOpen(const std::string& what, const PopupPtr& popup) {
        // Only noted here, in the middle of the strategy's work; the parameterised test reads the
        // list at the end. A null popup gives an entry such as "hide of closed null".
        if (!popup || popup->closed) violations.push_back(what + " of closed " + (popup ? popup->name : "null"));
    }

    std::vector<std::string> trace;
    std::vector<std::string> violations;
    std::vector<PopupPtr> popups;
};

enum class Kind { Replace, QueueAndWait, StackImmediately };

struct Case {
    const char* title;
    Kind kind;
    // One frame per entry: each holds the actions done before that frame runs, separated by ';'.
    // "S1" requests S1 (2 frames to show), "S1:5" takes five frames, "S1!" fails its show, "-S1" closes
    // the last S1, "." does nothing.
    std::vector<std::string> frames;
    // Has to match in full and in order, while logs holds fragments that must occur in order with
    // other lines allowed between them. An empty logs list therefore checks nothing.
    std::vector<std::string> trace;
    const char* current;  // the strategy's current popup at the end, "" for none
    std::vector<std::string> logs;  // the strategy's log lines, in order (fragments)
};

// GoogleTest finds this function by argument-dependent lookup and prints the title for a case
// instead of its raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.title; }

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    // Dropping "." and empty parts makes an idle frame one without actions that still runs. It
    // also keeps empty strings away from Act, which reads the first and last character of its
    // action.
    while (std::getline(in, part, separator))
        if (!part.empty() && part != ".") parts.push_back(part);
    return parts;
}

// The TEST_F tests below share this fixture without a parameter, so nothing in it may call
// GetParam.
class QueueStrategiesTest : public ::testing::TestWithParam<Case> {
protected:
    // The strategies log through IDebug, so the recorder has to be in the container before one of
    // them is used.
    QueueStrategiesTest() { services.container->AddService<IDebug>(debug); }

    std::shared_ptr<QueueHandlingStrategyBase<RequestPtr, PopupPtr>> Make(Kind kind) {
        switch (kind) {
            case Kind::Replace: return std::make_shared<QueueHandlingStrategyReplace<RequestPtr, PopupPtr>>(controller);
            case Kind::QueueAndWait:
                return std::make_shared<QueueHandlingStrategyQueueAndWait<RequestPtr, PopupPtr>>(controller);
            case Kind::StackImmediately:
                return std::make_shared<QueueHandlingStrategyStackImmediately<RequestPtr, PopupPtr>>(controller);
        }
        return nullptr;
    }

    void Act(QueueHandlingStrategyBase<RequestPtr, PopupPtr>& strategy, const std::string& action) {
        if (action[0] == '-') {
            PopupPtr popup = controller.Find(action.substr(1));
            // Catches a script that closes a popup never presented. ASSERT returns from Act alone,
            // so the test itself goes on.
            ASSERT_NE(popup, nullptr) << action;
            controller.Close(popup);
            return;
        }
        auto request = std::make_shared<FakeRequest>();
        std::string name = action;
        // The "!" is cut off before the colon is looked for, so the two marks can be joined:
        // "P1:4!" sets failShow, then reads 4 and leaves the name P1.
        if (name.back() == '!') {
            request->failShow = true;
            name.pop_back();
        }
        if (const auto colon = name.find(':'); colon != std::string::npos) {
            request->showFrames = std::stoi(name.substr(colon + 1));
            name = name.substr(0, colon);
        }
        request->name = name;
        // The request runs up to its first wait inside this call, so its first steps are in the
        // trace before a frame has run. The task is kept because the test checks at the end that
        // it finished.
        tasks.push_back({name, strategy.OnShowPopupRequested(request)});
    }

    std::vector<std::string> StrategyLogs() const {
        std::vector<std::string> lines;
        // Keeps the lines that begin with a strategy's class name, so what other code logs does
        // not get in the way of the expected order.
        for (const auto& line : debug->lines)
            if (line.text.rfind("QueueHandlingStrategy", 0) == 0) lines.push_back(line.text);
        return lines;
    }

    // Members are destroyed in reverse order: the tasks first, then the controller and the loop,
    // and the services last. A task that is still waiting is thus dropped while the things it uses
    // are there.
    TestSupport::ScopedServices services;
    std::shared_ptr<TestSupport::RecordingDebug> debug = std::make_shared<TestSupport::RecordingDebug>();
    Runtime::FrameLoop loop;
    FakeStackController controller;
    std::vector<std::pair<std::string, Runtime::Task<>>> tasks;
};

TEST_P(QueueStrategiesTest, FollowsTheInterleavingFrameByFrame) {
    const Case& c = GetParam();
    auto strategy = Make(c.kind);
    for (const std::string& frame : c.frames) {
        for (const std::string& action : Split(frame, ';')) Act(*strategy, action);
        loop.RunFrames(1);
    }
    // Lets the last actions finish: a stacked request in the final frame needs 2 frames to hide
    // and 2 to show. A case with a longer tail needs idle frames of its own.
    loop.RunFrames(6);

    EXPECT_EQ(controller.trace, c.trace);
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(controller.violations.empty()) << controller.violations.front();
    const PopupPtr& current = strategy->CurrentPopup();
    EXPECT_EQ(current ? current->name : std::string(), c.current);
    if (current) {
        EXPECT_FALSE(current->closed);
    }
    // After the extra frames, work in progress without a current popup means a show that never
    // gave its layer back.
    EXPECT_FALSE(strategy->IsCurrentlyShowingOrProcessingPopup() && !current) << "a request is stuck in progress";

    const std::vector<std::string> logs = StrategyLogs();
    // Looks for the fragments as an ordered subsequence. The index moves past each match, so a
    // fragment listed twice needs two separate lines.
    std::size_t at = 0;
    for (const std::string& expected : c.logs) {
        while (at < logs.size() && logs[at].find(expected) == std::string::npos) ++at;
        ASSERT_LT(at, logs.size()) << "missing (in order): " << expected;
        ++at;
    }
    // A task that failed counts as ended too; only one that still waits is an error here.
    for (auto& [name, task] : tasks) {
        EXPECT_TRUE(task.IsCompleted()) << name << " never ended";
        // A failed show reaches its caller (here: read and dropped).
        if (task.IsFaulted()) {
            EXPECT_NE(task.Exception(), nullptr);
        }
    }
}

// The double space in "replacing  with" means that no popup was current. In the case with W1:4 and
// then W2, W1 is still in its show when W2 is requested, so W2 finds nothing to replace. W2 is
// shown first, after 2 frames; when W1 finishes its 4, it closes W2 and ends up current. The
// stacking case with S1:4 and S2 goes the same way, except that S2 is hidden and comes back once
// S1 closes.
const Case cases[] = {
    {"WindowReplacesTheOpenWindowWhileItCloses",
     Kind::Replace,
     {"W1", ".", ".", "W2"},
     {"present W1", "shown W1", "close W1", "present W2", "shown W2"},
     "W2",
     {"replacing  with ShowPopupRequest: $W1", "replacing W1 (FakePopup) with ShowPopupRequest: $W2"}},
    {"WindowClosedByItselfIsForgotten",
     Kind::Replace,
     {"W1", ".", ".", "-W1", "W2"},
     {"present W1", "shown W1", "close W1", "present W2", "shown W2"},
     "W2",
     {"replacing  with", "replacing  with ShowPopupRequest: $W2"}},
    {"PriorityQueuesAndShowsInTurn",
     Kind::QueueAndWait,
     {"P1;P2;P3", ".", ".", "-P1", ".", ".", "-P2", ".", ".", "-P3"},
     {"present P1", "shown P1", "close P1", "present P2", "shown P2", "close P2", "present P3", "shown P3", "close P3"},
     "",
     {"Showing next popup in the queue: ShowPopupRequest: $P1", "A popup is already active",
      "A popup is already active", "Showing next popup in the queue: ShowPopupRequest: $P2",
      "Showing next popup in the queue: ShowPopupRequest: $P3", "No more popups queued"}},
    {"PriorityRequestDuringTheShowTransitionWaits",
     Kind::QueueAndWait,
     {"P1:4", "P2", ".", ".", ".", "-P1"},
     {"present P1", "shown P1", "close P1", "present P2", "shown P2"},
     "P2",
     {"A popup is already active", "Showing next popup in the queue: ShowPopupRequest: $P2"}},
    {"PriorityCloseDuringTheShowIsNotMadeCurrentAndTheNextComes",
     Kind::QueueAndWait,
     {"P1:4;P2", "-P1", ".", ".", "."},
     {"present P1", "close P1", "shown P1", "present P2", "shown P2"},
     "P2",
     {"A popup is already active", "A popup is already active",
      "Showing next popup in the queue: ShowPopupRequest: $P2"}},
    {"PriorityFailedShowFreesTheLayer",
     Kind::QueueAndWait,
     {"P1!;P2", ".", ".", ".", ".", "P3"},
     {"present P1", "failed P1", "present P2", "shown P2"},
     "P2",
     {"Showing next popup in the queue: ShowPopupRequest: $P2", "A popup is already active"}},
    {"WindowRequestedDuringAnotherWindowsShowReplacesItToo",
     Kind::Replace,
     {"W1:4", "W2", ".", ".", ".", "."},
     {"present W1", "present W2", "shown W2", "shown W1", "close W2"},
     "W1",
     {"replacing  with ShowPopupRequest: $W1", "replacing  with ShowPopupRequest: $W2"}},
    {"StandardRequestedDuringAnotherShowStacksTheOneThatFinishedFirst",
     Kind::StackImmediately,
     {"S1:4", "S2", ".", ".", ".", ".", ".", ".", "-S1"},
     {"present S1", "present S2", "shown S2", "shown S1", "hide S2", "close S1", "unhide S2"},
     "S2",
     {}},
    {"StandardStacksAndUnstacks",
     Kind::StackImmediately,
     {"S1", ".", ".", "S2", ".", ".", ".", ".", "S3", ".", ".", ".", ".", "-S3", "-S2", "-S1"},
     {"present S1", "shown S1", "hide S1", "present S2", "shown S2", "hide S2", "present S3", "shown S3", "close S3",
      "unhide S2", "close S2", "unhide S1", "close S1"},
     "",
     {"No more stacked popups"}},
    {"StandardClosingAHiddenPopupLeavesTheCurrentOneAndNeverComesBack",
     Kind::StackImmediately,
     {"S1", ".", ".", "S2", ".", ".", ".", ".", "-S1", ".", "-S2"},
     {"present S1", "shown S1", "hide S1", "present S2", "shown S2", "close S1", "close S2"},
     "",
     {"CurrentPopup still exists. Doing nothing", "No more stacked popups"}},
    {"StandardCloseDuringTheShowBringsBackTheOneBelow",
     Kind::StackImmediately,
     {"S1", ".", ".", "S2:4", ".", ".", "-S2", ".", ".", "."},
     {"present S1", "shown S1", "hide S1", "present S2", "close S2", "shown S2", "unhide S1"},
     "S1",
     {}},
    {"StandardFailedShowBringsBackTheOneBelow",
     Kind::StackImmediately,
     {"S1", ".", ".", "S2!", ".", ".", ".", ".", ".", "S3"},
     {"present S1", "shown S1", "hide S1", "present S2", "failed S2", "unhide S1", "hide S1", "present S3", "shown S3"},
     "S3",
     {}},
    {"StandardCloseDuringTheHideIsNotStacked",
     Kind::StackImmediately,
     {"S1", ".", ".", "S2", "-S1", ".", ".", ".", "-S2"},
     {"present S1", "shown S1", "hide S1", "close S1", "present S2", "shown S2", "close S2"},
     "",
     {"No more stacked popups"}},
};

INSTANTIATE_TEST_SUITE_P(Interleavings, QueueStrategiesTest, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& testInfo) {
                             // GoogleTest needs these names to be unique and made of letters,
                             // digits and underscores, so a title cannot hold spaces or be used
                             // twice.
                             return std::string(testInfo.param.title);
                         });

TEST_F(QueueStrategiesTest, AFailedPresentationReachesTheCallerAndIsLogged) {
    auto strategy = Make(Kind::QueueAndWait);
    Act(*strategy, "P1!");
    // The show fails after 2 frames; the four below leave room for the exception to reach the
    // task.
    loop.RunFrames(4);
    ASSERT_TRUE(tasks[0].second.IsFaulted());
    // Result rethrows, so the caller sees the exception the controller threw, and the log holds
    // its text as well.
    EXPECT_THROW(tasks[0].second.Result(), std::runtime_error);
    EXPECT_FALSE(debug->Find(TestSupport::RecordingDebug::Level::Error, "show of P1 failed").empty());
    EXPECT_FALSE(strategy->IsCurrentlyShowingOrProcessingPopup());
}

TEST_F(QueueStrategiesTest, ReplaceEndsWhenBothTheCloseAndTheShowHaveEnded) {
    auto strategy = Make(Kind::Replace);
    Act(*strategy, "W1:1");
    // W1 has to be current by now, or the second request would have nothing to close and only the
    // show would be timed.
    loop.RunFrames(2);
    Act(*strategy, "W2:5");
    // Three frames after the request the 2-frame close is over, while W2 needs five; three more
    // make six. The task joins both, so the longer one decides when it ends.
    loop.RunFrames(FakeStackController::CloseFrames + 1);
    EXPECT_FALSE(tasks[1].second.IsCompleted()) << "the close is over but W2 still shows";
    loop.RunFrames(3);
    EXPECT_TRUE(tasks[1].second.IsCompletedSuccessfully());
}

TEST_F(QueueStrategiesTest, AReleasedStrategyNoLongerDrivesItsLayer) {
    auto strategy = Make(Kind::StackImmediately);
    Act(*strategy, "S1");
    loop.RunFrames(3);
    Act(*strategy, "S2");
    // Takes S2 through the hide of S1 and its own show, so that S1 is stacked and a close of S2
    // would normally bring it back.
    loop.RunFrames(5);
    strategy->ReleaseStackController();
    // Emptied so that what follows can only come from after the release. The "close S2" expected
    // below is written by the fake's own Close and not asked for by the strategy.
    controller.trace.clear();
    controller.Close(controller.Find("S2"));
    Act(*strategy, "S3");
    loop.RunFrames(3);
    EXPECT_EQ(controller.trace, std::vector<std::string>{"close S2"}) << "S1 must not come back, S3 not be shown";
    ASSERT_TRUE(tasks.back().second.IsFaulted());
    // The request made after the release fails through its task; the call in Act does not throw.
    EXPECT_THROW(tasks.back().second.Result(), std::logic_error);
}

TEST_F(QueueStrategiesTest, QueuedRequestsEndAtOnceAndTheShownOneAfterItsShow) {
    auto strategy = Make(Kind::QueueAndWait);
    Act(*strategy, "P1:3");
    Act(*strategy, "P2");
    // No frame has run yet. A queued request's task ends as soon as the request is in the queue,
    // so its success does not mean that the popup was shown; P1, which got the layer, ends only
    // after its 3 frames.
    EXPECT_FALSE(tasks[0].second.IsCompleted());
    EXPECT_TRUE(tasks[1].second.IsCompletedSuccessfully());
    loop.RunFrames(4);
    EXPECT_TRUE(tasks[0].second.IsCompletedSuccessfully());
}

}  // namespace QueueStrategiesTest
