/*
 * Plays effect sequences against a hand-stepped clock and compares what happened, and when, with
 * an exact list. The fixture's hooks and callbacks write a name and the scaled time into one
 * shared log, so a single comparison covers order and timing. Builder steps are placed on a time
 * line that counts from Play, and frames carry the run along it; a step at offset 0 therefore
 * happens in the first frame after Play, not inside the call.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "runtime/core/FrameLoop.h"
#include "runtime/core/LogCapture.h"
#include "runtime/core/ManualClock.h"
#include "runtime/core/Time.h"
#include "runtime/effects/EffectSequence.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/tween/Tweens.h"

namespace {

using namespace Runtime;
using Log = std::vector<std::string>;

class EffectSequenceTest : public ::testing::Test {
protected:
    EffectSequenceTest() {
        loop.Scenes().CreateScene("Test");
        // An eighth of a second is exact in binary, so sums of frames hit the authored moments
        // without rounding and the times can be compared as text.
        loop.GetManualClock().SetStep(std::chrono::milliseconds(125));
    }
    // The time is read when the callback runs, not when it is made. Five characters keep three
    // decimals, as in "0.125", which holds for times below 10. The callback keeps a pointer to the
    // fixture.
    std::function<void()> Mark(const std::string& name) {
        return [this, name] {
            events.push_back(name + "@" + std::to_string(loop.GetTime().ScaledTime()).substr(0, 5));
        };
    }
    // A card-like object with a player whose hooks log what they are asked for.
    EffectSequence& MakePlayer(GameObject& object) {
        auto& player = object.AddComponent<EffectSequence>();
        // Makes a mark and calls it at once, so the entry bears the moment at which the player
        // asked for the sound.
        player.SetSoundPlayer([this](const std::string& clip) { Mark("sound " + clip)(); });
        player.SetParticlePlayer([this](const std::string& effect, int count) {
            Mark("particles " + effect + " x" + std::to_string(count))();
        });
        player.OnPlayStarted().Subscribe(player, Mark("started"));
        player.OnCompleted().Subscribe(player, Mark("completed"));
        return player;
    }

    // Declared before the loop, hence destroyed after it: a callback that runs while the loop is
    // torn down still finds the list.
    Log events;
    FrameLoop loop;
};

TEST_F(EffectSequenceTest, StepsHappenAtTheirAuthoredMomentsAndTheRunCompletes) {
    auto& card = GameObject::Create("card");
    EffectSequence& player = MakePlayer(card);
    RectTransform& t = card.GetTransform();
    // Animate does not move the insertion point, Wait does. So flip and the tween sit at 0, the
    // sound at 0.25, and At goes back to 0.125 for early. WaitForPrevious then moves to the
    // tween's end at 0.5 for the particles and land, and the last Wait stretches the whole to
    // 0.75.
    player.Initialize(EffectSequenceBuilder()
                          .Call(Mark("flip"))
                          .Animate([&t] { return Tweens::AnchorPosX(t, 100, 0.5).SetEase(Ease::Linear); })
                          .Wait(0.25)
                          .Sound("Audio/CardPlay")
                          .At(0.125)
                          .Call(Mark("early"))
                          .WaitForPrevious()
                          .Particles("sparkle", 12)
                          .Call(Mark("land"))
                          .Wait(0.25));
    EXPECT_FALSE(player.IsPlaying());
    // Play then begins at 0.125 instead of 0, which shows that offsets count from Play: the sound
    // at 0.25 is logged at 0.375.
    loop.RunFrames(1);  // 0.125
    player.Play();
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_DOUBLE_EQ(player.Duration(), 0.75);
    loop.RunFrames(2);  // 0.375
    // Two frames are 0.25 of the 0.5 seconds, half of the way to 100.
    EXPECT_FLOAT_EQ(t.AnchoredPosition().x, 50);
    loop.RunFrames(4);  // 0.875
    EXPECT_FLOAT_EQ(t.AnchoredPosition().x, 100);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(events, (Log{"started@0.125", "flip@0.250", "early@0.250", "sound Audio/CardPlay@0.375",
                           "particles sparkle x12@0.625", "land@0.625", "completed@0.875"}));
}

TEST_F(EffectSequenceTest, DestroyedMidwayNeverCompletesNorRunsItsLaterSteps) {
    auto& card = GameObject::Create("card");
    EffectSequence& player = MakePlayer(card);
    auto& other = GameObject::Create("other");
    // The tween moves another object, which survives the card, so its position can still be read
    // after the destruction.
    RectTransform& moved = other.GetTransform();
    player.Initialize(EffectSequenceBuilder()
                          .Call(Mark("first"))
                          .Animate([&moved] { return Tweens::AnchorPosX(moved, 100, 1).SetEase(Ease::Linear); })
                          .Wait(0.5)
                          .Call(Mark("late")));
    player.Play();
    loop.RunFrames(2);
    Destroy(card);
    // Enough frames to pass both the late call at 0.5 and the tween's end at 1, had the run gone
    // on. The target stays at 25, where two frames of 0.125 had brought it.
    loop.RunFrames(10);
    EXPECT_EQ(events, (Log{"started@0.000", "first@0.125"}));
    EXPECT_FLOAT_EQ(moved.AnchoredPosition().x, 25);  // its tween went with the run
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(EffectSequenceTest, StopPlayAgainAndSkipToEnd) {
    auto& card = GameObject::Create("card");
    EffectSequence& player = MakePlayer(card);
    RectTransform& t = card.GetTransform();
    // Relative, so each run adds 40 to wherever the object stands: 10 after one frame of the first
    // run, then from 10 to 20 in the second and on to 50 when skipped.
    player.Initialize(EffectSequenceBuilder()
                          .Animate([&t] { return Tweens::AnchorPosY(t, 40, 0.5).SetEase(Ease::Linear).SetRelative(); })
                          .Wait(0.25)
                          .Sound("Audio/Whoosh")
                          .Call(Mark("call")));
    player.Play();
    loop.RunFrames(1);
    // Leaves the object where the tween had brought it and logs no completion.
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    loop.RunFrames(4);
    EXPECT_FLOAT_EQ(t.AnchoredPosition().y, 10);
    // Played again: the tween is made anew, from where the object is now.
    player.Play();
    loop.RunFrames(1);
    EXPECT_FLOAT_EQ(t.AnchoredPosition().y, 20);
    player.SkipToEnd();
    EXPECT_FLOAT_EQ(t.AnchoredPosition().y, 50);
    EXPECT_FALSE(player.IsPlaying());
    // The call is made, the sound still to come is skipped.
    EXPECT_EQ(events, (Log{"started@0.000", "started@0.625", "call@0.750", "completed@0.750"}));
    // A Play while playing starts over without completing.
    player.Play();
    loop.RunFrames(1);
    player.Play();
    loop.RunFrames(1);
    // Four entries so far and one for each of the two Plays. Had the first of them kept running,
    // its call at 0.25 would have come in the last frame as a seventh.
    EXPECT_EQ(events.size(), 6u);
    EXPECT_EQ(events.back(), "started@0.875");
}

TEST_F(EffectSequenceTest, FollowsTheTimeScaleUnlessToldNotTo) {
    auto& a = GameObject::Create("a");
    auto& b = GameObject::Create("b");
    EffectSequence& scaled = MakePlayer(a);
    EffectSequence& unscaled = MakePlayer(b);
    unscaled.SetIgnoreTimeScale(true);
    int scaledCalls = 0;
    int unscaledCalls = 0;
    scaled.Initialize(EffectSequenceBuilder().Wait(0.25).Call([&scaledCalls] { ++scaledCalls; }));
    unscaled.Initialize(EffectSequenceBuilder().Wait(0.25).Call([&unscaledCalls] { ++unscaledCalls; }));
    // Scaled time stands still from here on, while three frames still bring 0.375 seconds of
    // unscaled time, past the 0.25 wait.
    loop.GetTime().SetTimeScale(0);
    scaled.Play();
    unscaled.Play();
    loop.RunFrames(3);
    EXPECT_EQ(scaledCalls, 0);
    EXPECT_EQ(unscaledCalls, 1);
    EXPECT_TRUE(scaled.IsPlaying());
}

TEST_F(EffectSequenceTest, ShakesComeBackAndMisuseIsLogged) {
    RuntimeTest::LogCapture log;
    auto& card = GameObject::Create("card");
    // Added directly instead of through MakePlayer, so no sound hook is set; the last check
    // depends on that.
    auto& player = card.AddComponent<EffectSequence>();
    player.Play();
    EXPECT_TRUE(log.AnyErrorContains("before it was initialized"));
    RectTransform& t = card.GetTransform();
    t.SetLocalPosition({5, 5, 0});
    player.Initialize(EffectSequenceBuilder()
                          .ShakePosition(t, 0.5, {8, 8, 0}, {.seed = 3})
                          .ShakeRotation(t, 0.5, {0, 0, 20}, {.seed = 4})
                          .Wait(-1)
                          .Sound("Audio/Unheard")
                          .Sound("Audio/AlsoUnheard"));
    // Reported while the sequence is built, before Play. The negative wait does not keep the other
    // steps from running.
    EXPECT_TRUE(log.AnyErrorContains("Wait"));
    player.Play();
    loop.RunFrames(2);
    // Halfway through the 0.5 seconds the object is off its place; after two more frames the shake
    // has ended and it must be back exactly.
    EXPECT_NE(t.LocalPosition(), Vector3(5, 5, 0));
    loop.RunFrames(2);
    EXPECT_EQ(t.LocalPosition(), Vector3(5, 5, 0));
    EXPECT_NEAR(t.LocalEulerAngles().z, 0, 1e-4f);
    // Two sounds without a hook give one message, not one for each.
    EXPECT_EQ(log.Count("not heard"), 1);
}

}  // namespace
