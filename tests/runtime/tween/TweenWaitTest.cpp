/*
 * Checks how coroutines wait for tweens and when they go on, and how delayed calls fire or are
 * dropped. Small coroutines await a tween and write the outcome to a log, while Frames moves the
 * loop by 0.125 s steps. For the waiting tests a loop hook writes to that log too, so the order of
 * entries shows in which part of a frame a coroutine resumed. The logs are passed by reference and
 * must outlive the coroutines started with Forget.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "runtime/core/CancellationTokenSource.h"
#include "runtime/core/Time.h"
#include "tween/TweenTestSupport.h"

namespace {

using namespace Runtime;
using TweenTest::Holder;
using TweenTest::Value;
using Log = std::vector<std::string>;

std::string Describe(TweenEnd end) { return end == TweenEnd::Completed ? "completed" : "killed"; }

// The handle is taken by value, so it lives as long as the coroutine does. The frame number is
// read after the await and so tells when it resumed, not when it began to wait.
Task<> AwaitTween(Tween tween, Log& log) {
    const TweenEnd end = co_await tween;
    const auto frame = FrameLoop::Current().GetTime().FrameCount();
    log.push_back("resumed " + Describe(end) + " in frame " + std::to_string(frame));
}

// Cancellation comes back as a flag instead of an exception, so both outcomes reach the log line;
// the end is read just when the flag is false.
Task<> AwaitWithToken(Tween tween, CancellationToken token, WaitCancel onCancel, Log& log) {
    auto wait = tween.Wait(token, onCancel);
    const auto [canceled, end] = co_await SuppressCancellationThrow(wait);
    log.push_back(canceled ? "canceled" : Describe(end));
}

class TweenWaitTest : public ::TweenTest::TweenFixture {
protected:
    // Adds a marker after the updates of each frame. An entry that stands before "after updates 2"
    // was written during the updates of frame 2.
    TweenWaitTest() {
        _afterUpdates = loop.Hook(FramePhase::AfterUpdates).Subscribe([this] {
            events.push_back("after updates " + std::to_string(loop.GetTime().FrameCount()));
        });
    }
    // For tests that expect the log to be empty or to hold nothing but resume entries.
    void ClearAfterUpdates() { _afterUpdates.Unsubscribe(); }

private:
    // Being a member of the derived class, it is destroyed before the loop it is subscribed to.
    Subscription _afterUpdates;
};

TEST_F(TweenWaitTest, AwaitingResumesInTheTweenPhaseOfTheFrameItCompletes) {
    Value v;
    Tween t = v.To(1, 0.25);
    t.OnComplete([this] { events.push_back("complete"); });
    AwaitTween(t, events).Forget();
    Frames(2);
    // The tween takes two frames, so frame 1 leaves just its marker. In frame 2 the completion
    // callback runs first, then the coroutine, and both come before the marker.
    EXPECT_EQ(events, (Log{"after updates 1", "complete", "resumed completed in frame 2", "after updates 2"}));
}

TEST_F(TweenWaitTest, AwaitingAKilledTweenResumesAtTheNextTweenPhaseAndAnInactiveOneAtOnce) {
    ClearAfterUpdates();
    Value v;
    Tween t = v.To(1, 1);
    AwaitTween(t, events).Forget();
    AwaitTween(t, events).Forget();  // two waiters of one tween
    Frames(1);
    t.Kill();
    // Kill does not resume the waiters from inside the call; they go on in the tween phase of
    // frame 2, each with its own entry.
    EXPECT_TRUE(events.empty());
    Frames(1);
    EXPECT_EQ(events, (Log{"resumed killed in frame 2", "resumed killed in frame 2"}));
    AwaitTween(t, events).Forget();
    // No frame has run since, so the coroutine went straight through within the call: an inactive
    // tween is not waited for and reports killed.
    EXPECT_EQ(events.back(), "resumed killed in frame 2");
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(TweenWaitTest, CancellingTheTokenEndsTheWaitAndKillsTheTweenOnlyWhenAskedTo) {
    ClearAfterUpdates();
    Value killedOnCancel;
    Value keptOnCancel;
    Tween killed = killedOnCancel.To(1, 0.5);
    Tween kept = keptOnCancel.To(1, 0.5);
    CancellationTokenSource source;
    Log first;
    Log second;
    AwaitWithToken(killed, source.Token(), WaitCancel::KillTween, first).Forget();
    AwaitWithToken(kept, source.Token(), WaitCancel::StopWaiting, second).Forget();
    Frames(1);
    source.Cancel();
    // Cancel marks the token but does not run the coroutines in place, so the logs are filled in
    // the following frame.
    EXPECT_TRUE(first.empty());  // ends at the next update
    Frames(1);
    EXPECT_EQ(first, (Log{"canceled"}));
    EXPECT_EQ(second, (Log{"canceled"}));
    EXPECT_FALSE(killed.IsActive());
    // 0.25 is the value after one frame of a 0.5 s tween. The frame that ended the wait did not
    // move it further.
    EXPECT_FLOAT_EQ(killedOnCancel.x, 0.25f);
    EXPECT_TRUE(kept.IsActive());
    // The other tween was just no longer waited for. With these it has had five frames, more than
    // the four it needs.
    Frames(3);
    EXPECT_FLOAT_EQ(keptOnCancel.x, 1);

    // A token that never fires changes nothing; one already cancelled ends the wait at once.
    CancellationTokenSource idle;
    Log third;
    Value w;
    AwaitWithToken(w.To(1, 0.25), idle.Token(), WaitCancel::KillTween, third).Forget();
    Frames(2);
    EXPECT_EQ(third, (Log{"completed"}));
    Log fourth;
    // Uses the source cancelled above. The wait ends before a frame runs, and the tween is still
    // killed as asked.
    Tween late = w.To(0, 1);
    AwaitWithToken(late, source.Token(), WaitCancel::KillTween, fourth).Forget();
    EXPECT_EQ(fourth, (Log{"canceled"}));
    EXPECT_FALSE(late.IsActive());
}

TEST_F(TweenWaitTest, AWaitingCoroutineOfADestroyedObjectIsDroppedWithItsTween) {
    ClearAfterUpdates();
    auto& object = GameObject::Create("card");
    auto& holder = object.AddComponent<Holder>();
    struct Bound {
        // The BoundTo argument ties the coroutine to the component, so it is dropped when the
        // object is destroyed; an unbound one would resume and report killed.
        static Task<> Run(BoundTo, Tween tween, Log& log) {
            co_await tween;
            log.push_back("resumed");
        }
    };
    Value v;
    Tween t = v.To(1, 0.5).SetTarget(holder);
    Bound::Run(BoundTo{holder}, t, events).Forget();
    Frames(1);
    Destroy(object);
    // More than the 0.5 s the tween lasts, so a coroutine that was merely late would have shown
    // up.
    Frames(5);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(t.IsActive());
}

class DelayedCallTest : public ::TweenTest::TweenFixture {};

TEST_F(DelayedCallTest, FiresOnceAfterItsTimeInScaledOrRealTime) {
    int scaled = 0;
    int unscaled = 0;
    int instant = 0;
    Tweens::DelayedCall(0.5, [&scaled] { ++scaled; });
    Tweens::DelayedCall(0.5, [&unscaled] { ++unscaled; }, true);
    Tweens::DelayedCall(0, [&instant] { ++instant; });
    // A delay of 0 fires in the first update, not inside the DelayedCall call.
    Frames(1);
    EXPECT_EQ(instant, 1);
    loop.GetTime().SetTimeScale(0);
    // The unscaled call reaches 4 * 0.125 = 0.5 s and fires, while the scaled one is held at the
    // 0.125 s it had before the stop.
    Frames(3);
    EXPECT_EQ(unscaled, 1);
    EXPECT_EQ(scaled, 0);
    loop.GetTime().SetTimeScale(1);
    Frames(2);  // 0.125 before the stop, 0.25 since
    EXPECT_EQ(scaled, 0);
    Frames(1);
    EXPECT_EQ(scaled, 1);
    // Twice the delay again, to show that a call does not repeat.
    Frames(8);
    EXPECT_EQ(scaled + unscaled + instant, 3);
    EXPECT_EQ(Manager().ActiveCount(), 0u);
}

TEST_F(DelayedCallTest, KilledByItsHandleOrByTheDestructionOfItsOwner) {
    auto& object = GameObject::Create("owner");
    int calls = 0;
    Tween killed = Tweens::DelayedCall(0.25, [&calls] { ++calls; });
    // One call is handed the object directly, the next one as an owner pointer after the time
    // flag; destroying the object has to stop both.
    Tweens::DelayedCall(0.25, [&calls] { ++calls; }, object);
    Tween byOwner = Tweens::DelayedCall(0.25, [&calls] { ++calls; }, false, &object);
    byOwner.SetId("owned");
    killed.Kill();
    Destroy(object);
    Frames(4);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Manager().ActiveCount(), 0u);
    // Killing one that already fired does nothing.
    Tween fired = Tweens::DelayedCall(0, [&calls] { ++calls; });
    Frames(1);
    // Kill with true would run a pending call early, but this one has fired already, so the count
    // stays at 1.
    fired.Kill(true);
    EXPECT_EQ(calls, 1);
}

}  // namespace
