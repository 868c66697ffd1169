/*
 * Drives HumanPlayer::PlayCard with real card views, touch input and layers, and checks which card
 * is returned and how the table looks before and after. Request hands the player the cards the
 * board allows after a king of hearts; the player marks the matching views, posts the prompt and
 * waits. A tap, a selection callback, a queued super spade or a forfeit then completes the
 * returned task on a later frame, and the player takes back the turn, the callbacks and any
 * scripted lift. The super spade flag, the awaiting flag, the stored swap and the LayersManager
 * instance are shared by the process, so each test sets what it relies on. Settle has to run
 * before a tap or a look at the dimming, because the offer is animated.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/ui/pointer/FakeUIPointerManager.h"
#include "engine/cards/CardValue.h"
#include "runtime/backend/Screenshot.h"
#include "runtime/core/ManualClock.h"
#include "runtime/input/Input.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/UiSystem.h"
#include "table/CardSelectController.h"
#include "table/choreography/TableCardChoreographer.h"
#include "table/hand/GameBoardArea.h"
#include "table/hand/SpadesCardFanController.h"
#include "table/layout/LayersManager.h"
#include "tests/rules/objectives/ActionTestSupport.h"
#include "tests/table/cards/CardTestSupport.h"
#include "tests/table/players/HumanPlayerTestSupport.h"

namespace HumanPlayerTests {
namespace {

using CardTests::CardWorld;
using Tarnwick::Spades::CardController;
using Tarnwick::Spades::CardSelectController;
using Tarnwick::Spades::GameBoardArea;
using Tarnwick::NotificationManager;
using Tarnwick::Spades::IUIPointerManager;
using Tarnwick::Spades::LayersManager;
using Tarnwick::Spades::UILayerName;
namespace Testing = Tarnwick::Spades::Testing;
using Tarnwick::Spades::SpadesCardFanController;
using Tarnwick::Spades::TableCardChoreographer;

// Seat 0's thirteen cards along the bottom of a 1080 x 1920 table, a king of hearts led in the trick,
// the touch selection with its play point and line, and the services a card request asks: a logger, the
// inventory, the scripted moves and the objective system. Frames of 10 ms.
class CardRequestTest : public ::testing::Test {
protected:
    // Grouped by suit and rising within each, with the ace of hearts last of its suit. Dimmed
    // returns its ids in this order, so expected lists have to follow it.
    static constexpr const char* HandIds[] = {"3C", "8C", "KC", "4D", "9D", "2H", "6H",
                                              "JH", "AH", "5S", "10S", "QS", "AS"};

    CardRequestTest() {
        world.InstallBusAndStore();
        // A fixed step makes frame counts stand for times: 30 frames are 300 ms and 60 are 600 ms,
        // however fast the machine runs.
        world.loop.GetManualClock().SetStep(std::chrono::milliseconds(10));
        world.services->AddService<IDebug>(debug);
        world.services->AddService<Tarnwick::IInventory>(inventory);
        world.services->AddService<Tarnwick::Spades::IOnTheRailsManager>(rails);
        world.services->AddService<Tarnwick::IObjectiveSystem>(objectives);
        pointers->lift = [](Runtime::GameObject& object, int order) {
            // A canvas is added only where there is none, so an object that is lifted again keeps
            // its canvas and just changes layer.
            auto* canvas = object.GetComponent<Runtime::Canvas>();
            if (!canvas) canvas = &object.AddComponent<Runtime::Canvas>();
            // The instance is looked up when something is lifted, not here, which is why the
            // manager can be created further down.
            LayersManager::Instance()->ChangeLayer(*canvas, UILayerName::HandPointer, order);
        };
        pointers->restore = [](Runtime::GameObject& object) {
            // An object without a canvas was never lifted, and restoring it does nothing.
            if (auto* canvas = object.GetComponent<Runtime::Canvas>()) LayersManager::Instance()->RestoreDefaultState(*canvas);
        };
        world.services->AddService<IUIPointerManager>(pointers);
        // No scripted moves by default; the tests of the scripted step turn them on before they
        // request a card.
        rails->onTheRails = false;
        Runtime::GameObject::Create("LayersManager").AddComponent<LayersManager>();

        auto& felt = Runtime::GameObject::Create("Felt", world.canvasObject);
        felt.GetTransform().StretchToParent();
        // The first sibling is drawn first, which puts the felt behind the cards instead of over
        // them.
        felt.GetTransform().SetAsFirstSibling();
        felt.AddComponent<Runtime::Image>().SetColor(Runtime::Color::FromRgba8(0x1B, 0x5E, 0x3A));

        auto& target = Runtime::GameObject::Create("PlayPoint", world.table);
        target.GetTransform().SetPosition({540, 1000, 0});
        auto& line = Runtime::GameObject::Create("PlayLine", world.table);
        line.GetTransform().SetSizeDelta({1080, 20});
        // The line lies at a height of 640, so a finger that travels 800 upwards from the hand is
        // sure to cross it.
        line.GetTransform().SetPosition({540, 640, 0});
        selection = &Runtime::GameObject::Create("CardSelectController").AddComponent<CardSelectController>();
        selection->selectedCardTargetPosition = target;
        selection->slowDragPositionMarker = line;

        auto& handObject = Runtime::GameObject::Create("PlayerHand", world.table);
        handObject.GetTransform().SetSizeDelta({1000, 210});
        handObject.GetTransform().SetAnchoredPosition({-25, -720});
        fan = &handObject.AddComponent<SpadesCardFanController>();
        fan->_isPlayerHand = true;
        fan->legalSpacing = 1.6f;
        for (const char* id : HandIds) {
            auto& view = world.MakeCard(CardWorld::FaceUp(id), &handObject);
            // Each view goes into the fan's list and into the fixture's. The second keeps the
            // order of HandIds, whatever the fan does with its own.
            fan->cards.emplace_back(view);
            views.push_back(&view);
        }
        // The cards were put straight into the list, so the fan has to be told to lay them out.
        fan->SpaceCards();

        auto& trickObject = Runtime::GameObject::Create("TrickArea", world.table);
        trickObject.GetTransform().SetSizeDelta({520, 520});
        trickObject.GetTransform().SetAnchoredPosition({0, 60});
        trick = &trickObject.AddComponent<GameBoardArea>();
        lead = &world.MakeCard(CardWorld::FaceUp("KH"), &trickObject);
        lead->GetTransform().SetLocalPosition({150, 0, 0});
        // Being a child of the trick area is not enough: the scripted step lifts the cards in this
        // list.
        trick->cards.emplace_back(*lead);
        // Waits until the cards are at rest. Tests compare positions before and after a touch, and
        // a card still on its way would look as if it had been moved.
        world.loop.RunUntil([this] { return !fan->IsArranging(); }, 100);

        player = std::make_shared<HumanPlayer>(Runtime::Ref<SpadesCardFanController>(fan), 0, 0, nullptr,
                                               Runtime::Ref<CardSelectController>(selection), nullptr, nullptr,
                                               nullptr);
        // The table's parts are given as functions that capture the fixture, so the player must
        // not outlive it. They are asked for when needed, not at this point.
        player->tableParts.boostGameplay = [this] { return &board; };
        player->tableParts.trickArea = [this] { return trick; };
        // Tests compare the complete list of recorded names in order, so a name added here can
        // show up in those lists.
        for (const char* name : {"PromptToPlayCard", "CardsReadyAnimationTrigger", "SuperSpadeVisualSwap",
                                 "SuperSpadeFailed"})
            heard.Listen(name);
    }
    ~CardRequestTest() override {
        // A request still waiting holds the player through its prompt context: it is ended as the table
        // would end it.
        Tarnwick::NotificationManager::Post(nullptr, HumanPlayer::ForfeitNotification);
        // Posting is not enough, since the request finishes on a later frame, and these frames let
        // it release the player before the members go.
        world.loop.RunFrames(2);
    }

    // The hearts follow the king led: the board offers them, the ace as 14.
    static std::vector<Card> Hearts() {
        return {Card(2, Suit::Heart), Card(6, Suit::Heart), Card(11, Suit::Heart), Card(14, Suit::Heart)};
    }
    Runtime::Task<Card> Request(std::vector<Card> hand = Hearts()) {
        // The trick so far is the king led. The 3 is the bid and the 1 the tricks won, the values
        // that the prompt context is later checked for.
        return player->PlayCard(hand, {Card(13, Suit::Heart)}, 3, 1, BoardContext(player));
    }
    // Gives null for an id that is not in the hand. The tests dereference the result directly, so
    // they have to pass ids from HandIds.
    CardController* View(std::string_view id) const {
        for (CardController* view : views)
            if (view->CardIdentifier() == id) return view;
        return nullptr;
    }
    // The dimming overlay's opacity once its fade is over.
    static float Dimming(const CardController* view) { return view->unselectedWidget->_canvasGroup->Alpha(); }
    std::vector<std::string> Dimmed() {
        // These 300 ms let the fades finish first. A view counts only if its overlay is above
        // 0.99, so one caught halfway, at 0.5 say, would be left out.
        world.loop.RunFrames(30);
        std::vector<std::string> dimmed;
        for (CardController* view : views)
            if (Dimming(view) > 0.99f) dimmed.push_back(view->CardIdentifier());
        return dimmed;
    }
    std::vector<std::string> Playable() const {
        std::vector<std::string> ids;
        // Keeps the player's own order, so tests also pin the order in which the views were
        // matched.
        for (const auto& view : player->PlayableCards()) ids.push_back(view->CardIdentifier());
        return ids;
    }
    // Just inside the card's left edge, where no neighbour lies over it.
    static Runtime::Vector2 TouchPoint(const CardController& view) {
        const auto corners = view.GetTransform().WorldCorners();
        // Corners 0 and 1 are the two on the left edge, so their mean is half the card's height:
        // with 100 and 300 the touch lands at 200.
        return {corners[0].x + 20, (corners[0].y + corners[1].y) / 2};
    }
    void Tap(const CardController& view) {
        const Runtime::Vector2 at = TouchPoint(view);
        Runtime::Input::Queue(Runtime::InputEvent::Down(at));
        // Down and up are given a frame each, so that the selection sees the touch begin before it
        // ends. The spot is the same for both, which makes it a tap and not a drag.
        world.loop.RunFrames(1);
        Runtime::Input::Queue(Runtime::InputEvent::Up(at));
        world.loop.RunFrames(1);
    }
    // 600 ms, twice what Dimmed allows for the fades, so the offer is complete before a test
    // touches or reads anything.
    void Settle() { world.loop.RunFrames(60); }

    // Declared first and so destroyed last, after the player at the bottom and the world that owns
    // the views. The raw pointers below are valid only as long as that world.
    ProcessStateReset processState;
    Heard heard;
    CardWorld world;
    std::shared_ptr<TestSupport::RecordingDebug> debug = std::make_shared<TestSupport::RecordingDebug>();
    std::shared_ptr<ActionTests::FakeInventory> inventory = std::make_shared<ActionTests::FakeInventory>();
    std::shared_ptr<FakeRails> rails = std::make_shared<FakeRails>();
    std::shared_ptr<Testing::FakeUIPointerManager> pointers = std::make_shared<Testing::FakeUIPointerManager>();
    std::shared_ptr<ActionTests::RecordingObjectiveSystem> objectives =
        std::make_shared<ActionTests::RecordingObjectiveSystem>();
    FakeBoard board;
    CardSelectController* selection = nullptr;
    SpadesCardFanController* fan = nullptr;
    GameBoardArea* trick = nullptr;
    CardController* lead = nullptr;
    std::vector<CardController*> views;
    std::shared_ptr<HumanPlayer> player;
};

// In the order of HandIds, because it is compared with what Dimmed returns.
const std::vector<std::string> NonHearts{"3C", "8C", "KC", "4D", "9D", "5S", "10S", "QS", "AS"};

TEST_F(CardRequestTest, ARequestOffersTheBoardsCardsAndATapOnTheAcePlaysItAsFourteen) {
    auto request = Request();
    Settle();
    ASSERT_FALSE(request.IsCompleted());
    EXPECT_TRUE(HumanPlayer::isAwaitingInput());
    EXPECT_TRUE(selection->isPlayerTurn);
    // The board's ace is 14, the view's 1: the ace of hearts is among the playable views.
    EXPECT_EQ(Playable(), (std::vector<std::string>{"2H", "6H", "JH", "AH"}));
    // The touch selection, the fan and the player each keep their own list of what may be played;
    // all three have to agree on the four hearts.
    EXPECT_EQ(selection->cardsList.size(), 4u);
    EXPECT_EQ(fan->legalCards.size(), 4u);
    EXPECT_TRUE(View("AH")->HilightOnHover());
    EXPECT_FALSE(View("QS")->HilightOnHover());
    EXPECT_EQ(Dimmed(), NonHearts);

    // The prompt is posted first, then the cards are offered, both with the prompt context.
    EXPECT_EQ(heard.Names(), (std::vector<std::string>{"PromptToPlayCard", "CardsReadyAnimationTrigger"}));
    // The pointer is copied because the context is looked at again after the request has closed.
    const ContextPtr prompt = heard.posts[0].data;
    ASSERT_EQ(prompt, player->PromptContext());
    EXPECT_EQ(heard.posts[0].sender, static_cast<const void*>(player.get()));
    std::vector<Card> offered;
    ASSERT_TRUE(prompt->TryGetAs("hand", offered));
    EXPECT_EQ(offered, Hearts());
    std::int32_t bid = 0, tricksWon = 0, cardCount = 0, round = 0;
    EXPECT_TRUE(prompt->TryGetAs("bid", bid) && bid == 3);
    EXPECT_TRUE(prompt->TryGetAs("tricksWon", tricksWon) && tricksWon == 1);
    // The number of cards held, not of those offered: 13 here, although "hand" has four.
    EXPECT_TRUE(prompt->TryGetAs("playerHandCardCount", cardCount) && cardCount == 13);
    EXPECT_TRUE(prompt->TryGetAs("round", round) && round == 1) << "the board's context is copied in";

    // A tap on a card that may not be played does nothing; a tap on the ace plays it.
    Tap(*View("QS"));
    world.loop.RunFrames(2);
    EXPECT_FALSE(request.IsCompleted());
    Tap(*View("AH"));
    ASSERT_TRUE(world.loop.RunUntil([&request] { return request.IsCompleted(); }, 3));
    EXPECT_EQ(request.Result(), Card(14, Suit::Heart));

    // Closed: no turn, no hover, no callbacks, and every card but the one played dimmed.
    EXPECT_FALSE(HumanPlayer::isAwaitingInput());
    EXPECT_FALSE(selection->isPlayerTurn);
    for (const char* id : {"2H", "6H", "JH", "AH"}) {
        EXPECT_FALSE(View(id)->HilightOnHover()) << id;
        // The callback has to be empty again, otherwise a touch after the answer would still reach
        // a request that is over.
        EXPECT_FALSE(View(id)->CardSelected) << id;
    }
    std::vector<std::string> allButTheAce(std::begin(HandIds), std::end(HandIds));
    // Leaves twelve ids. The other three hearts were bright during the choice and have to be
    // dimmed now, so the expected list is longer than NonHearts.
    std::erase(allButTheAce, "AH");
    EXPECT_EQ(Dimmed(), allButTheAce);
    std::shared_ptr<ISpadesPlayer> kept;
    EXPECT_FALSE(prompt->TryGetAs("player", kept) && kept) << "the prompt context must not keep the player alive";
}

// The board's cards are the only ones that leave the hand, and not before the board has the answer:
// the table moves the card once the board has taken it.
TEST_F(CardRequestTest, ACardTheBoardDoesNotOfferNeverLeavesTheHand) {
    auto request = Request();
    Settle();
    CardController& queen = *View("QS");
    // Taken after Settle, so the rest position is the one in the spread hand and not the one from
    // before the offer.
    const Runtime::Vector3 rest = queen.GetTransform().Position();
    // Thrown, dragged over the line, tapped: none of it moves the queen or answers the board.
    const Runtime::Vector2 at = TouchPoint(queen);
    Runtime::Input::Queue(Runtime::InputEvent::Down(at));
    world.loop.RunFrames(1);
    // Twenty steps of 40 make 800 in all, one per frame, and the release below is at that same
    // height. The finger thus moves like a real drag and does not jump.
    for (int i = 1; i <= 20; ++i) {
        Runtime::Input::Queue(Runtime::InputEvent::Move({at.x, at.y + 40.0f * static_cast<float>(i)}));
        world.loop.RunFrames(1);
    }
    Runtime::Input::Queue(Runtime::InputEvent::Up({at.x, at.y + 800}));
    world.loop.RunFrames(1);
    Tap(queen);
    Settle();
    EXPECT_FALSE(request.IsCompleted());
    EXPECT_EQ(selection->CurrentTouchedObject(), nullptr);
    EXPECT_NEAR(queen.GetTransform().Position().x, rest.x, 1e-2);
    EXPECT_NEAR(queen.GetTransform().Position().y, rest.y, 1e-2);
    // Lifting a card would give it a canvas, so a missing one shows that it was not raised even
    // for a moment and put back.
    EXPECT_EQ(queen.GetComponent<Runtime::Canvas>(), nullptr) << "never lifted";

    CardController& ace = *View("AH");
    const Runtime::Vector3 aceRest = ace.GetTransform().Position();
    Tap(ace);
    ASSERT_TRUE(world.loop.RunUntil([&request] { return request.IsCompleted(); }, 3));
    EXPECT_EQ(request.Result(), Card(14, Suit::Heart));
    Settle();
    // The card is back at the same height after 600 ms: the player answers the board, and moving
    // the card is left to the table.
    EXPECT_NEAR(ace.GetTransform().Position().y, aceRest.y, 1e-2) << "the tap itself sends no card flying";
    EXPECT_TRUE(debug->Errors().empty());
}

TEST_F(CardRequestTest, AQueuedSuperSpadeIsPlayedWithoutAPromptAndAResumedGameKeepsItsSwap) {
    struct Case {
        const char* name;
        std::optional<Card> storedSwap;
        Card expectedReplaced;
        int expectedBoardSwaps;
    };
    const Card stored(7, Suit::Diamond);
    // The two of clubs is not among the thirteen cards, so it can have come only from the board's
    // answer. With a stored seven of diamonds the board must not be asked at all, hence 0 swaps.
    const std::vector<Case> cases{{"the board swaps the lowest card", std::nullopt, Card(2, Suit::Club), 1},
                                  {"a resumed hand holds it already", stored, stored, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard.posts.clear();
        board.swapsAsked = 0;
        // Set again in each pass, together with the queue flag, which a played super spade clears.
        inventory->amounts["superSpade"] = 1;
        TableCardChoreographer::SetSuperSpadesReplaceCard(c.storedSwap);
        HumanPlayer::isSuperSpadeQueued = true;

        auto request = Request();
        world.loop.RunFrames(1);
        // The swap is awaited through the rules' awaitable data event as well.
        EXPECT_EQ(request.IsCompleted(), objectives->release.GetTask().IsCompleted());
        objectives->release.TrySetResult();
        world.loop.RunFrames(1);
        ASSERT_TRUE(request.IsCompleted());
        EXPECT_EQ(request.Result(), Card::SuperSpade());
        EXPECT_FALSE(HumanPlayer::isSuperSpadeQueued);
        EXPECT_FALSE(HumanPlayer::isAwaitingInput());
        // The counter was set to 0 at the start of the pass, so this is the number of swaps in
        // this pass alone.
        EXPECT_EQ(board.swapsAsked, c.expectedBoardSwaps);
        ASSERT_EQ(heard.Names(), std::vector<std::string>{"SuperSpadeVisualSwap"}) << "no prompt is posted";
        Card replaced, superSpade;
        ASSERT_TRUE(heard.posts[0].data->TryGetAs("cardReplaced", replaced));
        ASSERT_TRUE(heard.posts[0].data->TryGetAs("superSpadeCard", superSpade));
        EXPECT_EQ(replaced, c.expectedReplaced);
        EXPECT_EQ(superSpade, Card::SuperSpade());
    }
    const auto swaps = objectives->Named("SuperSpadeVisualSwap");
    // The objective system is not cleared between the passes, so this counts both: the event is
    // sent even when the board has nothing to swap.
    ASSERT_EQ(swaps.size(), 2u);
    EXPECT_TRUE(swaps[0].awaitable && swaps[1].awaitable);
    EXPECT_EQ(board.askedSeat, 0);
    // The fake board swaps without touching the inventory. The amount would have dropped if the
    // player had taken the item itself.
    EXPECT_EQ(inventory->amounts["superSpade"], 1) << "only the board's own swap takes the item";
}

TEST_F(CardRequestTest, ASuperSpadeQueuedWhileTheHumanChoosesEndsTheWaitAtOnce) {
    inventory->amounts["superSpade"] = 1;
    // Released ahead of time, so the awaited swap event can't hold up the answer and the two
    // frames below measure the waiting request alone.
    objectives->release.TrySetResult();
    auto request = Request();
    Settle();
    ASSERT_FALSE(request.IsCompleted());
    // Only the flag is set and nothing is posted, so the request has to notice it by itself while
    // it waits for a tap.
    HumanPlayer::isSuperSpadeQueued = true;
    world.loop.RunFrames(2);
    ASSERT_TRUE(request.IsCompleted());
    EXPECT_EQ(request.Result(), Card::SuperSpade());
    EXPECT_FALSE(HumanPlayer::isSuperSpadeQueued);
    EXPECT_FALSE(HumanPlayer::isAwaitingInput());
    EXPECT_FALSE(selection->isPlayerTurn);
    EXPECT_FALSE(View("AH")->CardSelected);
}

TEST_F(CardRequestTest, AFailedSuperSpadeClearsTheQueueAndTheRequestWaitsForATap) {
    HumanPlayer::isSuperSpadeQueued = true;  // and the inventory holds none
    auto request = Request();
    Settle();
    EXPECT_FALSE(request.IsCompleted());
    EXPECT_FALSE(HumanPlayer::isSuperSpadeQueued);
    // The failure comes before the prompt: the queued card is tried first, and the normal request
    // starts once that has failed.
    EXPECT_EQ(heard.Names(),
              (std::vector<std::string>{"SuperSpadeFailed", "PromptToPlayCard", "CardsReadyAnimationTrigger"}));
    EXPECT_EQ(heard.posts[0].sender, nullptr);
    EXPECT_EQ(debug->Texts("exception"), std::vector<std::string>{HumanPlayer::SuperSpadeFailedMessage});
    EXPECT_TRUE(HumanPlayer::isAwaitingInput());

    // Calls the view's callback directly, so this answer does not depend on touch handling or on
    // where the card lies.
    View("6H")->CardSelected(*View("6H"));
    world.loop.RunFrames(2);
    ASSERT_TRUE(request.IsCompleted());
    EXPECT_EQ(request.Result(), Card(6, Suit::Heart));
}

TEST_F(CardRequestTest, AScriptedCardInTheHandIsTheOnlyOneOfferedAndPointedOut) {
    rails->onTheRails = true;
    rails->card = Card(6, Suit::Heart);
    auto request = Request();
    Settle();
    // The board offers four hearts, but the script narrows them to one. The other three count as
    // unplayable and are dimmed like the rest, which leaves twelve.
    EXPECT_EQ(Playable(), std::vector<std::string>{"6H"});
    std::vector<std::string> allButTheSix(std::begin(HandIds), std::end(HandIds));
    std::erase(allButTheSix, "6H");
    EXPECT_EQ(Dimmed(), allButTheSix);
    std::vector<Card> offered;
    ASSERT_TRUE(player->PromptContext()->TryGetAs("hand", offered));
    EXPECT_EQ(offered, std::vector<Card>{Card(6, Suit::Heart)});

    // The hand and the trick are lifted above the table, and the tooltip names the card.
    for (const Runtime::GameObject* lifted : {&fan->GetGameObject(), &lead->GetGameObject()}) {
        // The canvas is what the lift adds, so finding it on the right layer shows that the object
        // was raised, and its absence after the answer shows that it was put back.
        const auto* canvas = lifted->GetComponent<Runtime::Canvas>();
        ASSERT_NE(canvas, nullptr) << lifted->Name();
        EXPECT_EQ(canvas->SortingLayerName(), "HandPointer") << lifted->Name();
        EXPECT_EQ(canvas->SortingOrder(), 1) << lifted->Name();
    }
    // One hand, over the dim, on the six.
    EXPECT_EQ(pointers->PointersSpawned(), 1);
    EXPECT_TRUE(pointers->overlayShown);
    ASSERT_NE(player->ScriptedPointer(), nullptr);
    Runtime::RectTransform* hand = player->ScriptedPointer()->PointerTransform();
    ASSERT_NE(hand, nullptr);
    const auto six = View("6H")->GetTransform().WorldCorners();
    // Corners 0 and 2 lie diagonally across the card, so the mean of their x values is its centre.
    // The pointer may be off by one unit.
    EXPECT_NEAR(hand->Position().x, (six[0].x + six[2].x) / 2, 1.0f);
    const auto tooltips = objectives->Named("ShowFtueCardTooltip");
    ASSERT_EQ(tooltips.size(), 1u);
    Card target;
    ASSERT_TRUE(tooltips[0].context->TryGetAs("targetCard", target));
    EXPECT_EQ(target, Card(6, Suit::Heart));

    View("6H")->CardSelected(*View("6H"));
    world.loop.RunFrames(2);
    ASSERT_TRUE(request.IsCompleted());
    EXPECT_EQ(fan->GetGameObject().GetComponent<Runtime::Canvas>(), nullptr);
    EXPECT_EQ(lead->GetGameObject().GetComponent<Runtime::Canvas>(), nullptr);
    // Counted in the manager as well: an object could have lost its canvas and still be booked as
    // displaced.
    EXPECT_EQ(LayersManager::Instance()->DisplacedCount(), 0u);
    EXPECT_EQ(pointers->PointersSpawned(), 0) << "the hand goes with the step";
    EXPECT_FALSE(pointers->overlayShown);
    EXPECT_EQ(player->ScriptedPointer(), nullptr);
}

TEST_F(CardRequestTest, AForfeitDuringTheScriptedStepLeavesNoPointerOrLift) {
    rails->onTheRails = true;
    rails->card = Card(6, Suit::Heart);
    auto request = Request();
    Settle();
    // The step has to be up before the forfeit, or the checks below would pass without anything to
    // take down.
    ASSERT_EQ(pointers->PointersSpawned(), 1);
    NotificationManager::Post("RequestForfeit");
    world.loop.RunFrames(2);
    ASSERT_TRUE(request.IsCompleted());
    EXPECT_EQ(pointers->PointersSpawned(), 0);
    EXPECT_FALSE(pointers->overlayShown);
    EXPECT_EQ(fan->GetGameObject().GetComponent<Runtime::Canvas>(), nullptr);
    EXPECT_EQ(LayersManager::Instance()->DisplacedCount(), 0u);
}

TEST_F(CardRequestTest, AScriptedCardMissingFromTheHandIsLoggedAndIgnored) {
    rails->onTheRails = true;
    // The fan does hold a queen of spades, but the board does not offer it. "In the hand" is
    // therefore judged by the offered cards, as the list of four hearts in the message shows.
    rails->card = Card(12, Suit::Spade);
    auto request = Request();
    Settle();
    // The script is dropped as a whole: all four hearts stay playable, just as without one.
    EXPECT_EQ(Playable(), (std::vector<std::string>{"2H", "6H", "JH", "AH"}));
    EXPECT_TRUE(debug->Has("error",
                           "Player[0] is OnTheRails and asked to play (Sq), but it wasn't in their hand! Their hand: "
                           "(H2)(H6)(Hj)(Ha)",
                           "GameController"));
    EXPECT_EQ(fan->GetGameObject().GetComponent<Runtime::Canvas>(), nullptr) << "nothing is pointed out";
    EXPECT_TRUE(objectives->Named("ShowFtueCardTooltip").empty());
    EXPECT_FALSE(request.IsCompleted());
}

TEST_F(CardRequestTest, AForfeitAnswersWithTheFirstOfferedCardAndOnlyThatRequestListens) {
    auto request = Request();
    Settle();
    Tarnwick::NotificationManager::Post(nullptr, HumanPlayer::ForfeitNotification);
    world.loop.RunFrames(1);
    ASSERT_TRUE(request.IsCompleted());
    // The two is simply the first of the offered cards; the order in which the board passes them
    // decides what a forfeit plays.
    EXPECT_EQ(request.Result(), Card(2, Suit::Heart));
    EXPECT_FALSE(HumanPlayer::isAwaitingInput());

    // The next request starts clean: an earlier forfeit does not answer it, its own does.
    auto next = Request({Card(11, Suit::Heart), Card(14, Suit::Heart)});
    Settle();
    EXPECT_FALSE(next.IsCompleted());
    Tarnwick::NotificationManager::Post(nullptr, HumanPlayer::ForfeitNotification);
    world.loop.RunFrames(1);
    ASSERT_TRUE(next.IsCompleted());
    EXPECT_EQ(next.Result(), Card(11, Suit::Heart));
}

// The hand while the human chooses a heart: the hearts spread and bright, the rest dimmed.
TEST_F(CardRequestTest, ScreenshotOfTheHandWhileTheHumanChooses) {
    auto request = Request();
    Settle();
    world.loop.RunFrames(1);
    const Runtime::DrawList& list = Runtime::UiSystem::Current().GetDrawList();
    // The picture is written only when the variable names a directory. The checks below render the
    // same draw list themselves and don't need the file.
    if (const char* out = std::getenv("SPADES_SCREENSHOT_DIR"))
        Runtime::Screenshot::WritePng(list, std::string(out) + "/human-player-choosing.png");
    const auto image = Runtime::Screenshot::Render(list);
    ASSERT_TRUE(image);
    // Just inside the top-left corner below the index: the face's own colour, greyed on a dimmed card.
    const auto faceAt = [&image](const CardController* view) {
        // Corner 1 is the top left one, and y grows upwards, so 100 is subtracted to get below the
        // index.
        const auto corners = view->GetTransform().WorldCorners();
        const Runtime::Color c = Runtime::Screenshot::PixelAt(*image, static_cast<int>(corners[1].x + 12),
                                                              static_cast<int>(corners[1].y - 100));
        // The three channels are added up, so the margin of 0.3 below is a tenth per channel on
        // average. That tells a dimmed face from a bright one without fixing either colour.
        return c.r + c.g + c.b;
    };
    // Each of the four hearts is compared with two dimmed cards of other suits, eight comparisons
    // in all.
    for (const char* bright : {"2H", "6H", "JH", "AH"})
        for (const char* dimmed : {"9D", "5S"})
            EXPECT_GT(faceAt(View(bright)), faceAt(View(dimmed)) + 0.3f) << bright << " against " << dimmed;
}

}  // namespace
}  // namespace HumanPlayerTests
