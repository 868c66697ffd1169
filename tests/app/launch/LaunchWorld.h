#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/launch/LaunchInitializationController.h"
#include "app/launch/LaunchScenes.h"
#include "foundation/assets/AssetManager.h"
#include "foundation/config/ConfigurationService.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/core/ProcessState.h"
#include "runtime/assets/AssetSystem.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/ManualClock.h"
#include "runtime/io/DataFolders.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"
#include "services/cloud/OrrenvaleSDKManager.h"
#include "tests/app/launch/CachedRemoteVariables.h"
#include "tests/runtime/io/TempFolder.h"

namespace AppTests {

using Tarnwick::SceneManagement::Loading::LaunchInitializationController;
using Tarnwick::SceneManagement::Loading::LaunchScenes;

// A whole start-up on the headless loop: the shipped resources, a fresh data folder and store, time
// stepped by hand one 60th of a second per frame.
class LaunchWorld {
public:
    // `keptStore`: the key-value store of an earlier run of the game, as a restarted process finds it.
    explicit LaunchWorld(bool remoteVariablesEverLoaded = true,
                         std::shared_ptr<Runtime::MemoryKeyValueStore> keptStore = nullptr) {
        if (Runtime::DataFolders::HasCurrent()) _savedFolders = Runtime::DataFolders::Current();
        Runtime::DataFolders::SetCurrent(
            Runtime::DataFolders(_folder.Path() / "persistent", SPADES_RESOURCES_DIR, _folder.Path() / "temp"));
        store = keptStore ? keptStore : std::make_shared<Runtime::MemoryKeyValueStore>();
        // An installation that received remote variables before does not wait for the network; it has
        // them cached, without the first game's guide, so that a test of the table plays a game dealt at
        // random from the first launch on (KeepTheFirstGameGuide for a test of the guide).
        if (remoteVariablesEverLoaded) {
            store->SetInt(std::string(OrrenvaleSDK::Services::Configuration::ConfigurationService::VariablesEverLoadedKey), 1);
            CacheRemoteVariablesWithoutTheFirstGameGuide();
        }
        _previousStore = Runtime::KeyValueStore::SetShared(store);
        _previousAssets = Runtime::AssetSystem::Install(std::make_shared<Runtime::AssetSystem>());
        Tarnwick::ProcessState::ResetForTests();
        _previousSink = Runtime::PlatformLog::SetSink([this](Runtime::LogLevel level, std::string_view text) {
            if (level == Runtime::LogLevel::Error) errors.emplace_back(text);
            lines.emplace_back(text);
        });
        LaunchScenes::RegisterTemplates(Runtime::AssetSystem::Current().Templates());
    }
    ~LaunchWorld() {
        loop.Scenes().DestroyAll();
        Tarnwick::GameSystems::SetContainer(nullptr);
        Tarnwick::ProcessState::ResetForTests();
        Runtime::PlatformLog::SetSink(_previousSink);
        Runtime::AssetSystem::Install(_previousAssets);
        Runtime::KeyValueStore::SetShared(_previousStore);
        if (_savedFolders)
            Runtime::DataFolders::SetCurrent(*_savedFolders);
        else
            Runtime::DataFolders::ClearCurrent();
    }

    // The shipped remote variables as they stand, the first game's guide with them.
    void KeepTheFirstGameGuide() { CacheRemoteVariables({}); }

    void Start(LaunchScenes::Settings settings = {}) {
        LaunchScenes::Register(loop.Scenes(), std::move(settings));
        loop.Scenes().LoadScene(LaunchScenes::LaunchSceneName);
    }

    // The shipped launch scene with some of its author's fields changed.
    using FieldsChange = std::function<void(LaunchInitializationController::Fields&)>;
    void StartWith(FieldsChange change) {
        loop.Scenes().RegisterScene(LaunchScenes::LaunchSceneName, [change](Runtime::Scene&) {
            auto fields = LaunchScenes::MakeFields({});
            change(fields);
            LaunchScenes::CreateController(std::move(fields));
        });
        loop.Scenes().RegisterScene(LaunchScenes::GameSceneName, [](Runtime::Scene&) {
            Runtime::GameObject::Create("GameTable");
        });
        loop.Scenes().LoadScene(LaunchScenes::LaunchSceneName);
    }

    bool Logged(const std::string& part) const {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }

    Runtime::Scene* GameScene() { return loop.Scenes().FindScene(LaunchScenes::GameSceneName); }

    LaunchInitializationController* Controller() {
        auto* launch = loop.Scenes().FindScene(LaunchScenes::LaunchSceneName);
        if (!launch) return nullptr;
        for (auto* root : launch->RootGameObjects())
            if (auto* controller = root->GetComponent<LaunchInitializationController>()) return controller;
        return nullptr;
    }

    // One frame, `extra` on top of the clock's own step. A real frame that needs what a worker is
    // making waits for it; headless frames take no time at all, so the clock stands still while the
    // workers are busy, and a number of frames is an amount of game time in every build. (A bound in
    // real time keeps a worker that never ends from holding the test for ever.)
    void Step(std::chrono::nanoseconds extra = std::chrono::microseconds(16667)) {
        loop.GetManualClock().Advance(extra);
        loop.RunFrame();
        WaitForWorkers();
    }
    void WaitForWorkers() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (loop.WorkersBusy() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }

    // Frames until the game scene is loaded (or the start-up failed); -1 when `limit` frames were not enough.
    long long RunUntilLaunched(long long limit) {
        for (long long frame = 1; frame <= limit; ++frame) {
            Step();
            if (GameScene()) return frame;
            if (auto* controller = Controller(); controller && controller->HasFailed()) return frame;
        }
        return -1;
    }

    Runtime::FrameLoop loop;
    std::shared_ptr<Runtime::MemoryKeyValueStore> store;
    std::vector<std::string> errors;
    std::vector<std::string> lines;

private:
    RuntimeTests::TempFolder _folder;
    std::optional<Runtime::DataFolders> _savedFolders;
    std::shared_ptr<Runtime::IKeyValueStore> _previousStore;
    std::shared_ptr<Runtime::AssetSystem> _previousAssets;
    Runtime::PlatformLog::Sink _previousSink;
};

}  // namespace AppTests
