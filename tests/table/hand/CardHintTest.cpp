/*
 * Drives the idle hint of the player's hand on a manual clock and reads the cards' height and glow
 * at chosen moments. A test builds a controller with its settings, offers some cards as playable,
 * lets frames pass, and reports touches or a played card through notifications. The expected
 * moments add up from the idle delay, the pause before each run and the length of the motion, so
 * changing one of them shifts the checks that follow.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "runtime/core/ManualClock.h"
#include "runtime/scene/SceneManager.h"
#include "table/hand/CardAnimationController.h"
#include "table/hand/CardHintMotions.h"
#include "table/hand/SpadesCardFanController.h"
#include "tests/table/cards/CardTestSupport.h"

namespace CardTests {
namespace {

using Tarnwick::Spades::CardAnimationController;
using Tarnwick::Spades::CardHintMotions;
using Tarnwick::Spades::SpadesCardFanController;

class CardHintTest : public ::testing::Test {
protected:
    CardHintTest() {
        world.InstallBusAndStore();
        // One frame is 0.1 s, so a motion can be sampled up to a frame away from its exact peak;
        // the wider tolerances on the bob allow for that.
        world.loop.GetManualClock().SetStep(std::chrono::milliseconds(100));
        auto& handObject = Runtime::GameObject::Create("PlayerHand", world.table);
        hand = &handObject.AddComponent<SpadesCardFanController>();
        for (int i = 0; i < 10; ++i) {
            auto& view = world.MakeCard(CardWorld::FaceUp(PlayingCard(2 + i, Suit::Heart).Identifier()), &handObject);
            hand->cards.emplace_back(view);
            views.push_back(&view);
        }
    }

    void MakeController(CardAnimationController::Settings settings) {
        // The deferral lasts until the end of this function, so the controller wakes only after
        // its settings and its hand are in place. Without it, the controller would wake inside
        // AddComponent, before either was set.
        Runtime::SceneManager::AwakeDeferral deferral;
        controller = &Runtime::GameObject::Create("CardAnimationController").AddComponent<CardAnimationController>();
        controller->settingsSource = [settings] { return settings; };
        controller->playerHandController = *hand;
    }
    // An idle delay of 7 s and a pause of 3 s before each run; the type picks the strategy.
    static CardAnimationController::Settings On(std::string type) { return {true, 7, 3, std::move(type)}; }
    void Offer(std::vector<int> playable, std::int32_t seat = 0) {
        // The legal cards are replaced before the notification goes out, because the controller
        // looks them up in the hand and the message carries only the seat.
        hand->legalCards.clear();
        for (int i : playable) hand->legalCards.emplace_back(*views[static_cast<std::size_t>(i)]);
        Tarnwick::NotificationManager::Post(nullptr, CardAnimationController::ReadyNotification,
                                            Tarnwick::MakeContext({{"player", seat}}));
    }
    void Touch() { Tarnwick::NotificationManager::Post(nullptr, CardAnimationController::TappedNotification); }
    // Adding a half rounds to the nearest frame: a quotient that lands just below 69 for 6.9 s
    // would otherwise be cut to 68 frames.
    void Seconds(double s) { world.loop.RunFrames(static_cast<int>(s / 0.1 + 0.5)); }
    float Y(int i) const { return CardHintMotions::ContainerY(*views[static_cast<std::size_t>(i)]); }
    Runtime::Color Glow(int i) const { return CardHintMotions::GlowColor(*views[static_cast<std::size_t>(i)]); }
    bool AllAtRest() const {
        for (std::size_t i = 0; i < views.size(); ++i)
            if (std::abs(Y(static_cast<int>(i))) > 1e-3f || Glow(static_cast<int>(i)).a > 1e-3f) return false;
        return true;
    }

    CardWorld world;
    SpadesCardFanController* hand = nullptr;
    std::vector<CardController*> views;
    CardAnimationController* controller = nullptr;
};

TEST_F(CardHintTest, TheDefaultSettingsKeepTheHintOff) {
    EXPECT_FALSE(CardAnimationController::Settings::FromRemoteConfig().active);
    MakeController(CardAnimationController::Settings{});
    Offer({1, 4, 6});
    // With the delays used by the other tests, 12 s would cover the wait of 7 s, the pause of 3 s
    // and a whole bob of 1 s.
    Seconds(12);
    Touch();
    EXPECT_FALSE(controller->IsStopped()) << "no notification is observed";
    EXPECT_TRUE(AllAtRest());
}

TEST_F(CardHintTest, AfterTheIdleDelayThePlayableCardsGlowAndBobUntilATouchSettlesThem) {
    MakeController(On("idlehighlight"));
    ASSERT_TRUE(controller->HasStrategy());
    Offer({1, 4, 6});
    Seconds(6.9);
    EXPECT_TRUE(AllAtRest());
    // The hint starts at 7 s; each run pauses 3 s, then the glow takes 0.5 s and the bob 1 s.
    Seconds(0.1 + 3.5);
    EXPECT_NEAR(Y(4), 30, 2) << "at the top of the bob, give or take a frame";
    EXPECT_NEAR(Glow(4).g, 0.92156863f, 0.02);
    EXPECT_NEAR(Glow(4).a, 1, 0.02);
    EXPECT_EQ(Y(3), 0) << "an unplayable card does not move";
    Seconds(0.6);
    EXPECT_NEAR(Y(4), 0, 1) << "the bob comes back down";

    // Ten seconds into the hint, a touch: every loop stops and the cards settle in 0.2 s.
    Seconds(10 - 4.1);
    Touch();
    Seconds(0.3);
    EXPECT_TRUE(AllAtRest());
    Seconds(10);
    EXPECT_TRUE(AllAtRest()) << "the loops are gone";
}

TEST_F(CardHintTest, ATouchBeforeTheHintKeepsItAwayUntilTheCardIsPlayed) {
    MakeController(On("idlehighlight"));
    Offer({0, 2});
    Seconds(6.9);
    Touch();
    Seconds(12);
    EXPECT_TRUE(AllAtRest());
    // Offering cards again does not clear the earlier touch; only the played notification below
    // does. After it, 10.5 s is 7 s of waiting, 3 s of pause and half a bob, so the card is at its
    // top.
    Offer({0, 2});
    Seconds(12);
    EXPECT_TRUE(AllAtRest()) << "a touch in this turn holds off later prompts";
    Tarnwick::NotificationManager::Post(nullptr, CardAnimationController::PlayedNotification);
    Offer({0, 2});
    Seconds(10.5);
    EXPECT_NEAR(Y(2), 30, 2) << "the next turn hints again";
}

TEST_F(CardHintTest, ComputerPromptsAndUnknownTypesShowNoHint) {
    MakeController(On("idlehighlight"));
    Offer({1, 2}, 1);
    Seconds(12);
    EXPECT_TRUE(AllAtRest());

    // The first controller has to go before the next offer, since it would answer seat 0 and raise
    // cards 1 and 2 itself.
    Runtime::Destroy(controller->GetGameObject());
    MakeController(On("sparkle"));
    EXPECT_FALSE(controller->HasStrategy());
    Offer({1, 2});
    Seconds(12);
    EXPECT_TRUE(AllAtRest());
    EXPECT_EQ(controller->CachedLegalCards().size(), 2u) << "the wait still ran";
}

TEST_F(CardHintTest, TheLiftUpHintRaisesOnlyWhenSomeCardsAreNotPlayable) {
    MakeController(On("liftup"));
    Offer({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    Seconds(12);
    EXPECT_TRUE(AllAtRest()) << "the whole hand is playable";
    Touch();
    Seconds(1);
    EXPECT_TRUE(AllAtRest());

    Tarnwick::NotificationManager::Post(nullptr, CardAnimationController::PlayedNotification);
    Offer({3, 5});
    // This hint has no pause before the lift: half a second after the 7 s delay the cards are
    // already up.
    Seconds(7 + 0.5);
    EXPECT_NEAR(Y(3), 30, 0.5);
    float brightest = 0;
    // The pulse's peak is not tied to a certain frame. The loop watches 4 s and keeps the
    // brightest value, while checking in each frame that the height holds.
    for (int frame = 0; frame < 40; ++frame) {
        world.loop.RunFrames(1);
        brightest = std::max(brightest, Glow(5).a);
        EXPECT_NEAR(Y(5), 30, 0.5) << "the card stays up while its glow pulses";
    }
    EXPECT_GT(brightest, 0.95f);
    Touch();
    Seconds(0.3);
    EXPECT_TRUE(AllAtRest());
}

TEST_F(CardHintTest, AHintedCardThatGoesAwayEndsItsOwnLoop) {
    MakeController(On("idlehighlight"));
    Offer({1, 4});
    Seconds(10.5);
    Runtime::Destroy(views[4]->GetGameObject());
    Seconds(1);
    Touch();
    Seconds(0.3);
    // Only card 1 is read here, as AllAtRest would go through `views`, which still holds a pointer
    // to the destroyed card 4.
    EXPECT_NEAR(Y(1), 0, 1e-3);
    for (const auto& error : world.Errors()) EXPECT_EQ(error.find("destroyed"), std::string::npos) << error;
}

}  // namespace
}  // namespace CardTests
