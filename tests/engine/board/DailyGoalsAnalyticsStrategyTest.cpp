/*
 * Checks the reports that the daily goals strategy builds at the end of a round and of a game. The
 * fixture installs the board services, a league with multiplier 2 and a UI model whose scores the
 * tests set. A test then writes statistics, may post a round start, and reads the report back.
 * Round figures are differences from the values saved at the round start, while game figures come
 * from separate per-game statistics. Both reports use one shared dictionary, so a test has to read
 * the first before it asks for the second.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "rules/objectives/DummyObjectiveSystem.h"
#include "table/IUIHelper.h"

using namespace BoardTest;
using ::testing::ElementsAre;

namespace {

class LeagueAt final : public Tarnwick::IOfflineLeague {
public:
    explicit LeagueAt(std::int32_t multiplier) : _multiplier(multiplier) {}
    bool IsActive() const override { return true; }
    std::int32_t GetCurrentMultiplier() const override { return _multiplier; }

private:
    std::int32_t _multiplier;
};

class RoundUIModel final : public Tarnwick::Spades::IUIHelper {
public:
    Tarnwick::Spades::TeamData playerTeamData() const override { return player; }
    Tarnwick::Spades::TeamData opponentTeamData() const override { return opponent; }
    bool PlayerTeamBidMet() const override { return bidMet; }

    Tarnwick::Spades::TeamData player, opponent;
    bool bidMet = true;
};

class DailyGoals : public ::testing::Test {
protected:
    // The services member is built before this body runs, and its constructor resets the process
    // state, so the notification manager and UI helper set here are not wiped by it. The league is
    // registered after the inactive default, and the tests count on its multiplier.
    DailyGoals() {
        Tarnwick::NotificationManager::SetStatic(
            std::make_shared<Tarnwick::NotificationManager>(std::make_shared<Tarnwick::DebugEngine>(),
                                                           std::make_shared<Tarnwick::Dummy::DummyObjectiveSystem>()));
        services.services.container->AddService<Tarnwick::IOfflineLeague>(std::make_shared<LeagueAt>(2));
        Tarnwick::Spades::IUIHelper::SetInstance(ui);
    }
    // Clears the process-wide helper before the members are destroyed, so later tests do not find
    // this test's model.
    ~DailyGoals() override { Tarnwick::Spades::IUIHelper::SetInstance(nullptr); }

    void RoundStarts() { Tarnwick::NotificationManager::Post(nullptr, "RoundStart"); }
    Tarnwick::IStatistics& Statistics() { return *services.statistics; }

    BoardServices services;
    std::shared_ptr<RoundUIModel> ui = std::make_shared<RoundUIModel>();
};

std::int32_t Int(const Context& context, const char* key) { return context.Get(key).ConvertTo<std::int32_t>(key); }

}  // namespace

TEST_F(DailyGoals, TheRoundReportCountsFromTheRoundStart) {
    // These values stand for play before the round. Hearts go from 40 to 43 and must be reported
    // as 3, and trumped tricks stay at 7 and must be reported as 0.
    Statistics().Set("heartsPlayed", 40, nullptr);
    Statistics().Set("trumpedTricks", 7, nullptr);
    services.store->SetString("PlayerTricksWonRoundResult", "W,L");
    RoundStarts();
    // The results of the round before are emptied at the round start, so they cannot run into
    // those of the new round.
    EXPECT_EQ(services.store->GetString("PlayerTricksWonRoundResult"), "");
    EXPECT_EQ(services.store->GetInt("heartsPlayedRoundStart"), 40);

    Statistics().Increment("heartsPlayed", 3, nullptr);
    Statistics().Increment("spadesPlayed", 1, nullptr);
    services.store->SetString("PlayerTricksWonRoundResult", "W,W");
    ui->player.roundScore = 40;
    ui->opponent.roundScore = 40;

    const Context& report = services.dailyGoals->GetRoundOverData();
    // ElementsAre is strict about order, so adding, dropping or moving an entry in the report
    // breaks this check.
    EXPECT_THAT(Keys(report), ElementsAre("trickResults", "tricksWonCards", "tricksTrumpedCards", "countTricksStealPartner",
                                          "countTricksStealOpponents", "countBreakSpades", "countTricksTrumped",
                                          "countDiamonds", "countClubs", "countHearts", "countSpades", "leagueScore"));
    EXPECT_EQ(report.Get("trickResults").ToString(), "W,W");
    EXPECT_EQ(Int(report, "countHearts"), 3);
    EXPECT_EQ(Int(report, "countSpades"), 1);
    EXPECT_EQ(Int(report, "countTricksTrumped"), 0);
    // Equal round scores with the bid met is a won round: 10 points at the league's multiplier 2.
    EXPECT_EQ(Int(report, "leagueScore"), 20);
}

TEST_F(DailyGoals, LostRoundsEarnNoLeaguePoints) {
    Statistics().Set("LeaguePointsThisGame", 35, nullptr);
    Statistics().Set("localPlayerHeartsPlayedThisGame", 9, nullptr);
    struct Case {
        const char* name;
        bool bidMet;
        std::int32_t playerScore, opponentScore;
        bool won;
    };
    // Each lost case has a single cause: the first leads 60 to 20 but missed its bid, and the
    // second met its bid but trails 20 to 60.
    for (const Case& c : {Case{"bid not met", false, 60, 20, false}, Case{"lower score", true, 20, 60, false},
                          Case{"won", true, 60, 20, true}}) {
        ui->bidMet = c.bidMet;
        ui->player.roundScore = c.playerScore;
        ui->opponent.roundScore = c.opponentScore;
        // A lost round leaves the entry out altogether instead of reporting 0. The lookup is
        // finished before the game report below refills the same dictionary.
        EXPECT_EQ(services.dailyGoals->GetRoundOverData().Contains("leagueScore"), c.won) << c.name;
        const Context& gameOver = services.dailyGoals->GetGameOverData();
        // The 35 points already earned stay as they are after a loss; a win adds 10 times the
        // multiplier 2, which makes 55.
        EXPECT_EQ(Int(gameOver, "leagueScore"), c.won ? 55 : 35) << c.name;
        EXPECT_EQ(Int(gameOver, "countHearts"), 9) << c.name;
    }
}

TEST_F(DailyGoals, BothReportsShareOneDictionary) {
    const Context& round = services.dailyGoals->GetRoundOverData();
    EXPECT_TRUE(round.Contains("trickResults"));
    const Context& game = services.dailyGoals->GetGameOverData();
    EXPECT_EQ(&round, &game);
    // The earlier reference now shows the game report, in which the round's entries are gone. Code
    // that needs both must copy the round report first.
    EXPECT_FALSE(round.Contains("trickResults"));
}
