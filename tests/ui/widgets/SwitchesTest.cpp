/*
 * Exercises the two-state switches and the glow effects by building small object trees, driving
 * them with taps or direct calls, and running simulated frames between checks. Registered
 * templates build the switches under a shared canvas, while a derived fixture assembles the glows
 * by hand. The slide tests look at the state before and after the slide ends, because colours and
 * backgrounds change at once but events wait for the end. The last test swaps the hand-made parts
 * for the widget templates and repeats the basic checks on them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "runtime/effects/ParticleSystem.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "tests/runtime/core/LogCapture.h"
#include "tests/runtime/ui/UiTestSupport.h"
#include "ui/widgets/switches/ActionBarButtonGlowVFX.h"
#include "ui/widgets/switches/ButtonGlowVFX.h"
#include "ui/widgets/switches/SwitchTextToggle.h"
#include "ui/widgets/switches/SwitchToggle.h"
#include "ui/widgets/WidgetTemplates.h"

namespace {

using Runtime::Color;
using Runtime::GameObject;
using Tarnwick::Spades::ActionBarButtonGlowVFX;
using Tarnwick::Spades::ButtonGlowVFX;
using Tarnwick::Spades::SwitchTextToggle;
using Tarnwick::Spades::SwitchToggle;

// The size is set before the object is returned, so a component the caller adds to it finds the
// size in place.
GameObject& Child(GameObject& parent, const std::string& name, Runtime::Vector2 size) {
    auto& child = GameObject::Create(name, &parent);
    child.GetTransform().SetSizeDelta(size);
    return child;
}

class SwitchesTest : public ::testing::Test {
protected:
    // Only registers the templates, so each test decides when its switch is created. The builders
    // capture nothing and can run after this constructor has returned.
    SwitchesTest() {
        canvas = &stage.MakeCanvas().GetGameObject();
        registry.Register("Test.Switch", [](GameObject& root) {
            auto& toggle = root.AddComponent<SwitchToggle>();
            auto& track = Child(root, "Track", {200, 80});
            // The component is added before its parts exist. The handle's correct starting place
            // in the tests shows that placement happens after the builder has filled these fields.
            toggle.switchParent = track;
            toggle.toggleHandle = Child(track, "Handle", {80, 80});
            toggle.activeBackground = Child(track, "Active", {200, 80});
        });
        registry.Register("Test.TextSwitch", [](GameObject& root) {
            auto& toggle = root.AddComponent<SwitchTextToggle>();
            toggle.toggleBackground = Child(root, "Highlight", {300, 90});
            toggle.leftOption = Child(root, "Left", {300, 90}).AddComponent<Runtime::Text>();
            toggle.rightOption = Child(root, "Right", {300, 90}).AddComponent<Runtime::Text>();
            // Starts this switch on the right option, so the first toggle goes left.
            toggle.currentOption = 1;
        });
    }

    // The counters are captured as raw pointers, so the caller's integers must stay alive for as
    // long as the switch can raise events.
    SwitchToggle& MakeSwitch(int* enabled, int* disabled) {
        auto& toggle = *registry.Instantiate("Test.Switch", canvas).GetComponent<SwitchToggle>();
        toggle.OnEnabledOptionSelected().Subscribe(toggle, [enabled] { ++*enabled; });
        toggle.OnDisabledOptionSelected().Subscribe(toggle, [disabled] { ++*disabled; });
        return toggle;
    }
    static float HandleX(const SwitchToggle& toggle) {
        return toggle.toggleHandle->GetTransform().AnchoredPosition().x;
    }
    // Rounds to the nearest frame at 60 a second: 0.05 s is 3 frames and 0.35 s is 21. Truncating
    // could lose a frame when the product falls just below a whole number.
    void RunSeconds(double seconds) { stage.loop.RunFrames(static_cast<int>(std::lround(seconds * 60))); }

    // Declared before the stage, so the capture exists while the stage is built and is still there
    // while it is torn down.
    RuntimeTest::LogCapture log;
    UiTest::Stage stage{1080, 1920};
    Runtime::TemplateRegistry registry;
    GameObject* canvas = nullptr;
};

TEST_F(SwitchesTest, SwitchPlacesItsHandleWhenCreatedAndTapsDuringTheSlideAreDropped) {
    int enabled = 0, disabled = 0;
    SwitchToggle& toggle = MakeSwitch(&enabled, &disabled);
    EXPECT_FLOAT_EQ(toggle.SwitchWidth(), 200.0f);
    // The handle rests a quarter of the track's width from the middle: -200 / 4 = -50 when off,
    // +50 when on.
    EXPECT_FLOAT_EQ(HandleX(toggle), -50.0f);
    EXPECT_FALSE(toggle.activeBackground->ActiveSelf());

    toggle.ToggleSwitch();
    // The background follows at once, the event only after the slide.
    EXPECT_TRUE(toggle.activeBackground->ActiveSelf());
    EXPECT_TRUE(toggle.Toggling());
    RunSeconds(0.1);
    toggle.ToggleSwitch();  // dropped: still sliding
    // Had the second tap been taken, the option would be back at 0 here.
    EXPECT_EQ(toggle.currentOption, 1);
    EXPECT_EQ(enabled, 0);
    RunSeconds(0.2);
    EXPECT_EQ(enabled, 1);
    EXPECT_EQ(disabled, 0);
    EXPECT_FALSE(toggle.Toggling());
    EXPECT_FLOAT_EQ(HandleX(toggle), 50.0f);

    toggle.ToggleSwitch();
    RunSeconds(0.3);
    EXPECT_EQ(disabled, 1);
    EXPECT_FLOAT_EQ(HandleX(toggle), -50.0f);
    EXPECT_FALSE(toggle.activeBackground->ActiveSelf());
}

TEST_F(SwitchesTest, SetSwitchShowsAStateAtOnceWithOrWithoutItsEvent) {
    int enabled = 0, disabled = 0;
    SwitchToggle& toggle = MakeSwitch(&enabled, &disabled);
    // The second argument holds the event back; the option, handle and background still change
    // without a frame being run.
    toggle.SetSwitch(true, true);
    EXPECT_EQ(toggle.currentOption, 1);
    EXPECT_FLOAT_EQ(HandleX(toggle), 50.0f);
    EXPECT_TRUE(toggle.activeBackground->ActiveSelf());
    EXPECT_EQ(enabled + disabled, 0);

    toggle.SetSwitch(true, false);  // the same state still raises its event
    EXPECT_EQ(enabled, 1);
    toggle.SetSwitch(false, false);
    EXPECT_EQ(disabled, 1);
    EXPECT_FLOAT_EQ(HandleX(toggle), -50.0f);

    // The switch was last set to off, so the log is expected to hold a single "Disabled" entry.
    toggle.TestSelection();
    EXPECT_EQ(log.Count("Disabled"), 1);
}

TEST_F(SwitchesTest, ShowingAStateDuringASlideEndsTheSlideAndKeepsTheSwitchUsable) {
    int enabled = 0, disabled = 0;
    SwitchToggle& toggle = MakeSwitch(&enabled, &disabled);
    toggle.ToggleSwitch();
    RunSeconds(0.05);
    // Three frames into the slide toward on, the switch is silently told to show off, so an
    // "enabled" event counted after this could only come from the abandoned slide.
    toggle.SetSwitch(false, true);
    RunSeconds(0.3);
    // The slide toward "on" neither finished its move nor raised its event.
    EXPECT_FLOAT_EQ(HandleX(toggle), -50.0f);
    EXPECT_EQ(enabled, 0);
    // A switch left in the toggling state would drop the next tap, so a full toggle follows and
    // must raise its event.
    EXPECT_FALSE(toggle.Toggling());
    toggle.ToggleSwitch();
    RunSeconds(0.3);
    EXPECT_EQ(enabled, 1);
}

TEST_F(SwitchesTest, TextSwitchSlidesItsHighlightAndRecoloursTheLabels) {
    auto& toggle = *registry.Instantiate("Test.TextSwitch", canvas).GetComponent<SwitchTextToggle>();
    int left = 0, right = 0;
    toggle.OnLeftOptionSelected().Subscribe(toggle, [&left] { ++left; });
    toggle.OnRightOptionSelected().Subscribe(toggle, [&right] { ++right; });
    // Reads the position afresh at each call, so the same lambda serves before and after a slide.
    auto highlightX = [&toggle] { return toggle.toggleBackground->GetTransform().AnchoredPosition().x; };

    // Created on the right option: placed and coloured for it.
    EXPECT_FLOAT_EQ(highlightX(), 450.0f);
    // The selected label is black and the other white. The highlight is centred on its 300-wide
    // option: x = 150 on the left, 300 + 150 = 450 on the right.
    EXPECT_EQ(toggle.RightOption()->GetColor(), Color(0, 0, 0, 1));
    EXPECT_EQ(toggle.LeftOption()->GetColor(), Color(1, 1, 1, 1));

    toggle.ToggleSwitch();
    EXPECT_EQ(toggle.LeftOption()->GetColor(), Color(0, 0, 0, 1));
    toggle.ToggleSwitch();  // dropped
    // After 12 frames the event is still pending and after 18 it has come, so the slide ends
    // between the two.
    RunSeconds(0.2);
    EXPECT_EQ(left, 0);
    RunSeconds(0.1);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 0);
    EXPECT_FLOAT_EQ(highlightX(), 150.0f);

    toggle.SetSwitch(false);  // no change, still an event
    EXPECT_EQ(left, 2);
    // Shows the right option without raising its event, unlike SetSwitch above.
    toggle.SetSwitchDefault(true);
    EXPECT_EQ(right, 0);
    EXPECT_FLOAT_EQ(highlightX(), 450.0f);
    EXPECT_EQ(toggle.RightOption()->GetColor(), Color(0, 0, 0, 1));

    toggle.SetText("500", "300");
    EXPECT_EQ(toggle.LeftOption()->GetText(), "500");
    EXPECT_EQ(toggle.RightOption()->GetText(), "300");
}

class GlowTest : public SwitchesTest {
protected:
    // Serves both glow types because they share the same four part fields and a ResetAnimation.
    template <class Glow>
    Glow& MakeGlow() {
        auto& root = GameObject::Create("Glow", canvas);
        auto& glow = root.AddComponent<Glow>();
        auto& ring = Child(root, "Ring", {120, 120});
        auto& image = Child(root, "GlowImage", {160, 160});
        glow.lightRing = ring;
        glow.glowImage = image;
        glow.lightRingCG = ring.AddComponent<Runtime::CanvasGroup>();
        glow.glowImageCG = image.AddComponent<Runtime::CanvasGroup>();
        // Built as the effect's template would be: the reset of creation sees the parts.
        glow.ResetAnimation();
        return glow;
    }
    // The tolerance of 0.02 leaves room for values sampled at whole frames. Only the x scale is
    // compared.
    template <class Glow>
    static void Expect(const Glow& glow, float ringAlpha, float glowAlpha, float ringScale) {
        EXPECT_NEAR(glow.lightRingCG->Alpha(), ringAlpha, 0.02f);
        EXPECT_NEAR(glow.glowImageCG->Alpha(), glowAlpha, 0.02f);
        EXPECT_NEAR(glow.lightRing->GetTransform().LocalScale().x, ringScale, 0.02f);
    }
};

TEST_F(GlowTest, ButtonGlowPlaysItsTimelineAndCanPlayAgain) {
    auto& glow = MakeGlow<ButtonGlowVFX>();
    Expect(glow, 0, 0, 1);
    glow.StartAnimation();
    RunSeconds(0.2);  // both faded in; the ring half way through its swell
    // At half the swell's time the ring has made 0.15 of its 0.2 growth, so the expected scale is
    // that of an ease with a fast start; a linear one would give 1.1.
    Expect(glow, 1, 1, 1.15f);
    RunSeconds(0.25);  // 0.45 s: the glow is out, the ring fading
    EXPECT_NEAR(glow.glowImageCG->Alpha(), 0.0f, 0.02f);
    EXPECT_GT(glow.lightRingCG->Alpha(), 0.01f);
    RunSeconds(0.1);
    Expect(glow, 0, 0, 1.2f);

    // The finished ring stays at 1.2, so the second start has to bring it back to 1 itself.
    glow.StartAnimation();
    Expect(glow, 0, 0, 1);  // from the reset state
    RunSeconds(1.0);
    Expect(glow, 0, 0, 1.2f);
    // This effect keeps its object when it ends, unlike the action bar glow, and that is what
    // makes a replay possible.
    EXPECT_FALSE(glow.GetGameObject().IsDestroyed());
}

TEST_F(GlowTest, ActionBarGlowStartsItsParticlesAndDestroysItselfWhenTheGlowHasFaded) {
    auto& glow = MakeGlow<ActionBarButtonGlowVFX>();
    auto& particles = Child(glow.GetGameObject(), "Spheres", {10, 10}).AddComponent<Runtime::ParticleSystem>();
    // With play on awake off, particles found playing after StartAnimation must have been started
    // by it.
    particles.SetPlayOnAwake(false);
    glow.sphereParticles = particles;
    // This reference tests false once the object is destroyed. From then on glow and particles
    // refer to destroyed components, so only this reference may be read.
    Runtime::Ref<GameObject> object = glow.GetGameObject();

    glow.StartAnimation();
    EXPECT_TRUE(particles.IsPlaying());
    // Frame 21 must still find the object and frame 27 must not, which puts the end of the effect
    // between 0.35 and 0.45 s.
    RunSeconds(0.35);
    EXPECT_TRUE(object);
    RunSeconds(0.1);
    EXPECT_FALSE(object);
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(SwitchesTest, ShippedLooksWakeWithTheirPartsAndAnswerTaps) {
    namespace WidgetTemplates = Tarnwick::Spades::WidgetTemplates;
    WidgetTemplates::RegisterWidgetTemplates(registry);
    // Gives the builders ids of the test's own, so that they run through Instantiate as the other
    // templates do.
    registry.Register("Test.ShippedSwitch", [](GameObject& root) { WidgetTemplates::BuildSwitchToggle(root); });
    registry.Register("Test.ShippedTextSwitch", [](GameObject& root) { WidgetTemplates::BuildSwitchTextToggle(root); });

    auto& toggle = *registry.Instantiate("Test.ShippedSwitch", canvas).GetComponent<SwitchToggle>();
    EXPECT_FLOAT_EQ(toggle.SwitchWidth(), WidgetTemplates::SwitchWidth);
    // The tap goes through the track's button instead of ToggleSwitch, so it also checks that the
    // template connected the click to the switch.
    toggle.switchParent->GetComponent<Runtime::Button>()->OnClick().Invoke();
    RunSeconds(0.3);
    EXPECT_EQ(toggle.currentOption, 1);
    EXPECT_TRUE(toggle.activeBackground->ActiveSelf());

    auto& text = *registry.Instantiate("Test.ShippedTextSwitch", canvas).GetComponent<SwitchTextToggle>();
    EXPECT_FLOAT_EQ(text.SwitchWidth(), WidgetTemplates::TextSwitchOptionWidth);
    // The highlight sits under the left label.
    EXPECT_FLOAT_EQ(text.toggleBackground->GetTransform().AnchoredPosition().x,
                    text.LeftOption()->GetTransform().AnchoredPosition().x);

    auto& glow = *registry.Instantiate(WidgetTemplates::LeagueGlowId, canvas).GetComponent<ActionBarButtonGlowVFX>();
    // The test calls no reset here, so transparent parts show that creation itself left the glow
    // ready to start.
    EXPECT_FLOAT_EQ(glow.lightRingCG->Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(glow.glowImageCG->Alpha(), 0.0f);
    Runtime::Ref<GameObject> object = glow.GetGameObject();
    glow.StartAnimation();
    RunSeconds(0.1);
    EXPECT_GT(glow.sphereParticles->ParticleCount(), 0);
    RunSeconds(0.4);
    EXPECT_FALSE(object);

    auto& marker = registry.Instantiate(WidgetTemplates::MarkerTemplateId, canvas);
    EXPECT_NE(marker.GetComponent<Runtime::Image>(), nullptr);
    EXPECT_EQ(log.ErrorCount(), 0);
}

}  // namespace
