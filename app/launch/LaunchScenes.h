#pragma once

#include <string>
#include <vector>

#include "app/launch/LaunchInitializationController.h"
#include "services/ads/MediationAdProvider.h"
#include "services/cloud/CloudConnectionSettings.h"

namespace Runtime {
class FrameLoop;
class SceneManager;
class TemplateRegistry;
}  // namespace Runtime

namespace Tarnwick::SceneManagement::Loading {

// The game's two scenes: "Launch" (build index 0), which holds the launch controller, the loading
// screen and everything the start-up creates and is never unloaded, and "GameScene" (build index 1),
// loaded on top of it at the end of start-up and again at every restart.
class LaunchScenes {
public:
    static constexpr const char* LaunchSceneName = "Launch";
    static constexpr const char* GameSceneName = "GameScene";

    struct Settings {
        Ads::MediationAdProvider::Settings adProvider;
        // Whether a stand-in advert screen is shown where a real advert would play.
        bool placeholderAdScreen = true;
        double cloudClientWaitSeconds = 10.0;
        // The back end's addresses and the certificates to trust; the shipped defaults reach none.
        OrrenvaleSDK::APIClient::CloudConnectionSettings cloudConnection;
    };

    // The templates the launch scene instantiates (the UI framework's among them). Once per registry.
    static void RegisterTemplates(Runtime::TemplateRegistry& registry);
    // Registers both scenes, in build-index order; `settings` is read when the launch scene is built.
    static void Register(Runtime::SceneManager& scenes) { Register(scenes, Settings()); }
    static void Register(Runtime::SceneManager& scenes, Settings settings);

    // Takes the game down as the process ends: the scenes first, while the services and the store are
    // still there, so that what their objects do as they go (a popup's close callbacks, a last save) is
    // written; then every write is committed and the service container goes. False when the commit
    // failed. The caller drops the store after it.
    static bool Close(Runtime::FrameLoop& loop);

    // What the launch scene's author gives the controller: the loading screen (built now in the active
    // scene), the ad installer, the templates and the catalogue.
    static LaunchInitializationController::Fields MakeFields(const Settings& settings);
    // The controller's object, in the active scene; it starts the launch when it wakes up.
    static LaunchInitializationController& CreateController(LaunchInitializationController::Fields fields);

    // The loading screen's tips and the launch tips, as string-table keys.
    static std::vector<std::string> TipKeys();
    static std::vector<std::string> LaunchTipKeys();
};

}  // namespace Tarnwick::SceneManagement::Loading
