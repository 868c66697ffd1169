// The game's entry point. It opens the game's window, loads the launch scene (whose controller starts
// every service and then loads the game scene) and runs the frame loop until the player closes it;
// `--headless` does the same without a window, until the game scene is up, and reports how long the
// launch took.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "app/launch/LaunchInitializationController.h"
#include "app/launch/LaunchScenes.h"
#include "devtools/SampleSceneNames.h"
#include "foundation/scenes/SceneManagementService.h"
#include "foundation/core/DebugManager.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/PrefsManager.h"
#include "foundation/platform/ApplicationFrameRate.h"
#include "foundation/platform/TestFlightUtility.h"
#include "services/analytics/FpsReporter.h"
#include "runtime/assets/AssetSystem.h"
#include "runtime/audio/AudioSystem.h"
#include "runtime/backend/BackendLoop.h"
#include "runtime/backend/HeadlessBackend.h"
#include "runtime/backend/Screenshot.h"
#include "runtime/backend/SdlWindowBackend.h"
#include "runtime/platform/UrlOpener.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/SteadyClock.h"
#include "runtime/core/Time.h"
#include "runtime/io/DataFolderLock.h"
#include "runtime/io/DataFolders.h"
#include "runtime/io/Files.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/render/Texture.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/SqliteKeyValueStore.h"

#ifndef SPADES_RESOURCES_DIR
#define SPADES_RESOURCES_DIR "resources"
#endif

namespace {

// Headless, the launch runs until the game scene is up, within this much time.
constexpr std::chrono::seconds kHeadlessLaunchLimit{60};
// The launch's frames run unpaced, but a frame that did next to nothing only waited (for a worker, a
// timer, the ad network): the loop then gives the processor back for a moment instead of spinning.
constexpr auto kLaunchWaitingFrame = std::chrono::microseconds(300);
constexpr auto kLaunchWaitingNap = std::chrono::microseconds(250);
// Once the game is up, a frame that drew nothing new, with no tween running and nothing due sooner, lets
// the game rest until a tap, a key or a window event, or its next timer, for at most this long (a
// condition waited on is checked that often).
constexpr auto kLongestRest = std::chrono::milliseconds(100);
constexpr auto kShortestRest = std::chrono::milliseconds(2);
constexpr int kUsageError = 64;
constexpr int kNoWindow = 2;

struct Options {
    bool headless = false;
    long long frames = 0;  // 0: until quit (headless: until the launch has ended)
    std::optional<std::filesystem::path> screenshot;
    // The window's size in points; the default phone shape when not given.
    int windowWidth = 0;
    int windowHeight = 0;
    bool help = false;
    // Debug mode for this run (development builds only): the console and the developer's overlays.
    bool debug = false;
    // A sample scene to open once the launch has reached the game scene.
    std::string scene;
    std::string error;
};

constexpr const char* kUsage =
    "usage: spades [--headless] [--frames N] [--screenshot FILE.png] [--window WxH] [--scene NAME] [--debug]\n"
    "              [--persistent-data=DIR] [--streaming-assets=DIR] [--temp-data=DIR]\n"
    "  --headless        no window: run the launch until the game scene is up and report its figures\n"
    "  --frames N        quit after N frames\n"
    "  --screenshot FILE write a PNG of the last frame before quitting\n"
    "  --window WxH      open the window that many points wide and high (540x960 by default)\n"
    "  --scene NAME      once the game scene is up, open the named sample scene instead\n"
    "  --debug           debug mode for this run, with the debug console (development builds only)\n";

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // "--name VALUE" or "--name=VALUE".
        const auto value = [&](std::string_view name) -> std::optional<std::string> {
            if (arg == name) {
                if (i + 1 >= argc) {
                    options.error = std::string(name) + " needs a value";
                    return std::nullopt;
                }
                return std::string(argv[++i]);
            }
            if (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=')
                return std::string(arg.substr(name.size() + 1));
            return std::nullopt;
        };
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--debug") {
            options.debug = true;
            if (!Tarnwick::TestFlightUtility::IsDevelopmentBuild())
                options.error = "--debug needs a development build (configured with -DSPADES_DEVELOPMENT_BUILD=ON)";
        } else if (const auto frames = value("--frames")) {
            char* end = nullptr;
            options.frames = std::strtoll(frames->c_str(), &end, 10);
            if (frames->empty() || *end != '\0' || options.frames <= 0)
                options.error = "--frames needs a positive number, not '" + *frames + "'";
        } else if (const auto path = value("--screenshot")) {
            options.screenshot = *path;
        } else if (const auto scene = value("--scene")) {
            options.scene = *scene;
            if (scene->empty()) options.error = "--scene needs the name of a sample scene";
        } else if (const auto size = value("--window")) {
            int w = 0, h = 0;
            char rest = 0;
            if (std::sscanf(size->c_str(), "%dx%d%c", &w, &h, &rest) != 2 || w < 64 || h < 64 || w > 16384 || h > 16384)
                options.error = "--window needs a size such as 540x1170, not '" + *size + "'";
            options.windowWidth = w;
            options.windowHeight = h;
        } else if (arg.starts_with("--persistent-data") || arg.starts_with("--streaming-assets") ||
                   arg.starts_with("--temp-data")) {
            // The data folders read these themselves.
        } else if (options.error.empty()) {
            options.error = "unknown option '" + std::string(arg) + "'";
        }
        if (!options.error.empty()) break;
    }
    return options;
}

