// The progression the shipped tables describe, played: the computer plays the player's seat through a
// few dozen games over several days of a settable calendar clock, at the real start-up's services, and
// the experience, levels, level rewards, daily goals, league and store come out of the tables alone.
// Nothing here writes a statistic, experience, goal or league score: the test only plays, turns the
// calendar and does what a player does (closes the popups, buys in the store, watches a video).

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstdint>
#include <iostream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/savedgames/SpadesVisualizedSaveLoad.h"
#include "foundation/core/DebugManager.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/NotificationManager.h"
#include "meta/IOfflineLeague.h"
#include "meta/cosmetics/IAvatarManager.h"
#include "meta/store/TarnwickStore.h"
#include "rules/conditions/IConditionSystem.h"
#include "rules/data/IGameData.h"
#include "rules/data/ProviderStoreCatalogData.h"
#include "rules/data/ProviderStoreItemData.h"
#include "rules/objectives/IActionLibrary.h"
#include "rules/values/IInventory.h"
#include "rules/values/IStatistics.h"
#include "rules/values/IValueFetcher.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/time/DateTime.h"
#include "runtime/time/TimeSpan.h"
#include "runtime/time/WallClock.h"
#include "services/ads/RvRewardsService.h"
#include "table/GameController.h"
#include "tests/app/launch/HeadlessTable.h"
#include "tests/app/launch/ScopedCalendar.h"
#include "tests/app/launch/LaunchWorld.h"
#include "ui/popups/PopupBase.h"
#include "ui/popups/PopupManager.h"

namespace {

using AppTests::ScopedCalendar;

using namespace Tarnwick;
using AppTests::LaunchWorld;

constexpr int DaysPlayed = 4;
constexpr int GamesPerDay = 6;
// Frame time per frame: the headless table has no animation to wait for, only the table's own pauses.
constexpr auto FrameStep = std::chrono::milliseconds(250);
constexpr long long FramesPerGameLimit = 20000;

// What the game reported while it was played, as the screens would have heard it.
struct Heard {
    int gamesOver = 0;
    int roundsOver = 0;
    std::vector<std::int32_t> levelsReached;
    int leagueScorePosts = 0;
    std::int64_t leaguePoints = 0;
    std::vector<ContextPtr> seasonsClosed;
    int rvPaidOut = 0;
};

class ProgressionRun {
public:
    ProgressionRun() {
        // Lines may come from the worker pool.
        _listener = Runtime::PlatformLog::AddListener([this](Runtime::LogLevel level, std::string_view text) {
            std::lock_guard lock(_linesMutex);
            if (level == Runtime::LogLevel::Error) errors.emplace_back(text);
            lines.emplace_back(text);
        });
        // The game's own log lines, for a reader of a failed run.
        if (_verbose) DebugManager::SetForceDebug(true);
        SceneManagement::Loading::LaunchScenes::Settings settings;
        // Adverts play out by themselves, as a player who watches them to the end.
        settings.placeholderAdScreen = false;
        AppTests::RegisterHeadlessTableScenes(world.loop.Scenes(), settings);
        world.loop.Scenes().LoadScene(SceneManagement::Loading::LaunchScenes::LaunchSceneName);
    }

    bool Launch() {
        if (world.RunUntilLaunched(20000) <= 0 || !world.GameScene()) return false;
        NotificationManager::AddObserver("PostGameOver", _anchor,
                                         [this](const NotificationPtr&) { ++heard.gamesOver; });
        NotificationManager::AddObserver("RoundOver", _anchor, [this](const NotificationPtr&) { ++heard.roundsOver; });
        // The experience tray awaits each level-up.
        NotificationManager::AddAwaitableListener(_anchor, "LevelUp", [this](NotificationPtr n) {
            std::int32_t level = 0;
            if (n->data && n->data->TryGetAs("value", level)) heard.levelsReached.push_back(level);
            return Runtime::CompletedTask();
        });
        NotificationManager::AddObserver("OfflineLeaguePlayerScoreAdded", _anchor, [this](const NotificationPtr& n) {
            std::int64_t score = 0;
            ++heard.leagueScorePosts;
            if (n->data && n->data->TryGetAs("score", score)) heard.leaguePoints += score;
        });
        NotificationManager::AddObserver("OfflineLeagueClosed", _anchor, [this](const NotificationPtr& n) {
            // The posted dictionary itself, as the promotion popup's controller keeps it for later: the
            // table's results popups read it too and must leave it whole.
            heard.seasonsClosed.push_back(n->data ? n->data : MakeContext());
        });
        NotificationManager::AddObserver(std::string(Ads::RvRewardsService::SuccessName), _anchor,
                                         [this](const NotificationPtr&) { ++heard.rvPaidOut; });
        return true;
    }

