// What the table shows a person while a round goes on: each bid at its seat as it is made, each seat's
// tricks over its bid, whose turn it is, the team panels' explanations, and the back key.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "hud/effects/AvatarHighlightController.h"
#include "hud/widgets/AvatarWidget.h"
#include "hud/widgets/TeamWidget.h"
#include "runtime/input/KeyCode.h"
#include "runtime/store/MemoryKeyValueStore.h"
#include "engine/savedgames/SpadesVisualizedSaveLoad.h"
#include "runtime/backend/Screenshot.h"
#include "tests/app/table/TablePlayer.h"
#include "ui/backkey/BackButtonController.h"
#include "ui/tooltips/ToolTipStyle_BidBubble.h"
#include "ui/tooltips/ToolTipSystem.h"

namespace AppTests {
namespace {

using Tarnwick::Spades::AvatarWidget;
using Tarnwick::Spades::BackButtonController;
using Tarnwick::Spades::ToolTipStyle_BidBubble;
using Tarnwick::Spades::ToolTipSystem;

// Looks the widget up through the current GameController on each call, so the answer follows a
// table that is reloaded. It is null when there is no controller or the seat's entry is not an
// AvatarWidget. The seat is used directly as an index, so callers pass 0 to 3.
AvatarWidget* Avatar(int seat) {
    GameController* controller = GameController::instance();
    if (!controller) return nullptr;
    return dynamic_cast<AvatarWidget*>(controller->avatarWidgetBySeat[static_cast<std::size_t>(seat)].Get());
}

// Measures distance in x and y only, so depth does not matter. A tie keeps the lower seat because
// the comparison is strict, and -1 comes back when no seat has an avatar.
int NearestSeat(Runtime::Vector3 at) {
    int nearest = -1;
    float best = std::numeric_limits<float>::max();
    for (int seat = 0; seat < 4; ++seat) {
        AvatarWidget* avatar = Avatar(seat);
        if (!avatar) continue;
        const Runtime::Vector3 p = avatar->GetTransform().Position();
        const float distance = std::hypot(p.x - at.x, p.y - at.y);
        if (distance < best) {
            best = distance;
            nearest = seat;
        }
    }
    return nearest;
}

// A notification without data or without a player gives -1. The seat loops run from 0 to 3, so -1
// never equals a seat that was really found, and a test comparing the two fails instead of reading
// a null player.
int SeatOf(const NotificationPtr& n) {
    std::shared_ptr<Tarnwick::Spades::ISpadesPlayer> player;
    if (n && n->data && n->data->TryGetAs("player", player) && player) return player->seat();
    return -1;
}

// The seats whose turn mark is up.
std::vector<int> MarkedSeats() {
    // Seats are added in ascending order, and one with no avatar or no highlight counts as
    // unmarked. Comparing the result with a one-element vector therefore checks both that the seat
    // is marked and that no other is.
    std::vector<int> marked;
    for (int seat = 0; seat < 4; ++seat)
        if (AvatarWidget* avatar = Avatar(seat); avatar && avatar->turnHighlight && avatar->turnHighlight->IsShowingTurn())
            marked.push_back(seat);
    return marked;
}

// Does nothing unless SPADES_SCREENSHOT_DIR is set, so the tests must not depend on the picture.
// It writes the current draw list, which is why callers step some frames first to let the screen
// settle.
void Shoot(const std::string& name) {
    if (const char* dir = std::getenv("SPADES_SCREENSHOT_DIR"))
        Runtime::Screenshot::WritePng(Runtime::UiSystem::Current().GetDrawList(), std::string(dir) + "/story-" + name + ".png");
}

// The press and the release are queued on either side of a step, so the key is down for one frame
// of its own. A whole call takes 13 frames: one for the press and twelve after the release.
void PressEscape(TablePlayer& person) {
    Runtime::Input::Queue(Runtime::InputEvent::KeyPress(Runtime::KeyCode::Escape));
    person.Step(false);
    Runtime::Input::Queue(Runtime::InputEvent::KeyRelease(Runtime::KeyCode::Escape));
    // Past the key's cooldown, so that the next press counts.
    for (int frame = 0; frame < 12; ++frame) person.Step(false);
}

// The result is empty both when no popup is open and when no popup manager resolves. Tests compare
// the whole list, so an unexpected extra popup fails them as well.
std::vector<std::string> OpenPopupNames() {
    std::vector<std::string> names;
    if (auto* popups = Tarnwick::Spades::PopupManager::Resolve())
        for (const auto& popup : popups->CurrentOpenPopups())
            if (popup) names.push_back(popup->GetGameObject().Name());
    return names;
}

// Launches a fresh game for each test and puts a scripted person at the table. Tests wait with
// PlayUntil and gather what they see through observers or inside the predicate, then compare it
// once the wait is over.
class TableStory : public ::testing::Test {
protected:
    void SetUp() override {
        world.Start();
        // A fatal failure in SetUp makes the test framework skip the test body, so the bodies can
        // use `person` without checking it.
        ASSERT_GT(world.RunUntilLaunched(20000), 0);
        person = std::make_unique<TablePlayer>(world);
    }

