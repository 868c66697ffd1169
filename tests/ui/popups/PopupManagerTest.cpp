/*
 * Drives the popup manager, its layer canvases and their queue strategies frame by frame and
 * checks what the layers show, close and log. Each test builds its own PopupWorld; the usual
 * course is to request a popup, run a set number of frames and then read the task, the manager,
 * the recorded log or the recorded bus posts. The frame counts carry the meaning: a show takes
 * ShowFrames, a hide HideFrames, and the tests add a frame or more for the code behind the
 * transition. The second group covers ShowPopupAndWaitForClose, whose task lasts until the close,
 * where that of ShowPopup ends with the show.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/ui/popups/PopupTestSupport.h"
#include "runtime/core/CancellationTokenSource.h"
#include "ui/popups/queue/QueueHandlingStrategyQueueAndWait.h"
#include "ui/popups/queue/QueueHandlingStrategyReplace.h"
#include "ui/popups/queue/QueueHandlingStrategyStackImmediately.h"

namespace PopupTests {
namespace {

using Level = TestSupport::RecordingDebug::Level;

// Counts by the full text of one layer's message, so a wait on another layer does not count. The
// text has to match the manager's warning letter for letter: after a change of wording the test
// that expects 4 would fail, but the one that expects 0 would pass without checking anything.
std::size_t WaitingWarnings(const PopupWorld& world, const std::string& layer) {
    return world.debug
        ->Find(Level::Warning, "Can't find a PopupCanvas for " + layer + ". Waiting, should only take a moment...")
        .size();
}

TEST(PopupManagerTest, ARequestWaitsForItsLayersCanvasWithOneWarningPerFrame) {
    PopupWorld world(true, false);
    auto shown = world.Show(PopupType::PriorityPopup, "Popup.A");
    world.Frames(3);
    EXPECT_FALSE(shown.IsCompleted());
    const std::size_t waited = WaitingWarnings(world, "PriorityPopup");
    EXPECT_EQ(waited, 4u) << "one at the call and one per frame since";
    EXPECT_EQ(world.debug->Find(Level::Warning, "Can't find a PopupCanvas")[0].category, "PopupManager");
    EXPECT_EQ(world.manager->GetShowCountInCurrentSession("Popup.A"), 0) << "counted when it reaches the canvas";

    world.MakeCanvases();
    // Five frames: two for the show and three to spare, in which the canvases register and the
    // waiting request notices them.
    world.Frames(ShowFrames + 3);
    EXPECT_TRUE(shown.IsCompletedSuccessfully());
    EXPECT_EQ(world.opened, std::vector<std::string>{"Popup.A"});
    // The limit is 4 + 2 = 6. Two more warnings are allowed for frames in which the canvas exists
    // but is not registered yet; a warning in each of the five frames would give 9 and fail.
    EXPECT_LE(WaitingWarnings(world, "PriorityPopup"), waited + 2) << "no warnings once the canvas is there";
    EXPECT_EQ(world.manager->GetShowCountInCurrentSession("Popup.A"), 1);
}

TEST(PopupManagerTest, CanvasesMadeBeforeTheManagerRegisterOnceItExists) {
    PopupWorld world(false, true);
    world.Frames(3);
    world.MakeManager();
    // Two frames let the canvases find the manager that came after them. A request made before
    // that would log the waiting warning and break the zero expected below.
    world.Frames(2);
    auto shown = world.Show(PopupType::Window, "Popup.A");
    world.Frames(ShowFrames + 1);
    EXPECT_TRUE(shown.IsCompletedSuccessfully());
    EXPECT_EQ(WaitingWarnings(world, "Window"), 0u);
}

TEST(PopupManagerTest, ShowCountsRunPerSessionAndRestartAtSessionStart) {
    PopupWorld world;
    // The first request takes the layer and the second waits behind it. Both have reached a
    // canvas, so both count, unlike a request that still waits for its canvas.
    auto first = world.Show(PopupType::PriorityPopup, "Popup.A");
    auto queued = world.Show(PopupType::PriorityPopup, "Popup.A");
    EXPECT_EQ(world.manager->GetShowCountInCurrentSession("Popup.A"), 2) << "a queued request counts when requested";
    EXPECT_EQ(world.manager->GetShowCountInCurrentSession("Popup.B"), 0);
    // The post on the bus is all it takes to clear the counts: the manager stays the same and its
    // popups are not closed first.
    Tarnwick::NotificationManager::Post("SessionStart");
    EXPECT_EQ(world.manager->GetShowCountInCurrentSession("Popup.A"), 0);
    auto again = world.Show(PopupType::Window, "Popup.A");
    EXPECT_EQ(world.manager->GetShowCountInCurrentSession("Popup.A"), 1);
}

TEST(PopupManagerTest, RegisterCanvasOutOfRangeFailsAndChangesNothing) {
    PopupWorld world;
    PopupCanvas& canvas = world.CanvasOf(PopupType::Window);
    // The values on either side of the three layers: 3 is the first past the end and -1 the one
    // below the start. The cast gets them past the compiler, so the refusal has to come at run
    // time.
    for (int bad : {3, -1}) {
        try {
            world.manager->RegisterCanvas(static_cast<PopupType>(bad), canvas);
            ADD_FAILURE() << bad << " was accepted";
        } catch (const std::out_of_range& e) {
            EXPECT_NE(std::string(e.what()).find("type"), std::string::npos);
            EXPECT_NE(std::string(e.what()).find(std::to_string(bad)), std::string::npos);
        }
    }
    // A normal show afterwards tells that the refused calls left the registered canvases usable.
    auto shown = world.Show(PopupType::StandardPopup, "Popup.A");
    world.Frames(ShowFrames + 1);
    EXPECT_TRUE(shown.IsCompletedSuccessfully());
    EXPECT_EQ(world.manager->GetCurrentPopup(PopupType::StandardPopup).Get(), world.Find("Popup.A"));
}

TEST(PopupManagerTest, ASecondCanvasForALayerReplacesTheFirstWithAFreshStrategy) {
    PopupWorld world;
    // Popup.A is open and Popup.B queued on the old canvas, so there is both a current popup and a
    // queue that must not be carried over.
    auto first = world.Show(PopupType::PriorityPopup, "Popup.A");
    auto waiting = world.Show(PopupType::PriorityPopup, "Popup.B");
    world.Frames(ShowFrames + 1);

    auto& replacement = Runtime::GameObject::Create("Replacement", world.root);
    PopupCanvasTemplates::BuildPopupCanvas(replacement, PopupType::PriorityPopup);
    // The test does not call RegisterCanvas for the replacement; this frame is when the new canvas
    // registers itself.
    world.Frames(1);
    PopupCanvas& canvas = *replacement.GetComponent<PopupCanvas>();
    EXPECT_EQ(world.manager->GetCurrentPopup(PopupType::PriorityPopup), nullptr) << "the new canvas shows nothing yet";

    auto fresh = world.Show(PopupType::PriorityPopup, "Popup.C");
    world.Frames(ShowFrames + 1);
    EXPECT_TRUE(fresh.IsCompletedSuccessfully()) << "not queued behind the old canvas's popups";
    // A completed task alone would not tell which of the two canvases took Popup.C, so its parent
    // is compared with the replacement's container.
    EXPECT_EQ(canvas.CurrentPopup()->GetGameObject().Parent(), canvas.Container());
}

TEST(PopupManagerTest, TheFactoryMakesEachStrategyAndRefusesOtherTypes) {
    PopupWorld world;
    PopupCanvas& canvas = world.CanvasOf(PopupType::Window);
    using Type = PopupQueueHandlingStrategyType;
    using ReplaceStrategy = QueueHandlingStrategyReplace<ShowPopupRequestPtr, Runtime::Ref<PopupBase>>;
    using QueueStrategy = QueueHandlingStrategyQueueAndWait<ShowPopupRequestPtr, Runtime::Ref<PopupBase>>;
    using StackStrategy = QueueHandlingStrategyStackImmediately<ShowPopupRequestPtr, Runtime::Ref<PopupBase>>;
    auto replace = PopupQueueHandlingStrategyFactory::Create(Type::Replace, canvas);
    auto queue = PopupQueueHandlingStrategyFactory::Create(Type::QueueAndWait, canvas);
    auto stack = PopupQueueHandlingStrategyFactory::Create(Type::StackImmediately, canvas);
    // dynamic_cast gives null for any other concrete type, so each line proves which strategy
    // stands behind the pointer.
    EXPECT_NE(dynamic_cast<ReplaceStrategy*>(replace.get()), nullptr);
    EXPECT_NE(dynamic_cast<QueueStrategy*>(queue.get()), nullptr);
    EXPECT_NE(dynamic_cast<StackStrategy*>(stack.get()), nullptr);
    for (int bad : {3, -1}) {
        try {
            (void)PopupQueueHandlingStrategyFactory::Create(static_cast<Type>(bad), canvas);
            ADD_FAILURE() << bad << " was accepted";
        } catch (const std::out_of_range& e) {
            // With position 0, rfind can match at the start only, so this is a starts-with test:
            // for 3 the message must begin with "type: 3".
            EXPECT_EQ(std::string(e.what()).rfind("type: " + std::to_string(bad), 0), 0u) << e.what();
        }
    }
}

TEST(PopupManagerTest, AnswersNoneWithoutCanvasOrOpenPopup) {
    PopupWorld world(true, false);
    // With no canvas registered the manager answers with null or an empty list and does not throw,
    // so callers may ask at any time.
    EXPECT_EQ(world.manager->GetCurrentPopup(PopupType::Window), nullptr);
    EXPECT_EQ(world.manager->GetLastPopup(), nullptr);
    EXPECT_TRUE(world.manager->CurrentOpenPopups().empty());
}

TEST(PopupManagerTest, DefaultArgumentsSendNoContextNoCallbackAndFullOpacity) {
    PopupWorld world;
    // Five frames of 100 ms give the overlay half a second of clock time before its alpha is read.
    world.loop.GetManualClock().SetStep(std::chrono::milliseconds(100));
    // Goes to the manager directly, because the Show helper passes every argument itself and would
    // hide the manager's defaults.
    auto shown = world.manager->ShowPopup(PopupType::Window, "Popup.A");
    world.Frames(5);
    EXPECT_TRUE(shown.IsCompletedSuccessfully());
    EXPECT_EQ(world.debug->Find(Level::Warning, "without a context").size(), 1u);
    EXPECT_NEAR(world.OverlayOf(PopupType::Window).CanvasGroup()->Alpha(), 1.0f, 1e-4);
}

TEST(PopupManagerTest, TheLayerArgumentPicksTheCanvasNotTheRequestsType) {
    PopupWorld world;
    auto request = std::make_shared<ShowPopupRequest>();
    request->PopupName = "Popup.A";
    // The request says Window while the call below says StandardPopup. The popup must turn up on
    // the standard layer and leave the window layer empty.
    request->PopupType = PopupType::Window;
    auto shown = world.manager->ShowPopup(PopupType::StandardPopup, request);
    world.Frames(ShowFrames + 1);
    EXPECT_EQ(world.manager->GetCurrentPopup(PopupType::StandardPopup).Get(), world.Find("Popup.A"));
    EXPECT_EQ(world.manager->GetCurrentPopup(PopupType::Window), nullptr);
}

// The three layers together, frame by frame, with their real strategies.
TEST(PopupManagerTest, StandardLayerStacksAndUnstacksThroughTheCanvas) {
    PopupWorld world;
    // Gives an empty string when nothing is current, which is also the state while one popup hides
    // and the next has not finished its show.
    auto current = [&] {
        Runtime::Ref<PopupBase> popup = world.manager->GetCurrentPopup(PopupType::StandardPopup);
        return popup ? popup->GetGameObject().Name() : std::string();
    };
    auto s1 = world.Show(PopupType::StandardPopup, "Popup.A");
    world.Frames(ShowFrames + 1);
    // The hide of Popup.A starts inside this call, so it stops being current before a frame has
    // run. Popup.B comes only after that hide: 2 frames to hide and 2 to show, with a spare frame
    // after each part.
    auto s2 = world.Show(PopupType::StandardPopup, "Popup.B");
    EXPECT_EQ(current(), "") << "hidden: no longer current";
    world.Frames(HideFrames + 1);
    EXPECT_FALSE(world.Find("Popup.A")->GetGameObject().ActiveSelf()) << "its hide transition has ended";
    world.Frames(ShowFrames + 1);
    EXPECT_TRUE(s2.IsCompletedSuccessfully());
    EXPECT_EQ(current(), "Popup.B");
    auto s3 = world.Show(PopupType::StandardPopup, "Popup.C");
    world.Frames(HideFrames + ShowFrames + 2);
    EXPECT_EQ(current(), "Popup.C");

    // Unstacking is quick: one frame after the close the popup below is current and active,
    // without waiting HideFrames for the closed one to go.
    world.Find("Popup.C")->CloseAsVoid();
    world.Frames(1);
    EXPECT_EQ(current(), "Popup.B");
    EXPECT_TRUE(world.Find("Popup.B")->GetGameObject().ActiveSelf());
    world.Find("Popup.B")->CloseAsVoid();
    world.Frames(1);
    EXPECT_EQ(current(), "Popup.A");
    world.Find("Popup.A")->CloseAsVoid();
    world.Frames(HideFrames + 1);
    EXPECT_EQ(current(), "");
    EXPECT_EQ(world.debug->Find(Level::Log, "QueueHandlingStrategyStackImmediately: No more stacked popups").size(), 1u);
    // Each name stands once in opened, so bringing a stacked popup back posts no second
    // PopupOpened. The closes run from the top of the stack down.
    EXPECT_EQ(world.opened, (std::vector<std::string>{"Popup.A", "Popup.B", "Popup.C"}));
    EXPECT_EQ(world.closed, (std::vector<std::string>{"Popup.C", "Popup.B", "Popup.A"}));
}

TEST(PopupManagerTest, WindowReplaceRunsTheOldCloseAndTheNewShowTogether) {
    PopupWorld world;
    auto w1 = world.Show(PopupType::Window, "Popup.A");
    world.Frames(ShowFrames + 1);
    // Popup.Slow shows in 6 frames against 2 for the hide, which leaves a gap where the old window
    // is gone and the new one is not ready. After 3 frames Popup.A is destroyed and w2 still runs;
    // 6 more make 9, past the end of the show.
    auto w2 = world.Show(PopupType::Window, "Popup.Slow");
    EXPECT_EQ(world.closed, std::vector<std::string>{"Popup.A"}) << "the old window's close callbacks run at once";
    world.Frames(HideFrames + 1);
    EXPECT_EQ(world.Find("Popup.A"), nullptr) << "destroyed after its hide, while the new one still shows";
    EXPECT_FALSE(w2.IsCompleted());
    world.Frames(SlowShowFrames);
    EXPECT_TRUE(w2.IsCompletedSuccessfully());
    EXPECT_EQ(world.debug->Find(Level::Log, "QueueHandlingStrategyReplace: replacing Popup.A (PopupGeneric) with "
                                            "ShowPopupRequest: $Popup.Slow")
                  .size(),
              1u);
}

TEST(PopupManagerTest, TheManagerLeavesTheBusWhenDestroyed) {
    auto world = std::make_unique<PopupWorld>();
    auto shown = world->Show(PopupType::Window, "Popup.A");
    // Goes through the handle, which the world's destructor asks again before it destroys
    // anything. The raw pointer world->manager must not be used from here on.
    Runtime::Destroy(*world->managerHandle);
    world->Frames(1);
    EXPECT_EQ(PopupManager::Resolve(), nullptr) << "a destroyed manager is not handed out";
    Tarnwick::NotificationManager::Post("SessionStart");  // must not reach the destroyed manager
}

}  // namespace
}  // namespace PopupTests

namespace PopupTests {
namespace {

// The shared wait ends by every path a popup can take, and the flow behind it goes on.
TEST(PopupManagerWaitTest, EndsAtTheCloseWithThePopupsContext) {
    PopupWorld world;
    auto context = std::make_shared<Context>();
    auto waiting = world.manager->ShowPopupAndWaitForClose(PopupType::StandardPopup, "Popup.A", context);
    world.Frames(ShowFrames + 1);
    // The show is over by now, yet the task still runs: it follows the popup to its close.
    EXPECT_FALSE(waiting.IsCompleted());
    world.Find("Popup.A")->CloseAsVoid();
    world.Frames(1);
    ASSERT_TRUE(waiting.IsCompletedSuccessfully());
    // Pointers are compared, so the caller gets back the very context it passed in.
    EXPECT_EQ(waiting.Result(), context);
}

TEST(PopupManagerWaitTest, EndsWithoutFailingWhenThePopupCannotShow) {
    // Three ways to fail: an id in no catalogue, a view that throws and a template without a popup
    // component. Each ends the wait as a success that still carries the context, so the flow
    // behind it needs no error path. A new world per name keeps one failure out of the next.
    for (const char* name : {"Popup.Missing", "Popup.Failing", "Popup.NoPopup"}) {
        SCOPED_TRACE(name);
        PopupWorld world;
        auto context = std::make_shared<Context>();
        auto waiting = world.manager->ShowPopupAndWaitForClose(PopupType::PriorityPopup, name, context);
        world.Frames(ShowFrames + 2);
        ASSERT_TRUE(waiting.IsCompletedSuccessfully());
        EXPECT_EQ(waiting.Result(), context);
        // The priority layer queues its requests, so a failed one that still held the layer would
        // keep Popup.A from being created.
        auto next = world.manager->ShowPopupAndWaitForClose(PopupType::PriorityPopup, "Popup.A", nullptr);
        world.Frames(ShowFrames + 1);
        EXPECT_NE(world.Find("Popup.A"), nullptr) << "the layer is free for the next popup";
    }
}

TEST(PopupManagerWaitTest, EndsWhenNoCanvasAppearsInTime) {
    PopupWorld world(true, false);
    world.loop.GetManualClock().SetStep(std::chrono::milliseconds(100));
    auto waiting = world.manager->ShowPopupAndWaitForClose(PopupType::Window, "Popup.A", nullptr);
    // At 100 ms a frame, ten frames make one second of clock time, so CanvasWaitSeconds * 10
    // frames reach the limit and two more let the wait end.
    world.Frames(static_cast<int>(PopupManager::CanvasWaitSeconds * 10) + 2);
    // Giving up is a normal end for the waiting flow; the error line tells what went wrong.
    EXPECT_TRUE(waiting.IsCompletedSuccessfully());
    EXPECT_FALSE(world.debug->Find(Level::Error, "No Window canvas appeared to show Popup.A").empty());
}

TEST(PopupManagerWaitTest, EndsCancelledWhenTheOwnerGoesAndWhenTheManagerGoes) {
    PopupWorld world;
    Runtime::CancellationTokenSource owner;
    auto waiting =
        world.manager->ShowPopupAndWaitForClose(PopupType::StandardPopup, "Popup.A", nullptr, 1.0f, owner.Token());
    world.Frames(ShowFrames + 1);
    // The token covers the wait and not the popup: the task ends as not successful, and nothing is
    // closed.
    owner.Cancel();
    world.Frames(1);
    EXPECT_TRUE(waiting.IsCompleted());
    EXPECT_FALSE(waiting.IsCompletedSuccessfully());
    EXPECT_NE(world.Find("Popup.A"), nullptr) << "the popup itself is left alone";

    // Popup.B takes the free priority layer and Popup.C queues behind it. Destroying the root
    // removes the canvases, while the manager is a separate object and stays. Both waits then end
    // successfully, unlike the cancelled one above.
    auto queuedBehind = world.manager->ShowPopupAndWaitForClose(PopupType::PriorityPopup, "Popup.B", nullptr);
    auto queued = world.manager->ShowPopupAndWaitForClose(PopupType::PriorityPopup, "Popup.C", nullptr);
    world.Frames(1);
    Runtime::Destroy(*world.root);
    world.Frames(2);
    EXPECT_TRUE(queuedBehind.IsCompletedSuccessfully());
    EXPECT_TRUE(queued.IsCompletedSuccessfully()) << "a request dropped from its queue ends its wait";
}

}  // namespace
}  // namespace PopupTests
