/*
 * Drives a real flame badge through set-up, resizing, timed effects, cancellation, league updates
 * and taps, in a world whose clock moves only with the frames the test runs. Most tests build a
 * preset, pass it to SetupWidget and compare the badge's scales, text and particles before and
 * after a counted stretch of frames. What is checked before the first frame is therefore the work
 * SetupWidget does within the call itself. StillPreset isolates one behaviour by switching the
 * effects off, while EveryEffect gives them all the same delay.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/core/NotificationManager.h"
#include "hud/winstreak/WinStreakInfoPopup.h"
#include "runtime/core/CancellationTokenSource.h"
#include "runtime/effects/ParticleSystem.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Text.h"
#include "tests/hud/winstreak/WinStreakTestSupport.h"

namespace {

using namespace WinStreakTests;
using Runtime::Vector3;

// Compares Z as well as X and Y, with a tolerance because animated scales need not land on the
// exact float.
void ExpectScale(const Runtime::RectTransform& transform, Vector3 expected) {
    const Vector3 scale = transform.LocalScale();
    EXPECT_NEAR(scale.x, expected.x, 1e-4f);
    EXPECT_NEAR(scale.y, expected.y, 1e-4f);
    EXPECT_NEAR(scale.z, expected.z, 1e-4f);
}

// Null counts as not shown, so a false result alone does not prove that the object exists.
bool Shown(Runtime::GameObject* object) { return object && object->ActiveSelf(); }

TEST(WinStreakWidget, AStillPresetShowsAStillBadgeAtItsTargetScale) {
    WinStreakWorld world;
    auto& flame = world.Flame(world.Place(300, 300));
    // No frame runs between this call and the first group of checks, so the text and the final
    // scale must be in place when it returns.
    flame.SetupWidget(3, StillPreset());

    EXPECT_EQ(flame.widgetText->GetText(), "x3");
    ExpectScale(*flame.widgetContainer.Get(), {0.8f, 0.8f, 0.8f});
    EXPECT_FALSE(Shown(flame.backgroundGlowContainer.Get()));
    EXPECT_FALSE(Shown(&flame.burstContainer->GetGameObject()));
    EXPECT_FALSE(Shown(&flame.sparkburst->GetGameObject()));
    // After 181 more frames the same scale shows that no animation was started late.
    world.Seconds(3);
    ExpectScale(*flame.widgetContainer.Get(), {0.8f, 0.8f, 0.8f});
    ExpectScale(*flame.widgetTextContainer.Get(), {1, 1, 1});
    EXPECT_FALSE(flame.sparkburst->IsAlive());
    EXPECT_EQ(world.Errors(), std::vector<std::string>{});
}

// The expected scale is the wanted height over the container's height: 80 / 40 = 2, 80 / 100 =
// 0.8, and 150 / 100 = 1.5 when stretched to the place. With no resizing, the preset 0.5 stays.
struct SizeCase {
    const char* name;
    WinStreakWidgetResizeMode mode;
    float containerHeight;
    float placeHeight;
    float fixedHeight;
    float expected;
};

// The computed vector keeps Z at 1; what is applied is uniform.
TEST(WinStreakWidget, EachResizeModeScalesTheBadgeUniformly) {
    const std::vector<SizeCase> cases{
        {"fixed 80 on a container 40 high", WinStreakWidgetResizeMode::FixedSize, 40, 300, 80, 2},
        {"fixed 80 on the drawn badge", WinStreakWidgetResizeMode::FixedSize, 100, 300, 80, 0.8f},
        {"stretched to a place 150 high", WinStreakWidgetResizeMode::StretchAnchors, 100, 150, 80, 1.5f},
        {"none keeps the scale it was given", WinStreakWidgetResizeMode::None, 100, 150, 80, 0.5f},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        WinStreakWorld world;
        auto& flame = world.Flame(world.Place(400, c.placeHeight));
        flame.widgetContainer->SetSizeDelta({c.containerHeight, c.containerHeight});
        // A starting value that no resizing case expects: those modes must overwrite it, and None
        // must leave it alone.
        flame.targetScale = {0.5f, 0.5f, 1};
        WinStreakWidgetPresetSO preset = StillPreset();
        preset.resizeParentMode = c.mode;
        preset.fixedHeight = c.fixedHeight;
        flame.SetupWidget(2, preset);
        if (c.mode != WinStreakWidgetResizeMode::None) {
            EXPECT_NEAR(flame.targetScale.x, c.expected, 1e-4f);
            EXPECT_NEAR(flame.targetScale.y, c.expected, 1e-4f);
            EXPECT_FLOAT_EQ(flame.targetScale.z, 1);
        }
        ExpectScale(*flame.widgetContainer.Get(), {c.expected, c.expected, c.expected});
    }
}

// The zero scale is checked straight after SetupWidget, since a badge left at full size until the
// first frame would flash. The waits of 0.1 and 0.4 seconds come to 7 and 25 frames, so the growth
// has to be complete within 32.
TEST(WinStreakWidget, TheScaleInGrowsFromNothingToTheTarget) {
    WinStreakWorld world;
    auto& flame = world.Flame(world.Place(300, 300));
    WinStreakWidgetPresetSO preset = StillPreset();
    preset.animateScaleIn = true;
    flame.SetupWidget(2, preset);
    ExpectScale(*flame.widgetContainer.Get(), {0, 0, 0});
    world.Seconds(0.1);
    EXPECT_GT(flame.widgetContainer->LocalScale().y, 0);
    world.Seconds(0.4);
    ExpectScale(*flame.widgetContainer.Get(), {0.8f, 0.8f, 0.8f});

    // Set up again half-way through its scale-in, it starts over and still ends at its target.
    flame.SetupWidget(2, preset);
    // Thirteen frames leave the first scale-in unfinished. The second set-up must then take over
    // from zero, without the earlier run still driving the scale.
    world.Seconds(0.2);
    flame.SetupWidget(2, preset);
    ExpectScale(*flame.widgetContainer.Get(), {0, 0, 0});
    world.Seconds(0.5);
    ExpectScale(*flame.widgetContainer.Get(), {0.8f, 0.8f, 0.8f});
}

// The set-up delay runs first and each effect's own delay after it, so an effect starts about
// twice delayMs after SetupWidget: 100 gives 200 ms. Scale-in, glow, text pulse and particles keep
// the preset's default switches.
WinStreakWidgetPresetSO EveryEffect(int delayMs) {
    WinStreakWidgetPresetSO preset;
    preset.startAnimationsOnSetup = true;
    preset.enableBurst = true;
    preset.animationsOnSetupDelayMs = delayMs;
    preset.burstPlayDelayMs = delayMs;
    preset.pulsePlayDelayMs = delayMs;
    preset.particlesPlayDelayMs = delayMs;
    return preset;
}

TEST(WinStreakWidget, AnEffectWithNoDelayStartsAtOnceAndOneWithADelayWaitsForIt) {
    // A negative delay must behave like zero: no waiting, and no error from a negative time.
    for (int delay : {0, -5}) {
        SCOPED_TRACE(delay);
        WinStreakWorld world;
        auto& flame = world.Flame(world.Place(300, 300));
        flame.SetupWidget(4, EveryEffect(delay));
        // Within the call, before any frame has run.
        EXPECT_TRUE(flame.sparkburst->IsPlaying());
        EXPECT_TRUE(Shown(&flame.burstContainer->GetGameObject()));
        ExpectScale(*flame.burstContainer.Get(), {0, 0, 0});
        world.Frames(1);
        EXPECT_GT(flame.burstContainer->LocalScale().x, 0);
        EXPECT_GT(flame.widgetTextContainer->LocalScale().x, 1);
    }

    WinStreakWorld world;
    auto& flame = world.Flame(world.Place(300, 300));
    flame.SetupWidget(4, EveryEffect(100));
    // Ten frames are about 167 ms, past the set-up's 100 ms but short of the 200 ms at which the
    // effects begin. The next seven frames bring it to about 283 ms, when they must be running.
    world.Seconds(0.15);
    EXPECT_FALSE(flame.sparkburst->IsPlaying()) << "the effects wait their own delay after the set-up's";
    ExpectScale(*flame.widgetTextContainer.Get(), {1, 1, 1});
    world.Seconds(0.1);
    EXPECT_TRUE(flame.sparkburst->IsPlaying());
    EXPECT_GT(flame.widgetTextContainer->LocalScale().x, 1);
    world.Seconds(0.3);
    ExpectScale(*flame.burstContainer.Get(), {1.3f, 1.3f, 1.3f});
}

TEST(WinStreakWidget, ACancelledWaitEndsTheEffectsQuietly) {
    WinStreakWorld world;
    auto& flame = world.Flame(world.Place(300, 300));
    flame.SetupWidget(4, EveryEffect(0));
    // Clears the particles left by the set-up, so that any still alive at the end could only come
    // from the two calls below.
    flame.sparkburst->Stop(Runtime::ParticleStopBehavior::StopEmittingAndClear);
    flame.widgetPreset.animationsOnSetupDelayMs = 200;

    Runtime::CancellationTokenSource cancelled;
    cancelled.Cancel();
    // This token is cancelled before the call, the next one two frames into the 200 ms wait. Both
    // tasks must complete normally instead of ending as cancelled or failed.
    auto before = flame.StartAnimations(cancelled.Token());
    Runtime::CancellationTokenSource later;
    auto during = flame.StartAnimations(later.Token());
    world.Frames(2);
    later.Cancel();
    world.Seconds(1);
    EXPECT_TRUE(before.IsCompletedSuccessfully());
    EXPECT_TRUE(during.IsCompletedSuccessfully());
    EXPECT_FALSE(flame.sparkburst->IsAlive());
    EXPECT_EQ(world.Errors(), std::vector<std::string>{});
}

TEST(WinStreakWidget, AStreakChangeRewritesTheTextWithoutReplayingTheEffects) {
    WinStreakWorld world;
    auto& flame = world.Flame(world.Place(300, 300));
    flame.SetupWidget(3, EveryEffect(0));
    // The set-up's own effects have to be over first, otherwise a replay could not be told from
    // the first run.
    world.Seconds(4);
    ASSERT_FALSE(flame.sparkburst->IsAlive());
    const Vector3 settled = flame.widgetContainer->LocalScale();
    ExpectScale(*flame.widgetTextContainer.Get(), {1, 1, 1});

    // The post carries only a name, so the new multiplier must already be in the league when the
    // badge reads it.
    world.league->multiplier = 5;
    Tarnwick::NotificationManager::Post("OfflineLeagueWinStreakUpdated");
    world.Frames(10);
    EXPECT_EQ(flame.widgetText->GetText(), "x5");
    EXPECT_FALSE(flame.sparkburst->IsAlive());
    ExpectScale(*flame.widgetTextContainer.Get(), {1, 1, 1});
    ExpectScale(*flame.widgetContainer.Get(), settled);

    // Gone, it hears no more.
    Runtime::Destroy(flame.GetGameObject());
    // One frame lets the destruction finish before the second post. From here on flame refers to a
    // destroyed object and must not be used.
    world.Frames(1);
    Tarnwick::NotificationManager::Post("OfflineLeagueWinStreakUpdated");
    world.Frames(1);
    EXPECT_EQ(world.Errors(), std::vector<std::string>{});
}

TEST(WinStreakWidget, ATapOpensTheInformationPopupOnlyWhereThePresetAsks) {
    for (bool enabled : {false, true}) {
        SCOPED_TRACE(enabled ? "button on" : "button off");
        WinStreakWorld world;
        world.league->highlight = true;
        auto& flame = world.Flame(world.Place(300, 300));
        WinStreakWidgetPresetSO preset = StillPreset();
        preset.enableButton = enabled;
        flame.SetupWidget(3, preset);
        // The click is made in both runs; only enableButton decides whether it leads to a popup.
        flame.widgetButton->Click();
        world.Seconds(0.5);
        auto open = world.manager->GetCurrentPopup(PopupType::PriorityPopup);
        // With the button off the current popup must be null, and with it on there must be one,
        // whose type is checked next.
        EXPECT_EQ(open.Get() != nullptr, enabled);
        if (enabled) {
            EXPECT_NE(dynamic_cast<WinStreakInfoPopup*>(open.Get()), nullptr);
        }
    }
}

}  // namespace