    // One frame; the player closes whatever popup is up (results, rewards, league windows).
    void Step() {
        world.Step(FrameStep);
        if (auto* popups = Spades::PopupManager::Resolve())
            for (const auto& popup : popups->CurrentOpenPopups())
                if (popup && !popup->IsClosing()) popup->Close().Forget();
    }

    // Plays on until `games` more games are over; false when the table stalls.
    bool PlayGames(int games) {
        const int target = heard.gamesOver + games;
        for (long long frame = 0; frame < FramesPerGameLimit * games && heard.gamesOver < target; ++frame) {
            Step();
            ++frames;
            ChooseANameOnceTheLeagueOpens();
        }
        if (heard.gamesOver < target) {
            std::lock_guard lock(_linesMutex);
            // Where the table stopped: the end of the log.
            const std::size_t from = lines.size() > 40 ? lines.size() - 40 : 0;
            for (std::size_t i = from; i < lines.size(); ++i) std::cout << lines[i].substr(0, 300) << "\n";
        }
        return heard.gamesOver >= target;
    }

    // The league asks the player for a name before the first season. The name screen and the unlock
    // popup before it are not built yet (the onboarding ends without them), so the player's choice is
    // made here, as the name screen's close makes it: the season starts under the chosen name and the
    // player's avatar. Between games, where the leagues button is at hand.
    void ChooseANameOnceTheLeagueOpens() {
        auto league = GameSystems::Get<IOfflineLeague>();
        if (league->IsActive() || heard.gamesOver == _gamesAtNameCheck) return;
        _gamesAtNameCheck = heard.gamesOver;
        if (!GameSystems::Get<IConditionSystem>()->Evaluate("offlineLeagueUnlocked", Context())) return;
        auto avatar = GameSystems::Get<IAvatarManager>()->GetAvatar(IAvatarManager::AvatarType::Player);
        league->StartLeague("Progression Player", avatar ? avatar->name : std::string());
        leagueStartedAfterGame = heard.gamesOver;
    }

    // The player puts the game away for the night and comes back the next morning.
    void NextDay() {
        world.loop.RequestApplicationPause(true);
        Step();
        calendar.clock->Advance(Runtime::TimeSpan::FromDays(1));
        world.loop.RequestApplicationPause(false);
        Step();
    }

    template <class T>
    bool RunUntil(const Runtime::Task<T>& task, int limit = 4000) {
        for (int frame = 0; frame < limit && !task.IsCompleted(); ++frame) Step();
        return task.IsCompleted();
    }

    std::vector<std::string> Errors() {
        std::lock_guard lock(_linesMutex);
        return errors;
    }

    std::int64_t Stat(std::string_view name) { return GameSystems::Get<IStatistics>()->Get(name); }
    std::int64_t Items(std::string_view type) { return GameSystems::Get<IInventory>()->GetCurrentAmount(type); }

    ~ProgressionRun() {
        Runtime::PlatformLog::RemoveListener(_listener);
        if (_verbose) DebugManager::SetForceDebug(false);
    }

