/*
 * Runs tweens inside a real frame loop whose manual clock moves 0.125 s a frame, then compares
 * written values, callback order and handle state after an exact number of frames. A test makes a
 * tween on a local value, sets it up through chained calls, steps the loop and checks; one second
 * is eight frames. Values made through the shared helper use a linear ease, so an expected number
 * is start plus distance times elapsed fraction. Callback names collect in the fixture's event
 * list, which must outlive the tweens that write to it. The handle test at the end builds its own
 * loop, because the loop has to die before the handles do.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/LogCapture.h"
#include "runtime/core/Time.h"
#include "runtime/scene/Ref.h"
#include "runtime/tween/TweenShortcuts.h"
#include "tween/TweenTestSupport.h"

namespace {

using namespace Runtime;
using TweenTest::Holder;
using TweenTest::Value;

// The base is written with a leading :: because this class has the same name as the namespace that
// holds the fixture, and an unqualified lookup here would find the class.
class TweenTest : public ::TweenTest::TweenFixture {
protected:
    // Records every callback of the tween by name.
    Tween& Watch(Tween& tween, const std::string& tag = "") {
        // The lambdas capture this and copy the tag, so one list can hold several tweens: tag "a."
        // gives "a.start", "a.step" and so on. The setters return the tween itself, which lets the
        // whole chain be handed back by reference.
        return tween.OnStart([this, tag] { events.push_back(tag + "start"); })
            .OnStepComplete([this, tag] { events.push_back(tag + "step"); })
            .OnComplete([this, tag] { events.push_back(tag + "complete"); })
            .OnKill([this, tag] { events.push_back(tag + "kill"); });
    }
    using Log = std::vector<std::string>;
};

TEST_F(TweenTest, FloatTweenMovesEachFrameReachesItsEndAndIsKilledAfterCompleting) {
    Value v;
    Tween t = v.To(8, 1);
    Watch(t);
    int updates = 0;
    t.OnUpdate([&updates] { ++updates; });
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsPlaying());
    // Eight units in eight frames is one unit a frame, so four frames give exactly 4 at 0.5 s.
    Frames(4);
    EXPECT_FLOAT_EQ(v.x, 4);
    EXPECT_DOUBLE_EQ(t.Elapsed(), 0.5);
    Frames(4);
    EXPECT_FLOAT_EQ(v.x, 8);
    EXPECT_EQ(updates, 8);
    EXPECT_EQ(events, (Log{"start", "step", "complete", "kill"}));
    EXPECT_FALSE(t.IsActive());
    // Frames past the end show that a finished tween stops writing: the count stays at the eight
    // writes of its eight updates.
    Frames(2);
    EXPECT_EQ(v.writes, 8);
    EXPECT_EQ(Manager().ActiveCount(), 0u);
}

// Goes to ToFloat directly, since the helper's To would set a linear ease and hide the default.
// Out-quad is 1 - (1 - t)^2, so half way it gives 1 - 0.25 = 0.75.
TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    float x = 0;
    Tweens::ToFloat([&x] { return x; }, [&x](float v) { x = v; }, 1, 1);
    Frames(4);
    EXPECT_FLOAT_EQ(x, 0.75f);
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenTheDelayEnds) {
    Value v;
    Tween t = v.To(10, 1).SetDelay(0.5);
    Watch(t);
    // Three frames are 0.375 s, still short of the 0.5 s delay, so neither a write nor the start
    // callback may have happened.
    Frames(3);
    EXPECT_EQ(v.writes, 0);
    EXPECT_TRUE(events.empty());
    v.x = 6;  // moved by something else before the tween begins
    // The fourth frame uses up the delay exactly and leaves no time for movement. The tween
    // starts, reads 6 as its start value and stays there.
    Frames(1);
    EXPECT_EQ(events, (Log{"start"}));
    EXPECT_FLOAT_EQ(v.x, 6);
    // Half of the way from 6 to 10 is 8. Had the start been read at creation, when x was 0, this
    // would be 5.
    Frames(4);
    EXPECT_FLOAT_EQ(v.x, 8);
    Frames(4);
    EXPECT_FLOAT_EQ(v.x, 10);
}

struct LoopCase {
    LoopType type;
    // Values at 1.25 s and at the end of three loops of a 0..1 tween.
    float afterOneAndAQuarter;
    float atEnd;
};

TEST_F(TweenTest, LoopsOfEachKindFireAStepPerLoopAndCompleteOnce) {
    // At 1.25 s the second loop is a quarter done: Restart is at 0.25, Yoyo runs backwards from 1
    // to 0.75, Incremental builds on the first loop to 1.25. The third Yoyo loop runs forwards
    // again and so ends at 1, while Incremental has added up to 3.
    const LoopCase cases[] = {
        {LoopType::Restart, 0.25f, 1},
        {LoopType::Yoyo, 0.75f, 1},
        {LoopType::Incremental, 1.25f, 3},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Value v;
        int steps = 0;
        int completes = 0;
        v.To(1, 1).SetLoops(3, c.type).OnStepComplete([&steps] { ++steps; }).OnComplete([&completes] { ++completes; });
        // Ten frames are 1.25 s, with one loop finished; the fourteen below bring the total to 24
        // frames, or 3 s, the end of the third loop.
        Frames(10);
        EXPECT_NEAR(v.x, c.afterOneAndAQuarter, 1e-5f);
        EXPECT_EQ(steps, 1);
        Frames(14);
        EXPECT_NEAR(v.x, c.atEnd, 1e-5f);
        EXPECT_EQ(steps, 3);
        EXPECT_EQ(completes, 1);
        // Time beyond the last loop must not produce further steps.
        Frames(4);
        EXPECT_EQ(steps, 3);
    }
    // Two loops of a yoyo come back to the start.
    Value v;
    v.To(1, 1).SetLoops(2, LoopType::Yoyo);
    Frames(16);
    EXPECT_FLOAT_EQ(v.x, 0);
}

TEST_F(TweenTest, InfiniteLoopsNeverCompleteAndShortLoopsEndSeveralTimesInOneFrame) {
    Value v;
    int steps = 0;
    bool completed = false;
    Tween t = v.To(1, 0.05).SetLoops(-1).OnStepComplete([&steps] { ++steps; }).OnComplete([&completed] {
        completed = true;
    });
    Frames(1);
    EXPECT_EQ(steps, 2);  // 0.125 s holds two loops of 0.05 s
    // 0.125 / 0.05 is 2.5 loops, so the third loop is half way. The tolerance is needed because
    // 0.05 has no exact binary form.
    EXPECT_NEAR(v.x, 0.5f, 1e-4f);
    Frames(40);
    EXPECT_EQ(steps, 102);  // 41 frames of 0.125 s hold 102.5 loops
    EXPECT_FALSE(completed);
    EXPECT_TRUE(t.IsPlaying());
    t.Complete();  // no end to jump to
    EXPECT_TRUE(t.IsActive());
    // A plain Kill ends the endless tween without running its completion callback.
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, FromRelativeAndSpeedBased) {
    Value from;
    from.x = 5;
    // From turns the tween round: it starts at the given 10 and travels back to the 5 the value
    // held.
    from.To(10, 1).From();
    EXPECT_FLOAT_EQ(from.x, 10);  // written at once, before the first frame
    Value relativeFrom;
    relativeFrom.x = 5;
    // With true the given number is an offset from the current value, so it starts at 5 + 2 = 7
    // and returns to 5.
    relativeFrom.To(2, 1).From(true);
    EXPECT_FLOAT_EQ(relativeFrom.x, 7);
    Value relative;
    relative.x = 3;
    // The end becomes 3 + 4 = 7 instead of 4.
    relative.To(4, 1).SetRelative();
    Value speed;
    speed.x = 1;
    Tween bySpeed = speed.To(5, 8).SetSpeedBased();  // 4 units at 8 a second: half a second
    // Two frames are 0.25 s, half of the half second worked out from the speed, so the value is at
    // 1 + 4 * 0.5 = 3.
    Frames(2);
    EXPECT_DOUBLE_EQ(bySpeed.Duration(), 0.5);
    EXPECT_FLOAT_EQ(speed.x, 3);
    Frames(6);
    EXPECT_FLOAT_EQ(from.x, 5);
    EXPECT_FLOAT_EQ(relativeFrom.x, 5);
    EXPECT_FLOAT_EQ(relative.x, 7);
    EXPECT_FLOAT_EQ(speed.x, 5);
}

TEST_F(TweenTest, CountersRoundVectorsAndColoursInterpolate) {
    std::int32_t coins = 0;
    // Large enough that a float could not hold single units. The tween adds one unit a frame, so
    // interpolating in float would lose the steps checked below.
    std::int64_t score = 4'000'000'000'000;
    Vector3 position;
    Color color = Color::Black();
    Tweens::ToInt([&coins] { return coins; }, [&coins](std::int32_t v) { coins = v; }, 10, 1).SetEase(Ease::Linear);
    Tweens::ToInt64([&score] { return score; }, [&score](std::int64_t v) { score = v; }, 4'000'000'000'008, 1)
        .SetEase(Ease::Linear);
    Tweens::ToVector3([&position] { return position; }, [&position](Vector3 v) { position = v; }, {8, -8, 4}, 1)
        .SetEase(Ease::Linear);
    Tweens::ToColor([&color] { return color; }, [&color](Color c) { color = c; }, Color(1, 0.5f, 0, 0), 1)
        .SetEase(Ease::Linear);
    Frames(1);
    EXPECT_EQ(coins, 1);  // 1.25 rounds down
    EXPECT_EQ(score, 4'000'000'000'001);
    Frames(1);
    EXPECT_EQ(coins, 3);  // 2.5 rounds away from zero
    EXPECT_EQ(position, Vector3(2, -2, 1));
    // A quarter of the way from opaque black: red 0.25, green 0.5 * 0.25 = 0.125, and alpha down
    // from 1 to 0.75.
    EXPECT_EQ(color, Color(0.25f, 0.125f, 0, 0.75f));
    Frames(6);
    EXPECT_EQ(coins, 10);
    EXPECT_EQ(score, 4'000'000'000'008);
}

TEST_F(TweenTest, ZeroDurationAppliesOnItsFirstUpdateEvenWithTimeStopped) {
    // With a scale of 0 the scaled frame time is zero, so a tween that waited for time to pass
    // would not finish here.
    loop.GetTime().SetTimeScale(0);
    Frames(1);
    Value v;
    Tween t = v.To(3, 0);
    Watch(t);
    // Creating the tween does not write, even with no duration; the value changes in the next
    // update, where the whole run of callbacks fires in one frame.
    EXPECT_FLOAT_EQ(v.x, 0);
    Frames(1);
    EXPECT_FLOAT_EQ(v.x, 3);
    EXPECT_EQ(events, (Log{"start", "step", "complete", "kill"}));
}

TEST_F(TweenTest, ScaledTweensFollowTheTimeScaleAndUnscaledOnesDoNot) {
    Value scaled;
    Value unscaled;
    Value fast;
    scaled.To(1, 1);
    unscaled.To(1, 1).SetIgnoreTimeScale();
    fast.To(1, 1).SetTimeScale(2);
    loop.GetTime().SetTimeScale(0.5f);
    // Four frames are 0.5 s of real time. At half scale the plain tween sees 0.25 s, the unscaled
    // one the full 0.5 s, and the doubled one 0.5 * 0.5 * 2 = 0.5 s.
    Frames(4);
    EXPECT_FLOAT_EQ(scaled.x, 0.25f);
    EXPECT_FLOAT_EQ(unscaled.x, 0.5f);
    EXPECT_FLOAT_EQ(fast.x, 0.5f);
    loop.GetTime().SetTimeScale(0);
    // With time stopped the scaled tween holds its value, while the unscaled one takes its
    // remaining half second and ends.
    Frames(4);
    EXPECT_FLOAT_EQ(scaled.x, 0.25f);
    EXPECT_FLOAT_EQ(unscaled.x, 1);
}

TEST_F(TweenTest, PausePlayRestartGotoAndComplete) {
    Value v;
    // Auto-kill is off so that the handle still reaches the tween after completion; Restart below
    // would otherwise act on a dead handle and do nothing.
    Tween t = v.To(8, 1).SetAutoKill(false);
    Watch(t);
    Frames(2);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    // Frames that pass while paused do not count: the value stays at 2, and two more after Play
    // bring it to 4 rather than 7.
    Frames(3);
    EXPECT_FLOAT_EQ(v.x, 2);
    t.Play();
    Frames(2);
    EXPECT_FLOAT_EQ(v.x, 4);

    t.Goto(0.25);  // pauses there
    EXPECT_FLOAT_EQ(v.x, 2);
    Frames(2);
    EXPECT_FLOAT_EQ(v.x, 2);
    // The second argument keeps it playing after the jump: 0.75 s is 6, written at once, and the
    // next frame adds one unit.
    t.Goto(0.75, true);
    EXPECT_FLOAT_EQ(v.x, 6);
    Frames(1);
    EXPECT_FLOAT_EQ(v.x, 7);

    // Jumps to the end without waiting for a frame. The log then holds one step and one complete,
    // so the earlier Goto calls inside the loop added no events.
    t.Complete();
    EXPECT_FLOAT_EQ(v.x, 8);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_TRUE(t.IsActive());  // auto-kill is off
    EXPECT_EQ(events, (Log{"start", "step", "complete"}));

    // Restart writes the start value straight away, before a frame runs.
    t.Restart();
    EXPECT_FLOAT_EQ(v.x, 0);
    Frames(4);
    EXPECT_FLOAT_EQ(v.x, 4);
    EXPECT_EQ(events, (Log{"start", "step", "complete"}));  // OnStart fires once only
    t.Goto(5);  // past the end: completes
    EXPECT_FLOAT_EQ(v.x, 8);
    EXPECT_EQ(events.back(), "complete");
}

TEST_F(TweenTest, KillWithAndWithoutCompletionAndHandlesStaySafe) {
    Value a;
    Value b;
    Tween ta = a.To(8, 1);
    Tween tb = b.To(8, 1);
    Watch(ta, "a.");
    Watch(tb, "b.");
    Frames(2);
    // A plain Kill leaves the value where it is, at 2, and fires just the kill callback.
    ta.Kill();
    // Kill with true first jumps to the end, so step and complete come before kill in the log.
    tb.Kill(true);
    EXPECT_FLOAT_EQ(a.x, 2);
    EXPECT_FLOAT_EQ(b.x, 8);
    EXPECT_EQ(events, (Log{"a.start", "b.start", "a.kill", "b.step", "b.complete", "b.kill"}));
    // Everything on a dead handle is a no-op.
    ta.Kill();
    tb.Kill(true);
    ta.Restart();
    ta.Goto(0.5);
    // Setters on a dead handle still chain but register nothing; the failing callback would show
    // if it were attached to some live tween.
    ta.SetLoops(3).SetDelay(1).OnComplete([] { FAIL(); });
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(ta.IsPlaying());
    // A dead handle reports a duration of 0, not the 1 s it was made with.
    EXPECT_EQ(ta.Duration(), 0);
    Frames(8);
    EXPECT_FLOAT_EQ(a.x, 2);
    EXPECT_EQ(events.size(), 6u);
    // The record is reused; the old handle does not reach the new tween.
    Value c;
    Tween tc = c.To(1, 1);
    // Even if the new tween took over the record that ta once used, killing through ta must leave
    // it running.
    ta.Kill();
    EXPECT_TRUE(tc.IsActive());
}

TEST_F(TweenTest, KillByTargetIdOwnerAndAll) {
    auto& object = GameObject::Create("card");
    auto& other = GameObject::Create("other");
    auto& holder = object.AddComponent<Holder>();
    Value a;
    Value b;
    Value c;
    Tween byTarget = holder.To(1, 1);
    Tween byName = a.To(1, 1).SetId("deal");
    Tween byNumber = b.To(1, 1).SetId(7);
    Tween byOwner = c.To(1, 1).SetOwner(other);
    // Writes the same value as the "deal" tween and has an id equal to the other object's name. It
    // must survive the kills by id and by owner, which shows that an owner is matched as an object
    // and not by name.
    Tween rest = a.To(1, 2).SetId("other");
    EXPECT_EQ(Tweens::Kill(holder), 1);
    EXPECT_FALSE(byTarget.IsActive());
    // The flag completes the tween before killing it, which is why a.x is 1 without a frame having
    // run.
    EXPECT_EQ(Tweens::KillById("deal", true), 1);
    EXPECT_FALSE(byName.IsActive());
    EXPECT_FLOAT_EQ(a.x, 1);
    EXPECT_EQ(Tweens::KillById(7), 1);
    EXPECT_EQ(Tweens::KillByOwner(other), 1);
    EXPECT_FALSE(byOwner.IsActive());
    EXPECT_TRUE(rest.IsActive());
    // Its one tween with this id is already gone, so the count is 0 and not an error.
    EXPECT_EQ(Tweens::KillById("deal"), 0);
    Value d;
    d.To(1, 1);
    // Two are left: the 2 s tween with id "other" and the one just made on d.
    EXPECT_EQ(Tweens::KillAll(), 2);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, DestroyedTargetOrOwnerKillsQuietlyAndIsNeverWrittenAgain) {
    // The values live outside the objects: a destroyed object's memory goes at the end of the frame.
    auto& object = GameObject::Create("card");
    auto& holder = object.AddComponent<Holder>();
    Value targeted;
    Tween t = targeted.To(1, 1).SetTarget(holder);
    Watch(t);
    Value owned;
    Tween byOwner = owned.To(1, 1).SetOwner(object);
    Frames(2);
    // Both tweens have been updated in the same two frames, so one count serves as the reference
    // for both.
    const int writes = targeted.writes;
    Destroy(object);
    // Destruction ends the tweens inside the Destroy call, with no frame needed in between.
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(byOwner.IsActive());
    Frames(3);
    EXPECT_EQ(targeted.writes, writes);
    EXPECT_EQ(owned.writes, writes);
    // Quiet means that no kill event is logged, unlike an explicit Kill.
    EXPECT_EQ(events, (Log{"start"}));

    // Destroyed in the middle of a frame, before the tween phase: not asked first.
    auto& second = GameObject::Create("second");
    auto& secondHolder = second.AddComponent<Holder>();
    Value late;
    late.To(1, 1).SetTarget(secondHolder).OnKill([] { FAIL(); });
    // Input runs before the tween phase, so the target is gone by the time this tween would get
    // its first update. Both the write count and the failing kill callback check that nothing
    // reached it.
    auto killer = loop.Hook(FramePhase::Input).Subscribe([&second] { Destroy(second); });
    Frames(1);
    EXPECT_EQ(late.writes, 0);
    EXPECT_EQ(Manager().ActiveCount(), 0u);
}

TEST_F(TweenTest, KilledFromItsOwnCallbacksAndKillingOthersOrAllFromCallbacks) {
    Value v;
    Tween t = v.To(1, 0.25);
    int kills = 0;
    // Killing from inside completion must neither complete the tween a second time nor kill it
    // twice. The handle is captured by reference, which works because the tweens are gone before
    // this body returns.
    t.OnComplete([&t] {
        t.Kill();
        t.Kill(true);
    });
    // Calling Kill from the kill callback would recurse or count twice if the tween were still
    // treated as alive here.
    t.OnKill([&kills, &t] {
        ++kills;
        t.Kill();
    });
    // Made by a callback in the tween phase: it moves in that same phase.
    Value spawned;
    Value first;
    // Ends in the first frame and spawns a 0.25 s tween. That tween is updated in the same phase,
    // so after one frame it stands at 0.125 / 0.25 = 0.5.
    first.To(1, 0.125).OnComplete([&spawned] { spawned.To(1, 0.25); });
    Value w;
    Tween u = w.To(1, 1);
    u.OnUpdate([&w] {
        // True in the third frame, at 3 * 0.125. KillAll then runs while the manager is in the
        // middle of its update, and it also kills the tween whose callback is running.
        if (w.x >= 0.375f) Tweens::KillAll();
    });
    Frames(1);
    EXPECT_FLOAT_EQ(spawned.x, 0.5f);
    Frames(2);
    EXPECT_EQ(kills, 1);
    EXPECT_FLOAT_EQ(v.x, 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(u.IsActive());
    EXPECT_FLOAT_EQ(spawned.x, 1);
    EXPECT_EQ(Manager().ActiveCount(), 0u);
}

TEST_F(TweenTest, ShortcutsWriteTheirTargetsAndRotationGoesBeyond360) {
    auto& object = GameObject::Create("card");
    RectTransform& t = object.GetTransform();
    Tweens::AnchorPos(t, {40, 80}, 1).SetEase(Ease::Linear);
    Tweens::Scale(t, 3, 1).SetEase(Ease::Linear);
    Tweens::LocalRotate(t, {0, 0, 720}, 1).SetRelative().SetEase(Ease::Linear);
    // 720 degrees in eight frames is 90 a frame. After five frames the turn is 450 degrees, which
    // reads back as 90; a path that took the shortest way would not move at all.
    Frames(1);
    EXPECT_NEAR(t.LocalEulerAngles().z, 90, 1e-3f);
    Frames(2);
    EXPECT_NEAR(t.LocalEulerAngles().z, 270, 1e-3f);
    Frames(2);
    EXPECT_NEAR(t.LocalEulerAngles().z, 90, 1e-3f);  // second turn
    // Five frames are 0.625 of the way: 40 and 80 give 25 and 50, and the scale is 1 + 2 * 0.625 =
    // 2.25.
    EXPECT_EQ(t.AnchoredPosition(), Vector2(25, 50));
    EXPECT_EQ(t.LocalScale(), Vector3(2.25f, 2.25f, 2.25f));
    Frames(3);
    EXPECT_NEAR(t.LocalEulerAngles().z, 0, 1e-3f);
    EXPECT_EQ(t.AnchoredPosition(), Vector2(40, 80));

    // Single-axis tweens have to leave the other axes alone: y keeps its 80, and the x and z scale
    // keep their 3.
    Tweens::LocalMoveX(t, 10, 0.5).SetEase(Ease::Linear);
    Tweens::ScaleY(t, 1, 0.5).SetEase(Ease::Linear);
    Frames(4);
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 10);
    EXPECT_FLOAT_EQ(t.LocalPosition().y, 80);
    EXPECT_EQ(t.LocalScale(), Vector3(3, 1, 3));
}

TEST_F(TweenTest, PunchAndShakeComeBackAndTheSameSeedShakesTheSameWay) {
    auto& a = GameObject::Create("a");
    auto& b = GameObject::Create("b");
    auto& c = GameObject::Create("c");
    auto& d = GameObject::Create("d");
    Tweens::ShakePosition(a.GetTransform(), 1, {10, 10, 0}, {.vibrato = 10, .seed = 42});
    Tweens::ShakePosition(b.GetTransform(), 1, {10, 10, 0}, {.vibrato = 10, .seed = 42});
    Tweens::ShakePosition(c.GetTransform(), 1, {10, 10, 0}, {.vibrato = 10, .seed = 43});
    Tweens::PunchScale(d.GetTransform(), {0.5f, 0.5f, 0}, 1);
    bool moved = false;
    bool differed = false;
    float furthest = 0;
    // Stops one frame before the end at 1 s, since in the eighth frame the offsets return to zero
    // and would tell the seeds apart no longer.
    for (int i = 0; i < 7; ++i) {
        Frames(1);
        const Vector3 pa = a.GetTransform().LocalPosition();
        // Exact equality is intended: one seed must give the same path in each frame, not just a
        // similar one.
        EXPECT_EQ(pa, b.GetTransform().LocalPosition());
        moved = moved || pa.Magnitude() > 1;
        differed = differed || pa != c.GetTransform().LocalPosition();
        EXPECT_LE(std::fabs(pa.x), 10.0f);
        // The absolute value is taken because a punch may swing to either side of the resting
        // scale of 1.
        furthest = std::max(furthest, std::fabs(d.GetTransform().LocalScale().x - 1));
    }
    EXPECT_TRUE(moved);
    EXPECT_TRUE(differed);
    EXPECT_GT(furthest, 0.1f);
    Frames(1);
    // Compared exactly, so a shake or punch may leave no residue on its target, however small.
    EXPECT_EQ(a.GetTransform().LocalPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(d.GetTransform().LocalScale(), Vector3(1, 1, 1));
}

TEST_F(TweenTest, BadInputIsLoggedAndNothingBreaks) {
    RuntimeTest::LogCapture log;
    Value nanDuration;
    // A NaN duration is logged and then handled as zero length, so the tween ends in its first
    // update.
    Tween a = nanDuration.To(2, std::nan(""));
    EXPECT_TRUE(log.AnyErrorContains("duration"));
    Value negativeLoops;
    int steps = 0;
    // A count of -4 is logged and runs as a single loop, not as an endless one; the step count of
    // 1 below shows it.
    negativeLoops.To(1, 0.25).SetLoops(-4).OnStepComplete([&steps] { ++steps; });
    EXPECT_TRUE(log.AnyErrorContains("-4 loops"));
    Value badDelay;
    // It reaches its end after two frames, exactly its 0.25 s, so the negative delay adds no wait
    // and the NaN scale leaves the speed at normal.
    badDelay.To(1, 0.25).SetDelay(-1).SetTimeScale(std::nanf(""));
    auto& object = GameObject::Create("gone");
    auto& holder = object.AddComponent<Holder>();
    Destroy(object);
    const int before = log.ErrorCount();
    // The destroyed object's memory lasts until the frame ends, so this must come before the next
    // Frames call. It logs one error and returns a dead handle.
    Tween onDestroyed = Tweens::AnchorPos(object.GetTransform(), {1, 1}, 1);
    EXPECT_EQ(log.ErrorCount(), before + 1);
    EXPECT_FALSE(onDestroyed.IsActive());
    Value targeted;
    targeted.To(1, 1).SetTarget(holder);
    // The three are those with the bad duration, loop count and delay; giving a tween a destroyed
    // target ended it at once.
    EXPECT_EQ(Manager().ActiveCount(), 3u);
    Frames(2);
    EXPECT_FLOAT_EQ(nanDuration.x, 2);  // no time: done at the first update
    EXPECT_FLOAT_EQ(badDelay.x, 1);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(targeted.writes, 0);
    // A missing getter is the one case here that throws instead of logging, as there is nothing to
    // read a start value from.
    EXPECT_THROW(Tweens::ToFloat(nullptr, [](float) {}, 1, 1), std::invalid_argument);
}

TEST_F(TweenTest, RecordsArePooled) {
    Value v;
    for (int round = 0; round < 5; ++round) {
        std::vector<Tween> made;
        for (int i = 0; i < 300; ++i) made.push_back(v.To(1, 1));
        Frames(1);
        for (Tween& t : made) t.Kill();
    }
    // Five rounds make 1500 tweens but 300 at a time. If killed records were not reused in the
    // next round, the pool would be larger than 300.
    EXPECT_EQ(Manager().PoolSize(), 300u);
}

// Uses TEST without the fixture, whose loop would still be alive when the handles are checked.
TEST(TweenHandleTest, HandlesOutliveTheEngine) {
    Tween survivor;
    Sequence sequence;
    {
        FrameLoop loop;
        loop.Scenes().CreateScene("Test");
        Value v;
        // The failing callback shows that taking down the loop does not report a kill. The value v
        // is destroyed before the loop, being declared after it.
        survivor = v.To(1, 1).OnKill([] { FAIL(); });
        sequence = Tweens::MakeSequence();
        loop.RunFrames(1);
    }
    EXPECT_FALSE(survivor.IsActive());
    survivor.Kill(true);
    survivor.Restart();
    // Appending to a dead sequence is ignored, so its duration stays 0 in spite of the one-second
    // interval.
    sequence.Append(survivor).AppendInterval(1);
    EXPECT_EQ(sequence.Duration(), 0);
}

}  // namespace
