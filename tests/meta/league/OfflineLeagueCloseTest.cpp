/*
 * Checks what closing a season does to the player, the bots and the tier levels kept in the
 * key-value store. Season() restores an open season with the player at a chosen place, EndSeason()
 * moves the clock past its end and closes it, and CalculateBotProgression() then opens the next
 * season, which is when participants change tier. The close itself decides the result, steps the
 * level and posts the payload that Closed() reads. The last test repeats this with the real
 * preferences storage and a store that stops accepting writes, to show that an interrupted close
 * is finished exactly once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "LeagueTestSupport.h"
#include "foundation/core/JsonExtensions.h"
#include "meta/league/OfflineLeaguePrefsStorage.h"
#include "runtime/core/FrameLoop.h"

namespace LeagueTests {
namespace {

// Seasons of one day from 27 December; the tests close them on the 28th. Tiers Bronze, Silver, Gold;
// ten places, three promote and three demote.
class OfflineLeagueCloseTest : public ::testing::Test {
protected:
    OfflineLeagueCloseTest() {
        // Recording starts before any league is made. Only these names show up in PostedNames(),
        // so other notifications do not disturb the exact lists compared below.
        world.Record({"OfflineLeaguePreClose", "OfflineLeagueClosed", "OfflineLeagueStarted"});
        // New bots stand still too, so every season after the first is all zeros.
        auto types = WeightedContentData::FromRawWeights(std::vector<std::pair<std::string, float>>{{"still", 1}});
        types.name = "scoreTypes";
        world.gameData->Add(types);
        world.league.scoreTypeWeightedName = "scoreTypes";
    }

    // The player at `rank` of `tier` (scores 100, 90, ... with the player in its place); tiers below
    // hold ten bots each.
    std::unique_ptr<OfflineLeague> Season(std::int32_t tier, std::int32_t rank) {
        // Makes another league in the same world: leagues built by one test share its clock,
        // remote values and stored tier levels.
        auto league = world.MakeLeague();
        SeasonBuilder builder(LeagueWorld::Today());
        for (std::int32_t below = 1; below < tier; ++below) builder.Bots(below, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0});
        for (std::int32_t place = 1; place <= 10; ++place) {
            // Place 1 scores 95, place 2 scores 85 and place 10 scores 5. No two are equal, so the
            // place decides the rank without ties.
            const std::int64_t score = 105 - 10 * place;
            if (place == rank)
                builder.Player(tier, score);
            else
                builder.Bots(tier, {score});
        }
        league->Restore(builder.season);
        return league;
    }

    void EndSeason(OfflineLeague& league) {
        // The season ended at midnight, so the close comes ten hours late.
        world.SetLocal(28, 10);
        league.EvaluateClosing();
    }

    // Read at the time of each question, so a test may switch it while a league is alive.
    void Incremental(bool on) { world.remote->bools["offlineLeague.incrementalTiers.active"] = on; }
    // A missing key also reads as 0. Tests that must tell "never written" from "written as 0" ask
    // HasKey as well.
    std::int32_t Level(const std::string& tier) { return world.store->GetInt("player" + tier + "DataKey", 0); }
    // Gives the latest close, so it needs one to have been posted and shows a new payload after
    // the next.
    const Context& Closed() { return *world.Last("OfflineLeagueClosed"); }
    // Names come in the order of the tier list, and a tier without a list gives an empty result.
    static std::vector<std::string> NamesIn(const OfflineLeague& league, std::int32_t tier) {
        std::vector<std::string> names;
        for (const auto& [number, list] : league.ParticipantsByTier())
            if (number == tier)
                for (const auto& p : list) names.push_back(p->name);
        return names;
    }

    LeagueWorld world;
};

TEST_F(OfflineLeagueCloseTest, TheTopOfTheFirstTierIsPromotedWithTheOtherTopBots) {
    auto league = Season(1, 2);
    EndSeason(*league);
    EXPECT_EQ(world.PostedNames(), (std::vector<std::string>{"OfflineLeaguePreClose", "OfflineLeagueClosed"}));
    const auto& pre = *world.Last("OfflineLeaguePreClose");
    // Negative because the season is already over: ten hours of 3600 seconds.
    EXPECT_EQ(pre.Get("timeRemainingSeconds"), Value(-10.0 * 3600));
    EXPECT_EQ(pre.Get("currentTier"), Value(1));
    EXPECT_EQ(pre.Get("currentScore"), Value(std::int64_t{85}));
    // After the close the season is shut but the next one is not open; that takes the separate
    // call further down.
    EXPECT_FALSE(league->StoredLeague().isOpen);
    EXPECT_EQ(Closed().Get("promoted"), Value(true));
    EXPECT_EQ(Closed().Get("demoted"), Value(false));
    EXPECT_EQ(Closed().Get("leagueZone").ToString(), "promotion");
    EXPECT_EQ(Closed().Get("tierName").ToString(), "Bronze");
    EXPECT_EQ(Closed().Get("leagueScore"), Value(std::int64_t{85}));
    EXPECT_EQ(Closed().Get("leagueRank"), Value(2));
    EXPECT_EQ(Closed().Get("countInstant"), Value(0));
    EXPECT_EQ(*Closed().Get("nextTier").RecordIf<OfflineLeagueTier>(), (OfflineLeagueTier{"Silver", 2, false, 0}));
    EXPECT_EQ(Closed().Get("nextTierName").ToString(), "Silver");
    // Silver is not the last tier, so entering it steps no level.
    EXPECT_EQ(Closed().Get("tierIncrement"), Value(0));

    league->CalculateBotProgression();  // what the promotion screens do: open the next season
    EXPECT_TRUE(league->StoredLeague().isOpen);
    // The new season starts at midnight of the 28th although it is opened at 10:00.
    EXPECT_EQ(league->StoredLeague().startTimeStamp, LeagueWorld::Today().AddDays(1));
    EXPECT_EQ(league->PlayerParticipant()->tier, 2);
    const auto silver = NamesIn(*league, 2);
    ASSERT_EQ(silver.size(), 10u);
    // A bot's name holds its tier and its position in the whole season, counting the player:
    // "t1-0" is first, the player second and "t1-2" third.
    for (const char* promoted : {"t1-0", "me", "t1-2"})
        EXPECT_NE(std::find(silver.begin(), silver.end(), promoted), silver.end()) << promoted;
    // Three left and new bots filled their places, as they filled the seven free places in Silver.
    EXPECT_EQ(NamesIn(*league, 1).size(), 10u);
    // Bronze and Silver with ten each. Gold, above the player, gets no bots.
    EXPECT_EQ(league->StoredLeague().participants.size(), 20u);
    for (const auto& p : league->StoredLeague().participants) EXPECT_EQ(p->score, 0) << p->name;
    EXPECT_EQ(league->GetCurrentLeagueTier(), (OfflineLeagueTier{"Silver", 2, false, 0}));
    const auto tiers = league->GetLeagueTiers();
    ASSERT_EQ(tiers.size(), 3u);
    EXPECT_FALSE(tiers[1].isLocked);
    EXPECT_TRUE(tiers[2].isLocked);
}

TEST_F(OfflineLeagueCloseTest, NobodyLeavesTheFirstTierDownwards) {
    // Last place, which in a higher tier would mean demotion.
    auto league = Season(1, 10);
    EndSeason(*league);
    EXPECT_EQ(Closed().Get("demoted"), Value(false));
    EXPECT_EQ(Closed().Get("leagueZone").ToString(), "safe");
    // Find returns null for a key that is not there: the payload of a plain stay leaves out both
    // the level and the next tier, rather than sending zeros.
    EXPECT_EQ(Closed().Find("tierIncrement"), nullptr);
    EXPECT_EQ(Closed().Find("nextTier"), nullptr);
    league->CalculateBotProgression();
    EXPECT_EQ(league->PlayerParticipant()->tier, 1);
}

TEST_F(OfflineLeagueCloseTest, TheBottomOfAHigherTierIsDemoted) {
    // Places 8 to 10 demote, so the player at 9 goes down with two bots.
    auto league = Season(2, 9);
    EndSeason(*league);
    EXPECT_EQ(Closed().Get("demoted"), Value(true));
    EXPECT_EQ(Closed().Get("leagueZone").ToString(), "demotion");
    EXPECT_FALSE(world.debug->Find("log", "Player demoted from tier:Silver to: Bronze").empty());
    league->CalculateBotProgression();
    EXPECT_EQ(league->PlayerParticipant()->tier, 1);
    // Silver's top went up and its bottom down, Bronze's top came up; above the player nothing is refilled.
    EXPECT_EQ(NamesIn(*league, 2).size(), 7u);
    EXPECT_EQ(NamesIn(*league, 3).size(), 3u);
    // Bronze loses its top three and receives three from Silver; its own bottom three have nowhere
    // to go.
    EXPECT_EQ(NamesIn(*league, 1).size(), 10u);
}

TEST_F(OfflineLeagueCloseTest, TiersAboveThePlayerDoNotPromote) {
    auto league = world.MakeLeague();
    SeasonBuilder builder(LeagueWorld::Today());
    // The player is fifth and stays in Bronze, which makes Silver a tier above the player.
    builder.Bots(1, {90, 80, 70, 60}).Player(1, 50).Bots(1, {40, 30, 20, 10, 5});
    builder.Bots(2, {900, 800, 700, 600, 500, 400, 300, 200, 100, 0});
    league->Restore(builder.season);
    EndSeason(*league);
    league->CalculateBotProgression();
    const auto gold = NamesIn(*league, 3);
    EXPECT_TRUE(gold.empty());
    const auto silver = NamesIn(*league, 2);
    // Ten Bronze participants were added before it, hence position 10 in the name.
    EXPECT_EQ(silver.front(), "t2-10");  // Silver's leader stays, ahead of Bronze's top three
    EXPECT_EQ(silver.size(), 10u);       // seven stayed, three came up, three went down
    EXPECT_EQ(league->PlayerParticipant()->tier, 1);
}

TEST_F(OfflineLeagueCloseTest, EnteringTheLastTierWithIncrementalTiersStartsItAtLevelOne) {
    Incremental(true);
    auto league = Season(2, 1);
    EndSeason(*league);
    EXPECT_EQ(Closed().Get("promoted"), Value(true));
    // The level already is 1 at the close, before the player has moved, while the next tier's
    // record below still shows the plain Gold with 0.
    EXPECT_EQ(Closed().Get("tierIncrement"), Value(1));
    EXPECT_EQ(*Closed().Get("nextTier").RecordIf<OfflineLeagueTier>(), (OfflineLeagueTier{"Gold", 3, false, 0}));
    EXPECT_EQ(Level("Gold"), 1);
    league->CalculateBotProgression();
    EXPECT_EQ(league->PlayerParticipant()->tier, 3);
    EXPECT_EQ(Level("Gold"), 1);  // not reset: the player is in the last tier now
    EXPECT_EQ(league->GetCurrentLeagueTier().increment, 1);
}

// Levels rise only with incremental tiers on, fall whatever the switch, and are kept per tier name; the
// bots' scaling follows them only while the player is in the last tier.
TEST_F(OfflineLeagueCloseTest, TierLevelsStepByNameAndScaleTheBotsOnlyInTheLastTier) {
    auto league = Season(3, 5);
    // The switch is still off, so the call must leave the level at 0 and must not even create the
    // key.
    league->IncrementTierLevel("Gold");
    EXPECT_EQ(Level("Gold"), 0);
    EXPECT_FALSE(world.store->HasKey("playerGoldDataKey"));

    Incremental(true);
    EXPECT_FALSE(league->IsPlayerInTierProgression());  // level 0: the plain last tier
    league->IncrementTierLevel("Gold");
    league->IncrementTierLevel("Gold");
    EXPECT_EQ(Level("Gold"), 2);
    EXPECT_EQ(league->GetCurrentLeagueTier().increment, 2);
    EXPECT_TRUE(league->IsPlayerInTierProgression());
    league->IncrementTierLevel("Platinum");
    EXPECT_FALSE(world.debug->Find("error", "no tier named [Platinum]").empty());
    // An unknown tier must write nothing, neither under its own name nor under a key built from an
    // empty one.
    EXPECT_FALSE(world.store->HasKey("playerDataKey"));
    EXPECT_FALSE(world.store->HasKey("playerPlatinumDataKey"));

    Incremental(false);
    league->DecrementTierLevel("Gold");
    EXPECT_EQ(Level("Gold"), 1);
    EXPECT_FALSE(world.debug->Find("log", "Decrementing tier: Gold from: 2 to 1").empty());
    // The level is 1 and the player is in Gold, but the switch is off, and scaling needs all three
    // conditions.
    EXPECT_FALSE(league->IsPlayerInTierProgression());

    league->ResetTierIncrementLevels();
    EXPECT_EQ(Level("Gold"), 0);
    // Resetting writes a 0 and keeps the key.
    EXPECT_TRUE(world.store->HasKey("playerGoldDataKey"));
    EXPECT_FALSE(world.store->HasKey("playerBronzeDataKey"));  // only the levels that exist are reset
    EXPECT_FALSE(world.debug->Find("warning", "Resetting increment levels!").empty());

    // A level of the last tier does not scale the bots of a player below it.
    Incremental(true);
    world.store->SetInt("playerGoldDataKey", 3);
    // Gold is at level 3, but this player is in Silver.
    EXPECT_FALSE(Season(2, 5)->IsPlayerInTierProgression());
}

TEST_F(OfflineLeagueCloseTest, AtTheCapThePlayerStaysAndThePayloadSaysSoThroughout) {
    Incremental(true);
    // Level 10 equals the cap in force here, so even first place cannot raise it.
    world.store->SetInt("playerGoldDataKey", 10);
    auto league = Season(3, 1);
    EndSeason(*league);
    EXPECT_EQ(Closed().Get("promoted"), Value(false));
    EXPECT_EQ(Closed().Get("leagueZone").ToString(), "safe");
    // Unlike a plain stay, a stay at the cap still names a next tier: Gold again, with the level
    // it already has.
    EXPECT_EQ(*Closed().Get("nextTier").RecordIf<OfflineLeagueTier>(), (OfflineLeagueTier{"Gold", 3, false, 10}));
    EXPECT_EQ(Closed().Get("tierIncrement"), Value(10));
    EXPECT_EQ(Level("Gold"), 10);
    league->CalculateBotProgression();
    EXPECT_EQ(league->PlayerParticipant()->tier, 3);

    // No cap: the level goes on rising.
    world.remote->ints["offlineLeague.incrementalTiers.cap"] = -1;
    // A cap of -1 is turned into the largest integer, so comparisons with the level need no
    // special case.
    EXPECT_EQ(league->GetIncrementalTiersCap(), std::numeric_limits<std::int32_t>::max());
    // The bots of the new season stand at 0, so these points put the player first.
    league->AddPlayerScore(1000);
    // The second season began on the 28th and ends at midnight of the 29th.
    world.SetLocal(29, 10);
    league->EvaluateClosing();
    EXPECT_EQ(Closed().Get("promoted"), Value(true));
    EXPECT_EQ(Closed().Get("leagueZone").ToString(), "promotion");
    EXPECT_EQ(Level("Gold"), 11);
    EXPECT_FALSE(world.debug->Find("log", "Incrementing tier: Gold from: 10 to 11").empty());
}

TEST_F(OfflineLeagueCloseTest, DemotionInTheLastTierLowersTheLevelAndLeavesOnlyAtZero) {
    Incremental(true);
    world.store->SetInt("playerGoldDataKey", 2);
    auto league = Season(3, 9);
    EndSeason(*league);
    EXPECT_EQ(Closed().Get("demoted"), Value(true));
    // Demotion takes the level from 2 to 1. The payload says demoted although the player keeps the
    // tier, because a level remains.
    EXPECT_EQ(Closed().Get("tierIncrement"), Value(1));
    league->CalculateBotProgression();
    EXPECT_EQ(league->PlayerParticipant()->tier, 3);  // level 1 is still the last tier
    // Bots of the demotion zone go down all the same.
    EXPECT_EQ(NamesIn(*league, 3).size(), 10u);

    // Now at level 1 and last again.
    for (const auto& [number, list] : league->ParticipantsByTier())
        if (number == 3)
            for (const auto& p : list)
                if (!p->isPlayer) p->score = 500;
    // Adding nothing leaves the player at 0, below nine bots with 500, and so in the demotion
    // zone.
    league->AddPlayerScore(0);
    world.SetLocal(29, 10);
    league->EvaluateClosing();
    // From level 1 the step ends at 0, and this time the player does leave Gold.
    EXPECT_EQ(Closed().Get("tierIncrement"), Value(0));
    EXPECT_EQ(Level("Gold"), 0);
    EXPECT_FALSE(world.debug->Find("log", "Player demoted from tier:Gold to: Silver").empty());
    league->CalculateBotProgression();
    EXPECT_EQ(league->PlayerParticipant()->tier, 2);
    EXPECT_EQ(Level("Gold"), 0);
}

TEST_F(OfflineLeagueCloseTest, WithoutIncrementalTiersTheLastTierIsNeverLeftUpwards) {
    auto league = Season(3, 1);
    EndSeason(*league);
    EXPECT_EQ(Closed().Get("promoted"), Value(false));
    EXPECT_EQ(Closed().Get("leagueZone").ToString(), "safe");
    EXPECT_EQ(Level("Gold"), 0);
    EXPECT_FALSE(world.store->HasKey("playerGoldDataKey"));
    league->CalculateBotProgression();
    EXPECT_EQ(league->PlayerParticipant()->tier, 3);
}

TEST_F(OfflineLeagueCloseTest, TheNextSeasonOpensInsideTheCloseNotification) {
    auto league = Season(1, 5);
    // This opens a season while the close is still posting, so the close must not change the
    // season once the notification has gone out, or it would damage the new one.
    NotificationManager::AddObserver("OfflineLeagueClosed", world.debug,
                                     [&](const NotificationPtr&) { league->CalculateBotProgression(); });
    EndSeason(*league);
    // EndSeason has returned and the season is open: the one that the observer started.
    EXPECT_TRUE(league->StoredLeague().isOpen);
    EXPECT_EQ(world.PostedNames(),
              (std::vector<std::string>{"OfflineLeaguePreClose", "OfflineLeagueClosed", "OfflineLeagueStarted"}));
    EXPECT_EQ(league->StoredLeague().startTimeStamp, LeagueWorld::Today().AddDays(1));
}

TEST_F(OfflineLeagueCloseTest, ClosingAClosedSeasonAgainReportsItWithoutASecondLevelStep) {
    Incremental(true);
    world.store->SetInt("playerGoldDataKey", 3);
    auto league = Season(3, 1);
    EndSeason(*league);
    // The close itself raised the level from 3 to 4.
    EXPECT_EQ(Level("Gold"), 4);
    league->StartLeague("me", "myAvatar");  // closes the closed season again, then opens the next
    // The second report repeats the level reached, and the store must still hold 4 rather than 5.
    EXPECT_EQ(Closed().Get("tierIncrement"), Value(4));
    EXPECT_EQ(Level("Gold"), 4);
    EXPECT_TRUE(league->StoredLeague().isOpen);
}

TEST_F(OfflineLeagueCloseTest, StartLeagueWithAPlayerClosesAndOpensAtOnce) {
    auto league = Season(1, 1);
    // The season has a player, so the name and avatar given here are not used.
    league->StartLeague("someone else", "other");
    // There is no pre-close notification: it belongs to EvaluateClosing, and here the season is
    // shut before its time is up.
    EXPECT_EQ(world.PostedNames(), (std::vector<std::string>{"OfflineLeagueClosed", "OfflineLeagueStarted"}));
    EXPECT_EQ(league->PlayerParticipant()->name, "me");
    EXPECT_EQ(league->PlayerParticipant()->tier, 2);
}

// The key-value store of a process that is killed after a number of writes: later writes never land.
class KilledStore final : public Runtime::IKeyValueStore {
public:
    std::optional<Runtime::KeyValue> Find(std::string_view key) const override { return _inner.Find(key); }
    bool HasKey(std::string_view key) const override { return _inner.HasKey(key); }
    void Set(std::string_view key, Runtime::KeyValue value) override {
        // Dropped writes are counted too, so a run that allows none still tells how many were
        // tried. With a limit of 2 the writes numbered 0 and 1 land.
        if (writes++ < allowedWrites) _inner.Set(key, std::move(value));
    }
    void DeleteKey(std::string_view key) override {
        if (writes++ < allowedWrites) _inner.DeleteKey(key);
    }
    void DeleteAll() override { _inner.DeleteAll(); }
    // Reports success even after the limit, so the code under test does not learn that its writes
    // were lost.
    bool Save() override { return true; }

    int writes = 0;
    int allowedWrites = std::numeric_limits<int>::max();

private:
    Runtime::MemoryKeyValueStore _inner;
};

// A process: the stored season through the real storage, and the promotion screens' habit of opening
// the next season inside the close notification.
class Process {
public:
    Process(LeagueWorld& world, Runtime::FrameLoop& loop) {
        auto load = storage->Load();
        while (!load.IsCompleted()) loop.RunFrames(1);
        league = world.MakeLeagueWith(storage);
        // Registered before Restore, because a season whose day has passed closes during that call
        // and the next one must open from the notification.
        NotificationManager::AddObserver("OfflineLeagueClosed", _owner,
                                         [this](const NotificationPtr&) { league->CalculateBotProgression(); });
        league->Restore(load.Result());
        // Covers a stored season that was closed before the kill: the observer may never be called
        // for it, so the next season is opened here.
        if (league->IsActive() && !league->StoredLeague().isOpen) league->CalculateBotProgression();
    }
    // The observer holds a pointer to this object, so it has to go before the league does.
    ~Process() { NotificationManager::RemoveObserver(_owner); }

    std::shared_ptr<OfflineLeaguePrefsStorage> storage = std::make_shared<OfflineLeaguePrefsStorage>();
    std::unique_ptr<OfflineLeague> league;

private:
    // Serves purely as an identity under which the observer is added and removed; the value is not
    // read.
    std::shared_ptr<int> _owner = std::make_shared<int>(0);
};

TEST_F(OfflineLeagueCloseTest, AKillBetweenAnyTwoWritesOfACloseLeavesItAppliedOnce) {
    Incremental(true);
    Runtime::FrameLoop loop;
    struct Scenario {
        std::int32_t tier;   // the player tops this tier
        std::int32_t level;  // Gold's level before the close
        std::int32_t after;  // and after it
    };
    // Into the last tier (the level starts at 1), and a repeat of the last tier (the level rises).
    for (const Scenario& scenario : std::vector<Scenario>{{2, 0, 1}, {3, 3, 4}}) {
        // The round before left the clock on the 28th, where restoring a season of the 27th would
        // close it at once.
        world.SetLocal(27, 10);
        const std::string storedSeason = JsonExtensions::ToJson(Season(scenario.tier, 1)->StoredLeague());
        int writesOfAClose = 0;
        for (int allowed = 0;; ++allowed) {
            auto store = std::make_shared<KilledStore>();
            const auto previous = Runtime::KeyValueStore::SetShared(store);
            // The season and level are seeded while writes are unlimited, and the counter is
            // cleared afterwards so that they do not count as writes of the close.
            store->SetString(OfflineLeaguePrefsStorage::PrefsKey, storedSeason);
            if (scenario.level > 0) store->SetInt("playerGoldDataKey", scenario.level);
            store->writes = 0;
            store->allowedWrites = allowed;
            world.SetLocal(28, 10);
            {
                Process first(world, loop);
                // Holds even when no write lands, since the league carries on from memory. That is
                // why the first round can count the writes of a complete close.
                EXPECT_EQ(first.league->PlayerParticipant()->tier, 3);
            }
            if (allowed == 0) writesOfAClose = store->writes;
            store->allowedWrites = std::numeric_limits<int>::max();
            {
                // If just the closed season was saved, this process has to add the missing level
                // step; if the level was saved too, it must not add it again.
                Process second(world, loop);
                const std::string where = "from tier " + std::to_string(scenario.tier) + ", killed after " +
                                          std::to_string(allowed) + " writes";
                EXPECT_EQ(second.league->PlayerParticipant()->tier, 3) << where;
                EXPECT_EQ(store->GetInt("playerGoldDataKey"), scenario.after) << where;
                EXPECT_TRUE(second.league->StoredLeague().isOpen) << where;
                EXPECT_EQ(second.league->StoredLeague().startTimeStamp, LeagueWorld::Today().AddDays(1)) << where;
            }
            Runtime::KeyValueStore::SetShared(previous);
            // The last round lets every write land. With three writes the rounds allow 0, 1, 2 and
            // 3.
            if (allowed >= writesOfAClose) break;
        }
        // The closed season, the level, the next season.
        EXPECT_GE(writesOfAClose, 3);
    }
}

}  // namespace
}  // namespace LeagueTests