    // Steps with the person answering until `done`, failing when the table is stuck.
    template <class Done>
    void PlayUntil(Done done, int frames = 40000) {
        // The predicate runs before each step and once more after the loop, so it must stay true
        // once it has become true. Predicates may also record what they see, since they get a look
        // at every frame this loop steps.
        for (int frame = 0; frame < frames && !done(); ++frame) {
            person->Step();
            ASSERT_FALSE(person->Stalled()) << person->StallReport();
        }
        // Reached on success and on running out of frames alike. A fatal failure leaves only this
        // helper, not the test that called it.
        ASSERT_TRUE(done());
    }

    // Declared before `person`, which is built from it, so that it is destroyed after it.
    LaunchWorld world;
    std::unique_ptr<TablePlayer> person;
    std::shared_ptr<int> anchor = std::make_shared<int>(0);
};

// Two records are kept independently: the bids from their notifications, and the bubbles found by
// looking at the tooltip container each frame. They are then matched by position, so the first
// bubble must belong to the first bid.
TEST_F(TableStory, EachBidAppearsAtItsSeatAsItIsMadeAndTheTurnMarkMovesOn) {
    struct Bid {
        int seat;
        std::int32_t bid;
        std::vector<int> marked;  // the seats marked as the bid was made
    };
    std::vector<Bid> bids;
    NotificationManager::AddObserver("BidMade", anchor, [&](const NotificationPtr& n) {
        // Starts at -1 because 0 is a real bid, nil.
        std::int32_t bid = -1;
        if (n->data) n->data->TryGetAs("bid", bid);
        // The marks are read inside the callback, while the bid is being made; a frame later the
        // turn may already have moved on.
        bids.push_back({SeatOf(n), bid, MarkedSeats()});
    });
    struct Seen {
        // A Ref and not a raw pointer, because the end of the test asks whether each bubble is
        // gone, after it may have been destroyed.
        Runtime::Ref<ToolTipStyle_BidBubble> bubble;
        int seat;
        std::string text;
    };
    std::vector<Seen> seen;
    bool shot = false;
    PlayUntil([&] {
        if (auto* tooltips = ToolTipSystem::Instance(); tooltips && tooltips->toolTipsContainer) {
            int alive = 0;
            for (auto* bubble : tooltips->toolTipsContainer->GetComponentsInChildren<ToolTipStyle_BidBubble>(true)) {
                ++alive;
                bool known = false;
                for (const Seen& s : seen) known |= s.bubble.Get() == bubble;
                // Seat and text are taken at first sight only. The bubble later travels to its
                // team's panel, where the nearest seat would no longer tell who made the bid.
                if (!known)
                    seen.push_back({Runtime::Ref<ToolTipStyle_BidBubble>(bubble), NearestSeat(bubble->GetTransform().Position()),
                                    bubble->textBox ? bubble->textBox->GetText() : std::string()});
            }
            // Takes one picture, the first time two bubbles are up together. The extra frames are
            // stepped after the loop over the bubbles has ended, so no pointer from that loop is
            // used across a frame.
            if (alive >= 2 && !shot) {
                shot = true;
                for (int frame = 0; frame < 4; ++frame) person->Step(false);
                Shoot("bidding");
            }
        }
        // Waits for both records, since a bid and its bubble need not turn up in the same frame.
        return bids.size() >= 4 && seen.size() >= 4;
    });
    ASSERT_EQ(bids.size(), 4u);
    ASSERT_EQ(seen.size(), 4u);
    for (std::size_t i = 0; i < bids.size(); ++i) {
        SCOPED_TRACE("bid " + std::to_string(i) + " by seat " + std::to_string(bids[i].seat));
        EXPECT_EQ(seen[i].seat, bids[i].seat);
        EXPECT_EQ(seen[i].text, ToolTipStyle_BidBubble::BidText(std::to_string(bids[i].bid)));
        // The seat that bids is the one marked as the one to act, and no other.
        EXPECT_EQ(bids[i].marked, std::vector<int>{bids[i].seat});
        // Its nil shows on its badge.
        if (bids[i].bid == 0) {
            EXPECT_TRUE(Avatar(bids[i].seat)->IsCurrentlyOpen());
        }
    }
    // Each bubble ends at its team's panel and goes.
    for (int frame = 0; frame < 80; ++frame) person->Step(false);
    for (const Seen& s : seen) EXPECT_FALSE(s.bubble.Get());
}

TEST_F(TableStory, ThePersonsNilShowsOnTheirBubbleAndOpensTheirBadge) {
    // The person turns the carousel to nil before placing the bid (and confirms it).
    bool turned = false;
    // Acts once, when the popup is open and its button can be pressed; `turned` keeps it from
    // moving the carousel again. It returns true only on the call that makes the move.
    person->intercept = [&](TablePlayer&) {
        auto* bidding = GameController::instance()->_bidPopupController.Get();
        if (turned || !bidding || !bidding->IsOpen() || !bidding->normalPlaceBidButton ||
            !bidding->normalPlaceBidButton->IsInteractable())
            return false;
        bidding->MoveToIndex(0, CarouselBidPopup::MovementType::Buttons, false, false, false);
        turned = true;
        return true;
    };
    std::string text;
    PlayUntil([&] {
        // Other seats' bubbles pass through the same container, so only one nearest to seat 0 is
        // read. Once a text has been caught, the search stops.
        if (auto* tooltips = ToolTipSystem::Instance(); tooltips && tooltips->toolTipsContainer && text.empty())
            for (auto* bubble : tooltips->toolTipsContainer->GetComponentsInChildren<ToolTipStyle_BidBubble>(true))
                if (NearestSeat(bubble->GetTransform().Position()) == 0 && bubble->textBox) text = bubble->textBox->GetText();
        return !person->humanBids.empty() && !text.empty();
    });
    ASSERT_EQ(person->humanBids, std::vector<std::int32_t>{0});
    EXPECT_EQ(text, "Nil");
    // Gives the badge time to open fully, since its alpha is expected within 0.01 of 1.
    for (int frame = 0; frame < 10; ++frame) person->Step(false);
    AvatarWidget* avatar = Avatar(0);
    EXPECT_TRUE(avatar->IsCurrentlyOpen());
    EXPECT_NEAR(avatar->widgetIconCanvasGroup->Alpha(), 1.0f, 0.01f);
    Shoot("nil");
    // Once the bid has been shown, the seat's tab reads it too.
    for (int frame = 0; frame < 30; ++frame) person->Step(false);
    EXPECT_EQ(avatar->tricksBidText->GetText(), "0 / Nil");
}

// Turn marks are checked from the card notifications and the tabs from the predicate. Differences
// are collected as text, so that one run reports them all instead of stopping at the first.
TEST_F(TableStory, TheTurnMarkFollowsEveryCardAndEachSeatShowsItsTricksOverItsBid) {
    std::vector<std::string> mismatches;
    int cards = 0;
    NotificationManager::AddObserver("CardPlayed", anchor, [&](const NotificationPtr& n) {
        ++cards;
        const int seat = SeatOf(n);
        // A card whose notification names no player has seat -1, which no list of marks can match,
        // so it is reported too.
        if (MarkedSeats() != std::vector<int>{seat})
            mismatches.push_back("card " + std::to_string(cards) + " by seat " + std::to_string(seat));
    });
    // Adds up the four seats' tricks, which gives the number of finished tricks. Without a board
    // it returns 0, so it can be called at any moment.
    const auto tricksTaken = [] {
        GameController* controller = GameController::instance();
        if (!controller || !controller->currentGameBoard) return 0;
        int total = 0;
        for (std::int32_t tricks : controller->currentGameBoard->TricksWonBySeat()) total += tricks;
        return total;
    };
    // Whenever the person is asked for a card, every seat's tab reads what the board holds.
    std::vector<std::string> wrongTabs;
    int checks = 0;
    bool shot = false;
    PlayUntil([&] {
        // One recorded bid means the person is in the first round and has already bid, so the
        // input awaited is a card. Frames in the middle of a press are left out.
        if (HumanPlayer::isAwaitingInput() && person->humanBids.size() == 1 && !person->Pressing()) {
            const auto& board = *GameController::instance()->currentGameBoard;
            ++checks;
            for (int seat = 0; seat < 4; ++seat) {
                AvatarWidget* avatar = Avatar(seat);
                // The expected text comes from the widget's own formatter, so this compares the
                // numbers on the tab with the board, not the wording.
                const std::string want = AvatarWidget::TricksAndBidText(board.TricksWonBySeat()[static_cast<std::size_t>(seat)],
                                                                        board.BidBySeat()[static_cast<std::size_t>(seat)]);
                const bool shown = avatar->tricksBidObject && avatar->tricksBidObject->ActiveInHierarchy();
                if (!shown || avatar->tricksBidText->GetText() != want)
                    wrongTabs.push_back("seat " + std::to_string(seat) + " reads '" + avatar->tricksBidText->GetText() +
                                        "' instead of '" + want + "'");
            }
            if (tricksTaken() >= 3 && !shot) {
                shot = true;
                for (int frame = 0; frame < 10; ++frame) person->Step(false);
                // The person's own ring is up, and only theirs.
                for (int seat = 0; seat < 4; ++seat)
                    EXPECT_NEAR(Avatar(seat)->turnHighlight->turnImage->GetColor().a, seat == 0 ? 1.0f : 0.0f, 0.01f)
                        << "seat " << seat;
                Shoot("play");
            }
        }
        // The third trick can finish while another seat leads the next one, so the wait goes on
        // until the person has been asked again and the picture taken.
        return tricksTaken() >= 3 && shot;
    });
    // Shows that the tab comparison really ran; without it an empty list of wrong tabs would prove
    // nothing.
    EXPECT_GT(checks, 0);
    EXPECT_EQ(wrongTabs, std::vector<std::string>{});
    // Three finished tricks of four cards make 12. More may have been played, because others can
    // lead the fourth trick before the person is asked.
    EXPECT_GE(cards, 12);
    EXPECT_EQ(mismatches, std::vector<std::string>{});
    // The next round starts with the tabs cleared: no seat shows one before it bids again.
    std::vector<int> tabsAtNextBidding;
    bool nextBidding = false;
    NotificationManager::AddObserver("BiddingStart", anchor, [&](const NotificationPtr&) {
        if (person->roundsOver == 0) return;
        nextBidding = true;
    });
    PlayUntil([&] { return nextBidding; });
    for (int frame = 0; frame < 3; ++frame) person->Step(false);
    // A seat may have bid again within these few frames and then rightly shows its tab, so only
    // seats whose bid is still negative are checked.
    for (int seat = 0; seat < 4; ++seat)
        if (GameController::instance()->currentGameBoard->BidBySeat()[static_cast<std::size_t>(seat)] < 0 &&
            Avatar(seat)->tricksBidObject->ActiveInHierarchy())
            tabsAtNextBidding.push_back(seat);
    EXPECT_EQ(tabsAtNextBidding, std::vector<int>{});
}

// A player who has finished a game before: the explanations are not only for the first game.
class TableStoryAfterAGame : public TableStory {
protected:
    void SetUp() override {
        // Must be stored before the base SetUp, which starts the world and runs the whole launch.
        world.store->SetString("Statistics", R"([{"name":"lifetimeGameCount","amount":1}])");
        TableStory::SetUp();
    }
};

TEST_F(TableStoryAfterAGame, ATapOnEitherTeamPanelExplainsItsScoreAndTheBackKeyClosesIt) {
    PlayUntil([&] { return person->humanCards >= 1 && HumanPlayer::isAwaitingInput() && !person->Pressing(); });
    GameController* controller = GameController::instance();
    // Both panels are tried at the same table, so the first explanation has to be closed before
    // the second tap; otherwise the exact list of names would not match.
    for (const bool player : {true, false}) {
        SCOPED_TRACE(player ? "the player's team" : "the opponents");
        auto* widget = dynamic_cast<Tarnwick::Spades::TeamWidget*>(player ? controller->blueTeamScoreWidget.Get()
                                                                           : controller->redTeamScoreWidget.Get());
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(widget->contextualButton);
        ASSERT_TRUE(person->TapVisiblePart(widget->contextualButton->GetGameObject()));
        for (int frame = 0; frame < 20; ++frame) person->Step(false);
        EXPECT_EQ(OpenPopupNames(), std::vector<std::string>{"Popup.TeamScoreContextualPopup"});
        if (player) Shoot("explanation");
        PressEscape(*person);
        for (int frame = 0; frame < 10; ++frame) person->Step(false);
        EXPECT_EQ(OpenPopupNames(), std::vector<std::string>{});
    }
}

// Both presses go through PressEscape, whose trailing frames outlast the key's cooldown, so the
// second one counts. Playing one more card then shows that the table still takes input.
TEST_F(TableStory, EscapeAtTheTableOffersToLeaveAndASecondEscapeTakesTheOfferBack) {
    PlayUntil([&] { return person->humanCards >= 1 && HumanPlayer::isAwaitingInput() && !person->Pressing(); });
    PressEscape(*person);
    EXPECT_EQ(OpenPopupNames(), std::vector<std::string>{"Popup.GenericDialogPopup"});
    PressEscape(*person);
    for (int frame = 0; frame < 10; ++frame) person->Step(false);
    EXPECT_EQ(OpenPopupNames(), std::vector<std::string>{});
    // The game goes on: the person plays another card.
    const int before = person->humanCards;
    PlayUntil([&] { return person->humanCards > before; });
}

// The window closes mid-round; the next start shows every seat's tricks over its bid again, before
// anything more is played.
TEST(TableStoryResume, EachSeatsTricksOverItsBidComeBackWithTheResumedGame) {
    // Both worlds share this store, and it is all that carries the game from one to the other. The
    // inner scope destroys the first world before the second is built.
    auto store = std::make_shared<Runtime::MemoryKeyValueStore>();
    {
        LaunchWorld first(true, store);
        first.Start();
        ASSERT_GT(first.RunUntilLaunched(20000), 0);
        TablePlayer person(first);
        for (int frame = 0; frame < 40000 && !(person.humanCards >= 3 && HumanPlayer::isAwaitingInput()); ++frame)
            person.Step();
        // The loop also ends when its frames run out, so the count is checked before going on.
        ASSERT_GE(person.humanCards, 3);
        first.loop.RequestQuit();
        // The quit is only requested above; this frame lets the loop act on it while the world
        // still exists.
        first.loop.RunFrame();
    }
    // The flag is static and outlives the first world, which ended while it was true. Left set, it
    // would tell the second world's person that a card is awaited before anyone has asked.
    HumanPlayer::isAwaitingInput() = false;
    LaunchWorld second(true, store);
    second.Start();
    ASSERT_GT(second.RunUntilLaunched(20000), 0);
    TablePlayer person(second);
    for (int frame = 0; frame < 2000 && !(GameController::instance() && GameController::instance()->currentGameBoard);
         ++frame)
        person.Step(false);
    GameController* controller = GameController::instance();
    ASSERT_TRUE(controller && controller->currentGameBoard);
    for (int frame = 0; frame < 5; ++frame) person.Step(false);
    const auto& board = *controller->currentGameBoard;
    int taken = 0;
    for (int seat = 0; seat < 4; ++seat) {
        SCOPED_TRACE("seat " + std::to_string(seat));
        const auto index = static_cast<std::size_t>(seat);
        AvatarWidget* avatar = Avatar(seat);
        // The person had already played cards, so bidding was over and no seat may come back
        // without a bid.
        ASSERT_GE(board.BidBySeat()[index], 0);
        taken += board.TricksWonBySeat()[index];
        EXPECT_TRUE(avatar->tricksBidObject->ActiveInHierarchy());
        EXPECT_EQ(avatar->tricksBidText->GetText(),
                  AvatarWidget::TricksAndBidText(board.TricksWonBySeat()[index], board.BidBySeat()[index]));
    }
    // A third card can only be played after two tricks are complete, so two is the least the board
    // can hold, whether or not the third trick had finished.
    EXPECT_GE(taken, 2);
}

// The back key is there from the launch on, switched on by the shipped settings once they are read,
// and the same key serves the table.
TEST(TableStoryLaunch, TheBackKeyIsOnFromTheLaunchOn) {
    LaunchWorld world;
    world.Start();
    bool onInLaunch = false;
    // Steps frame by frame instead of running the launch in one go, because the key has to be seen
    // on before the table exists.
    for (int frame = 0; frame < 20000 && !GameController::instance(); ++frame) {
        world.Step();
        // The controller is checked again because this very step may have created it. One frame
        // with the key on is enough, and `onInLaunch` keeps it.
        if (auto* object = Runtime::GameObject::Find("BackButtonController"))
            if (auto* key = object->GetComponent<BackButtonController>(); key && !GameController::instance())
                onInLaunch |= key->IsFeatureAvailable();
    }
    EXPECT_TRUE(onInLaunch);
    ASSERT_GT(world.RunUntilLaunched(20000), 0);
    // Looked up afresh after the launch, so the check is on the object present now and not on a
    // pointer kept from earlier frames.
    auto* object = Runtime::GameObject::Find("BackButtonController");
    ASSERT_NE(object, nullptr);
    auto* key = object->GetComponent<BackButtonController>();
    ASSERT_NE(key, nullptr);
    for (int frame = 0; frame < 10; ++frame) world.Step();
    EXPECT_TRUE(key->IsFeatureAvailable());
    EXPECT_EQ(world.errors, std::vector<std::string>{});
}

}  // namespace
}  // namespace AppTests
