/*
 * Checks the table's model of bids, tricks, bags, nils and scores, which is fed by event contexts
 * and read by the interface. One test plays a whole round on a real board and passes the board's
 * events to the model through TableFeeder, comparing the two as it goes. The others hand the model
 * contexts or a saved frame directly. Bag counts also pass through the key-value store, which has
 * to be written before the model is told to read them. The model is a singleton, so the fixture
 * removes it after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/board/SpadesGameEventNames.h"
#include "foundation/core/NotificationManager.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "table/model/UIHelper.h"
#include "tests/engine/board/BoardTestSupport.h"
#include "tests/foundation/support/RecordingDebug.h"

namespace UIHelperTests {
namespace {

using BoardTest::Table;
using Tarnwick::Context;
using Tarnwick::ContextPtr;
using Tarnwick::MakeContext;
using Tarnwick::Spades::Card;
using Tarnwick::Spades::IUIHelper;
using Tarnwick::Spades::ISpadesPlayer;
using Tarnwick::Spades::SpadesGameBoard;
using Tarnwick::Spades::SpadesGameBoardConfig;
using Tarnwick::Spades::SpadesGameBoardFrame;
using Tarnwick::Spades::SpadesGameBoardPlayerFrame;
using Tarnwick::Spades::Suit;
using Tarnwick::Spades::UIHelper;
using Events = Tarnwick::Spades::SpadesGameEventNames;
using Level = TestSupport::RecordingDebug::Level;

// The value starts at 0, so a key that is missing cannot be told from one that holds 0. Use it
// only where the event is known to carry the key.
std::int32_t IntOf(const Context& context, std::string_view key) {
    std::int32_t value = 0;
    context.TryGetAs(key, value);
    return value;
}

// Nil allowed, bags of ten, broken spades, seat 0 bids and leads first.
SpadesGameBoardConfig Rules() { return SpadesGameBoardConfig(500, 100, 0, -100, 10, -100, true, -200, 0); }

// Builds the world the model needs and then the model itself. The tests work on the same instance
// that the singleton hands out.
class UIHelperTest : public ::testing::Test {
protected:
    UIHelperTest() {
        // The recording debug service is registered before the model is created, so that the
        // model's log lines reach it from the start.
        services.container->AddService<IDebug>(debug);
        // The manager is replaced for each test, so that no listener of an earlier model hears the
        // rollback notifications posted here.
        Tarnwick::NotificationManager::SetStatic(std::make_shared<Tarnwick::NotificationManager>(debug, nullptr));
        loop.Scenes().CreateScene("Test");
        model = &Runtime::GameObject::Create("UIHelper").AddComponent<UIHelper>();
    }
    ~UIHelperTest() override {
        // A test may have destroyed the model itself, so it is looked up again instead of going
        // through the pointer. The frame after this lets the destroy take effect while the
        // services still exist.
        if (UIHelper::Instance()) Runtime::Destroy(UIHelper::Instance()->GetGameObject());
        loop.RunFrames(1);
    }

    std::shared_ptr<ISpadesPlayer> Seat(std::size_t seat) const { return table.players[seat]; }

    BoardTest::BoardServices board;  // key-value store, bus and services of a game
    std::shared_ptr<TestSupport::RecordingDebug> debug = std::make_shared<TestSupport::RecordingDebug>();
    // A reference into the board's services, so it has to stay declared after them.
    TestSupport::ScopedServices& services = board.services;
    Runtime::FrameLoop loop;
    Table table = Table::Standard();
    UIHelper* model = nullptr;
};

// Feeds the model from a running board the way the game controller does, and compares it with the board
// after every event it changes.
class TableFeeder final : public Tarnwick::Spades::ISpadesGameEventHandler {
public:
    // Keeps plain references, so the model and the store have to outlive the feeder.
    TableFeeder(UIHelper& model, Runtime::IKeyValueStore& store) : _model(model), _store(store) {}

    Runtime::Task<> GameEvent(std::string name, ContextPtr context, Runtime::CancellationToken) override {
        // The board is reached through the model, so it must be set there before the game begins.
        const SpadesGameBoard& board = *_model.CurrentGameBoard;
        // Stays null for events that name no player; only the branches whose events carry one go
        // on to use it.
        std::shared_ptr<ISpadesPlayer> player;
        context->TryGetAs("player", player);
        if (name == Events::RoundStart) {
            // The context goes in first and the figures of the round before are cleared after it.
            _model.InjectRoundStartData(context);
            _model.ResetRoundData();
        } else if (name == Events::CardDealt || name == Events::CardPlayed) {
            _model.SetGameContext(context);
        } else if (name == Events::BidMade) {
            _model.InjectBidMadeData(context);
            const std::int32_t bid = IntOf(*context, "bid");
            // A bid of 0 is a bid made; only a negative one counts as not made yet.
            _model.SetPlayerBidStatus(player->seat(), bid >= 0);
            if (bid == 0) _model.SetNilBidStatus(player->seat(), true);
            for (std::int32_t team : {0, 1})
                EXPECT_EQ(Team(team).bids, board.BidsForTeam(team)) << "after the bid of seat " << player->seat();
        } else if (name == Events::TrickWon) {
            // Has to come before the nil is looked at, since taking in the trick is what marks a
            // nil bidder as bust.
            _model.InjectTrickWonData(context);
            // Both marks are set only on the first trick a nil bidder takes. Clearing the nil here
            // keeps the later tricks from being counted as further busts, while the bust mark
            // stays.
            if (_model.GetNilBidStatus(player->seat()) && _model.GetNilBidBustStatus(player->seat())) {
                _model.SetNilBidStatus(player->seat(), false);
                ++nilBusts;
            }
            CheckTrick(board);
        } else if (name == Events::Scored) {
            // The controller keeps the bag counts before the model reads them back.
            _store.SetInt(player->team() == 0 ? UIHelper::BlueTeamTotalBags : UIHelper::RedTeamTotalBags,
                          board.BagsForTeam(player->team()));
            // Reads the bag total that was stored just above; in the other order the model would
            // show the count from before this scoring.
            _model.InjectScoredData(context);
            const auto seat = static_cast<std::size_t>(player->seat());
            // Seats 0 and 1 stand for the two teams. The figures of seats 2 and 3 are repeats, so
            // there is nothing new to compare.
            if (seat < 2) {
                EXPECT_EQ(Team(player->team()).totalScore, board.ScoreBySeat()[seat]);
                EXPECT_EQ(Team(player->team()).roundScore, IntOf(*context, "scoreAdded"));
                EXPECT_EQ(Team(player->team()).totalBags, board.BagsForTeam(player->team()));
            }
        } else if (name == Events::RoundOver) {
            _model.InjectRoundOverData(context);
            // Copied now because the game-over event that follows resets the totals.
            roundOver = {_model.playerTeamData(), _model.opponentTeamData()};
            // Nobody is near the 500 points after one round, so the game is ended by hand to reach
            // the results event.
            _model.CurrentGameBoard->ForceFinish();
        } else if (name == Events::SpadesGameResults) {
            _model.InjectGameOverData(context);
            _model.ResetGameData();
        }
        // Nothing here waits, so a whole game can run to its end inside the call that begins it.
        return Runtime::CompletedTask();
    }

    Tarnwick::Spades::TeamData Team(std::int32_t team) const {
        return team == 0 ? _model.playerTeamData() : _model.opponentTeamData();
    }

    // Compares the model with the board after a trick. Some expectations hold only for the deal
    // and bids of the test that uses it: one round, seat 3 winning every trick, and team 0 taking
    // none.
    void CheckTrick(const SpadesGameBoard& board) {
        ++tricks;
        for (std::int32_t team : {0, 1}) {
            EXPECT_EQ(Team(team).tricks, board.TricksWonForTeam(team)) << "trick " << tricks;
            // Bags are the tricks beyond the bid and never negative: 13 tricks on a bid of 4 give
            // 9, and no tricks on a bid of 5 give 0.
            EXPECT_EQ(Team(team).roundBags, std::max(0, board.TricksWonForTeam(team) - board.BidsForTeam(team)));
        }
        for (std::int32_t seat = 0; seat < 4; ++seat) {
            const bool nil = board.GetPlayerBid(seat) == 0;
            // A nil bid is either standing or bust: it stands while the seat has no trick and is
            // bust from the first one on. A seat that bid more than 0 has neither mark.
            EXPECT_EQ(_model.GetNilBidStatus(seat), nil && board.GetPlayerTricks(seat) == 0) << "seat " << seat;
            EXPECT_EQ(_model.GetNilBidBustStatus(seat), nil && board.GetPlayerTricks(seat) > 0) << "seat " << seat;
            EXPECT_TRUE(_model.GetPlayerBidStatus(seat));
        }
        EXPECT_EQ(_model.GetSpadesBroken(), board.SpadesBroken()) << "trick " << tricks;
        // Remembers that spades were seen broken at least once, since the model can be asked about
        // it only while the round runs.
        spadesBrokenSeen = spadesBrokenSeen || _model.GetSpadesBroken();
        EXPECT_EQ(_model.GetCurrentRound(), 1);
        EXPECT_EQ(_model.PlayerTeamBidMet(), board.TricksWonForTeam(0) >= board.BidsForTeam(0));
        EXPECT_EQ(_model.OpponentTeamBidMet(), false) << "seat 3's nil is broken from the first trick on";
        // Seat 0 bid 3 and the team 5, and they take nothing: 5 x -10.
        EXPECT_EQ(_model.GetPlayerTeamRoundScorePrediction(), -50);
    }

    int tricks = 0;
    int nilBusts = 0;
    bool spadesBrokenSeen = false;
    // Empty until the round-over event arrives, which lets the test tell a missing event from
    // figures that are all zero.
    std::optional<std::pair<Tarnwick::Spades::TeamData, Tarnwick::Spades::TeamData>> roundOver;

private:
    UIHelper& _model;
    Runtime::IKeyValueStore& _store;
};

// Each seat holds one suit: seat 0 diamonds, seat 1 clubs, seat 2 hearts, seat 3 spades. Seat 0 leads a
// diamond, seat 3 trumps it (breaking spades and its own nil) and then wins every trick with spades.
std::vector<Card> OneSuitEach() {
    // Each run of four cards has one card of every suit in seat order, so dealing singly round the
    // table from seat 0 gives each seat the 13 cards of one suit.
    std::vector<Card> cards;
    for (std::int32_t rank = 2; rank <= 14; ++rank)
        for (Suit suit : {Suit::Diamond, Suit::Club, Suit::Heart, Suit::Spade}) cards.emplace_back(rank, suit);
    return cards;
}

TEST_F(UIHelperTest, FollowsABoardThroughARoundOfBidsTricksBagsAndScores) {
    // Seats 0 and 2 bid 3 + 2 = 5 for blue; seats 1 and 3 bid 4 + 0 = 4 for red, with seat 3 going
    // nil.
    const std::int32_t bids[] = {3, 4, 2, 0};
    for (std::size_t seat = 0; seat < 4; ++seat) {
        const std::int32_t bid = bids[seat];
        // The bid is captured by value because the rule is called long after this loop has ended.
        table[seat].bidRule = [bid](const std::vector<Card>&, std::int32_t, std::int32_t) {
            return Runtime::FromResult(bid);
        };
    }
    auto game = std::make_shared<SpadesGameBoard>(table.Players(), Rules(),
                                                  std::make_shared<BoardTest::StackedDeck>(OneSuitEach()));
    model->SetTeamData(table.Players(), std::nullopt);
    model->SetCurrentGameConfig(Rules());
    // The board is set before the game begins, because the feeder reads it on the first event.
    model->SetCurrentGameBoard(game);
    auto feeder = std::make_shared<TableFeeder>(*model, *board.store);

    auto run = game->Begin(feeder, {});
    // The handlers finish at once, so the game must be over when the call returns. Fetching the
    // result then brings out any exception thrown on the way.
    ASSERT_TRUE(run.IsCompleted());
    run.Result();

    EXPECT_EQ(feeder->tricks, 13);
    EXPECT_TRUE(feeder->spadesBrokenSeen) << "a game started fresh has no saved frame, yet spades break";
    EXPECT_EQ(feeder->nilBusts, 1);
    ASSERT_TRUE(feeder->roundOver);
    const auto& [blue, red] = *feeder->roundOver;
    EXPECT_EQ(blue.bids, 5);
    EXPECT_EQ(blue.tricks, 0);
    EXPECT_EQ(blue.roundBags, 0) << "a team that failed its bid shows no bags";
    EXPECT_EQ(blue.roundScore, -50);
    EXPECT_EQ(blue.previousTotalScore, 0);
    EXPECT_EQ(red.tricks, 13);
    EXPECT_EQ(red.roundBags, 9);
    EXPECT_EQ(red.nilBonus, -100);
    // The broken nil's 13 tricks and the 9 overtricks make 22 bags: two penalties, 2 left.
    EXPECT_EQ(red.bagPenaltyScore, -200);
    // The bid of 4 brings 40 and the 9 overtricks bring 9. The broken nil takes 100 and the two
    // bag penalties 200, which leaves -251.
    EXPECT_EQ(red.roundScore, 49 - 100 - 200);
    EXPECT_EQ(red.totalBags, 2);
    // Game over clears the game figures; the round's stay until the next round starts.
    EXPECT_EQ(model->opponentTeamData().totalScore, 0);
    EXPECT_EQ(model->opponentTeamData().totalBags, 0);
    EXPECT_EQ(model->opponentTeamData().tricks, 13);
    // The streamed text is evaluated only if the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(debug->Errors().empty()) << debug->Errors().front().text;
}

TEST_F(UIHelperTest, SpadesAreUnbrokenAndSaySoWithoutAnyGame) {
    // With neither a board nor a saved frame the answer is false, and an error is logged as well.
    EXPECT_FALSE(model->GetSpadesBroken());
    EXPECT_TRUE(debug->Has(Level::Error,
                           "CurrentGameBoard is null as there may not be a game running yet. Returning False by default",
                           "UIHelper"));
    SpadesGameBoardFrame frame;
    frame.spadesBroken = true;
    model->CurrentGameBoardFrame = frame;
    EXPECT_TRUE(model->GetSpadesBroken()) << "a resumed frame answers until the board is set";
}

// Rebuilds the model from a saved frame of round 4 in which seat 0 has 3 tricks on a bid of 4,
// seat 1 has not bid, seat 2 has broken its nil with one trick and seat 3 still holds its nil.
TEST_F(UIHelperTest, ResumeRestoresOnlyBidsMadeAndTellsStandingNilsFromBrokenOnes) {
    // Bag counts are taken from the store and not from the frame. Red's round bags are left out on
    // purpose and have to read as 0.
    board.store->SetInt(UIHelper::BlueTeamRoundBags, 1);
    board.store->SetInt(UIHelper::BlueTeamTotalBags, 7);
    board.store->SetInt(UIHelper::RedTeamTotalBags, 3);
    SpadesGameBoardFrame frame;
    frame.config = Rules();
    frame.round = 4;
    frame.playerFrames = {SpadesGameBoardPlayerFrame(0, {}, 120, 4, 3, false, 0, 0),
                          SpadesGameBoardPlayerFrame(1, {}, 80, -1, 0, false, 0, 1),
                          SpadesGameBoardPlayerFrame(2, {}, 120, 0, 1, false, 0, 0),
                          SpadesGameBoardPlayerFrame(3, {}, 80, 0, 0, false, 0, 1)};
    model->SetTeamData(table.Players(), frame);

    const auto blue = model->playerTeamData();
    const auto red = model->opponentTeamData();
    EXPECT_EQ(blue.bids, 4);
    // Tricks are added up over the partners, 3 + 1 = 4, while the score of 120 is the same in both
    // frames and is taken once.
    EXPECT_EQ(blue.tricks, 4);
    EXPECT_EQ(blue.totalScore, 120);
    EXPECT_EQ(blue.roundBags, 1);
    EXPECT_EQ(blue.totalBags, 7);
    // The -1 of seat 1 must not be added, or the team would show -1.
    EXPECT_EQ(red.bids, 0) << "seat 1 had not bid yet";
    EXPECT_EQ(red.totalScore, 80);
    EXPECT_EQ(red.roundBags, 0);
    EXPECT_EQ(red.totalBags, 3);
    const bool bidStatus[] = {true, false, true, true};
    const bool nilStatus[] = {false, false, false, true};
    const bool bustStatus[] = {false, false, true, false};
    for (std::int32_t seat = 0; seat < 4; ++seat) {
        EXPECT_EQ(model->GetPlayerBidStatus(seat), bidStatus[seat]) << seat;
        EXPECT_EQ(model->GetNilBidStatus(seat), nilStatus[seat]) << seat;
        EXPECT_EQ(model->GetNilBidBustStatus(seat), bustStatus[seat]) << seat;
    }
    // The 4 tricks reach the bid of 4, so a broken nil alone is enough to miss it.
    EXPECT_FALSE(model->PlayerTeamBidMet()) << "the partner's nil is broken";
    EXPECT_EQ(model->GetCurrentRound(), 4);
    EXPECT_EQ(model->currentGameConfigData().nilBidBonus, 100);
    EXPECT_EQ(model->currentGameConfigData().bagPenaltyTarget, 10);
    EXPECT_TRUE(debug->Has(Level::Log, "loaded player team data. bids: 4, tricks: 4 totalScore: 120, roundsBags: 1, "
                                       "totalBags: 7", "UIHelper"));

    // A fresh game passes no frame. The call then leaves the figures alone and does not clear
    // them.
    model->SetTeamData(table.Players(), std::nullopt);
    EXPECT_EQ(model->playerTeamData().bids, 4) << "without a frame nothing changes";
}

TEST_F(UIHelperTest, TricksCountBagsOnlyPastTheBidAndScoringClearsThemForASetTeam) {
    // The bids of two partners add up whichever of them comes first: 3, then 5.
    model->InjectBidMadeData(MakeContext({{"player", Seat(2)}, {"bid", 3}}));
    model->InjectBidMadeData(MakeContext({{"player", Seat(0)}, {"bid", 2}}));
    EXPECT_EQ(model->playerTeamData().bids, 5);
    // The contexts carry running totals, so the model takes the number over and does not add to
    // it. After the seventh trick the bags are 7 - 5 = 2.
    for (std::int32_t teamTricks = 1; teamTricks <= 7; ++teamTricks)
        model->InjectTrickWonData(MakeContext({{"player", Seat(0)}, {"teamBid", 5}, {"teamTricks", teamTricks},
                                               {"bid", 2}, {"tricksWonTotal", teamTricks}}));
    EXPECT_EQ(model->playerTeamData().tricks, 7);
    EXPECT_EQ(model->playerTeamData().roundBags, 2);
    EXPECT_EQ(model->GetBlueTeamBids(), 5);
    EXPECT_TRUE(debug->Has(Level::Log, "returning: 5 for blue team bids", "UIHelper"));

    // A made bid brings the stored total in; a set team's breakdown has no overtricks and shows none.
    board.store->SetInt(UIHelper::BlueTeamTotalBags, 6);
    auto made = MakeContext({{"overTrickScore", 2}});
    model->InjectScoredData(MakeContext({{"player", Seat(0)}, {"scoreBreakdown", made}, {"scoreAdded", 52},
                                         {"scoreTotal", 152}}));
    EXPECT_EQ(model->playerTeamData().totalBags, 6);
    EXPECT_EQ(model->playerTeamData().roundBags, 2);
    // The total from before the round is worked out from the event: 152 - 52 = 100.
    EXPECT_EQ(model->playerTeamData().previousTotalScore, 100);
    model->InjectScoredData(MakeContext({{"player", Seat(1)}, {"scoreBreakdown", MakeContext({{"bidScore", -40}})},
                                         {"scoreAdded", -40}, {"scoreTotal", 10}}));
    // This breakdown has no overtrick entry, which is how a set team is recognised; the round bags
    // go to 0 and the absence is logged.
    EXPECT_EQ(model->opponentTeamData().roundBags, 0);
    EXPECT_EQ(model->opponentTeamData().totalScore, 10);
    EXPECT_TRUE(debug->Has(Level::Log, "didn't find overTrickScore: 0 for player: 1", "UIHelper"));
    // Seats 2 and 3 repeat their team's figures and are not read.
    model->InjectScoredData(MakeContext({{"player", Seat(3)}, {"scoreAdded", 999}, {"scoreTotal", 999}}));
    EXPECT_EQ(model->opponentTeamData().totalScore, 10);
}

// Seat 0 bids nil and seat 2 bids 1, and then seat 0 takes the trick. The team has the one trick
// it bid and still misses its bid.
TEST_F(UIHelperTest, ANilBidderWhoTakesATrickIsBustAndHisTeamMissesItsBid) {
    model->InjectBidMadeData(MakeContext({{"player", Seat(0)}, {"bid", 0}}));
    model->SetNilBidStatus(0, true);
    model->InjectBidMadeData(MakeContext({{"player", Seat(2)}, {"bid", 1}}));
    model->InjectTrickWonData(MakeContext(
        {{"player", Seat(0)}, {"teamBid", 1}, {"teamTricks", 1}, {"bid", 0}, {"tricksWonTotal", 1}}));
    EXPECT_TRUE(model->GetNilBidBustStatus(0));
    // The standing nil is cleared before the team's bid is asked about, so the answer has to rest
    // on the bust mark.
    model->SetNilBidStatus(0, false);
    EXPECT_FALSE(model->GetAllNilBidStatuses()[0]);
    EXPECT_EQ(model->playerTeamData().tricks, 1);
    EXPECT_FALSE(model->PlayerTeamBidMet()) << "the tricks reach the bid, but the nil is broken";
    EXPECT_FALSE(IUIHelper::Instance()->PlayerTeamBidMet()) << "the rules layer reads the same model";
}

// Each context lacks something its event needs: the player and bid, the trick count, the score
// figures, or the seats. Both teams have to stay at their defaults and nothing may throw.
TEST_F(UIHelperTest, EventsWithoutTheirKeysOnlyReplaceTheContext) {
    model->InjectBidMadeData(MakeContext({{"round", 2}}));
    model->InjectTrickWonData(MakeContext({{"player", Seat(1)}, {"teamBid", 3}}));
    model->InjectScoredData(MakeContext({{"player", Seat(0)}}));
    model->InjectRoundOverData(MakeContext({{"scoreContextBySeat", std::make_shared<Tarnwick::ContextArray>()}}));
    // The key is there but holds text, which has to be handled like a missing bid.
    auto wordy = MakeContext({{"player", Seat(1)}, {"bid", std::string("three")}});
    model->InjectBidMadeData(wordy);
    EXPECT_EQ(model->playerTeamData(), Tarnwick::Spades::TeamData{});
    EXPECT_EQ(model->opponentTeamData(), Tarnwick::Spades::TeamData{});
    EXPECT_TRUE(debug->Has(Level::Error, "cannot find player: null or bid in the bid made context", "UIHelper"));
    EXPECT_EQ(debug->Find(Level::Error, "cannot find player: 1 or bid").size(), 1u) << "a bid that is no number";
    EXPECT_EQ(model->GameContext(), wordy);
    // A null context is ignored, and the last real one stays in place.
    model->InjectCardPlayedData(nullptr);
    EXPECT_EQ(model->GameContext(), wordy);
}

TEST_F(UIHelperTest, RoundOverAddsPenaltiesAndNilPointsOfTheTwoTeams) {
    const auto seatContext = [this](std::size_t seat, ContextPtr breakdown) {
        return MakeContext({{"player", Seat(seat)}, {"scoreBreakdown", std::move(breakdown)}});
    };
    // Partners repeat the same team penalty, so -100 from seats 0 and 2 must stay -100 and not
    // become -200. Over both seats the nil figures would sum to 300; seat 0 alone brings the
    // expected 200. The empty fourth entry has to be passed over.
    auto seats = std::make_shared<Tarnwick::ContextArray>(Tarnwick::ContextArray{
        seatContext(0, MakeContext({{"bagPenaltyScore", -100}, {"nilScore", 100}, {"nilBlindScore", 100}})),
        seatContext(1, MakeContext({{"nilScore", -100}})),
        seatContext(2, MakeContext({{"bagPenaltyScore", -100}, {"nilScore", 100}})),
        nullptr});
    model->InjectRoundOverData(MakeContext({{"scoreContextBySeat", seats}}));
    EXPECT_EQ(model->playerTeamData().bagPenaltyScore, -100) << "seat 2 repeats seat 0's team";
    EXPECT_EQ(model->playerTeamData().nilBonus, 200);
    EXPECT_EQ(model->opponentTeamData().nilBonus, -100);
    EXPECT_TRUE(debug->Has(Level::Warning, "didn't find 'bagPenaltyScore' for player: 1", "UIHelper"));

    model->ResetRoundData();
    EXPECT_EQ(model->playerTeamData(), Tarnwick::Spades::TeamData{});
}

TEST_F(UIHelperTest, PointDoublerAndScoreRollbackSetTheTotals) {
    // Scoring 60 for a total of 260 sets up the figures that the boost then raises to 320.
    model->InjectScoredData(MakeContext({{"player", Seat(0)}, {"scoreAdded", 60}, {"scoreTotal", 260}}));
    model->SetPlayerTeamBoostedRoundScore(60);
    model->SetPlayerTeamBoostedFinalScore(320);
    model->SetPlayerTeamTotalScore(320);
    model->SetPlayerTeamPreBoostedFinalScore(260);
    // The getter gives back 120 and not the 60 that was set, since the round's own 60 is in it
    // too.
    EXPECT_EQ(model->GetPlayerTeamBoostedRoundScore(), 120);
    EXPECT_EQ(model->playerTeamData().totalScore, 320);
    model->ResetRoundData();
    // A new round clears the boosted final score, while the one from before the boost stays.
    EXPECT_EQ(model->GetPlayerTeamBoostedFinalScore(), 0);
    EXPECT_EQ(model->GetPlayerTeamPreBoostedFinalScore(), 260) << "kept across rounds";

    // No frame is run after posting, so the model has to take over both totals within the call.
    Tarnwick::NotificationManager::Post(Tarnwick::Notification::Create("ScoreRollback", "newPlayerTeamScore", 150,
                                                                       "newOpponentTeamScore", 90));
    EXPECT_EQ(model->playerTeamData().totalScore, 150);
    EXPECT_EQ(model->opponentTeamData().totalScore, 90);
    // With one of the two keys missing neither total changes, so the teams cannot end up with
    // scores from different moments.
    Tarnwick::NotificationManager::Post(Tarnwick::Notification::Create("ScoreRollback", "newPlayerTeamScore", 1));
    EXPECT_EQ(model->playerTeamData().totalScore, 150) << "both totals or none";
}

TEST_F(UIHelperTest, TheFirstModelServesTheRunAndALaterOneRemovesItself) {
    EXPECT_EQ(UIHelper::Instance(), model);
    EXPECT_EQ(IUIHelper::Instance().get(), static_cast<IUIHelper*>(model));
    auto& second = Runtime::GameObject::Create("UIHelper 2");
    second.AddComponent<UIHelper>();
    // The later model needs a frame to remove itself; the checks after it show that both ways to
    // the instance still lead to the first.
    loop.RunFrames(1);
    EXPECT_EQ(UIHelper::Instance(), model);
    EXPECT_EQ(IUIHelper::Instance().get(), static_cast<IUIHelper*>(model));
    // Living in this scene is what keeps the model through scene loads.
    EXPECT_EQ(&model->GetGameObject().GetScene(), &loop.Scenes().DontDestroyOnLoadScene());

    Runtime::Destroy(model->GetGameObject());
    loop.RunFrames(1);
    EXPECT_EQ(UIHelper::Instance(), nullptr);
    // The interface still gives an object when no model exists, so rule code can go on asking and
    // gets empty figures.
    EXPECT_EQ(IUIHelper::Instance()->playerTeamData(), Tarnwick::Spades::TeamData{}) << "the least model is back";
    // No check follows: the point is that posting after the destroy must not call into the model
    // that is gone.
    Tarnwick::NotificationManager::Post(Tarnwick::Notification::Create("ScoreRollback", "newPlayerTeamScore", 1,
                                                                       "newOpponentTeamScore", 2));
}

TEST_F(UIHelperTest, StatusesOfSeatsOutsideTheTableAreAProgrammingError) {
    // Seats run from 0 to 3, so 4 and -1 are the nearest values outside. They throw on writing and
    // on reading and are not clamped.
    EXPECT_THROW(model->SetNilBidStatus(4, true), std::out_of_range);
    EXPECT_THROW(model->GetPlayerBidStatus(-1), std::out_of_range);
}

}  // namespace
}  // namespace UIHelperTests
