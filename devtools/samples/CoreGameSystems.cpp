/*
 * Assembles the services a sample scene needs and answers look-ups for them by type. The load runs
 * in a fixed order: tables first, then the services built over them, then the stored state, and
 * last the registry and the notification bus. It is timed stage by stage into one log line.
 * Services are collected in a local map and moved into the member near the end, so a load that
 * fails earlier leaves the registry as it was. Some collaborators come from the container
 * installed at that moment, so the new one is installed after loading.
 */
#include "devtools/samples/CoreGameSystems.h"

#include <cstdio>
#include <stdexcept>
#include <utility>
#include <vector>

#include "content/IFtueService.h"
#include "dailydeal/IDailyDealService.h"
#include "devtools/DebugLogCatcher.h"
#include "engine/board/DailyGoalsAnalyticsStrategy.h"
#include "engine/scripted/IOnTheRailsManager.h"
#include "engine/ai/ContextValueFetcher.h"
#include "engine/ai/SpadesAIDataContainer.h"
#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/DebugEngine.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/core/ServiceLocatorContainer.h"
#include "meta/league/IOfflineLeagueBotAestheticsProvider.h"
#include "meta/league/IOfflineLeagueStorage.h"
#include "meta/league/OfflineLeague.h"
#include "meta/league/RemoteConfigLeagueValues.h"
#include "meta/store/TarnwickStore.h"
#include "rules/conditions/ConditionSystem.h"
#include "rules/data/GameData.h"
#include "rules/data/ProviderOfflineLeagueBotAestheticsData.h"
#include "rules/data/ProviderOfflineLeagueBotScoreTypeData.h"
#include "rules/data/ProviderOfflineLeagueData.h"
#include "rules/data/ProviderOnTheRailsData.h"
#include "rules/data/ProviderShippedTables.h"
#include "rules/data/ProviderStoreCatalogData.h"
#include "rules/data/ProviderStoreItemData.h"
#include "rules/data/ProviderUnlockableCosmeticsData.h"
#include "rules/display/GenericDisplayDataProvider.h"
#include "rules/display/OfflineLeagueTierDisplayDataProvider.h"
#include "rules/objectives/ActionLibrary.h"
#include "rules/objectives/EventActionManager.h"
#include "rules/objectives/ObjectiveSystem.h"
#include "rules/objectives/RewardedEventsManager.h"
#include "rules/values/Inventory.h"
#include "rules/values/Statistics.h"

namespace Tarnwick::Sample {

namespace {

using Provider = IGameData::ConfigurationProvider;
using RemoteConfig = Dovrekant::Application::Configuration::RemoteConfigService;

// Besides the twelve services of the samples, the engine's own readers are answered: the board asks for
// the daily goals' figures at every round's end, and the computer players ask, before each decision, for the first games' scripted moves,
// the onboarding and the daily deal. A sample plays none of them.
class NoScriptedMoves final : public Spades::IOnTheRailsManager {
public:
    bool IsOnTheRails(const Context&) override { return false; }
    bool TryGetBid(const Context&, std::int32_t& bidAmount) override {
        // The output gets a definite value although the answer is false, so a caller that reads it
        // anyway finds no leftover.
        bidAmount = 0;
        return false;
    }
    bool TryGetCard(const Context&, Spades::Card& cardToPlay) override {
        cardToPlay = Spades::Card(1, Spades::Suit::Diamond);
        return false;
    }
};

// Times the load's stages on the steady clock, which changes to the system time do not move. It
// runs from construction, and Lap restarts it after the entry has been written, so the time spent
// formatting one entry is not counted in the next stage.
class Stopwatch {
public:
    std::chrono::nanoseconds Elapsed() const { return std::chrono::steady_clock::now() - _start; }
    void Restart() { _start = std::chrono::steady_clock::now(); }
    // Ends a stage of the load: its entry " [stage:time]" goes on `text` and the next stage starts.
    void Lap(std::string& text, std::string_view stage) {
        text += " [" + std::string(stage) + ":" + CoreGameSystems::TimeSpanText(Elapsed()) + "]";
        Restart();
    }

private:
    std::chrono::steady_clock::time_point _start = std::chrono::steady_clock::now();
};

}  // namespace

// Splits the ticks into whole seconds and a rest, then takes days, hours and minutes from the
// seconds. 1.5 s is 15,000,000 ticks, so 1 second and a rest of 5,000,000: "00:00:01.5000000".
// 90,061 s gives "1.01:01:01", with the day in front and no fraction because the rest is 0.
std::string CoreGameSystems::TimeSpanText(std::chrono::nanoseconds elapsed) {
    // Whole ticks of 100 ns, as the time-span form counts them.
    const long long ticks = elapsed.count() / 100;
    const long long totalSeconds = ticks / 10'000'000;
    const long long fraction = ticks % 10'000'000;
    const long long days = totalSeconds / 86400;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", (totalSeconds / 3600) % 24, (totalSeconds / 60) % 60,
                  totalSeconds % 60);
    std::string text = buffer;
    if (days > 0) text = std::to_string(days) + "." + text;
    if (fraction != 0) {
        // Padded to seven digits because the rest counts ten-millionths of a second: 25 ticks must
        // read ".0000025", not ".25".
        std::snprintf(buffer, sizeof buffer, ".%07lld", fraction);
        text += buffer;
    }
    return text;
}

