/*
 * Checks popup transitions on a panel whose clock moves 50 ms per frame, so positions, alphas and
 * completion can be read at known moments. Tests put an effect component into the show or hide
 * slot of the panel's transition component, start Show or Hide, run frames, then look at the
 * returned task, the panel and the event counters. Other tests interrupt a transition with its
 * opposite or destroy an object while it plays. The last group reuses the same panel for a
 * component that keeps a button disabled until an effect has completed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "runtime/core/FrameLoop.h"
#include "runtime/core/Subscription.h"
#include "runtime/core/ManualClock.h"
#include "runtime/platform/Screen.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasGroup.h"
#include "ui/popups/effects/ButtonTransitionAwaiter.h"
#include "ui/popups/effects/FadeTransitionEffect.h"
#include "ui/popups/effects/PopupTransitionEffects.h"
#include "ui/popups/effects/SlideFadeTransitionEffect.h"
#include "ui/popups/effects/SlideTransitionEffect.h"

namespace {

using namespace Runtime;
using Tarnwick::Spades::ButtonTransitionAwaiter;
using Tarnwick::Spades::FadeTransitionEffect;
using Tarnwick::Spades::PopupTransitionEffects;
using Tarnwick::Spades::SlideDirection;
using Tarnwick::Spades::SlideFadeTransitionEffect;
using Tarnwick::Spades::SlideTransitionEffect;

// Leaves room for float rounding but is tiny beside the 450 units of a vertical slide, so a slide
// that stops a frame early still fails.
constexpr float Tolerance = 0.01f;

// A 600 x 400 panel at (30, 50) on a 1080 x 1920 canvas, with its transition component; frames of 50 ms.
class TransitionEffectsTest : public ::testing::Test {
protected:
    // The panel gets its size and place before the transition component is added, so the component
    // never meets it anywhere but at its home of (30, 50).
    TransitionEffectsTest() {
        Screen::SetSize(1080, 1920);
        loop.Scenes().CreateScene("Test");
        loop.GetManualClock().SetStep(std::chrono::milliseconds(50));
        canvas = &GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->GetTransform().SetSizeDelta({1080, 1920});
        panel = &GameObject::Create("Panel", canvas);
        panel->GetTransform().SetSizeDelta({600, 400});
        panel->GetTransform().SetAnchoredPosition({30, 50});
        effects = &panel->AddComponent<PopupTransitionEffects>();
        // Both events are counted from the start, which lets a test tell a transition that raised
        // its event once from one that raised it twice or not at all.
        showCount = effects->OnShow().Subscribe([this] { ++shows; });
        hideCount = effects->OnHide().Subscribe([this] { ++hides; });
    }

    // Frames until `seconds` more have passed.
    void Seconds(double seconds) { loop.RunFrames(static_cast<int>(seconds / 0.05 + 0.5)); }
    Vector2 Position() const { return panel->GetTransform().AnchoredPosition(); }

    // Declared first and so destroyed last: the subscriptions below, whose handlers write to this
    // fixture's counters, are gone before the counters and the loop.
    FrameLoop loop;
    GameObject* canvas = nullptr;
    GameObject* panel = nullptr;
    PopupTransitionEffects* effects = nullptr;
    int shows = 0;
    int hides = 0;
    Subscription showCount;
    Subscription hideCount;
};

void ExpectNear(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, Tolerance);
    EXPECT_NEAR(actual.y, expected.y, Tolerance);
}

TEST_F(TransitionEffectsTest, WithoutEffectsShowAndHideCompleteAtOnceAndStillRaiseTheirEvents) {
    // The panel starts active, so hiding first makes both changes of its active state visible. No
    // frame runs in this test: without an effect there is nothing to wait for.
    Task<> hide = effects->Hide();
    EXPECT_TRUE(hide.IsCompletedSuccessfully());
    EXPECT_EQ(hides, 1);
    EXPECT_FALSE(panel->ActiveSelf());

    Task<> show = effects->Show();
    EXPECT_TRUE(show.IsCompletedSuccessfully());
    EXPECT_EQ(shows, 1);
    EXPECT_TRUE(panel->ActiveSelf());
}

TEST_F(TransitionEffectsTest, SlideFadeArrivesFromBelowOnItsOwnDurationsWhateverTheComponentsDuration) {
    auto& effect = panel->AddComponent<SlideFadeTransitionEffect>();
    // The two durations differ so that the fade's end can be seen apart from the slide's. The
    // component's 2 seconds further down would keep both running far beyond the frames this test
    // gives them.
    effect.slideDuration = 0.3f;
    effect.fadeDuration = 0.2f;
    effects->showEffect = effect;
    effects->hideEffect = effect;
    effects->duration = 2.0f;
    effects->showEase = Ease::Linear;
    effects->hideEase = Ease::Linear;
    // The group must be there before the first show, because the reference taken below is used for
    // the rest of the test.
    ASSERT_TRUE(effect.canvasGroup);
    CanvasGroup& group = *effect.canvasGroup;

    Task<> show = effects->Show();
    // Read before any frame has run: Show itself moves the panel to the start, one panel height
    // (400) below the anchor line and with x at 0 instead of 30.
    ExpectNear(Position(), {0, -400});
    EXPECT_FLOAT_EQ(group.Alpha(), 0.0f);
    EXPECT_FALSE(effect.IsTransitionDone());
    // 0.2 / 0.05 + 0.5 truncates to 4 frames. The fade has then finished, while the linear slide
    // is about two thirds of the way from -400 to 50, near -100, so the show must still be
    // pending.
    Seconds(0.2);
    EXPECT_NEAR(group.Alpha(), 1.0f, Tolerance);
    EXPECT_FALSE(show.IsCompleted());
    EXPECT_LT(Position().y, 50.0f);
    Seconds(0.1);
    EXPECT_TRUE(show.IsCompletedSuccessfully());
    EXPECT_TRUE(effect.IsTransitionDone());
    ExpectNear(Position(), {30, 50});
    EXPECT_EQ(shows, 1);

    // The hide sinks to the same fixed place, invisible, then goes home inactive.
    Task<> hide = effects->Hide();
    // The same effect object serves both directions, so starting the hide has to take back the
    // done state that the show left behind.
    EXPECT_FALSE(effect.IsTransitionDone());
    // Half of the 0.3 s slide: y lies strictly between home and target, around -175.
    Seconds(0.15);
    EXPECT_LT(Position().y, 50.0f);
    EXPECT_GT(Position().y, -400.0f);
    Seconds(0.15);
    EXPECT_TRUE(hide.IsCompletedSuccessfully());
    EXPECT_TRUE(effect.IsTransitionDone());
    ExpectNear(Position(), {30, 50});
    EXPECT_NEAR(group.Alpha(), 0.0f, Tolerance);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(hides, 1);

    // A later show starts from the start position again, not from where the hide left off.
    Task<> again = effects->Show();
    EXPECT_TRUE(panel->ActiveSelf());
    ExpectNear(Position(), {0, -400});
    Seconds(0.3);
    EXPECT_TRUE(again.IsCompletedSuccessfully());
}

TEST_F(TransitionEffectsTest, SlidePositionsAreAbsoluteOneWidthOrHeightFromTheAnchorLine) {
    // One row per direction. The start of a show mirrors the target of a hide, since a panel
    // moving up leaves upwards but arrives from below.
    struct Case {
        SlideDirection direction;
        Vector2 hideTarget;
        Vector2 showStart;
    };
    // The numbers are the panel's own size, 600 for horizontal and 400 for vertical moves. Its
    // anchored position of (30, 50) plays no part: Left gives x = -600, not -570. The value 9
    // matches no direction and must yield the origin.
    const Case cases[] = {{SlideDirection::Up, {0, 400}, {0, -400}},
                          {SlideDirection::Down, {0, -400}, {0, 400}},
                          {SlideDirection::Left, {-600, 0}, {600, 0}},
                          {SlideDirection::Right, {600, 0}, {-600, 0}},
                          {static_cast<SlideDirection>(9), {0, 0}, {0, 0}}};
    for (const Case& c : cases) {
        // The failures are reported inside ExpectNear, so without this trace they would not say
        // which direction went wrong.
        SCOPED_TRACE(static_cast<int>(c.direction));
        // The last argument picks the end: false asks for the target of a hide, true for the start
        // of a show.
        ExpectNear(SlideTransitionEffect::GetPosition(panel->GetTransform(), c.direction, false), c.hideTarget);
        ExpectNear(SlideTransitionEffect::GetPosition(panel->GetTransform(), c.direction, true), c.showStart);
    }
}

TEST_F(TransitionEffectsTest, SlideLeftStartsOneWidthRightAndEveryHideEndsBackHome) {
    auto& effect = panel->AddComponent<SlideTransitionEffect>();
    // Show and hide use different axes here, so an effect that mixed up its two directions would
    // fail the checks on x or on y.
    effect.showDirection = SlideDirection::Left;
    effect.hideDirection = SlideDirection::Down;
    effects->showEffect = effect;
    effects->hideEffect = effect;
    effects->showEase = Ease::Linear;
    effects->hideEase = Ease::Linear;

    Task<> show = effects->Show();
    // Moving left means starting on the right: x begins at +600 and falls to 30.
    ExpectNear(Position(), {600, 0});
    // No duration is set, so the component's default applies. The test relies on it being longer
    // than 0.1 s and at most 0.2 s.
    Seconds(0.1);
    const Vector2 midway = Position();
    EXPECT_LT(midway.x, 600.0f);
    EXPECT_GT(midway.x, 30.0f);
    Seconds(0.1);
    EXPECT_TRUE(show.IsCompletedSuccessfully());
    ExpectNear(Position(), {30, 50});

    Task<> hide = effects->Hide();
    Seconds(0.1);
    EXPECT_LT(Position().y, 50.0f);
    Seconds(0.1);
    EXPECT_TRUE(hide.IsCompletedSuccessfully());
    // The slide's target was y = -400, yet the panel is back home once the hide has ended. It is
    // inactive by then, so the jump cannot be seen, and the next show finds its home unchanged.
    ExpectNear(Position(), {30, 50});
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(hides, 1);
}

TEST_F(TransitionEffectsTest, FadeShowIsTransparentBeforeTheFirstFrameAndHideFadesTheElement) {
    auto& effect = panel->AddComponent<FadeTransitionEffect>();
    effects->showEffect = effect;
    effects->hideEffect = effect;

    Task<> show = effects->Show();
    // Checked after Show rather than after AddComponent, so the test does not depend on when the
    // effect obtains its group. It must be the panel's own group, or the fade would act on
    // something else.
    ASSERT_TRUE(effect.canvasGroup);
    EXPECT_EQ(effect.canvasGroup.Get(), panel->GetComponent<CanvasGroup>());
    // Alpha has to be 0 before a frame runs; otherwise the panel would be drawn once at full
    // strength before fading in.
    EXPECT_FLOAT_EQ(effect.canvasGroup->Alpha(), 0.0f);
    Seconds(0.1);
    EXPECT_GT(effect.canvasGroup->Alpha(), 0.0f);
    EXPECT_LT(effect.canvasGroup->Alpha(), 1.0f);
    Seconds(0.1);
    EXPECT_TRUE(show.IsCompletedSuccessfully());
    EXPECT_FLOAT_EQ(effect.canvasGroup->Alpha(), 1.0f);

    Task<> hide = effects->Hide();
    Seconds(0.2);
    EXPECT_TRUE(hide.IsCompletedSuccessfully());
    EXPECT_FLOAT_EQ(panel->GetComponent<CanvasGroup>()->Alpha(), 0.0f);
    // A pure fade must leave the position alone.
    ExpectNear(Position(), {30, 50});
}

// One effect as both show and hide, hidden while it still arrives (a popup closed during its show): the
// show's wait ends, but the transition counts as done only once the hide has played.
TEST_F(TransitionEffectsTest, AHideDuringTheShowSupersedesItWithoutMarkingItDone) {
    auto& effect = panel->AddComponent<FadeTransitionEffect>();
    effects->showEffect = effect;
    effects->hideEffect = effect;

    Task<> show = effects->Show();
    // Two frames, about half of the default duration, so the hide begins while the show is still
    // playing.
    Seconds(0.1);
    Task<> hide = effects->Hide();
    // One frame is enough for the interrupted show to end its wait. The effect must not report
    // done here, or code waiting for it would go on in the middle of the hide.
    loop.RunFrames(1);
    EXPECT_TRUE(show.IsCompletedSuccessfully());
    EXPECT_FALSE(effect.IsTransitionDone());
    // Four more frames cover the hide's whole duration, after which the effect may count as done.
    Seconds(0.2);
    EXPECT_TRUE(hide.IsCompletedSuccessfully());
    EXPECT_TRUE(effect.IsTransitionDone());
    EXPECT_FLOAT_EQ(effect.canvasGroup->Alpha(), 0.0f);
    EXPECT_FALSE(panel->ActiveSelf());
}

// Shown again while the hide still plays (a stacked popup unhidden at once): the late end of the hide
// must not switch the panel off under the show.
TEST_F(TransitionEffectsTest, AShowDuringTheHideKeepsThePanelActive) {
    auto& effect = panel->AddComponent<SlideTransitionEffect>();
    effects->showEffect = effect;
    effects->hideEffect = effect;

    Task<> hide = effects->Hide();
    // The hide is about half played, so its end falls due while the show below is running.
    Seconds(0.1);
    Task<> show = effects->Show();
    // Six frames outlast both the rest of the hide and the full show, so a late deactivation would
    // have happened by now.
    Seconds(0.3);
    EXPECT_TRUE(hide.IsCompletedSuccessfully());
    EXPECT_TRUE(show.IsCompletedSuccessfully());
    EXPECT_TRUE(panel->ActiveSelf());
    ExpectNear(Position(), {30, 50});
    // The overtaken hide still completes and raises its event once; it only loses the right to
    // deactivate the panel.
    EXPECT_EQ(hides, 1);
}

// The hide effect lives elsewhere; the panel goes away during the hide. The hide ends, raises OnHide and
// touches nothing of the panel (the address sanitizer watches the freed memory).
TEST_F(TransitionEffectsTest, HideOfPanelDestroyedMeanwhileSkipsTheDeactivationAndStillRaisesOnHide) {
    // Created under the canvas, not under the panel, so destroying the panel leaves the effect
    // alive.
    auto& effectObject = GameObject::Create("Effect", canvas);
    auto& effect = effectObject.AddComponent<SlideTransitionEffect>();
    effects->hideEffect = effect;
    // The handler holds a share of the counter, which therefore stays valid however long the
    // handler lives.
    auto onHide = std::make_shared<int>(0);
    effects->OnHide().Subscribe(effectObject, [onHide] { ++*onHide; });

    Task<> hide = effects->Hide();
    Seconds(0.1);
    // From here on the fixture's panel and effects pointers must not be used. The checks below
    // read only the task, the shared counter and the effect, which outlive the panel.
    Destroy(*panel);
    loop.RunFrames(3);
    EXPECT_TRUE(hide.IsCompletedSuccessfully());
    EXPECT_EQ(*onHide, 1);
    // The slide was cut off when its target vanished, so it must not pass for a completed
    // transition.
    EXPECT_FALSE(effect.IsTransitionDone());
}

// The show effect is destroyed while it plays, the component is not: the show ends rather than hanging.
TEST_F(TransitionEffectsTest, ShowEndsWhenItsEffectIsDestroyedWhileItPlays) {
    auto& effectObject = GameObject::Create("Effect", canvas);
    effects->showEffect = effectObject.AddComponent<FadeTransitionEffect>();

    Task<> show = effects->Show();
    Seconds(0.1);
    // The task waits on an effect that will never report its end. The show has to notice the loss,
    // complete normally and still raise its event.
    Destroy(effectObject);
    loop.RunFrames(2);
    EXPECT_TRUE(show.IsCompletedSuccessfully());
    EXPECT_EQ(shows, 1);
}

// Adds a button, a fade effect on an object of its own and the awaiter between them. The effect is
// the panel's show effect, so playing it through Show is what should release the button.
class ButtonTransitionAwaiterTest : public TransitionEffectsTest {
protected:
    ButtonTransitionAwaiterTest() {
        button = &GameObject::Create("Button", panel).AddComponent<Button>();
        effectObject = &GameObject::Create("Effect", panel);
        effect = &effectObject->AddComponent<FadeTransitionEffect>();
        effects->showEffect = *effect;
    }
    // Built as a template builds it: fields first, then the object wakes.
    ButtonTransitionAwaiter& Hold() {
        // The deferral lasts until this function returns, so the awaiter wakes with both
        // references set. Without it the component could wake before it knows which button to
        // hold.
        SceneManager::AwakeDeferral deferral;
        auto& awaiter = GameObject::Create("Awaiter", panel).AddComponent<ButtonTransitionAwaiter>();
        awaiter._button = *button;
        awaiter._transitionEffect = *effect;
        return awaiter;
    }

    Button* button = nullptr;
    GameObject* effectObject = nullptr;
    FadeTransitionEffect* effect = nullptr;
};

TEST_F(ButtonTransitionAwaiterTest, KeepsItsButtonOffUntilTheShowEffectHasCompleted) {
    Hold();
    EXPECT_FALSE(button->IsEnabled());
    // Frames alone must not release the button: an effect that has never played is different from
    // one that has finished.
    loop.RunFrames(3);
    EXPECT_FALSE(button->IsEnabled());  // nothing has played yet

    Task<> show = effects->Show();
    Seconds(0.1);
    EXPECT_FALSE(button->IsEnabled());
    Seconds(0.1);
    ASSERT_TRUE(show.IsCompletedSuccessfully());
    // The awaiter gets one more frame after the show has completed to notice it and enable the
    // button.
    loop.RunFrames(1);
    EXPECT_TRUE(button->IsEnabled());
}

TEST_F(ButtonTransitionAwaiterTest, AnEffectDestroyedBeforeItCompletedReleasesTheButton) {
    Hold();
    // Nobody could complete this effect any more. If the awaiter kept waiting, the button would
    // stay disabled for good.
    Destroy(*effectObject);
    loop.RunFrames(2);
    EXPECT_TRUE(button->IsEnabled());
}

TEST_F(ButtonTransitionAwaiterTest, DestroyedAwaiterStopsWaitingAndLeavesTheButtonAlone) {
    ButtonTransitionAwaiter& awaiter = Hold();
    Destroy(awaiter.GetGameObject());
    loop.RunFrames(2);
    Task<> show = effects->Show();
    // Longer than the show needs, so a wait that had survived the awaiter would have enabled the
    // button by now. The button keeps the state it had when the awaiter went: off.
    Seconds(0.3);
    EXPECT_TRUE(show.IsCompletedSuccessfully());
    EXPECT_FALSE(button->IsEnabled());
}

}  // namespace