bool WriteScreenshot(const std::shared_ptr<Runtime::Texture>& image, const std::filesystem::path& path) {
    if (!image || !image->SavePng(path)) return false;
    std::printf("Screenshot: %s (%d x %d)\n", path.string().c_str(), image->Width(), image->Height());
    return true;
}

using Tarnwick::SceneManagement::Loading::LaunchInitializationController;
using Tarnwick::SceneManagement::Loading::LaunchScenes;

// Watches the launch frame by frame: how long each frame of the start-up took on the main thread, and
// when the game scene showed its first frame, counted from the process's start.
class LaunchMonitor {
public:
    explicit LaunchMonitor(std::chrono::steady_clock::time_point processStart) : _processStart(processStart) {}

    // After each frame; true once the launch has ended (the game scene is up, or the start-up failed).
    bool AfterFrame(Runtime::FrameLoop& loop, std::chrono::steady_clock::duration frameTime) {
        if (_ended) return true;
        ++_frames;
        const double ms = std::chrono::duration<double, std::milli>(frameTime).count();
        if (ms > _longestMs) {
            _longestMs = ms;
            _longestFrame = _frames;
        }
        if (loop.Scenes().FindScene(LaunchScenes::GameSceneName)) {
            _ended = true;
            _firstGameFrameMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - _processStart).count();
        } else if (const auto* controller = FindController(loop); controller && controller->HasFailed()) {
            _ended = true;
            _failed = true;
        }
        return _ended;
    }

    void Report() const {
        if (_failed)
            std::printf("Launch: the start-up failed after %lld frames (see the log).\n", _frames);
        else if (_ended)
            std::printf("Launch: game scene's first frame %.0f ms after the process started; %lld launch frames, "
                        "the longest %.1f ms (frame %lld).\n",
                        _firstGameFrameMs, _frames, _longestMs, _longestFrame);
        else
            std::printf("Launch: still running after %lld frames; the longest frame so far %.1f ms (frame %lld).\n",
                        _frames, _longestMs, _longestFrame);
    }

    bool Failed() const { return _failed; }
    bool Ended() const { return _ended; }

private:
    static const LaunchInitializationController* FindController(Runtime::FrameLoop& loop) {
        auto* launch = loop.Scenes().FindScene(LaunchScenes::LaunchSceneName);
        if (!launch) return nullptr;
        for (auto* root : launch->RootGameObjects())
            if (const auto* controller = root->GetComponent<LaunchInitializationController>()) return controller;
        return nullptr;
    }

    std::chrono::steady_clock::time_point _processStart;
    long long _frames = 0;
    double _longestMs = 0;
    long long _longestFrame = 0;
    double _firstGameFrameMs = 0;
    bool _ended = false;
    bool _failed = false;
};

