/*
 * Tests the manager that scripts a player's first game: asked with a situation, it names the card
 * or bid a seat should make, or says that nothing is scripted. CSV tables are turned into plans
 * and filed in the game data, where the manager picks one by its condition, subject to a remote
 * switch and the lifetime game count. The fixture tests use small tables and situations made by
 * hand. The last test plays a whole round with the shipped tables, deck and AI profiles and checks
 * bids, trick winners and the human's cards.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <span>
#include <sstream>
#include <string>

#include "board/BoardTestSupport.h"
#include "engine/ai/SpadesAIDataContainer.h"
#include "engine/decks/DeckCustom.h"
#include "engine/players/SpadesDataDrivenPlayer.h"
#include "engine/scripted/OnTheRailsManager.h"
#include "players/PlayerTestSupport.h"
#include "rules/data/CSVConverter.h"
#include "rules/data/ProviderOnTheRailsData.h"
#include "tests/rules/values/FakeStatistics.h"

using namespace PlayerTest;
using Tarnwick::OnTheRailsData;
using Tarnwick::Spades::OnTheRailsManager;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

const std::filesystem::path resources = SPADES_RESOURCES_DIR;

// Takes the resource name without its ending. A missing file is reported by EXPECT, which doesn't
// stop the test, and the caller then gets an empty text.
std::string Text(const std::string& resource) {
    std::ifstream file(resources / (resource + ".csv"));
    EXPECT_TRUE(file) << resource;
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Passes the named conditions the test says pass.
class NamedConditions final : public Tarnwick::IConditionSystem {
public:
    // Notes each name it is asked, so a test can prove that no condition was evaluated. An empty
    // name passes, which lets plans without a condition through.
    bool Evaluate(std::string_view name, const Context&) override {
        asked.emplace_back(name);
        return name.empty() || passing.contains(std::string(name));
    }
    // The other forms pass whatever they are given; only the named form is under a test's control.
    bool Evaluate(std::span<const std::string>, const Context&, bool) override { return true; }
    bool Evaluate(const Tarnwick::ConditionData&, const Context&) override { return true; }
    bool Evaluate(std::span<const Tarnwick::ConditionData>, const Context&, bool) override { return true; }

    std::set<std::string> passing;
    std::vector<std::string> asked;
};

// A player of whom only the seat matters to the lookups; the bids and plays are fixed answers that
// complete the interface.
class SeatOnly final : public Tarnwick::Spades::ISpadesPlayer {
public:
    explicit SeatOnly(std::int32_t seat) : _seat(seat) {}
    std::int32_t seat() const override { return _seat; }
    std::int32_t team() const override { return _seat % 2; }
    Runtime::Task<std::int32_t> Bid(const std::vector<Card>&, std::int32_t, std::int32_t, ContextPtr) override {
        return Runtime::FromResult(0);
    }
    Runtime::Task<Card> PlayCard(const std::vector<Card>& hand, const std::vector<Card>&, std::int32_t, std::int32_t,
                                 ContextPtr) override {
        return Runtime::FromResult(hand.front());
    }
    Runtime::Task<bool> PromptBlindRound() override { return Runtime::FromResult(false); }

private:
    std::int32_t _seat;
};

// The situation of a seat's turn: its player, the round and the trick.
Context Situation(std::int32_t seat, std::optional<std::int32_t> round = 1, std::optional<std::int32_t> trickCount = 0) {
    Context context;
    context.Set("player", std::shared_ptr<Tarnwick::Spades::ISpadesPlayer>(std::make_shared<SeatOnly>(seat)));
    // An empty optional leaves the key out altogether, which is how a test asks without a round or
    // a trick.
    if (round) context.Set("round", *round);
    if (trickCount) context.Set("trickCount", *trickCount);
    return context;
}

class OnTheRails : public ::testing::Test {
protected:
    // The plans of the given tables, filed in table order.
    void Tables(std::vector<std::string> tables) {
        // The tables fill one map keyed by plan name, so the card rows and the bid rows of ftueA
        // end up in a single plan before it is filed.
        Tarnwick::DataByName<OnTheRailsData> plans;
        for (const std::string& table : tables) CSVConverter::ToOnTheRailsData(table, plans);
        for (const auto& [name, plan] : plans) gameData->File(plan);
    }
    // Built at the first use, so a test can file its tables first. The lambda reads `active` when
    // it is called and not when the manager is built, and it also pins the switch's name and its
    // default of false.
    OnTheRailsManager& Manager() {
        if (!manager)
            manager.emplace(gameData, conditions,
                            [this](const std::string& name, bool defaultValue) {
                                EXPECT_EQ(name, "ftue.onTheRails.active");
                                EXPECT_FALSE(defaultValue);
                                return active;
                            },
                            statistics, debug);
        return *manager;
    }
    // A failed lookup is checked for its output too: the card must then be Card(1, Suit::Diamond),
    // whatever the test goes on to compare.
    std::optional<Card> CardFor(const Context& context) {
        Card card;
        const bool found = Manager().TryGetCard(context, card);
        if (!found) {
            EXPECT_EQ(card, Card(1, Suit::Diamond));
            return std::nullopt;
        }
        return card;
    }
    std::optional<std::int32_t> BidFor(const Context& context) {
        // Starts at -9 so that a failed lookup has to write the 0 itself. As 0 can also be a bid,
        // the returned bool decides whether one was found.
        std::int32_t bid = -9;
        const bool found = Manager().TryGetBid(context, bid);
        if (!found) {
            EXPECT_EQ(bid, 0);
            return std::nullopt;
        }
        return bid;
    }

    bool active = true;
    std::shared_ptr<OrderedGameData> gameData = std::make_shared<OrderedGameData>();
    std::shared_ptr<NamedConditions> conditions = std::make_shared<NamedConditions>();
    std::shared_ptr<TestDoubles::FakeStatistics> statistics = std::make_shared<TestDoubles::FakeStatistics>();
    std::shared_ptr<RecordingDebug> debug = std::make_shared<RecordingDebug>();
    std::optional<OnTheRailsManager> manager;
};

// Each row scripts one trick, and an empty cell scripts nothing for its seat. In the first row
// game 1, round 1, trick 0 gives seat 1 the ace of hearts, which is rank 14; s15 in the second row
// is the super spade.
constexpr const char* kCards = "name,game,round,trickCount,seat0,seat1,seat2,seat3\n"
                               "ftueA,1,1,0,,hA,,\n"
                               "ftueA,1,1,1,,,s15,\n"
                               "ftueA,,2,,c2,,,\n";
constexpr const char* kBids = "name,game,round,seat1,seat2,seat3\n"
                              "ftueA,1,1,3,2,1\n";

}  // namespace

TEST_F(OnTheRails, ScriptsCardsAndBidsOfTheirLifetimeGame) {
    Tables({kCards, kBids});
    EXPECT_EQ(CardFor(Situation(1)), H(14));
    EXPECT_EQ(CardFor(Situation(2, 1, 1)), Card::SuperSpade());
    EXPECT_EQ(CardFor(Situation(0, 2, 0)), Cl(2)) << "game 1 and trick 0 when the line names neither";
    // Seat 2 has an empty cell in trick 0, and in the next check no row covers trick 2.
    EXPECT_EQ(CardFor(Situation(2)), std::nullopt);
    EXPECT_EQ(CardFor(Situation(1, 1, 2)), std::nullopt);
    EXPECT_EQ(BidFor(Situation(1)), 3);
    EXPECT_EQ(BidFor(Situation(3)), 1);
    EXPECT_EQ(BidFor(Situation(0)), std::nullopt) << "the bid table has no seat 0 column";
    // The question is about the round and not the seat: seat 0 has neither a card nor a bid in
    // round 1, and the answer is still yes. Round 3 has no row at all.
    EXPECT_TRUE(Manager().IsOnTheRails(Situation(0, 1)));
    EXPECT_TRUE(Manager().IsOnTheRails(Situation(0, 2)));
    EXPECT_FALSE(Manager().IsOnTheRails(Situation(0, 3)));

    // The second lifetime game is not scripted.
    statistics->values["lifetimeGameCount"] = 1;
    // The statistic counts the games before this one, so a value of 1 makes this game 2, while the
    // tables name only game 1.
    EXPECT_EQ(CardFor(Situation(1)), std::nullopt);
    EXPECT_EQ(BidFor(Situation(1)), std::nullopt);
    EXPECT_FALSE(Manager().IsOnTheRails(Situation(0, 1)));
    EXPECT_TRUE(debug->lines.empty());
}

TEST_F(OnTheRails, TheRemoteSwitchOffAnswersNoWithoutLookingAnythingUp) {
    Tables({kCards, kBids});
    // The switch is asked before anything else. With it off, even an empty context logs no error
    // and both read counters stay at 0.
    active = false;
    EXPECT_EQ(CardFor(Situation(1)), std::nullopt);
    EXPECT_EQ(BidFor(Situation(1)), std::nullopt);
    EXPECT_FALSE(Manager().IsOnTheRails(Situation(1)));
    EXPECT_FALSE(Manager().IsOnTheRails(Context{}));
    EXPECT_EQ(statistics->reads, 0);
    EXPECT_EQ(gameData->reads, 0);
    EXPECT_TRUE(debug->lines.empty());
}

TEST_F(OnTheRails, MissingSituationKeysFailTheLookups) {
    Tables({kCards, kBids});
    // A card or bid lookup that lacks a key finds nothing and stays silent, unlike IsOnTheRails
    // further down, which logs an error when the round is missing.
    EXPECT_EQ(CardFor(Situation(1, std::nullopt)), std::nullopt);
    EXPECT_EQ(CardFor(Situation(1, 1, std::nullopt)), std::nullopt);
    Context noPlayer = Situation(1);
    noPlayer.Remove("player");
    EXPECT_EQ(CardFor(noPlayer), std::nullopt);
    EXPECT_EQ(BidFor(noPlayer), std::nullopt);
    Context textRound = Situation(1);
    // The text "1" isn't converted to a number: a round of the wrong type counts as no round.
    textRound.Set("round", std::string("1"));
    EXPECT_EQ(BidFor(textRound), std::nullopt);
    EXPECT_TRUE(debug->lines.empty());

    EXPECT_FALSE(Manager().IsOnTheRails(Situation(1, std::nullopt)));
    ASSERT_EQ(debug->Of("error").size(), 1u);
    EXPECT_THAT(debug->Of("error")[0].text,
                HasSubstr("OnTheRails asked if it's active without 'round' information in context to evaluate, "
                          "returning false, context received:\n{"));
    EXPECT_THAT(debug->Of("error")[0].text, HasSubstr("\"trickCount\": 0"));
}

TEST_F(OnTheRails, TheFirstPlanWhoseConditionPassesIsKeptForGood) {
    // Both plans script seat 1 in the same trick and differ only in the card, so the answer tells
    // which plan was used: d5 for first, d6 for second.
    Tables({"name,condition\nfirst,whenFirst\nsecond,whenSecond\n",
            "name,game,round,trickCount,seat1\nfirst,1,1,0,d5\nsecond,1,1,0,d6\n"});
    EXPECT_EQ(CardFor(Situation(1)), std::nullopt);
    ASSERT_EQ(debug->Of("warning").size(), 1u);
    EXPECT_EQ(debug->Of("warning")[0].text,
              "None of the available OnTheRailsData passed conditions, this can happen when ftue.deck configuration "
              "variable is set to a deck not prepared for OnRails");
    EXPECT_EQ(CardFor(Situation(1)), std::nullopt);
    EXPECT_EQ(debug->Of("warning").size(), 2u) << "nothing is kept, so every lookup searches again";

    // Both conditions pass now, and the plan filed first wins.
    conditions->passing = {"whenFirst", "whenSecond"};
    EXPECT_EQ(CardFor(Situation(1)), D(5));
    // Only the second plan would pass from here on. The answer stays d5 and no condition is asked,
    // so a plan once chosen isn't checked again.
    conditions->passing = {"whenSecond"};
    conditions->asked.clear();
    EXPECT_EQ(CardFor(Situation(1)), D(5));
    EXPECT_TRUE(conditions->asked.empty());
    ASSERT_NE(Manager().Data(), nullptr);
    EXPECT_EQ(Manager().Data()->name, "first");
}

// The shipped first game, on the deal it was written for: every scripted card is legal when its turn
// comes, the human is shown how to bid and to trump, and the round then plays on by the profiles.
TEST(ShippedFirstGame, TheScriptedRoundPlaysLegallyOnItsDeal) {
    // The shipped first-game deck "deal1": seat 0 holds A K of spades, three side aces and no clubs.
    Tarnwick::DataByName<Tarnwick::CustomDeckData> decks;
    CSVConverter::ToCustomDeckData(Text("GameData/CustomDecks - Simple"), decks);
    ASSERT_TRUE(decks.contains("deal1"));
    // A set drops duplicates, so hands of 13 that add up to 52 entries prove that no card is dealt
    // twice.
    std::set<Card> dealt;
    for (const auto& [seat, cards] : decks.at("deal1")->cardByDealBySeatByRound.at(1)) {
        EXPECT_EQ(cards.size(), 13u) << "seat " << seat;
        dealt.insert(cards.begin(), cards.end());
    }
    EXPECT_EQ(dealt.size(), 52u) << "one whole pack";

    BoardTest::BoardServices board;
    PlayerServices computers;  // installs its own container; the board's services go into it too
    computers.services.container->AddService<Tarnwick::IStatistics>(board.statistics);
    computers.services.container->AddService(board.dailyGoals);
    computers.services.container->AddService<Tarnwick::IOfflineLeague>(std::make_shared<Tarnwick::NoOfflineLeague>());
    Tarnwick::DataByName<OnTheRailsData> plans;
    // Goes through the provider's own list of tables, so a table added there is covered here as
    // well.
    for (const auto& path : Tarnwick::ProviderOnTheRailsData::fileNames) CSVConverter::ToOnTheRailsData(Text(path), plans);
    for (const auto& [name, plan] : plans) computers.gameData->File(plan);
    // One manager serves both sides: the human's rules below ask it directly, and it is registered
    // in the container that also holds the computer players' services.
    auto rails = std::make_shared<OnTheRailsManager>(
        computers.gameData, computers.conditions, [](const std::string&, bool) { return true; }, board.statistics,
        computers.debug);
    computers.services.container->AddService<Tarnwick::Spades::IOnTheRailsManager>(rails);

    std::ifstream profiles(resources / "GameData/AIProfiles/CoreSpadesDifficulties.json");
    std::stringstream profileText;
    profileText << profiles.rdbuf();
    // Fills the static profile data that GetData reads further down, so it has to run before the
    // computer players are made.
    Tarnwick::SpadesAIDataContainer::AddProfileFromString(profileText.str());

    // The human follows every hint it is given; left alone it bids 1 and plays its first legal card.
    auto human = std::make_shared<BoardTest::LocalScriptedPlayer>(0, 0);
    std::vector<std::int32_t> hintedBids;
    std::vector<Card> humanCards;
    human->bidRule = [&](const std::vector<Card>&, std::int32_t, std::int32_t) {
        std::int32_t bid = 1;
        // The hint is recorded apart from the bid, so the checks can tell a scripted bid from the
        // fallback of 1.
        if (std::int32_t hint = 0; rails->TryGetBid(Situation(0, 1), hint)) {
            hintedBids.push_back(hint);
            bid = hint;
        }
        return Runtime::FromResult(bid);
    };
    std::int32_t humanTurns = 0;
    human->playRule = [&](const std::vector<Card>& hand, const std::vector<Card>&) {
        Card card = hand.front();
        // Each seat plays once in a trick, so counting the human's own plays gives the trick
        // number: the first play asks for trick 0. The count must go up on each turn, with or
        // without a hint, or the later hints would belong to the wrong tricks.
        if (Card hint; rails->TryGetCard(Situation(0, 1, humanTurns++), hint)) card = hint;
        humanCards.push_back(card);
        return Runtime::FromResult(card);
    };
    std::vector<Tarnwick::Spades::SpadesGameBoard::PlayerPtr> players{human};
    // Teams are seat % 2, so seat 2 is the human's partner on team 0 and seats 1 and 3 are the
    // opponents.
    for (std::int32_t seat = 1; seat < 4; ++seat)
        players.push_back(std::make_shared<Tarnwick::Spades::SpadesDataDrivenPlayer>(
            Tarnwick::SpadesAIDataContainer::GetData("expertAi"), seat, seat % 2, computers.NewProcessor()));
    // The first game's rules: seat 1 bids and leads first.
    Tarnwick::Spades::SpadesGameBoard game(players,
                                           Tarnwick::Spades::SpadesGameBoardConfig(250, 50, 0, -50, 0, -50, true, -200, 1),
                                           std::make_shared<Tarnwick::Spades::DeckCustom>(decks.at("deal1")));
    auto handler = std::make_shared<BoardTest::RecordingHandler>();
    handler->hook = [&](const std::string& name, const Context&) {
        // The deal was checked for round 1 only, so the game ends as soon as that round is over.
        if (name == "RoundOver") game.ForceFinish();
        return Runtime::CompletedTask();
    };
    BoardTest::PlayToEnd(game, handler);

    std::vector<std::int32_t> bids;
    // The events come in bidding order. Seat 1 starts, so 3, 2 and 1 are the bids of seats 1 to 3
    // and the human's 4 comes last; the check after it shows that the 4 was a hint.
    for (const auto* event : handler->All("BidMade")) bids.push_back(event->context.Get("bid").ConvertTo<std::int32_t>("bid"));
    EXPECT_THAT(bids, ElementsAre(3, 2, 1, 4));
    EXPECT_THAT(hintedBids, ElementsAre(4));
    std::vector<std::int32_t> winners;
    for (const auto* event : handler->All("TrickWon")) {
        std::shared_ptr<Tarnwick::Spades::ISpadesPlayer> player;
        event->context.TryGetAs("player", player);
        winners.push_back(player->seat());
    }
    ASSERT_EQ(winners.size(), 13u) << "the whole round is played";
    // Only the first five tricks are pinned: the human wins four of them and the partner in seat 2
    // wins the other.
    EXPECT_THAT(std::vector<std::int32_t>(winners.begin(), winners.begin() + 5), ElementsAre(0, 0, 0, 2, 0));
    ASSERT_GE(humanCards.size(), 5u);
    EXPECT_EQ(humanCards[0], S(2)) << "the first trick is a club the human trumps";
    // Index 4 is the fifth trick, which the winners above give to seat 0, so the four of spades
    // takes it.
    EXPECT_EQ(humanCards[4], S(4));
    EXPECT_TRUE(computers.debug->Of("error").empty());
}
