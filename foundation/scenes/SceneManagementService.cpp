/*
 * Replaces one additively loaded main scene by another and wraps a game restart around that. A
 * restart notification reaches OnRestartGame, which starts ReloadGame without waiting for it;
 * ReloadGame shows the loading screen, logs an analytics event and awaits LoadScene. LoadScene
 * does the work: it waits for its turn on _isLoadingScene, unloads the previous scene, resets
 * per-scene state, loads and activates the new scene, and hides the loading screen.
 */
#include "foundation/scenes/SceneManagementService.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/core/ProcessState.h"
#include "foundation/startup/AnalyticsEventSink.h"
#include "runtime/core/Awaitables.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Time.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/SceneManager.h"

namespace Tarnwick::SceneManagement {

SceneManagementService::SceneManagementService()
    : SceneManagementService(GameSystems::Get<ILoadingScreenService>()) {}

SceneManagementService::SceneManagementService(std::shared_ptr<ILoadingScreenService> loadingScreenService)
    : _loadingScreenService(std::move(loadingScreenService)) {
    // Start-up builds services on worker threads; the bus belongs to the main thread.
    Runtime::FrameLoop::RunOnMainThread(_observerLifetime, [this] { ObserveRestart(); });
}

void SceneManagementService::ObserveRestart() {
    NotificationManager::AddObserver(std::string(RestartGameNotification), std::weak_ptr<int>(_observerLifetime),
                                     [this](const NotificationPtr& notification) { OnRestartGame(notification); });
}

void SceneManagementService::OnRestartGame(const NotificationPtr&) { ReloadGame().Forget(); }

Runtime::Task<> SceneManagementService::ReloadGame() {
    if (_loadingScreenService) _loadingScreenService->SetActiveLoading(true);
    auto* loop = Runtime::FrameLoop::TryCurrent();
    // Without a frame loop the event reports 0 seconds.
    const float realtime = loop ? static_cast<float>(loop->GetTime().RealtimeSinceStartup()) : 0.0f;
    auto parameters = MakeContext();
    parameters->Set("realTimeSinceStartup", realtime);
    AnalyticsEventSink::Log(BeforeGameSceneLoadedEvent, std::move(parameters));
    co_await LoadScene(GameSceneBuildIndex);
    if (_loadingScreenService) _loadingScreenService->SetActiveLoading(false);
}

Runtime::Task<> SceneManagementService::LoadScene(int sceneIndex) {
    Log(fmt::format("Asked to load scene at index {}", sceneIndex));
    auto idle = Runtime::WaitUntil([this] { return !_isLoadingScene; });
    co_await idle;
    _isLoadingScene = true;
    std::exception_ptr failure;
    try {
        // Gives up one frame first, so that a loading screen requested just before has a chance to
        // be drawn before the load.
        co_await Runtime::NextFrame();
        auto& scenes = Runtime::SceneManager::Current();
        if (_currentMainScene != nullptr) {
            const auto loaded = scenes.LoadedScenes();
            // Cleared before the unload, so that if anything below throws, CurrentMainScene()
            // returns null instead of a scene that may be gone.
            Runtime::Scene* previous = std::exchange(_currentMainScene, nullptr);
            // Someone else may have unloaded it already; the pointer then names no loaded scene.
            if (std::find(loaded.begin(), loaded.end(), previous) != loaded.end()) scenes.UnloadScene(*previous);
        }
        // What lived with the scene just unloaded must not leak into the next one.
        ProcessState::ResetForScene();
        scenes.LoadScene(sceneIndex);
        const auto loaded = scenes.LoadedScenes();
        if (loaded.empty()) throw std::logic_error(fmt::format("Loading scene {} left no scene loaded", sceneIndex));
        // Taken from a list fetched after the load; this relies on the newest scene being listed
        // last.
        _currentMainScene = loaded.back();
        scenes.SetActiveScene(*_currentMainScene);
        if (_loadingScreenService) _loadingScreenService->SetActiveLoading(false);
        // The flag stays set for one more frame, so a waiting load cannot start in the frame in
        // which this scene was loaded.
        co_await Runtime::NextFrame();
    } catch (...) {
        // Kept and rethrown at the end, so the flag is cleared before the caller sees the failure.
        failure = std::current_exception();
    }
    // Cleared on every path: a flag left set would make every later load wait for ever.
    _isLoadingScene = false;
    if (failure) std::rethrow_exception(failure);
}

void SceneManagementService::Log(std::string_view text) const {
    if (auto debug = GameSystems::TryGet<IDebug>())
        debug->Log(text, LogCategory);
    else
        Runtime::PlatformLog::Info(text);
}

}  // namespace Tarnwick::SceneManagement
