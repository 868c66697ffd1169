/*
 * Exercises the small visual effects of the table: button pulses, the avatar ring, rotating,
 * breathing and sparkling images, exploding children, two shader-driven effects and a listener for
 * an effect player. Each test builds its objects in a fresh HudEffectsWorld, lets a first short
 * run or step start the components, then advances time and reads back scale, angle, alpha or
 * effect parameters. The avatar tests steer their controller through posted notices and a remote
 * setting. Expected values follow from speed or duration times the time stepped, so changing a
 * default in an effect can move the numbers here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "table/IAvatarWidget.h"
#include "hud/effects/AvatarHighlightController.h"
#include "hud/effects/ButtonAttentionVfx.h"
#include "hud/effects/CrackingEffectController.h"
#include "hud/effects/ExplodeChildren.h"
#include "hud/effects/FeedbackPlayerListener.h"
#include "hud/effects/ImageRevealController.h"
#include "hud/effects/ImageRotator.h"
#include "hud/effects/PulsateIcon.h"
#include "hud/effects/SparklesAnimation.h"
#include "runtime/effects/EffectSequence.h"
#include "runtime/render/DrawList.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "tests/hud/effects/HudEffectsWorld.h"

namespace HudEffectsTests {
namespace {

using Tarnwick::NotificationManager;

// Matches a part of a line, so a test need not know the full wording of a log entry. With no lines
// the answer is false.
bool AnyContains(const std::vector<std::string>& lines, const std::string& part) {
    for (const auto& line : lines)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

Runtime::GameObject& Box(HudEffectsWorld& world, const char* name) {
    auto& object = Runtime::GameObject::Create(name, world.canvasObject);
    object.GetTransform().SetSizeDelta({200, 200});
    return object;
}

// --- Button attention pulse ---------------------------------------------------------------------------

TEST(ButtonAttentionVfx, AStartWhileAPulsePlaysIsRefusedUntilItIsKilled) {
    HudEffectsWorld world;
    auto& button = Box(world, "PowerUpButton");
    auto& vfx = button.AddComponent<ButtonAttentionVfx>();
    // The first short run gives the component its start-up before a pulse is asked for.
    world.Run(0.05);
    // A start hands back an optional handle to the animation; an empty one means the start was
    // refused.
    ASSERT_TRUE(vfx.StartGrowAttentionVfxLoop().has_value());
    world.Run(0.5);
    EXPECT_NEAR(button.GetTransform().LocalScale().x, 1.15f, 0.02f) << "grown after 0.5 s";

    // Cleared so that the warning found below can only come from the refused start.
    world.ClearLog();
    EXPECT_FALSE(vfx.StartGrowAttentionVfxOneShot().has_value());
    EXPECT_TRUE(AnyContains(world.Warnings(), "an animation is already playing on this object"));

    // A kill frees the object at once: the next start is accepted with no time run in between.
    vfx.KillAttentionVfx();
    auto oneShot = vfx.StartGrowAttentionVfxOneShot();
    ASSERT_TRUE(oneShot.has_value());
    EXPECT_NEAR(oneShot->Duration(), 1.6, 0.001) << "two grows and two shrinks, no pause";
    // Just longer than the 1.6 s one-shot, so it has ended by itself, without a kill.
    world.Run(1.7);
    EXPECT_FALSE(vfx.IsPulsing());
    EXPECT_TRUE(vfx.StartGrowAttentionVfxLoop().has_value()) << "a finished one-shot blocks nothing";
}

TEST(ButtonAttentionVfx, TheLoopPausesBetweenPulsesAndAStopEasesBackToNormalSize) {
    HudEffectsWorld world;
    auto& button = Box(world, "Button");
    auto& vfx = button.AddComponent<ButtonAttentionVfx>();
    world.Run(0.05);
    // The handle is kept so the test can ask, after the stop, whether this very loop is still
    // alive.
    auto loop = vfx.StartGrowAttentionVfxLoop();
    ASSERT_TRUE(loop.has_value());
    // One cycle is 1.6 s of pulses and a 3 s pause, 4.6 s in all, so 2.0 s falls inside the pause.
    world.Run(2.0);
    EXPECT_NEAR(button.GetTransform().LocalScale().x, 1.0f, 0.001f) << "resting in the 3 s pause";
    world.Run(2.9);  // 4.9 s: 0.3 s into the second cycle's first grow
    EXPECT_GT(button.GetTransform().LocalScale().x, 1.05f);
    // Unlike a kill, a stop brings the scale back to 1 over a short time, here given 0.35 s.
    vfx.StopGrowAttentionVfx();
    world.Run(0.35);
    EXPECT_NEAR(button.GetTransform().LocalScale().x, 1.0f, 0.001f);
    EXPECT_FALSE(loop->IsActive()) << "the loop was killed";
}

TEST(ButtonAttentionVfx, AResetReturnsToTheRecordedPlacement) {
    HudEffectsWorld world;
    auto& button = Box(world, "Button");
    button.GetTransform().SetAnchoredPosition({40, 60});
    // 370 degrees is ten past a full turn, so the angle is expected back as 10 at the end.
    button.GetTransform().SetLocalEulerAngles({0, 0, 370});
    auto& vfx = button.AddComponent<ButtonAttentionVfx>();
    world.Run(0.05);
    // Moved and enlarged only after the first run, in which the component has recorded its
    // placement. The reset must return to that record and not to these values.
    button.GetTransform().SetAnchoredPosition({300, -90});
    button.GetTransform().SetLocalScale({2, 2, 2});
    vfx.StopVfxAndResetObjectTransform();
    // The way back is animated, so the placement is compared only after a little over a second.
    world.Run(1.05);
    EXPECT_NEAR(button.GetTransform().AnchoredPosition().x, 40, 0.01f);
    EXPECT_NEAR(button.GetTransform().AnchoredPosition().y, 60, 0.01f);
    EXPECT_NEAR(button.GetTransform().LocalScale().x, 1, 0.001f);
    EXPECT_NEAR(button.GetTransform().LocalEulerAngles().z, 10, 0.01f);
}

// --- Avatar highlight ---------------------------------------------------------------------------------

class FakeAvatar final : public IAvatarWidget {
public:
    // The one value the tests vary: the highlight listens for seat 0 and not for seat 1. The other
    // overrides are empty because the interface demands them and no test here relies on them.
    std::int32_t seat = 0;
    std::int32_t SeatNumber() const override { return seat; }
    void Show() override {}
    void Hide() override {}
    void CloseWidget() override {}
    void SetAsNilBid() override {}
    void SetAsNilBidNoAnimation() override {}
    void NilBidWin() override {}
    void NilBidBust() override {}
};

struct HighlightCase {
    const char* remoteType;  // null: not set
    bool pulsating;
};

class AvatarHighlightStyle : public ::testing::TestWithParam<HighlightCase> {};

TEST_P(AvatarHighlightStyle, TheRemoteTypeChoosesThePulseIgnoringCase) {
    HudEffectsWorld world;
    // With a null type the key is left out altogether, which tests the default and not an empty
    // setting.
    if (GetParam().remoteType) world.remote["playerTurn.hightLight.type"] = GetParam().remoteType;
    EXPECT_EQ(AvatarHighlightController::UsesPulsatingHighlight(), GetParam().pulsating);
}

// Only the full name, in either spelling of its capitals, selects the pulse; a missing or
// different value such as "Pulse" gives the plain style.
INSTANTIATE_TEST_SUITE_P(Types, AvatarHighlightStyle,
                         ::testing::Values(HighlightCase{nullptr, false}, HighlightCase{"Highlight", false},
                                           HighlightCase{"pulsatinghighlight", true},
                                           HighlightCase{"PulsatingHighlight", true}, HighlightCase{"Pulse", false}));

struct AvatarParts {
    FakeAvatar* avatar = nullptr;
    Runtime::Image* image = nullptr;
    AvatarHighlightController* highlight = nullptr;
};

AvatarParts MakeAvatar(HudEffectsWorld& world, std::int32_t seat) {
    AvatarParts parts;
    auto& avatar = Box(world, "Avatar");
    parts.avatar = &avatar.AddComponent<FakeAvatar>();
    // The seat is set before the highlight is added to the child, so it already holds whenever the
    // controller reads it.
    parts.avatar->seat = seat;
    auto& ring = Runtime::GameObject::Create("Highlight", &avatar);
    parts.image = &ring.AddComponent<Runtime::Image>();
    // The ring starts fully transparent, so a rise in alpha can only come from the highlight.
    parts.image->SetColor(Runtime::Color(1, 1, 1, 0));
    parts.highlight = &ring.AddComponent<AvatarHighlightController>();
    world.Run(0.05);
    return parts;
}

// The player's turn lights the ring in blinks; the end of the turn puts it out at once.
TEST(AvatarHighlightController, ThePlayersAvatarBlinksOnItsTurnAndStopsAtItsEnd) {
    HudEffectsWorld world;
    AvatarParts parts = MakeAvatar(world, 0);
    EXPECT_TRUE(parts.highlight->IsListening());
    NotificationManager::Post(nullptr, "HighlightPlayerAvatar");
    world.Run(0.25);
    EXPECT_GT(parts.image->GetColor().a, 0.9f) << "at its peak after one fade";
    NotificationManager::Post(nullptr, "DehighlightPlayerAvatar");
    // Read straight after the notice, with no time run, then compared half a second later: a blink
    // still running would have changed it.
    const float stopped = parts.image->GetColor().a;
    world.Run(0.5);
    EXPECT_FLOAT_EQ(parts.image->GetColor().a, stopped) << "nothing moves once it is stopped";
}

TEST(AvatarHighlightController, ThePulsatingStyleAlsoScalesTheRing) {
    HudEffectsWorld world;
    // Set before the avatar is made, so the style is already in place when the controller starts.
    world.remote["playerTurn.hightLight.type"] = "PulsatingHighlight";
    AvatarParts parts = MakeAvatar(world, 0);
    NotificationManager::Post(nullptr, "HighlightPlayerAvatar");
    world.Run(0.25);
    EXPECT_NEAR(parts.image->GetTransform().LocalScale().x, 1.1f, 0.01f);
}

TEST(AvatarHighlightController, AnOpponentsAvatarDoesNotListen) {
    HudEffectsWorld world;
    AvatarParts parts = MakeAvatar(world, 1);
    EXPECT_FALSE(parts.highlight->IsListening());
    NotificationManager::Post(nullptr, "HighlightPlayerAvatar");
    world.Run(0.25);
    // Still the alpha MakeAvatar gave it: the notice reached no listener on this avatar.
    EXPECT_FLOAT_EQ(parts.image->GetColor().a, 0);
}

// --- Decorative loops ---------------------------------------------------------------------------------

TEST(ImageRotator, WithoutLoopingItTurnsTheGivenNumberOfTimesAndStops) {
    HudEffectsWorld world;
    auto& object = Box(world, "Rays");
    auto& rotator = object.AddComponent<ImageRotator>();
    rotator.uiImage = object.AddComponent<Runtime::Image>();
    rotator.rotationSpeed = 360;  // a turn a second
    rotator.loop = false;
    rotator.numberOfLoops = 3;
    world.Step(0.001);  // starts in this frame, which its tween already steps
    // 2.5 s at 360 degrees a second is 900 degrees, which leaves 180 after two full turns.
    world.Step(0.25, 10);  // 2.5 turns in
    EXPECT_NEAR(object.GetTransform().LocalEulerAngles().z, 180, 0.5f);
    world.Step(0.25, 3);  // 3.25 turns: stopped after the third
    // The remainder lets a finished turn read as either 0 or 360.
    EXPECT_NEAR(std::fmod(object.GetTransform().LocalEulerAngles().z, 360.0f), 0, 0.5f);
    // Another full second, to show that it rests and has not merely been caught at a whole turn.
    world.Step(0.25, 4);
    EXPECT_NEAR(std::fmod(object.GetTransform().LocalEulerAngles().z, 360.0f), 0, 0.5f);
}

TEST(ImageRotator, ClockwiseTurnsTheNegativeWay) {
    HudEffectsWorld world;
    auto& object = Box(world, "Rays");
    auto& rotator = object.AddComponent<ImageRotator>();
    rotator.uiImage = object.AddComponent<Runtime::Image>();
    // Direction and looping stay at their defaults here. A quarter second turns it by -90 degrees,
    // which reads as 270.
    rotator.rotationSpeed = 360;
    world.Step(0.001);
    world.Step(0.25);
    EXPECT_NEAR(object.GetTransform().LocalEulerAngles().z, 270, 0.5f) << "a quarter turn clockwise";
}

TEST(PulsateIcon, BreathesToItsScaleAndBack) {
    HudEffectsWorld world;
    auto& icon = Box(world, "Icon");
    icon.AddComponent<PulsateIcon>();
    world.Step(0.001);
    // Half a second grows the icon to 1.05 and the next half brings it back, all with the
    // component's default settings.
    world.Step(0.25, 2);
    EXPECT_NEAR(icon.GetTransform().LocalScale().x, 1.05f, 0.002f);
    world.Step(0.25, 2);
    EXPECT_NEAR(icon.GetTransform().LocalScale().x, 1.0f, 0.002f);
}

TEST(SparklesAnimation, ASparkleWithoutACanvasGroupSpinsAndIsReported) {
    HudEffectsWorld world;
    auto& root = Box(world, "Sparkles");
    auto& sparkles = root.AddComponent<SparklesAnimation>();
    auto& twinkling = Runtime::GameObject::Create("Twinkling", &root);
    sparkles.sparkleImages.emplace_back(twinkling.AddComponent<Runtime::Image>());
    auto& group = twinkling.AddComponent<Runtime::CanvasGroup>();
    // This one gets an image but no CanvasGroup, so there is nothing to fade. The effect must
    // report it by name and carry on.
    auto& bare = Runtime::GameObject::Create("Bare", &root);
    sparkles.sparkleImages.emplace_back(bare.AddComponent<Runtime::Image>());
    sparkles.rotationDirection = SparklesAnimation::RotationDirection::AllAnticlockwise;
    // Equal minimum and maximum leave nothing to chance: 90 degrees a second for 0.5 s makes the
    // 45 checked below.
    sparkles.minRotationSpeed = sparkles.maxRotationSpeed = 90;
    sparkles.minFadeSpeed = sparkles.maxFadeSpeed = 1;
    world.Step(0.001);
    world.Step(0.5);
    EXPECT_TRUE(AnyContains(world.Errors(), "CanvasGroup component not found on Image: Bare"));
    EXPECT_NEAR(bare.GetTransform().LocalEulerAngles().z, 45, 0.5f) << "it still spins";
    EXPECT_LT(group.Alpha(), 0.9f);
}

TEST(ExplodeChildren, EveryChildIsActivatedAndFlungBeyondTheCanvas) {
    HudEffectsWorld world;
    auto& root = Box(world, "Shards");
    auto& explode = root.AddComponent<ExplodeChildren>();
    for (int i = 0; i < 5; ++i) {
        auto& shard = Runtime::GameObject::Create("Shard" + std::to_string(i), &root);
        // Switched off beforehand, so the test can see that the explosion itself activates the
        // shards.
        shard.SetActive(false);
    }
    world.Run(0.05);
    explode.Explode();
    world.Run(2.05);
    const Runtime::Rect rect = world.canvasObject->GetTransform().GetRect();
    // One and a half times the longer side of the canvas: at 1000 by 2000 that would be 3000
    // units.
    const float distance = 1.5f * std::max(rect.width, rect.height);
    for (Runtime::GameObject* shard : root.Children()) {
        EXPECT_TRUE(shard->ActiveSelf());
        const Runtime::Vector2 at = shard->GetTransform().AnchoredPosition();
        // Only the distance from the anchor is compared, so each shard may fly in whatever
        // direction it is given.
        EXPECT_NEAR(std::sqrt(at.x * at.x + at.y * at.y), distance, 1) << shard->Name();
    }
}

// --- Shader-driven effects ----------------------------------------------------------------------------

TEST(ImageRevealController, EnablingHidesTheImageAndTheSliderRevealsItOverItsDuration) {
    HudEffectsWorld world;
    auto& overlay = Box(world, "BidMetOverlay");
    auto& image = overlay.AddComponent<Runtime::Image>();
    // Starts fully revealed, so the 0 expected after enabling proves that enabling hid the image.
    image.SetEffectParameter("_RevealAmount", 1);
    auto& reveal = overlay.AddComponent<ImageRevealController>();
    reveal.targetImage = image;
    // The target is assigned after the component was added, so switching it off and on makes
    // enabling run again with the image in place.
    reveal.SetEnabled(false);
    reveal.SetEnabled(true);
    EXPECT_EQ(image.Effect(), Runtime::DrawEffect::Reveal);
    EXPECT_FLOAT_EQ(image.EffectParameter("_RevealAmount"), 0);
    reveal.AnimateSlider();
    // Half revealed after 0.35 s means a duration of about 0.7 s; the further 0.4 s goes past the
    // end, where both parameters must stand at exactly 1.
    world.Step(0.35);
    EXPECT_NEAR(image.EffectParameter("_RevealAmount"), 0.5f, 0.02f) << "linear by default";
    world.Step(0.4, 1);
    EXPECT_FLOAT_EQ(image.EffectParameter("_RevealAmount"), 1);
    EXPECT_FLOAT_EQ(image.EffectParameter("_Progress"), 1);
}

TEST(CrackingEffectController, TheCrackAndGlowRiseThenTheOriginalsComeBackAndTheTemplateIsTold) {
    HudEffectsWorld world;
    auto& object = Box(world, "Trophy");
    auto& image = object.AddComponent<Runtime::Image>();
    image.SetEffectParameter("_CrackedAmount", 0.1f);
    auto& crack = object.AddComponent<CrackingEffectController>();
    crack.objectGraphic = image;
    crack.glowColor = Runtime::Color(1, 0.5f, 0, 1);
    // The glow lasts twice as long as the crack, so at 1 s one is finished and the other halfway.
    crack.crackDuration = 1;
    crack.glowDuration = 2;
    int completed = 0;
    crack.onAnimationComplete().Subscribe(crack, [&completed] { ++completed; });
    world.Run(0.05);
    // Awake ran before the test's own setting: record what the graphic holds now.
    crack.originalCrackedAmount = 0.1f;
    // The recorded amount has to be right before this call, since it is what the graphic is given
    // back at the end.
    crack.TweenCrackingEffect();
    world.Step(0.5, 2);
    EXPECT_FLOAT_EQ(image.EffectParameter("_CrackedAmount"), 1);
    const Runtime::Color glow = CrackingEffectController::GlowOf(image);
    // OutQuad at half time is 1 - 0.5 x 0.5 = 0.75, and 0.75 x 3.5 makes 2.625 for red.
    EXPECT_NEAR(glow.r, 0.75f * 3.5f, 0.05f) << "half the time, three quarters of the way (OutQuad) to 3.5 x red";
    // The finished crack alone does not complete the effect; the notice waits for the longer glow.
    EXPECT_EQ(completed, 0);
    world.Step(0.5, 2);
    EXPECT_EQ(completed, 1);
    // After 2 s the crack is back at the recorded 0.1 and the glow at zero, so the effect leaves
    // no trace on the graphic.
    EXPECT_FLOAT_EQ(image.EffectParameter("_CrackedAmount"), 0.1f);
    EXPECT_FLOAT_EQ(CrackingEffectController::GlowOf(image).r, 0);
}

TEST(FeedbackPlayerListener, ListensToItsPlayerOnlyWhileEnabled) {
    HudEffectsWorld world;
    auto& object = Box(world, "Effect");
    auto& player = object.AddComponent<Runtime::EffectSequence>();
    auto& listener = object.AddComponent<FeedbackPlayerListener>();
    listener.feedbacksSource = player;
    // The source is assigned after the component was added, so it is switched off and on to
    // subscribe to this player.
    listener.SetEnabled(false);
    listener.SetEnabled(true);
    EXPECT_TRUE(listener.IsListening());
    // Exactly one: enabling again must not leave a second subscription behind, or each completion
    // would be handled twice.
    EXPECT_EQ(player.OnCompleted().SubscriberCount(), 1u);
    listener.SetEnabled(false);
    EXPECT_EQ(player.OnCompleted().SubscriberCount(), 0u);
}

}  // namespace
}  // namespace HudEffectsTests