// The back end's address and the certificates to trust are the installation's to give; without them
// the game plays offline.
LaunchScenes::Settings LaunchSettingsFromEnvironment() {
    LaunchScenes::Settings settings;
    if (const char* url = std::getenv("SPADES_CLOUD_BASE_URL"); url && *url) {
        settings.cloudConnection.baseUrlProd = url;
        settings.cloudConnection.baseUrlDev = url;
    }
    if (const char* bundle = std::getenv("SPADES_CLOUD_CA_BUNDLE"); bundle && *bundle)
        settings.cloudConnection.caBundlePath = bundle;
    return settings;
}

// The sample scene that --scene asked for: opened through the scene service once the launch has
// reached the game scene, as the console's scene selector opens it.
class SceneRequest {
public:
    explicit SceneRequest(std::string name) : _name(std::move(name)) {}

    // After each frame of a launch that reached the game scene.
    void AfterLaunch(Runtime::FrameLoop& loop) {
        if (_name.empty()) return;
        if (!_asked) {
            _asked = true;
            auto scenes = Tarnwick::GameSystems::TryGet<Tarnwick::SceneManagement::SceneManagementService>();
            if (!scenes) {
                std::fprintf(stderr, "spades: the scene service is missing; the scene '%s' cannot be opened\n", _name.c_str());
                _failed = true;
                return;
            }
            std::printf("Opening the sample scene '%s'.\n", _name.c_str());
            scenes->LoadScene(loop.Scenes().BuildIndexOf(_name)).Forget();
            return;
        }
        if (loop.Scenes().FindScene(_name)) ++_framesShown;
    }
    // No scene was asked for, or it has been up for a while (its own load runs in its first frames).
    bool Done() const { return _name.empty() || _failed || _framesShown >= kFramesToShow; }
    bool Failed() const { return _failed; }

private:
    static constexpr int kFramesToShow = 120;
    std::string _name;
    bool _asked = false;
    bool _failed = false;
    int _framesShown = 0;
};

// The sample scenes the game registers, in their build order; every other name is refused.
std::vector<std::string> RegisteredSampleScenes(const Runtime::SceneManager& scenes) {
    std::vector<std::string> names;
    for (const char* name : Tarnwick::Spades::SampleSceneNames::All)
        if (scenes.BuildIndexOf(name) >= 0) names.emplace_back(name);
    return names;
}

// Runs frames until the loop quits or `maxFrames` (0: no limit) have run, pacing a window to the frame
// rate the game asks for. `stopAfterLaunch` ends the run when the launch has ended.
long long RunFrames(Runtime::FrameLoop& loop, Runtime::IWindowBackend& backend, Runtime::SdlWindowBackend* window,
                    long long maxFrames, LaunchMonitor& monitor, SceneRequest& scene, bool stopAfterLaunch,
                    std::chrono::steady_clock::duration timeLimit = std::chrono::steady_clock::duration::zero()) {
    long long frames = 0;
    const auto start = std::chrono::steady_clock::now();
    while (!loop.IsQuitting() && (maxFrames <= 0 || frames < maxFrames)) {
        if (timeLimit > timeLimit.zero() && std::chrono::steady_clock::now() - start > timeLimit) break;
        if (window) {
            // The start-up is spread over many frames; they run unpaced until the game scene is up.
            window->SetFastForward(!monitor.Ended());
            window->SetTargetFrameRate(Tarnwick::ApplicationFrameRate::Target());
        }
        const auto before = std::chrono::steady_clock::now();
        Runtime::BackendLoop::RunFrame(loop, backend);
        const auto frameTime = std::chrono::steady_clock::now() - before;
        const bool wasEnded = monitor.Ended();
        const bool launched = monitor.AfterFrame(loop, frameTime);
        ++frames;
        if (launched && !wasEnded) monitor.Report();
        if (launched && !monitor.Failed()) scene.AfterLaunch(loop);
        if (launched && stopAfterLaunch && (monitor.Failed() || scene.Done())) break;
        if (!launched && frameTime < kLaunchWaitingFrame) std::this_thread::sleep_for(kLaunchWaitingNap);
        if (window && launched && !window->PresentedLastFrame())
            if (const auto rest = loop.IdleFor(kLongestRest); rest >= kShortestRest) window->WaitForEvents(rest);
    }
    return frames;
}

