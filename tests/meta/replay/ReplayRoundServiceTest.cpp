/*
 * Checks the service that offers a replay of a lost streak round: when it is offered, how its
 * button looks, which deck it deals, how a pending replay is remembered and how its start is
 * announced. The tests write values into the doubles held by LeagueWorld and ask the service
 * again, without making a new one, so settings must be read at the time of the call. The pending
 * flag lives in the world's store and not in the service, which lets one test replace the service
 * and find the flag again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/decks/DeckCustomHighCards.h"
#include "league/LeagueTestSupport.h"
#include "meta/replay/ReplayRoundService.h"

namespace LeagueTests {
namespace {

class ReplayRoundServiceTest : public ::testing::Test {
protected:
    // Services made here share the world's doubles and store, so a second one stands for a later
    // launch of the same game.
    std::unique_ptr<ReplayRoundService> MakeService() {
        return std::make_unique<ReplayRoundService>(world.debug, world.remote, std::make_shared<NoOfflineLeague>(),
                                                    world.statistics);
    }

    LeagueWorld world;
};

TEST_F(ReplayRoundServiceTest, TheOfferNeedsAStreakOfAtLeastTwo) {
    auto service = MakeService();
    // 1 and 2 lie on either side of the threshold: a single win is not yet a streak.
    for (const auto& [streak, offered] : {std::pair{0, false}, std::pair{1, false}, std::pair{2, true}}) {
        SCOPED_TRACE(streak);
        world.statistics->values["offlineLeagueWinStreak"] = streak;
        EXPECT_EQ(service->CanShowReplayRoundPopup(), offered);
    }
}

TEST_F(ReplayRoundServiceTest, TheButtonStyleIsReadByNameInAnyCase) {
    auto service = MakeService();
    // Nothing is configured yet, so these are the defaults: the regular style and five seconds.
    EXPECT_EQ(service->GetButtonStyle(), BoostButtonStyle::Regular);
    EXPECT_FLOAT_EQ(service->GetTimedButtonDuration(), 5.0f);
    // Names match whatever their case. Unknown words fall back to Regular, and so does "7", so
    // digits are not taken as the number of a style.
    const std::vector<std::pair<std::string, BoostButtonStyle>> cases{
        {"timed", BoostButtonStyle::Timed}, {"Timed", BoostButtonStyle::Timed}, {"REGULAR", BoostButtonStyle::Regular},
        {"fast", BoostButtonStyle::Regular}, {"7", BoostButtonStyle::Regular}, {"", BoostButtonStyle::Regular}};
    for (const auto& [text, style] : cases) {
        SCOPED_TRACE(text);
        world.remote->strings["replayRound.buttonStyle"] = text;
        EXPECT_EQ(service->GetButtonStyle(), style);
    }
    world.remote->doubles["replayRound.buttonDuration"] = 2.5;
    EXPECT_FLOAT_EQ(service->GetTimedButtonDuration(), 2.5f);
}

TEST_F(ReplayRoundServiceTest, TheReplayedHandHoldsTheConfiguredHighCards) {
    auto service = MakeService();
    EXPECT_EQ(service->GetMinimalHvCards(), 5);
    // A negative setting is raised to 0. At 13 the whole hand must be high cards, since a hand has
    // 13.
    for (const auto& [configured, minimum] : {std::pair{-1, 0}, std::pair{0, 0}, std::pair{7, 7}, std::pair{13, 13}}) {
        SCOPED_TRACE(configured);
        world.remote->ints["offlineLeague.winStreakHvCardCount"] = configured;
        EXPECT_EQ(service->GetMinimalHvCards(), minimum);
        // GetDeck returns a more general pointer; the cast gives null if the deck is of another
        // kind, which the next line catches before it is used.
        auto deck = std::dynamic_pointer_cast<Spades::DeckCustomHighCards>(service->GetDeck());
        ASSERT_NE(deck, nullptr);
        deck->Shuffle();
        const auto& hand = deck->PlayersHand();
        ASSERT_EQ(hand.size(), 13u);
        // At least, not exactly: the minimum is guaranteed, and the shuffle may deal more high
        // cards than that.
        EXPECT_GE(std::count_if(hand.begin(), hand.end(), Spades::DeckCustomHighCards::IsHighValue), minimum);
        EXPECT_FALSE(world.debug
                         ->Find("log", "new deck set for replay round with a minimum of: " + std::to_string(minimum) +
                                           " high value cards")
                         .empty());
    }
}

TEST_F(ReplayRoundServiceTest, APendingReplayOutlivesTheServiceAndNeedsTheFeatureOn) {
    auto service = MakeService();
    EXPECT_EQ(service->GetSaveKey(), "replayRoundSaveKey");
    EXPECT_EQ(service->GetLoadState(), 0);
    service->SetLoadState(1);
    // The flag is kept under a key of its own, different from the one GetSaveKey returns.
    EXPECT_EQ(world.store->GetInt("replayRoundTriggered", 0), 1);
    // A set flag is not enough; the replay loads when the flag is set and the feature is on.
    EXPECT_FALSE(service->IsLoadReplayRound());  // the feature is off

    // The next launch.
    service.reset();
    world.remote->bools["replayRound.active"] = true;
    auto next = MakeService();
    EXPECT_TRUE(next->GetReplayRoundActive());
    EXPECT_TRUE(next->IsLoadReplayRound());
    // With the feature still on, clearing the flag alone is enough to end the pending replay.
    next->SetLoadState(0);
    EXPECT_FALSE(next->IsLoadReplayRound());

    // Switching the feature off leaves the flag as it is.
    next->SetLoadState(2);
    world.remote->bools["replayRound.active"] = false;
    EXPECT_FALSE(next->IsLoadReplayRound());
    EXPECT_EQ(next->GetLoadState(), 2);
}

TEST_F(ReplayRoundServiceTest, StartingAReplayPostsTheRoundsContext) {
    auto service = MakeService();
    NotificationPtr received;
    auto owner = std::make_shared<int>(0);
    // The handler stores the notification in a local of this test, which is read as soon as
    // StartReplayRound returns. No loop is run in between, so the delivery has to happen inside
    // that call.
    NotificationManager::AddObserver("ReplayRoundTriggered", owner,
                                     [&received](const NotificationPtr& notification) { received = notification; });
    auto context = MakeContext();
    context->Set("replayRound", true);
    service->StartReplayRound(context);
    ASSERT_NE(received, nullptr);
    // The sender is the service itself and the data is the context passed in, so an observer can
    // tell who started the round and read "replayRound" from it.
    EXPECT_EQ(received->sender, service.get());
    EXPECT_EQ(received->data, context);
    EXPECT_EQ(service->GetLoggingTag(), "ReplayRoundService");
}

}  // namespace
}  // namespace LeagueTests
