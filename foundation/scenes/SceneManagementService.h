#pragma once

#include <memory>
#include <string_view>

#include "foundation/core/Notification.h"
#include "foundation/scenes/ILoadingScreenService.h"
#include "runtime/core/Task.h"

namespace Runtime {
class Scene;
}

namespace Tarnwick::SceneManagement {

// Loads the game scene on top of the launch scene, at the end of start-up and again on every
// "RestartGame": the previous game scene is unloaded first (only its objects go; the launch scene and
// objects kept across loads stay), and loads never overlap. Main thread only, although it may be
// constructed on a worker thread during start-up.
class SceneManagementService {
public:
    static constexpr std::string_view LogCategory = "SceneManagement";
    static constexpr std::string_view RestartGameNotification = "RestartGame";
    static constexpr std::string_view BeforeGameSceneLoadedEvent = "BeforeGameSceneLoaded";
    static constexpr int GameSceneBuildIndex = 1;

    // Takes ILoadingScreenService from the service container (it throws when there is none).
    SceneManagementService();
    explicit SceneManagementService(std::shared_ptr<ILoadingScreenService> loadingScreenService);
    SceneManagementService(const SceneManagementService&) = delete;
    SceneManagementService& operator=(const SceneManagementService&) = delete;

    // Loads the scene of that build index in place of the current main scene, additively, and makes
    // it the active scene; a load asked for while another runs waits for it. A failed load fails the
    // task and leaves the service ready for the next one.
    Runtime::Task<> LoadScene(int sceneIndex);
    // Shows the loading screen, reports the load, loads the game scene and hides the screen.
    Runtime::Task<> ReloadGame();
    void OnRestartGame(const NotificationPtr& notification);

    // The game scene last loaded by this service, or null.
    Runtime::Scene* CurrentMainScene() const { return _currentMainScene; }
    bool IsLoadingScene() const { return _isLoadingScene; }

private:
    void ObserveRestart();
    void Log(std::string_view text) const;

    std::shared_ptr<ILoadingScreenService> _loadingScreenService;
    Runtime::Scene* _currentMainScene = nullptr;
    bool _isLoadingScene = false;
    // The bus forgets the observer when this goes, whatever thread the service ends on.
    std::shared_ptr<int> _observerLifetime = std::make_shared<int>(0);
};

}  // namespace Tarnwick::SceneManagement
