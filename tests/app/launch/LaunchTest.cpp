/*
 * Drives the real start-up on a headless loop and checks what it leaves behind. Each test builds a
 * LaunchWorld, starts it with the shipped launch scene or with some of that scene's fields
 * changed, and steps frames by hand until the game scene is found. After that it looks at the
 * controller's step list, the service container, the captured log or the draw list. Services and
 * log sinks are process-wide, so lookups through GameSystems mean something only while the world
 * that filled the container is alive. The last test relies on exactly that: it lets the world go
 * out of scope and then checks that the services went with it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/launch/LaunchInitializationController.h"
#include "app/launch/LaunchScenes.h"
#include "foundation/assets/AssetManager.h"
#include "foundation/config/ConfigurationService.h"
#include "foundation/core/GameSystems.h"
#include "dailydeal/IDailyDealService.h"
#include "foundation/core/IDebug.h"
#include "services/analytics/IAnalyticEventsManager.h"
#include "rules/objectives/IRewardedEventsManager.h"
#include "rules/objectives/IEventActionManager.h"
#include "rules/values/IInventory.h"
#include "rules/values/IStatistics.h"
#include "rules/conditions/IConditionSystem.h"
#include "rules/conditions/IConditionLibrary.h"
#include "rules/objectives/IObjectiveSystem.h"
#include "rules/objectives/IActionLibrary.h"
#include "foundation/core/ServiceLocatorContainer.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/scenes/SceneManagementService.h"
#include "foundation/startup/LoadingSequence.h"
#include "foundation/startup/LoadingSequenceBuilder.h"
#include "foundation/startup/LoadingService.h"
#include "meta/IOfflineLeague.h"
#include "rules/data/IGameData.h"
#include "runtime/assets/AssetSystem.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/ManualClock.h"
#include "runtime/io/DataFolders.h"
#include "runtime/platform/CrashReporter.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"
#include "content/actions/ads/IAttributionManager.h"
#include "content/actions/league/IPlayerNameWriter.h"
#include "content/actions/league/IPlayerProfileName.h"
#include "meta/cosmetics/IAvatarManager.h"
#include "meta/cosmetics/ICardAestheticsManager.h"
#include "meta/cosmetics/ITableAestheticsManager.h"
#include "services/ads/AdManager.h"
#include "services/ads/IAdDisplayManager.h"
#include "services/ads/IAdManager.h"
#include "runtime/backend/Screenshot.h"
#include "runtime/time/TimeSpan.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/UiSystem.h"
#include "services/ads/RvRewardsService.h"
#include "services/cloud/OrrenvaleSDKManager.h"
#include "tests/app/launch/LaunchWorld.h"
#include "tests/runtime/io/TempFolder.h"
#include "ui/popups/PopupManager.h"

namespace {

using Tarnwick::SceneManagement::Loading::LaunchInitializationController;
using Tarnwick::SceneManagement::Loading::LaunchScenes;

using AppTests::LaunchWorld;

using Tarnwick::LoadingSequence::ILoadingStep;
using Tarnwick::LoadingSequence::LoadingSequenceBuilder;

// The start-up, headless, from the launch scene to the game scene: every entry in its place, the
// services the game needs registered, "LoadingCompleted" before the game scene, the bar at its end.
TEST(Launch, RunsTheWholeSequenceIntoTheGameScene) {
    LaunchWorld world;
    bool completedBeforeGameScene = false;
    int completedPosts = 0;
    auto observer = std::make_shared<int>(0);
    // Added before Start, so no post of the launch can be missed. The flag is overwritten at each
    // post and would show only the last one; the count of exactly one, checked further down, makes
    // it speak for the whole launch.
    Tarnwick::NotificationManager::AddObserver("LoadingCompleted", observer, [&](const Tarnwick::NotificationPtr&) {
        ++completedPosts;
        completedBeforeGameScene = world.GameScene() == nullptr;
    });
    world.Start();
    // A positive result is not yet success: RunUntilLaunched also returns the current frame when
    // the controller reports failure, and -1 only when the limit runs out. That is why HasFailed
    // is checked separately below.
    const long long frames = world.RunUntilLaunched(2000);
    ASSERT_GT(frames, 0) << "the game scene never loaded";
    auto* controller = world.Controller();
    ASSERT_NE(controller, nullptr);
    EXPECT_FALSE(controller->HasFailed());

    // 66 entries: 15 groups, 15 frame waits, one predicate wait and 35 single steps, 105 steps in all.
    const auto& sequence = controller->Sequence();
    ASSERT_TRUE(sequence);
    int groups = 0, frameWaits = 0, predicateWaits = 0, singles = 0, steps = 0;
    // Sorts the entries into four kinds. A group is recognised by its type and adds its members to
    // the step total, not itself; the waits are recognised by how their names begin (rfind with
    // position 0 matches only at the start); whatever is left is a single step.
    for (const auto& entry : *sequence) {
        const std::string name = entry->Name();
        if (auto group = std::dynamic_pointer_cast<LoadingSequenceBuilder::ParallelLoadingStep>(entry)) {
            ++groups;
            steps += static_cast<int>(group->SubSteps().size());
        } else if (name.rfind("AddDelayFrames", 0) == 0) {
            ++frameWaits;
            ++steps;
        } else if (name.rfind("WaitUntil", 0) == 0) {
            ++predicateWaits;
            ++steps;
        } else {
            ++singles;
            ++steps;
        }
    }
    // The four kinds must add up to the entries: 15 + 15 + 1 + 36 = 67. Of the 107 steps, 15 + 1 +
    // 36 = 52 stand alone, so the 15 groups hold the other 55 between them. Adding, removing or
    // regrouping a step in the start-up means changing these numbers together.
    EXPECT_EQ(sequence->Steps().size(), 67u);
    EXPECT_EQ(groups, 15);
    EXPECT_EQ(frameWaits, 15);
    EXPECT_EQ(predicateWaits, 1);
    EXPECT_EQ(singles, 36);
    EXPECT_EQ(steps, 107);
    // One frame per entry at the least, and one more for each frame wait.
    EXPECT_GE(frames, 81);

    // Step names are the loading reporter's keys and analytics payload.
    std::vector<std::string> names;
    // Flattens the sequence: a group gives the names of its members and not its own, so a step is
    // found by name whether it runs alone or inside a group.
    for (const auto& entry : *sequence) {
        if (auto group = std::dynamic_pointer_cast<LoadingSequenceBuilder::ParallelLoadingStep>(entry))
            for (const auto& member : group->SubSteps()) names.push_back(member->Name());
        else
            names.push_back(entry->Name());
    }
    auto has = [&](const std::string& name) { return std::find(names.begin(), names.end(), name) != names.end(); };
    for (const char* name : {"SetupLaunchScreen", "CreateServiceLocatorContainer", "RegisterService`1 [IGameAssetData]",
                             "CreateAndRegisterService`1 [ThemeService, ThemeService]",
                             "CreateAndRegisterService`2 [IDebug, DebugEngine]",
                             "CreateAndRegisterService`2 [RvRewardsService, RvRewardsService]",
                             "CreateEngineComponentService`1 [PopupManager]", "InstantiateTemplate [AudioSystem]",
                             "CreateAndRegisterServiceMainThread`2 [ICalendarStampDataStorage, CalendarStampDataStorage]",
                             "LoadGameData", "LoadOfflineLeague", "PreloadAssetbankLoadingStep"})
        EXPECT_TRUE(has(name)) << name;

    EXPECT_EQ(completedPosts, 1);
    EXPECT_TRUE(completedBeforeGameScene) << "observers of LoadingCompleted see it before the game scene exists";
    EXPECT_TRUE(Tarnwick::GameSystems::TryGet<Tarnwick::IGameData>());
    EXPECT_TRUE(Tarnwick::GameSystems::TryGet<Tarnwick::IOfflineLeague>());
    EXPECT_TRUE(Tarnwick::GameSystems::TryGet<Tarnwick::Ads::AdManager>());
    EXPECT_TRUE(Tarnwick::GameSystems::TryGet<Tarnwick::Spades::PopupManager>());
    // What the data tables' actions reach the services through.
    EXPECT_TRUE(Tarnwick::GameSystems::TryGet<Tarnwick::Ads::IAdDisplayManager>());
    EXPECT_TRUE(Tarnwick::GameSystems::TryGet<Tarnwick::Actions::IAttributionManager>());
    // One source reads and writes the player's name: offline, a chosen name is the name at once.
    auto playerName = Tarnwick::GameSystems::TryGet<Tarnwick::Actions::IPlayerProfileName>();
    auto nameWriter = Tarnwick::GameSystems::TryGet<Tarnwick::Actions::IPlayerNameWriter>();
    ASSERT_TRUE(playerName && nameWriter);
    // The two pointers have unrelated interface types. A dynamic_cast to void pointer yields the
    // address of the complete object, so they compare equal exactly when one object stands behind
    // both interfaces.
    EXPECT_EQ(dynamic_cast<const void*>(playerName.get()), dynamic_cast<const void*>(nameWriter.get()));
    EXPECT_EQ(playerName->PlayerName(), std::nullopt) << "a new player has no name, not the cloud's placeholder";
    // No frame is stepped between this call and the check, so the task has to be complete when it
    // is returned. The assertion on IsCompleted comes before Result is read, and the empty name
    // had to be checked before this line changes it.
    auto naming = nameWriter->SetPlayerName("Grace");
    ASSERT_TRUE(naming.IsCompleted());
    EXPECT_TRUE(naming.Result().resultSaysSuccess);
    EXPECT_EQ(playerName->PlayerName(), std::optional<std::string>("Grace"));
    // The cosmetics list the theme's display assets, each with its picture: the picker shows them all.
    auto avatars = Tarnwick::GameSystems::TryGet<Tarnwick::IAvatarManager>();
    auto cardBacks = Tarnwick::GameSystems::TryGet<Tarnwick::ICardAestheticsManager>();
    auto tables = Tarnwick::GameSystems::TryGet<Tarnwick::ITableAestheticsManager>();
    ASSERT_TRUE(avatars && cardBacks && tables);
    for (const auto& items : {avatars->GetAllAvatars(), cardBacks->GetAllCards(), tables->GetAllTables()}) {
        EXPECT_GE(items.size(), 4u);
        for (const auto& item : items) EXPECT_TRUE(item && item->icon) << (item ? item->name : "a null item");
    }
    // The crash reporter's key holds the launch's progress, so its last value after a full launch
    // must be the closing one.
    EXPECT_EQ(Runtime::CrashReporter::GetCustomKey("LaunchInitializationController"), std::optional<std::string>("finish"));
    // Every step runs to its end.
    std::vector<std::string> failedSteps;
    const std::string prefix = "Encountered exception while executing loading step ";
    // Keeps only what follows the prefix, so an error ending in "loading step LoadGameData" is
    // collected as "LoadGameData". Comparing the list with an empty one, instead of testing a
    // flag, makes a failure print which steps broke.
    for (const auto& error : world.errors)
        if (error.rfind(prefix, 0) == 0) failedSteps.push_back(error.substr(prefix.size()));
    EXPECT_EQ(failedSteps, std::vector<std::string>{});
    for (const auto& error : world.errors)
        EXPECT_EQ(error.find("[Loading]"), std::string::npos) << "the launch itself reported: " << error;
}

// A step whose service cannot be made is logged and skipped, and so is every later one that needed it;
// the game scene still loads.
TEST(Launch, AServiceThatCannotBeMadeIsReportedAndTheGameStillLoads) {
    LaunchWorld world;
    // The change is applied to the fields before the controller is created from them, so the
    // launch never sees the installer. StartWith also registers a bare game scene with a single
    // object, which is enough to tell that the launch got there.
    world.StartWith([](LaunchInitializationController::Fields& fields) { fields.adManagerInstaller = nullptr; });
    ASSERT_GT(world.RunUntilLaunched(2000), 0);
    EXPECT_TRUE(world.GameScene());
    EXPECT_FALSE(world.Controller()->HasFailed());
    EXPECT_FALSE(Tarnwick::GameSystems::TryGet<Tarnwick::Ads::AdManager>());
    EXPECT_FALSE(Tarnwick::GameSystems::TryGet<Tarnwick::Ads::RvRewardsService>()) << "its constructor needs the adverts";
    // Logged searches the lines of all levels for a part of the text, while world.errors holds
    // only those logged as errors.
    EXPECT_TRUE(world.Logged("Encountered exception while executing loading step CreateAndRegisterService`2 [RvRewardsService, RvRewardsService]"));
    EXPECT_TRUE(world.Logged("No ad manager was registered"));
    EXPECT_TRUE(Tarnwick::GameSystems::TryGet<Tarnwick::IOfflineLeague>()) << "what does not need the adverts is there";
}

// A cloud client that never comes up holds the start-up for the wait's limit only.
TEST(Launch, TheWaitForTheCloudClientEndsAtItsLimit) {
    LaunchWorld world;
    world.StartWith([](LaunchInitializationController::Fields& fields) {
        // The predicate never turns true, so only the limit can end the wait. The limit is in
        // seconds of the loop's manual clock, not real time, which keeps the test quick and its
        // frame count repeatable.
        fields.cloudClientStarted = [] { return false; };
        fields.cloudClientWaitSeconds = 2;
    });
    const long long frames = world.RunUntilLaunched(3000);
    ASSERT_GT(frames, 0);
    EXPECT_TRUE(world.GameScene());
    EXPECT_TRUE(world.Logged("The cloud client did not start within"));
    // A frame advances the clock by 16667 microseconds, so two seconds take 120 frames; with 60
    // for the rest of the sequence the bound is 180. A wait that was skipped or cut short would
    // fall below it.
    EXPECT_GE(frames, 2 * 60 + 60) << "the two seconds of the wait, and the other entries' frames";
}

// In the running game an advert plays on the stand-in network's placeholder screen, in the window.
TEST(Launch, ARewardedVideoPlaysOnThePlaceholderScreen) {
    LaunchWorld world;
    world.Start();
    ASSERT_GT(world.RunUntilLaunched(2000), 0);
    auto ads = Tarnwick::GameSystems::Get<Tarnwick::Ads::IAdManager>();
    auto loaded = ads->LoadRewardedVideoAndWait(Runtime::TimeSpan::FromSeconds(5), false);
    // 600 frames are about ten seconds of game time, twice the five seconds given to the load, so
    // a load that times out still completes within the loop and is reported by the assertions
    // below.
    for (int i = 0; i < 600 && !loaded.IsCompleted(); ++i) world.Step();
    ASSERT_TRUE(loaded.IsCompletedSuccessfully());
    // Completing without an exception and having an advert are separate things: the result itself
    // must be true before one can be shown.
    ASSERT_TRUE(loaded.Result());
    // The task is held and not waited for, since it stays pending while the video is up. The ten
    // frames after it give the screen time to be built and drawn.
    auto shown = ads->ShowRewardedVideo();
    for (int i = 0; i < 10; ++i) world.Step();

    const auto& list = Runtime::UiSystem::Current().GetDrawList();
    bool placeholder = false;
    for (const auto& command : list.commands) {
        // A draw command may have no source object, and most sources need not carry a Text, so
        // both are checked before the text is read.
        const auto* text = command.source ? command.source->GetComponent<Runtime::Text>() : nullptr;
        if (text && text->GetText().find("PLACEHOLDER ADVERT") != std::string::npos) placeholder = true;
    }
    EXPECT_TRUE(placeholder) << "the placeholder advert is drawn";
    // Over the whole game: no felt shows through below its text.
    auto image = Runtime::Screenshot::Render(list);
    ASSERT_TRUE(image);
    const Runtime::Color below = Runtime::Screenshot::PixelAt(*image, 270, 200);
    // The two checks work together: the pixel must be dark and also nearly neutral. A red of 0.05
    // with a green of 0.14 passes the first but fails the second, as they differ by 0.09.
    EXPECT_LT(below.g, 0.15f) << "the advert's backdrop, not the green felt";
    EXPECT_NEAR(below.r, below.g, 0.05f);
    // The picture is written only when the environment variable names a folder; the checks above
    // do not depend on it.
    if (const char* dir = std::getenv("SPADES_SCREENSHOT_DIR"))
        Runtime::Screenshot::WritePng(list, std::filesystem::path(dir) / "launch_placeholder_advert.png");
    EXPECT_FALSE(shown.IsCompleted()) << "the video plays until it is closed";
}

// Services that hold each other strongly would outlive the game: when the game's objects and the
// container go, every service of the start-up goes with them.
TEST(Launch, EveryServiceIsReleasedWhenTheGameCloses) {
    // Declared outside the block so that it outlives the world. Weak pointers to void can hold
    // services of unrelated types in one list and see them end without keeping them alive.
    std::vector<std::pair<std::string, std::weak_ptr<void>>> watched;
    {
        LaunchWorld world;
        world.Start();
        ASSERT_GT(world.RunUntilLaunched(2000), 0);
        // The strong pointer passed in is gone once the call's statement ends, so watching adds no
        // lasting owner. The check for null matters: an empty weak pointer counts as expired, and
        // a service that was never registered would otherwise pass the final check.
        auto watch = [&watched](const char* name, std::shared_ptr<void> service) {
            EXPECT_TRUE(service) << name << " was not registered";
            watched.emplace_back(name, service);
        };
        using namespace Tarnwick;
        watch("IActionLibrary", GameSystems::TryGet<IActionLibrary>());
        watch("IObjectiveSystem", GameSystems::TryGet<IObjectiveSystem>());
        watch("IGameData", GameSystems::TryGet<IGameData>());
        watch("IConditionLibrary", GameSystems::TryGet<Conditions::IConditionLibrary>());
        watch("IConditionSystem", GameSystems::TryGet<IConditionSystem>());
        watch("AdManager", GameSystems::TryGet<Ads::AdManager>());
        watch("IStatistics", GameSystems::TryGet<IStatistics>());
        watch("IInventory", GameSystems::TryGet<IInventory>());
        watch("IEventActionManager", GameSystems::TryGet<IEventActionManager>());
        watch("IRewardedEventsManager", GameSystems::TryGet<IRewardedEventsManager>());
        watch("IAnalyticEventsManager", GameSystems::TryGet<IAnalyticEventsManager>());
        watch("IOfflineLeague", GameSystems::TryGet<IOfflineLeague>());
        watch("IDailyDealService", GameSystems::TryGet<IDailyDealService>());
        watch("OrrenvaleSDKManager", GameSystems::TryGet<OrrenvaleSDK::OrrenvaleSDKManager>());
        watch("IDebug", GameSystems::TryGet<::IDebug>());
    }
    // By now the world's destructor has destroyed the scenes, then cleared the service container,
    // and its frame loop is gone too. A service still alive here is held by something else,
    // typically a cycle of shared pointers, and its name in the message says where to begin
    // looking.
    for (const auto& [name, service] : watched) EXPECT_TRUE(service.expired()) << name << " outlived the game";
}

}  // namespace
