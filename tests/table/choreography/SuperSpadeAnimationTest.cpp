#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "runtime/backend/Screenshot.h"
#include "runtime/core/ManualClock.h"
#include "runtime/render/Texture.h"
#include "runtime/ui/UiSystem.h"
#include "runtime/effects/EffectSequence.h"
#include "runtime/effects/EffectSequenceBuilder.h"
#include "table/cards/CardController.h"
#include "table/choreography/SuperSpadeAnimation.h"
#include "table/choreography/TableShaker.h"
#include "table/hand/SuperSpade.h"
#include "tests/runtime/core/LogCapture.h"
#include "tests/table/cards/CardTestSupport.h"

namespace CardTests {
namespace {

using Tarnwick::Spades::SuperSpade;
using Tarnwick::Spades::SuperSpadeAnimation;
using Tarnwick::Spades::TableShaker;

class MorphWorld : public CardWorld {
public:
    MorphWorld() {
        InstallBusAndStore();
        loop.GetManualClock().SetStep(std::chrono::milliseconds(50));
        auto& shakerObject = Runtime::GameObject::Create("TableShaker", table);
        shaker = &shakerObject.AddComponent<TableShaker>();
        auto& player = shakerObject.AddComponent<Runtime::EffectSequence>();
        Runtime::EffectSequenceBuilder steps;
        steps.Call([this] { ++shakes; });
        player.Initialize(std::move(steps));
        shaker->mmPlayers.emplace_back(player);
        card = &MakeCard(FaceUp("4H"));
        card->GetTransform().SetLocalPosition({120, -300, 0});
        trigger = &Runtime::GameObject::Create("SuperSpadeTrigger", table).AddComponent<SuperSpade>();
        trigger->targetCard = *card;
    }

    TableShaker* shaker = nullptr;
    CardController* card = nullptr;
    SuperSpade* trigger = nullptr;
    int shakes = 0;
};

// The morph where the card lies: it grows and tilts, the table shakes as it lands about 1.2 s later,
// and the border and particles stay on until the morph is reset.
TEST(SuperSpadeAnimation, TheMorphLandsShakesTheTableAndResetsToRest) {
    MorphWorld world;
    SuperSpadeAnimation* morph = world.card->superSpadeAnimation.Get();
    ASSERT_NE(morph, nullptr);
    EXPECT_FALSE(morph->GetGameObject().ActiveSelf());

    auto morphing = world.trigger->TriggerSuperSpade();
    EXPECT_FALSE(morphing.IsCompleted());
    EXPECT_TRUE(morph->GetGameObject().ActiveSelf());
    world.loop.RunFrames(12);  // 0.6 s: lifted below its place, tilted and growing
    EXPECT_LT(world.card->GetTransform().LocalPosition().y, -300);
    EXPECT_GT(world.card->GetTransform().LocalScale().x, 1.2f);
    EXPECT_GT(world.card->GetTransform().LocalEulerAngles().z, 1);
    EXPECT_EQ(world.shakes, 0);
    world.loop.RunFrames(10);  // 1.1 s
    EXPECT_FALSE(morphing.IsCompleted());
    ASSERT_TRUE(world.loop.RunUntil([&morphing] { return morphing.IsCompleted(); }, 10));
    EXPECT_TRUE(morphing.IsCompletedSuccessfully());
    // The drop onto its place and the reveal run on a moment past the landing.
    world.loop.RunFrames(3);
    EXPECT_EQ(world.shakes, 1);
    EXPECT_NEAR(world.card->GetTransform().LocalPosition().y, -300, 0.5f);
    EXPECT_NEAR(world.card->GetTransform().LocalScale().x, 1, 1e-3f);
    EXPECT_NEAR(morph->slideSliderValue, 1, 1e-3f);
    EXPECT_TRUE(morph->lightningBorder->GetGameObject().ActiveSelf());
    EXPECT_TRUE(morph->spadeParticles->GetGameObject().ActiveSelf());
    EXPECT_NEAR(morph->revealedFace->Alpha(), 1, 1e-3f);
    world.loop.RunFrames(4);
    const auto& list = Runtime::UiSystem::Current().GetDrawList();
    if (const char* out = std::getenv("SPADES_SCREENSHOT_DIR"))
        Runtime::Screenshot::WritePng(list, std::string(out) + "/super-spade.png");
    // The Super Spade's face covers the four of hearts: its large black spade fills the middle.
    const auto image = Runtime::Screenshot::Render(list);
    ASSERT_TRUE(image);
    // Under the middle of the revealed face's large spade.
    const Runtime::GameObject* spade = morph->revealedFace->GetGameObject().FindInChildren("IcnMed");
    ASSERT_NE(spade, nullptr);
    const auto centre = spade->GetTransform().Position();
    const Runtime::Color c =
        Runtime::Screenshot::PixelAt(*image, static_cast<int>(centre.x), static_cast<int>(centre.y));
    EXPECT_LT(c.r + c.g + c.b, 1.0f);

    morph->ResetAnim();
    EXPECT_FALSE(morph->GetGameObject().ActiveSelf());
    EXPECT_FALSE(morph->lightningBorder->GetGameObject().ActiveSelf());
    EXPECT_FALSE(morph->dustParticles1->GetGameObject().ActiveSelf());
    EXPECT_NEAR(world.card->GetTransform().LocalScale().x, 1, 1e-3f);
    EXPECT_NEAR(world.card->GetTransform().LocalEulerAngles().z, 0, 1e-3f);
    EXPECT_NEAR(morph->targetImage->EffectParameter(SuperSpadeAnimation::RevealAmount, -1), 0, 1e-6f);
    // The amount itself is kept; showing the morph again starts from a hidden face.
    EXPECT_NEAR(morph->slideSliderValue, 1, 1e-3f);
    morph->GetGameObject().SetActive(true);
    EXPECT_NEAR(morph->revealedFace->Alpha(), 0, 1e-6f);
}

TEST(SuperSpadeAnimation, ASecondShakerLeavesTheFirstInCharge) {
    MorphWorld world;
    auto& second = Runtime::GameObject::Create("SecondShaker", world.table).AddComponent<TableShaker>();
    (void)second;
    world.loop.RunFrames(1);
    EXPECT_EQ(TableShaker::Instance(), world.shaker);
}

TEST(SuperSpadeAnimation, ATriggerWithoutACardIsReported) {
    MorphWorld world;
    world.trigger->targetCard = nullptr;
    RuntimeTest::LogCapture log;
    EXPECT_TRUE(world.trigger->TriggerSuperSpade().IsCompleted());
    EXPECT_EQ(log.ErrorCount(), 1);
}

}  // namespace
}  // namespace CardTests