// Runs the launch without a window; false when it failed or the screenshot asked for could not be written.
bool RunHeadless(Runtime::FrameLoop& loop, const Options& options, LaunchMonitor& monitor, SceneRequest& scene) {
    Runtime::HeadlessBackend backend;
    backend.Open({});
    // With --frames the run lasts that long; otherwise until the game scene is up.
    RunFrames(loop, backend, nullptr, options.frames, monitor, scene, options.frames <= 0,
              options.frames > 0 ? std::chrono::steady_clock::duration::zero() : kHeadlessLaunchLimit);
    bool ok = monitor.Ended() && !monitor.Failed() && !scene.Failed();
    if (options.screenshot)
        ok = WriteScreenshot(Runtime::Screenshot::Render(Runtime::BackendLoop::CurrentDrawList(loop)),
                             *options.screenshot) && ok;
    loop.RequestQuit();
    if (!monitor.Ended()) monitor.Report();
    std::printf("Spades ran headless: %lld frames, %.2f s.\n", static_cast<long long>(loop.GetTime().FrameCount()),
                loop.GetTime().UnscaledTime());
    return ok;
}

bool RunWindowed(Runtime::FrameLoop& loop, Runtime::SdlWindowBackend& window, const Options& options,
                 LaunchMonitor& monitor, SceneRequest& scene) {
    const long long frames = RunFrames(loop, window, &window, options.frames, monitor, scene, false);
    bool ok = true;
    // What is on screen at the end, read back from the window itself.
    if (options.screenshot)
        ok = WriteScreenshot(window.Capture(Runtime::BackendLoop::CurrentDrawList(loop)), *options.screenshot);
    loop.RequestQuit();
    if (!monitor.Ended()) monitor.Report();
    std::printf("Spades ran %lld frames in a window (%s renderer), %.2f s.\n", frames, window.RendererName().c_str(),
                loop.GetTime().UnscaledTime());
    window.Close();
    return ok;
}

