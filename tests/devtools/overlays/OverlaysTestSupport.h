/*
 * Provides the world that the overlay tests run in: a headless loop with a manual clock, a real
 * statistics service over fake data and storage, and a root canvas. A test fills `tracks` and
 * `storage`, calls LoadStatistics, builds its widgets under `canvas` and then steps time with
 * Frame or Frames. The shared key-value store and the forced debug flag are process-wide, so the
 * world swaps them in its constructor and puts them back in its destructor.
 */
#pragma once

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "foundation/core/DebugManager.h"
#include "foundation/core/NotificationManager.h"
#include "rules/conditions/IConditionSystem.h"
#include "rules/data/IGameData.h"
#include "rules/data/ProgressTrackData.h"
#include "rules/objectives/ActionLibrary.h"
#include "rules/values/Statistics.h"
#include "rules/values/IStatisticsStorage.h"
#include "rules/values/ValueFetcher.h"
#include "runtime/backend/Screenshot.h"
#include "runtime/core/ManualClock.h"
#include "runtime/scene/GameObject.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/UiSystem.h"
#include "tests/ui/UiServicesWorld.h"
#include "ui/screen/ScreenFit.h"

namespace OverlaysTests {

// Progress-track rows by name; nothing else is served.
class TrackData final : public Tarnwick::IGameData {
public:
    // A track whose one limit is `limit`.
    void AddTrack(const std::string& name, std::int64_t limit) {
        auto row = std::make_shared<Tarnwick::ProgressTrackData>();
        row->name = name;
        row->type = "reset";
        Tarnwick::ProgressTrackData::Limit entry;
        entry.limit = limit;
        row->limits.push_back(entry);
        // Adding a name a second time replaces its earlier row.
        _rows[name] = row;
    }

    Runtime::Task<Tarnwick::GameDataLoadResult> Load(std::vector<std::shared_ptr<ConfigurationProvider>>) override {
        co_return Tarnwick::GameDataLoadResult{};
    }
    std::vector<std::shared_ptr<const Tarnwick::DataDefinition>> GetAll() override { return {}; }
    // The types asked for are ignored here: a known name answers true whatever the caller wants it
    // to be.
    bool HaveDataWithName(std::string_view name, std::span<const std::type_index>) override {
        return _rows.count(std::string(name)) != 0;
    }

protected:
    std::shared_ptr<const Tarnwick::DataDefinition> GetDataOfType(std::type_index type, std::string_view,
                                                                  std::string_view name) override {
        // A missing row gives null here too, just as in the lookup it hands over to.
        return FindDataOfType(type, name);
    }
    std::shared_ptr<const Tarnwick::DataDefinition> FindDataOfType(std::type_index type,
                                                                   std::string_view name) override {
        // The type is checked before the name, so a track's name asked for as another kind of data
        // finds nothing.
        if (type != typeid(Tarnwick::ProgressTrackData)) return nullptr;
        auto found = _rows.find(std::string(name));
        return found == _rows.end() ? nullptr : found->second;
    }
    // Listing gives nothing even when tracks were added; a track is reached only by its name.
    std::vector<std::shared_ptr<const Tarnwick::DataDefinition>> AllOfType(std::type_index) override { return {}; }

private:
    std::map<std::string, std::shared_ptr<Tarnwick::ProgressTrackData>> _rows;
};

// Stored statistics and progress starts as a test seeds them; saves are kept in memory.
class SeededStorage final : public Tarnwick::IStatisticsStorage {
public:
    // Load hands out a copy, so changes to this list reach the statistics service only through
    // another load.
    std::vector<Tarnwick::Statistic> amounts;
    // The amount from which progress on a track is counted, by statistic name.
    std::vector<Tarnwick::Statistic> starts;

