// The rules machinery as the game wires it: shipped-format tables loaded through the real providers,
// every service built by its parameterless constructor from the locator, notifications posted on the
// bus, and a restart over the same key-value store.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/SpadesActionLibrary.h"
#include "content/SpadesConditionLibrary.h"
#include "engine/ai/SpadesAIDataContainer.h"
#include "foundation/core/ProcessState.h"
#include "rules/data/GameDataTestSupport.h"
#include "foundation/core/DebugEngine.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/core/PrefsManager.h"
#include "rules/conditions/ConditionSystem.h"
#include "rules/data/GameData.h"
#include "rules/data/ProviderShippedTables.h"
#include "rules/objectives/EngineObjectiveStorage.h"
#include "rules/objectives/EventActionManager.h"
#include "rules/objectives/ObjectiveSystem.h"
#include "rules/values/Inventory.h"
#include "rules/values/InventoryPrefsStorage.h"
#include "rules/values/Statistics.h"
#include "rules/values/StatisticsStoragePrefs.h"
#include "rules/values/ValueFetcher.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"
#include "services/ads/IAdManager.h"
#include "foundation/support/ScopedServices.h"

namespace {
using namespace Tarnwick;
namespace fs = std::filesystem;

// The fixture: two rows listen for "RoundWon". Every second win pays 25 coins and counts a pair of
// wins (a limited row, so its progress is stored and the target carries over); the very first win
// ever pays 5 gems once. The pair counter's progress track resets at 2 and
// pays a trophy each time it does.
void WriteFixtureTables(const GameDataTestSupport::ScopedStreamingFolder& folder) {
    // Every shipped table, so that the load is the app's; then the fixture's rows on top.
    const fs::path shipped = fs::path(SPADES_RESOURCES_DIR) / "GameData";
    for (const auto& entry : fs::directory_iterator(shipped)) {
        if (!entry.is_regular_file()) continue;
        fs::create_directories(folder.root / "GameData");
        fs::copy_file(entry.path(), folder.root / "GameData" / entry.path().filename(),
                      fs::copy_options::overwrite_existing);
    }
    // The fixture's lines go after the shipped ones (its header left out), so that the shipped rows
    // keep the triggers they name.
    const auto overlay = [&folder](const std::string& path, std::string_view text) {
        std::ofstream(folder.root / (path + ".csv"), std::ios::binary | std::ios::app)
            << text.substr(text.find('\n') + 1);
    };
    overlay("GameData/TriggerData - Spades",
            "name,eventName,condition,targetValue,valueKey,limit,targetValueOverride,limitOverride\n"
            "everySecondWin,RoundWon,,2,,1000,,\n"
            "firstWinEver,RoundWon,,1,,1,,\n");
    overlay("GameData/EventActions - Singles - Spades",
            "name,trigger,sessionCondition,action,content,value,valueOverride,valueContextKey,"
            "valueContextMeasure,valueContextModifier\n"
            "coinsForTwoWins,everySecondWin,,InventoryAdd,coins,25,,,,\n"
            "countWinPairs,everySecondWin,,StatisticIncrement,winPairs,1,,,,\n"
            "gemsForFirstWin,firstWinEver,,InventoryAdd,gems,5,,,,\n");
    overlay("GameData/ProgressTrack - General", "statistic,type\nwinPairs,reset\n");
    overlay("GameData/ProgressTrackLimits - General",
            "statistic,condition,limit,limitOverride,contextKey,contextModifier,contextMeasure\n"
            "winPairs,,2,,,,\n");
    overlay("GameData/ProgressTrackActions - General",
            "statistic,action,content,value,valueOverride,valueContextKey,valueContextMeasure,"
            "valueContextModifier,actionCondition\n"
            "winPairs,InventoryAdd,trophies,1,,,,,\n");
}

// Loading parses on the worker pool: frames run while the workers are busy do not count.
template <class T>
decltype(auto) RunToCompletion(Runtime::FrameLoop& loop, const Runtime::Task<T>& task) {
    loop.RunUntil([&] { return task.IsCompleted(); }, 1000);
    EXPECT_TRUE(task.IsCompleted());
    return task.Result();
}

// One launch of the rules machinery, in the order the launch sequence creates and loads it.
class Launch {
public:
    explicit Launch(Runtime::FrameLoop& loop) : _loop(loop) {
        Tarnwick::ProcessState::ResetForTests();
        auto& c = *services.container;
        c.AddService<IDebug>(debug);
        c.AddService<Ads::IAdManager>(std::make_shared<Ads::NoAdManager>());
        c.AddService<GameData, IGameData>();
        c.AddService<ValueFetcher, IValueFetcher>();
        c.AddService<Conditions::SpadesConditionLibrary, Conditions::IConditionLibrary>();
        c.AddService<ConditionSystem, IConditionSystem>();
        c.AddService<SpadesActionLibrary, IActionLibrary>();
        c.AddService<EngineObjectiveStorage, IObjectiveStorage>();
        c.AddService<ObjectiveSystem, IObjectiveSystem>();
        c.AddService<StatisticsStoragePrefs, IStatisticsStorage>();
        c.AddService<Statistics, IStatistics>();
        c.AddService<InventoryPrefsStorage, IInventoryStorage>();
        c.AddService<Inventory, IInventory>();
        eventActions = std::make_shared<EventActionManager>();
        eventActions->Initialize();

        NotificationManager::SetStatic(
            std::make_shared<NotificationManager>(debug, GameSystems::Get<IObjectiveSystem>()));

        SpadesAIDataContainer::RegisterShippedTable();
        auto load = GameSystems::Get<IGameData>()->Load(CreateShippedTableProviders());
        const auto result = RunToCompletion(_loop, load);
        EXPECT_TRUE(result.Succeeded()) << (result.failures.empty() ? "" : result.failures.front().Describe());
        RunToCompletion(_loop, GameSystems::Get<IObjectiveSystem>()->LoadFromStorage());
        RunToCompletion(_loop, GameSystems::Get<IStatistics>()->LoadFromStorage());
        RunToCompletion(_loop, GameSystems::Get<IInventory>()->LoadFromStorage(std::string(Inventory::LocalPlayerId)));
    }
    ~Launch() { Tarnwick::ProcessState::ResetForTests(); }