int Run(int argc, char** argv) {
    const auto processStart = std::chrono::steady_clock::now();
    const Options options = ParseOptions(argc, argv);
    if (options.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!options.error.empty()) {
        std::fprintf(stderr, "spades: %s\n%s", options.error.c_str(), kUsage);
        return kUsageError;
    }

    if (options.debug) Tarnwick::DebugManager::SetForceDebug(true);

    const auto folders = Runtime::DataFolders::Resolve(argc, argv, SPADES_RESOURCES_DIR);
    Runtime::DataFolders::SetCurrent(folders);

    // Held until the process ends: a second game on the same folder would save over this one's data.
    auto lock = Runtime::DataFolderLock::TryAcquire(folders.PersistentData());
    if (!lock) {
        Runtime::PlatformLog::Error("Cannot start: " + lock.Error().message);
        return 1;
    }
    // With the lock held nothing else writes here, so any temporary file of an atomic save is one that
    // a kill or a crash cut short.
    const auto sweep = Runtime::Files::RemoveStaleTemporaries(folders.PersistentData());
    if (!sweep.removed.empty()) {
        Runtime::PlatformLog::Info("Removed " + std::to_string(sweep.removed.size()) +
                                   " temporary file(s) left by an interrupted save in " +
                                   folders.PersistentData().string());
    }
    for (const auto& failure : sweep.failures) Runtime::PlatformLog::Warning(failure.message);

    // The window comes before the game's data is touched: without one there is nothing to do, and the
    // player hears why at once.
    Runtime::SdlWindowBackend window;
    if (!options.headless) {
        Runtime::WindowOptions windowOptions;
        if (options.windowWidth > 0) {
            windowOptions.width = options.windowWidth;
            windowOptions.height = options.windowHeight;
        }
        const auto opened = window.Open(windowOptions);
        if (!opened) {
            std::fprintf(stderr, "spades: %s\nspades: run with --headless to start the engine without a window.\n",
                         opened.message.c_str());
            return kNoWindow;
        }
    }

    auto opened =
        Runtime::SqliteKeyValueStore::Open(folders.PersistentData() / Runtime::SqliteKeyValueStore::DefaultFileName);
    if (!opened.store) {
        Runtime::PlatformLog::Error("Cannot start: " + opened.message);
        return 1;
    }
    if (!opened.message.empty()) Runtime::PlatformLog::Warning(opened.message);
    Runtime::KeyValueStore::SetShared(std::shared_ptr<Runtime::IKeyValueStore>(std::move(opened.store)));

    // The start-up waits in real time (for the network, the adverts), headless too.
    Runtime::FrameLoop loop(std::make_unique<Runtime::SteadyClock>());

    auto& store = Runtime::KeyValueStore::Shared();
    const int launches = store.GetInt("headlessLaunchCount") + 1;
    Tarnwick::PrefsManager::Save("headlessLaunchCount", launches);

    // A window plays sound on the sound card (or, without one, silently on the recording device), and
    // opens the web pages the game links to in the desktop's browser.
    if (!options.headless) {
        loop.Extension<Runtime::AudioSystem>().OpenSdlDevice();
        Runtime::UrlOpener::SetCurrent(std::make_shared<Runtime::XdgUrlOpener>());
    }

    // The launch scene's controller builds every service and then loads the game scene.
    LaunchScenes::RegisterTemplates(Runtime::AssetSystem::Current().Templates());
    LaunchScenes::Register(loop.Scenes(), LaunchSettingsFromEnvironment());
    if (!options.scene.empty()) {
        const auto samples = RegisteredSampleScenes(loop.Scenes());
        if (std::find(samples.begin(), samples.end(), options.scene) == samples.end()) {
            std::string list;
            for (const auto& name : samples) list += (list.empty() ? "" : ", ") + name;
            std::fprintf(stderr, "spades: there is no sample scene named '%s'; the sample scenes are: %s\n",
                         options.scene.c_str(), list.empty() ? "(none)" : list.c_str());
            return kUsageError;
        }
    }
    Tarnwick::Spades::FpsReporter::BeforeLaunchSceneLoaded();
    loop.Scenes().LoadScene(LaunchScenes::LaunchSceneName);
    Tarnwick::Spades::FpsReporter::AfterLaunchSceneLoaded();

    LaunchMonitor monitor(processStart);
    SceneRequest scene(options.scene);
    const bool ran = options.headless ? RunHeadless(loop, options, monitor, scene)
                                      : RunWindowed(loop, window, options, monitor, scene);
    std::printf("Persistent data: %s (launch %d)\n", folders.PersistentData().string().c_str(), launches);

    // Some keys are written to the store directly rather than through the write queue, and a save
    // that failed at quit still holds this session's writes; only a save makes them durable. Exiting
    // as if all went well would hide that they are lost.
    const bool saved = LaunchScenes::Close(loop);
    Runtime::KeyValueStore::SetShared(nullptr);
    if (!saved) {
        const auto file = folders.PersistentData() / Runtime::SqliteKeyValueStore::DefaultFileName;
        Runtime::PlatformLog::Error("The game's data could not be saved to " + file.string() +
                                    "; the changes of this session are lost.");
        return 1;
    }
    return ran ? 0 : 1;
}
}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        Runtime::PlatformLog::Error(std::string("Fatal: ") + e.what());
        return 1;
    }
}
