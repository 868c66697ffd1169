/*
 * Drives scene loading, the loading screen and its tips on a headless frame loop with a manual
 * clock, so that waits can be counted in frames. The fixture registers a launch scene and a game
 * scene whose builder can be told to fail once or to call back while it runs. A load starts from a
 * direct call or from a posted notification, moves on as frames run, and switches the loading
 * screen through an interface that a recording class implements here. The notification bus, event
 * sink, store and process state are static, so the fixture installs or resets them before each
 * test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/core/NotificationManager.h"
#include "foundation/core/ProcessState.h"
#include "foundation/core/PrefsManager.h"
#include "foundation/scenes/LaunchTipTextManager.h"
#include "foundation/scenes/LoadingScreenLoadingBar.h"
#include "foundation/scenes/LoadingScreenObject.h"
#include "foundation/scenes/LoadingScreenService.h"
#include "foundation/scenes/LoadingScreenView.h"
#include "foundation/scenes/SceneManagementService.h"
#include "foundation/scenes/TipTextManager.h"
#include "foundation/startup/AnalyticsEventSink.h"
#include "foundation/support/RecordingDebug.h"
#include "foundation/support/ScopedServices.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/ManualClock.h"
#include "runtime/core/Time.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Slider.h"
#include "runtime/ui/Text.h"
#include "tests/runtime/core/LogCapture.h"

namespace {

using namespace std::chrono_literals;
using Tarnwick::NotificationManager;
using Tarnwick::Dovrekant::LoadingScreenLoadingBar;
using Tarnwick::Dovrekant::TipTextManager;
using Tarnwick::SceneManagement::ILoadingScreenService;
using Tarnwick::SceneManagement::LoadingScreenObject;
using Tarnwick::SceneManagement::LoadingScreenService;
using Tarnwick::SceneManagement::LoadingScreenView;
using Tarnwick::SceneManagement::SceneManagementService;
using Tarnwick::Spades::LaunchTipTextManager;
using TestSupport::RecordingDebug;

// Keeps the requests in order, repeats included, so a test can check the exact sequence of shows
// and hides and not just the last state.
class RecordingLoadingScreen final : public ILoadingScreenService {
public:
    void SetActiveLoading(bool active) override { calls.push_back(active); }
    std::vector<bool> calls;
};

// The launch scene (build index 0) and the game scene (1), headless, with a bus, a logger and a store.
class SceneTest : public testing::Test {
protected:
    SceneTest() {
        // A new memory store for each test means that a key such as hasLaunched is absent at the
        // start; the replaced store is held for the destructor.
        previousStore = Runtime::KeyValueStore::SetShared(store);
        Tarnwick::ProcessState::ResetForTests();
        services.container->AddService<IDebug>(debug);
        NotificationManager::SetStatic(std::make_shared<NotificationManager>(debug, nullptr));
        Tarnwick::AnalyticsEventSink::SetSink(
            [this](std::string_view name, Tarnwick::ContextPtr) { events.emplace_back(name); });
        // A frame moves the clock by 10 ms, so 100 frames make one second.
        loop.GetManualClock().SetStep(10ms);
        // The order of registration gives the build indexes, which LoadScene(1) relies on;
        // swapping the two would load the wrong scene.
        loop.Scenes().RegisterScene("Launch", [](Runtime::Scene& scene) { scene.CreateGameObject("LaunchController"); });
        loop.Scenes().RegisterScene("GameScene", [this](Runtime::Scene& scene) {
            if (failNextGameLoad) {
                // Cleared before the throw so that only one load fails. The throw also comes
                // before the count, so a failed load does not raise gameLoads.
                failNextGameLoad = false;
                throw std::runtime_error("the game scene's content is broken");
            }
            ++gameLoads;
            scene.CreateGameObject("Table");
            // Runs inside the builder, after the table is made, so a test can look at shared state
            // while the new scene is still being built.
            if (onGameSceneBuilt) onGameSceneBuilt();
        });
        launch = &loop.Scenes().LoadScene("Launch");
    }
    ~SceneTest() override {
        // The sink is static and its lambda holds this fixture, so it must be removed before the
        // fixture goes.
        Tarnwick::AnalyticsEventSink::SetSink({});
        // The scenes go while the process state and the test's store are still in place, so
        // objects being torn down can still find them.
        loop.Scenes().DestroyAll();
        Tarnwick::ProcessState::ResetForTests();
        Runtime::KeyValueStore::SetShared(previousStore);
    }

    // Runs frames until the task completes and returns false if maxFrames pass first. A failed
    // task counts as completed too, which is why callers go on to Result(), where the error is
    // thrown again.
    bool Finish(const Runtime::Task<>& task, int maxFrames = 200) {
        return loop.RunUntil([&] { return task.IsCompleted(); }, maxFrames);
    }

    RuntimeTest::LogCapture log;
    TestSupport::ScopedServices services;
    std::shared_ptr<RecordingDebug> debug = std::make_shared<RecordingDebug>();
    std::shared_ptr<Runtime::MemoryKeyValueStore> store = std::make_shared<Runtime::MemoryKeyValueStore>();
    std::shared_ptr<Runtime::IKeyValueStore> previousStore;
    Runtime::FrameLoop loop;
    Runtime::Scene* launch = nullptr;
    // The names of the analytics events in the order they were sent; their contexts are dropped.
    std::vector<std::string> events;
    int gameLoads = 0;
    bool failNextGameLoad = false;
    std::function<void()> onGameSceneBuilt;
};

// --- Loading the game scene -------------------------------------------------------------------------

TEST_F(SceneTest, RestartGameReloadsOnlyTheGameSceneAndKeepsSurvivingObjects) {
    auto screen = std::make_shared<RecordingLoadingScreen>();
    auto service = std::make_shared<SceneManagementService>(screen);

    auto first = service->ReloadGame();
    ASSERT_TRUE(Finish(first));
    first.Result();
    // The first load unloads nothing: the launch scene stays under the game scene, which is active.
    ASSERT_EQ(loop.Scenes().LoadedScenes().size(), 2u);
    Runtime::Scene* game = service->CurrentMainScene();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->Name(), "GameScene");
    EXPECT_EQ(loop.Scenes().ActiveScene(), game);
    // One load makes three calls, a show and then two hides. The restart below appends the same
    // three.
    EXPECT_EQ(screen->calls, (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(debug->Has(RecordingDebug::Level::Log, "Asked to load scene at index 1", "SceneManagement"));

    // A Ref turns false once its object is destroyed, so it can be tested after the reload, where
    // a raw pointer would dangle.
    Runtime::Ref<Runtime::GameObject> table = Runtime::GameObject::Find("Table");
    auto& survivor = Runtime::GameObject::Create("Survivor");  // in the active game scene
    Runtime::DontDestroyOnLoad(survivor);
    Runtime::Ref<Runtime::GameObject> survivorRef = survivor;
    Runtime::Ref<Runtime::GameObject> launchObject = Runtime::GameObject::Find("LaunchController");

    // The service reacts to the notification, so there is no task to wait for. The loop watches
    // the load count and IsLoadingScene instead.
    NotificationManager::Post("RestartGame");
    ASSERT_TRUE(loop.RunUntil([&] { return gameLoads == 2 && !service->IsLoadingScene(); }, 200));
    // One more frame gives the destruction of the old scene's objects time to finish before the
    // references are read.
    loop.RunFrame();

    EXPECT_FALSE(table) << "the old game scene's objects are destroyed";
    EXPECT_TRUE(survivorRef);
    EXPECT_TRUE(launchObject);
    EXPECT_TRUE(launch->IsLoaded());
    const auto loaded = loop.Scenes().LoadedScenes();
    // Still two scenes, with the game scene second: the restart replaced it and did not stack a
    // third on top.
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[1], service->CurrentMainScene());
    EXPECT_NE(Runtime::GameObject::Find("Table"), nullptr);
    EXPECT_EQ(screen->calls, (std::vector<bool>{true, false, false, true, false, false}));
    // One event for each load, whether it was started by the direct call or by the notification.
    EXPECT_EQ(events, (std::vector<std::string>{"BeforeGameSceneLoaded", "BeforeGameSceneLoaded"}));
}

// State with the lifetime of a scene: loading the game scene must bring locked back to false.
struct TableLived {
    static constexpr std::string_view Name = "SceneManagementTest.TableLived";
    static constexpr Tarnwick::StateLifetime Lifetime = Tarnwick::StateLifetime::Scene;
    bool locked = false;
};

// The counterpart with the lifetime of the process, whose value must come through the same load
// unchanged.
struct AppLived {
    static constexpr std::string_view Name = "SceneManagementTest.AppLived";
    static constexpr Tarnwick::StateLifetime Lifetime = Tarnwick::StateLifetime::Process;
    bool seen = false;
};

TEST_F(SceneTest, LoadingTheGameSceneClearsSceneLivedStateAndKeepsTheRest) {
    auto service = std::make_shared<SceneManagementService>(std::make_shared<RecordingLoadingScreen>());
    Tarnwick::ProcessState::Of<TableLived>().locked = true;
    Tarnwick::ProcessState::Of<AppLived>().seen = true;
    // Starts as true so that the test fails if the callback does not run at all.
    bool lockedWhenTheSceneWasBuilt = true;
    // Reads the state during the build. A reset that came only after the build would satisfy a
    // check at the end, but not this one.
    onGameSceneBuilt = [&] { lockedWhenTheSceneWasBuilt = Tarnwick::ProcessState::Of<TableLived>().locked; };

    auto load = service->ReloadGame();
    ASSERT_TRUE(Finish(load));
    load.Result();
    EXPECT_FALSE(lockedWhenTheSceneWasBuilt) << "the new scene must start from the defaults";
    EXPECT_TRUE(Tarnwick::ProcessState::Of<AppLived>().seen);
    Tarnwick::ProcessState::ResetForTests();
}

TEST_F(SceneTest, AFailedLoadFailsItsTaskAndTheNextLoadStillRuns) {
    auto service = std::make_shared<SceneManagementService>(std::make_shared<RecordingLoadingScreen>());
    failNextGameLoad = true;
    auto failed = service->LoadScene(1);
    ASSERT_TRUE(Finish(failed));
    EXPECT_THROW(failed.Result(), std::runtime_error);
    EXPECT_FALSE(service->IsLoadingScene());
    // A failed load leaves no main scene behind, not a half-built one.
    EXPECT_EQ(service->CurrentMainScene(), nullptr);

    auto next = service->ReloadGame();
    // Twenty frames are 200 ms on the manual clock, a tight limit that shows up a load still
    // waiting for the failed one.
    ASSERT_TRUE(Finish(next, 20)) << "a load after a failed one must not wait for ever";
    next.Result();
    // One and not two, because the failed build threw before it was counted.
    EXPECT_EQ(gameLoads, 1);
}

TEST_F(SceneTest, OverlappingReloadsRunOneAfterTheOther) {
    auto service = std::make_shared<SceneManagementService>(std::make_shared<RecordingLoadingScreen>());
    auto a = service->ReloadGame();
    auto b = service->ReloadGame();
    ASSERT_TRUE(Finish(a));
    // Both reloads were requested before a frame ran, yet the second has built nothing when the
    // first completes. They are queued, neither merged nor overlapped.
    EXPECT_EQ(gameLoads, 1);
    ASSERT_TRUE(Finish(b));
    EXPECT_EQ(gameLoads, 2);
    loop.RunFrame();
    // The launch scene and one game scene: the second reload unloaded what the first had loaded.
    EXPECT_EQ(loop.Scenes().LoadedScenes().size(), 2u);
}

TEST_F(SceneTest, TheParameterlessConstructorTakesTheLoadingScreenServiceFromTheContainer) {
    // With no loading screen service in the container the constructor throws, so the registration
    // has to come before the construction.
    EXPECT_THROW(SceneManagementService{}, std::exception);
    auto screen = std::make_shared<RecordingLoadingScreen>();
    services.container->AddService<ILoadingScreenService>(screen);
    SceneManagementService service;
    auto reload = service.ReloadGame();
    ASSERT_TRUE(Finish(reload));
    EXPECT_EQ(screen->calls.front(), true);
}

// --- The loading screen -----------------------------------------------------------------------------

TEST_F(SceneTest, TheLoadingScreenFadesOutBeforeItsObjectsGoAndFadesInWhenShown) {
    auto parts = LoadingScreenView::Build({}, {});
    // The aliasing constructor with an empty owner gives a pointer that does not own the screen.
    // The component belongs to its game object, so the container must not delete it.
    services.container->AddService<LoadingScreenObject>(
        std::shared_ptr<LoadingScreenObject>(std::shared_ptr<LoadingScreenObject>(), parts.screen));
    LoadingScreenService service;

    service.SetActiveLoading(false);
    loop.RunFrames(5);  // 50 ms of a 200 ms fade
    EXPECT_TRUE(parts.content->ActiveSelf());
    EXPECT_GT(parts.canvasGroup->Alpha(), 0.0f);
    EXPECT_LT(parts.canvasGroup->Alpha(), 1.0f);
    // Together with the five frames above this is 250 ms, past the 200 ms fade. The content is
    // switched off only once the fade is over.
    loop.RunFrames(20);
    EXPECT_FALSE(parts.content->ActiveSelf());
    EXPECT_EQ(parts.canvasGroup->Alpha(), 0.0f);

    service.SetActiveLoading(true);
    // Showing activates the objects at once, before a frame has run; only the alpha takes time.
    EXPECT_TRUE(parts.content->ActiveSelf());
    // A hide right after a show stops the fade-in; a show during the fade-out keeps the objects.
    loop.RunFrames(5);
    service.SetActiveLoading(false);
    loop.RunFrames(2);
    service.SetActiveLoading(true);
    // Thirty frames are 300 ms, enough for the last fade-in to finish. A fade-out still running
    // from the hide would have switched the content off by now.
    loop.RunFrames(30);
    EXPECT_TRUE(parts.content->ActiveSelf());
    EXPECT_EQ(parts.canvasGroup->Alpha(), 1.0f);
}

TEST_F(SceneTest, WithoutALoadingScreenObjectTheServiceLogsAndDoesNothing) {
    LoadingScreenService service;
    // Nothing is registered in the container, so the service logs an error and returns instead of
    // throwing.
    service.SetActiveLoading(true);
    EXPECT_TRUE(debug->Has(RecordingDebug::Level::Error, "Could not find LoadingScreenObject", "LoadingScreenService"));

    auto& empty = Runtime::GameObject::Create("EmptyScreen").AddComponent<LoadingScreenObject>();
    LoadingScreenService direct(&empty);
    direct.SetActiveLoading(true);  // no objects: nothing at all
    EXPECT_FALSE(empty.IsShowing());
}

TEST_F(SceneTest, TheBarMovesOverScaledTimeAndJumpsToNinetyEightAfterLoadingCompleted) {
    struct Case {
        std::string name;
        float timeScale;
        float completedAfter;  // seconds of real time; < 0: never
        float readAfter;       // seconds of real time
        // The bar goes from 21% to 80% in 3 s, so after 1.5 s it stands at 0.21 + 0.59 * 0.5 =
        // 0.505. Completion starts a 1 s move from there to 98%, which half a second later gives
        // 0.505 + 0.475 * 0.5 = 0.7425. At half the time scale, 3 s of real time count as 1.5 s.
        float expected;
    };
    // 10 ms frames; the animation counts from its first frame, so allow one frame of movement.
    const std::vector<Case> cases{
        {"starts at 21%", 1, -1, 0, 0.21f},
        {"half way after 1.5 s", 1, -1, 1.5f, 0.21f + 0.59f * 0.5f},
        {"holds at 80% after 3 s", 1, -1, 5, 0.8f},
        {"half the time scale, half the way", 0.5f, -1, 3, 0.21f + 0.59f * 0.5f},
        {"early completion goes on from where it stood", 1, 1.5f, 2.0f, 0.505f + (0.98f - 0.505f) * 0.5f},
        {"early completion ends at 98% a second later", 1, 1.5f, 2.6f, 0.98f},
        {"late completion goes on from 80%", 1, 4, 4.5f, 0.8f + 0.18f * 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset and the new bus separate the cases, so a completion posted in one does not
        // carry over into the next.
        Tarnwick::ProcessState::ResetForTests();
        NotificationManager::SetStatic(std::make_shared<NotificationManager>(debug, nullptr));
        loop.GetTime().SetTimeScale(c.timeScale);
        auto parts = LoadingScreenView::Build({}, {});
        Runtime::Ref<LoadingScreenLoadingBar> bar = parts.loadingBar;
        loop.RunFrame();  // the bar starts
        bool completed = false;
        // Seconds become frames at 100 to the second. Adding 0.5 before the cast rounds, so 2.6 s
        // gives 260 frames even if the float product falls just below that.
        for (int frame = 1; frame <= static_cast<int>(c.readAfter * 100 + 0.5f); ++frame) {
            // Posts once, ahead of the frame that reaches the time: frame 150 for 1.5 s. A
            // negative completedAfter skips it.
            if (!completed && c.completedAfter >= 0 && frame >= static_cast<int>(c.completedAfter * 100 + 0.5f)) {
                NotificationManager::Post("LoadingCompleted");
                completed = true;
            }
            loop.RunFrame();
        }
        EXPECT_NEAR(bar->BarProgress(), c.expected, 0.0045f);
        // The slider shows what the bar stood at when it updated this frame: at most one frame behind.
        EXPECT_NEAR(parts.slider->Value(), c.expected, 0.01f);
        // Compared with the slider and not with the bar, because the slider can be a frame behind
        // and the text has to agree with what it shows.
        EXPECT_EQ(parts.percentText->GetText(), LoadingScreenLoadingBar::PercentText(parts.slider->Value()));
        // Removes this case's screen before the next one is built; the frame that follows lets the
        // destruction finish.
        Runtime::Destroy(*parts.root);
        loop.RunFrame();
    }
}

TEST_F(SceneTest, ThePercentageTruncatesAndTheBarHidesWhenTheGameSceneHasLoaded) {
    EXPECT_EQ(LoadingScreenLoadingBar::PercentText(0.21f), "21%");
    EXPECT_EQ(LoadingScreenLoadingBar::PercentText(0.98f), "98%");
    // 99.9 is cut to 99, where rounding would already show 100%.
    EXPECT_EQ(LoadingScreenLoadingBar::PercentText(0.999f), "99%");
    EXPECT_EQ(LoadingScreenLoadingBar::PercentText(0.0f), "0%");

    auto parts = LoadingScreenView::Build({}, {});
    loop.RunFrame();
    EXPECT_EQ(parts.percentText->GetText(), "21%");
    // Loaded through the scene manager, not the service, so the bar reacts to the scene load
    // itself. It is hidden without a frame in between.
    loop.Scenes().LoadScene("GameScene");
    EXPECT_FALSE(parts.slider->GetGameObject().ActiveSelf());
}

// --- Tips ---------------------------------------------------------------------------------------------

TEST_F(SceneTest, TipsCycleInARandomOrderEveryTwoAndAHalfSecondsAndTheLastStays) {
    auto parts = LoadingScreenView::Build({"a", "b", "c"}, {});
    auto* text = parts.content->FindInChildren("Tip")->GetComponent<Runtime::Text>();
    std::vector<std::string> shown;
    // A thousand frames are 10 s, while three tips of 2.5 s take 7.5 s. A cycle that began again
    // would therefore add a fourth entry.
    for (int frame = 0; frame < 1000; ++frame) {
        loop.RunFrame();
        if (shown.empty() || shown.back() != text->GetText()) shown.push_back(text->GetText());
    }
    // The order is random, so a sorted copy is compared, which also shows that each tip came up
    // exactly once.
    std::vector<std::string> sorted = shown;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"a", "b", "c"}));

    auto& authored = Runtime::GameObject::Create("AuthoredTip").AddComponent<Runtime::Text>();
    authored.SetText("Authored");
    auto& none = authored.GetGameObject().AddComponent<TipTextManager>();
    none.SetTipText(&authored);
    // Three seconds is longer than one tip period, so a manager without tips has had time to
    // overwrite the text and must not have done so.
    loop.RunFrames(300);
    EXPECT_EQ(authored.GetText(), "Authored");
}

TEST_F(SceneTest, TheFirstLaunchShowsNoLaunchTipAndLaterOnesFadeOneIn) {
    {
        auto parts = LoadingScreenView::Build({}, {"Bid nil to win big"});
        loop.RunFrame();
        EXPECT_FALSE(parts.launchTip->GetGameObject().ActiveSelf());
        EXPECT_EQ(parts.launchTip->ShownTip(), "");
        // The first launch writes this key, which is what makes the next build count as a later
        // one.
        EXPECT_TRUE(store->HasKey("hasLaunched"));
        Runtime::Destroy(*parts.root);
        loop.RunFrame();
    }
    // A second screen over the same store plays the part of the second launch.
    auto parts = LoadingScreenView::Build({}, {"Bid nil to win big", "Spades are always trump"});
    auto* group = parts.launchTip->GetGameObject().GetComponent<Runtime::CanvasGroup>();
    loop.RunFrame();
    EXPECT_TRUE(parts.launchTip->GetGameObject().ActiveSelf());
    const std::string tip = parts.launchTip->ShownTip();
    EXPECT_TRUE(tip == "Bid nil to win big" || tip == "Spades are always trump") << tip;
    // With the frame above this is 410 ms, still inside the half-second wait. Forty frames later,
    // at 810 ms, the fade must be complete.
    loop.RunFrames(40);
    EXPECT_EQ(group->Alpha(), 0.0f) << "the fade waits half a second";
    loop.RunFrames(40);
    EXPECT_EQ(group->Alpha(), 1.0f);
}

TEST_F(SceneTest, AnEmptyLaunchTipListShowsNoTipOnLaterLaunches) {
    // Setting the key by hand makes this a later launch without running a first one.
    store->SetInt("hasLaunched", 1);
    auto parts = LoadingScreenView::Build({}, {});
    // One second covers both the wait and the fade, so a tip picked from the empty list would have
    // shown or logged an error by now.
    loop.RunFrames(100);
    EXPECT_EQ(parts.launchTip->ShownTip(), "");
    EXPECT_FALSE(parts.launchTip->GetGameObject().ActiveSelf());
    EXPECT_EQ(log.ErrorCount(), 0);
}

}  // namespace
