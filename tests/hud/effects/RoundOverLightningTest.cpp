/*
 * Drives the round-over lightning through a small popup built in code and checks what it leaves in
 * the scene: bolts, border, sparks, the counted total and the posted notification. MakeLightning
 * wires the component to an effect sequence that calls back into it, so TriggerLightning sets off
 * the strike, the border and the count. The total can also be started directly, without the
 * sequence. Effects are looked up as children of the popup's parts, and being present or absent at
 * a given time is what the timing checks rest on.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "foundation/core/Context.h"
#include "hud/effects/RoundOverLightning.h"
#include "runtime/effects/EffectSequence.h"
#include "runtime/effects/LightningBolt.h"
#include "runtime/effects/ParticleSystem.h"
#include "runtime/ui/Text.h"
#include "tests/hud/effects/HudEffectsWorld.h"

namespace HudEffectsTests {
namespace {

using Tarnwick::MakeContext;
using Tarnwick::NotificationManager;

// Pointers into the popup that MakeLightning builds. The scene owns the objects, so these are
// valid only while the world lives.
struct LightningParts {
    RoundOverLightning* lightning = nullptr;
    Runtime::EffectSequence* player = nullptr;
    Runtime::GameObject* vfx = nullptr;
    Runtime::GameObject* borders = nullptr;
    Runtime::GameObject* roundObject = nullptr;
    Runtime::GameObject* totalObject = nullptr;
};

// Makes a child of a fixed 200 by 100 size at a position relative to its parent, so the tests know
// where each part lies.
Runtime::GameObject& At(const char* name, Runtime::GameObject& parent, Runtime::Vector2 position) {
    auto& object = Runtime::GameObject::Create(name, &parent);
    object.GetTransform().SetAnchoredPosition(position);
    object.GetTransform().SetSizeDelta({200, 100});
    return object;
}

// The round-over popup's doubler row: a start over the button, the round score and the total, border
// paths round each, and an effect player that strikes the round score, runs its border and counts both.
LightningParts MakeLightning(HudEffectsWorld& world) {
    LightningParts parts;
    auto& popup = Runtime::GameObject::Create("RoundOver", world.canvasObject);
    auto& lightning = popup.AddComponent<RoundOverLightning>();
    parts.lightning = &lightning;
    parts.vfx = &At("VFX", popup, {0, 0});
    parts.borders = &At("Borders", popup, {0, 0});
    parts.roundObject = &At("RoundScore", popup, {-200, 0});
    parts.totalObject = &At("TotalScore", popup, {200, 0});
    lightning.VFXParent = parts.vfx;
    lightning.roundPointsParent = parts.borders;
    lightning.lightningStart = At("Start", popup, {0, -400});
    lightning.roundScoreObject = parts.roundObject;
    lightning.totalScoreObject = parts.totalObject;
    lightning.roundScore = parts.roundObject->AddComponent<Runtime::Text>();
    lightning.totalScore = parts.totalObject->AddComponent<Runtime::Text>();
    // Upper left, upper right and lower right corner of the 200 by 100 round score around (-200,
    // 0), in the order the border must follow.
    for (Runtime::Vector2 corner : {Runtime::Vector2{-300, 50}, {-100, 50}, {-100, -50}})
        lightning.roundScorePaths.emplace_back(At("RoundPath", popup, corner));
    auto& player = popup.AddComponent<Runtime::EffectSequence>();
    Runtime::EffectSequenceBuilder steps;
    // The lambdas refer to the component itself and not to a local of this function, so they stay
    // usable after it returns for as long as the popup exists. Strike and border start together,
    // and the total begins to count 0.1 s later.
    steps.Call([&lightning] { lightning.StrikeRoundScore(); })
        .Call([&lightning] { lightning.RoundScoreBorder(); })
        .Wait(0.1)
        .Call([&lightning] { lightning.SetNewTotalScore(); });
    player.Initialize(steps);
    lightning.feedbackPlayer = player;
    parts.player = &player;
    return parts;
}

// The doubler pays out: the end is posted at once, the sequence strikes a bolt from the start to the round
// score, sparks come 0.2 s later and go 2 s after that, and the border runs through the path in order.
TEST(RoundOverLightning, TheTriggerStrikesTheScoreAndThrowsSparksForAWhile) {
    HudEffectsWorld world;
    LightningParts parts = MakeLightning(world);
    world.Run(0.05);
    parts.lightning->TriggerLightning();
    EXPECT_EQ(world.Posted("PostPointDoublerAnimation"), 1) << "posted at once, not at the end";
    // One frame of 20 ms is enough for the strike and the border to appear, yet well short of the
    // 0.2 s after which sparks are due. That is why the particle check below still expects none.
    world.Step(0.02);
    auto* bolt = parts.vfx->GetComponentInChildren<Runtime::LightningBolt>();
    ASSERT_NE(bolt, nullptr);
    EXPECT_TRUE(bolt->IsAlive());
    ASSERT_GE(bolt->Path().size(), 2u);
    // Path points are local to the bolt, so the last one is turned into world space before it is
    // compared with the round score.
    const auto boltEnd = bolt->GetTransform().TransformPoint({bolt->Path().back().x, bolt->Path().back().y, 0});
    EXPECT_NEAR(boltEnd.x, parts.roundObject->GetTransform().Position().x, 1);
    EXPECT_EQ(parts.roundObject->GetComponentInChildren<Runtime::ParticleSystem>(), nullptr);

    auto* border = parts.borders->GetComponentInChildren<Runtime::LightningBolt>();
    ASSERT_NE(border, nullptr);
    // One point for each corner given in MakeLightning; a border closed back to its start would
    // have a fourth.
    ASSERT_EQ(border->Path().size(), 3u);
    const auto first = border->GetTransform().TransformPoint({border->Path()[0].x, border->Path()[0].y, 0});
    EXPECT_NEAR(first.x, parts.lightning->roundScorePaths[0]->GetTransform().Position().x, 1);

    // About 0.27 s since the trigger, past the 0.2 s delay of the sparks. The 2 s run below brings
    // it to about 2.27 s, past their end at 2.2 s.
    world.Run(0.25);
    EXPECT_NE(parts.roundObject->GetComponentInChildren<Runtime::ParticleSystem>(), nullptr) << "sparks after 0.2 s";
    world.Run(2.0);
    EXPECT_EQ(parts.roundObject->GetComponentInChildren<Runtime::ParticleSystem>(), nullptr) << "gone 2 s later";
    EXPECT_EQ(parts.vfx->GetComponentInChildren<Runtime::LightningBolt>(), nullptr) << "a spent bolt goes";
}

// "PointDoublerUsed" gives the doubled total; the total counts to it from the pre-boost total with the
// target behind it, through numbers in between.
TEST(RoundOverLightning, TheTotalCountsFromThePreBoostedScoreToTheDoublerResult) {
    HudEffectsWorld world;
    LightningParts parts = MakeLightning(world);
    world.model->player.preBoostedFinalScore = 10;
    world.model->rules.scoreTarget = 300;
    world.Run(0.05);
    NotificationManager::Post(nullptr, "PointDoublerUsed", MakeContext({{"result", 31}, {"team", 0}}));
    // Carries a team but no result, and must leave the 31 from the notice before it standing.
    NotificationManager::Post(nullptr, "PointDoublerUsed", MakeContext({{"team", 0}}));
    EXPECT_EQ(parts.lightning->BoostedScoreResult(), 31) << "a notice without a result changes nothing";

    // Called directly, so the count runs without bolts or the sequence's 0.1 s wait.
    parts.lightning->SetNewTotalScore();
    auto* text = parts.lightning->totalScore.Get();
    // A set drops repeats, so its size is the number of different texts shown. From 10 to 31 there
    // are 22 possible values; a jump straight to the end would show only two.
    std::set<std::string> shown;
    // The text is read before each step, so the starting value is caught before time moves. Forty
    // frames last about 0.67 s, by which time the count must have reached its end.
    for (int frame = 0; frame < 40; ++frame) {
        shown.insert(text->GetText());
        world.Step(1.0 / 60);
    }
    EXPECT_EQ(text->GetText(), "31 / 300");
    EXPECT_EQ(shown.count("10 / 300"), 1u);
    EXPECT_GE(shown.size(), 10u) << "it passes through the numbers in between";
    // Gives the font size a further 0.3 s to be back at its normal value after the count.
    world.Run(0.3);
    EXPECT_FLOAT_EQ(text->FontSize(), parts.lightning->normalFontSize);
}

// The arguments are start, end, elapsed time and duration, so 0.25 of 0.5 is half way. The first
// two cases belong together: rounding halves up would turn 12.5 into 13, and cutting off the
// fraction would turn 13.5 into 13, so only rounding to even passes both.
TEST(RoundOverLightning, ACountRoundsHalvesToTheEvenNeighbour) {
    EXPECT_EQ(RoundOverLightning::CountValue(10, 15, 0.25f, 0.5f), 12) << "12.5";
    EXPECT_EQ(RoundOverLightning::CountValue(10, 17, 0.25f, 0.5f), 14) << "13.5";
    EXPECT_EQ(RoundOverLightning::CountValue(10, 31, 0, 0.5f), 10);
    // Without the clamp, 0.7 / 0.5 would carry the count to 1.4 times the distance: 10 + 21 * 1.4
    // is 39.4, well beyond the total.
    EXPECT_EQ(RoundOverLightning::CountValue(10, 31, 0.7f, 0.5f), 31) << "clamped past the end";
    EXPECT_EQ(RoundOverLightning::CountValue(40, 20, 0.25f, 0.5f), 30) << "counts down as well";
}

// The component is added bare, with no feedbackPlayer. The end must be posted all the same, so
// that whoever waits for it is not held up by a popup without effects.
TEST(RoundOverLightning, WithoutAnEffectPlayerItSaysSoAndStillPostsTheEnd) {
    HudEffectsWorld world;
    auto& lightning = Runtime::GameObject::Create("RoundOver", world.canvasObject).AddComponent<RoundOverLightning>();
    lightning.TriggerLightning();
    EXPECT_EQ(world.Posted("PostPointDoublerAnimation"), 1);
    bool logged = false;
    // Searches the logged errors for a fragment, so other errors and the rest of the wording do
    // not matter.
    for (const auto& error : world.Errors()) logged |= error.find("no effect player") != std::string::npos;
    EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace HudEffectsTests
