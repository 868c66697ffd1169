#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/startup/ILoadingSequence.h"
#include "services/cloud/CloudConnectionSettings.h"
#include "runtime/core/CancellationTokenSource.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"

namespace Runtime {
class TemplateRegistry;
}
namespace Tarnwick::GameAsset {
class GameAssetDataHolder;
}
namespace Tarnwick::Ads {
class AdManagerInstaller;
}
namespace Tarnwick::Spades {
class ThemedLaunchScene;
}
namespace Tarnwick::SceneManagement {
class LoadingScreenObject;
}

namespace Tarnwick::SceneManagement::Loading {

// The game's composition root: when its object is created in the launch scene it builds the start-up
// sequence, which installs the service container and creates, registers and initialises every service
// in a fixed order, loads the game's data and the player's progress; then it waits (a bounded time) for
// the adverts, posts "LoadingCompleted" and loads the game scene.
class LaunchInitializationController : public Runtime::Component {
public:
    static constexpr std::string_view LoadingCompletedNotification = "LoadingCompleted";
    // How long the start-up waits for the cloud client's shared manager and, after the sequence, for
    // the adverts to be ready; a platform that never answers must not keep the loading screen up.
    static constexpr double DefaultCloudClientWaitSeconds = 10.0;
    static constexpr double DefaultAdManagerWaitSeconds = 10.0;
    // The remote variable that can change the adverts' wait, in seconds.
    static constexpr const char* AdManagerWaitVariable = "launch.adManagerReadyTimeoutSeconds";

    // What the launch scene's author hands the controller before it wakes up.
    struct Fields {
        Spades::ThemedLaunchScene* launchScene = nullptr;
        LoadingScreenObject* loadingScreen = nullptr;
        std::shared_ptr<Ads::AdManagerInstaller> adManagerInstaller;
        const Runtime::TemplateRegistry* templates = nullptr;
        std::string attributionManagerTemplate;
        std::string audioSystemTemplate;
        std::string localizationManagerTemplate;
        std::string loadingWidgetManagerTemplate;
        std::string framerateTargetManagerTemplate;
        std::shared_ptr<GameAsset::GameAssetDataHolder> sceneObjectAssetData;
        double cloudClientWaitSeconds = DefaultCloudClientWaitSeconds;
        // Whether the cloud client is up; none: its shared manager exists.
        std::function<bool()> cloudClientStarted;
        OrrenvaleSDK::APIClient::CloudConnectionSettings cloudConnection;
    };

    void SetFields(Fields fields) { _fields = std::move(fields); }
    const Fields& GetFields() const { return _fields; }

    // Builds the start-up sequence.
    std::shared_ptr<LoadingSequence::ILoadingSequence> CreateSequence();
    // The sequence this controller runs (none before it woke up).
    const std::shared_ptr<LoadingSequence::ILoadingSequence>& Sequence() const { return _sequence; }

    // Called when the start-up cannot reach the game scene: the launch scene shows why. The default
    // shows the start-up error screen.
    void SetFailureHandler(std::function<void(const std::string& reason)> handler) { _onFailure = std::move(handler); }

    // Set once the start-up has handed over to the game scene (or failed into the error screen).
    bool HasFinished() const { return _finished; }
    bool HasFailed() const { return _failed; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Runtime::Task<> Load();
    // What follows the sequence: the bounded wait for the adverts, "LoadingCompleted", the game scene.
    Runtime::Task<> FinishLaunch();
    Runtime::Task<> WaitForAdManager();
    void Fail(const std::string& reason);
    void LogLoading(std::string_view what) const;

    Fields _fields;
    std::shared_ptr<LoadingSequence::ILoadingSequence> _sequence;
    Runtime::CancellationTokenSource _destroyed;
    std::function<void(const std::string&)> _onFailure;
    bool _finished = false;
    bool _failed = false;
};

}  // namespace Tarnwick::SceneManagement::Loading