    // Before the launch: the first session is the first day's.
    ScopedCalendar calendar{Runtime::DateTime(2027, 3, 1, 9, 0, 0, Runtime::DateTimeKind::Utc)};
    LaunchWorld world;
    std::vector<std::string> lines;
    std::vector<std::string> errors;
    Heard heard;
    long long frames = 0;
    int leagueStartedAfterGame = -1;

private:
    bool _verbose = std::getenv("SPADES_PROGRESSION_LOG") != nullptr;
    std::shared_ptr<int> _anchor = std::make_shared<int>(0);
    int _listener = 0;
    int _gamesAtNameCheck = 0;
    std::mutex _linesMutex;
};

TEST(Progression, GamesOverSeveralDaysLevelUpCompleteAndRenewGoalsCloseASeasonAndFillTheInventory) {
    const auto started = std::chrono::steady_clock::now();
    ProgressionRun run;
    ASSERT_TRUE(run.Launch()) << "the start-up did not reach the game scene";
    ASSERT_NE(Spades::GameController::instance(), nullptr);

    const std::int64_t levelAtStart = run.Stat("level");
    std::vector<std::int64_t> experienceByDay, goalsByDay, goalsTodayAtMorning;
    auto league = GameSystems::Get<IOfflineLeague>();

    for (int day = 1; day <= DaysPlayed; ++day) {
        if (day > 1) {
            run.NextDay();
            goalsTodayAtMorning.push_back(run.Stat("DailyGoalsCompletedToday"));
        }
        ASSERT_TRUE(run.PlayGames(GamesPerDay)) << "day " << day << ": the table stalled after " << run.heard.gamesOver
                                               << " games, " << run.heard.roundsOver << " rounds";
        experienceByDay.push_back(run.Stat("experience"));
        goalsByDay.push_back(run.Stat("DailyGoalsCompleted"));
    }

    const std::int64_t superSpadesAfterPlay = run.Items("superSpade");
    const std::int64_t coinsAfterPlay = run.Items("coins");

    // The store, as its screen opens it: the catalog's tables, then a purchase of the first item shown.
    auto gameData = GameSystems::Get<IGameData>();
    auto loading =
        gameData->Load({std::make_shared<ProviderStoreCatalogData>(), std::make_shared<ProviderStoreItemData>()});
    ASSERT_TRUE(run.RunUntil(loading));
    TarnwickStore store(gameData, GameSystems::Get<IInventory>(), GameSystems::Get<IActionLibrary>(),
                        GameSystems::Get<IConditionSystem>(), GameSystems::Get<IValueFetcher>());
    auto catalog = store.GetInventoryForCatalog("powerUpStore", MakeContext());
    ASSERT_TRUE(run.RunUntil(catalog));
    ASSERT_FALSE(catalog.Result().empty());
    const StoreInventory offer = catalog.Result().front();
    ASSERT_FALSE(offer.products.empty());
    const std::int64_t coinsBefore = run.Items(offer.costType);
    const std::int64_t productBefore = run.Items(offer.products.front().type);
    auto purchase = store.TryMakePurchase(offer.name, MakeContext());
    ASSERT_TRUE(run.RunUntil(purchase));
    EXPECT_TRUE(purchase.Result()) << offer.name << " for " << offer.visualCostAmount << " " << offer.costType
                                   << " with " << coinsBefore;
    EXPECT_EQ(run.Items(offer.costType), coinsBefore - std::stoll(offer.visualCostAmount));
    EXPECT_EQ(run.Items(offer.products.front().type), productBefore + offer.products.front().amount);

    // A rewarded video: the power-ups' request answered by the rewarded-video service, and the
    // inventory's own grant for a watched video.
    auto request = MakeContext({{"itemType", std::string("pointDoubler")}, {"itemAmount", std::int64_t{0}}});
    NotificationManager::Post(nullptr, std::string(Ads::RvRewardsService::RequestName), request);
    for (int frame = 0; frame < 2000 && run.heard.rvPaidOut == 0; ++frame) run.Step();
    EXPECT_EQ(run.heard.rvPaidOut, 1) << "the rewarded-video service paid out nothing";
    const std::int64_t doublersBefore = run.Items("pointDoubler");
    auto watching = GameSystems::Get<IInventory>()->WatchRvToAdd("pointDoubler", 1);
    ASSERT_TRUE(run.RunUntil(watching));
    EXPECT_EQ(run.Items("pointDoubler"), doublersBefore + 1);

    // Experience and levels, with the level rewards in the inventory.
    const std::int64_t level = run.Stat("level");
    for (std::size_t day = 1; day < experienceByDay.size(); ++day)
        EXPECT_GT(experienceByDay[day], experienceByDay[day - 1]) << "day " << day + 1 << " earned no experience";
    EXPECT_GT(level, levelAtStart);
    EXPECT_FALSE(run.heard.levelsReached.empty());
    if (!run.heard.levelsReached.empty()) {
        EXPECT_EQ(run.heard.levelsReached.back(), level);
    }
    // Every level pays a Super Spade and 50 coins; the computer in the player's seat spends none.
    EXPECT_EQ(superSpadesAfterPlay, static_cast<std::int64_t>(run.heard.levelsReached.size()));
    EXPECT_GE(coinsAfterPlay, 50 * static_cast<std::int64_t>(run.heard.levelsReached.size()));
    const struct {
        std::int64_t level;
        const char* item;
    } levelRewards[] = {{3, "cardBackCrimson"}, {5, "tableMidnight"},     {7, "avatarFoxRed"},
                        {10, "cardBackEmerald"}, {12, "tableBurgundy"},   {15, "avatarOwlBrown"},
                        {20, "cardBackMidnight"}, {25, "avatarPandaBlack"}};
    for (const auto& reward : levelRewards)
        EXPECT_EQ(run.Items(reward.item), level >= reward.level ? 1 : 0) << reward.item << " at level " << level;
    // Daily goals: done on day 1, open again the next morning and done again on day 2.
    EXPECT_GT(goalsByDay.front(), 0) << "no daily goal on day 1";
    ASSERT_FALSE(goalsTodayAtMorning.empty());
    EXPECT_EQ(goalsTodayAtMorning.front(), 0) << "day 2 did not open the goals again";
    EXPECT_GT(goalsByDay[1], goalsByDay[0]) << "no daily goal on day 2";
    // The league: points added, a season closed and the player moved to another tier.
    EXPECT_GT(run.heard.leaguePoints, 0);
    ASSERT_FALSE(run.heard.seasonsClosed.empty()) << "no league season closed in " << DaysPlayed << " days";
    bool promoted = false, demoted = false;
    std::int32_t rank = 0;
    std::int64_t seasonScore = 0;
    std::string closedTier;
    const ContextPtr& closed = run.heard.seasonsClosed.front();
    EXPECT_TRUE(closed->Contains("promoted") && closed->Contains("leagueRank"))
        << "the close's dictionary was emptied after the games that followed it";
    closed->TryGetAs("promoted", promoted);
    closed->TryGetAs("demoted", demoted);
    closed->TryGetAs("leagueRank", rank);
    closed->TryGetAs("leagueScore", seasonScore);
    closed->TryGetAs("tierName", closedTier);
    EXPECT_TRUE(promoted || demoted) << "the season closed at rank " << rank << " with " << seasonScore << " points";
    const std::string tierNow = league->GetCurrentLeagueTier().name;
    EXPECT_NE(tierNow, closedTier);
    if (promoted && closedTier == "leagueTierBronze") {
        EXPECT_EQ(run.Items("avatarLionGold"), 1) << "the promotion into Silver unlocks the lion";
    }

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::ostringstream summary;
    summary << run.heard.gamesOver << " games (" << run.heard.roundsOver << " rounds) over " << DaysPlayed
            << " days: level " << levelAtStart << " -> " << level << " (" << run.Stat("experience") << " xp, "
            << run.heard.levelsReached.size() << " level-ups); daily goals completed " << goalsByDay.back()
            << " (day 1: " << goalsByDay.front() << ", day 2: " << goalsByDay[1] - goalsByDay[0] << "); league "
            << run.heard.leaguePoints << " points in " << run.heard.leagueScorePosts << " posts from game "
            << run.leagueStartedAfterGame + 1 << ", season closed in "
            << closedTier << " at rank " << rank << " with " << seasonScore << " points, "
            << (promoted ? "promoted" : demoted ? "demoted" : "stayed") << " -> " << tierNow << "; store: "
            << offer.name << " for " << offer.visualCostAmount << " " << offer.costType << "; rewarded videos paid out "
            << run.heard.rvPaidOut << " and +" << run.Items("pointDoubler") - doublersBefore << " pointDoubler; "
            << run.frames
            << " frames, " << seconds << " s";
    std::cout << "[progression] " << summary.str() << std::endl;
    ::testing::Test::RecordProperty("progression", summary.str());
    const std::vector<std::string> errors = run.Errors();
    if (std::getenv("SPADES_PROGRESSION_LOG"))
        for (const std::string& error : errors) std::cout << "[progression error] " << error.substr(0, 300) << "\n";
    // The popups that are not built yet log their absence; the table itself must carry on.
    for (const std::string& error : errors)
        EXPECT_EQ(error.find("threw an exception"), std::string::npos) << error.substr(0, 600);
}

}  // namespace