    // Saving leaves `amounts` and `starts` as the test set them, so a later load reads the seeded
    // values again.
    void Save(const std::vector<Tarnwick::Statistic>&) override {}
    void Save(const Tarnwick::Statistic&) override {}
    void SaveProgressStart(const Tarnwick::Statistic&) override {}
    Runtime::Task<std::vector<Tarnwick::Statistic>> Load() override { co_return amounts; }
    Runtime::Task<std::vector<Tarnwick::Statistic>> LoadProgressStart() override { co_return starts; }
};

// Every condition passes.
class PassingConditions final : public Tarnwick::IConditionSystem {
public:
    bool Evaluate(std::string_view, const Tarnwick::Context&) override { return true; }
    bool Evaluate(std::span<const std::string>, const Tarnwick::Context&, bool) override { return true; }
    bool Evaluate(const Tarnwick::ConditionData&, const Tarnwick::Context&) override { return true; }
    bool Evaluate(std::span<const Tarnwick::ConditionData>, const Tarnwick::Context&, bool) override { return true; }
};

// The headless loop at phone size with the bus, a key-value store of its own, debug mode as asked,
// the game's statistics service (over progress tracks of the test's choosing) and a root canvas. Time
// moves only when a test steps it.
class OverlayWorld : public UiTest::UiServicesWorld {
public:
    explicit OverlayWorld(bool debug = true,
                          const std::string& popupCatalogue = R"({ "assetType": "PopupViewAssets", "assets": {} })") {
        // The member initialisers have already made `store`, `tracks` and `storage` by now. The
        // previous store is kept for the destructor.
        _previousStore = Runtime::KeyValueStore::SetShared(store);
        _previousDebug = Tarnwick::DebugManager::ForceDebug();
        // Debug mode is settled before the services and any overlay are made, so what they read at
        // creation is the test's choice.
        Tarnwick::DebugManager::SetForceDebug(debug);
        InstallServices(popupCatalogue, "Popups.json");
        statistics = std::make_shared<Tarnwick::Statistics>(storage, tracks, std::make_shared<PassingConditions>(),
                                                            std::make_shared<Tarnwick::ValueFetcher>(),
                                                            std::make_shared<Tarnwick::ActionLibrary>(services));
        // The same objects that the test holds are registered, so code that looks up a service and
        // the test itself see one state.
        services->AddService<Tarnwick::IGameData>(tracks);
        services->AddService<Tarnwick::IStatistics>(statistics);
        auto& canvasObject = Runtime::GameObject::Create("Canvas");
        canvasObject.AddComponent<Runtime::Canvas>();
        Tarnwick::Spades::ScreenFit::AddScaler(canvasObject);
        canvas = &canvasObject;
        // One frame runs here, so a test starts with the canvas already through its first update.
        loop.RunFrame();
    }
    ~OverlayWorld() {
        // The scene objects go first, while the test's store and debug flag are still in place for
        // whatever they do on the way out.
        loop.Scenes().DestroyAll();
        Tarnwick::DebugManager::SetForceDebug(_previousDebug);
        Runtime::KeyValueStore::SetShared(_previousStore);
    }

    // One frame that took `seconds` of time.
    void Frame(double seconds) {
        // Adding 0.5 before the cast rounds to the nearest nanosecond: 1/60 s is 16666666.67 ns
        // and becomes 16666667, where plain truncation would give 16666666.
        loop.GetManualClock().SetNextFrameDelta(std::chrono::nanoseconds(static_cast<long long>(seconds * 1e9 + 0.5)));
        loop.RunFrame();
    }
    // The statistics service reads what `storage` holds now.
    void LoadStatistics() {
        auto load = statistics->LoadFromStorage();
        // Loading is a task, so the loop has to turn until it completes; the result is read only
        // after that.
        loop.RunUntil([&] { return load.IsCompleted(); }, 10);
        load.Result();
    }
    void Frames(int count, double seconds) {
        for (int i = 0; i < count; ++i) Frame(seconds);
    }

    // A PNG of the frame when SPADES_SCREENSHOT_DIR names a folder.
    static void Picture(const std::string& name) {
        // Without the variable nothing is drawn to disk, and no test result depends on it.
        if (const char* out = std::getenv("SPADES_SCREENSHOT_DIR"))
            Runtime::Screenshot::WritePng(Runtime::UiSystem::Current().GetDrawList(), std::string(out) + "/" + name);
    }

    std::shared_ptr<Runtime::MemoryKeyValueStore> store = std::make_shared<Runtime::MemoryKeyValueStore>();
    std::shared_ptr<TrackData> tracks = std::make_shared<TrackData>();
    std::shared_ptr<SeededStorage> storage = std::make_shared<SeededStorage>();
    std::shared_ptr<Tarnwick::Statistics> statistics;
    // Owned by the scene, not by this class, so it must not be used once the destructor has
    // destroyed the scenes.
    Runtime::GameObject* canvas = nullptr;

private:
    std::shared_ptr<Runtime::IKeyValueStore> _previousStore;
    bool _previousDebug = false;
};

}  // namespace OverlaysTests
