/*
 * Sends popup requests through the manager to three layers (window, standard, priority) and checks
 * what the player and the callers are told. PopupWorld holds the manager, the layers and the
 * notifications seen so far; tests request popups, run frames and then compare the open list, the
 * opened and closed names, the overlay's opacity and the state of the tasks. A table of scripted
 * steps replays the ways a popup can open, queue, stack, be replaced, fail or be destroyed, and
 * expects the books to balance after each. The remaining tests cover contexts, overlay fades,
 * failed requests and the teardown of the layers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "runtime/ui/Image.h"
#include "tests/ui/popups/PopupTestSupport.h"

namespace PopupTests {
namespace {

using Level = TestSupport::RecordingDebug::Level;

class PopupCanvasTest : public ::testing::Test {
protected:
    PopupWorld world;
};

TEST_F(PopupCanvasTest, ARequestWithoutAContextGetsOneHoldingOnlyItsName) {
    // Calls the manager directly so that the request stays in hand and its Context is null; the
    // context made for it can then be read back from the request.
    auto request = std::make_shared<ShowPopupRequest>();
    request->PopupName = "Popup.A";
    auto shown = world.manager->ShowPopup(PopupType::StandardPopup, request);
    world.Frames(ShowFrames + 1);

    ASSERT_TRUE(shown.IsCompletedSuccessfully());
    ASSERT_NE(request->Context, nullptr) << "the made context is written back into the request";
    EXPECT_EQ(request->Context->Size(), 1u);
    EXPECT_EQ(request->Context->Get("popupName").ToString(), "Popup.A");
    // Compares pointers: popup and request share one context object.
    EXPECT_EQ(world.Find("Popup.A")->CurrentContext(), request->Context);
    EXPECT_EQ(world.debug->Find(Level::Warning, "Popup Requested [ShowPopupRequest: $Popup.A] without a context -> "
                                                "adding one, ideally all calls carry some kind of context")
                  .size(),
              1u);
}

TEST_F(PopupCanvasTest, TheRequestsNameOverwritesAPopupNameInItsContext) {
    // The name in the context disagrees with the request on purpose; the request wins, and the
    // change is made in the caller's own object.
    auto context = std::make_shared<Context>(Context{{"popupName", std::string("Other")}, {"round", 3}});
    auto shown = world.Show(PopupType::PriorityPopup, "Popup.B", context);
    world.Frames(ShowFrames + 1);
    EXPECT_EQ(context->Get("popupName").ToString(), "Popup.B");
    EXPECT_EQ(world.Find("Popup.B")->CurrentContext(), context) << "the caller's own context is shown";
    EXPECT_TRUE(world.debug->Find(Level::Warning, "without a context").empty());
}

TEST_F(PopupCanvasTest, OpenedAfterTheShowAndClosedAtTheStartOfTheCloseWithThePopupsContext) {
    auto context = std::make_shared<Context>();
    auto shown = world.Show(PopupType::Window, "Popup.A", context);
    // This frame and the ShowFrames after it make ShowFrames + 1, the wait used for a complete
    // show elsewhere in these tests.
    world.Frames(1);
    EXPECT_TRUE(world.opened.empty()) << "announced before its show transition ended";
    world.Frames(ShowFrames);
    ASSERT_EQ(world.opened, std::vector<std::string>{"Popup.A"});
    EXPECT_EQ(world.openedContexts[0], context);
    // The sender is the canvas of the layer and not the manager; it is compared by address only.
    EXPECT_EQ(world.openedSenders[0], static_cast<const void*>(&world.CanvasOf(PopupType::Window)));

    PopupBase* popup = world.Find("Popup.A");
    popup->CloseAsVoid();
    // No frame has run since CloseAsVoid, so the notification was posted inside the call.
    EXPECT_EQ(world.closed, std::vector<std::string>{"Popup.A"}) << "posted as the close starts";
    EXPECT_NE(world.Find("Popup.A"), nullptr) << "the object goes after its hide transition";
    world.Frames(HideFrames + 1);
    EXPECT_EQ(world.Find("Popup.A"), nullptr);
}

TEST_F(PopupCanvasTest, ClosingTheOnlyPopupFadesTheOverlayOutAndThenDeactivatesIt) {
    PopupOverlay& overlay = world.OverlayOf(PopupType::StandardPopup);
    EXPECT_FALSE(overlay.GetGameObject().ActiveSelf());
    auto shown = world.Show(PopupType::StandardPopup, "Popup.A", nullptr, {}, 0.8f);
    // The overlay is switched on inside the request, before the first frame.
    EXPECT_TRUE(overlay.GetGameObject().ActiveSelf());
    world.loop.GetManualClock().SetStep(std::chrono::milliseconds(100));
    // Five frames of 100 ms are enough for the fade to reach the requested 0.8.
    world.Frames(5);
    EXPECT_NEAR(overlay.CanvasGroup()->Alpha(), 0.8f, 1e-4);

    world.Find("Popup.A")->CloseAsVoid();
    // 200 ms into the fade-out the opacity has to lie between 0 and 0.8, and the object must stay
    // active or the rest of the fade would not be seen.
    world.Frames(2);
    EXPECT_GT(overlay.CanvasGroup()->Alpha(), 0.0f);
    EXPECT_LT(overlay.CanvasGroup()->Alpha(), 0.8f);
    EXPECT_TRUE(overlay.GetGameObject().ActiveSelf());
    world.Frames(3);
    EXPECT_FLOAT_EQ(overlay.CanvasGroup()->Alpha(), 0.0f);
    EXPECT_FALSE(overlay.GetGameObject().ActiveSelf());
}

TEST_F(PopupCanvasTest, TheNextQueuedPopupCancelsTheFadeOutAndTakesItsOwnOpacity) {
    PopupOverlay& overlay = world.OverlayOf(PopupType::PriorityPopup);
    world.loop.GetManualClock().SetStep(std::chrono::milliseconds(100));
    auto first = world.Show(PopupType::PriorityPopup, "Popup.A", nullptr, {}, 1.0f);
    // The priority layer shows one popup at a time, so this request waits until the first popup
    // has closed.
    auto second = world.Show(PopupType::PriorityPopup, "Popup.B", nullptr, {}, 0.5f);
    world.Frames(5);
    world.Find("Popup.A")->CloseAsVoid();
    // In these six frames the close starts a fade-out, and the second popup then turns the overlay
    // on again towards its own 0.5.
    world.Frames(6);
    EXPECT_TRUE(overlay.GetGameObject().ActiveSelf()) << "the cancelled fade-out must not deactivate it";
    EXPECT_NEAR(overlay.CanvasGroup()->Alpha(), 0.5f, 1e-4);
    EXPECT_EQ(world.manager->GetCurrentPopup(PopupType::PriorityPopup).Get(), world.Find("Popup.B"));
}

// Calls the overlay directly, with no frame between most calls, so each one meets a fade that has
// not ended. Only the last call may decide: first Enable with 0.5, later Disable.
TEST_F(PopupCanvasTest, QuickOverlayCallsEndInTheStateOfTheLastOne) {
    PopupOverlay& overlay = world.OverlayOf(PopupType::Window);
    world.loop.GetManualClock().SetStep(std::chrono::milliseconds(100));
    overlay.Enable(1.0f);
    overlay.Disable();
    overlay.Enable(0.5f);
    world.Frames(5);
    EXPECT_TRUE(overlay.GetGameObject().ActiveSelf());
    EXPECT_NEAR(overlay.CanvasGroup()->Alpha(), 0.5f, 1e-4);
    overlay.Disable();
    // One frame lets the fade-out begin, so the next two calls interrupt a fade that is really
    // moving.
    world.Frames(1);
    overlay.Enable(0.7f);
    overlay.Disable();
    world.Frames(5);
    EXPECT_FALSE(overlay.GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(overlay.CanvasGroup()->Alpha(), 0.0f);
}

// Each popup keeps the opacity it was requested with while it is hidden under another one: 0.9 for
// the first, 0.4 for the second, and 0.9 again when the second closes.
TEST_F(PopupCanvasTest, StackedPopupsEachBringBackTheirOwnOpacity) {
    PopupOverlay& overlay = world.OverlayOf(PopupType::StandardPopup);
    world.loop.GetManualClock().SetStep(std::chrono::milliseconds(100));
    auto first = world.Show(PopupType::StandardPopup, "Popup.A", nullptr, {}, 0.9f);
    world.Frames(5);
    auto second = world.Show(PopupType::StandardPopup, "Popup.B", nullptr, {}, 0.4f);
    // After one frame the first popup is still on its way out, so the overlay has not moved yet.
    world.Frames(1);
    EXPECT_NEAR(overlay.CanvasGroup()->Alpha(), 0.9f, 1e-4) << "hiding the first leaves the overlay alone";
    world.Frames(6);
    EXPECT_NEAR(overlay.CanvasGroup()->Alpha(), 0.4f, 1e-4);

    world.Find("Popup.B")->CloseAsVoid();
    world.Frames(6);
    EXPECT_TRUE(overlay.GetGameObject().ActiveSelf());
    EXPECT_NEAR(overlay.CanvasGroup()->Alpha(), 0.9f, 1e-4);
    EXPECT_EQ(world.manager->GetCurrentPopup(PopupType::StandardPopup).Get(), world.Find("Popup.A"));
}

// What the open list, the layers' current popups and the notifications read after each kind of show and
// close, on every path that presents or closes a popup.
struct Step {
    // The kind decides which other fields are read: Show uses type and name, Close and Destroy use
    // the name alone, Frames uses only the frame count.
    enum Kind { Show, Close, Destroy, Frames } kind;
    PopupType type = PopupType::Window;
    const char* name = "";
    int frames = 0;
};

struct BookkeepingCase {
    // Also becomes part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* title;
    std::vector<Step> steps;
    // The names in the order in which the shows ended, not in the order of the requests.
    std::vector<std::string> open;
    // A popup is announced when its show completes, so one closed during its show appears neither
    // here nor in closed.
    std::vector<std::string> opened;
    std::vector<std::string> closed;
    // An empty string stands for no open popup.
    const char* lastPopup;
};

// GoogleTest finds this function by its argument type and prints the title where it would
// otherwise dump the bytes of the case.
void PrintTo(const BookkeepingCase& c, std::ostream* out) { *out << c.title; }

Step ShowOn(PopupType type, const char* name) { return {Step::Show, type, name, 0}; }
// Carries a popup type only to fill the field; the popup is looked up by name on whichever layer
// it is.
Step CloseOf(const char* name) { return {Step::Close, PopupType::Window, name, 0}; }
Step DestroyOf(const char* name) { return {Step::Destroy, PopupType::Window, name, 0}; }
Step Wait(int frames) { return {Step::Frames, PopupType::Window, "", frames}; }

class PopupBookkeepingTest : public ::testing::TestWithParam<BookkeepingCase> {};

TEST_P(PopupBookkeepingTest, KeepsOneEntryPerOpenPopupAndBalancedNotifications) {
    const BookkeepingCase& c = GetParam();
    PopupWorld world;
    // Keeps the task of each show, so the end of the test can check that no caller is left
    // waiting, including callers whose popup was queued, refused or failed.
    std::vector<Runtime::Task<>> tasks;
    for (const Step& step : c.steps) {
        switch (step.kind) {
            case Step::Show: tasks.push_back(world.Show(step.type, step.name)); break;
            case Step::Close:
                // Stops the test here if the script names a popup that is not there, before the
                // next line uses the pointer.
                ASSERT_NE(world.Find(step.name), nullptr) << step.name;
                world.Find(step.name)->CloseAsVoid();
                break;
            case Step::Destroy:
                ASSERT_NE(world.Find(step.name), nullptr) << step.name;
                // Removes the object without asking the popup to close; the books must come out
                // the same as after a normal close.
                Runtime::Destroy(world.Find(step.name)->GetGameObject());
                break;
            case Step::Frames: world.Frames(step.frames); break;
        }
    }
    // Lets whatever the last step started come to rest, so a row need not end with an exact wait.
    world.Frames(SlowShowFrames + 2);
    EXPECT_EQ(world.OpenNames(), c.open);
    EXPECT_EQ(world.opened, c.opened);
    EXPECT_EQ(world.closed, c.closed);
    Runtime::Ref<PopupBase> last = world.manager->GetLastPopup();
    // A null reference is turned into an empty string to match the empty lastPopup of a row.
    EXPECT_EQ(last ? last->GetGameObject().Name() : std::string(), c.lastPopup);
    for (PopupType type : {PopupType::Window, PopupType::StandardPopup, PopupType::PriorityPopup}) {
        if (Runtime::Ref<PopupBase> current = world.manager->GetCurrentPopup(type)) {
            // A layer may have no current popup at all; what it must not have is one that is
            // already closing.
            EXPECT_FALSE(current->IsClosing()) << "a closed popup is current on " << Runtime::EnumToString(type);
        }
    }
    for (const auto& task : tasks) EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(world.Errors(), std::vector<std::string>{});
}

// A new window replaces the one on its layer, and the old one is closed.
constexpr PopupType W = PopupType::Window;
// Standard popups stack: the one underneath is hidden but stays in the open list.
constexpr PopupType S = PopupType::StandardPopup;
// Priority popups take turns: a later one does not open while another holds the layer.
constexpr PopupType P = PopupType::PriorityPopup;

// Each row gives the title, the steps, then the expected open, opened and closed names and the
// last popup. In the last row Popup.Slow is requested first, yet Popup.A is listed before it,
// because its show ends sooner. In the second row Popup.A is requested while Popup.Slow is still
// opening, and it turns up in no list. In the row with the failed show, Popup.A gets the layer
// after the failure, and Popup.B stays out because Popup.A is still open.
const BookkeepingCase bookkeeping[] = {
    {"QueuedPriorityPopupIsListedOnceWhenItIsPresentedLater",
     {ShowOn(P, "Popup.A"), ShowOn(P, "Popup.B"), Wait(4), CloseOf("Popup.A"), Wait(4)},
     {"Popup.B"},
     {"Popup.A", "Popup.B"},
     {"Popup.A"},
     "Popup.B"},
    {"RequestBehindAnOpeningPriorityPopupAddsNothing",
     {ShowOn(P, "Popup.Slow"), Wait(2), ShowOn(P, "Popup.A"), Wait(8)},
     {"Popup.Slow"},
     {"Popup.Slow"},
     {},
     "Popup.Slow"},
    {"StackedPopupsAreAllOpenAndTheTopOneIsLast",
     {ShowOn(S, "Popup.A"), Wait(4), ShowOn(S, "Popup.B"), Wait(6), ShowOn(S, "Popup.C"), Wait(6)},
     {"Popup.A", "Popup.B", "Popup.C"},
     {"Popup.A", "Popup.B", "Popup.C"},
     {},
     "Popup.C"},
    {"ClosingAHiddenStackedPopupRemovesIt",
     {ShowOn(S, "Popup.A"), Wait(4), ShowOn(S, "Popup.B"), Wait(6), CloseOf("Popup.A"), Wait(4)},
     {"Popup.B"},
     {"Popup.A", "Popup.B"},
     {"Popup.A"},
     "Popup.B"},
    {"ReplacedWindowLeavesTheList",
     {ShowOn(W, "Popup.A"), Wait(4), ShowOn(W, "Popup.B"), Wait(4)},
     {"Popup.B"},
     {"Popup.A", "Popup.B"},
     {"Popup.A"},
     "Popup.B"},
    {"CloseDuringTheShowIsNeitherOpenedNorClosed",
     {ShowOn(S, "Popup.Slow"), Wait(2), CloseOf("Popup.Slow"), Wait(8)},
     {},
     {},
     {},
     ""},
    {"DestroyedPopupIsClosed",
     {ShowOn(W, "Popup.A"), ShowOn(P, "Popup.B"), Wait(4), DestroyOf("Popup.B"), Wait(1)},
     {"Popup.A"},
     {"Popup.A", "Popup.B"},
     {"Popup.B"},
     "Popup.A"},
    {"FailedShowIsNotListedAndFreesThePriorityLayer",
     {ShowOn(P, "Popup.Failing"), ShowOn(P, "Popup.A"), Wait(6), ShowOn(P, "Popup.B"), Wait(2)},
     {"Popup.A"},
     {"Popup.A"},
     {},
     "Popup.A"},
    {"LayersListInTheOrderTheyOpened",
     {ShowOn(P, "Popup.Slow"), ShowOn(W, "Popup.A"), Wait(8), ShowOn(S, "Popup.B"), Wait(4)},
     {"Popup.A", "Popup.Slow", "Popup.B"},
     {"Popup.A", "Popup.Slow", "Popup.B"},
     {},
     "Popup.B"},
};

INSTANTIATE_TEST_SUITE_P(Paths, PopupBookkeepingTest, ::testing::ValuesIn(bookkeeping),
                         [](const ::testing::TestParamInfo<BookkeepingCase>& testInfo) {
                             // Replaces the default numbering, so a failing case is reported by
                             // its title.
                             return std::string(testInfo.param.title);
                         });

TEST_F(PopupCanvasTest, AFailedShowReachesTheCallerAndLeavesNothingBehind) {
    auto failed = world.Show(PopupType::StandardPopup, "Popup.Failing");
    world.Frames(30);
    ASSERT_TRUE(failed.IsFaulted());
    // Result throws the view's own exception again, so the caller learns why the show failed.
    EXPECT_THROW(failed.Result(), std::runtime_error);
    EXPECT_EQ(world.Find("Popup.Failing"), nullptr) << "the half-built popup is closed";
    // The request must leave the cache and the overlay must be off again, or the layer would look
    // busy with no popup on it.
    EXPECT_EQ(world.CanvasOf(PopupType::StandardPopup).CachedRequestCount(), 0u);
    EXPECT_FALSE(world.OverlayOf(PopupType::StandardPopup).GetGameObject().ActiveSelf());
    EXPECT_FALSE(world.debug->Find(Level::Error, "FailingPopup could not build its view").empty());
}

TEST_F(PopupCanvasTest, AMissingAssetFailsTheShowWithoutTouchingTheOverlay) {
    auto missing = world.Show(PopupType::Window, "Popup.Missing");
    // Unlike the request above, this one gets as far as creating an object, which is why the
    // container's child count is checked below.
    auto noPopup = world.Show(PopupType::PriorityPopup, "Popup.NoPopup");
    world.Frames(1);
    EXPECT_TRUE(missing.IsFaulted());
    EXPECT_TRUE(noPopup.IsFaulted());
    EXPECT_FALSE(world.OverlayOf(PopupType::Window).GetGameObject().ActiveSelf());
    EXPECT_EQ(world.CanvasOf(PopupType::PriorityPopup).Container()->ChildCount(), 0u) << "the bare object is removed";
    // The layer admits one popup at a time, so this show could not succeed if the failed request
    // still held it.
    auto later = world.Show(PopupType::PriorityPopup, "Popup.A");
    world.Frames(ShowFrames + 1);
    EXPECT_TRUE(later.IsCompletedSuccessfully()) << "the layer is free after the failure";
}

// Every request that gets no popup on screen still closes for its caller, once, with its own context.
TEST_F(PopupCanvasTest, ARequestThatCannotShowRunsItsCloseCallbackOnceWithItsContext) {
    // The rounds share one world and one layer, so each round also depends on the failure before
    // it having freed the layer.
    for (const char* name : {"Popup.Missing", "Popup.NoPopup", "Popup.Failing"}) {
        SCOPED_TRACE(name);
        auto context = std::make_shared<Context>();
        // The callback holds these locals by reference, so it has to run within this round.
        int closes = 0;
        ContextPtr seen;
        auto shown = world.Show(PopupType::PriorityPopup, name, context, [&](const ContextPtr& closing) {
            ++closes;
            seen = closing;
        });
        world.Frames(ShowFrames + 2);
        // Asks only that the task has ended; how it ended is left open here.
        EXPECT_TRUE(shown.IsCompleted());
        (void)shown.Exception();
        EXPECT_EQ(closes, 1);
        EXPECT_EQ(seen, context);
    }
    // The second request for this name in the same world; the warning count must still be one.
    auto again = world.Show(PopupType::PriorityPopup, "Popup.Missing", nullptr, {});
    world.Frames(1);
    EXPECT_EQ(world.debug->Find(Level::Warning, "No popup view asset Popup.Missing").size(), 1u)
        << "a missing popup is told once";
}

TEST_F(PopupCanvasTest, CloseCallbacksRunCanvasThenCallerWithThePopupsContext) {
    ContextPtr seen;
    std::vector<std::string> order;
    world.opened.clear();
    auto context = std::make_shared<Context>();
    auto shown = world.Show(PopupType::Window, "Popup.A", context, [&](const ContextPtr& closing) {
        seen = closing;
        // The open list serves as a clock: if it is already empty, the canvas has done its own
        // bookkeeping before the caller's callback runs.
        order.push_back(world.OpenNames().empty() ? "caller after canvas" : "caller before canvas");
    });
    world.Frames(ShowFrames + 1);
    world.Find("Popup.A")->CloseAsVoid();
    // No frame is run after CloseAsVoid, so the callback must have run inside that call.
    EXPECT_EQ(seen, context);
    EXPECT_EQ(order, std::vector<std::string>{"caller after canvas"});
}

TEST_F(PopupCanvasTest, TearingTheLayersDownWithPopupsOpenAndUnderWayClosesThemAll) {
    auto window = world.Show(PopupType::Window, "Popup.A");
    auto standard = world.Show(PopupType::StandardPopup, "Popup.B");
    world.Frames(ShowFrames + 1);
    auto stacked = world.Show(PopupType::StandardPopup, "Popup.C");
    auto priority = world.Show(PopupType::PriorityPopup, "Popup.Slow");
    auto queued = world.Show(PopupType::PriorityPopup, "Popup.A");
    // At this point two popups are announced, Popup.C and Popup.Slow are still on their way, and
    // the second Popup.A waits in the queue. The teardown meets all of these states at once.
    world.Frames(1);
    Runtime::Destroy(*world.root);
    // Gives the interrupted shows time to go on, so a late announcement or a second close would
    // turn up in the lists.
    world.Frames(SlowShowFrames + 2);
    EXPECT_TRUE(world.OpenNames().empty());
    std::vector<std::string> closed = world.closed;
    // Sorted because the order in which the layers are torn down is not part of what is tested. A
    // close reported for the queued Popup.A would show up as a second entry of that name.
    std::sort(closed.begin(), closed.end());
    EXPECT_EQ(closed, (std::vector<std::string>{"Popup.A", "Popup.B"})) << "the announced ones, once each";
    EXPECT_EQ(world.manager->GetLastPopup(), nullptr);
    EXPECT_EQ(world.manager->GetCurrentPopup(PopupType::StandardPopup), nullptr);
}

TEST_F(PopupCanvasTest, UnHideOfAPopupNotInTheCacheOnlyWarns) {
    auto shown = world.Show(PopupType::StandardPopup, "Popup.A");
    world.Frames(ShowFrames + 1);
    Runtime::Ref<PopupBase> popup(world.Find("Popup.A"));
    PopupCanvas& other = world.CanvasOf(PopupType::Window);
    // The popup lives on the standard layer, so the window layer has no request for it. The call
    // completes at once without an error and must not adopt the popup as its current one.
    auto unhide = other.UnHidePopup(popup);
    EXPECT_TRUE(unhide.IsCompletedSuccessfully());
    EXPECT_EQ(world.debug->Find(Level::Warning, "Was asked to UnHide a popup missing from the request cache: Popup.A")
                  .size(),
              1u);
    EXPECT_EQ(other.CurrentPopup(), nullptr);
}

TEST_F(PopupCanvasTest, LayersDrawPriorityOverStandardOverWindow) {
    const int window = world.CanvasOf(PopupType::Window).GetComponent<Runtime::Canvas>()->EffectiveSortingLayer();
    const int standard =
        world.CanvasOf(PopupType::StandardPopup).GetComponent<Runtime::Canvas>()->EffectiveSortingLayer();
    const int priority =
        world.CanvasOf(PopupType::PriorityPopup).GetComponent<Runtime::Canvas>()->EffectiveSortingLayer();
    // A higher sorting layer is drawn later and therefore on top.
    EXPECT_LT(window, standard);
    EXPECT_LT(standard, priority);
    PopupOverlay& overlay = world.OverlayOf(PopupType::Window);
    // Opacity sits in two places: the group's alpha is what the fades move, and it starts at 0,
    // while the image keeps its own colour alpha of 0.6.
    EXPECT_FLOAT_EQ(overlay.CanvasGroup()->Alpha(), 0.0f);
    EXPECT_TRUE(overlay.GetComponent<Runtime::Image>()->RaycastTarget());
    EXPECT_FLOAT_EQ(overlay.GetComponent<Runtime::Image>()->GetColor().a, 0.6f);
}

}  // namespace
}  // namespace PopupTests
