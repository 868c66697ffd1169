/*
 * Runs the fade, highlight, move and scale actions on one image and checks what each does when it
 * ends, is stopped, is cancelled or loses its target. Execute starts the animation and returns a
 * task, while the callbacks count starts and completions, so the tests can tell the task's fate
 * from the animation's. The kinds differ on a stop: fades and highlights jump to their end and
 * complete, a move to the screen halts where it is, and a move off screen or a scale cancels only
 * its task and runs on. All actions in a test share the fixture's callbacks and cancellation
 * source.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "runtime/core/CancellationTokenSource.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/ManualClock.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/tween/Tweens.h"
#include "runtime/ui/Image.h"
#include "ui/actions/FadeObjectAction.h"
#include "ui/actions/HighlightObjectAction.h"
#include "ui/actions/MoveOffScreenObjectAction.h"
#include "ui/actions/MoveToScreenObjectAction.h"
#include "ui/actions/PulsatingHighlightObjectAction.h"
#include "ui/actions/ScaleObjectAction.h"

namespace {

using namespace Runtime;
using Tarnwick::Spades::FadeObjectAction;
using Tarnwick::Spades::FadeParameters;
using Tarnwick::Spades::HighlightObjectAction;
using Tarnwick::Spades::HighlightParameters;
using Tarnwick::Spades::MoveOffScreenObjectAction;
using Tarnwick::Spades::PulsatingHighlightObjectAction;
using Tarnwick::Spades::PulsatingHighlightParameters;
using Tarnwick::Spades::ScaleObjectAction;
using Tarnwick::Spades::SceneObjectActions::MoveToScreenObjectAction;

// Frames of an eighth of a second, so that times add up exactly.
class SceneObjectActionTest : public ::testing::Test {
protected:
    // At this step a quarter second is two frames and a whole second eight. The three colour
    // channels differ, so a change to any of them would show; the alpha starts at 0.
    SceneObjectActionTest() {
        loop.Scenes().CreateScene("Test");
        loop.GetManualClock().SetStep(std::chrono::milliseconds(125));
        image = &GameObject::Create("Glow").AddComponent<Image>();
        image->SetColor(Color(0.2f, 0.4f, 0.6f, 0));
    }
    void Frames(int count) { loop.RunFrames(count); }
    RectTransform& Rect() { return image->GetTransform(); }
    float Alpha() const { return image->GetColor().a; }

    // Shared by all actions of a test and never reset, so expected values add up over its runs.
    int started = 0;
    int completed = 0;
    std::function<void()> onStart = [this] { ++started; };
    std::function<void()> onComplete = [this] { ++completed; };
    // Plays the owner's source, handed to each action. An action that swaps its source leaves this
    // one cancelled, which later actions in the same test would then receive.
    std::shared_ptr<CancellationTokenSource> source = std::make_shared<CancellationTokenSource>();
    FrameLoop loop;
    // Owned by the scene. Once its object is destroyed, neither this pointer nor Rect() and
    // Alpha() may be used.
    Image* image = nullptr;
};

TEST_F(SceneObjectActionTest, FadeRunsToItsEndAndAStopCompletesItAndSwapsTheSource) {
    FadeObjectAction fade(*image, onStart, onComplete, source, FadeParameters(1, 0.8f));
    Task<> run = fade.Execute();
    EXPECT_EQ(started, 1) << "onStart runs before Execute returns";
    // Half of the 1 s fade, so the alpha must lie strictly between its ends. Five more frames make
    // nine, one past the eight it needs.
    Frames(4);
    EXPECT_GT(Alpha(), 0.0f);
    EXPECT_LT(Alpha(), 0.8f);
    EXPECT_EQ(completed, 0);
    Frames(5);
    EXPECT_FLOAT_EQ(Alpha(), 0.8f);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(run.IsCompletedSuccessfully());

    // Stopped half way: it jumps to the end, completes once, and the owner's source is cancelled and
    // no longer the action's.
    image->SetAlpha(0);
    Task<> second = fade.Execute();
    Frames(2);
    fade.StopExecute();
    EXPECT_FLOAT_EQ(Alpha(), 0.8f);
    EXPECT_EQ(completed, 2);
    EXPECT_TRUE(source->IsCancellationRequested());
    ASSERT_NE(fade.CancellationTokenSource(), source);
    EXPECT_FALSE(fade.CancellationTokenSource()->IsCancellationRequested());
    // Longer than the rest of the stopped run would have taken: a tween left alive would complete
    // a second time here.
    Frames(10);
    EXPECT_EQ(completed, 2);
    EXPECT_TRUE(second.IsCompleted());

    // The colour channels stay as they were.
    image->SetAlpha(0);
    fade.ExecuteImmediate();
    EXPECT_EQ(image->GetColor(), Color(0.2f, 0.4f, 0.6f, 0.8f));
}

// The order of the stops matters. All six actions share one source, so the highlights go first and
// the source is checked before the fade and the others cancel it.
TEST_F(SceneObjectActionTest, StopBeforeAnyRunIsHarmlessForEveryKind) {
    FadeObjectAction fade(*image, onStart, onComplete, source, FadeParameters(1, 1));
    HighlightObjectAction highlight(*image, onStart, onComplete, source, HighlightParameters(1, 0.25f, 2, 2, 1));
    PulsatingHighlightObjectAction pulse(Rect(), *image, onStart, onComplete, source,
                                         PulsatingHighlightParameters(1, 0.25f, 2, 2, 1, 1.1f, 0.25f));
    MoveToScreenObjectAction moveTo(Rect(), 1, onStart, onComplete, source);
    MoveOffScreenObjectAction moveOff(Rect(), 1, -500, onStart, onComplete, source);
    ScaleObjectAction scale(Rect(), onStart, onComplete, source, 0.0f, 0.3f);
    highlight.StopExecute();
    pulse.StopExecute();
    EXPECT_FALSE(source->IsCancellationRequested()) << "the highlights keep their source";
    fade.StopExecute();
    moveTo.StopExecute();
    moveOff.StopExecute();
    scale.StopExecute();
    Frames(2);
    EXPECT_EQ(started, 0);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(source->IsCancellationRequested());
}

TEST_F(SceneObjectActionTest, HighlightBlinksTwiceALoopThenPausesAndAStopJumpsToTheEnd) {
    // Two fades a loop: up, down, up, down, each a quarter second, then half a second of pause.
    HighlightObjectAction highlight(*image, onStart, onComplete, source, HighlightParameters(2, 0.25f, 0.5f, 2, 1));
    Task<> run = highlight.Execute();
    // The loop samples every second frame, exactly at the end of each quarter-second fade, where
    // the alpha is at its peak or back at 0.
    const float expected[] = {1, 0, 1, 0};
    for (float alpha : expected) {
        Frames(2);
        EXPECT_NEAR(Alpha(), alpha, 1e-5f);
    }
    // Four frames are the half-second pause, which completes a loop of 1.5 s or 12 frames.
    Frames(4);
    EXPECT_NEAR(Alpha(), 0, 1e-5f) << "the pause holds the image";
    EXPECT_EQ(completed, 0);
    Frames(2);
    EXPECT_NEAR(Alpha(), 1, 1e-5f) << "the second loop starts over";
    // Makes 24 frames in all, the 3 s of two full loops.
    Frames(10);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(run.IsCompletedSuccessfully());

    Task<> again = highlight.Execute();
    Frames(1);
    EXPECT_GT(Alpha(), 0.0f);
    highlight.StopExecute();
    EXPECT_NEAR(Alpha(), 0, 1e-5f) << "the end of the whole run: back where it started";
    EXPECT_EQ(completed, 2);
    EXPECT_FALSE(source->IsCancellationRequested());
    Frames(20);
    EXPECT_EQ(completed, 2);
}

// One blink whose scale runs on the same quarter seconds as the alpha: 1.5 at the peak, back to 1
// when the image has faded out.
TEST_F(SceneObjectActionTest, PulsatingHighlightScalesAlongsideEachBlink) {
    PulsatingHighlightObjectAction pulse(Rect(), *image, onStart, onComplete, source,
                                         PulsatingHighlightParameters(1, 0.25f, 0.25f, 1, 1, 1.5f, 0.25f));
    Task<> run = pulse.Execute();
    Frames(2);
    EXPECT_NEAR(Alpha(), 1, 1e-5f);
    EXPECT_NEAR(Rect().LocalScale().x, 1.5f, 1e-5f);
    EXPECT_NEAR(Rect().LocalScale().y, 1.5f, 1e-5f);
    Frames(2);
    EXPECT_NEAR(Alpha(), 0, 1e-5f);
    EXPECT_NEAR(Rect().LocalScale().x, 1, 1e-5f);
    Frames(4);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(run.IsCompletedSuccessfully());
}

// The target is the anchored position (0, 0), reached within nine frames of a 1 s slide.
TEST_F(SceneObjectActionTest, MoveToScreenStopAbandonsTheSlideWithoutCompleting) {
    Rect().SetAnchoredPosition({400, 80});
    MoveToScreenObjectAction move(Rect(), 1, onStart, onComplete, source);
    Task<> run = move.Execute();
    Frames(9);
    EXPECT_NEAR(Rect().AnchoredPosition().x, 0, 1e-4f);
    EXPECT_NEAR(Rect().AnchoredPosition().y, 0, 1e-4f);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(run.IsCompletedSuccessfully());

    Rect().SetAnchoredPosition({400, 80});
    Task<> stopped = move.Execute();
    Frames(2);
    move.StopExecute();
    // Read after the stop and compared 12 frames later. A slide still alive would have reached 0
    // by then, since only two of its eight frames had run.
    const Vector2 where = Rect().AnchoredPosition();
    EXPECT_GT(where.x, 0.0f);
    Frames(12);
    EXPECT_EQ(Rect().AnchoredPosition(), where) << "left where it was";
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(stopped.IsCanceled());
    EXPECT_TRUE(source->IsCancellationRequested());
    EXPECT_FALSE(move.CancellationTokenSource()->IsCancellationRequested());
}

// Only x moves to the given value; y keeps its 30. The slide takes four frames, so the stop after
// the first falls in its middle.
TEST_F(SceneObjectActionTest, MoveOffScreenStopOnlyCancelsTheTaskWhileTheSlideRunsOn) {
    Rect().SetAnchoredPosition({100, 30});
    MoveOffScreenObjectAction move(Rect(), 0.5f, -600, onStart, onComplete, source);
    Task<> run = move.Execute();
    Frames(1);
    move.StopExecute();
    // One more frame lets the cancelled task settle, while the slide, two frames in, has not
    // completed yet.
    Frames(1);
    EXPECT_TRUE(run.IsCanceled());
    EXPECT_EQ(completed, 0);
    Frames(4);
    EXPECT_FLOAT_EQ(Rect().AnchoredPosition().x, -600);
    EXPECT_FLOAT_EQ(Rect().AnchoredPosition().y, 30);
    EXPECT_EQ(completed, 1) << "the slide ran on and completed exactly once";

    // Without an onComplete it completes silently; the new source is the one now in use.
    Rect().SetAnchoredPosition({100, 30});
    // Both the completion callback and the source are null here, and the run must still end
    // successfully. The count stays at the 1 left by the slide before it.
    MoveOffScreenObjectAction quiet(Rect(), 0.5f, -600, onStart, nullptr, nullptr);
    Task<> silent = quiet.Execute();
    Frames(5);
    EXPECT_TRUE(silent.IsCompletedSuccessfully());
    EXPECT_EQ(completed, 1);
}

// The stop comes before the first frame, so the whole shrink runs after it. A single number as end
// scale applies to all three axes; a vector sets each on its own.
TEST_F(SceneObjectActionTest, ScaleRunsOnAfterAStopAndTheImmediateFormSetsTheEndScale) {
    ScaleObjectAction shrink(Rect(), onStart, onComplete, source, 0.0f, 0.25f);
    Task<> run = shrink.Execute();
    shrink.StopExecute();
    Frames(3);
    EXPECT_TRUE(run.IsCanceled());
    EXPECT_EQ(Rect().LocalScale(), Vector3(0, 0, 0));
    EXPECT_EQ(completed, 1);

    ScaleObjectAction grow(Rect(), nullptr, nullptr, source, Vector3(2, 3, 1), 0.25f);
    grow.ExecuteImmediate();
    EXPECT_EQ(Rect().LocalScale(), Vector3(2, 3, 1));
}

// Unlike StopExecute on a fade, which jumps to the end at once, cancelling the source from outside
// leaves the tween alone. It reaches its end in its normal four frames and still calls onComplete.
TEST_F(SceneObjectActionTest, CancellingTheOwnersSourceEndsTheTaskButNotTheAnimation) {
    FadeObjectAction fade(*image, onStart, onComplete, source, FadeParameters(0.5f, 1));
    Task<> run = fade.Execute();
    Frames(1);
    source->Cancel();
    Frames(1);
    EXPECT_TRUE(run.IsCanceled());
    Frames(3);
    EXPECT_FLOAT_EQ(Alpha(), 1);
    EXPECT_EQ(completed, 1);
}

// The second Execute starts a run beside the first and becomes the one that a stop reaches. The
// stop completes it at once, giving 1; the first run ends by itself after nine frames in all,
// giving 2.
TEST_F(SceneObjectActionTest, ExecutingTwiceLeavesTheFirstRunGoing) {
    Rect().SetAnchoredPosition({0, 0});
    FadeObjectAction fade(*image, onStart, onComplete, source, FadeParameters(1, 1));
    Task<> first = fade.Execute();
    Frames(4);
    Task<> second = fade.Execute();
    fade.StopExecute();  // reaches only the second run
    EXPECT_EQ(completed, 1);
    Frames(5);
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(started, 2);
}

// Covers an element that goes away in mid-run. From the Destroy on, the test goes only through the
// actions and tasks, never through the image or its transform.
TEST_F(SceneObjectActionTest, ADestroyedElementEndsTheRunWithoutCallbacksOrWrites) {
    FadeObjectAction fade(*image, onStart, onComplete, source, FadeParameters(1, 1));
    MoveToScreenObjectAction move(Rect(), 1, onStart, onComplete, source);
    Rect().SetAnchoredPosition({300, 0});
    Task<> fading = fade.Execute();
    Task<> moving = move.Execute();
    Frames(2);
    Destroy(image->GetGameObject());
    Frames(12);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(fading.IsCanceled());
    EXPECT_TRUE(moving.IsCanceled());
    // Nothing to animate any more: no callbacks, a cancelled task, stops are harmless.
    Task<> late = fade.Execute();
    EXPECT_TRUE(late.IsCanceled());
    // Still the two runs from before: an Execute without an element returns a cancelled task and
    // doesn't call onStart.
    EXPECT_EQ(started, 2);
    fade.StopExecute();
    move.StopExecute();
    fade.ExecuteImmediate();
    EXPECT_EQ(completed, 0);
}

// Has no behaviour of its own; only its lifetime matters, as the object the callbacks belong to.
struct CallbackOwner : Component {};

TEST_F(SceneObjectActionTest, AnOwnersDestructionEndsItsRunsBeforeTheyCallIntoIt) {
    auto& owner = GameObject::Create("Avatar").AddComponent<CallbackOwner>();
    ScaleObjectAction shrink(Rect(), onStart, onComplete, source, 0.0f, 0.5f);
    // Ties the run to this component as well as to the element it animates. The two sit on
    // different objects, so the owner can go while the element stays.
    shrink.SetOwner(owner);
    Task<> run = shrink.Execute();
    Frames(1);
    Destroy(owner);
    // Seven frames in all, beyond the four of the 0.5 s shrink. A scale other than zero shows that
    // the tween itself ended, not just its task.
    Frames(6);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(run.IsCanceled());
    EXPECT_NE(Rect().LocalScale(), Vector3(0, 0, 0)) << "the element is left where the run stopped";
    // With the owner gone a new run is refused before onStart, so the start count stays at 1.
    EXPECT_TRUE(shrink.Execute().IsCanceled());
    EXPECT_EQ(started, 1);
}

}  // namespace
