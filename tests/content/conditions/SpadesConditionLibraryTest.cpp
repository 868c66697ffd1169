/*
 * Pins down what the game's condition library measures for its types, mostly through tables of
 * cases. A Case pairs a row and a context with the expected number, and Check evaluates it through
 * the World fixture, whose fakes supply the services. Tests that depend on changing state set a
 * fake's field, measure, change the field and measure again, so the order of statements within
 * them matters. The recording debug sink is checked too, because some bad inputs quietly give a
 * neutral number while others must also log an error or throw.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/conditions/TableConditions.h"
#include "foundation/platform/SystemInfoManager.h"
#include "rules/values/DataExtensions.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "tests/content/conditions/ConditionTestWorld.h"
#include "ui/tooltips/ToolTipSystem.h"

namespace {

using namespace ConditionWorld;
using Tarnwick::ContextArray;
using Tarnwick::ContextPtr;
using Tarnwick::DataExtensions;
using Tarnwick::MakeContext;
using Cards = std::vector<Card>;

// Ranks count upwards from 2, with queen 12, king 13 and ace 14, so measures that compare cards
// can be checked by subtracting these numbers.
const Card AceOfSpades{14, Suit::Spade};
const Card KingOfHearts{13, Suit::Heart};
const Card TenOfHearts{10, Suit::Heart};
const Card TwoOfHearts{2, Suit::Heart};
const Card ThreeOfSpades{3, Suit::Spade};
const Card QueenOfClubs{12, Suit::Club};

// Builds one seat's entry in a round's score list. The seat is stored as a player object, which is
// how a condition can tell its team and whether it is the local one.
ContextPtr ScoreSeat(std::int32_t seat, std::int64_t added, std::int64_t total) {
    return MakeContext({{"player", Seat(seat)}, {"scoreAdded", added}, {"scoreTotal", total}});
}

// Keeps the entries in the order given; the winner test depends on that order when scores are
// equal.
std::shared_ptr<ContextArray> Scores(std::vector<ContextPtr> seats) {
    return std::make_shared<ContextArray>(std::move(seats));
}

// The text in the first field appears in the failure message after the row's type, so it needs to
// tell apart only cases of the same type.
struct Case {
    const char* what;
    ConditionData row;
    Context context;
    std::int64_t expected;
};

class SpadesConditionLibraryTest : public ::testing::Test {
protected:
    // Uses EXPECT, so one wrong case does not hide those after it. The cases share one world, and
    // anything they log adds up in the same debug sink.
    void Check(const std::vector<Case>& cases) {
        for (const Case& c : cases)
            EXPECT_EQ(world.Measure(c.row, c.context), c.expected) << c.row.type << ": " << c.what;
    }

    // GoogleTest builds a new fixture for each test, so fake values and logged errors start empty
    // every time.
    World world;
};

TEST_F(SpadesConditionLibraryTest, RegistersTheGenericTypesAndTheGamesVocabulary) {
    const std::set<std::string> types = world.library->GetSupportedTypes();
    const char* game[] = {"ConfigString", "ConfigBool", "ConfigInt", "Inventory", "VersionCheck",
                          "LocalRecommendedVersionCheck", "IsLocalPlayer", "IsCardLocalPlayers", "PlayerTeam",
                          "PlayerSeat", "TrickCount", "IsLead", "NumTrickCardsInHand", "CardSuitMatchTopTrick",
                          "CardSuit", "CardRank", "TrickDistance", "TrickDistanceTeam", "TeamScored", "TeamScoreTotal",
                          "CardRankVsTrick", "PlayedCardWillStealTrick", "RandomChance", "TextTooltipIsDisplaying",
                          "PopupShowCountInSession", "LastTrickCount", "RoundOverTeamWinner",
                          "TrickWonTotalBidsMinusTricks", "TeamBidMinusSoloBid",
                          "TrickWonOtherTeamBidDistanceVsCardsLeft", "PopupNameContains", "CanAttemptInterstitialAd",
                          "OnPlayNumWinningCards", "ExternalContextValue", "OfflineLeagueIsActive",
                          "StatisticMinusOne", "PrefsInt", "NilBidScoreValue", "PopupCurrentlyShowing",
                          "RoundOverPlayerTeamBidFailed", "CanShowChangeBidLastTrick", "CanShowChangeBidRoundOver",
                          "BannerDisabledByRoundsRequirements", "CanShowAutoPlayButton"};
    // The counts close the list: 44 names here and 12 generic ones below make the 56 checked
    // further down. As every listed name must be present, a type added to the library without
    // being listed fails the test.
    EXPECT_EQ(std::size(game), 44u);
    for (const char* type : game) EXPECT_TRUE(types.count(type)) << type;
    for (const char* type : {"False", "True", "Always", "Group", "Card", "ContextValue", "ContextValueExists",
                             "ContextString", "ContextDouble", "ContextNumberTimesOneHundred", "Rank", "Statistic"})
        EXPECT_TRUE(types.count(type)) << type;
    EXPECT_EQ(types.size(), 56u);

    // Every type is found through the library's fast lookup, the late ones past its hashed half too.
    for (const std::string& type : types) EXPECT_EQ(world.library->GetFromType(type), world.library->GetFromType(type));
    // Has to come before the next measurement, which logs an error on purpose.
    EXPECT_TRUE(world.debug->Errors().empty());
    // "CanShowAutoPlay" is close to the registered "CanShowAutoPlayButton" but still unknown, so
    // names must match in full. The lookup logs once and yields a condition measuring 0 instead of
    // failing.
    EXPECT_EQ(world.Measure(Row("CanShowAutoPlay")), 0) << "an unknown name measures as False";
    EXPECT_EQ(world.debug->Find("error", "Condition type [CanShowAutoPlay] not found!").size(), 1u);
}

TEST_F(SpadesConditionLibraryTest, MeasuresOfTheSeatCardAndTrickTypes) {
    // Only two cards are given an owner. The two of hearts is left out, so the running game
    // returns null for it and the row measures 0, just as it does for a card owned by a computer
    // seat.
    world.game->dealt[{14, Suit::Spade}] = Seat(0);
    world.game->dealt[{13, Suit::Heart}] = Seat(1);
    const auto partner = Seat(2);
    // The led card is the first in the trick, and rank and suit comparisons go by it. A king on a
    // trick led by the ten of hearts gives 13 - 10 = 3 although an ace of spades was played later,
    // and a two gives 2 - 10 = -8. An empty trick has no led card: the rank difference and the
    // suit match are 0, while NumTrickCardsInHand counts the whole hand. A missing value gives 0
    // as well, so for PlayerSeat it cannot be told from a real seat 0.
    const std::vector<Case> cases = {
        {"the local seat", Row("IsLocalPlayer"), {{"player", Seat(0)}}, 1},
        {"a computer seat", Row("IsLocalPlayer"), {{"player", Seat(3)}}, 0},
        {"not a player at all", Row("IsLocalPlayer"), {{"player", 5}}, 0},
        {"missing", Row("IsLocalPlayer"), {}, 0},
        {"dealt to the local seat", Row("IsCardLocalPlayers"), {{"card", AceOfSpades}}, 1},
        {"dealt to a computer", Row("IsCardLocalPlayers"), {{"card", KingOfHearts}}, 0},
        {"dealt to none", Row("IsCardLocalPlayers"), {{"card", TwoOfHearts}}, 0},
        {"missing", Row("IsCardLocalPlayers"), {}, 0},
        {"seat 2", Row("PlayerTeam"), {{"player", partner}}, 0},
        {"seat 3", Row("PlayerTeam"), {{"player", Seat(3)}}, 1},
        {"missing", Row("PlayerTeam"), {}, 0},
        {"seat 3", Row("PlayerSeat"), {{"player", Seat(3)}}, 3},
        {"missing", Row("PlayerSeat"), {}, 0},
        {"two cards", Row("TrickCount"), {{"trick", Cards{TenOfHearts, AceOfSpades}}}, 2},
        {"missing", Row("TrickCount"), {}, 0},
        {"the flag wins over the trick", Row("IsLead"), {{"isLead", false}, {"trick", Cards{}}}, 0},
        {"flag set", Row("IsLead"), {{"isLead", true}}, 1},
        {"an empty trick", Row("IsLead"), {{"trick", Cards{}}}, 1},
        {"a trick under way", Row("IsLead"), {{"trick", Cards{TenOfHearts}}}, 0},
        {"missing", Row("IsLead"), {}, 0},
        {"hearts led", Row("NumTrickCardsInHand"),
         {{"trick", Cards{TenOfHearts, AceOfSpades}}, {"hand", Cards{KingOfHearts, TwoOfHearts, QueenOfClubs}}}, 2},
        {"an empty trick counts the hand", Row("NumTrickCardsInHand"),
         {{"trick", Cards{}}, {"hand", Cards{KingOfHearts, QueenOfClubs}}}, 2},
        {"no hand", Row("NumTrickCardsInHand"), {{"trick", Cards{}}}, 0},
        {"the led suit", Row("CardSuitMatchTopTrick"),
         {{"card", TwoOfHearts}, {"trick", Cards{TenOfHearts, AceOfSpades}}}, 1},
        {"another suit", Row("CardSuitMatchTopTrick"), {{"card", AceOfSpades}, {"trick", Cards{TenOfHearts}}}, 0},
        {"an empty trick", Row("CardSuitMatchTopTrick"), {{"card", TwoOfHearts}, {"trick", Cards{}}}, 0},
        {"spade", Row("CardSuit"), {{"card", AceOfSpades}}, DataExtensions::ToHash("Spade")},
        {"club", Row("CardSuit"), {{"card", QueenOfClubs}}, DataExtensions::ToHash("Club")},
        {"missing", Row("CardSuit"), {}, 0},
        {"queen", Row("CardRank"), {{"card", QueenOfClubs}}, 12},
        {"the Super Spade", Row("CardRank"), {{"card", Card::SuperSpade()}}, 15},
        {"missing", Row("CardRank"), {}, 0},
        {"above the lead", Row("CardRankVsTrick"),
         {{"card", KingOfHearts}, {"trick", Cards{TenOfHearts, AceOfSpades}}}, 3},
        {"below the lead", Row("CardRankVsTrick"), {{"card", TwoOfHearts}, {"trick", Cards{TenOfHearts}}}, -8},
        {"an empty trick", Row("CardRankVsTrick"), {{"card", TwoOfHearts}, {"trick", Cards{}}}, 0},
        {"higher of the suit", Row("PlayedCardWillStealTrick"), {{"card", KingOfHearts}, {"topCard", TenOfHearts}}, 1},
        {"a trump", Row("PlayedCardWillStealTrick"), {{"card", ThreeOfSpades}, {"topCard", KingOfHearts}}, 1},
        {"lower of the suit", Row("PlayedCardWillStealTrick"), {{"card", TwoOfHearts}, {"topCard", TenOfHearts}}, 0},
        {"off suit", Row("PlayedCardWillStealTrick"), {{"card", QueenOfClubs}, {"topCard", TwoOfHearts}}, 0},
        {"no top card", Row("PlayedCardWillStealTrick"), {{"card", QueenOfClubs}}, 0},
        {"an empty trick counts the hand", Row("OnPlayNumWinningCards"),
         {{"trick", Cards{}}, {"hand", Cards{TwoOfHearts, QueenOfClubs, AceOfSpades}}}, 3},
        {"hearts led and trumped: only higher spades", Row("OnPlayNumWinningCards"),
         {{"trick", Cards{TenOfHearts, ThreeOfSpades, TwoOfHearts}},
          {"hand", Cards{KingOfHearts, AceOfSpades, Card{2, Suit::Spade}, QueenOfClubs}}},
         1},
        {"hearts led, not trumped", Row("OnPlayNumWinningCards"),
         {{"trick", Cards{TenOfHearts}}, {"hand", Cards{KingOfHearts, TwoOfHearts, ThreeOfSpades, QueenOfClubs}}}, 2},
    };
    // The last three rows of the table count winning cards. Once the three of spades has trumped
    // hearts, the king no longer wins, the two of spades is too low and only the ace counts: 1.
    // Without a trump on the table, the king beats the ten and the three of spades trumps it: 2.
    Check(cases);
    // The absent and mismatched values in this table are ordinary input: they measure as neutral
    // numbers and must not log anything.
    EXPECT_TRUE(world.debug->Errors().empty());
}

TEST_F(SpadesConditionLibraryTest, MeasuresOfTheBidTrickAndScoreTypes) {
    // Placed in the shared facts, while the LastTrickCount case carries a 2 in its own context;
    // the expected 9 shows which of the two is read.
    Tarnwick::Spades::GameController::externalContext()->Set("trickCount", 9);
    // Partners carry equal figures here: seats 0 and 2 added 80 for a total of 310, seats 1 and 3
    // added 120 for a total of 250. The measure "opponent" switches from the first pair to the
    // second.
    const auto scores =
        Scores({ScoreSeat(0, 80, 310), ScoreSeat(1, 120, 250), ScoreSeat(2, 80, 310), ScoreSeat(3, 120, 250)});
    // Seats 1 and 2 both added 60 but belong to different teams, so the answer reveals who wins a
    // tie. Seat 1 comes first and its team is 1.
    const auto tie = Scores({ScoreSeat(0, -50, 10), ScoreSeat(1, 60, 20), ScoreSeat(2, 60, 30), ScoreSeat(3, 10, 40)});
    // Distances are bid minus tricks and keep their sign: 5 - 3 = 2 when short, 4 - 6 = -2 when
    // over. Most missing inputs give 0, but RoundOverTeamWinner gives -1, because 0 is a real team
    // there.
    const std::vector<Case> cases = {
        {"two short", Row("TrickDistance"), {{"bid", 5}, {"tricksWonTotal", 3}}, 2},
        {"no tricks", Row("TrickDistance"), {{"bid", 5}}, 0},
        {"over", Row("TrickDistanceTeam"), {{"teamBid", 4}, {"teamTricks", 6}}, -2},
        {"no bid", Row("TrickDistanceTeam"), {{"teamTricks", 6}}, 0},
        {"one short", Row("TrickWonTotalBidsMinusTricks"), {{"teamBid", 7}, {"teamTricks", 6}}, 1},
        {"missing", Row("TrickWonTotalBidsMinusTricks"), {}, 0},
        {"partner's share", Row("TeamBidMinusSoloBid"), {{"teamBid", 7}, {"bidSolo", 3}}, 4},
        {"missing", Row("TeamBidMinusSoloBid"), {{"bidSolo", 3}}, 0},
        {"own team", Row("TeamScored"), {{"scoreContextBySeat", scores}}, 80},
        {"opponents", Row("TeamScored", "opponent"), {{"scoreContextBySeat", scores}}, 120},
        {"only the exact text picks the opponents", Row("TeamScored", "Opponent"),
         {{"scoreContextBySeat", scores}}, 80},
        {"missing", Row("TeamScored"), {}, 0},
        {"an empty list", Row("TeamScored", "opponent"), {{"scoreContextBySeat", Scores({})}}, 0},
        {"own team", Row("TeamScoreTotal"), {{"scoreContextBySeat", scores}}, 310},
        {"opponents", Row("TeamScoreTotal", "opponent"), {{"scoreContextBySeat", scores}}, 250},
        {"missing", Row("TeamScoreTotal"), {}, 0},
        {"opponents added most", Row("RoundOverTeamWinner"), {{"scoreContextBySeat", scores}}, 1},
        {"a tie goes to the lower seat", Row("RoundOverTeamWinner"), {{"scoreContextBySeat", tie}}, 1},
        {"an empty list", Row("RoundOverTeamWinner"), {{"scoreContextBySeat", Scores({})}}, -1},
        {"missing", Row("RoundOverTeamWinner"), {}, -1},
        {"the shared facts, not the context", Row("LastTrickCount"), {{"trickCount", 2}}, 9},
    };
    Check(cases);

    Tarnwick::Spades::GameController::externalContext()->Clear();
    EXPECT_EQ(world.Measure(Row("LastTrickCount")), 0);
    // Seat 1 stands ahead of seat 0 with the same 70 points. The answer is team 1, so the position
    // in the list decides a tie and not the seat number; going by the lower seat would give 0.
    const auto seatZeroFirst = Scores({ScoreSeat(1, 70, 0), ScoreSeat(0, 70, 0)});
    EXPECT_EQ(world.Measure(Row("RoundOverTeamWinner"), {{"scoreContextBySeat", seatZeroFirst}}), 1)
        << "ties keep the earlier entry";
}

TEST_F(SpadesConditionLibraryTest, MeasuresOfTheRemoteConfigurationAndVersionTypes) {
    // The version cases below are all worked out against 2.5.0, so the test stops here if the app
    // reports something else.
    ASSERT_EQ(Tarnwick::SystemInfoManager::BundleVersion().value_or(""), World::AppVersion);
    // Versions compare number by number and a missing part counts as 0, so "2.5" equals 2.5.0.
    // "2.10" is newer because 10 is greater than 5, although as plain text it would sort before
    // "2.5". "1..2" cannot be read as a version.
    world.remote->texts = {{"title", "v1"}, {"older", "2.4.9"}, {"same", "2.5"}, {"newer", "2.10"}, {"broken", "1..2"}};
    world.remote->bools = {{"feature", false}};
    world.remote->ints = {{"count", 7}, {"ads.banner.disable.after.rounds", 4}};
    world.statistics->values["lifetimeRoundCount"] = 3;
    // What an unset name falls back to differs by type: ConfigString takes the hash of "Default",
    // ConfigInt takes 0, ConfigBool takes the row's own comparison, and a version target becomes
    // the app's version, which then passes as equal. The banner row measures 0 because 3 rounds
    // are below the limit of 4.
    const std::vector<Case> cases = {
        {"set", Row("ConfigString", "title"), {}, DataExtensions::ToHash("v1")},
        {"unset reads \"Default\"", Row("ConfigString", "unset"), {}, DataExtensions::ToHash("Default")},
        {"set false", Row("ConfigBool", "feature"), {}, 0},
        {"unset, row expecting true", Row("ConfigBool", "unset", 1), {}, 1},
        {"unset, row expecting false", Row("ConfigBool", "unset", 0), {}, 0},
        {"set", Row("ConfigInt", "count"), {}, 7},
        {"unset", Row("ConfigInt", "unset"), {}, 0},
        {"no target", Row("VersionCheck"), {}, 1},
        {"an older target", Row("VersionCheck", "older"), {}, 1},
        {"the same version", Row("VersionCheck", "same"), {}, 1},
        {"a newer target, compared part by part", Row("VersionCheck", "newer"), {}, 0},
        {"an unset target is the app's own", Row("VersionCheck", "unset"), {}, 1},
        {"a target that is no version", Row("VersionCheck", "broken"), {}, 0},
        {"nothing stored: the app's version", Row("LocalRecommendedVersionCheck", "older"), {}, 1},
        {"nothing stored, no target", Row("LocalRecommendedVersionCheck"), {}, 1},
        {"rounds below the limit", Row("BannerDisabledByRoundsRequirements"), {}, 0},
    };
    Check(cases);
    // Of all the version cases only the unreadable target logs this error; the unset ones are
    // valid input.
    EXPECT_EQ(world.debug->Find("error", "cannot compare version").size(), 1u);

    // The stored recommendation now takes the app version's place for the local check: 2.11
    // reaches the target 2.10, while VersionCheck still compares 2.5.0 and fails. With 2.9 below,
    // the local check fails too, since 9 is less than 10.
    world.store->SetString("recommendedVersion", "2.11");
    EXPECT_EQ(world.Measure(Row("LocalRecommendedVersionCheck", "newer")), 1);
    EXPECT_EQ(world.Measure(Row("VersionCheck", "newer")), 0) << "the app itself is still older";
    world.store->SetString("recommendedVersion", "2.9");
    EXPECT_EQ(world.Measure(Row("LocalRecommendedVersionCheck", "newer")), 0);
    // An empty string is not the same as no entry. With nothing stored, the same row passed in the
    // table above because the app's version was used.
    world.store->SetString("recommendedVersion", "");
    EXPECT_EQ(world.Measure(Row("LocalRecommendedVersionCheck")), 0) << "an empty stored version never passes";

    // The limit is inclusive: with 4 rounds played and a limit of 4 the row already measures 1.
    world.statistics->values["lifetimeRoundCount"] = 4;
    EXPECT_EQ(world.Measure(Row("BannerDisabledByRoundsRequirements")), 1);
    // With both values gone the limit and the count read as 0, and 0 rounds reach a limit of 0.
    world.remote->ints.erase("ads.banner.disable.after.rounds");
    world.statistics->values.clear();
    EXPECT_EQ(world.Measure(Row("BannerDisabledByRoundsRequirements")), 1)
        << "a limit of 0 passes from the first round";
}

TEST_F(SpadesConditionLibraryTest, MeasuresOfTheServiceTypes) {
    world.inventory->amounts["coins"] = 40;
    world.statistics->values["gamesWon"] = 5;
    world.store->SetInt("tutorialStep", 4);
    // Two separate placement bits are enabled, so the cases can ask for one that overlaps (8) and
    // one that does not (4).
    world.gate->enabledPlacements = 8 | 16;
    world.game->nilBidScore = 100;
    Tarnwick::Spades::GameController::externalContext()->Set("round", 6);
    // StatisticMinusOne takes one off the stored value, so 5 gives 4 and a statistic never counted
    // gives 0 - 1 = -1. PrefsInt has no fixed default: an absent key gives the row's comparison,
    // here 3. ExternalContextValue finds its key in the row's context key and reads the shared 6,
    // ignoring the 2 passed with the call.
    const std::vector<Case> cases = {
        {"held", Row("Inventory", "coins"), {}, 40},
        {"never held", Row("Inventory", "gems"), {}, 0},
        {"no item type", Row("Inventory"), {}, 0},
        {"counted", Row("StatisticMinusOne", "gamesWon"), {}, 4},
        {"never counted", Row("StatisticMinusOne", "gamesLost"), {}, -1},
        {"stored", Row("PrefsInt", "tutorialStep", 1), {}, 4},
        {"absent reads the row's own comparison", Row("PrefsInt", "neverWritten", 3), {}, 3},
        {"contains", Row("PopupNameContains", "Leagues"), {{"popupName", "Popup.LeaguesPopup"}}, 1},
        {"letter case counts", Row("PopupNameContains", "leagues"), {{"popupName", "Popup.LeaguesPopup"}}, 0},
        {"missing", Row("PopupNameContains", "Leagues"), {}, 0},
        {"an enabled placement", Row("CanAttemptInterstitialAd"), {{"InterstitialPlacements", 8}}, 1},
        {"a placement not enabled", Row("CanAttemptInterstitialAd"), {{"InterstitialPlacements", 4}}, 0},
        {"missing", Row("CanAttemptInterstitialAd"), {}, 0},
        {"the shared facts, not the context", Row("ExternalContextValue", "", 1, "round"), {{"round", 2}}, 6},
        {"the rules' nil score", Row("NilBidScoreValue"), {}, 100},
        {"no tooltip system", Row("TextTooltipIsDisplaying"), {}, 0},
        {"no league registered", Row("OfflineLeagueIsActive"), {}, 0},
    };
    Check(cases);

    // The value is random, so only its range can be checked: 0 is allowed and 100 is not. ASSERT
    // ends the test at the first value out of range instead of reporting up to 200 failures.
    for (int draw = 0; draw < 200; ++draw) {
        const std::int64_t chance = world.Measure(Row("RandomChance"));
        ASSERT_GE(chance, 0);
        ASSERT_LT(chance, 100);
    }
}

TEST_F(SpadesConditionLibraryTest, TheInterstitialConditionOnlyAsks) {
    world.gate->enabledPlacements = 8;
    const Context context{{"InterstitialPlacements", 8}};
    // Measured twice with the same context to show that asking does not use anything up: the
    // answer stays 1, the gate's asked counter reaches 2 and its counted one stays 0.
    EXPECT_EQ(world.Measure(Row("CanAttemptInterstitialAd"), context), 1);
    EXPECT_EQ(world.Measure(Row("CanAttemptInterstitialAd"), context), 1);
    EXPECT_EQ(world.gate->asked, 2);
    EXPECT_EQ(world.gate->counted, 0) << "the attempt is counted where the advert is tried, not by the condition";
}

TEST_F(SpadesConditionLibraryTest, MeasuresOfTheTableTypes) {
    // The first number is the team's bid and the second its tricks so far, so the local team is 2
    // short and the opponents are 3 short.
    world.model->player = {5, 3, 0};
    world.model->opponents = {4, 1, 0};
    // The distance is the tricks left minus those the other team still needs. Seat 2 asks about
    // the opponents, 4 - 3 = 1, and seat 1 asks about the local team, 4 - 2 = 2. The auto-play
    // rows lean towards showing the button: it also measures 1 when the bid and trick values are
    // missing.
    const std::vector<Case> cases = {
        // The opponents need 3 of the 4 tricks left after 9.
        {"the local team asks about the opponents", Row("TrickWonOtherTeamBidDistanceVsCardsLeft"),
         {{"trickCount", 9}, {"player", Seat(2)}}, 1},
        {"an opponent asks about the local team", Row("TrickWonOtherTeamBidDistanceVsCardsLeft"),
         {{"trickCount", 9}, {"player", Seat(1)}}, 2},
        {"missing", Row("TrickWonOtherTeamBidDistanceVsCardsLeft"), {{"trickCount", 9}}, 0},
        {"short of the bid", Row("RoundOverPlayerTeamBidFailed"), {}, 1},
        {"the local team at its bid before the last two", Row("CanShowAutoPlayButton"),
         {{"player", Seat(0)}, {"teamBid", 4}, {"teamTricks", 4}, {"trickCount", 11}}, 1},
        {"an opponent", Row("CanShowAutoPlayButton"),
         {{"player", Seat(1)}, {"teamBid", 4}, {"teamTricks", 4}, {"trickCount", 5}}, 1},
        {"missing", Row("CanShowAutoPlayButton"), {{"player", Seat(0)}}, 1},
    };
    Check(cases);

    // Seat 3 belongs to the other team, yet its nil bid changes the answer for seat 2. The same
    // bid, tricks and trick count gave 1 for seat 0 in the table above. The next two checks show
    // what lifts the block: trick count 12, or a fifth trick on a bid of 4.
    world.model->nil[3] = true;
    EXPECT_EQ(world.Measure(Row("CanShowAutoPlayButton"),
                            {{"player", Seat(2)}, {"teamBid", 4}, {"teamTricks", 4}, {"trickCount", 11}}),
              0)
        << "exactly at the bid while a seat bid nil";
    EXPECT_EQ(world.Measure(Row("CanShowAutoPlayButton"),
                            {{"player", Seat(2)}, {"teamBid", 4}, {"teamTricks", 4}, {"trickCount", 12}}),
              1)
        << "the last trick";
    EXPECT_EQ(world.Measure(Row("CanShowAutoPlayButton"),
                            {{"player", Seat(2)}, {"teamBid", 4}, {"teamTricks", 5}, {"trickCount", 3}}),
              1);
    // Five tricks on a bid of five is a success, so the failed-bid row drops from 1 to 0.
    world.model->player = {5, 5, 0};
    EXPECT_EQ(world.Measure(Row("RoundOverPlayerTeamBidFailed")), 0);
}

// The team that takes the last trick as the Change Bid offer predicts it: seat and card of each seat
// still to play, the trick's holder so far.
TEST(PredictLastTrickWinnerTest, ATrumpStillToComeOrAHigherCardOfTheSuitTakesIt) {
    using Tarnwick::Conditions::PredictLastTrickWinner;
    using Remaining = std::vector<std::pair<std::int32_t, Card>>;
    // The remaining list pairs a seat with the card it still has to play, and the expected value
    // is a team, not a seat.
    struct Prediction {
        const char* what;
        Context context;
        Remaining remaining;
        std::int32_t team;
    };
    // Both contexts give the lead to team 0 and differ in the suit on top. That makes the three of
    // spades a winning trump against the ten of hearts but a losing card against the nine of
    // spades.
    const Context heartsHeldByTeam0{{"topCardTeam", 0}, {"topCard", TenOfHearts}};
    const Context spadeHeldByTeam0{{"topCardTeam", 0}, {"topCard", Card{9, Suit::Spade}}};
    // Where a later card wins, its seat gives the team: seat 3 gives team 1, and seat 2 with the
    // ace of spades over seat 1's three gives team 0. The last two rows lack part of the context
    // and expect 0 even though an ace of spades is still to come, so 0 can mean that nothing could
    // be predicted.
    const Prediction predictions[] = {
        {"nothing left to beat it", heartsHeldByTeam0, {}, 0},
        {"a lower heart", heartsHeldByTeam0, {{1, TwoOfHearts}}, 0},
        {"a higher heart", heartsHeldByTeam0, {{3, KingOfHearts}}, 1},
        {"an off suit", heartsHeldByTeam0, {{1, QueenOfClubs}}, 0},
        {"any spade trumps a heart", heartsHeldByTeam0, {{1, KingOfHearts}, {3, ThreeOfSpades}}, 1},
        {"the highest spade decides", heartsHeldByTeam0, {{1, ThreeOfSpades}, {2, AceOfSpades}}, 0},
        {"a lower spade under a spade", spadeHeldByTeam0, {{1, ThreeOfSpades}}, 0},
        {"a higher spade over a spade", spadeHeldByTeam0, {{3, AceOfSpades}}, 1},
        {"no top card", {{"topCardTeam", 1}}, {{3, AceOfSpades}}, 0},
        {"no holder", {{"topCard", TenOfHearts}}, {{3, AceOfSpades}}, 0},
    };
    for (const Prediction& p : predictions) EXPECT_EQ(PredictLastTrickWinner(p.context, p.remaining), p.team) << p.what;
}

TEST_F(SpadesConditionLibraryTest, ChangeBidIsOfferedOnlyInItsModeAndWithinItsMargin) {
    // One entry is in lower case and a space follows the comma; both modes must still be
    // recognised.
    world.remote->texts["changeBid.mode"] = "lasttrickstart, RoundEnd";
    world.remote->ints["changeBid.tricksMargin"] = 2;
    // The two offers take their shortfall from different places: the last-trick offer follows the
    // UI model, the round-over offer follows the running game. Both are set to 4 tricks of 6 here
    // and are changed separately below.
    world.model->player = {6, 4, 0};
    world.game->teamBids[0] = 6;
    world.game->teamTricks[0] = 4;
    const Context lastTrick{{"topCardTeam", 0}, {"topCard", TenOfHearts}};
    EXPECT_EQ(world.Measure(Row("CanShowChangeBidLastTrick"), lastTrick), 1) << "two short, margin 2";
    EXPECT_EQ(world.Measure(Row("CanShowChangeBidRoundOver")), 1);

    // One short: only when the trick in play is not already the local team's.
    world.model->player = {6, 5, 0};
    // Neither the two of hearts nor the queen of clubs beats the ten of hearts held by team 0, so
    // the local team is predicted to take the trick it still lacks and no offer is made. When it
    // was two short, one more trick could not close the gap.
    world.game->cardsLeft = {{1, TwoOfHearts}, {3, QueenOfClubs}};
    EXPECT_EQ(world.Measure(Row("CanShowChangeBidLastTrick"), lastTrick), 0);
    EXPECT_EQ(world.debug->Find("log", "The player team will win this trick").size(), 1u);
    // The three of spades in seat 1 trumps the ten, so the trick goes to team 1, the bid stays one
    // short and the offer returns.
    world.game->cardsLeft = {{1, ThreeOfSpades}, {3, QueenOfClubs}};
    EXPECT_EQ(world.Measure(Row("CanShowChangeBidLastTrick"), lastTrick), 1);

    // A nil bid by seat 0 blocks both offers although mode and margin would allow them. The flag
    // is taken back afterwards so that the checks below fail or pass for their own reasons.
    world.model->nil[0] = true;
    EXPECT_EQ(world.Measure(Row("CanShowChangeBidLastTrick"), lastTrick), 0) << "seat 0 bid nil";
    EXPECT_EQ(world.Measure(Row("CanShowChangeBidRoundOver")), 0) << "seat 0 bid nil";
    world.model->nil[0] = false;

    // The round-over offer needs a shortfall from 1 up to the margin: 6 - 6 = 0 is too little and,
    // below, 6 - 3 = 3 is more than 2.
    world.game->teamTricks[0] = 6;
    EXPECT_EQ(world.Measure(Row("CanShowChangeBidRoundOver")), 0) << "bid met";
    world.game->teamTricks[0] = 3;
    EXPECT_EQ(world.Measure(Row("CanShowChangeBidRoundOver")), 0) << "three short, margin 2";

    // One short again, which is within the margin, so the results that follow depend on the mode
    // text alone.
    world.game->teamTricks[0] = 5;
    world.remote->texts["changeBid.mode"] = "RoundEnd";
    EXPECT_EQ(world.Measure(Row("CanShowChangeBidLastTrick"), lastTrick), 0) << "not its mode";
    EXPECT_EQ(world.Measure(Row("CanShowChangeBidRoundOver")), 1);
    // The mode may also be given as a number, where 3 switches on both offers.
    world.remote->texts["changeBid.mode"] = "3";
    EXPECT_EQ(world.Measure(Row("CanShowChangeBidLastTrick"), lastTrick), 1) << "both flags by number";
    // One unknown word spoils the whole text: RoundEnd is listed, yet the offer is refused.
    world.remote->texts["changeBid.mode"] = "RoundEnd,Sometimes";
    EXPECT_EQ(world.Measure(Row("CanShowChangeBidRoundOver")), 0) << "a mode that does not read is None";

    // Both modes are on and the team is one short, so the missing margin is the one thing left
    // that can refuse the offers.
    world.remote->texts["changeBid.mode"] = "LastTrickStart,RoundEnd";
    world.remote->ints.erase("changeBid.tricksMargin");
    world.model->player = {6, 5, 0};
    EXPECT_EQ(world.Measure(Row("CanShowChangeBidLastTrick"), lastTrick), 0) << "never while the margin is 0";
    EXPECT_EQ(world.Measure(Row("CanShowChangeBidRoundOver")), 0) << "never while the margin is 0";
}

TEST(SpadesConditionLibraryServicesTest, MissingServicesGiveTheNeutralAnswersAndAreLoggedOnce) {
    World world;
    // The world is built complete and then stripped, so a measurement finds an empty place under a
    // known service type.
    world.Without<Tarnwick::Conditions::IConditionRemoteValues>();
    world.Without<Tarnwick::IStatistics>();
    world.Without<Tarnwick::IInventory>();
    world.Without<Tarnwick::Spades::IRunningGame>();
    world.Without<Tarnwick::Ads::IInterstitialGate>();
    // An absent service does not always answer like an unset value. ConfigBool gives 1 here
    // although its row carries 0, whereas an unset flag would follow the row. VersionCheck cannot
    // read the target "newer", falls back to the app's own version and passes. The banner row
    // gives 1 because limit and count both read as 0. World adds no popup manager in the first
    // place, so the popup rows need nothing taken away.
    const std::vector<Case> cases = {
        {"no remote configuration", Row("ConfigString", "title"), {}, 1},
        {"no remote configuration", Row("ConfigBool", "feature", 0), {}, 1},
        {"no remote configuration", Row("ConfigInt", "count"), {}, 0},
        {"no remote configuration: the app's version", Row("VersionCheck", "newer"), {}, 1},
        {"no remote configuration, no statistics", Row("BannerDisabledByRoundsRequirements"), {}, 1},
        {"no mode", Row("CanShowChangeBidRoundOver"), {}, 0},
        {"no inventory", Row("Inventory", "coins"), {}, 0},
        {"no statistics", Row("StatisticMinusOne", "gamesWon"), {}, -1},
        {"no running game", Row("IsCardLocalPlayers"), {{"card", AceOfSpades}}, 0},
        {"no running game", Row("NilBidScoreValue"), {}, 0},
        {"no gate", Row("CanAttemptInterstitialAd"), {{"InterstitialPlacements", 8}}, 0},
        {"no popup manager", Row("PopupShowCountInSession", "Popup.LeaguesPopup"), {}, 0},
        {"no popup manager", Row("PopupCurrentlyShowing", "Popup.LeaguesPopup"), {}, 0},
    };
    // The table runs three times so that the check below means something: one error per listed
    // type after repeated measurements shows that later misses stay silent.
    for (int round = 0; round < 3; ++round)
        for (const Case& c : cases)
            EXPECT_EQ(world.Measure(c.row, c.context), c.expected) << c.row.type << ": " << c.what;

    for (const char* type : {"ConfigString", "Inventory", "StatisticMinusOne", "IsCardLocalPlayers", "NilBidScoreValue",
                             "CanAttemptInterstitialAd", "PopupShowCountInSession"})
        EXPECT_EQ(world.debug->Find("error", "Condition type [" + std::string(type) + "] found no").size(), 1u) << type;
}

TEST_F(SpadesConditionLibraryTest, AValueOfTheWrongTypeRaisesAndAMissingTrickIsLogged) {
    // A missing card measures 0, but a text under "card" cannot be converted and throws. The same
    // holds for a bid given as a word, even though the other operand is valid.
    EXPECT_THROW(world.Measure(Row("CardRank"), {{"card", "the ace"}}), Tarnwick::ConversionError);
    EXPECT_THROW(world.Measure(Row("TrickDistance"), {{"bid", "five"}, {"tricksWonTotal", 3}}),
                 Tarnwick::ConversionError);

    // The hand is there but the trick is missing, which unlike an empty trick is an error: the
    // result is 0 and not the count of the hand. The unrelated "round" entry serves to show that
    // the message prints the whole context.
    EXPECT_EQ(world.Measure(Row("OnPlayNumWinningCards"), {{"hand", Cards{AceOfSpades}}, {"round", 3}}), 0);
    const auto logged = world.debug->Find("error", "OnPlayNumWinningCards called with missing context requirements");
    // Stops the test unless there is exactly one message, since the checks below read the first
    // element.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].text.find("\"round\""), std::string::npos)
        << "the whole context is printed: " << logged[0].text;
    EXPECT_TRUE(logged[0].category.empty());
}

TEST_F(SpadesConditionLibraryTest, TheTooltipTypeFollowsTheTextQueue) {
    auto& tooltips = Runtime::GameObject::Create("ToolTipSystem").AddComponent<Tarnwick::Spades::ToolTipSystem>();
    // The tooltip system exists now but is idle, which measures 0 just as having no system does.
    EXPECT_EQ(world.Measure(Row("TextTooltipIsDisplaying")), 0);
    // The flag is set on the live component and the next measurement sees it, so the condition
    // reads the current state instead of remembering its first answer.
    tooltips.isProcessingTextQueue = true;
    EXPECT_EQ(world.Measure(Row("TextTooltipIsDisplaying")), 1);
}

}  // namespace