    void WinRound() {
        NotificationManager::Post(nullptr, "RoundWon", MakeContext());
        _loop.RunFrame();  // the write queue flushes at the end of the frame
    }
    std::int64_t Items(std::string_view type) { return GameSystems::Get<IInventory>()->GetCurrentAmount(type); }
    std::int64_t Stat(std::string_view name) { return GameSystems::Get<IStatistics>()->Get(name); }

    TestSupport::ScopedServices services;
    std::shared_ptr<DebugEngine> debug = std::make_shared<DebugEngine>();
    std::shared_ptr<EventActionManager> eventActions;

private:
    Runtime::FrameLoop& _loop;
};

TEST(RulesEndToEndTest, NotificationsDriveObjectivesActionsStatisticsAndSurviveARestart) {
    GameDataTestSupport::ScopedStreamingFolder folder;
    WriteFixtureTables(folder);
    auto store = std::make_shared<Runtime::MemoryKeyValueStore>();
    auto previousStore = Runtime::KeyValueStore::SetShared(store);
    {
        Runtime::FrameLoop loop;
        Launch first(loop);

        first.WinRound();
        EXPECT_EQ(first.Items("gems"), 5) << "the first win ever pays once";
        EXPECT_EQ(first.Items("coins"), 0) << "every second win pays";

        first.WinRound();
        EXPECT_EQ(first.Items("coins"), 25);
        EXPECT_EQ(first.Stat("winPairs"), 1);
        EXPECT_EQ(first.Items("trophies"), 0);

        first.WinRound();
        first.WinRound();
        EXPECT_EQ(first.Items("coins"), 50);
        EXPECT_EQ(first.Items("gems"), 5) << "a limited reward is not granted twice";
        EXPECT_EQ(first.Stat("winPairs"), 0) << "the reset track wraps the counter at its limit";
        EXPECT_EQ(first.Items("trophies"), 1) << "the track's completion action ran";

        first.WinRound();  // half-way to the next pair
        loop.RequestQuit();
        for (const auto& entry : first.debug->GetKnownCategories())
            for (const auto& line : first.debug->GetLastKnownLogs(entry))
                EXPECT_EQ(line.message.rfind("[Error]", 0), std::string::npos) << entry << ": " << line.message;
    }
    {
        Runtime::FrameLoop loop;
        Launch second(loop);
        EXPECT_EQ(second.Items("coins"), 50);
        EXPECT_EQ(second.Items("gems"), 5);
        EXPECT_EQ(second.Items("trophies"), 1);
        EXPECT_EQ(second.Stat("winPairs"), 0);

        second.WinRound();
        EXPECT_EQ(second.Items("gems"), 5) << "the limit holds across the restart";
        EXPECT_EQ(second.Items("coins"), 75) << "the half-way progress was restored";
        EXPECT_EQ(second.Stat("winPairs"), 1);
        second.WinRound();
        second.WinRound();
        EXPECT_EQ(second.Items("coins"), 100);
        EXPECT_EQ(second.Stat("winPairs"), 0);
        EXPECT_EQ(second.Items("trophies"), 2);
    }
    Runtime::KeyValueStore::SetShared(previousStore);
}
}  // namespace
