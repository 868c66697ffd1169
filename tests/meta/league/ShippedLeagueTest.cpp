// The league as it ships: its tables load into a league that makes sense, and a whole season runs on
// them end to end with a settable clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "LeagueTestSupport.h"
#include "meta/league/OfflineLeagueBotAestheticsProvider.h"
#include "meta/league/OfflineLeagueNotificationsController.h"
#include "rules/data/GameData.h"
#include "rules/data/GroupedContentData.h"
#include "rules/data/OfflineLeagueBotAestheticsDefinition.h"
#include "rules/data/ProviderShippedTables.h"
#include "rules/display/EngineDisplayData.h"
#include "rules/display/GenericDisplayDataProvider.h"
#include "rules/display/OfflineLeagueTierDisplayDataProvider.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/ManualClock.h"
#include "runtime/scene/SceneManager.h"
#include "tests/rules/data/GameDataTestSupport.h"
#include "ui/localization/StringTable.h"

namespace LeagueTests {
namespace {

using namespace std::chrono_literals;

// Loads the shipped tables anew for each test and builds leagues on them, while the clock,
// statistics, remote settings and storage come from the test world. A league made here therefore
// depends on the real numbers but on no saved state of a player.
class ShippedLeagueTest : public ::testing::Test {
protected:
    ShippedLeagueTest() {
        loop.Scenes().CreateScene("Test");
        // With 100 ms a frame, ten frames make one second, which RunASecond relies on.
        loop.GetManualClock().SetStep(100ms);
        const auto result = GameDataTestSupport::RunToEnd(loop, shipped->Load(CreateShippedTableProviders()));
        // Failures are added one by one because a constructor cannot use the fatal ASSERT macros.
        // The test body still runs after a failed load.
        for (const auto& failure : result.failures) ADD_FAILURE() << failure.Describe();
        // The row is null if the table did not load, so the tests that read it check it before
        // anything else.
        leagueRow = shipped->GetData<OfflineLeagueData>(OfflineLeague::DefaultLeagueName);
    }

    std::unique_ptr<OfflineLeague> MakeShippedLeague() {
        auto made = std::make_unique<OfflineLeague>(OfflineLeague::Services{
            shipped, world.valueFetcher, world.storage, world.debug, std::make_shared<PassingConditions>(),
            world.statistics, looks, world.remote});
        // A fixed seed gives the same bots and scores on every run, so a failure can be repeated.
        made->SeedRandom(11);
        return made;
    }

    // The start is asynchronous and has to be complete after two frames. A failed ASSERT leaves
    // only this helper, so the calling test goes on.
    void Initialize(OfflineLeague& league) {
        auto start = league.Initialize();
        loop.RunFrames(2);
        ASSERT_TRUE(start.IsCompletedSuccessfully());
    }
    // Ten frames of 100 ms: one pass of the periodic check.
    void RunASecond() { loop.RunFrames(10); }

    // Names are the keys, so two participants with the same name would collapse into one entry.
    // The test that compares these maps needs distinct names in a tier.
    static std::map<std::string, std::int64_t> ScoresByName(const std::vector<OfflineLeagueParticipant>& tier) {
        std::map<std::string, std::int64_t> scores;
        for (const auto& participant : tier) scores[participant.name] = participant.score;
        return scores;
    }

