/*
 * Drives HumanPlayer's bid request and its blind nil prompt through a simulated table, and checks
 * the answer, the bid context, the logs and what is left on screen. A test sets the fakes, calls
 * Ask, runs frames so that a screen or popup can open, and then answers by placing a bid, by
 * closing the screen or by posting a forfeit. The fakes answer by writing into the context they
 * are handed, and the result comes back through the task that Bid returned. Some state is shared
 * by the whole process, such as isAwaitingInput and the external context, so the fixture holds a
 * ProcessStateReset. Frames have to run between asking and answering, because openings, closings
 * and answers take effect on later frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "content/IFtueService.h"
#include "dailydeal/IDailyDealPopup.h"
#include "dailydeal/IDailyDealService.h"
#include "runtime/core/Awaitables.h"
#include "table/TableTemplates.h"
#include "table/bidding/BidSuggestionUtility.h"
#include "table/cards/CardController.h"
#include "table/cards/CardFactory.h"
#include "table/cards/CardParametersCache.h"
#include "table/cards/DefaultCardStyle.h"
#include "table/hand/SpadesCardFanController.h"
#include "tests/table/bidding/BiddingTestSupport.h"
#include "tests/table/players/HumanPlayerTestSupport.h"
#include "tests/ui/pointer/FakeUIPointerManager.h"

namespace HumanPlayerTests {
namespace {

using BiddingTests::BiddingWorld;
using Tarnwick::Spades::CardController;
using Tarnwick::Spades::CardFactory;
using Tarnwick::Spades::CardParametersCache;
using Tarnwick::Spades::CarouselBidPopup;
using Tarnwick::Spades::GenericDialogPopup;
using Tarnwick::Spades::SpadesCardFanController;
using Tarnwick::Spades::CardLibrary::CardState;
using Tarnwick::Spades::CardLibrary::PlayingCard;

// The test changes the public fields after the service is registered. GetCurrentGameData hands out
// the same record object each time, so a test can check by pointer that this very record reached
// the bid context.
class FakeDailyDeal final : public Tarnwick::IDailyDealService {
public:
    bool IsActive() override { return active; }
    RecordPtr GetCurrentGameData() const override { return record; }

    bool active = false;
    RecordPtr record = std::make_shared<Tarnwick::DailyDealGameData>();
};

// An onboarding service whose round and bid screen the test sets: each opening takes the next answer
// (none: it closes without one).
class FakeFtue final : public Tarnwick::NoFtueService {
public:
    Runtime::Task<> ShowFtueBidScreen(ContextPtr context, std::function<void()> onClose) override {
        ++openings;
        // There are three cases here. An empty queue still answers, with a bid of 0; a queued
        // nullopt closes without an answer; a queued number is the bid. With {nullopt, 6} the
        // first opening gives nothing, the second gives 6, and a third would give 0.
        std::optional<int> answer = answers.empty() ? std::optional<int>(0) : answers.front();
        if (!answers.empty()) answers.pop_front();
        // The target is written on each opening, answered or not, so its presence in the context
        // does not mean that a bid was chosen. That is told by OnboardingBidKey alone.
        context->Set("onboardingBidTarget", std::int32_t{3});
        if (answer) context->Set(HumanPlayer::OnboardingBidKey, std::int32_t{*answer});
        // The answer is already in the context when onClose runs, so a callback that looks for it
        // finds it. The returned task is complete as well: the whole opening happens inside this
        // call, without a frame passing.
        if (onClose) onClose();
        return Runtime::CompletedTask();
    }
    bool IsFtueOnboardingIntroRound() override { return introRound; }
    bool HasPlayerDeclinedOnboarding() override { return declined; }

    bool introRound = false;
    bool declined = false;
    std::deque<std::optional<int>> answers;
    int openings = 0;
};

// A daily-deal popup that answers as the test says, one answer per opening.
class ScriptedDailyDealPopup final : public Tarnwick::IDailyDealPopup {
public:
    Runtime::Task<> ShowPopup(ContextPtr context, std::function<void()> onClose) override {
        ++openings;
        // The same rule as in FakeFtue: an empty queue answers 0, and a queued nullopt stands for
        // a popup closed without a bid.
        std::optional<int> answer = answers.empty() ? std::optional<int>(0) : answers.front();
        if (!answers.empty()) answers.pop_front();
        if (answer) context->Set(ChosenKey, std::int32_t{*answer});
        if (onClose) onClose();
        return Runtime::CompletedTask();
    }

    std::deque<std::optional<int>> answers;
    // Tells a popup that was shown again from one that was shown once, which the returned bid
    // alone could not do.
    int openings = 0;
};

// The bidding world with the game's services a bid asks, a hand fan of three face-down cards, and a
// human player whose screens each test chooses.
class BidRequestTest : public ::testing::Test {
protected:
    BidRequestTest() {
        world.InstallTexts();
        world.services->AddService<Tarnwick::IDailyDealService>(dailyDeal);
        // The deal's target of 5 differs from the bid of 4 that the instant popup gives, so a test
        // can tell which of the two numbers was returned.
        dailyDeal->record->bidTarget = 5;
        screen = &world.MakeScreen();

        Tarnwick::Spades::TableTemplates::RegisterTableTemplates(world.system->Templates());
        CardParametersCache::Initialize(Tarnwick::Spades::DefaultCardStyle::Styles());
        Runtime::GameObject::Create("CardFactory").AddComponent<CardFactory>();
        auto& handObject = Runtime::GameObject::Create("PlayerHand", world.root);
        handObject.GetTransform().SetSizeDelta({1000, 210});
        fan = &handObject.AddComponent<SpadesCardFanController>();
        for (const char* id : {"AS", "7H", "2C"}) {
            auto made = CardFactory::ControllerForCard(PlayingCard(id), handObject);
            // The factory delivers the card through a task, so the loop has to run before Result
            // can be read.
            world.loop.RunUntil([&made] { return made.IsCompleted(); }, 5);
            fan->cards.emplace_back(made.Result().Get());
        }
        // The default player gets no daily-deal popup from the table. Tests that need one call
        // MakePlayer again, which replaces this player.
        MakePlayer(nullptr);
        heard.Listen("HotHandAnalyticEvent");
        heard.Listen("BiddingScreenOpened");
    }
    // The player is let go in the destructor's body, while the world, the screen and the fan it
    // was built with still exist.
    ~BidRequestTest() override { player.reset(); }

    void MakePlayer(std::shared_ptr<Tarnwick::IDailyDealPopup> popup) {
        // The fifth argument is the card selection, which stays null because these tests never ask
        // for a card. The screen and the fan are passed as references to objects of the world,
        // while the popup and the onboarding service are shared.
        player = std::make_shared<HumanPlayer>(Runtime::Ref<SpadesCardFanController>(fan), 0, 0, nullptr, nullptr,
                                               Runtime::Ref<CarouselBidPopup>(screen), std::move(popup), ftue);
    }
    // Builds a new board context for each request, so nothing a former bid wrote into it can reach
    // the next one. The bid may be 0 to 13, and the round is set to 2 so that a test can recognise
    // the board's value in the player's own context.
    Runtime::Task<std::int32_t> Ask(const std::vector<Card>& hand) {
        auto context = BoardContext(player);
        context->Set("round", std::int32_t{2});
        return player->Bid(hand, 0, 13, context);
    }
    template <class T>
    std::optional<T> Read(const ContextPtr& context, const char* key) {
        // A missing key, or one that can't be read as T, gives nullopt and not a default value.
        // Without this, the check that "minimum" is 0 would pass even if nobody had set it.
        T value{};
        if (!context->TryGetAs(key, value)) return std::nullopt;
        return value;
    }
    std::vector<std::string> NoChosenErrors() const {
        std::vector<std::string> categories;
        // The message has to stand at the very start of the line, and what follows it may vary,
        // since the log appends the context. One category is returned per matching line in log
        // order, so an error without a category still counts, as an empty string.
        for (const auto& line : world.debug->Errors())
            if (line.text.rfind(HumanPlayer::NoChosenBidMessage, 0) == 0) categories.push_back(line.category);
        return categories;
    }

    // Four high cards (the spade ace and ten, the king of hearts, the ace of diamonds) and seven that the
    // Hot Hand deal counts (the nine and eight of spades and the queen of hearts as well).
    static std::vector<Card> StrongHand() {
        return {Card(14, Suit::Spade), Card(10, Suit::Spade), Card(9, Suit::Spade), Card(8, Suit::Spade),
                Card(13, Suit::Heart), Card(12, Suit::Heart), Card(14, Suit::Diamond), Card(2, Suit::Club),
                Card(3, Suit::Club),   Card(4, Suit::Club),   Card(5, Suit::Diamond),  Card(6, Suit::Diamond),
                Card(7, Suit::Heart)};
    }
    // Three that the Hot Hand deal counts (the eight of spades, the queen and king of diamonds), one high
    // card (the king).
    static std::vector<Card> WeakHand() {
        // Both counts differ from the strong hand's: 1 high card against 4, and 3 Hot Hand cards
        // against 7. A number left over from an earlier bid therefore can't pass for this hand's.
        return {Card(8, Suit::Spade), Card(12, Suit::Diamond), Card(13, Suit::Diamond), Card(2, Suit::Club),
                Card(3, Suit::Club)};
    }

    // Members are destroyed in reverse order: the player goes first, then the fakes and the world,
    // and the process state last. Keep this one on top and the player at the bottom.
    ProcessStateReset processState;
    Heard heard;
    BiddingWorld world;
    std::shared_ptr<FakeDailyDeal> dailyDeal = std::make_shared<FakeDailyDeal>();
    std::shared_ptr<FakeFtue> ftue = std::make_shared<FakeFtue>();
    // Both pointers refer to components that belong to the world, so they are valid only as long
    // as it is.
    CarouselBidPopup* screen = nullptr;
    SpadesCardFanController* fan = nullptr;
    std::shared_ptr<HumanPlayer> player;
};

TEST_F(BidRequestTest, TheBiddingScreenGetsTheBidContextAndItsPlacedBidIsTheAnswer) {
    auto bid = Ask(StrongHand());
    // Enough frames for the screen to finish coming in; after a single frame it is still opening.
    // The bid has to be pending at this point, or the checks below would look at a request that is
    // already over.
    world.Frames(20);
    ASSERT_TRUE(screen->IsOpen());
    ASSERT_FALSE(bid.IsCompleted());
    EXPECT_TRUE(HumanPlayer::isAwaitingInput());

    const ContextPtr& context = screen->CurrentContext();
    // The screen works on the player's own context object, not on a copy. That is how the placed
    // bid can be read below under "chosen".
    ASSERT_EQ(context, player->ModifiableContext());
    // Computed with the utility itself, so the test pins that the suggestion is passed on and
    // logged, not which number it is.
    const std::int32_t suggested = Tarnwick::Spades::BidSuggestionUtility::GetSuggestedBid(StrongHand());
    EXPECT_EQ(Read<std::int32_t>(context, "minimum"), 0);
    EXPECT_EQ(Read<std::int32_t>(context, "maximum"), 13);
    EXPECT_EQ(Read<std::int32_t>(context, "highCardsCount"), 4);
    EXPECT_EQ(Read<std::int32_t>(context, "suggestedBid"), suggested);
    EXPECT_EQ(Read<std::int32_t>(context, "round"), 2) << "the board's context is copied in";
    EXPECT_FALSE(world.debug
                     ->Find("log", "Suggested bid of [" + std::to_string(suggested) +
                                       "] ready to be forwarded to a bid popup!")
                     .empty());

    screen->Place();
    world.Frames(30);
    ASSERT_TRUE(bid.IsCompleted());
    EXPECT_EQ(bid.Result(), screen->GetCurrentBidValue());
    EXPECT_EQ(Read<std::int32_t>(context, "chosen"), bid.Result());
    EXPECT_FALSE(HumanPlayer::isAwaitingInput());
    EXPECT_TRUE(NoChosenErrors().empty());
    std::shared_ptr<ISpadesPlayer> kept;
    // A missing key and a null pointer both pass. The player holds this context, so a player
    // stored inside it would form a cycle of shared pointers that never frees either.
    EXPECT_FALSE(context->TryGetAs("player", kept) && kept) << "the bid context must not keep the player alive";
}

TEST_F(BidRequestTest, TheHotHandCountsAreReportedFromTheSecondBidOfAFreshContextOn) {
    // The onboarding route answers inside the call, so one frame completes each bid and no screen
    // has to be placed.
    ftue->introRound = true;
    ftue->answers = {4, 2};
    const ContextPtr& external = Tarnwick::Spades::GameController::externalContext();

    auto first = Ask(StrongHand());
    world.Frames(1);
    ASSERT_TRUE(first.IsCompleted());
    EXPECT_EQ(first.Result(), 4);
    EXPECT_TRUE(heard.Named("HotHandAnalyticEvent").empty());
    EXPECT_EQ(Read<std::int32_t>(external, HumanPlayer::HotHandCurrentKey), 7);
    // There is nothing to compare the first count with: 7 becomes the current value, no previous
    // one is stored and no event is posted. This needs an external context that holds no such keys
    // when the test starts.
    EXPECT_FALSE(external->Contains(HumanPlayer::HotHandPreviousKey));

    auto second = Ask(WeakHand());
    world.Frames(1);
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_EQ(second.Result(), 2);
    const auto events = heard.Named("HotHandAnalyticEvent");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].sender, static_cast<const void*>(player.get()));
    EXPECT_EQ(events[0].data, external);
    // The second bid moves the old current value, 7, to previous before it stores its own 3, and
    // then there is a pair to report. The other order would leave 3 in both.
    EXPECT_EQ(Read<std::int32_t>(external, HumanPlayer::HotHandPreviousKey), 7);
    EXPECT_EQ(Read<std::int32_t>(external, HumanPlayer::HotHandCurrentKey), 3);
    // The high card count is read from the player's bid context, unlike the Hot Hand counts, which
    // live in the external context and outlast one bid.
    EXPECT_EQ(Read<std::int32_t>(player->ModifiableContext(), "highCardsCount"), 1);
}

TEST_F(BidRequestTest, TheDailyDealsPopupComesFirstEvenInAnOnboardingRoundThenTheOnboardingScreen) {
    struct Case {
        const char* name;
        bool dailyDeal;
        bool tablePopup;  // the table hands the player its popup, or none
        bool introRound;
        bool declined;
        int expectedBid;  // -1: the bidding screen asks
        int expectedOnboardingOpenings;
    };
    const std::vector<Case> cases{
        {"the daily deal, in an onboarding round", true, true, true, false, 4, 0},
        {"the daily deal without a popup of the table's", true, false, true, false, 4, 0},
        {"the onboarding round", false, false, true, false, 3, 1},
        {"an onboarding round the player declined", false, false, true, true, -1, 0},
        {"a regular round", false, false, false, false, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder is shared by all rows; without clearing it, the second daily-deal row would
        // count two BiddingScreenOpened posts where one is expected.
        heard.posts.clear();
        dailyDeal->active = c.dailyDeal;
        ftue->introRound = c.introRound;
        ftue->declined = c.declined;
        ftue->openings = 0;
        // Assigning replaces the queue, which matters because rows that never open the onboarding
        // screen leave their 3 unused.
        ftue->answers = {3};
        MakePlayer(c.tablePopup ? std::make_shared<Tarnwick::InstantDailyDealPopup>() : nullptr);

        auto bid = Ask(StrongHand());
        world.Frames(20);
        EXPECT_EQ(ftue->openings, c.expectedOnboardingOpenings);
        if (c.expectedBid < 0) {
            EXPECT_TRUE(screen->IsOpen());
            // The bid is placed even though its value is of no interest here: the screen is shared
            // by the rows, and a waiting request would run on into the next one.
            screen->Place();
            world.Frames(30);
            ASSERT_TRUE(bid.IsCompleted());
            continue;
        }
        EXPECT_FALSE(screen->IsOpen());
        ASSERT_TRUE(bid.IsCompleted());
        EXPECT_EQ(bid.Result(), c.expectedBid);
        if (!c.dailyDeal) continue;
        const ContextPtr& context = player->ModifiableContext();
        EXPECT_EQ(Read<std::int32_t>(context, "bidTarget"), 5);
        EXPECT_EQ(Read<std::int32_t>(context, "trueBidValue"), 4);
        EXPECT_EQ(Read<std::shared_ptr<Tarnwick::DailyDealGameData>>(context, "dailyDealGameData"),
                  dailyDeal->record);
        // The opening is announced once for the daily deal too, although the bidding screen itself
        // stayed closed.
        EXPECT_EQ(heard.Named("BiddingScreenOpened").size(), 1u);
    }
}

TEST_F(BidRequestTest, AForfeitAnswersAWaitingBidWithOneAndTheNextBidStartsClean) {
    auto bid = Ask(StrongHand());
    world.Frames(20);
    Tarnwick::NotificationManager::Post(nullptr, HumanPlayer::ForfeitNotification);
    world.Frames(1);
    ASSERT_TRUE(bid.IsCompleted());
    // The forfeit's answer is a fixed 1, whatever the hand suggests, and it needs a frame to come
    // back.
    EXPECT_EQ(bid.Result(), 1);
    EXPECT_FALSE(HumanPlayer::isAwaitingInput());

    // The screen still showed the first request: the next opening ends it, unanswered, and that is no
    // reason to open it again.
    auto next = Ask(WeakHand());
    world.Frames(20);
    // Still waiting means that the forfeit above was used up by the first request. Had it
    // lingered, this bid would already have ended with 1.
    EXPECT_FALSE(next.IsCompleted());
    EXPECT_TRUE(NoChosenErrors().empty());
    screen->Place();
    world.Frames(30);
    ASSERT_TRUE(next.IsCompleted());
    EXPECT_EQ(next.Result(), screen->GetCurrentBidValue());
}

// An answer (here a forfeit) lets the request return a frame later. The table that goes within that
// frame takes the request with it: the board's coroutine above it is never resumed into a table that is
// gone.
Runtime::Task<> ForfeitThenLeaveInOneFrame(std::shared_ptr<HumanPlayer> player, Runtime::Task<std::int32_t>* bid,
                                           bool* answeredAtOnce) {
    // Waiting for a frame first puts the rest of this coroutine inside the loop's own run. The
    // forfeit and the leaving then happen in one go, and no frame can deliver the answer between
    // them.
    auto frame = Runtime::NextFrame();
    co_await frame;
    Tarnwick::NotificationManager::Post(nullptr, HumanPlayer::ForfeitNotification);
    *answeredAtOnce = bid->IsCompleted();
    player->LeaveTable();
}

// The board's side of a bid: it goes on only when the bid returns.
Runtime::Task<> BoardAwaiting(Runtime::Task<std::int32_t> bid, bool* resumed) {
    // The task is a copy that shares its outcome with the test's. The flag is set past this await,
    // so it stays false for as long as the bid does not resume its waiter.
    co_await bid;
    *resumed = true;
}

TEST_F(BidRequestTest, AnAnswerWaitingOutItsFrameNeverResumesOnceThePlayerLeavesTheTable) {
    auto bid = Ask(StrongHand());
    bool boardResumed = false;
    auto board = BoardAwaiting(bid, &boardResumed);
    world.Frames(20);
    // Starts out true so that the assertion below also fails if the coroutine never reached the
    // line that sets it.
    bool answeredAtOnce = true;
    auto leaving = ForfeitThenLeaveInOneFrame(player, &bid, &answeredAtOnce);
    // One frame starts the coroutine and one more would deliver the answer; the rest leave room
    // for a late resumption to show itself.
    world.Frames(4);
    ASSERT_TRUE(leaving.IsCompleted());
    ASSERT_FALSE(answeredAtOnce) << "the answer is returned on the next frame";
    EXPECT_FALSE(boardResumed);
    // Asks about success and not mere completion, so a task that ended as cancelled is accepted
    // too. What may not happen is that it delivers a bid.
    EXPECT_FALSE(bid.IsCompletedSuccessfully());
    EXPECT_FALSE(HumanPlayer::isAwaitingInput());
}

TEST_F(BidRequestTest, ABiddingScreenClosedWithoutABidIsLoggedAndShownAgain) {
    auto bid = Ask(StrongHand());
    world.Frames(20);
    auto closing = screen->Close();
    world.Frames(1);
    // This expects one error whose category is empty, which is not the same as an empty list.
    EXPECT_EQ(NoChosenErrors(), std::vector<std::string>{""});
    const auto errors = world.debug->Errors();
    ASSERT_FALSE(errors.empty());
    // The error carries the content of the bid context. The count of 4 belongs to the strong hand,
    // so it shows that the context of this request was logged.
    EXPECT_NE(errors.back().text.find("\"highCardsCount\": 4"), std::string::npos) << errors.back().text;
    world.Frames(20);
    ASSERT_TRUE(screen->IsOpen()) << "opened again on the next frame";
    EXPECT_FALSE(bid.IsCompleted());

    screen->Place();
    world.Frames(30);
    ASSERT_TRUE(bid.IsCompleted());
    EXPECT_EQ(bid.Result(), screen->GetCurrentBidValue());
    // Still the single error from the closing: the bid placed afterwards adds none.
    EXPECT_EQ(NoChosenErrors().size(), 1u);
}

TEST_F(BidRequestTest, ThePopupsClosedWithoutABidAreShownAgainAndOnlyTheDailyDealsIsLogged) {
    struct Case {
        const char* name;
        bool dailyDeal;
        std::vector<std::string> expectedErrorCategories;
    };
    for (const Case& c : {Case{"the daily deal's popup", true, {"DailyDealService"}},
                          Case{"the onboarding screen", false, {}}}) {
        SCOPED_TRACE(c.name);
        world.debug->Clear();
        dailyDeal->active = c.dailyDeal;
        // Exactly one of the two routes is open in each pass. Both fakes get the same script, so
        // the expected bid is 6 either way and only the log differs.
        ftue->introRound = !c.dailyDeal;
        ftue->openings = 0;
        ftue->answers = {std::nullopt, 6};
        auto popup = std::make_shared<ScriptedDailyDealPopup>();
        popup->answers = {std::nullopt, 6};
        MakePlayer(popup);

        auto bid = Ask(StrongHand());
        // The first opening has already run inside Ask and given no answer. The request must not
        // finish on that; it asks again on a later frame and then gets the 6.
        EXPECT_FALSE(bid.IsCompleted());
        world.Frames(2);
        ASSERT_TRUE(bid.IsCompleted());
        EXPECT_EQ(bid.Result(), 6);
        EXPECT_EQ(c.dailyDeal ? popup->openings : ftue->openings, 2);
        EXPECT_EQ(NoChosenErrors(), c.expectedErrorCategories);
    }
}

TEST_F(BidRequestTest, BothBlindNilAnswersTurnTheHandFaceUp) {
    for (const bool blind : {true, false}) {
        SCOPED_TRACE(blind ? "blind nil" : "no");
        // The first pass leaves the hand face up, so the second has to turn it back. Cards that
        // are already face down are left alone.
        for (const auto& view : fan->cards)
            if (view->Card().CurrentState() == CardState::FaceUp) view->Flip(false, 0);
        auto answer = player->PromptBlindRound();
        world.Frames(40);
        auto* dialog = world.Find<GenericDialogPopup>(GenericDialogPopup::PopupName);
        ASSERT_NE(dialog, nullptr);
        // The pointer is copied, so the context stays readable whatever the dialog does with its
        // own.
        const ContextPtr shown = dialog->CurrentContext();
        EXPECT_EQ(Read<std::string>(shown, GenericDialogPopup::TitleLocKeyKey), "BlindNil_Title");
        EXPECT_EQ(Read<std::string>(shown, GenericDialogPopup::DescriptionLocKeyKey), "BlindNil_Prompt");
        EXPECT_EQ(Read<std::string>(shown, GenericDialogPopup::IconNameKey), "textOnly");
        auto buttons = DialogTests::DialogWorld::Buttons(*dialog);
        ASSERT_EQ(buttons.size(), 2u);
        EXPECT_FALSE(answer.IsCompleted());
        for (const auto& view : fan->cards) EXPECT_EQ(view->Card().CurrentState(), CardState::FaceDown);

        // The first button accepts the blind nil and the second declines it, so the index follows
        // from the answer wanted.
        buttons[blind ? 0 : 1]->Button->Click();
        world.Frames(60);
        ASSERT_TRUE(answer.IsCompleted());
        EXPECT_EQ(answer.Result(), blind);
        for (const auto& view : fan->cards) EXPECT_EQ(view->Card().CurrentState(), CardState::FaceUp);
    }
}

// The first game's scripted bid: the bidding screen with a pointer manager that records its lifts.
class ScriptedBidTest : public BidRequestTest {
protected:
    ScriptedBidTest() {
        // The base constructor has already made the player when these services are added. The
        // scripted step can therefore work only if the player looks them up later, when it bids.
        rails->bid = 3;
        world.services->AddService<Tarnwick::Spades::IOnTheRailsManager>(rails);
        world.services->AddService<Tarnwick::Spades::IUIPointerManager>(pointers);
    }
    // Nothing of the step is left: no pointer, no dim count, no lift.
    void ExpectNoStepLeft() {
        EXPECT_EQ(player->ScriptedPointer(), nullptr);
        EXPECT_EQ(pointers->PointersSpawned(), 0);
        EXPECT_FALSE(pointers->overlayShown);
        // Sorted copies are compared, so the order of putting back does not matter but the number
        // does: a control lifted twice and put back once still fails.
        std::vector<std::string> lifted = pointers->lifted, putBack = pointers->putBack;
        std::sort(lifted.begin(), lifted.end());
        std::sort(putBack.begin(), putBack.end());
        EXPECT_EQ(lifted, putBack);
    }

    std::shared_ptr<FakeRails> rails = std::make_shared<FakeRails>();
    std::shared_ptr<Tarnwick::Spades::Testing::FakeUIPointerManager> pointers =
        std::make_shared<Tarnwick::Spades::Testing::FakeUIPointerManager>();
};

TEST_F(ScriptedBidTest, TheHandPointsAtTheScriptedBidsControlUntilTheBidIsPlaced) {
    auto bid = Ask(StrongHand());
    world.Frames(30);
    ASSERT_TRUE(screen->IsOpen());
    ASSERT_NE(player->ScriptedPointer(), nullptr);
    EXPECT_EQ(pointers->PointersSpawned(), 1);
    EXPECT_TRUE(pointers->overlayShown);
    EXPECT_EQ(screen->GetCurrentBidValue(), 3) << "the screen stands on the scripted bid";
    ASSERT_EQ(pointers->lifted.size(), 1u);
    // The fake records names, so the name is looked up below the screen to show that the lifted
    // control belongs to it and not to another part of the table.
    Runtime::GameObject* control = screen->GetGameObject().FindInChildren(pointers->lifted.front());
    ASSERT_NE(control, nullptr) << "the lifted control is the screen's";

    screen->Place();
    world.Frames(30);
    ASSERT_TRUE(bid.IsCompleted());
    EXPECT_EQ(bid.Result(), 3);
    ExpectNoStepLeft();
    EXPECT_EQ(pointers->putBack, pointers->lifted);
}

// Ended while the screen is still coming in: a forfeit answers the bid and no pointer ever shows; a
// screen closed then is shown again, and only that new opening is pointed at (one pointer, one lift).
TEST_F(ScriptedBidTest, EndedWhileTheScreenOpensTheOpeningLeavesNoPointer) {
    for (const bool forfeit : {true, false}) {
        // The fake's content is replaced, not the pointer to it. The registered service is this
        // same object, and a new one would never be told of any lift.
        SCOPED_TRACE(forfeit ? "forfeit" : "screen closed");
        *pointers = Tarnwick::Spades::Testing::FakeUIPointerManager();
        auto bid = Ask(StrongHand());
        world.Frames(1);
        // Guards the point of the test: if the pointer were already there, what follows would no
        // longer happen during the opening.
        ASSERT_EQ(player->ScriptedPointer(), nullptr) << "still opening";
        if (forfeit) {
            Tarnwick::NotificationManager::Post(nullptr, HumanPlayer::ForfeitNotification);
        } else {
            screen->Close().Forget();
        }
        world.Frames(40);
        if (forfeit) {
            ASSERT_TRUE(bid.IsCompleted()) << "a forfeit during the opening answers the bid";
            EXPECT_EQ(bid.Result(), 1);
            EXPECT_FALSE(HumanPlayer::isAwaitingInput());
            EXPECT_EQ(pointers->spawned, 0);
        } else {
            ASSERT_TRUE(screen->IsOpen()) << "shown again";
            EXPECT_EQ(pointers->spawned, 1);
            EXPECT_EQ(pointers->PointersSpawned(), 1);
            EXPECT_EQ(pointers->lifted.size(), 1u);
            // The reopened request has to be ended as well, since nobody places a bid in this
            // pass.
            Tarnwick::NotificationManager::Post(nullptr, HumanPlayer::ForfeitNotification);
            world.Frames(2);
            ASSERT_TRUE(bid.IsCompleted());
        }
        ExpectNoStepLeft();
        // A forfeit answers the request but leaves the screen up, so it is closed here and given
        // frames to go before the next pass.
        screen->Close().Forget();
        world.Frames(30);
    }
}

// The table goes while the screen is still opening (a forfeit, then the player let go): nothing of the
// request wakes up afterwards, and a later forfeit finds no one listening.
TEST_F(ScriptedBidTest, APlayerLetGoWhileTheScreenOpensNeverResumes) {
    auto bid = Ask(StrongHand());
    world.Frames(1);
    Tarnwick::NotificationManager::Post(nullptr, HumanPlayer::ForfeitNotification);
    player->LeaveTable();
    // Drops the fixture's own reference; the task in bid is still held, so what is tested is that
    // it stays asleep and not that it was destroyed.
    player.reset();
    // Well past the 30 frames after which the pointer shows in a normal opening, so a step that
    // had survived would have spawned one by now.
    world.Frames(40);
    Tarnwick::NotificationManager::Post(nullptr, HumanPlayer::ForfeitNotification);
    world.Frames(2);
    EXPECT_EQ(pointers->spawned, 0);
    EXPECT_EQ(pointers->PointersSpawned(), 0);
}

}  // namespace
}  // namespace HumanPlayerTests
