/*
 * Drives a player that puts its questions to a person through buttons and card views, and checks
 * the answers its tasks return. A test starts a bid, a blind question or a card choice, runs
 * frames so that the player can set up its controls, then clicks a button, calls a view's tap
 * handler or posts a forfeit. More frames let the task finish before its result is read. The
 * fixture shares one bid row, one hand and one tap reader with the player, so a test can look at
 * what was shown and what was cleaned up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devtools/legacy/CardFanController.h"
#include "devtools/legacy/DeprecatedHumanPlayer.h"
#include "foundation/core/NotificationManager.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Text.h"
#include "table/CardSelectController.h"
#include "tests/table/cards/CardTestSupport.h"

namespace {

using CardTests::CardWorld;
using Tarnwick::Notification;
using Tarnwick::NotificationManager;
using Tarnwick::Spades::BidChoiceButton;
using Tarnwick::Spades::Card;
using Tarnwick::Spades::CardController;
using Tarnwick::Spades::CardFanController;
using Tarnwick::Spades::SpadesVisualizedDeprecatedPlayer;
using Tarnwick::Spades::Suit;

// Builds a fully wired button and installs itself as the copy function, so a copy made by the
// player is wired the same way and can be copied again. The scene object owns the returned
// component.
BidChoiceButton* MakeButton(Runtime::GameObject& parent) {
    auto& object = Runtime::GameObject::Create("BidChoiceButton", &parent);
    auto& button = object.AddComponent<BidChoiceButton>();
    button.button = Runtime::Ref<Runtime::Button>(object.AddComponent<Runtime::Button>());
    button.displayText =
        Runtime::Ref<Runtime::Text>(Runtime::GameObject::Create("Text", &object).AddComponent<Runtime::Text>());
    button.makeCopy = MakeButton;
    return &button;
}

class DeprecatedPlayerTest : public ::testing::Test {
protected:
    DeprecatedPlayerTest() {
        world.InstallBusAndStore();
        auto& panel = Runtime::GameObject::Create("BidPanel", world.table);
        group = &Runtime::GameObject::Create("BidLayoutGroup", &panel);
        // The panel starts hidden, so finding it active during a bid shows that the player opened
        // it.
        panel.SetActive(false);
        auto& handObject = Runtime::GameObject::Create("Hand", world.table);
        handObject.GetTransform().SetSizeDelta({1000, 200});
        hand = &handObject.AddComponent<CardFanController>();
        taps = &world.canvasObject->AddComponent<Tarnwick::Spades::CardSelectController>();
        taps->isPlayerTurn = true;
        player = std::make_shared<SpadesVisualizedDeprecatedPlayer>(Runtime::Ref<CardFanController>(*hand), 0, 0,
                                                                    Runtime::Ref<Runtime::GameObject>(*group));
    }
    void Children(int count) {
        for (int i = 0; i < count; ++i) MakeButton(*group);
        world.loop.RunFrames(1);
    }
    // Skips children already marked as destroyed, since the group may still list them.
    std::vector<std::string> Captions() const {
        std::vector<std::string> captions;
        for (auto* child : group->Children())
            if (!child->IsDestroyed())
                captions.push_back(child->GetComponent<BidChoiceButton>()->displayText->GetText());
        return captions;
    }
    std::vector<CardController*> Deal(const std::vector<const char*>& ids) {
        std::vector<CardController*> views;
        for (const char* id : ids) {
            views.push_back(&world.MakeCard(CardWorld::FaceUp(id), world.table));
            hand->Add(*views.back(), -1);
        }
        hand->RearrangeCards();
        return views;
    }

    CardWorld world;
    Runtime::GameObject* group = nullptr;
    CardFanController* hand = nullptr;
    Tarnwick::Spades::CardSelectController* taps = nullptr;
    std::shared_ptr<SpadesVisualizedDeprecatedPlayer> player;
};

TEST_F(DeprecatedPlayerTest, TheBidRowShowsOneButtonPerBidCopyingOrDestroyingChildren) {
    struct Case {
        int children;
        std::int32_t minimum, maximum;
        std::size_t buttons;
        std::string first, last;
    };
    // A bid needs maximum - minimum + 1 buttons. From 0 to 12 the 13 children fit exactly; from 1
    // to 5 only 5 are needed and 8 are destroyed; from 0 to 13 needs 14, so 12 are copied from the
    // 2 present.
    const std::vector<Case> cases = {{13, 0, 12, 13, "0", "12"}, {13, 1, 5, 5, "1", "5"}, {2, 0, 13, 14, "0", "13"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.minimum) + " to " + std::to_string(c.maximum));
        // Clears the buttons of the case before and gives the destruction a frame, so that each
        // case starts from its own number of children.
        group->DestroyChildren();
        world.loop.RunFrames(1);
        Children(c.children);
        auto bid = player->Bid({}, c.minimum, c.maximum, Tarnwick::MakeContext());
        world.loop.RunFrames(2);
        const auto captions = Captions();
        ASSERT_EQ(captions.size(), c.buttons);
        EXPECT_EQ(captions.front(), c.first);
        EXPECT_EQ(captions.back(), c.last);
        EXPECT_TRUE(group->Parent()->ActiveSelf()) << "the bid panel shows while a bid is awaited";
        EXPECT_FALSE(bid.IsCompleted());
        // Pressing the third button answers with its number.
        group->Children()[2]->GetComponent<Runtime::Button>()->Click();
        world.loop.RunFrames(2);
        ASSERT_TRUE(bid.IsCompleted());
        // Captions count up from the minimum, so index 2 stands for minimum + 2: in the case from
        // 1 to 5 that is a bid of 3.
        EXPECT_EQ(bid.Result(), c.minimum + 2);
        EXPECT_FALSE(group->Parent()->ActiveSelf());
    }
}

TEST_F(DeprecatedPlayerTest, AForfeitAnswersTheOpenBidWithOneAndTheBlindQuestionWithNo) {
    Children(1);
    auto bid = player->Bid({}, 0, 13, Tarnwick::MakeContext());
    world.loop.RunFrames(2);
    NotificationManager::Post(std::make_shared<Notification>(nullptr, "RequestForfeit"));
    world.loop.RunFrames(2);
    ASSERT_TRUE(bid.IsCompleted());
    // The range starts at 0, so the result 1 shows that a forfeit does not simply take the
    // minimum.
    EXPECT_EQ(bid.Result(), 1);

    auto blind = player->PromptBlindRound();
    world.loop.RunFrames(2);
    // The question reuses the row of the finished bid, which had grown from one button to 14 for
    // the bids 0 to 13, and cuts it down to two.
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Blind Nil", "See Cards"}));
    NotificationManager::Post(std::make_shared<Notification>(nullptr, "RequestForfeit"));
    world.loop.RunFrames(2);
    ASSERT_TRUE(blind.IsCompleted());
    EXPECT_FALSE(blind.Result());
}

TEST_F(DeprecatedPlayerTest, TheBlindQuestionIsAnsweredOnTheBidRowAndTurnsTheHandUp) {
    Children(1);
    const auto views = Deal({"2H", "3H"});
    // Turns the cards down first, so that the final check can tell whether the answer turned them
    // up.
    for (CardController* view : views) view->Flip(false, 0);
    auto blind = player->PromptBlindRound();
    world.loop.RunFrames(2);
    group->Children()[0]->GetComponent<Runtime::Button>()->Click();
    world.loop.RunFrames(60);
    ASSERT_TRUE(blind.IsCompleted());
    EXPECT_TRUE(blind.Result()) << "the first button bids blind nil";
    for (CardController* view : views)
        EXPECT_EQ(view->Card().CurrentState(), Tarnwick::Spades::CardLibrary::CardState::FaceUp);
}

// An empty group has no button to show or copy. Both tasks are complete before a frame has run:
// the blind question gives no, and the bid gives its minimum, here 2, instead of the 1 of a
// forfeit.
TEST_F(DeprecatedPlayerTest, WithoutAButtonToPressTheQuestionsAreAnsweredRatherThanLeftOpen) {
    auto blind = player->PromptBlindRound();
    ASSERT_TRUE(blind.IsCompleted());
    EXPECT_FALSE(blind.Result());
    auto bid = player->Bid({}, 2, 13, Tarnwick::MakeContext());
    ASSERT_TRUE(bid.IsCompleted());
    EXPECT_EQ(bid.Result(), 2);
}

TEST_F(DeprecatedPlayerTest, OnlyThePlayableCardsTakeATapAndTheAceComesBackAsRankFourteen) {
    const auto views = Deal({"2C", "5C", "9C", "2D", "3D", "4D", "5D", "6D", "7D", "8D", "9D", "10D", "AS"});
    const std::vector<Card> playable = {Card(2, Suit::Club), Card(5, Suit::Club), Card(14, Suit::Spade)};
    auto card = player->PlayCard(playable, {}, 0, 0, Tarnwick::MakeContext());
    world.loop.RunFrames(2);
    // Three of the 13 views match the playable list and 10 do not. The view made from AS matches
    // Card(14, Suit::Spade), so the ace has to compare as 14.
    EXPECT_EQ(player->playableControllers.size(), 3u);
    EXPECT_EQ(player->nonPlayableControllers.size(), 10u);
    EXPECT_TRUE(views[0]->HilightOnHover());
    EXPECT_FALSE(views[2]->HilightOnHover());
    // A tap on a card that may not be played does nothing.
    if (views[2]->CardSelected) views[2]->CardSelected(*views[2]);
    world.loop.RunFrames(2);
    EXPECT_FALSE(card.IsCompleted());
    views[12]->CardSelected(*views[12]);
    world.loop.RunFrames(2);
    ASSERT_TRUE(card.IsCompleted());
    EXPECT_EQ(card.Result(), Card(14, Suit::Spade));
    // Once a card is chosen, the offer is withdrawn: the chosen view stops reacting to hover, and
    // a playable view that was not chosen loses its tap handler.
    EXPECT_FALSE(views[12]->HilightOnHover());
    EXPECT_FALSE(static_cast<bool>(views[0]->CardSelected));
    EXPECT_TRUE(taps->cardsList.empty()) << "the tap reader forgets the offered cards";
}

TEST_F(DeprecatedPlayerTest, AForfeitDuringACardChoicePlaysTheFirstPlayableCard) {
    Deal({"2C", "5C", "9H"});
    // The list names 9H before 5C, but the hand holds 5C before 9H. The two orders differ on
    // purpose, so the result tells which one a forfeit follows.
    auto card = player->PlayCard({Card(9, Suit::Heart), Card(5, Suit::Club)}, {}, 0, 0, Tarnwick::MakeContext());
    world.loop.RunFrames(2);
    NotificationManager::Post(std::make_shared<Notification>(nullptr, "RequestForfeit"));
    world.loop.RunFrames(2);
    ASSERT_TRUE(card.IsCompleted());
    EXPECT_EQ(card.Result(), Card(5, Suit::Club)) << "the first playable view in row order";
}

}  // namespace
