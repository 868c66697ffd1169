/*
 * Exercises the path a power-up takes from the button press to its effect on the table. A press
 * carrying a positive count makes the library post the power-up's execute notification at once; a
 * press with none asks for a rewarded video, and only the pay-out grants items and posts that same
 * notification. The executors then change the board, the inventory, the statistics or the external
 * context. Some tests press the button and so cover the whole route, while others post the execute
 * notification directly to check an executor alone. Results are read straight after each call from
 * the recorders in PowerUpWorld; only the Change Bid animation needs the loop run.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/hud/powerups/PowerUpActionLibraryTestSupport.h"

namespace PowerUpTests {
namespace {

using Tarnwick::Spades::HumanPlayer;

// Each string is both the notification the executor listens for and the name the request asks the
// library to post, so the tests count posts by it and the spelling must match exactly.
constexpr const char* SuperSpadeExecute = "ExecuteImmediateSuperSpadePowerUp";
constexpr const char* HotHandExecute = "ExecuteImmediateHotHandPowerUp";
constexpr const char* PointDoublerExecute = "ExecuteImmediatePointDoublerPowerUp";
constexpr const char* ChangeBidExecute = "ExecuteImmediateChangeBidPowerUp";
constexpr const char* AutoPlayExecute = "ExecuteImmediateAutoPlayPowerUp";

// GoogleTest builds a new fixture for each test, so the library and the members of PowerUpWorld
// start afresh. PowerUpWorld is a base and is therefore complete before the constructor body calls
// MakeLibrary.
class PowerUpActionLibraryTest : public ::testing::Test, public PowerUpWorld {
protected:
    PowerUpActionLibraryTest() { MakeLibrary(); }

    // A round's score contexts in the game context, as the in-game model holds them.
    void RoundScored() { gameContext->Set("scoreContextBySeat", std::make_shared<Tarnwick::ContextArray>()); }
};

// Pairs an item id, which keys the inventory and the under-way state, with the notification that
// carries out its use.
struct PowerUp {
    const char* item;
    const char* execute;
};

// The loops below run over this table, so a power-up added here is held to the shared rules at
// once. Tests that end with checks per item still need a line for the new one.
const std::vector<PowerUp> AllPowerUps{{"superSpade", SuperSpadeExecute},
                                       {"hotHand", HotHandExecute},
                                       {"pointDoubler", PointDoublerExecute},
                                       {"changeBid", ChangeBidExecute},
                                       {"autoPlay", AutoPlayExecute}};

// Holding the item ---------------------------------------------------------------------------------------

TEST_F(PowerUpActionLibraryTest, AHeldItemExecutesAtOnceWithTheSameRequestAndAsksForNoVideo) {
    for (const PowerUp& powerUp : AllPowerUps) {
        SCOPED_TRACE(powerUp.item);
        // Counts are taken from everything recorded so far, so the list is emptied for each
        // power-up.
        posts.clear();
        // The inventory is not stocked here: the count of 1 carried by the press is what selects
        // immediate execution over a video.
        const ContextPtr request = Press(powerUp.item, powerUp.execute, 1);
        // An ASSERT rather than an EXPECT, because the next lines index the first post and must
        // not run on an empty list.
        ASSERT_EQ(Count(powerUp.execute), 1u);
        EXPECT_EQ(Named(powerUp.execute)[0].data, request) << "the same dictionary travels";
        EXPECT_EQ(Named(powerUp.execute)[0].sender, library.get());
        EXPECT_EQ(Count("RvRewardRequest"), 0u);
    }
}

TEST_F(PowerUpActionLibraryTest, ARequestWithoutOneOfItsKeysIsLoggedAndDropped) {
    for (const char* missing : {"itemType", "itemAmount", "ExecuteImmediateNotificationName"}) {
        SCOPED_TRACE(missing);
        posts.clear();
        debug->lines.clear();
        ContextPtr request = Request("superSpade", SuperSpadeExecute, 1);
        // One key is taken out per pass while the other two stay, which shows that each of the
        // three is required by itself.
        request->Remove(missing);
        NotificationManager::Post(nullptr, "PowerUpButtonPressed", request);
        EXPECT_EQ(posts.size(), 1u) << "nothing but the press itself";
        EXPECT_EQ(debug->Find(RecordingDebug::Level::Error, "Missing params in data: ").size(), 1u);
    }
}

// The rewarded-video route -------------------------------------------------------------------------------

TEST_F(PowerUpActionLibraryTest, EveryPowerUpWithoutItsItemExecutesOnlyWhenItsVideoPays) {
    // The Point Doubler needs score contexts when it executes. Without them its granted item would
    // be given back, and the final count of 0 below would be 1.
    RoundScored();
    for (const PowerUp& powerUp : AllPowerUps) {
        SCOPED_TRACE(powerUp.item);
        posts.clear();
        const ContextPtr unpaid = Press(powerUp.item, powerUp.execute, 0);
        ASSERT_EQ(Count("RvRewardRequest"), 1u);
        NotPaid(unpaid);
        EXPECT_EQ(Count(powerUp.execute), 0u);
        EXPECT_EQ(inventory->GetCurrentAmount(powerUp.item), 0);
        // The under-way mark has to go when a video ends unpaid, otherwise the next press of the
        // same item would be dropped as a second tap.
        EXPECT_FALSE(library->IsUnderWay(powerUp.item));

        const ContextPtr paid = Press(powerUp.item, powerUp.execute, 0);
        // The posts are not cleared between the two presses, so 2 means one request for the unpaid
        // video and one for this one.
        ASSERT_EQ(Count("RvRewardRequest"), 2u);
        EXPECT_EQ(Count(powerUp.execute), 0u);
        PayOut(paid);
        ASSERT_EQ(Count(powerUp.execute), 1u);
        EXPECT_EQ(Named(powerUp.execute)[0].data, paid);
        EXPECT_TRUE(paid->Contains("itemRvGrantAmount"));
    }
    // The grant was the one used, except Auto Play's (which does nothing) and the Super Spade's (which
    // the board takes when it is played).
    EXPECT_EQ(inventory->GetCurrentAmount("hotHand"), 0);
    EXPECT_EQ(inventory->GetCurrentAmount("pointDoubler"), 0);
    EXPECT_EQ(inventory->GetCurrentAmount("changeBid"), 0);
    EXPECT_EQ(inventory->GetCurrentAmount("superSpade"), 1);
    // A queued Super Spade has not been spent yet, which is why its granted item is still in the
    // inventory.
    EXPECT_TRUE(HumanPlayer::isSuperSpadeQueued);
    EXPECT_EQ(inventory->GetCurrentAmount("autoPlay"), 1);
}

TEST_F(PowerUpActionLibraryTest, WithoutTheItemAVideoIsAskedForAndOnlyItsPayOutGrantsAndExecutes) {
    const ContextPtr request = Press("pointDoubler", PointDoublerExecute, 0);
    ASSERT_EQ(Count("RvRewardRequest"), 1u);
    EXPECT_EQ(Named("RvRewardRequest")[0].data, request);
    EXPECT_EQ(Count(PointDoublerExecute), 0u);
    EXPECT_EQ(inventory->GetCurrentAmount("pointDoubler"), 0);

    // The scores arrive after the press and before the pay-out, which is enough because they are
    // looked up at execution, not when the video is asked for.
    RoundScored();
    PayOut(request);
    ASSERT_EQ(Count(PointDoublerExecute), 1u);
    EXPECT_EQ(Named(PointDoublerExecute)[0].data, request);
    std::int32_t granted = 0;
    ASSERT_TRUE(request->TryGetAs("itemRvGrantAmount", granted));
    EXPECT_EQ(granted, 1);
    ASSERT_EQ(board.doublings.size(), 1u);
    // Starting from 0, the grant adds 1 and the executor takes 1 before it calls the board, so the
    // board sees 0 held.
    EXPECT_EQ(board.doublings[0].heldDuringCall, 0) << "the granted doubler is the one used";
    EXPECT_EQ(inventory->GetCurrentAmount("pointDoubler"), 0);
    EXPECT_EQ(debug->Find(RecordingDebug::Level::Log, "Granted: 1 pointDoubler power ups").size(), 1u);
}

TEST_F(PowerUpActionLibraryTest, AVideoThatDoesNotPayGrantsNothingAndLetsThePlayerAskAgain) {
    const ContextPtr first = Press("superSpade", SuperSpadeExecute, 0);
    NotPaid(first);
    EXPECT_EQ(Count(SuperSpadeExecute), 0u);
    EXPECT_EQ(inventory->GetCurrentAmount("superSpade"), 0);
    EXPECT_FALSE(HumanPlayer::isSuperSpadeQueued);

    // The request was forgotten when its video ended unpaid, so paying it now matches nothing the
    // library is waiting for.
    PayOut(first);
    EXPECT_EQ(Count(SuperSpadeExecute), 0u) << "a video that ended unpaid cannot pay later";

    const ContextPtr second = Press("superSpade", SuperSpadeExecute, 0);
    EXPECT_EQ(Count("RvRewardRequest"), 2u);
    PayOut(second);
    EXPECT_EQ(Count(SuperSpadeExecute), 1u);
    // The grant raises 0 to 1, and queuing the Super Spade leaves the item in place.
    EXPECT_EQ(inventory->GetCurrentAmount("superSpade"), 1);
}

TEST_F(PowerUpActionLibraryTest, OnlyAVideoThisLibraryAskedForAndHasNotBeenPaidForGrants) {
    // Another feature's video carrying the three keys.
    PayOut(Request("hotHand", HotHandExecute, 0));
    EXPECT_EQ(inventory->GetCurrentAmount("hotHand"), 0);
    EXPECT_EQ(Count(HotHandExecute), 0u);

    // Requests are matched by object and not by content: the copy holds the same keys and values,
    // yet it grants nothing, while the original still pays afterwards.
    const ContextPtr request = Press("changeBid", ChangeBidExecute, 0);
    // A copy of the request is not the request.
    PayOut(std::make_shared<Context>(*request));
    EXPECT_EQ(inventory->GetCurrentAmount("changeBid"), 0);

    PayOut(request);
    // The first pay-out uses up the pending request, so the repeat neither grants nor executes.
    PayOut(request);
    EXPECT_EQ(Count(ChangeBidExecute), 1u) << "paid once";
    EXPECT_EQ(Count("PlayerRequestChangedBid"), 1u);
}

TEST_F(PowerUpActionLibraryTest, TheGrantIsTheRemoteCountOfTheItem) {
    // The remote key is the item id followed by ".rvItemCount". An item with no such value, known
    // or unknown, falls back to a grant of 1, and autoPlay ignores the 5 set for it.
    remote["hotHand.rvItemCount"] = 3;
    remote["autoPlay.rvItemCount"] = 5;
    EXPECT_EQ(library->GetRvGrantAmount("hotHand"), 3);
    EXPECT_EQ(library->GetRvGrantAmount("superSpade"), 1);
    EXPECT_EQ(library->GetRvGrantAmount("autoPlay"), 1) << "Auto Play has no remote grant";
    EXPECT_EQ(library->GetRvGrantAmount("coins"), 1);

    // The Hot Hand's three arrive before the board spends one.
    const ContextPtr request = Press("hotHand", HotHandExecute, 0);
    PayOut(request);
    ASSERT_EQ(board.hotHandMinimums.size(), 1u);
    // From 0 held, the grant of 3 minus the one the board spends leaves 2. The request still
    // records the full 3.
    EXPECT_EQ(inventory->GetCurrentAmount("hotHand"), 2);
    std::int32_t granted = 0;
    ASSERT_TRUE(request->TryGetAs("itemRvGrantAmount", granted));
    EXPECT_EQ(granted, 3);
}

TEST_F(PowerUpActionLibraryTest, AnAutoPlayVideoGrantsOneAndChangesNothingElse) {
    const ContextPtr request = Press("autoPlay", AutoPlayExecute, 0);
    PayOut(request);
    EXPECT_EQ(inventory->GetCurrentAmount("autoPlay"), 1);
    EXPECT_EQ(Count(AutoPlayExecute), 1u);
    EXPECT_TRUE(board.hotHandMinimums.empty());
    EXPECT_TRUE(board.doublings.empty());
    // An empty external context shows that Auto Play writes none of the values that the Super
    // Spade leaves there for its listeners.
    EXPECT_EQ(External()->Size(), 0u);
}

// A second tap -----------------------------------------------------------------------------------------

TEST_F(PowerUpActionLibraryTest, ASecondPressWhileTheVideoIsUnderWayDoesNothing) {
    for (const PowerUp& powerUp : AllPowerUps) {
        SCOPED_TRACE(powerUp.item);
        posts.clear();
        const ContextPtr first = Press(powerUp.item, powerUp.execute, 0);
        Press(powerUp.item, powerUp.execute, 0);
        EXPECT_EQ(Count("RvRewardRequest"), 1u);
        // Ending the video unpaid closes this item's pending request before the loop goes on to
        // the next power-up.
        NotPaid(first);
    }
}

TEST_F(PowerUpActionLibraryTest, ASecondPressWhileTheFirstUseIsUnderWayDoesNothing) {
    // Two of each are held so that the second press cannot fail for want of an item; only the use
    // still under way can stop it.
    for (const PowerUp& powerUp : AllPowerUps) inventory->amounts[powerUp.item] = 2;
    RoundScored();
    for (const PowerUp& powerUp : AllPowerUps) {
        SCOPED_TRACE(powerUp.item);
        posts.clear();
        Press(powerUp.item, powerUp.execute, 2);
        Press(powerUp.item, powerUp.execute, 2);
        // Auto Play's use is over as soon as it has been posted, so both presses execute. The
        // other four stay under way past the first press and swallow the second.
        const bool lasts = std::string(powerUp.item) != "autoPlay";
        EXPECT_EQ(Count(powerUp.execute), lasts ? 1u : 2u);
        EXPECT_EQ(Count("RvRewardRequest"), 0u);
    }
    EXPECT_EQ(board.hotHandMinimums.size(), 1u);
    EXPECT_EQ(board.doublings.size(), 1u);
    // Two held and one use carried out leaves 1, for this item and the two below it.
    EXPECT_EQ(inventory->GetCurrentAmount("pointDoubler"), 1);
    EXPECT_EQ(inventory->GetCurrentAmount("changeBid"), 1);
    EXPECT_EQ(inventory->GetCurrentAmount("hotHand"), 1);
    EXPECT_EQ(statistics->Get("SuperSpadeUsed"), 1);
}

TEST_F(PowerUpActionLibraryTest, EachUseEndsWhereTheGameTakesItOver) {
    for (const PowerUp& powerUp : AllPowerUps) inventory->amounts[powerUp.item] = 5;
    RoundScored();
    // The posts are never cleared in this test, so the lambda returns a running total: an
    // unchanged number means the press was dropped, a higher one that it executed.
    auto press = [this](const char* item, const char* execute) {
        Press(item, execute, 5);
        return Count(execute);
    };

    // The Super Spade while it is queued: played (the human clears the flag) and it may go again.
    EXPECT_EQ(press("superSpade", SuperSpadeExecute), 1u);
    HumanPlayer::isSuperSpadeQueued = false;
    EXPECT_EQ(press("superSpade", SuperSpadeExecute), 2u);

    // The Change Bid while it is being shown.
    EXPECT_EQ(press("changeBid", ChangeBidExecute), 1u);
    EXPECT_EQ(press("changeBid", ChangeBidExecute), 1u);
    // Completing the awaited animation is what ends the Change Bid. The frames let the code
    // waiting on it resume, and until then another press is refused, as the line above shows.
    objectives->release.SetResult();
    loop.RunFrames(2);
    EXPECT_EQ(press("changeBid", ChangeBidExecute), 2u);

    // The Hot Hand and the Point Doubler until the next round's bidding.
    EXPECT_EQ(press("hotHand", HotHandExecute), 1u);
    EXPECT_EQ(press("pointDoubler", PointDoublerExecute), 1u);
    EXPECT_EQ(press("hotHand", HotHandExecute), 1u);
    EXPECT_EQ(press("pointDoubler", PointDoublerExecute), 1u);
    // This one notification ends both uses, so each total moves from 1 to 2 on the next press.
    NotificationManager::Post(nullptr, "BiddingScreenOpened");
    EXPECT_EQ(press("hotHand", HotHandExecute), 2u);
    EXPECT_EQ(press("pointDoubler", PointDoublerExecute), 2u);
}

TEST_F(PowerUpActionLibraryTest, AUseTheBoardDeclinesLeavesNothingUnderWay) {
    // No Hot Hand held at execution (a stale count on the button): the board declines.
    Press("hotHand", HotHandExecute, 1);
    EXPECT_FALSE(library->IsUnderWay("hotHand"));
    // A doubler with nothing to double: given back.
    inventory->amounts["pointDoubler"] = 1;
    // No round has been scored in this test, so the board has nothing to double even though the
    // item is held. A mark left behind here would block the item's later presses.
    Press("pointDoubler", PointDoublerExecute, 1);
    EXPECT_FALSE(library->IsUnderWay("pointDoubler"));
}

// Executors -----------------------------------------------------------------------------------------------

TEST_F(PowerUpActionLibraryTest, SuperSpadeQueuesTellsTheDataAndCountsOnce) {
    HumanPlayer::isAwaitingInput() = true;
    // Posting the execute notification directly skips the button and the library's choice between
    // item and video.
    NotificationManager::Post(nullptr, SuperSpadeExecute, Request("superSpade", SuperSpadeExecute, 3));
    EXPECT_TRUE(HumanPlayer::isSuperSpadeQueued);
    EXPECT_EQ(statistics->Get("SuperSpadeUsed"), 1);
    bool playerTurn = false;
    std::int64_t balance = -1;
    ASSERT_TRUE(External()->TryGetAs("isPlayerTurnSS", playerTurn));
    EXPECT_TRUE(playerTurn);
    ASSERT_TRUE(External()->TryGetAs("powerUpBalance", balance));
    // The balance shown is what remains after this use: the request's 3 less 1 gives 2. Starting
    // the variable at -1 keeps an unwritten value from passing.
    EXPECT_EQ(balance, 2);
    ASSERT_EQ(Count("SuperSpadeButtonPressed"), 1u);
    EXPECT_EQ(Named("SuperSpadeButtonPressed")[0].data, External());

    // A second execution while queued changes nothing.
    NotificationManager::Post(nullptr, SuperSpadeExecute, Request("superSpade", SuperSpadeExecute, 2));
    EXPECT_EQ(statistics->Get("SuperSpadeUsed"), 1);
    EXPECT_EQ(Count("SuperSpadeButtonPressed"), 1u);
}

TEST_F(PowerUpActionLibraryTest, SuperSpadeAfterAVideoTakesTheBalanceFromTheGrant) {
    ContextPtr request = Request("superSpade", SuperSpadeExecute, 0);
    request->Set("itemRvGrantAmount", 2);
    NotificationManager::Post(nullptr, SuperSpadeExecute, request);
    std::int64_t balance = -1;
    ASSERT_TRUE(External()->TryGetAs("powerUpBalance", balance));
    // The request's own count is 0, so the grant has to supply the balance: 2 granted less the one
    // used gives 1. The count alone would give -1.
    EXPECT_EQ(balance, 1);
    bool playerTurn = true;
    ASSERT_TRUE(External()->TryGetAs("isPlayerTurnSS", playerTurn));
    EXPECT_FALSE(playerTurn);
}

TEST_F(PowerUpActionLibraryTest, HotHandUsesTheOneShotMinimumOnceThenTheStatistic) {
    inventory->amounts["hotHand"] = 2;
    statistics->values["playerHighValueCardNum"] = 3;
    // The one-shot value takes precedence over the statistic and is removed once read. The two
    // executions therefore ask the board for 5 and then 3.
    External()->Set("oneShotHotHandCards", 5);
    const ContextPtr first = Request("hotHand", HotHandExecute, 2);
    NotificationManager::Post(nullptr, HotHandExecute, first);
    EXPECT_FALSE(External()->Contains("oneShotHotHandCards"));
    NotificationManager::Post(nullptr, HotHandExecute, Request("hotHand", HotHandExecute, 1));
    EXPECT_EQ(board.hotHandMinimums, (std::vector<std::int32_t>{5, 3}));
    EXPECT_EQ(statistics->Get("HotHandUsed"), 2);
    std::int32_t chosen = 0;
    ASSERT_TRUE(first->TryGetAs("chosen", chosen));
    EXPECT_EQ(chosen, -2);
    // Each execution costs one item, so 2 held goes to 1 and then 0.
    EXPECT_EQ(inventory->GetCurrentAmount("hotHand"), 0) << "the board pays for each";
    EXPECT_EQ(debug->Find(RecordingDebug::Level::Log, "minimum high value cards of: 5").size(), 1u);
}

TEST_F(PowerUpActionLibraryTest, PointDoublerBringsTheRoundScoresAndTakesOneItem) {
    inventory->amounts["pointDoubler"] = 2;
    RoundScored();
    gameContext->Set("round", 4);
    ContextPtr request = Request("pointDoubler", PointDoublerExecute, 2);
    // The request and the game context disagree on purpose: 1 here and 4 there. The game context's
    // entries are copied over the request's, so the board receives 4, along with the score
    // contexts.
    request->Set("round", 1);
    request->Set("pointDoublerMultiplier", 1.5f);
    NotificationManager::Post(nullptr, PointDoublerExecute, request);
    ASSERT_EQ(board.doublings.size(), 1u);
    EXPECT_FLOAT_EQ(board.doublings[0].multiplier, 1.5f);
    EXPECT_EQ(board.doublings[0].context, request);
    EXPECT_TRUE(request->Contains("scoreContextBySeat"));
    std::int32_t round = 0;
    ASSERT_TRUE(request->TryGetAs("round", round));
    EXPECT_EQ(round, 4) << "the game context wins";
    // The item is taken before the board is called, so of the 2 held the board already sees 1.
    EXPECT_EQ(board.doublings[0].heldDuringCall, 1) << "the remaining uses the board reports";
    EXPECT_EQ(inventory->GetCurrentAmount("pointDoubler"), 1);
}

TEST_F(PowerUpActionLibraryTest, PointDoublerWithoutMultiplierScoresOrItemChangesNothing) {
    inventory->amounts["pointDoubler"] = 1;
    RoundScored();
    // The game context holds the table's objects; the log line still comes.
    gameContext->Set("player", std::static_pointer_cast<Tarnwick::Spades::ISpadesPlayer>(
                                   std::make_shared<BoardTest::ScriptedPlayer>(0, 0)));
    ContextPtr bare = Request("pointDoubler", PointDoublerExecute, 1);
    // With the multiplier gone the executor stops before it reaches the board, so no doubling is
    // recorded and one warning is logged.
    bare->Remove("pointDoublerMultiplier");
    NotificationManager::Post(nullptr, PointDoublerExecute, bare);
    EXPECT_TRUE(board.doublings.empty());
    EXPECT_EQ(debug->Find(RecordingDebug::Level::Warning, "Point Doubler multiplier is not provided").size(), 1u);

    gameContext->Remove("scoreContextBySeat");
    ContextPtr request = Request("pointDoubler", PointDoublerExecute, 1);
    NotificationManager::Post(nullptr, PointDoublerExecute, request);
    // This time the board is called, which is why one doubling is recorded, but it fails without
    // score contexts. The item taken before the call is put back, so the count ends at 1.
    EXPECT_EQ(board.doublings.size(), 1u);
    EXPECT_EQ(debug->Find(RecordingDebug::Level::Error, "Failed to apply Point Doubler").size(), 1u);
    EXPECT_EQ(inventory->GetCurrentAmount("pointDoubler"), 1) << "nothing doubled, nothing spent";

    // The scores are restored and only the item is missing, which isolates the inventory check:
    // the recorded doublings stay at 1.
    inventory->amounts["pointDoubler"] = 0;
    RoundScored();
    NotificationManager::Post(nullptr, PointDoublerExecute, request);
    EXPECT_EQ(board.doublings.size(), 1u) << "no item, no doubling";
}

// A countdown tapped before it showed a multiplier once sent 0, and the round's points went with it.
TEST_F(PowerUpActionLibraryTest, PointDoublerAtOnceOrLessLeavesTheScoreAndTheItem) {
    // The limit itself is covered: 1.0 would leave the score as it is, so it is turned away like
    // the smaller values, before the board is called and without spending the item.
    for (float multiplier : {0.0f, 0.5f, 1.0f}) {
        SCOPED_TRACE(multiplier);
        inventory->amounts["pointDoubler"] = 1;
        RoundScored();
        ContextPtr request = Request("pointDoubler", PointDoublerExecute, 1);
        request->Set("pointDoublerMultiplier", multiplier);
        NotificationManager::Post(nullptr, PointDoublerExecute, request);
        EXPECT_TRUE(board.doublings.empty());
        EXPECT_EQ(inventory->GetCurrentAmount("pointDoubler"), 1);
    }
}

TEST_F(PowerUpActionLibraryTest, ChangeBidAsksForTheChangeFeedsTheAnimationAndTakesOneItem) {
    inventory->amounts["changeBid"] = 1;
    const ContextPtr request = Request("changeBid", ChangeBidExecute, 1);
    NotificationManager::Post(nullptr, ChangeBidExecute, request);
    ASSERT_EQ(Count("PlayerRequestChangedBid"), 1u);
    EXPECT_EQ(Named("PlayerRequestChangedBid")[0].data, request);
    const auto shown = objectives->Named("ShowChangeBidAnimation");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].awaitable);
    EXPECT_EQ(shown[0].context, External());
    // The item is already spent while the animation is still waiting, since nothing has completed
    // it yet.
    EXPECT_EQ(inventory->GetCurrentAmount("changeBid"), 0);

    // Without an item nothing is asked for.
    objectives->release.SetResult();
    loop.RunFrames(2);
    NotificationManager::Post(nullptr, ChangeBidExecute, Request("changeBid", ChangeBidExecute, 1));
    EXPECT_EQ(Count("PlayerRequestChangedBid"), 1u);

    ContextPtr unnamed = Request("changeBid", ChangeBidExecute, 1);
    unnamed->Remove("itemType");
    // An item is held again so that the missing itemType is the only thing that can stop this
    // execution.
    inventory->amounts["changeBid"] = 1;
    NotificationManager::Post(nullptr, ChangeBidExecute, unnamed);
    EXPECT_EQ(Count("PlayerRequestChangedBid"), 1u);
    EXPECT_EQ(debug->Find(RecordingDebug::Level::Error, "does not match this id: . See data: ").size(), 1u);
}

TEST_F(PowerUpActionLibraryTest, WithoutAGameOnTheTableTheBoardPowerUpsLogAndChangeNothing) {
    // Items, scores and requests are all in order here, so the absent board is the only reason to
    // decline. Each of the two executors logs its own error, which makes 2, and neither keeps the
    // item.
    hasBoard = false;
    inventory->amounts["hotHand"] = 1;
    inventory->amounts["pointDoubler"] = 1;
    RoundScored();
    NotificationManager::Post(nullptr, HotHandExecute, Request("hotHand", HotHandExecute, 1));
    NotificationManager::Post(nullptr, PointDoublerExecute, Request("pointDoubler", PointDoublerExecute, 1));
    EXPECT_EQ(debug->Find(RecordingDebug::Level::Error, "no game on the table").size(), 2u);
    EXPECT_EQ(inventory->GetCurrentAmount("hotHand"), 1);
    EXPECT_EQ(inventory->GetCurrentAmount("pointDoubler"), 1);
}

TEST_F(PowerUpActionLibraryTest, ADestroyedLibraryHearsNothing) {
    // Destroying the library must also end its subscriptions. A press with a count of 1 would
    // otherwise execute at once, so a total of 0 shows that nothing is listening any more.
    library.reset();
    Press("superSpade", SuperSpadeExecute, 1);
    EXPECT_EQ(Count(SuperSpadeExecute), 0u);
}

}  // namespace
}  // namespace PowerUpTests
