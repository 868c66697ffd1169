/*
 * Drives a popup through show, hide, un-hide, close and destruction on a frame loop whose clock
 * the tests step by hand. A recording subclass and the fixture's event subscriptions write into
 * one shared journal, so the order of hooks, events and the override's continuation can be
 * compared as plain text. A test starts a task, runs some frames, then reads the task's state, the
 * journal and a handle that turns empty once the popup is gone. Popups with a fade show what has
 * to wait for frames; popups without one show what must finish inside the call itself.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/core/Context.h"
#include "foundation/core/ServiceLocatorContainer.h"
#include "foundation/support/RecordingDebug.h"
#include "foundation/support/ScopedServices.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/ManualClock.h"
#include "runtime/core/Subscription.h"
#include "runtime/platform/Screen.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasGroup.h"
#include "ui/popups/PopupBase.h"
#include "ui/popups/PopupGeneric.h"
#include "ui/popups/effects/FadeTransitionEffect.h"
#include "ui/popups/effects/PopupTransitionEffects.h"

namespace {

using namespace Runtime;
using Tarnwick::ContextPtr;
using Tarnwick::MakeContext;
using Tarnwick::Spades::FadeTransitionEffect;
using Tarnwick::Spades::PopupBase;
using Tarnwick::Spades::PopupGeneric;
using Tarnwick::Spades::PopupTransitionEffects;
using Level = TestSupport::RecordingDebug::Level;

// Writes down what the base asks of it, and can be told to fail or to write an outcome on close.
class RecordingPopup : public PopupBase {
public:
    // Not owned. The hooks below use it without a null check, so it has to be set before the first
    // Show, Close or destruction; MakePopup does so right after adding the component.
    std::vector<std::string>* journal = nullptr;
    // ShowImpl writes its entry first and throws afterwards, so the journal still proves that the
    // view was asked for.
    bool failShow = false;
    bool writeOutcomeOnClose = false;

    Task<> Close() override {
        // Has to come before the base call: the base runs the close callbacks, and they receive
        // this same context. Written later, the outcome would reach no callback. Without a context
        // there is nowhere to write it.
        if (writeOutcomeOnClose && CurrentContext()) CurrentContext()->Set("pressed", std::string("ok"));
        co_await PopupBase::Close();
        journal->push_back("override done");
    }

protected:
    void ShowImpl() override {
        // The entry tells whether the context was already set when the view is built.
        journal->push_back(CurrentContext() ? "ShowImpl with context" : "ShowImpl without context");
        if (failShow) throw std::runtime_error("the view could not be built");
    }
    void DoDestroy() override { journal->push_back("DoDestroy"); }
};

// A popup on a 1080 x 1920 canvas, with or without a fade (0.2 s) as its show and hide; frames of 50 ms.
class PopupBaseTest : public ::testing::Test {
protected:
    // The logger is registered before any popup exists, so failures logged by a popup land in
    // debug->lines. With a step of 50 ms the 0.2 s fade takes four frames, and the waits in the
    // tests are chosen around that number.
    PopupBaseTest() {
        services.container->AddService<IDebug>(debug);
        Screen::SetSize(1080, 1920);
        loop.Scenes().CreateScene("Test");
        loop.GetManualClock().SetStep(std::chrono::milliseconds(50));
        canvas = &GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->GetTransform().SetSizeDelta({1080, 1920});
    }

    // Creates a popup under the canvas and makes it the fixture's current one. A second call
    // overwrites popupObject and handle, so Alpha and PopupGone then speak of the newer popup,
    // while the subscriptions to the older one stay in the list.
    RecordingPopup& MakePopup(bool withEffects) {
        popupObject = &GameObject::Create("Popup.Test", canvas);
        popupObject->GetTransform().SetSizeDelta({600, 400});
        auto& popup = popupObject->AddComponent<RecordingPopup>();
        popup.journal = &journal;
        if (withEffects) {
            auto& effects = popupObject->AddComponent<PopupTransitionEffects>();
            auto& fade = popupObject->AddComponent<FadeTransitionEffect>();
            // One fade component serves both directions, so show and hide take the same time.
            effects.showEffect = fade;
            effects.hideEffect = fade;
            popup.popupTransitionEffects = effects;
        }
        handle = Ref<RecordingPopup>(popup);
        Record(popup);
        return popup;
    }
    // Every event of the popup goes into the journal.
    void Record(RecordingPopup& popup) {
        // The subscriptions are stored in the fixture so that they last for the whole test and not
        // just for this call.
        subscriptions.push_back(popup.OnContextSet().Subscribe([this](const ContextPtr& c) {
            journal.push_back(c ? "OnContextSet with context" : "OnContextSet without context");
        }));
        subscriptions.push_back(popup.OnClose().Subscribe([this](const ContextPtr& c) {
            // Holding the shared pointer keeps the context readable after the popup has been
            // destroyed.
            closeContexts.push_back(c);
            journal.push_back("OnClose");
        }));
        subscriptions.push_back(popup.OnShowTransitionComplete().Subscribe(
            [this](PopupBase&) { journal.push_back("OnShowTransitionComplete"); }));
        subscriptions.push_back(popup.OnHide().Subscribe([this](PopupBase&) { journal.push_back("OnHide"); }));
        subscriptions.push_back(popup.OnUnHide().Subscribe([this](PopupBase&) { journal.push_back("OnUnHide"); }));
    }
    // Counts whole-entry matches, so "OnHide" does not count "OnUnHide".
    int Count(const std::string& entry) const {
        int n = 0;
        for (const auto& e : journal) n += e == entry ? 1 : 0;
        return n;
    }
    // The cast cuts off decimals, so 0.5 is added to round to the nearest frame: 0.1 s gives 2 +
    // 0.5, cut to 2 frames, and 0.2 s gives 4. Zero seconds runs no frame.
    void Seconds(double seconds) { loop.RunFrames(static_cast<int>(seconds / 0.05 + 0.5)); }
    // Needs a living popup that has a CanvasGroup, as the pointer is not checked.
    float Alpha() const { return popupObject->GetComponent<CanvasGroup>()->Alpha(); }
    bool PopupGone() const { return !handle; }

    // Declared first and therefore destroyed last, so the services outlast the loop and the popups
    // it destroys.
    TestSupport::ScopedServices services;
    std::shared_ptr<TestSupport::RecordingDebug> debug = std::make_shared<TestSupport::RecordingDebug>();
    // Before the loop: the popups still write into them as the loop destroys them.
    std::vector<std::string> journal;
    std::vector<ContextPtr> closeContexts;
    std::vector<Subscription> subscriptions;
    FrameLoop loop;
    GameObject* canvas = nullptr;
    // Not owned. Once the popup has been destroyed, ask handle about it and leave this pointer
    // alone.
    GameObject* popupObject = nullptr;
    Ref<RecordingPopup> handle;
};

// No frame runs between the calls, so each task must already be complete when its method returns.
TEST_F(PopupBaseTest, WithoutEffectsEveryStepCompletesAtOnceInItsOrder) {
    RecordingPopup& popup = MakePopup(false);
    EXPECT_EQ(popup.CurrentContext(), nullptr);
    ContextPtr context = MakeContext({{"popupName", std::string("Popup.Test")}});

    Task<> show = popup.Show(context);
    EXPECT_TRUE(show.IsCompletedSuccessfully());
    EXPECT_EQ(popup.CurrentContext(), context);
    Task<> hide = popup.Hide();
    EXPECT_TRUE(hide.IsCompletedSuccessfully());
    Task<> unhide = popup.UnHide();
    EXPECT_TRUE(unhide.IsCompletedSuccessfully());
    Task<> close = popup.Close();
    EXPECT_TRUE(close.IsCompletedSuccessfully());
    EXPECT_TRUE(popup.IsClosing());
    EXPECT_TRUE(PopupGone());

    // No show transition, so no OnShowTransitionComplete; the close callbacks run before the destruction.
    // (With nothing to wait for, the base has destroyed the popup before the override goes on.)
    const std::vector<std::string> expected{"OnContextSet with context", "ShowImpl with context", "OnHide", "OnUnHide",
                                            "OnClose", "DoDestroy", "override done"};
    EXPECT_EQ(journal, expected);
    ASSERT_EQ(closeContexts.size(), 1u);
    EXPECT_EQ(closeContexts[0], context);
    // One frame gives any leftover work the chance to log something before the log is expected to
    // be empty.
    loop.RunFrames(1);
    EXPECT_TRUE(debug->lines.empty());
}

// A null context is accepted: the show succeeds, and the event is still raised, carrying null.
TEST_F(PopupBaseTest, ShowWithoutContextSetsNoneAndSaysSo) {
    RecordingPopup& popup = MakePopup(false);
    Task<> show = popup.Show(nullptr);
    EXPECT_TRUE(show.IsCompletedSuccessfully());
    EXPECT_EQ(popup.CurrentContext(), nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"OnContextSet without context", "ShowImpl without context"}));
}

TEST_F(PopupBaseTest, AFailingViewFailsTheShowAndLeavesThePopupUp) {
    RecordingPopup& popup = MakePopup(true);
    popup.failShow = true;
    Task<> show = popup.Show(MakeContext());
    // Show does not throw to its caller; the exception is held in the task, and Result throws it
    // again.
    EXPECT_TRUE(show.IsFaulted());
    EXPECT_THROW(show.Result(), std::runtime_error);
    // Five frames are 250 ms, longer than the fade, so a transition started despite the failure
    // would have ended and been counted below.
    loop.RunFrames(5);
    EXPECT_FALSE(PopupGone());
    EXPECT_EQ(Count("OnShowTransitionComplete"), 0);
}

TEST_F(PopupBaseTest, ShowWaitsForItsTransitionAndAThrowingSubscriberIsOnlyLogged) {
    RecordingPopup& popup = MakePopup(true);
    // Kept in a local so that the subscription is still there when the transition ends.
    auto failing = popup.OnShowTransitionComplete().Subscribe([](PopupBase&) {
        throw std::runtime_error("a show subscriber failed");
    });
    Task<> show = popup.Show(MakeContext());
    // The fade's starting value is applied inside Show, before any frame, so the popup does not
    // flash up at full opacity.
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    // Two of the four fade frames: the show must still be waiting. The next two finish it.
    Seconds(0.1);
    EXPECT_FALSE(show.IsCompleted());
    Seconds(0.1);
    EXPECT_TRUE(show.IsCompletedSuccessfully());
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    EXPECT_EQ(Count("OnShowTransitionComplete"), 1);
    // The throwing subscriber neither fails the task nor stops the recording one; its error
    // appears only in the log.
    EXPECT_TRUE(debug->Has(Level::Exception, "a show subscriber failed", "PopupManager"));
}

TEST_F(PopupBaseTest, HideAndUnHidePlayTheTransitionsAndSwitchThePopupOffAndOn) {
    RecordingPopup& popup = MakePopup(true);
    Task<> show = popup.Show(MakeContext());
    Seconds(0.2);
    Task<> hide = popup.Hide();
    Seconds(0.1);
    EXPECT_FALSE(hide.IsCompleted());
    Seconds(0.1);
    EXPECT_TRUE(hide.IsCompletedSuccessfully());
    EXPECT_FALSE(popupObject->ActiveSelf());
    EXPECT_EQ(Count("OnHide"), 1);

    Task<> unhide = popup.UnHide();
    // The object is switched on inside the call, before the fade back in has run a frame.
    EXPECT_TRUE(popupObject->ActiveSelf());
    Seconds(0.2);
    EXPECT_TRUE(unhide.IsCompletedSuccessfully());
    EXPECT_EQ(Count("OnUnHide"), 1);
    // One from Show and one from UnHide, which plays the show transition again and raises the same
    // event.
    EXPECT_EQ(Count("OnShowTransitionComplete"), 2);
}

TEST_F(PopupBaseTest, CloseRunsTheCallbacksFirstThenHidesThenDestroys) {
    RecordingPopup& popup = MakePopup(true);
    Task<> show = popup.Show(MakeContext());
    Seconds(0.2);
    Task<> close = popup.Close();
    // The callbacks run inside the Close call, before any frame, while the popup itself still
    // exists.
    EXPECT_EQ(Count("OnClose"), 1);
    EXPECT_FALSE(PopupGone());
    Seconds(0.1);
    EXPECT_FALSE(close.IsCompleted());
    EXPECT_FALSE(PopupGone());
    Seconds(0.1);
    // The override awaiting the base went on before the popup went.
    EXPECT_TRUE(close.IsCompletedSuccessfully());
    EXPECT_TRUE(PopupGone());
    // The reverse of the close without effects: there DoDestroy comes before "override done", here
    // after it.
    EXPECT_EQ(journal.back(), "DoDestroy");
    EXPECT_EQ(Count("override done"), 1);
    EXPECT_EQ(Count("OnClose"), 1);
}

// A button pressed during the show animation: the popup closes at once and both tasks end.
TEST_F(PopupBaseTest, CloseDuringTheShowTransitionEndsBothAndDestroysThePopup) {
    RecordingPopup& popup = MakePopup(true);
    Task<> show = popup.Show(MakeContext());
    Seconds(0.1);
    Task<> close = popup.Close();
    EXPECT_EQ(Count("OnClose"), 1);
    // Six frames, more than the four of a full hide, so both tasks have had time to end.
    Seconds(0.3);
    EXPECT_TRUE(show.IsCompletedSuccessfully());
    EXPECT_TRUE(close.IsCompletedSuccessfully());
    EXPECT_TRUE(PopupGone());
    EXPECT_EQ(Count("OnClose"), 1);
    EXPECT_EQ(Count("DoDestroy"), 1);
}

TEST_F(PopupBaseTest, AThrowingCloseCallbackIsLoggedAndTheCloseStillFinishes) {
    RecordingPopup& popup = MakePopup(true);
    auto failing = popup.OnClose().Subscribe([](const ContextPtr&) { throw std::runtime_error("callback failed"); });
    // Subscribed after the failing one, so its entry proves that the remaining callbacks still run
    // after a throw.
    auto after = popup.OnClose().Subscribe([this](const ContextPtr&) { journal.push_back("after the failure"); });
    Task<> show = popup.Show(MakeContext());
    Seconds(0.2);

    popup.CloseAsVoid();
    EXPECT_TRUE(debug->Has(Level::Exception, "callback failed", "PopupManager"));
    EXPECT_EQ(Count("after the failure"), 1);
    // The subscribers are dropped once the callbacks have run, so the destruction that follows has
    // none left to call. The counts at the end confirm it.
    EXPECT_EQ(popup.OnClose().SubscriberCount(), 0u);
    Seconds(0.2);
    EXPECT_TRUE(PopupGone());
    EXPECT_EQ(Count("OnClose"), 1);
    EXPECT_EQ(Count("after the failure"), 1);
}

TEST_F(PopupBaseTest, WithoutALoggerServiceTheFailureGoesToThePlatformLog) {
    // Replaces the fixture's services for the length of this test, so no IDebug can be found and
    // the failure has to go elsewhere.
    TestSupport::ScopedServices withoutDebug;
    TestSupport::CapturedPlatformLog log;
    RecordingPopup& popup = MakePopup(false);
    auto failing = popup.OnClose().Subscribe([](const ContextPtr&) { throw std::runtime_error("callback failed"); });
    Task<> show = popup.Show(MakeContext());
    Task<> close = popup.Close();
    EXPECT_TRUE(close.IsCompletedSuccessfully());
    EXPECT_TRUE(log.AnyErrorContains("PopupManager"));
    EXPECT_TRUE(log.AnyErrorContains("callback failed"));
    EXPECT_TRUE(PopupGone());
}

TEST_F(PopupBaseTest, CloseTwiceRunsTheCallbacksOnceAndBothEnd) {
    struct Case {
        const char* name;
        bool withEffects;
    };
    for (const Case c : {Case{"without effects", false}, Case{"with effects", true}}) {
        SCOPED_TRACE(c.name);
        // Both cases share one fixture, so the entries of the first must go before the second is
        // counted.
        journal.clear();
        RecordingPopup& popup = MakePopup(c.withEffects);
        Task<> show = popup.Show(MakeContext());
        Seconds(0.2);
        Task<> first = popup.Close();
        Task<> second = popup.Close();
        // With effects this stops halfway through the hide, after two frames; without effects no
        // frame is run.
        Seconds(c.withEffects ? 0.1 : 0.0);
        // The second joined the first: the hide was not started over.
        if (c.withEffects) {
            EXPECT_FALSE(second.IsCompleted());
        }
        Seconds(0.1);
        EXPECT_TRUE(first.IsCompletedSuccessfully());
        EXPECT_TRUE(second.IsCompletedSuccessfully());
        EXPECT_TRUE(PopupGone());
        EXPECT_EQ(Count("OnClose"), 1);
        EXPECT_EQ(Count("DoDestroy"), 1);
        // Lets remaining work of this popup run before the next case clears the journal and makes
        // its own popup.
        loop.RunFrames(1);
    }
}

TEST_F(PopupBaseTest, DestructionWithoutCloseRunsTheCallbacksOnceThenDoDestroy) {
    RecordingPopup& popup = MakePopup(true);
    ContextPtr context = MakeContext();
    Task<> show = popup.Show(context);
    Seconds(0.2);
    Destroy(*popupObject);
    // Destroy runs the close callbacks and DoDestroy before it returns, without a frame. The later
    // frames check that nothing repeats.
    EXPECT_EQ(journal.back(), "DoDestroy");
    EXPECT_EQ(Count("OnClose"), 1);
    ASSERT_EQ(closeContexts.size(), 1u);
    EXPECT_EQ(closeContexts[0], context);
    loop.RunFrames(2);
    EXPECT_EQ(Count("OnClose"), 1);
}

// Destroyed while its close still hides it (a scene unload): no callback runs twice, DoDestroy still runs,
// and whoever awaits the close is not left waiting.
TEST_F(PopupBaseTest, DestructionDuringTheCloseRunsNoCallbackTwiceAndEndsTheClose) {
    RecordingPopup& popup = MakePopup(true);
    Task<> show = popup.Show(MakeContext());
    Seconds(0.2);
    Task<> close = popup.Close();
    Seconds(0.1);
    // Two of the four hide frames have run, so the close is still waiting for its transition.
    Destroy(*popupObject);
    loop.RunFrames(3);
    EXPECT_EQ(Count("OnClose"), 1);
    EXPECT_EQ(Count("DoDestroy"), 1);
    // Asks only that the task has ended, not that it succeeded.
    EXPECT_TRUE(close.IsCompleted());
}

// Destroyed while it still arrives: the show's caller goes on, and nothing of the popup is touched later.
TEST_F(PopupBaseTest, DestructionDuringTheShowEndsTheShow) {
    RecordingPopup& popup = MakePopup(true);
    Task<> show = popup.Show(MakeContext());
    Seconds(0.1);
    Destroy(*popupObject);
    loop.RunFrames(4);
    // The show ends as a success although its transition never finished; the completion event is
    // left out, and the close callbacks still run once through the destruction.
    EXPECT_TRUE(show.IsCompletedSuccessfully());
    EXPECT_EQ(Count("OnShowTransitionComplete"), 0);
    EXPECT_EQ(Count("OnClose"), 1);
}

TEST_F(PopupBaseTest, HideWhileClosingEndsAtOnceWithoutOnHide) {
    RecordingPopup& popup = MakePopup(true);
    Task<> show = popup.Show(MakeContext());
    Seconds(0.2);
    Task<> close = popup.Close();
    Task<> hide = popup.Hide();
    EXPECT_TRUE(hide.IsCompletedSuccessfully());
    Seconds(0.2);
    EXPECT_TRUE(close.IsCompletedSuccessfully());
    // The close plays its hide transition without raising OnHide either, so the count stays at
    // zero after the popup is gone.
    EXPECT_EQ(Count("OnHide"), 0);
}

// The canvas's own handling destroys the popup from inside its close callback.
TEST_F(PopupBaseTest, ACloseCallbackThatDestroysThePopupDoesNotRunTheCallbacksAgain) {
    RecordingPopup& popup = MakePopup(true);
    // Destroys the popup while Close is still calling its subscribers, so the destruction meets
    // callbacks that are already under way.
    auto destroying = popup.OnClose().Subscribe([this](const ContextPtr&) { Destroy(*popupObject); });
    Task<> show = popup.Show(MakeContext());
    Seconds(0.2);
    Task<> close = popup.Close();
    loop.RunFrames(2);
    EXPECT_TRUE(close.IsCompletedSuccessfully());
    EXPECT_EQ(Count("OnClose"), 1);
    EXPECT_EQ(Count("DoDestroy"), 1);
}

TEST_F(PopupBaseTest, TheOutcomeWrittenByAnOverrideReachesTheCloseCallbacks) {
    RecordingPopup& popup = MakePopup(false);
    popup.writeOutcomeOnClose = true;
    Task<> show = popup.Show(MakeContext());
    popup.CloseAsVoid();
    // Without effects the popup is gone by now; the context lives on through the stored pointer.
    ASSERT_EQ(closeContexts.size(), 1u);
    std::string pressed;
    EXPECT_TRUE(closeContexts[0]->TryGetAs("pressed", pressed));
    EXPECT_EQ(pressed, "ok");
}

// Built by hand and not through MakePopup, so it has its own handle and counter and writes nothing
// into the journal.
TEST_F(PopupBaseTest, GenericPopupClosesLikeAnyOther) {
    auto& object = GameObject::Create("Popup.DebugConsole", canvas);
    auto& popup = object.AddComponent<PopupGeneric>();
    Ref<PopupGeneric> generic(popup);
    int closes = 0;
    // This overload ties the subscription to the object, so no Subscription has to be kept here.
    popup.OnClose().Subscribe(object, [&closes](const ContextPtr&) { ++closes; });
    Task<> show = popup.Show(MakeContext());
    popup.CloseAsVoid();
    EXPECT_FALSE(generic);
    EXPECT_EQ(closes, 1);
}

}  // namespace
