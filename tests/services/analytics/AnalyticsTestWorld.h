#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/core/NotificationManager.h"
#include "foundation/core/PrefsManager.h"
#include "foundation/core/ProcessState.h"
#include "foundation/platform/UserProperties.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/io/DataFolders.h"
#include "runtime/io/Files.h"
#include "runtime/json/JsonSerializer.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"
#include "runtime/time/WallClock.h"
#include "services/analytics/AnalyticsEventQueue.h"
#include "services/analytics/StandardEventParameters.h"
#include "services/analytics/TarnwickAnalytics.h"
#include "tests/foundation/support/RecordingDebug.h"
#include "tests/foundation/support/ScopedServices.h"
#include "tests/runtime/core/LogCapture.h"
#include "tests/runtime/io/TempFolder.h"

namespace AnalyticsTest {

using OrrenvaleSDK::Services::Analytics::AnalyticsEventQueue;

// What a test of the analytics stream needs around it: data folders of its own (they outlive the
// frame loop, so a second loop can stand for the next run of the app), an in-memory key-value store,
// a settable wall clock, a fresh service container and bus, and the platform log captured. The frame
// loop is made by each test (`StartRun`), so that a test can end one run and start another.
class AnalyticsWorld {
public:
    AnalyticsWorld() {
        if (Runtime::DataFolders::HasCurrent()) savedFolders = Runtime::DataFolders::Current();
        Runtime::DataFolders::SetCurrent(Runtime::DataFolders(root / "persistent", root / "streaming", root / "temp"));
        previousStore = Runtime::KeyValueStore::SetShared(store);
        previousClock = Runtime::WallClock::SetCurrent(clock);
        Tarnwick::ProcessState::ResetForTests();
        StartRun();
    }
    ~AnalyticsWorld() {
        loop.reset();
        Tarnwick::ProcessState::ResetForTests();
        Runtime::WallClock::SetCurrent(previousClock);
        Runtime::KeyValueStore::SetShared(previousStore);
        if (savedFolders) Runtime::DataFolders::SetCurrent(*savedFolders);
        else Runtime::DataFolders::ClearCurrent();
    }

    // A new run of the app on the same folders: the old loop (and every object of it) is gone.
    void StartRun() {
        loop.reset();
        Tarnwick::ProcessState::ResetForTests();
        loop = std::make_unique<Runtime::FrameLoop>();
        loop->Scenes().CreateScene("Test");
        Tarnwick::NotificationManager::SetStatic(std::make_shared<Tarnwick::NotificationManager>(debug, nullptr));
    }

    // A queue whose batches are written only on demand (no flush loop).
    AnalyticsEventQueue& MakeQueueWithoutLoop() {
        auto& object = loop->Scenes().DontDestroyOnLoadScene().CreateGameObject("AnalyticsEventQueue");
        return object.AddComponent<AnalyticsEventQueue>(false);
    }

    void RunSeconds(double seconds) { loop->RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }
    bool RunUntil(const std::function<bool()>& predicate, int maxFrames = 600) {
        return loop->RunUntil(predicate, maxFrames);
    }

    std::filesystem::path QueueFolder() const { return root / "persistent" / "Analytics" / "Queue"; }
    std::filesystem::path SetAsideFolder() const { return root / "persistent" / "Analytics" / "SetAside"; }
    std::vector<std::string> QueueFiles() const { return AnalyticsEventQueue::ListQueueFiles(); }
    static std::vector<std::string> ReadBatch(const std::string& file) {
        return Runtime::JsonSerializer::Read<std::vector<std::string>>(Runtime::Files::ReadText(file),
                                                                       Runtime::JsonProfile::Plain);
    }
    static Runtime::OrderedJson Event(const std::string& text) { return Runtime::OrderedJson::parse(text); }
    std::vector<Runtime::OrderedJson> AllQueuedEvents() const {
        std::vector<Runtime::OrderedJson> events;
        for (const auto& file : QueueFiles())
            for (const auto& text : ReadBatch(file)) events.push_back(Event(text));
        return events;
    }

    RuntimeTests::TempFolder root;
    RuntimeTest::LogCapture log;
    TestSupport::ScopedServices services;
    std::shared_ptr<TestSupport::RecordingDebug> debug = std::make_shared<TestSupport::RecordingDebug>();
    std::shared_ptr<Runtime::MemoryKeyValueStore> store = std::make_shared<Runtime::MemoryKeyValueStore>();
    std::shared_ptr<Runtime::ManualWallClock> clock =
        std::make_shared<Runtime::ManualWallClock>(Runtime::DateTime(2026, 3, 5, 14, 7, 9, Runtime::DateTimeKind::Utc));
    std::unique_ptr<Runtime::FrameLoop> loop;

private:
    std::optional<Runtime::DataFolders> savedFolders;
    std::shared_ptr<Runtime::IKeyValueStore> previousStore;
    std::shared_ptr<Runtime::WallClock> previousClock;
};

}  // namespace AnalyticsTest
