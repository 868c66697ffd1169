/*
 * Checks how a profile-driven seat chooses its bids and cards. The fixture loads a small profile
 * document, and each test builds a player from one of its profiles and asks it for a move. A
 * decision first takes a scripted move the board would accept, then a partner's forced bid, and
 * otherwise weighs the candidates with the profile's tree for that event. The tests then read the
 * choice, the weights and the move context the player keeps from its latest decision. Loaded
 * profiles are process-wide state, so they are reset around each test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "PlayerTestSupport.h"
#include "engine/ai/SpadesAIDataContainer.h"
#include "engine/players/SpadesDataDrivenPlayer.h"
#include "engine/rules/SpadesGameBoardConfig.h"
#include "foundation/core/DebugManager.h"
#include "foundation/core/ProcessState.h"

using namespace PlayerTest;
using Tarnwick::SpadesAIDataContainer;
using Tarnwick::Spades::SpadesDataDrivenPlayer;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Bids the high-card count: only the amount that equals it weighs anything. Cards weigh their rank.
constexpr const char* kProfiles = R"({"profileByName": {
  "counter": {"weightThreshold": 0.5, "weightByEvent": {
    "Bid": {"weights": [{"value": 10, "conditions": [{"contextKey": "HighCardAmountDiff", "comparison": 0}]}]},
    "PlayCard": {"value": 1, "valueContextKey": "Card", "valueContextOperation": "multiply"}}},
  "flat": {"weightByEvent": {"Bid": {}, "PlayCard": {}}},
  "seesItself": {"weightByEvent": {"PlayCard": {"value": 5, "valueContextKey": "player", "valueContextOperation": "multiply"}}},
  "silent": {},
  "newAwesomeAi": {"weightThreshold": 0.9, "weightByEvent": {"Bid": {}, "PlayCard": {}}}
}})";

// The members are built before the constructor's body runs and destroyed after the destructor's
// body, so the services exist during both resets.
class ComputerPlayer : public ::testing::Test {
protected:
    ComputerPlayer() {
        Tarnwick::ProcessState::ResetForTests();
        // Loading has to follow the reset, because the reset drops the loaded profiles; the
        // fallback test below relies on that to get an empty container.
        SpadesAIDataContainer::AddProfileFromString(kProfiles);
    }
    ~ComputerPlayer() override { Tarnwick::ProcessState::ResetForTests(); }

    // The team is the seat modulo 2, so seats 0 and 2 play against 1 and 3. The fixed seed makes a
    // choice between several surviving candidates repeatable.
    std::shared_ptr<SpadesDataDrivenPlayer> Player(const std::string& profile, std::int32_t seat = 1) {
        return std::make_shared<SpadesDataDrivenPlayer>(SpadesAIDataContainer::GetData(profile), seat, seat % 2,
                                                       services.NewProcessor(), std::make_shared<Runtime::Random>(5u));
    }

    // The board's turn context for `player`, before or after the trick's first card.
    static ContextPtr Turn(const std::shared_ptr<SpadesDataDrivenPlayer>& player, std::optional<Card> topCard = {}) {
        auto context = Tarnwick::MakeContext();
        if (topCard) {
            context->Set("topCard", *topCard);
            // The winning card is credited to the other team: for seat 1, which is team 1, this
            // gives team 0.
            context->Set("topCardTeam", 1 - player->team());
        }
        // The context shares ownership of the player, so a turn context that is still around keeps
        // the player alive. The ownership count checked further down depends on these contexts
        // being gone by then.
        context->Set("player", std::shared_ptr<Tarnwick::Spades::ISpadesPlayer>(player));
        context->Set("round", 3);
        context->Set("trickCount", 4);
        // The team's numbers include the player's own. A player that bid 2 and took 1 trick
        // therefore has a partner with 5 - 2 = 3 bid and 2 - 1 = 1 taken.
        context->Set("teamBid", 5);
        context->Set("teamTricks", 2);
        return context;
    }

    static std::int32_t Int(const Context& context, const char* key) {
        return context.Get(key).ConvertTo<std::int32_t>(key);
    }

    PlayerServices services;
};

}  // namespace

TEST_F(ComputerPlayer, BidsWeighTheHandsValuesForEveryAmount) {
    auto player = Player("counter");
    // Ace and eight of spades and king of hearts count; the jack of clubs does not.
    const std::vector<Card> hand{S(14), S(8), H(13), Cl(11), D(2), D(3), D(4), D(5), D(6), D(7), H(2), H(3), H(4)};
    // The bounds 0 to 13 are inclusive, which gives the 14 weighted choices checked below. The
    // choice at index 3 is the amount 3, the one that matches the high-card count.
    auto bid = player->Bid(hand, 0, 13, Tarnwick::MakeContext({{"round", 1}}));
    ASSERT_TRUE(bid.IsCompleted());
    EXPECT_EQ(bid.Result(), 3);

    const Context& move = player->MoveContext();
    EXPECT_EQ(Int(move, "HighCardCount"), 3);
    // The first four cards give 46, the diamonds from two to seven 27 and the three low hearts 9,
    // so 82 in all.
    EXPECT_EQ(Int(move, "HandStrength"), 14 + 8 + 13 + 11 + 27 + 9);
    EXPECT_EQ(Int(move, "SpadesStrength"), 22);
    // The amount is rewritten for each candidate, so what remains afterwards is the last one
    // weighed, not the bid that was chosen.
    EXPECT_EQ(Int(move, "Amount"), 13);
    EXPECT_EQ(move.Get("HandCards").ConvertTo<std::vector<Card>>("HandCards"), hand);
    ASSERT_EQ(player->WeightedChoices().size(), 14u);
    EXPECT_EQ(player->WeightedChoices()[3].weight, 10.0f);

    // The Super Spade is a spade above 7 worth 15.
    player->DecideBid({Card::SuperSpade(), S(2), H(5)}, 1, 12, {});
    // The two of spades is too low to count as a high card but still adds to the spade strength:
    // 15 + 2 = 17.
    EXPECT_EQ(Int(player->MoveContext(), "HighCardCount"), 1);
    EXPECT_EQ(Int(player->MoveContext(), "SpadesStrength"), 17);
}

TEST_F(ComputerPlayer, CandidatesThatWeighNothingGoToTheFirst) {
    auto player = Player("flat");
    // Both trees of this profile are empty, so each candidate weighs 0. That must still give a
    // legal move, here the lower bound, and for cards the first in the hand even though the ace
    // ranks higher.
    EXPECT_EQ(player->DecideBid({H(2)}, 2, 5, {}), 2);
    EXPECT_EQ(player->DecideBid({H(2)}, 4, 4, {}), 4) << "a lone candidate of weight 0";
    EXPECT_EQ(player->DecideCard({H(9), H(14), H(3)}, {}, 1, 0, *Turn(player)), H(9));
    // A minimum above the maximum leaves no amount to weigh, so there is nothing to fall back on
    // and the call throws.
    EXPECT_THROW(player->DecideBid({H(2)}, 5, 4, {}), std::runtime_error) << "no candidate at all";
    // The weights keep the hand's order; the profile's threshold (half the best) leaves only the ace.
    auto counter = Player("counter");
    // The weights are 3, 14 and 2. Half of the best is 7, so the three and the two drop out and
    // the random source has a single card to pick from.
    EXPECT_EQ(counter->DecideCard({H(3), H(14), H(2)}, {}, 1, 0, *Turn(counter)), H(14));
}

// Onboarding and daily deals want the partner to bid 1; it is held to the bounds the board allows,
// since a bid outside them ends the game (after the human's 13 the partner may only bid 0).
TEST_F(ComputerPlayer, ThePartnerBidsOneDuringOnboardingAndDailyDeals) {
    // The last field counts how often the daily deal service was asked. Onboarding settles the
    // question first, so the count stays 0 in the cases where it is active.
    struct Case {
        bool onboarding, dailyDeal;
        std::int32_t seat, minimum, maximum, bid;
        int dailyDealQuestions;
    };
    // Seat 2 is the partner. With bounds 0 to 0 the wanted 1 is lowered to 0, while seat 1 ignores
    // onboarding and bids its four high cards.
    for (const Case& c : {Case{true, false, 2, 0, 13, 1, 0}, Case{false, true, 2, 0, 13, 1, 1},
                          Case{true, true, 2, 0, 0, 0, 0}, Case{false, true, 2, 1, 12, 1, 1},
                          Case{true, false, 1, 0, 13, 4, 0}, Case{false, false, 2, 0, 13, 4, 1}}) {
        SCOPED_TRACE(testing::Message() << "seat " << c.seat << " onboarding " << c.onboarding << " deal " << c.dailyDeal
                                        << " bounds " << c.minimum << "-" << c.maximum);
        services.ftue->active = c.onboarding;
        services.dailyDeal->active = c.dailyDeal;
        // The service object is shared by the whole loop, so its counter starts again for each
        // case.
        services.dailyDeal->questions = 0;
        auto player = Player("counter", c.seat);
        const std::vector<Card> fourHigh{S(14), S(13), S(12), S(11), H(2)};
        EXPECT_EQ(player->DecideBid(fourHigh, c.minimum, c.maximum, {}), c.bid);
        EXPECT_EQ(services.dailyDeal->questions, c.dailyDealQuestions);
    }
    // The forced bid weighs nothing, so a profile without a bid tree does not matter.
    services.ftue->active = true;
    EXPECT_EQ(Player("silent", 2)->DecideBid({H(2)}, 0, 13, {}), 1);
}

TEST_F(ComputerPlayer, ScriptedMovesComeBackUnchangedBeforeAnythingIsWeighed) {
    auto player = Player("silent", 3);
    // The script is filled in after the player was built, so the player has to look it up when it
    // moves, not when it is constructed.
    services.moves->bidBySeat[3] = 13;
    services.moves->cardBySeat[3] = Card::SuperSpade();
    auto context = Turn(player);
    EXPECT_EQ(player->Bid({H(2)}, 0, 13, context).Result(), 13);
    EXPECT_EQ(player->PlayCard({H(2), Card::SuperSpade()}, {}, 1, 0, context).Result(), Card::SuperSpade());
    // This profile has no trees, so weighing would have thrown. The empty context confirms that a
    // scripted move returns before any candidate is prepared.
    EXPECT_TRUE(player->MoveContext().Empty());
    EXPECT_EQ(services.moves->bidQuestions, 1);
    EXPECT_EQ(services.moves->cardQuestions, 1);
    EXPECT_TRUE(services.debug->Of("error").empty());
}

TEST_F(ComputerPlayer, AScriptedMoveTheBoardWouldRefuseIsLeftToTheProfile) {
    // A script written for another deal or other rules would otherwise end the game.
    auto player = Player("counter", 3);
    services.moves->bidBySeat[3] = 17;
    services.moves->cardBySeat[3] = Card::SuperSpade();
    auto context = Turn(player);
    const std::int32_t bid = player->Bid({H(2)}, 0, 13, context).Result();
    // The bounds are what matters here: the scripted 17 must not get through, whichever amount the
    // profile prefers.
    EXPECT_GE(bid, 0);
    EXPECT_LE(bid, 13);
    EXPECT_EQ(player->PlayCard({H(2)}, {}, 1, 0, context).Result(), H(2));
    const auto errors = services.debug->Of("error");
    // Each refused move logs one error, in the order of the calls: the bid first, then the card.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].text,
              "OnTheRails scripted bid 17, outside 0 to 13 for seat 3; the seat decides by its profile instead");
    EXPECT_THAT(errors[1].text, HasSubstr("OnTheRails scripted card"));
    EXPECT_THAT(errors[1].text, HasSubstr("not among the playable"));
}

TEST_F(ComputerPlayer, AProfileWithoutTheDecisionsTreeIsAnError) {
    auto player = Player("silent");
    // The exception is caught by hand because the message is compared too. It has to name the
    // missing event, so that a profile's author can tell which tree to add.
    try {
        player->DecideBid({H(2)}, 0, 13, {});
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "An AI Profile doesn't have [Bid] event data, doesn't know what to do");
    }
    try {
        player->DecideCard({H(2)}, {}, 1, 0, *Turn(player));
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "An AI Profile doesn't have [PlayCard] event data, doesn't know what to do");
    }
}

TEST_F(ComputerPlayer, TheCardsMoveContext) {
    auto player = Player("counter", 3);
    auto lead = Turn(player);
    // The fifth argument is the bag penalty target, the 10 that is expected in the move context
    // below.
    lead->Set("config", Tarnwick::Spades::SpadesGameBoardConfig(500, 100, 0, -100, 10, -100, true, -200, -1));
    player->DecideCard({H(2), D(7)}, {}, 2, 1, *lead);
    // This refers to the context inside the player, not to a copy, so the same reference shows the
    // second decision further down.
    const Context& move = player->MoveContext();
    // A lead has no winning card, so the key is absent, whereas the trick is present as an empty
    // list. Conditions in a profile can tell the two apart.
    EXPECT_FALSE(move.Contains("TopTrick"));
    EXPECT_TRUE(move.Get("Trick").ConvertTo<std::vector<Card>>("Trick").empty());
    // With a bid of 2 and 1 trick taken, the player still needs 1. The team needs 5 - 2 = 3, and
    // the partner's share is what remains after subtracting the player's own numbers.
    EXPECT_EQ(Int(move, "BidDistance"), 1);
    EXPECT_EQ(Int(move, "TeamBidDistance"), 3);
    EXPECT_EQ(Int(move, "AllyBid"), 3);
    EXPECT_EQ(Int(move, "AllyTricks"), 1);
    EXPECT_EQ(Int(move, "BagPenaltyTarget"), 10);
    EXPECT_EQ(Int(move, "trickCount"), 4) << "the turn context is copied";
    EXPECT_EQ(move.Get("Card").ConvertTo<Card>("Card"), D(7)) << "the last candidate";

    // Following: the winning card so far; without the team's numbers their keys are left out.
    auto follow = Turn(player, H(9));
    follow->Remove("teamTricks");
    follow->Remove("player");
    player->DecideCard({H(10)}, {H(5), H(9)}, 2, 1, *follow);
    EXPECT_EQ(move.Get("TopTrick").ConvertTo<Card>("TopTrick"), H(9));
    EXPECT_EQ(move.Get("Trick").ConvertTo<std::vector<Card>>("Trick"), (std::vector<Card>{H(5), H(9)}));
    // The first decision had set these keys. Their absence now shows that the context starts
    // afresh for each decision and carries nothing over from the previous trick.
    for (const char* key : {"TeamBidDistance", "AllyBid", "AllyTricks", "BagPenaltyTarget"})
        EXPECT_FALSE(move.Contains(key)) << key;
}

// The player is in the move context while its cards are weighed, even when the caller's context
// lacks it, and the kept context lets go of it afterwards.
TEST_F(ComputerPlayer, TheMoveContextHoldsThePlayerWhileWeighing) {
    auto player = Player("seesItself");
    auto withoutPlayer = Turn(player);
    withoutPlayer->Remove("player");
    // The first turn context names the player and the second does not; both must give the same
    // weight.
    for (const ContextPtr& turn : {Turn(player), withoutPlayer}) {
        player->DecideCard({H(10)}, {}, 1, 0, *turn);
        ASSERT_EQ(player->WeightedChoices().size(), 1u);
        // The tree multiplies its value of 5 by what the player key yields, so the weight is 5
        // when the player counts as 1.
        EXPECT_EQ(player->WeightedChoices()[0].weight, 5.0f);
        EXPECT_TRUE(player->MoveContext().Get("player").IsNull());
    }
    // A player whose own context kept a shared pointer to it would form a cycle and never be
    // freed. The turn contexts of the loop are gone by now, so the test's pointer must be the sole
    // owner.
    EXPECT_EQ(player.use_count(), 1);
}

TEST_F(ComputerPlayer, CardWeightsAreLoggedInDebugMode) {
    auto player = Player("counter");
    player->DecideCard({S(10), H(2)}, {Cl(5)}, 1, 0, *Turn(player, Cl(5)));
    // Outside debug mode the same decision must leave the log empty, so that ordinary play does
    // not fill it with weights.
    EXPECT_TRUE(services.debug->lines.empty());

    Tarnwick::DebugManager::SetForceDebug(true);
    player->DecideCard({S(10), H(2)}, {Cl(5)}, 1, 0, *Turn(player, Cl(5)));
    ASSERT_EQ(services.debug->lines.size(), 1u);
    // Each card is followed by its weight, which under this profile equals its rank; the second
    // line lists the cards already in the trick.
    EXPECT_EQ(services.debug->lines[0].text, "Card Weights: (S10)10 (H2)2\nTrick Pile: (C5)");
    EXPECT_EQ(services.debug->lines[0].category, "CPU Play Card");
}

TEST_F(ComputerPlayer, NeverBidsBlindNil) { EXPECT_FALSE(Player("counter")->PromptBlindRound().Result()); }

// A table that finds no profile by the name it was given still gets a player: the fallback profile.
TEST_F(ComputerPlayer, NoProfileMeansTheFallbackProfile) {
    // A missing processor has no substitute, unlike a missing profile, so it is refused even
    // though the profile is valid.
    EXPECT_THROW(SpadesDataDrivenPlayer(SpadesAIDataContainer::GetData("flat"), 2, 0, nullptr), std::invalid_argument);
    SpadesDataDrivenPlayer player(nullptr, 2, 0, services.NewProcessor());
    EXPECT_EQ(player.Profile().name, "newAwesomeAi");
    ASSERT_EQ(services.debug->Of("error").size(), 1u);
    EXPECT_THAT(services.debug->Of("error")[0].text, HasSubstr("seat 2 was given no AI profile, playing [newAwesomeAi]"));
    EXPECT_EQ(player.DecideBid({H(2)}, 1, 3, {}), 1);

    Tarnwick::ProcessState::ResetForTests();
    // After the reset no profile is loaded, so neither the fallback nor a first profile can be
    // found and construction fails.
    EXPECT_THROW(SpadesDataDrivenPlayer(nullptr, 2, 0, services.NewProcessor()), std::invalid_argument);
}

// A profile document without the fallback profile: the seat plays the document's first profile (the
// first written, not the first by name) rather than ending the game.
TEST_F(ComputerPlayer, WithoutTheFallbackProfileTheDocumentsFirstProfilePlays) {
    // The fixture's document contains the fallback profile, so it has to be dropped before the
    // smaller document is loaded.
    Tarnwick::ProcessState::ResetForTests();
    SpadesAIDataContainer::AddProfileFromString(
        R"({"profileByName": {"zeta": {"weightByEvent": {"Bid": {}, "PlayCard": {}}}, "alpha": {}}})");
    SpadesDataDrivenPlayer player(nullptr, 3, 1, services.NewProcessor(), std::make_shared<Runtime::Random>(5u));
    // By name, alpha would come first. It has no trees, so choosing it would also make the two
    // decisions below throw.
    EXPECT_EQ(player.Profile().name, "zeta");
    ASSERT_EQ(services.debug->Of("error").size(), 1u);
    EXPECT_THAT(services.debug->Of("error")[0].text,
                HasSubstr("seat 3 was given no AI profile and the fallback profile [newAwesomeAi] does not exist, "
                          "playing the first profile [zeta] instead"));
    EXPECT_EQ(player.DecideBid({H(2)}, 1, 1, {}), 1);
    // This player lives on the stack, with no shared pointer owning it, and the turn context is
    // empty. A card decision must work without either.
    EXPECT_EQ(player.DecideCard({H(2)}, {}, 1, 0, {}), H(2));
}