Runtime::Task<> CoreGameSystems::LoadAndInstall(std::shared_ptr<IValueFetcher> alternateValueFetcher) {
    // Made as a shared pointer because Load calls shared_from_this, which throws on an object that
    // no shared pointer owns.
    auto systems = std::make_shared<CoreGameSystems>();
    auto load = systems->Load(std::move(alternateValueFetcher));
    co_await load;
    // Reached when the load has not thrown. Until this line look-ups go to the previous container,
    // which Load itself depends on.
    GameSystems::SetContainer(systems);
}

Runtime::Task<> CoreGameSystems::Load(std::shared_ptr<IValueFetcher> alternateValueFetcher) {
    // Keeps this object alive across the suspensions below, even if the caller drops its own
    // pointer meanwhile.
    auto self = shared_from_this();
    std::shared_ptr<IDebug> logger = std::make_shared<DebugEngine>();
    // The game data logs through the locator's logger, as its default constructor does.
    auto gameData = std::make_shared<GameData>();
    std::string text = "Core Sytem load times";
    Stopwatch stopwatch;

    // The rules' core tables, then the league, cosmetics, scripted-move, store and computer-player tables.
    std::vector<std::shared_ptr<Provider>> providers = CreateCoreTableProviders();
    providers.insert(providers.end(), {
                                          std::make_shared<ProviderOfflineLeagueData>(),
                                          std::make_shared<ProviderOfflineLeagueBotScoreTypeData>(),
                                          std::make_shared<ProviderOfflineLeagueBotAestheticsData>(),
                                          std::make_shared<ProviderUnlockableCosmeticsData>(),
                                          std::make_shared<ProviderOnTheRailsData>(),
                                          std::make_shared<ProviderStoreCatalogData>(),
                                          std::make_shared<ProviderStoreItemData>(),
                                          std::make_shared<SpadesAIDataContainer>(),
                                      });
    // These two providers come from tasks of their own, so they are awaited and added before the
    // list is moved into the game data.
    auto generic = GenericDisplayDataProvider::LoadFromResource();
    providers.push_back(co_await generic);
    auto tiers = OfflineLeagueTierDisplayDataProvider::LoadFromResource();
    providers.push_back(co_await tiers);

    auto loadData = gameData->Load(std::move(providers));
    const GameDataLoadResult loaded = co_await loadData;
    // Stops before a service is built over incomplete tables; the exception carries the list of
    // failures.
    if (!loaded.Succeeded()) throw DataLoadError(loaded.failures);
    stopwatch.Lap(text, "GameData");

    std::shared_ptr<IValueFetcher> valueFetcher =
        alternateValueFetcher ? std::move(alternateValueFetcher) : std::make_shared<Spades::ContextValueFetcher>(logger);

    // The default constructors take their collaborators from the locator as it stands: the launch's.
    std::shared_ptr<IConditionSystem> conditionSystem = std::make_shared<ConditionSystem>();
    std::shared_ptr<IObjectiveSystem> objectiveSystem = std::make_shared<ObjectiveSystem>();
    std::shared_ptr<IInventory> inventory = std::make_shared<Inventory>();
    auto rewardedEvents = std::make_shared<RewardedEventsManager>(gameData, objectiveSystem, conditionSystem, inventory,
                                                                  valueFetcher, logger);
    rewardedEvents->Initialize();
    // On a first load `self` has no entries yet: its map is filled near the end, so a look-up
    // through it before then finds nothing.
    std::shared_ptr<IActionLibrary> actionLibrary = std::make_shared<ActionLibrary>(self);
    std::shared_ptr<IStatistics> statistics = std::make_shared<Statistics>();
    auto eventActions = std::make_shared<EventActionManager>(gameData, objectiveSystem, conditionSystem, logger,
                                                             valueFetcher, actionLibrary);
    eventActions->Initialize();
    // The league's collaborators come from the locator and not from the objects built above.
    // During the load that means the container installed at this moment, so the order of loading
    // and installing decides which services the league works with.
    auto league = std::make_shared<OfflineLeague>(OfflineLeague::Services{
        GameSystems::Get<IGameData>(), GameSystems::Get<IValueFetcher>(), GameSystems::Get<IOfflineLeagueStorage>(),
        GameSystems::Get<IDebug>(), GameSystems::Get<IConditionSystem>(), GameSystems::Get<IStatistics>(),
        GameSystems::Get<IOfflineLeagueBotAestheticsProvider>(),
        std::make_shared<RemoteConfigLeagueValues>(GameSystems::Get<RemoteConfig>())});

    auto inventoryLoad = inventory->LoadFromStorage(std::string());
    co_await inventoryLoad;
    // This entry also covers building the services above, since the stopwatch was last restarted
    // after the game data.
    stopwatch.Lap(text, "Inventory");
    auto objectivesLoad = objectiveSystem->LoadFromStorage();
    co_await objectivesLoad;
    stopwatch.Lap(text, "Objectives");
    auto leagueLoad = league->Initialize();
    co_await leagueLoad;
    stopwatch.Lap(text, "OfflineLeague");
    auto statisticsLoad = statistics->LoadFromStorage();
    co_await statisticsLoad;
    stopwatch.Lap(text, "Statistics");
    // Written after the last restore, as one line with an entry for each of the five stages.
    logger->Log(text, LoadCategory);

    // A local map, so that an exception in the steps below, such as the daily goals' start, leaves
    // the member untouched.
    std::map<std::type_index, std::shared_ptr<void>> systems;
    systems[typeid(IDebug)] = logger;
    // The map erases types to void, and whoever reads an entry must cast it back to exactly the
    // type in its key. The pointer therefore has to be converted to that interface first, because
    // a base class can sit at another address than the whole object. Variables already declared as
    // the interface need no cast.
    systems[typeid(IGameData)] = std::static_pointer_cast<IGameData>(gameData);
    systems[typeid(IValueFetcher)] = valueFetcher;
    systems[typeid(IConditionSystem)] = conditionSystem;
    systems[typeid(IObjectiveSystem)] = objectiveSystem;
    systems[typeid(IInventory)] = inventory;
    systems[typeid(IRewardedEventsManager)] = std::static_pointer_cast<IRewardedEventsManager>(rewardedEvents);
    systems[typeid(IEventActionManager)] = std::static_pointer_cast<IEventActionManager>(eventActions);
    systems[typeid(IStatistics)] = statistics;
    systems[typeid(IOfflineLeague)] = std::static_pointer_cast<IOfflineLeague>(league);
    systems[typeid(ITarnwickStore)] = std::static_pointer_cast<ITarnwickStore>(
        std::make_shared<TarnwickStore>(gameData, inventory, actionLibrary, conditionSystem, valueFetcher));
    systems[typeid(Dovrekant::DebugTools::DebugLogCatcher)] = std::make_shared<Dovrekant::DebugTools::DebugLogCatcher>();
    systems[typeid(Spades::IOnTheRailsManager)] = std::static_pointer_cast<Spades::IOnTheRailsManager>(
        std::make_shared<NoScriptedMoves>());
    systems[typeid(IFtueService)] = std::static_pointer_cast<IFtueService>(std::make_shared<NoFtueService>());
    systems[typeid(IDailyDealService)] =
        std::static_pointer_cast<IDailyDealService>(std::make_shared<NoDailyDealService>());
    // The board copies the daily goals' round and game figures from the locator at every round's end.
    auto dailyGoals = std::make_shared<Spades::DailyGoalsAnalyticsStrategy>();
    // Awaited before the registry is filled, so a look-up through this container cannot reach the
    // strategy half started.
    auto dailyGoalsStart = dailyGoals->Initialize();
    co_await dailyGoalsStart;
    systems[typeid(Spades::DailyGoalsAnalyticsStrategy)] = dailyGoals;
    // Comes after the last co_await, so a look-up sees either the earlier content or the full set,
    // not a part of it.
    systemByType = std::move(systems);

    // The bus is process-wide and takes effect here, before LoadAndInstall swaps the container. It
    // works with this load's logger and objective system.
    NotificationManager::SetStatic(std::make_shared<NotificationManager>(logger, objectiveSystem));
}

std::shared_ptr<void> CoreGameSystems::GetService(std::type_index type) const {
    const auto found = systemByType.find(type);
    // A missing type is an error here; callers that can do without the service use TryGetService.
    if (found == systemByType.end())
        throw KeyNotFoundError(std::string("The sample's services have no entry of type ") + type.name());
    return found->second;
}

bool CoreGameSystems::TryGetService(std::type_index type, std::shared_ptr<void>& service) const {
    const auto found = systemByType.find(type);
    if (found == systemByType.end()) {
        // Cleared on a miss so that the caller does not go on with a pointer from an earlier
        // look-up.
        service.reset();
        return false;
    }
    service = found->second;
    return true;
}

}  // namespace Tarnwick::Sample
