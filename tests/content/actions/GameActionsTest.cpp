/*
 * Runs the game's own actions by name through the real action library and checks what they change:
 * saved games, decks, objective events, statistics, bids, the card lock and the external context.
 * The fixture installs a controller as the running game, with a recording board and fake services,
 * and collects the posted notifications. Run starts the plain form of an action and Await the
 * awaitable one. Much of the state is static, so the fixture sets it before a test and clears it
 * afterwards. Failures of an action show up as logged errors.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/SpadesActionLibrary.h"
#include "engine/board/SpadesGameBoard.h"
#include "engine/board/BoardTestSupport.h"
#include "engine/cards/CardValue.h"
#include "engine/decks/DeckCustom.h"
#include "engine/savedgames/SavedGamesTestSupport.h"
#include "meta/league/LeagueTestSupport.h"
#include "rules/data/CustomDeckData.h"
#include "rules/objectives/ActionTestSupport.h"
#include "table/CardSelectController.h"
#include "table/GameController.h"
#include "table/IAnnouncementManager.h"
#include "table/IHumanPlayer.h"
#include "table/IUIHelper.h"

namespace {

using Tarnwick::Context;
using Tarnwick::ContextArray;
using Tarnwick::ContextPtr;
using Tarnwick::MakeContext;
using Tarnwick::NotificationManager;
using Tarnwick::NotificationPtr;
using Tarnwick::Value;
using namespace Tarnwick::Spades;
using TestSupport::RecordingDebug;

// A missing key or a null context is recorded as a failure, and the default value of T is returned
// so that the test can go on.
template <class T>
T Read(const ContextPtr& context, std::string_view key) {
    T value{};
    EXPECT_TRUE(context && context->TryGetAs(key, value)) << key;
    return value;
}

// Writes down the decks it is handed for the next round.
class RecordingBoard final : public SpadesGameBoard {
public:
    using SpadesGameBoard::SpadesGameBoard;
    std::vector<std::shared_ptr<IDeck>> nextRoundDecks;
    void SetNextRoundCustomDeck(std::shared_ptr<IDeck> oneShotDeck) override {
        // The pointer is copied into the list before it is moved to the base class; the other way
        // round the list would hold null.
        nextRoundDecks.push_back(oneShotDeck);
        SpadesGameBoard::SetNextRoundCustomDeck(std::move(oneShotDeck));
    }
};

// A running game, as the table would have it, with a fresh saved-game store, the game's services and
// a recorder of the bus. The external context and the process-wide flags are put back afterwards.
class GameActionsTest : public ::testing::Test, public SavedGamesTest::SavedGamesFixture {
protected:
    GameActionsTest() {
        // The saved-game store is initialised first, as the tests save and load through it.
        Await(GameController::saveLoad()->Initialize());
        services.container->AddService<Tarnwick::IGameData>(gameData);
        services.container->AddService<Tarnwick::IStatistics>(statistics);
        services.container->AddService<Tarnwick::IObjectiveSystem>(objectives);
        // The library is created over the container once the fakes are registered there.
        library = std::make_unique<Tarnwick::SpadesActionLibrary>(services.container);

        board = std::make_shared<RecordingBoard>(table.Players(), SavedGamesTest::SampleFrame());
        controller.currentGameBoard = board;
        // The controller gets its config from the board, so the two start out equal, but a change
        // to one does not by itself reach the other.
        controller.currentConfig = board->Config();
        controller.playerNameBySeat = {"You", "Bot1", "Bot2", "Bot3"};
        controller.gameGuid = "running";
        // The static instance points at a member of this fixture, so the destructor takes it back
        // before the controller goes.
        GameController::SetInstance(&controller);
        NotificationManager::AddObserver([this](const NotificationPtr& n) { posts.push_back(n); });
    }
    ~GameActionsTest() override {
        GameController::SetInstance(nullptr);
        GameController::externalContext()->Clear();
        // The deck name and the queued flag are static, so a value left by one test would be seen
        // by the next.
        GameController::nextCustomDeckName().clear();
        IHumanPlayer::isSuperSpadeQueued = false;
        IUIHelper::SetInstance(nullptr);
        IAnnouncementManager::SetInstance(nullptr);
    }

    void Run(const char* action, std::int64_t value = 0, const std::string& content = {},
             ContextPtr context = nullptr) {
        library->Execute(action, value, content, context);
    }
    // Declaring Await here hides the fixture's own overload, which the constructor needs for
    // tasks; the using-declaration below brings it back.
    Runtime::Task<> Await(const char* action, std::int64_t value = 0, const std::string& content = {},
                          ContextPtr context = nullptr) {
        return library->ExecuteAwaitable(action, value, content, std::move(context));
    }
    using SavedGamesFixture::Await;

    // Stores a game whose id tells it apart.
    void Store(const std::string& key, const std::string& guid) {
        // The player name "Old" and the times 1.0 and 2.0 differ from the running game, which lets
        // a test tell a moved save from a new one.
        GameController::saveLoad()->Save(SavedGamesTest::SampleFrame(), {"Old"}, key, guid, 1.0f, 2.0f, {});
    }
    // Reduces the store to key and guid, so that one comparison covers which keys exist and which
    // game each holds.
    std::map<std::string, std::string> StoredGuids() const {
        std::map<std::string, std::string> guids;
        for (const auto& [name, game] : GameController::saveLoad()->savedGameByName()) guids[name] = game.guid;
        return guids;
    }
    std::vector<std::string> Posted() const {
        std::vector<std::string> names;
        for (const auto& post : posts) names.push_back(post->name);
        return names;
    }
    std::vector<std::string> Errors() const { return debug->Texts(RecordingDebug::Level::Error); }

    std::shared_ptr<LeagueTests::FakeGameData> gameData = std::make_shared<LeagueTests::FakeGameData>();
    std::shared_ptr<BoardTest::FakeStatistics> statistics = std::make_shared<BoardTest::FakeStatistics>();
    std::shared_ptr<ActionTests::RecordingObjectiveSystem> objectives =
        std::make_shared<ActionTests::RecordingObjectiveSystem>();
    std::unique_ptr<Tarnwick::SpadesActionLibrary> library;
    BoardTest::Table table = BoardTest::Table::Standard();
    std::shared_ptr<RecordingBoard> board;
    GameController controller;
    std::vector<NotificationPtr> posts;
};

// ---- saves ----

TEST_F(GameActionsTest, SaveGameShiftsTheSavesAlongItsKeys) {
    // The keys in content are walked from left to right; before and after map each key to the guid
    // stored there.
    struct Case {
        const char* content;
        std::map<std::string, std::string> before;
        std::map<std::string, std::string> after;
    };
    // With a, b and c holding A, B and C, the running game goes into a, A moves to b, B moves to
    // c, and C drops out. With only b filled, a and b both receive the running game, and c
    // receives the B that b gave up.
    const std::vector<Case> cases{
        {"a", {}, {{"a", "running"}}},
        {"a", {{"a", "A"}}, {{"a", "running"}}},
        // Until a key that held a game is met, every key receives the running game.
        {"a;b", {}, {{"a", "running"}, {"b", "running"}}},
        {"a;b", {{"a", "A"}}, {{"a", "running"}, {"b", "A"}}},
        {"a;b;c", {{"a", "A"}, {"b", "B"}, {"c", "C"}}, {{"a", "running"}, {"b", "A"}, {"c", "B"}}},
        // A key that held nothing leaves the carried game as it was.
        {"a;b;c", {{"a", "A"}, {"c", "C"}}, {{"a", "running"}, {"b", "A"}, {"c", "A"}}},
        {"a;b;c", {{"b", "B"}}, {{"a", "running"}, {"b", "running"}, {"c", "B"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.content) + " over " + std::to_string(c.before.size()) + " saves");
        // The store is emptied per case, since a save left over from the case before would be
        // shifted along too.
        GameController::saveLoad()->DestroyAllSaves();
        for (const auto& [key, guid] : c.before) Store(key, guid);
        Run("SaveGame", 0, c.content);
        EXPECT_EQ(StoredGuids(), c.after);
    }
    // The moved game is the whole record, not only its id.
    Tarnwick::Spades::SavedGame moved;
    // This reads what the last case left behind: c holds the game that was stored under b. A case
    // added at the end would change what is checked here.
    ASSERT_TRUE(GameController::saveLoad()->TryLoad("c", moved));
    EXPECT_EQ(moved.playerNames, std::vector<std::string>{"Old"});
    EXPECT_EQ(moved.realGameTime, 2.0f);
    Tarnwick::Spades::SavedGame running;
    ASSERT_TRUE(GameController::saveLoad()->TryLoad("a", running));
    EXPECT_EQ(running.playerNames, controller.playerNameBySeat);
    // The new save takes its names from the controller and its frame from the board.
    EXPECT_EQ(running.savedFrame, board->GetCurrentSavedFrame());
}

TEST_F(GameActionsTest, GameActionsWithoutARunningGameLogAndChangeNothing) {
    GameController::SetInstance(nullptr);
    Run("SaveGame", 0, "a;b");
    Run("EnableBlindNilBidding", 1);
    EXPECT_TRUE(StoredGuids().empty());
    // One error per action: neither one stops at the other's failure, and no save is written under
    // a or b.
    ASSERT_EQ(Errors().size(), 2u);
    EXPECT_NE(Errors()[0].find("needs a running game"), std::string::npos) << Errors()[0];
}

// ---- decks ----

TEST_F(GameActionsTest, CustomDecksAreChosenByRowName) {
    // Only the name is remembered at this point. No row called FirstGame exists, and still no
    // error is logged, as the check further down confirms.
    Run("PrepareCustomDeck", 0, "FirstGame");
    EXPECT_EQ(GameController::nextCustomDeckName(), "FirstGame");

    Tarnwick::CustomDeckData row;
    row.name = "Scripted";
    row.cardByDealBySeatByRound[0][0] = {Card(14, Suit::Spade)};
    gameData->Add(row);
    auto run = Await("SetNextRoundCustomDeck", 0, "Scripted");
    EXPECT_TRUE(run.IsCompletedSuccessfully());
    EXPECT_TRUE(Errors().empty());
    ASSERT_EQ(board->nextRoundDecks.size(), 1u);
    // The board receives decks through the interface, so the cast proves that a custom deck was
    // made before its row is read.
    auto* deck = dynamic_cast<DeckCustom*>(board->nextRoundDecks[0].get());
    ASSERT_NE(deck, nullptr);
    EXPECT_EQ(deck->Data().name, "Scripted");

    Run("SetNextRoundCustomDeck", 0, "Unknown");
    EXPECT_EQ(Errors(), std::vector<std::string>{"SetNextRoundCustomDeck asked to make a custom deck from [Unknown] "
                                                 "but no Custom Deck has been defined with that name!"});
    EXPECT_EQ(debug->Errors()[0].category, "Actions");
    // The count is still 1, so the unknown name did not hand the board an empty deck.
    EXPECT_EQ(board->nextRoundDecks.size(), 1u);
}

// ---- score events ----

TEST_F(GameActionsTest, ScoreContextPlayerEventRaisesOneEventPerSeat) {
    auto bySeat = std::make_shared<ContextArray>();
    // Each seat has a context of its own, so the comparison below also shows that the events come
    // in seat order with the right context.
    for (int seat = 0; seat < 4; ++seat) bySeat->push_back(MakeContext({{"seat", seat}}));
    auto context = MakeContext({{"scoreContextBySeat", Value(bySeat)}});

    Run("ScoreContextPlayerEvent", 0, "SeatScored", context);
    ASSERT_EQ(objectives->Named("SeatScored").size(), 4u);
    for (int seat = 0; seat < 4; ++seat) EXPECT_EQ(objectives->events[seat].context, (*bySeat)[seat]);

    // Awaited, each seat's awaitable event is awaited before the next seat's events.
    objectives->events.clear();
    auto run = Await("ScoreContextPlayerEvent", 0, "SeatScored", context);
    // Seat 0 has raised its plain event and then its awaitable one, and the action now waits on
    // the latter, so seats 1 to 3 have raised nothing.
    ASSERT_EQ(objectives->events.size(), 2u);
    EXPECT_FALSE(objectives->events[0].awaitable);
    EXPECT_TRUE(objectives->events[1].awaitable);
    EXPECT_FALSE(run.IsCompleted());
    objectives->release.SetResult();
    EXPECT_TRUE(run.IsCompletedSuccessfully());
    // Four seats with two events each make 8. The release stays set once given, so the later seats
    // do not wait again.
    EXPECT_EQ(objectives->events.size(), 8u);
}

TEST_F(GameActionsTest, ScoreContextPlayerEventNeedsTheScoreContexts) {
    auto none = std::make_shared<ContextArray>();
    Run("ScoreContextPlayerEvent", 0, "SeatScored", MakeContext({{"scoreContextBySeat", Value(none)}}));
    EXPECT_TRUE(objectives->events.empty());
    EXPECT_TRUE(Errors().empty()) << "an empty array is no error";

    // Here the key is absent altogether, which is an error, while the empty array above simply has
    // no seats to go through.
    Run("ScoreContextPlayerEvent", 0, "SeatScored", MakeContext());
    EXPECT_EQ(Errors(), std::vector<std::string>{"Action ScoreContextPlayerEvent[content:SeatScored] triggered in a "
                                                 "context with a missing scoreContextBySeat, will not trigger event"});
    EXPECT_EQ(debug->Errors()[0].category, "");
}

// ---- trick records ----

TEST_F(GameActionsTest, TrickRecordsFollowTheRoundsTricks) {
    auto trick = [this](std::int32_t winner, Card card) {
        // The player is stored as a pointer to the ISpadesPlayer interface, not to the table's
        // concrete type, because a stored value is read back by its type.
        return MakeContext({{"player", Value(std::static_pointer_cast<ISpadesPlayer>(table.players[winner]))},
                            {"card", CardValue(card)}});
    };
    Run("TrickWon", 0, "", trick(2, Card(13, Suit::Heart)));
    Run("TrickWon", 0, "", trick(0, Card(14, Suit::Spade)));
    Run("TrickWon", 0, "", trick(0, Card(10, Suit::Heart)));
    Run("TrickTrumped", 0, "", MakeContext({{"card", CardValue(Card(2, Suit::Spade))}}));
    Run("TrickTrumped", 0, "", MakeContext({{"card", CardValue(Card(12, Suit::Diamond))}}));
    // The winners are seats 2, 0 and 0, which gives L,W,W. The card list keeps only the tricks won
    // by seat 0, so the king of hearts is left out and the rest reads AS,10H.
    EXPECT_EQ(store->GetString("PlayerTricksWonRoundResult"), "L,W,W");
    EXPECT_EQ(store->GetString("PlayerTricksWonRoundCards"), "AS,10H");
    EXPECT_EQ(store->GetString("PlayerTricksTrumpedRoundCards"), "2S,QD");
    EXPECT_TRUE(Errors().empty());

    // The player is missing here and the card in the next call; both are logged, and the result
    // string stays as it was.
    Run("TrickWon", 0, "", MakeContext({{"card", CardValue(Card(3, Suit::Club))}}));
    Run("TrickTrumped", 0, "", MakeContext({{"player", 1}}));
    ASSERT_EQ(Errors().size(), 2u);
    // rfind with position 0 tests for a prefix, so the printed context after the brace may vary.
    EXPECT_EQ(Errors()[0].rfind("Could not find keys: 'player' and 'card' in context: {", 0), 0u) << Errors()[0];
    EXPECT_EQ(Errors()[1].rfind("Could not find key: card in data: {", 0), 0u) << Errors()[1];
    EXPECT_EQ(store->GetString("PlayerTricksWonRoundResult"), "L,W,W");
}

// ---- bids ----

class FixedTeams final : public IUIHelper {
public:
    TeamData playerTeamData() const override { return {4, 6, 0}; }
};

TEST_F(GameActionsTest, ChangePlayerBidAsksForTheTeamsTricksAsItsBid) {
    IUIHelper::SetInstance(std::make_shared<FixedTeams>());
    // The 9 is there to be passed over: the new bid must come out as 6, the second number of the
    // team data, and not as this trick count.
    GameController::externalContext()->Set("trickCount", 9);
    Run("ChangePlayerBid");
    ASSERT_EQ(Posted(), (std::vector<std::string>{"ChangeBid", "ChangeBidButtonHide", "UpdateScoreWidget"}));
    EXPECT_EQ(Read<std::int32_t>(posts[0]->data, "newBid"), 6);
    // The hide notification carries the external context itself, while the score update goes out
    // with neither sender nor data.
    EXPECT_EQ(posts[1]->data, GameController::externalContext());
    EXPECT_EQ(posts[2]->sender, nullptr);
    EXPECT_EQ(posts[2]->data, nullptr);

    // Clearing the record lets the next check count from index 0 again.
    posts.clear();
    Run("ShowChangeBidWidget");
    ASSERT_EQ(Posted(), std::vector<std::string>{"ChangeBidButtonShow"});
    EXPECT_TRUE(Read<bool>(posts[0]->data, "powerUpAdMode"));
}

TEST_F(GameActionsTest, SetMaxBidThisGamePlayerKeepsTheHighestBid) {
    Run("SetMaxBidThisGamePlayer", 0, "", MakeContext());
    EXPECT_TRUE(statistics->values.empty()) << "no bid, no statistic";
    EXPECT_TRUE(posts.empty());
    // The statistic is kept between the steps: 5 sets it, 3 is lower and leaves 5, and 7 raises
    // it.
    for (const auto& [bid, highest] : std::vector<std::pair<std::int32_t, std::int64_t>>{{5, 5}, {3, 5}, {7, 7}}) {
        Run("SetMaxBidThisGamePlayer", 0, "", MakeContext({{"bid", bid}}));
        EXPECT_EQ(statistics->values["maxBidThisGamePlayer"], highest) << bid;
    }
}

TEST_F(GameActionsTest, EnableBlindNilBiddingFollowsIsActiveBeforeTheNumber) {
    const std::int32_t nilScore = controller.currentConfig.NilBidScore();
    // If the nil score were 0, the on and off results below would be the same and the test would
    // prove nothing.
    ASSERT_GT(nilScore, 0);
    struct Case {
        std::int64_t value;
        ContextPtr context;
        bool on;
    };
    // An isActive entry decides alone: -3 with true switches on and 5 with false switches off.
    // Without it the number decides, so 1 and 2 switch on and 0 switches off, with or without a
    // context.
    const std::vector<Case> cases{
        {1, nullptr, true},
        {0, MakeContext(), false},
        {1, MakeContext(), true},
        {2, MakeContext({{"bid", 4}}), true},
        {-3, MakeContext({{"isActive", true}}), true},
        {5, MakeContext({{"isActive", false}}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Run("EnableBlindNilBidding", c.value, "", c.context);
        EXPECT_EQ(controller.currentConfig.NilBidBlindBonus(), c.on ? nilScore : 0);
        EXPECT_EQ(board->Config().NilBidBlindBonus(), c.on ? nilScore : 0) << "the board plays by its own copy";
    }
    // The last case left the bonus at 0, so the nil score found afterwards must come from the
    // awaited call.
    auto awaited = Await("EnableBlindNilBidding", 1, "", MakeContext());
    EXPECT_TRUE(awaited.IsCompletedSuccessfully());
    EXPECT_EQ(board->Config().NilBidBlindBonus(), nilScore);
}

TEST_F(GameActionsTest, QueueSuperSpadesAttemptQueuesTheHumansNextPlay) {
    Run("QueueSuperSpadesAttempt");
    EXPECT_TRUE(IHumanPlayer::isSuperSpadeQueued);
}

class RecordingAnnouncements final : public IAnnouncementManager {
public:
    struct Call {
        std::string name;
        std::int32_t index;
        std::int32_t playerIndex;
        AnnouncementStyle style;
        ContextPtr context;
    };
    std::vector<Call> calls;
    // Stays unset until the test sets it, which keeps the announcement playing for as long as
    // needed.
    Runtime::TaskCompletionSource<> played;

    Runtime::Task<> PlayAnnouncement(std::string name, std::int32_t index, std::int32_t playerIndex,
                                     AnnouncementStyle style, ContextPtr context) override {
        calls.push_back({std::move(name), index, playerIndex, style, std::move(context)});
        return played.GetTask();
    }
};

TEST_F(GameActionsTest, ShowChangeBidAnimationAwaitsTheSkippableBidMetAnnouncement) {
    auto announcements = std::make_shared<RecordingAnnouncements>();
    IAnnouncementManager::SetInstance(announcements);
    auto context = MakeContext({{"player", 0}});
    auto run = Await("ShowChangeBidAnimation", 0, "", context);
    ASSERT_EQ(announcements->calls.size(), 1u);
    EXPECT_EQ(announcements->calls[0].name, "Announcement.BidMet");
    EXPECT_EQ(announcements->calls[0].index, 0);
    // The context names player 0, yet the index handed over is -1; the player reaches the
    // announcement only through the context.
    EXPECT_EQ(announcements->calls[0].playerIndex, -1);
    EXPECT_EQ(announcements->calls[0].style, AnnouncementStyle::TapToSkip);
    EXPECT_EQ(announcements->calls[0].context, context);
    // The action must not finish before the announcement does, so it is checked once on either
    // side of the release.
    EXPECT_FALSE(run.IsCompleted());
    announcements->played.SetResult();
    EXPECT_TRUE(run.IsCompletedSuccessfully());
}

// ---- the card-play lock and the external context ----

TEST_F(GameActionsTest, TutorialLockHoldsCardPlayUntilReleased) {
    // The lock is reached through static calls, so the test first makes sure that no lock is left
    // from elsewhere. Two locks and one unlock leave one in place; the second unlock also leaves
    // the state clear for later tests.
    ASSERT_TRUE(CardSelectController::CanPlay());
    Run("LockPlayerCardsTutorial");
    Run("LockPlayerCardsTutorial");
    Run("UnlockPlayerCardsTutorial");
    EXPECT_FALSE(CardSelectController::CanPlay()) << "each lock is released on its own";
    Run("UnlockPlayerCardsTutorial");
    EXPECT_TRUE(CardSelectController::CanPlay());
}

TEST_F(GameActionsTest, ExternalContextFactsAreSetAndRemoved) {
    const ContextPtr& external = GameController::externalContext();
    // A negative number removes the fact, and doing so for a key that was never set is harmless.
    Run("SetExternalContextBool", -1, "absent");
    EXPECT_FALSE(external->Contains("absent"));
    Run("SetExternalContextBool", 0, "flag");
    EXPECT_FALSE(Read<bool>(external, "flag")) << "0 stores false, it does not remove";
    Run("SetExternalContextBool", 2, "flag");
    EXPECT_TRUE(Read<bool>(external, "flag"));
    auto awaited = Await("SetExternalContextBool", -1, "flag");
    EXPECT_TRUE(awaited.IsCompletedSuccessfully());
    EXPECT_FALSE(external->Contains("flag"));

    // 4294967297 is 2 to the power of 32 plus 1, so keeping the low 32 bits leaves 1.
    Run("SetExternalContextInt", 4294967297LL, "count");
    EXPECT_EQ(Read<std::int32_t>(external, "count"), 1);
    // For the integer form a negative number is an ordinary value and is stored, unlike the bool
    // form, where it removes the key.
    auto awaitedInt = Await("SetExternalContextInt", -7, "count");
    EXPECT_TRUE(awaitedInt.IsCompletedSuccessfully());
    EXPECT_EQ(Read<std::int32_t>(external, "count"), -7);
}

}  // namespace
