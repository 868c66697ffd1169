/*
 * Checks how a Sequence lays tweens, intervals, callbacks and other sequences out on one timeline
 * and plays them. Each test builds the sequence first, because it is fixed once it has started,
 * then steps the loop with Frames, where one frame is 0.125 s. Results are read from the animated
 * values and from `events`, which records callbacks with their frame time, so both order and
 * timing are compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/LogCapture.h"
#include "runtime/core/Time.h"
#include "tween/TweenTestSupport.h"

namespace {

using namespace Runtime;
using TweenTest::Value;
using Log = std::vector<std::string>;

class SequenceTest : public ::TweenTest::TweenFixture {
protected:
    // Logs `name@time` (the scaled time of the frame) when called.
    std::function<void()> Mark(const std::string& name) {
        // The name is copied into the callback, but the fixture is captured by pointer, so the
        // callback must not outlive the test. Cutting the text to five characters leaves three
        // decimals for times below 10, as in "0.250".
        return [this, name] {
            events.push_back(name + "@" + std::to_string(loop.GetTime().ScaledTime()).substr(0, 5));
        };
    }
};

TEST_F(SequenceTest, AppendJoinInsertIntervalsAndCallbacksLandWhereTheyShould) {
    Value a, b, c, d;
    Sequence s = Tweens::MakeSequence();
    // Positions are given before the final PrependInterval, which moves everything already placed
    // by 0.25. Insert and InsertCallback use absolute times and do not move the point where the
    // next Append goes.
    s.Append(a.To(1, 1))                  // 0.25 .. 1.25 once prepended
        .Join(b.To(1, 0.5))               // with a
        .Append(c.To(1, 1))               // 1.25 .. 2.25
        .Insert(0.25, d.To(1, 0.5))       // 0.5 .. 1
        .AppendInterval(0.5)              // to 2.75
        .AppendCallback(Mark("end"))      // 2.75
        .InsertCallback(1.5, Mark("mid"))  // 1.75
        .InsertCallback(0, Mark("zero"))  // 0.25
        .PrependInterval(0.25);
    s.OnComplete(Mark("complete"));
    EXPECT_DOUBLE_EQ(s.Duration(), 2.75);

    // At 0.5 s `a` has run for 0.25 of its 1 s and `b` for 0.25 of its 0.5 s, while `d` is just
    // starting.
    Frames(4);  // 0.5
    EXPECT_FLOAT_EQ(a.x, 0.25f);
    EXPECT_FLOAT_EQ(b.x, 0.5f);
    EXPECT_NEAR(d.x, 0, 1e-5f);
    EXPECT_EQ(c.writes, 0);  // not reached: its start is not read yet
    Frames(4);  // 1.0
    EXPECT_FLOAT_EQ(a.x, 0.75f);
    EXPECT_FLOAT_EQ(b.x, 1);
    EXPECT_FLOAT_EQ(d.x, 1);
    Frames(4);  // 1.5
    EXPECT_FLOAT_EQ(a.x, 1);
    EXPECT_FLOAT_EQ(c.x, 0.25f);
    Frames(10);  // 2.75
    EXPECT_FLOAT_EQ(c.x, 1);
    // Callbacks are logged in timeline order, not in the order they were added. The one at the
    // very end fires before the completion callback of the same frame.
    EXPECT_EQ(events, (Log{"zero@0.250", "mid@1.750", "end@2.750", "complete@2.750"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, NestedTweensReadTheirStartWhenReachedAndLoopsReplayTheSameValues) {
    Value x;
    Sequence s = Tweens::MakeSequence();
    // Both tweens drive the same value, so the second can only find its start, 100, once the first
    // has finished. Being relative, it then ends at 150.
    s.Append(x.To(100, 1)).Append(x.To(50, 1).SetRelative()).SetLoops(2);
    x.x = 20;  // moved after building: the first tween starts from here
    Frames(4);
    EXPECT_FLOAT_EQ(x.x, 60);
    Frames(8);  // 1.5: the second goes on from where the first ended
    EXPECT_FLOAT_EQ(x.x, 125);
    Frames(3);
    EXPECT_FLOAT_EQ(x.x, 143.75f);
    Frames(1);  // 2.0: the second loop starts over from the values read the first time
    // Reading the starts again in the second loop would begin at 150 instead of 20.
    EXPECT_FLOAT_EQ(x.x, 20);
    Frames(4);
    EXPECT_FLOAT_EQ(x.x, 60);
    Frames(12);
    EXPECT_FLOAT_EQ(x.x, 150);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, OneEaseBendsTheWholeTimeline) {
    Value x;
    int called = 0;
    Sequence s = Tweens::MakeSequence();
    // The ease maps the progress of the whole sequence, so callbacks move with it: the one at 0.5
    // waits until the squared progress passes 0.5, which happens at 0.75 s.
    s.Append(x.To(1, 1)).InsertCallback(0.5, [&called] { ++called; }).SetEase(Ease::InQuad);
    Frames(4);
    EXPECT_FLOAT_EQ(x.x, 0.25f);
    EXPECT_EQ(called, 0);  // eased, the timeline is only at 0.25
    Frames(1);  // 0.625 -> 0.39
    EXPECT_EQ(called, 0);
    Frames(1);  // 0.75 -> 0.5625
    EXPECT_EQ(called, 1);
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackAndRestartLoopsRewindIt) {
    Value x;
    Value y;
    Log yoyo;
    Sequence back = Tweens::MakeSequence();
    // A callback fires when it is passed in either direction, so "half" comes once on the way out
    // and once on the way back. A step completes at the end of each pass.
    back.Append(x.To(1, 1)).InsertCallback(0.5, [&yoyo] { yoyo.push_back("half"); }).SetLoops(2, LoopType::Yoyo);
    back.OnStepComplete([&yoyo] { yoyo.push_back("step"); });
    Sequence again = Tweens::MakeSequence();
    // One loop lasts 1 s, so 1.5 s is the middle of the second loop, at the end of its interval,
    // and `y` must be back at 0.
    again.AppendInterval(0.5).Append(y.To(1, 0.5)).SetLoops(3);
    Frames(12);  // 1.5
    EXPECT_FLOAT_EQ(x.x, 0.5f);
    EXPECT_FLOAT_EQ(y.x, 0);  // rewound, waiting in the interval again
    Frames(2);
    EXPECT_FLOAT_EQ(y.x, 0.5f);
    Frames(2);  // 2.0
    EXPECT_FLOAT_EQ(x.x, 0);
    EXPECT_EQ(yoyo, (Log{"half", "step", "half", "step"}));
    Frames(8);
    EXPECT_FLOAT_EQ(y.x, 1);
    EXPECT_FALSE(again.IsActive());
}

TEST_F(SequenceTest, NestedSequencesPlayInsideTheirParent) {
    Value a;
    Value b;
    Sequence inner = Tweens::MakeSequence();
    inner.Append(a.To(1, 0.5)).AppendCallback(Mark("inner end"));
    inner.OnComplete(Mark("inner complete"));
    Sequence outer = Tweens::MakeSequence();
    outer.AppendInterval(0.25).Append(inner).Append(b.To(1, 0.5));
    outer.OnComplete(Mark("outer complete"));
    // 0.25 interval + 0.5 inner + 0.5 for `b`; the inner sequence counts with its full length.
    EXPECT_DOUBLE_EQ(outer.Duration(), 1.25);
    EXPECT_TRUE(inner.IsNested());
    Frames(4);
    EXPECT_FLOAT_EQ(a.x, 0.5f);
    Frames(6);
    EXPECT_FLOAT_EQ(a.x, 1);
    EXPECT_FLOAT_EQ(b.x, 1);
    // The inner sequence completes at its own end, 0.25 + 0.5, without waiting for the outer one.
    EXPECT_EQ(events, (Log{"inner end@0.750", "inner complete@0.750", "outer complete@1.250"}));
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, KilledOrEmptiedWhilePlayingIsSafe) {
    Value a;
    Value b;
    Value c;
    Tween first = a.To(1, 1);
    Tween second = b.To(1, 1);
    Sequence s = Tweens::MakeSequence();
    s.Append(first).Join(second).Append(c.To(1, 1));
    s.OnKill(Mark("killed"));
    Frames(2);
    first.Kill();  // a nested tween may be killed: it leaves a gap
    Frames(2);
    // `a` stays where it was when its tween was killed at 0.25 s, while `b`, joined to it, plays
    // on.
    EXPECT_FLOAT_EQ(a.x, 0.25f);
    EXPECT_FLOAT_EQ(b.x, 0.5f);
    // Killed from a callback of its own, in the middle of playing.
    {
        RuntimeTest::LogCapture log;
        s.InsertCallback(0.6, [&s] { s.Kill(); });  // refused: it has started
        EXPECT_EQ(log.ErrorCount(), 1);
    }
    // This callback runs while the sequence is stepping through its tweens, so Kill must not pull
    // them away from under that loop.
    second.OnUpdate([&s, &b] {
        if (b.x >= 0.75f) s.Kill();
    });
    Frames(4);
    // Two of the four frames would still have moved `b`, but it stops at the value that set off
    // the kill.
    EXPECT_FLOAT_EQ(b.x, 0.75f);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(second.IsActive());
    EXPECT_EQ(c.writes, 0);
    EXPECT_EQ(events, (Log{"killed@0.750"}));

    // Everything inside it killed: the timeline still runs out and completes.
    Value d;
    Tween only = d.To(1, 0.5);
    Sequence empty = Tweens::MakeSequence();
    empty.Append(only).AppendCallback(Mark("still"));
    Frames(1);
    only.Kill();
    Frames(4);
    EXPECT_FALSE(empty.IsActive());
    // The sequence was made at 1.0 s and keeps its length of 0.5 s although its only tween is
    // gone.
    EXPECT_EQ(events.back(), "still@1.500");
}

TEST_F(SequenceTest, NestedTweensAreControlledOnlyThroughTheirSequenceAndBadBuildsAreRefused) {
    RuntimeTest::LogCapture log;
    Value a;
    Tween nested = a.To(1, 1).SetLoops(-1);
    Sequence s = Tweens::MakeSequence();
    s.Append(nested);
    // An endless tween would give the sequence no end, so it is reported and cut to one pass,
    // which makes the duration 1.
    EXPECT_TRUE(log.AnyErrorContains("for ever"));
    EXPECT_DOUBLE_EQ(s.Duration(), 1);
    const int errors = log.ErrorCount();
    nested.Pause();
    nested.Complete();
    nested.SetDelay(1);
    s.Append(nested);  // already nested
    s.Append(s);       // itself
    s.Insert(std::nan(""), a.To(1, 1));
    s.AppendInterval(-1);
    // Seven refused calls, one error each: three on the nested tween, then the repeated append,
    // the self append, the NaN position and the negative interval. None of them changes the tween
    // or the sequence.
    EXPECT_EQ(log.ErrorCount(), errors + 7);
    EXPECT_TRUE(nested.IsPlaying());
    Frames(1);
    Value b;
    s.Append(b.To(1, 1));  // started: fixed now
    Value c;
    Tween started = c.To(1, 1);
    // This frame starts the standalone tween, which can then no longer be put into a sequence.
    // Together with the append to the running sequence that makes two more errors.
    Frames(1);
    Sequence other = Tweens::MakeSequence();
    other.Append(started);
    EXPECT_EQ(log.ErrorCount(), errors + 9);
    EXPECT_DOUBLE_EQ(s.Duration(), 1);
    Frames(6);
    EXPECT_FLOAT_EQ(a.x, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, CompleteJumpsToTheEndFiringWhatItPasses) {
    Value a;
    Value b;
    Sequence s = Tweens::MakeSequence();
    s.Append(a.To(1, 1)).AppendCallback(Mark("passed")).Append(b.To(2, 1)).SetLoops(3);
    s.OnComplete(Mark("complete"));
    Frames(1);
    // Each of the three loops is played out at once, so "passed" fires three times before the
    // single completion. No time goes by, and all four events carry the time of the first frame.
    s.Complete();
    EXPECT_FLOAT_EQ(a.x, 1);
    EXPECT_FLOAT_EQ(b.x, 2);
    EXPECT_EQ(events, (Log{"passed@0.125", "passed@0.125", "passed@0.125", "complete@0.125"}));
    EXPECT_FALSE(s.IsActive());
}

}  // namespace
