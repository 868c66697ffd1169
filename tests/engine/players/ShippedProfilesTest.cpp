// The shipped difficulty profiles and profile groups, played by real computer seats.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "PlayerTestSupport.h"
#include "board/BoardTestSupport.h"
#include "engine/ai/AiProfilesProvider.h"
#include "engine/ai/SpadesAIDataContainer.h"
#include "engine/decks/Deck.h"
#include "engine/players/SpadesDataDrivenPlayer.h"
#include "foundation/core/ProcessState.h"
#include "rules/data/CSVConverter.h"
#include "rules/data/ProviderGroupedContentData.h"
#include "rules/data/ProviderWeightedContentData.h"

using namespace PlayerTest;
using Tarnwick::SpadesAIDataContainer;
using Tarnwick::Spades::SpadesDataDrivenPlayer;
using Tarnwick::Spades::SpadesGameBoard;

namespace {

// The directory comes from a macro that the build has to define.
const std::filesystem::path resources = SPADES_RESOURCES_DIR;

// A missing file is reported as a failed check and then gives an empty string, so the test runs on
// and may fail again further down.
std::string Text(const std::string& resource, const char* extension) {
    std::ifstream file(resources / (resource + extension));
    EXPECT_TRUE(file) << resource;
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A computer seat's turn as the board describes it. The seat plays for team 0; `topSeat` is the seat
// of the card winning the trick so far (its team is its seat's parity).
struct Turn {
    // The test cases fill this struct by position, so the order of the fields must not change. In
    // {trick, D(10), 0, 3, 0, 3, 0} the top seat is 0, the seat's bid 3 with 0 tricks, and the
    // team's bid 3 with 0 tricks. The partner's share of that bid is 3 - 3 = 0, a nil.
    std::vector<Card> trick;
    // Empty when the seat leads the trick.
    std::optional<Card> top;
    std::int32_t topSeat = 1;
    std::int32_t bid = 2;
    std::int32_t tricks = 0;
    std::int32_t teamBid = 4;
    std::int32_t teamTricks = 0;
    // Read only when the top card belongs to an odd seat; for the seat's own team the distance is
    // worked out from the team's bid and tricks.
    std::int32_t winnersStillNeed = 2;
};

class ShippedProfiles : public ::testing::Test {
protected:
    ShippedProfiles() {
        Tarnwick::ProcessState::ResetForTests();
        SpadesAIDataContainer::AddProfileFromString(Text("GameData/AIProfiles/CoreSpadesDifficulties", ".json"));
    }
    ~ShippedProfiles() override { Tarnwick::ProcessState::ResetForTests(); }

    // The default seat 2 is even and so belongs to team 0, as Turn assumes. The fixed random seed
    // keeps decisions repeatable.
    std::shared_ptr<SpadesDataDrivenPlayer> Player(const std::string& profile, std::int32_t seat = 2) {
        auto data = SpadesAIDataContainer::GetData(profile);
        EXPECT_NE(data, nullptr) << profile;
        return std::make_shared<SpadesDataDrivenPlayer>(data, seat, seat % 2, services.NewProcessor(),
                                                       std::make_shared<Runtime::Random>(11u));
    }

    // Each call uses a new player, so nothing carries over between cases. The context is filled by
    // hand with the keys that describe the table.
    Card Play(const std::string& profile, const std::vector<Card>& hand, const Turn& turn) {
        auto player = Player(profile);
        Context context;
        // A leading seat has no card to beat, so the four keys are left out instead of being set
        // to a neutral value.
        if (turn.top) {
            context.Set("topCard", *turn.top);
            context.Set("topCardSeat", turn.topSeat);
            context.Set("topCardTeam", turn.topSeat % 2);
            // How many tricks the side holding the top card still needs. With top seat 0, a team
            // bid of 4 and 1 trick taken it is 4 - 1 = 3; with top seat 1 it is winnersStillNeed.
            context.Set("topCardBidDistance", turn.topSeat % 2 == 0 ? turn.teamBid - turn.teamTricks : turn.winnersStillNeed);
        }
        // Stored as a pointer to the interface, the same type that ScriptedMoves::Seat asks for
        // when it reads the player back.
        context.Set("player", std::shared_ptr<Tarnwick::Spades::ISpadesPlayer>(player));
        context.Set("round", 2);
        context.Set("trickCount", 5);
        context.Set("teamBid", turn.teamBid);
        context.Set("teamTricks", turn.teamTricks);
        context.Set("bidSolo", turn.bid);
        context.Set("tricksSolo", turn.tricks);
        return player->DecideCard(hand, turn.trick, turn.bid, turn.tricks, context);
    }

    PlayerServices services;
};

}  // namespace

// Every profile that the groups and the fallback name exists and can bid and play.
TEST_F(ShippedProfiles, EveryNamedProfileIsShipped) {
    // The converter adds the rows of every file to one map, so a group may be weighted in one file
    // and its members listed in another.
    Tarnwick::DataByName<Tarnwick::WeightedContentData> weighted;
    for (const auto& path : Tarnwick::ProviderWeightedContentData::fileNames)
        CSVConverter::ToWeightedContentData(Text(path, ".csv"), weighted);
    Tarnwick::DataByName<Tarnwick::GroupedContentData> grouped;
    for (const auto& path : Tarnwick::ProviderGroupedContentData::fileNames)
        CSVConverter::ToGroupedContentData(Text(path, ".csv"), grouped);

    // The fallback name is put in by hand, since it has to exist even if no group mentions it.
    std::set<std::string> named{"newAwesomeAi"};
    ASSERT_TRUE(weighted.contains("aiProfileGroups"));
    ASSERT_GE(weighted.at("aiProfileGroups")->weightedContent.size(), 2u);
    for (const auto& entry : weighted.at("aiProfileGroups")->weightedContent) {
        SCOPED_TRACE(entry.content);
        ASSERT_TRUE(grouped.contains(entry.content));
        const auto& members = grouped.at(entry.content)->members;
        // The provider accepts groups of exactly three names and answers any other size with its
        // fallback trio.
        ASSERT_EQ(members.size(), 3u);
        for (const auto& member : members) named.insert(member.content);
        EXPECT_GT(entry.dataWeight.value, 0.0f);
    }
    EXPECT_GE(named.size(), 3u) << "groups from easy to hard";
    for (const std::string& name : named) {
        SCOPED_TRACE(name);
        const auto profile = SpadesAIDataContainer::GetData(name);
        ASSERT_NE(profile, nullptr);
        // A seat both bids and plays cards, so a profile needs weights for both events.
        EXPECT_TRUE(profile->weightByEvent.contains("Bid"));
        EXPECT_TRUE(profile->weightByEvent.contains("PlayCard"));
    }

    // The provider draws from these very rows.
    for (const auto& [name, row] : weighted) services.gameData->File(row);
    for (const auto& [name, row] : grouped) services.gameData->File(row);
    // Returning the default text stands for an unset remote configuration, so the names come from
    // the weighted draw.
    Tarnwick::Spades::AiProfilesProvider provider([](const std::string&, const std::string& d) { return d; },
                                                  services.debug, services.gameData,
                                                  std::make_shared<Tarnwick::Spades::DataDrivenProcessor>(
                                                      std::make_shared<Tarnwick::Spades::ContextValueFetcher>(services.debug),
                                                      services.conditions));
    // True asks for a new game's group, so the loop keeps drawing instead of reading back one
    // cached group.
    for (int i = 0; i < 20; ++i)
        for (const std::string& name : provider.GetProfileNames(true)) EXPECT_TRUE(named.contains(name)) << name;
    // The fallback name is itself in the set, so the name check alone would let a failed draw
    // pass. A failed draw also logs an error, which shows here.
    EXPECT_TRUE(services.debug->Of("error").empty());
}

// A nil is bid on a hand with at most two high cards whose spade strength / 4 plus its ranks above
// 10 (jack 1 to ace 4) stay within the profile's limit: 7 for expertAi, 6 for newAwesomeAi, 5.5 for
// casualAi. Everything else bids its sure tricks.
TEST_F(ShippedProfiles, TheStrongerProfilesBidNilOnHandsThatCanLoseEveryTrick) {
    // The limits worked through: oneAce gives 4 + 2 / 4 = 4.5, within all three. aceKing gives 4 +
    // 3 + 0.5 = 7.5, above even 7. kingQueen gives 3 + 2 + 4 / 4 = 6, within 7 and 6 but not 5.5.
    // kingQueenJack gives 3 + 2 + 1 + 3 / 4 = 6.75, within 7 only. Changing one low spade can
    // therefore move a hand across a limit.
    const std::vector<Card> lowCards{H(2), H(3), H(4), H(5), D(2), D(3), D(4), D(6), Cl(2), Cl(3), Cl(4), Cl(5), S(2)};
    const std::vector<Card> oneAce{H(14), H(3), H(4), H(5), D(2), D(3), D(4), D(6), Cl(2), Cl(3), Cl(4), Cl(5), S(2)};
    const std::vector<Card> aceKing{H(14), H(13), H(3), H(4), D(2), D(3), D(4), D(6), Cl(2), Cl(3), Cl(4), Cl(5), S(2)};
    const std::vector<Card> loneSpadeAce{S(14), H(2), H(3), H(4), H(5), D(2), D(3), D(4), D(6), Cl(2), Cl(3), Cl(4), Cl(5)};
    const std::vector<Card> kingQueen{H(13), D(12), H(2), H(3), D(2), D(3), D(4), Cl(2), Cl(3), Cl(4), Cl(5), Cl(6), S(4)};
    const std::vector<Card> kingQueenJack{H(13), D(12), Cl(11), H(2), H(3), D(2), D(3), D(4), Cl(2), Cl(3), Cl(4), Cl(5), S(3)};
    const std::vector<Card> threeMiddleSpades{S(8), S(9), S(10), H(2), H(3), H(4), H(5), D(2), D(3), D(4), Cl(2), Cl(3), Cl(4)};
    // The hand is held by reference, so each case must name a vector that outlives the loop, such
    // as those above.
    struct Case {
        const char* what;
        const std::vector<Card>& hand;
        std::int32_t minimum;
        std::int32_t expert, newAwesome, casual;
    };
    for (const Case& c : {Case{"nil on a hand of low cards", lowCards, 0, 0, 0, 0},
                          Case{"no nil where the rules forbid it", lowCards, 1, 1, 1, 1},
                          Case{"nil with one ace and nothing else above a 6", oneAce, 0, 0, 0, 0},
                          Case{"no nil with an ace and a king", aceKing, 0, 1, 1, 1},
                          Case{"no nil with the ace of spades, however short", loneSpadeAce, 0, 1, 1, 1},
                          Case{"a king and a queen: nil for the two strongest", kingQueen, 0, 0, 0, 1},
                          Case{"a king, a queen and a jack: nil for the strongest only", kingQueenJack, 0, 0, 1, 1},
                          Case{"never nil with three high cards, low as they are", threeMiddleSpades, 0, 2, 2, 2}}) {
        SCOPED_TRACE(c.what);
        // A new player is made for each bid, so no earlier decision can affect it. The minimum of
        // 1 in the second case rules out a nil on the same cards that get one with minimum 0.
        EXPECT_EQ(Player("expertAi")->DecideBid(c.hand, c.minimum, 13, {}), c.expert);
        EXPECT_EQ(Player("newAwesomeAi")->DecideBid(c.hand, c.minimum, 13, {}), c.newAwesome);
        EXPECT_EQ(Player("casualAi")->DecideBid(c.hand, c.minimum, 13, {}), c.casual);
    }

    // Five spades from the ace to the 10, the ace and king of hearts and the ace of diamonds make
    // 8 likely tricks. A bid one lower is accepted too.
    const std::vector<Card> strong{S(14), S(13), S(12), S(11), S(10), H(14), H(13), D(14), Cl(2), Cl(3), Cl(4), D(2), H(2)};
    const std::int32_t bid = Player("expertAi")->DecideBid(strong, 0, 13, {});
    EXPECT_GE(bid, 7) << "five top spades and three side winners";
    EXPECT_LE(bid, 8);
}

TEST_F(ShippedProfiles, TheStrongestProfilePlaysSensibly) {
    struct Case {
        const char* what;
        std::vector<Card> hand;
        Turn turn;
        Card expected;
    };
    // Three cards in the trick mean that the seat plays last and its choice settles who wins. The
    // two cases on bags and setting differ only in the last number, the tricks the opponents still
    // need: at 0 the seat throws D(2), at 2 it takes the trick with D(11). An empty turn keeps the
    // defaults, where the team has bid 4 and taken none, so the ace is led. With 4 bid and 4
    // taken, the same hand leads D(3).
    const std::vector<Case> cases{
        {"trumps a side suit it lacks with its lowest spade", {S(3), S(9), Cl(4), D(5)}, {{H(13)}, H(13), 1}, S(3)},
        {"last to play, beats the opponent as cheaply as it can", {D(11), D(13), D(2)},
         {{D(3), D(10), D(4)}, D(10), 3}, D(11)},
        {"does not overtake its partner", {D(11), D(13), D(2)}, {{D(3), D(10), D(4)}, D(10), 0}, D(2)},
        {"covers its partner's nil by overtaking", {D(11), D(2)},
         {{D(3), D(10), D(4)}, D(10), 0, 3, 0, 3, 0}, D(11)},
        {"ducks its own nil with the highest safe card", {D(9), D(13), D(2)}, {{D(10)}, D(10), 1, 0, 0, 3, 1}, D(9)},
        {"takes no bags once both sides have made their bids", {D(11), D(2)},
         {{D(3), D(10), D(4)}, D(10), 3, 2, 3, 3, 3, 0}, D(2)},
        {"but sets opponents who still need tricks", {D(11), D(2)},
         {{D(3), D(10), D(4)}, D(10), 3, 2, 3, 3, 3, 2}, D(11)},
        {"leads a side ace while the team needs tricks", {H(14), D(3), Cl(9)}, {}, H(14)},
        {"leads low once the bid is made", {H(14), D(3), Cl(9)}, {{}, {}, 1, 2, 2, 4, 4}, D(3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Play("expertAi", c.hand, c.turn), c.expected);
    }
}

// Whole games between computer seats of every shipped profile end, with nothing logged as an error.
TEST_F(ShippedProfiles, ComputerTablesPlayWholeGames) {
    // The board's services have their own container, so the fixture's objects are registered there
    // too. The log checked at the end is then the one that the seats write to.
    BoardTest::BoardServices board;
    board.services.container->AddService<IDebug>(services.debug);
    board.services.container->AddService<Tarnwick::IGameData>(services.gameData);
    board.services.container->AddService<Tarnwick::IConditionSystem>(services.conditions);
    board.services.container->AddService<Tarnwick::Spades::IOnTheRailsManager>(services.moves);
    board.services.container->AddService<Tarnwick::IFtueService>(services.ftue);
    board.services.container->AddService<Tarnwick::IDailyDealService>(services.dailyDeal);

    std::vector<std::string> profiles;
    for (const auto& [name, profile] : SpadesAIDataContainer::Profiles()) profiles.push_back(name);
    // Each profile holds seats 0 and 2 once, against the next one in the list at seats 1 and 3.
    // The modulo wraps the last round to the first: three profiles would play 0 against 1, 1
    // against 2 and 2 against 0.
    for (std::size_t g = 0; g < profiles.size(); ++g) {
        SCOPED_TRACE(profiles[g]);
        // All four seats draw from this one source. Its seed and the deck's both follow from g, so
        // a failing game can be replayed.
        auto random = std::make_shared<Runtime::Random>(g + 1);
        std::vector<SpadesGameBoard::PlayerPtr> players;
        for (std::int32_t seat = 0; seat < 4; ++seat) {
            const std::string& name = seat % 2 == 0 ? profiles[g] : profiles[(g + 1) % profiles.size()];
            players.push_back(std::make_shared<SpadesDataDrivenPlayer>(SpadesAIDataContainer::GetData(name), seat,
                                                                      seat % 2, services.NewProcessor(), random));
        }
        SpadesGameBoard game(players, Tarnwick::Spades::SpadesGameBoardConfig(500, 100, 0, -100, 10, -100, true, -200, -1),
                             std::make_shared<Tarnwick::Spades::Deck>(g + 1, 1, true));
        auto handler = std::make_shared<BoardTest::RecordingHandler>();
        const auto results = BoardTest::PlayToEnd(game, handler);
        // Only the presence of a winner is checked, since either team may win.
        EXPECT_TRUE(results->Contains("winningTeam"));
    }
    // These checks stand after the loop and cover all the games together. Warnings must be absent
    // as well as errors.
    EXPECT_TRUE(services.debug->Of("error").empty());
    EXPECT_TRUE(services.debug->Of("warning").empty());
}
