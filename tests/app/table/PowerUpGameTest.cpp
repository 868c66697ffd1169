#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/savedgames/SpadesVisualizedSaveLoad.h"
#include "foundation/core/GameSystems.h"
#include "hud/powerups/ChangeBidPopupController.h"
#include "hud/powerups/ChangeBidWidgetController.h"
#include "hud/powerups/PointDoublerButtonController.h"
#include "hud/powerups/SuperSpadeButton.h"
#include "hud/results/RoundOverPopup.h"
#include "rules/values/IInventory.h"
#include "rules/values/IStatistics.h"
#include "runtime/scene/Scene.h"
#include "runtime/backend/Screenshot.h"
#include "runtime/ui/Canvas.h"
#include "runtime/platform/Screen.h"
#include "runtime/ui/UiSystem.h"
#include "table/choreography/TableCardChoreographer.h"
#include "table/CardSelectController.h"
#include "table/powerups/HotHandButtonController.h"
#include "ui/pointer/IUIPointerManager.h"
#include "table/powerups/TimedButton.h"
#include "tests/app/table/TablePlayer.h"

namespace {

using namespace AppTests;
using namespace Tarnwick::Spades;

// Whether the view of the card no hand is dealt (kept for the Super Spade's morph) shows anywhere on
// the screen while the person is asked for a card: it belongs out of sight in the deck pile.
bool SpareViewOnScreen() {
    GameController* controller = GameController::instance();
    if (!controller || !controller->choreographer || !HumanPlayer::isAwaitingInput()) return false;
    const auto& views = controller->choreographer->cardControllerByName;
    const auto found = views.find(Card::SuperSpade().ToString());
    if (found == views.end() || !found->second || !found->second->GetGameObject().ActiveInHierarchy()) return false;
    const auto corners = found->second->GetTransform().WorldCorners();
    float bottom = corners[0].y, top = corners[0].y;
    for (const auto& corner : corners) {
        bottom = std::min(bottom, corner.y);
        top = std::max(top, corner.y);
    }
    return bottom < static_cast<float>(Runtime::Screen::Height()) && top > 0;
}

// A tap target the person can use now: shown, full size and taking taps.
Runtime::Button* Ready(Runtime::Button* button) {
    if (!button || !button->IsInteractable() || !button->GetGameObject().ActiveInHierarchy()) return nullptr;
    // Its own scale and its parents' up to its canvas (the canvas scales the whole screen).
    float scale = 1;
    for (const Runtime::RectTransform* at = &button->GetTransform(); at; at = at->Parent()) {
        if (at->GetGameObject().GetComponent<Runtime::Canvas>()) break;
        scale *= std::min(at->LocalScale().x, at->LocalScale().y);
    }
    return scale > 0.95f ? button : nullptr;
}

template <class T>
T* InOpenPopup() {
    if (auto* popups = PopupManager::Resolve())
        for (const auto& popup : popups->CurrentOpenPopups())
            if (popup)
                if (T* found = popup->GetGameObject().GetComponentInChildren<T>()) return found;
    return nullptr;
}

// How strong a card is in a trick: spades above the other suits, the ace above the king.
int Strength(const CardController& card) {
    const int rank = card.Card().Rank() == 1 ? 14 : card.Card().Rank();
    return card.Card().GetSuit() == Suit::Spade ? 100 + rank : rank;
}

std::int32_t ReadInt(const Tarnwick::ContextPtr& context, const char* key) {
    std::int32_t value = 0;
    if (context) context->TryGetAs(key, value);
    return value;
}

// The person holds one of each power-up and has played enough rounds for every offer, and uses each
// power-up once through its own button as the game goes: the Hot Hand on the bidding screen, the Super
// Spade on the table, Change Bid when the team falls short (the one offer that waits on how a round
// goes, so it may take a few rounds or games), the Point Doubler at round over. Each one leaves its
// mark on the board.
TEST(PowerUpGame, EveryPowerUpIsUsedOnceThroughItsButtonAndChangesTheBoard) {
    LaunchWorld world;
    world.Start();
    ASSERT_GT(world.RunUntilLaunched(20000), 0);
    auto inventory = Tarnwick::GameSystems::Get<Tarnwick::IInventory>();
    auto statistics = Tarnwick::GameSystems::Get<Tarnwick::IStatistics>();
    // Past the rounds that warn about a high bid, with every offer unlocked.
    statistics->Set("lifetimeRoundCount", 12, nullptr);
    for (const char* item : {"superSpade", "hotHand", "pointDoubler", "changeBid"}) inventory->Add(item, 1);

    TablePlayer person(world);
    bool hotHand = false, superSpade = false, changeBid = false, pointDoubler = false;
    int superSpadeTrickWinner = -1;
    std::int32_t doubledResult = 0, doubledAdded = 0;
    std::int32_t newBid = -1;
    // What each power-up took from the inventory: its amount when tapped less its amount when used.
    std::map<std::string, std::int64_t> atTap, spent;
    // With SPADES_SCREENSHOT_DIR set, the table is written out as each offer is tapped and a second
    // after each use.
    const char* shots = std::getenv("SPADES_SCREENSHOT_DIR");
    int frame = 0;
    std::vector<std::pair<std::string, int>> pendingShots;
    const auto snapshot = [&](const std::string& name) {
        if (shots)
            Runtime::Screenshot::WritePng(Runtime::UiSystem::Current().GetDrawList(),
                                          std::string(shots) + "/powerUpGame-" + name + ".png");
    };
    const auto tapped = [&](const char* item) {
        atTap[item] = inventory->GetCurrentAmount(item);
        snapshot(std::string(item) + "-offered");
    };
    std::string timeline;  // which round each power-up was used in, for the test's figures
    const auto used = [&](const char* item) {
        spent[item] = atTap[item] - inventory->GetCurrentAmount(item);
        timeline += std::string(item) + " in round " + std::to_string(person.roundsOver + 1) + "; ";
        pendingShots.emplace_back(std::string(item) + "-used", frame + 20);
    };
    auto anchor = std::make_shared<int>(0);
    NotificationManager::AddObserver("HotHandUsed", anchor, [&](const NotificationPtr&) {
        hotHand = true;
        used("hotHand");
    });
    NotificationManager::AddObserver("SuperSpadeUsed", anchor, [&](const NotificationPtr&) {
        superSpade = true;
        used("superSpade");
    });
    NotificationManager::AddObserver("ChangeBid", anchor, [&](const NotificationPtr& n) {
        changeBid = true;
        used("changeBid");
        newBid = ReadInt(n->data, "newBid");
    });
    // The round of the Change Bid is scored with the new bid, which the team makes.
    std::int32_t scoredBid = -1, scoredTricks = -1;
    NotificationManager::AddObserver("Scored", anchor, [&](const NotificationPtr& n) {
        std::shared_ptr<ISpadesPlayer> player;
        if (!changeBid || scoredBid >= 0 || !n->data || !n->data->TryGetAs("player", player) || !player ||
            player->seat() != 0)
            return;
        scoredBid = ReadInt(n->data, "bid");
        scoredTricks = ReadInt(n->data, "tricksWon");
    });
    NotificationManager::AddObserver("PointDoublerUsed", anchor, [&](const NotificationPtr& n) {
        pointDoubler = true;
        used("pointDoubler");
        doubledResult = ReadInt(n->data, "result");
        doubledAdded = ReadInt(n->data, "scoreAdded");
    });
    NotificationManager::AddObserver("TrickWon", anchor, [&](const NotificationPtr& n) {
        if (!superSpade || superSpadeTrickWinner >= 0 || !GameController::instance()) return;
        std::shared_ptr<ISpadesPlayer> winner;
        if (n->data && n->data->TryGetAs("player", winner) && winner) superSpadeTrickWinner = winner->seat();
    });

    // Each round's shortfall of the player's team (its bid less its tricks after the last trick), for a
    // failure's message.
    std::string shortfalls;
    std::int32_t shortfall = 0;
    NotificationManager::AddObserver("TrickWon", anchor, [&](const NotificationPtr&) {
        if (GameController* controller = GameController::instance(); controller && controller->currentGameBoard)
            shortfall = controller->currentGameBoard->GetTeamBid(0) - controller->currentGameBoard->GetTeamTricks(0);
    });
    // Change Bid is offered when the team falls one or two tricks short of its bid. Until it has been
    // used, the person raises the carousel's bid by `raise` steps, moved after each round towards a
    // shortfall of two, and plays to win while the team is more than two tricks short and to lose after
    // (the partner may still take one more).
    // A third of a step per trick of difference: a whole step swings from one side to the other.
    float raise = 4;
    int raised = 0;
    NotificationManager::AddObserver("RoundOver", anchor, [&](const NotificationPtr&) {
        shortfalls += std::to_string(shortfall) + " ";
        raise = std::clamp(raise + 0.3f * static_cast<float>(2 - shortfall), 0.0f, 6.0f);
    });
    NotificationManager::AddObserver("BiddingScreenOpened", anchor, [&](const NotificationPtr&) { raised = 0; });

    // Each power-up's tutorial comes at its first offer and never again; while one is up the hand points
    // at the power-up over the dim.
    // The person waits for the hand before tapping a power-up whose tutorial is due, as a new player
    // would read it.
    std::map<std::string, int> tutorials;
    std::string tutorialDue;
    int tutorialDueFrames = 0, pointedAtWhileTutorial = 0, readingUntil = -1;
    auto pointers = Tarnwick::GameSystems::TryGet<IUIPointerManager>();
    ASSERT_TRUE(pointers) << "the launch registers the tutorial's pointer manager";
    for (const char* tutorial : {"SuperSpadeTutorialTime", "HotHandTutorialTime", "ChangeBidTutorialTime"})
        NotificationManager::AddObserver(tutorial, anchor, [&, tutorial](const NotificationPtr&) {
            ++tutorials[tutorial];
            tutorialDue = tutorial;
            tutorialDueFrames = 0;
        });

    int waitedOnPopup = 0;
    std::string lastAct;  // what the person last did of their own, for a failure's message
    person.intercept = [&](TablePlayer& p) {
        if (frame < readingUntil) return true;
        if (!tutorialDue.empty()) {
            if (pointers->PointersSpawned() > 0) {
                ++pointedAtWhileTutorial;
                // Once the dim and the hand have faded in; the person reads the tutorial meanwhile.
                pendingShots.emplace_back(tutorialDue, frame + 20);
                readingUntil = frame + 25;
                tutorialDue.clear();
            } else if (++tutorialDueFrames < 120) {
                lastAct = "waited for the tutorial's hand";
                return true;
            } else {
                tutorialDue.clear();
            }
        }
        GameController* controller = GameController::instance();
        auto* bidding = controller ? controller->_bidPopupController.Get() : nullptr;
        if (!hotHand && bidding && bidding->IsOpen() && bidding->hotHandTimedButton) {
            auto* offer = bidding->hotHandTimedButton->GetGameObject().GetComponentInChildren<HotHandButtonController>();
            if (Runtime::Button* button = Ready(offer ? offer->_button.Get() : nullptr)) {
                tapped("hotHand");
                lastAct = "tapped the Hot Hand";
                p.TapObject(button->GetGameObject());
                return true;
            }
            lastAct = "waited for the Hot Hand offer";
            if (bidding->hotHandTimedButton->IsFilling()) return true;  // wait for the offer rather than bid past it
        }
        // (Never nil: a nil bidder is offered no Change Bid.)
        if (!changeBid && bidding && bidding->IsOpen() && (raised < std::lround(raise) || bidding->currentIndex == 0))
            if (Runtime::Button* arrow = Ready(bidding->rightArrowButton.Get())) {
                ++raised;
                lastAct = "raised the bid";
                p.TapObject(arrow->GetGameObject());
                return true;
            }
        if (!superSpade && HumanPlayer::isAwaitingInput() && !HumanPlayer::isSuperSpadeQueued &&
            !(bidding && bidding->IsOpen())) {
            auto* spade = FindInGame<SuperSpadeButton>(world);
            if (Runtime::Button* button = Ready(spade ? spade->_button.Get() : nullptr)) {
                tapped("superSpade");
                lastAct = "tapped the Super Spade";
                p.TapObject(button->GetGameObject());
                return true;
            }
        }
        if (!changeBid && HumanPlayer::isAwaitingInput() && !HumanPlayer::isSuperSpadeQueued && controller &&
            controller->currentGameBoard && !(bidding && bidding->IsOpen()))
            if (auto human = SeatZero(); human && !human->PlayableCards().empty()) {
                const auto& board = *controller->currentGameBoard;
                const bool win = board.GetTeamTricks(0) < board.GetTeamBid(0) - 2;
                const auto& cards = human->PlayableCards();
                const auto pick = std::minmax_element(cards.begin(), cards.end(), [](const auto& a, const auto& b) {
                    return Strength(*a) < Strength(*b);
                });
                lastAct = "chose a card";
                if (const auto& card = win ? *pick.second : *pick.first)
                    if (p.TapVisiblePart(card->GetGameObject())) return true;
            }
        if (!changeBid) {
            auto* widget = FindInGame<ChangeBidWidgetController>(world);
            Runtime::Button* button = widget && widget->IsShowAnimationCompleted() ? Ready(widget->_button.Get()) : nullptr;
            if (!button)
                if (auto* inPopup = InOpenPopup<ChangeBidPopupController>()) {
                    button = Ready(inPopup->_button.Get());
                    lastAct = "waited for the Change Bid popup";
                    if (!button && ++waitedOnPopup < 200) return true;
                }
            if (button) {
                waitedOnPopup = 0;
                tapped("changeBid");
                lastAct = "tapped Change Bid";
                p.TapObject(button->GetGameObject());
                return true;
            }
        }
        if (!pointDoubler)
            if (auto* doubler = InOpenPopup<PointDoublerButtonController>()) {
                if (Runtime::Button* button = Ready(doubler->_button.Get())) {
                    waitedOnPopup = 0;
                    tapped("pointDoubler");
                    lastAct = "tapped the Point Doubler";
                    p.TapObject(button->GetGameObject());
                    return true;
                }
                if (++waitedOnPopup < 200) return true;
            }
        if (pointDoubler && InOpenPopup<RoundOverPopup>() && ++waitedOnPopup < 80) return true;  // let it count up
        waitedOnPopup = 0;
        lastAct = "left it to the usual answers";
        return false;
    };

    // A game that stands still fails at once with what was on the table.
    int progressed = 0;
    bool spareViewSeen = false;
    for (const char* event : {"CardPlayed", "BidMade", "RoundOver"})
        NotificationManager::AddObserver(event, anchor, [&](const NotificationPtr&) { progressed = frame; });
    const auto stillness = [&] {
        std::string popups;
        if (auto* manager = PopupManager::Resolve())
            for (const auto& popup : manager->CurrentOpenPopups())
                if (popup) popups += popup->GetGameObject().Name() + " ";
        GameController* controller = GameController::instance();
        auto* bidding = controller ? controller->_bidPopupController.Get() : nullptr;
        return "the person " + lastAct + "; bidding open " + std::to_string(bidding && bidding->IsOpen()) +
               ", awaiting a card " + std::to_string(HumanPlayer::isAwaitingInput()) + ", popups " + popups;
    };

    // Once every power-up has shown its effect, the game runs on to the next bidding or game over, so
    // that the table is torn down between rounds rather than in the middle of its presentations.
    const auto done = [&] { return hotHand && superSpade && changeBid && pointDoubler && scoredBid >= 0; };
    bool settled = false;
    for (const char* calm : {"BiddingScreenOpened", "PostGameOver"})
        NotificationManager::AddObserver(calm, anchor, [&](const NotificationPtr&) { settled = done(); });
    // A team bidding high and falling short soon reaches the score floor, so games can be short.
    for (; frame < 60000 && person.gamesOver < 6 && !settled; ++frame) {
        person.Step();
        for (auto shot = pendingShots.begin(); shot != pendingShots.end();)
            if (shot->second <= frame) {
                snapshot(shot->first);
                shot = pendingShots.erase(shot);
            } else {
                ++shot;
            }
        if (!spareViewSeen && SpareViewOnScreen()) {
            spareViewSeen = true;
            ADD_FAILURE() << "a card nobody holds lies on the table in round " << person.roundsOver + 1;
        }
        if (frame - progressed > 3000) {
            ADD_FAILURE() << "the game stood still: " << stillness();
            break;
        }
        if (pointDoubler && doubledResult != 0 && GameController::instance()) {
            // The doubled total is the board's own score of the player's team.
            auto* board = GameController::instance()->currentGameBoard.get();
            if (board) {
                EXPECT_EQ(board->ScoreBySeat()[0], doubledResult);
            }
            doubledResult = 0;
        }
    }
    EXPECT_TRUE(hotHand) << "the Hot Hand was not used";
    EXPECT_TRUE(superSpade) << "the Super Spade was not played";
    EXPECT_TRUE(changeBid) << "Change Bid was never offered or used in " << person.gamesOver << " games, "
                           << person.roundsOver << " rounds; the team's shortfalls " << shortfalls;
    EXPECT_TRUE(pointDoubler) << "the Point Doubler was not used";
    EXPECT_EQ(superSpadeTrickWinner, 0) << "the Super Spade takes its trick";
    EXPECT_NE(doubledAdded, 0);
    EXPECT_GE(newBid, 0);
    EXPECT_EQ(scoredBid, newBid) << "the round is scored with the changed bid";
    EXPECT_TRUE(scoredTricks == newBid || scoredTricks == newBid + 1) << "the team makes the changed bid: "
                                                                      << scoredTricks << " tricks for " << newBid;
    for (const char* item : {"superSpade", "hotHand", "pointDoubler", "changeBid"})
        EXPECT_EQ(spent[item], 1) << item << ": each use takes one item";
    for (const char* tutorial : {"SuperSpadeTutorialTime", "HotHandTutorialTime"})
        EXPECT_EQ(tutorials[tutorial], 1) << tutorial << ": once, at the first offer";
    EXPECT_LE(tutorials["ChangeBidTutorialTime"], 1);
    EXPECT_GE(pointedAtWhileTutorial, 2) << "the Hot Hand and Super Spade tutorials point at their buttons";
    EXPECT_EQ(pointers->PointersSpawned(), 0) << "a tutorial left its hand on the table";
    EXPECT_FALSE(CardSelectController::IsLocked()) << "a tutorial left card play held back";
    EXPECT_FALSE(world.Logged("threw an exception, logging below"));
    ::testing::Test::RecordProperty(
        "powerUps", timeline + std::to_string(person.gamesOver) + " games over; the team's shortfalls " + shortfalls);
}

}  // namespace