    // The order of these members matters, as each is initialized from those above it: the game
    // data uses the world's debug, and the looks use the game data.
    LeagueWorld world;
    GameDataTestSupport::ScopedStreamingRoot streaming{std::filesystem::path(SPADES_RESOURCES_DIR)};
    Runtime::FrameLoop loop;
    std::shared_ptr<GameData> shipped = std::make_shared<GameData>(world.debug);
    std::shared_ptr<OfflineLeagueBotAestheticsProvider> looks =
        std::make_shared<OfflineLeagueBotAestheticsProvider>(shipped);
    std::shared_ptr<const OfflineLeagueData> leagueRow;
};

TEST_F(ShippedLeagueTest, TheLeagueRowHasConsecutiveTiersAndZonesInsideTheTier) {
    ASSERT_NE(leagueRow, nullptr);
    const auto& league = *leagueRow;
    // Three tiers are the least that leave a middle one, from which a player can go both up and
    // down.
    ASSERT_GE(league.tiers.size(), 3u);
    // Every tier is reached by promotion from the one below: numbered 1, 2, ... with a promotion zone,
    // and a season can promote and demote without the two zones meeting.
    for (std::size_t i = 0; i < league.tiers.size(); ++i) EXPECT_EQ(league.tiers[i].number, std::int32_t(i + 1));
    EXPECT_GE(league.promotionZone, 1);
    EXPECT_GE(league.demotionZone, 1);
    // At least one rank must lie between the zones. With 10 places and zones of 3 and 4, for
    // example, ranks 4 to 6 keep their tier.
    EXPECT_LE(league.promotionZone + league.demotionZone, league.size - 1);
    EXPECT_GE(league.duration, 1.0f);

    std::set<std::string> names;
    for (const auto& tier : league.tiers) {
        SCOPED_TRACE(tier.name);
        // The insertion fails on a repeated name. Names must be distinct because the screens look
        // a tier's display row up by its name.
        EXPECT_TRUE(names.insert(tier.name).second);
        EXPECT_GE(tier.baseValue, 1);
        for (auto [low, high] : {std::pair{tier.easyScoreMin, tier.easyScoreMax},
                                 std::pair{tier.midScoreMin, tier.midScoreMax},
                                 std::pair{tier.hardScoreMin, tier.hardScoreMax}}) {
            EXPECT_LT(low, high);
            // The season test below expects bot scores in whole multiples of the base value, so a
            // bot can land exactly on a band's end only if that end is a multiple too.
            EXPECT_EQ(low % tier.baseValue, 0);
            EXPECT_EQ(high % tier.baseValue, 0);
        }
        // The bands climb from easy to hard without overlapping.
        EXPECT_LT(tier.easyScoreMax, tier.midScoreMin);
        EXPECT_LT(tier.midScoreMax, tier.hardScoreMin);
    }
    // Each tier is harder than the one below, band by band, and the caps bind only above the last tier.
    for (std::size_t i = 1; i < league.tiers.size(); ++i) {
        const auto& below = league.tiers[i - 1];
        const auto& tier = league.tiers[i];
        SCOPED_TRACE(tier.name);
        // The comparison is strict at both ends of each band, so a tier that copies even one limit
        // from the tier below fails.
        EXPECT_GT(tier.easyScoreMin, below.easyScoreMin);
        EXPECT_GT(tier.easyScoreMax, below.easyScoreMax);
        EXPECT_GT(tier.midScoreMin, below.midScoreMin);
        EXPECT_GT(tier.midScoreMax, below.midScoreMax);
        EXPECT_GT(tier.hardScoreMin, below.hardScoreMin);
        EXPECT_GT(tier.hardScoreMax, below.hardScoreMax);
    }
    const auto& top = league.tiers.back();
    // Equality is allowed here: a cap may coincide with the last tier's limits but must not cut
    // into them.
    EXPECT_GE(league.cap.easyScoreMin, top.easyScoreMin);
    EXPECT_GE(league.cap.easyScoreMax, top.easyScoreMax);
    EXPECT_GE(league.cap.midScoreMin, top.midScoreMin);
    EXPECT_GE(league.cap.midScoreMax, top.midScoreMax);
    EXPECT_GE(league.cap.hardScoreMin, top.hardScoreMin);
    EXPECT_GE(league.cap.hardScoreMax, top.hardScoreMax);
}

TEST_F(ShippedLeagueTest, EveryBotScoreTypeReachesItsWholeBandWithinTheSeason) {
    ASSERT_NE(leagueRow, nullptr);
    // The list of score types is found through the name in the league row, so a wrong name there
    // shows up here as a null row.
    const auto weighted = shipped->GetData<WeightedContentData>(leagueRow->scoreTypeWeightedName);
    ASSERT_NE(weighted, nullptr);
    ASSERT_FALSE(weighted->weightedContent.empty());
    // The close counts the tier's bots by these four types.
    std::set<std::string> types;
    for (const auto& entry : weighted->weightedContent) {
        SCOPED_TRACE(entry.content);
        EXPECT_GT(entry.dataWeight.value, 0.0f);
        types.insert(entry.content);
        const auto scoreType = shipped->GetData<OfflineLeagueBotScoreTypeData>(entry.content);
        ASSERT_NE(scoreType, nullptr);
        ASSERT_TRUE(scoreType->scoring && !scoreType->scoring->empty());
        // Scoring begins with the season itself. A later first threshold would leave a gap at the
        // start that no step covers.
        EXPECT_EQ(scoreType->scoring->front().timeThreshold, 0.0f);
        float sum = 0.0f;
        for (const auto& step : *scoreType->scoring) {
            EXPECT_GE(step.timeThreshold, 0.0f);
            // Thresholds are shares of the season, and a step starting at 1 would have no time
            // left to run.
            EXPECT_LT(step.timeThreshold, 1.0f);
            EXPECT_GT(step.scoreTarget, 0.0f);
            EXPECT_TRUE(step.style == "linear" || step.style == "easeInQuad") << step.style;
            sum += step.scoreTarget;
        }
        // The targets are shares of a bot's final score, so shares such as 0.25 and 0.75 must add
        // up to 1 for it to arrive exactly there. The tolerance absorbs the rounding of adding
        // floats.
        EXPECT_NEAR(sum, 1.0f, 1e-4f);
    }
    // These names match the four bot counts that the close reports, which the season test adds up.
    EXPECT_EQ(types, (std::set<std::string>{"earlyRiser", "instant", "speedStart", "lateBloomer"}));
}

TEST_F(ShippedLeagueTest, TheNameListsAvatarsAndHandMadeProfilesAreShipped) {
    ASSERT_NE(leagueRow, nullptr);
    // A missing row gives an empty set, which then fails the size checks below instead of
    // crashing. Repeated entries collapse in the set, so the sizes count distinct contents.
    auto group = [&](std::string_view name) {
        std::set<std::string> members;
        if (const auto row = shipped->GetData<GroupedContentData>(name))
            for (const auto& member : row->members) members.insert(member.content);
        return members;
    };
    EXPECT_GE(group(OfflineLeagueBotAestheticsProvider::FirstNamesGroup).size(), 50u);
    EXPECT_GE(group(OfflineLeagueBotAestheticsProvider::LastNamesGroup).size(), 20u);
    EXPECT_GE(group(OfflineLeagueBotAestheticsProvider::RandomWordsGroup).size(), 10u);
    const auto avatars = group(leagueRow->displayDataGroup);
    EXPECT_GE(avatars.size(), 10u);

    const auto profiles = shipped->GetAllOfType<OfflineLeagueBotAestheticsDefinition>();
    // The season test expects every bot of the opening tier to wear one of these profiles, so
    // there must be at least as many as that tier has bots.
    ASSERT_GE(profiles.size(), 12u);
    std::set<std::string> botNames;
    for (const auto& profile : profiles) {
        SCOPED_TRACE(profile->name);
        // Two profiles with one name would put two bots of the same name in a tier.
        EXPECT_TRUE(botNames.insert(profile->botName).second);
        EXPECT_TRUE(avatars.contains(profile->avatar)) << profile->avatar;
    }
    for (std::string_view reminders : {OfflineLeagueNotificationsController::OvertakeNotificationsGroupName,
                                       OfflineLeagueNotificationsController::LeagueCompleteNotificationsGroupName}) {
        const auto row = shipped->GetData<WeightedContentData>(reminders);
        ASSERT_NE(row, nullptr) << reminders;
        EXPECT_FALSE(row->weightedContent.empty());
    }
}

// A reminder shows the texts "<id>.title" and "<id>.message"; an id without them would reach the player
// as its bare key.
TEST_F(ShippedLeagueTest, EveryReminderHasItsTitleAndMessageInEveryLanguage) {
    for (std::string_view language : {"en", "fr"}) {
        const auto file = std::filesystem::path(SPADES_RESOURCES_DIR) / "Localization" /
                          ("GameLanguageTable." + std::string(language) + ".txt");
        // Binary mode hands the bytes to the parser as they are stored, without any conversion of
        // line ends.
        std::ifstream stream(file, std::ios::binary);
        ASSERT_TRUE(stream) << file;
        const std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
        const auto table = Spades::StringTable::Parse(text, file.string());
        for (std::string_view group : {OfflineLeagueNotificationsController::OvertakeNotificationsGroupName,
                                       OfflineLeagueNotificationsController::LeagueCompleteNotificationsGroupName}) {
            const auto row = shipped->GetData<WeightedContentData>(group);
            ASSERT_NE(row, nullptr) << group;
            for (const auto& entry : row->weightedContent) {
                for (std::string_view part : {".title", ".message"}) {
                    const std::string key = entry.content + std::string(part);
                    const std::string* found = table.Find(key);
                    // A key that is absent and a key with an empty text both count as missing,
                    // since neither gives the player anything to read.
                    EXPECT_TRUE(found && !found->empty()) << language << ": " << key;
                }
            }
        }
    }
}

// The screens show a tier by the display row of its name and a bot by the display row of its avatar.
TEST_F(ShippedLeagueTest, EveryTierAndEveryAvatarHasItsDisplayRow) {
    ASSERT_NE(leagueRow, nullptr);
    auto generic = GameDataTestSupport::RunToEnd(loop, GenericDisplayDataProvider::LoadFromResource());
    auto tiers = GameDataTestSupport::RunToEnd(loop, OfflineLeagueTierDisplayDataProvider::LoadFromResource());
    // The display rows go into a game data object of their own, so the shipped one keeps just its
    // rule tables.
    auto display = std::make_shared<GameData>(world.debug);
    ASSERT_TRUE(GameDataTestSupport::RunToEnd(loop, display->Load({generic, tiers})).Succeeded());
    for (const auto& tier : leagueRow->tiers) {
        const auto row = display->GetData<EngineDisplayData>(tier.name);
        ASSERT_NE(row, nullptr) << tier.name;
        // A row can exist and still point to an asset of another type, in which case the cast
        // gives null. The row alone is therefore not enough.
        EXPECT_NE(row->scriptableObject.As<OfflineLeagueTierDisplayData>(), nullptr) << tier.name;
    }
    const auto avatars = shipped->GetData<GroupedContentData>(leagueRow->displayDataGroup);
    ASSERT_NE(avatars, nullptr);
    for (const auto& member : avatars->members) {
        const auto row = display->GetData<EngineDisplayData>(member.content);
        ASSERT_NE(row, nullptr) << member.content;
        EXPECT_NE(row->scriptableObject.As<GenericDisplayData>(), nullptr) << member.content;
    }
    // The display data reports to the same debug as the shipped tables, so this covers the loading
    // of both.
    EXPECT_TRUE(world.debug->Errors().empty());
}

// The player climbs one tier a season on the shipped table by finishing first, and the tier above the
// last is never asked for.
TEST_F(ShippedLeagueTest, WinningEverySeasonClimbsEveryTierToTheLast) {
    ASSERT_NE(leagueRow, nullptr);
    auto league = MakeShippedLeague();
    Initialize(*league);
    league->StartLeague("me", "myAvatar");
    const auto tierCount = static_cast<std::int32_t>(leagueRow->tiers.size());
    // One season more than there are tiers shows that winning in the last tier keeps the player
    // there. With 5 tiers, for example, the expected numbers are 1, 2, 3, 4, 5 and 5.
    for (std::int32_t season = 1; season <= tierCount + 1; ++season) {
        SCOPED_TRACE(season);
        const std::int32_t expectedTier = std::min(season, tierCount);
        ASSERT_EQ(league->GetCurrentLeagueTier().number, expectedTier);
        // Tier numbers start at 1 and the list at 0, hence the subtraction.
        EXPECT_EQ(league->GetCurrentLeagueTier().name, leagueRow->tiers[expectedTier - 1].name);
        EXPECT_EQ(league->GetCurrentTierParticipants().size(), std::size_t(leagueRow->size));
        // Must exceed the best bot score in every tier, including the last, or the player would
        // not finish first.
        league->AddPlayerScore(100000);
        EXPECT_EQ(league->GetPlayerRank(), 1);
        league->AdvanceDays(league->DayDuration());
        // No listener opens the next season in this test, so the league stays closed until the
        // progression call below opens it.
        EXPECT_FALSE(league->StoredLeague().isOpen);
        league->CalculateBotProgression();
        ASSERT_TRUE(league->StoredLeague().isOpen);
    }
    EXPECT_TRUE(world.debug->Errors().empty());
}

// One whole season and the start of the next two, driven only by the clock and the frame loop.
TEST_F(ShippedLeagueTest, AWholeSeasonRunsFromOpeningToPromotionAndTheNextToDemotion) {
    ASSERT_NE(leagueRow, nullptr);
    const std::vector<std::string> names{"OfflineLeagueStarted",       "OfflineLeaguePlayerScoreAdded",
                                         "OfflineLeaguePlayerRankUp",  "OfflineLeaguePlayerRankDown",
                                         "OfflineLeaguePreClose",      "OfflineLeagueClosed"};
    for (const auto& name : names) world.Record({name});
    auto league = MakeShippedLeague();
    Initialize(*league);

    // Opening: the player and a full first tier, the first bots wearing the hand-made profiles.
    league->StartLeague("me", "myAvatar");
    // The bots moved to the start pass the player, still at 0; the opening is reported last.
    ASSERT_EQ(world.PostedNames().back(), "OfflineLeagueStarted");
    EXPECT_EQ(world.Last("OfflineLeaguePlayerRankDown")->Get("newRank"), Value(league->GetPlayerRank()));
    EXPECT_GT(league->GetPlayerRank(), 1);
    // The due times further down are counted from this start, so they hold only if the season
    // begins exactly here.
    EXPECT_EQ(league->StoredLeague().startTimeStamp, LeagueWorld::Today());
    auto tier = league->GetCurrentTierParticipants();
    ASSERT_EQ(tier.size(), std::size_t(leagueRow->size));
    std::set<std::string> handMade;
    for (const auto& profile : shipped->GetAllOfType<OfflineLeagueBotAestheticsDefinition>())
        handMade.insert(profile->botName);
    for (const auto& participant : tier) {
        if (participant.isPlayer) continue;
        EXPECT_TRUE(handMade.contains(participant.name)) << participant.name;
    }

    // The bots move at their checkpoints only, never down, and never past the top of their bands.
    const double days = league->DayDuration();
    // Taken after the opening, when the bots have already received their starting scores, so the
    // loop sees later moves alone.
    auto before = ScoresByName(league->GetCurrentTierParticipants());
    std::vector<float> checkpoints = league->GetBotIntervalPercents();
    // Bots can share checkpoints, and std::unique removes only neighboring duplicates, so the list
    // has to be sorted first.
    std::sort(checkpoints.begin(), checkpoints.end());
    checkpoints.erase(std::unique(checkpoints.begin(), checkpoints.end()), checkpoints.end());
    ASSERT_GE(checkpoints.size(), 3u);
    bool anyMoved = false;
    for (float checkpoint : checkpoints) {
        // A checkpoint at 0 was already dealt with when the season opened.
        if (checkpoint <= 0.0f) continue;
        SCOPED_TRACE(checkpoint);
        // A checkpoint is a share of the season: in a season of 2 days, 0.25 falls due 12 hours
        // after the start.
        const auto due = LeagueWorld::Today().AddDays(days * static_cast<double>(checkpoint));
        // Has to be asked before the clock moves past the due time, because the league then looks
        // to the following checkpoint.
        EXPECT_EQ(league->NextTimeInterval(), due);
        // Just before the checkpoint nothing moves.
        world.clock->Set(due.AddSeconds(-30));
        RunASecond();
        EXPECT_EQ(ScoresByName(league->GetCurrentTierParticipants()), before);
        world.clock->Set(due.AddSeconds(1));
        RunASecond();
        const auto after = ScoresByName(league->GetCurrentTierParticipants());
        for (const auto& [name, score] : after) {
            // The lookup throws for a name that was not there before, so this also catches a bot
            // being replaced in the middle of a season.
            EXPECT_GE(score, before.at(name)) << name;
            anyMoved = anyMoved || score > before.at(name);
        }
        before = after;
    }
    EXPECT_TRUE(anyMoved);
    const auto& bronze = leagueRow->tiers[0];
    for (const auto& [number, list] : league->ParticipantsByTier()) {
        if (number != 1) continue;
        for (const auto& bot : list) {
            if (bot->isPlayer) continue;
            // Each bot is measured against the top of its own difficulty's band, which is stricter
            // than one limit for the whole tier.
            const std::int32_t top = bot->difficulty == Difficulty::easy  ? bronze.easyScoreMax
                                     : bot->difficulty == Difficulty::mid ? bronze.midScoreMax
                                                                          : bronze.hardScoreMax;
            EXPECT_LE(bot->score, top) << bot->name;
            EXPECT_EQ(bot->score % bronze.baseValue, 0) << bot->name;
        }
    }

    // Points without a streak count once; with a streak at step 3 they count five times.
    world.posted.clear();
    league->AddPlayerScore(league->GetBaseRoundOverPoints());
    // The notification carries the points after multiplying, so the plain 10 here becomes 50 in
    // the second call, and the player's total is 60.
    EXPECT_EQ(world.Last("OfflineLeaguePlayerScoreAdded")->Get("score"), Value(std::int64_t{10}));
    world.remote->bools["offlineLeague.winStreak.active"] = true;
    world.statistics->values["offlineLeagueWinStreak"] = 3;
    league->AddPlayerScore(league->GetBaseRoundOverPoints());
    EXPECT_EQ(world.Last("OfflineLeaguePlayerScoreAdded")->Get("score"), Value(std::int64_t{50}));
    EXPECT_EQ(league->GetCurrentPlayerState().score, 60);
    // Switched off again so that the 5000 points below count once and the total stays predictable.
    world.remote->bools["offlineLeague.winStreak.active"] = false;

    // Enough points for the top: a rank-up to 1.
    const std::int32_t rankBefore = league->GetPlayerRank();
    // With the player already first, the next points could not cause a rank-up and there would be
    // no notification to examine.
    ASSERT_GT(rankBefore, 1);
    league->AddPlayerScore(5000);
    const auto& rankUp = world.Last("OfflineLeaguePlayerRankUp");
    EXPECT_EQ(rankUp->Get("originalRank"), Value(rankBefore));
    EXPECT_EQ(rankUp->Get("newRank"), Value(1));
    EXPECT_EQ(rankUp->Get("tierName").ToString(), leagueRow->tiers[0].name);

    // The close comes with the first check after the season's end; its listener opens the next one.
    std::vector<ContextPtr> closes;
    auto owner = std::make_shared<int>(0);
    // The listener keeps the data for the checks below and opens the next season while the close
    // is still being reported. It holds closes and league by reference, so both must live for as
    // long as it can be called.
    NotificationManager::AddObserver("OfflineLeagueClosed", owner, [&](const NotificationPtr& notification) {
        closes.push_back(notification->data);
        league->CalculateBotProgression();
    });
    world.posted.clear();
    world.clock->Set(LeagueWorld::Today().AddDays(days).AddSeconds(1));
    RunASecond();
    // Exactly one close: the ten frames contain one pass of the periodic check, and opening the
    // next season must not close anything again.
    ASSERT_EQ(closes.size(), 1u);
    // The next season opens from inside the close's listener, after the close was reported.
    const auto posted = world.PostedNames();
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(posted.front(), "OfflineLeaguePreClose");
    const auto closed = std::find(posted.begin(), posted.end(), "OfflineLeagueClosed");
    // The search starts at the close rather than at the beginning, so finding the start proves
    // their order.
    EXPECT_NE(std::find(closed, posted.end(), "OfflineLeagueStarted"), posted.end());
    EXPECT_EQ(closes[0]->Get("promoted"), Value(true));
    EXPECT_EQ(closes[0]->Get("demoted"), Value(false));
    EXPECT_EQ(closes[0]->Get("leagueZone").ToString(), "promotion");
    EXPECT_EQ(closes[0]->Get("leagueRank"), Value(1));
    // This is the 60 points from the two rounds plus the 5000 added afterwards.
    EXPECT_EQ(closes[0]->Get("leagueScore"), Value(std::int64_t{5060}));
    EXPECT_EQ(closes[0]->Get("nextTierName").ToString(), leagueRow->tiers[1].name);
    std::int32_t counted = 0;
    for (const char* key : {"countEarlyRiser", "countInstant", "countSpeedStart", "countLateBloomer"}) {
        std::int32_t count = 0;
        ASSERT_TRUE(closes[0]->TryGetAs(key, count)) << key;
        counted += count;
    }
    // The player is not a bot, so the four counts together are one less than the tier's size.
    EXPECT_EQ(counted, leagueRow->size - 1);

    // The next season: the second tier, full, the player at 0 and the first tier filled again too.
    ASSERT_TRUE(league->StoredLeague().isOpen);
    // The new season starts at the exact end of the old one and not at the check one second later,
    // so late checks do not shift the calendar.
    EXPECT_EQ(league->StoredLeague().startTimeStamp, LeagueWorld::Today().AddDays(days));
    EXPECT_EQ(league->GetCurrentLeagueTier().number, 2);
    EXPECT_EQ(league->GetCurrentPlayerState().score, 0);
    EXPECT_EQ(league->GetCurrentTierParticipants().size(), std::size_t(leagueRow->size));
    // The tier the player has left is still simulated and must be full as well.
    EXPECT_EQ(league->GetParticipants(1).size(), std::size_t(leagueRow->size));

    // A season without a point ends in the demotion zone and back in the first tier.
    world.clock->Set(league->StoredLeague().startTimeStamp.AddDays(days).AddSeconds(1));
    // The player has not scored since the promotion, so this check closes the season with the
    // player in last place, a rank equal to the tier's size.
    RunASecond();
    ASSERT_EQ(closes.size(), 2u);
    EXPECT_EQ(closes[1]->Get("promoted"), Value(false));
    EXPECT_EQ(closes[1]->Get("demoted"), Value(true));
    EXPECT_EQ(closes[1]->Get("leagueZone").ToString(), "demotion");
    EXPECT_EQ(closes[1]->Get("leagueRank"), Value(leagueRow->size));
    EXPECT_EQ(league->GetCurrentLeagueTier().number, 1);
    // The same listener ran again at the second close, so a third season is already open, back in
    // the first tier.
    EXPECT_TRUE(league->StoredLeague().isOpen);
    EXPECT_TRUE(world.debug->Errors().empty());
}

}  // namespace
}  // namespace LeagueTests
