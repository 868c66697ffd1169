#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/core/NotificationManager.h"
#include "foundation/core/ProcessState.h"
#include "rules/conditions/IConditionSystem.h"
#include "rules/values/IStatistics.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"
#include "runtime/time/WallClock.h"
#include "services/ads/IAdManagerUi.h"
#include "services/ads/MediationAdProvider.h"
#include "services/ads/StandInMediationSdk.h"
#include "tests/foundation/support/RecordingDebug.h"
#include "tests/foundation/support/ScopedServices.h"
#include "tests/rules/values/FakeStatistics.h"

namespace AdsTest {

// The loading widget and the error dialog, counted; the dialog stays open until the test closes it
// unless `closeDialogAtOnce`.
class RecordingAdUi final : public Tarnwick::Ads::IAdManagerUi {
public:
    void ShowLoadingWidget() override { ++widgetShows; }
    void HideLoadingWidget() override { ++widgetHides; }
    // With closeDialogAtOnce the task is already complete when it is returned, so the awaiting
    // code goes on without help from the test. Otherwise it waits until CloseDialog completes the
    // copy of the source kept here. One copy is kept, so a second dialog opened before the first
    // is closed takes its place.
    Runtime::Task<> ShowRewardedVideoErrorDialog() override {
        ++dialogs;
        Runtime::TaskCompletionSource<> closed;
        if (closeDialogAtOnce) closed.TrySetResult();
        else openDialog = closed;
        return closed.GetTask();
    }
    // Does nothing when no dialog is open. Clearing the source afterwards makes a second call
    // harmless too.
    void CloseDialog() {
        if (openDialog) openDialog->TrySetResult();
        openDialog.reset();
    }

    bool closeDialogAtOnce = true;
    int widgetShows = 0;
    int widgetHides = 0;
    int dialogs = 0;
    std::optional<Runtime::TaskCompletionSource<>> openDialog;
};

// A headless loop with the services the advert code reaches: a recording logger, statistics, an
// in-memory key-value store, a settable wall clock and a bus whose posts are recorded.
class AdsWorld {
public:
    // The process state is reset first, so that nothing set up below is wiped by it. The
    // notification manager is installed before AddObserver, because that static call names no
    // instance to register with.
    AdsWorld() {
        Tarnwick::ProcessState::ResetForTests();
        loop.Scenes().CreateScene("Test");
        services.container->AddService<IDebug>(debug);
        services.container->AddService<Tarnwick::IStatistics>(statistics);
        // SetShared and SetCurrent return what they replace; the destructor needs both values.
        previousStore = Runtime::KeyValueStore::SetShared(store);
        previousClock = Runtime::WallClock::SetCurrent(clock);
        Tarnwick::NotificationManager::SetStatic(std::make_shared<Tarnwick::NotificationManager>(debug, nullptr));
        Tarnwick::NotificationManager::AddObserver([this](const Tarnwick::NotificationPtr& n) { posted.push_back(n); });
    }
    ~AdsWorld() {
        Tarnwick::ProcessState::ResetForTests();
        Runtime::WallClock::SetCurrent(previousClock);
        Runtime::KeyValueStore::SetShared(previousStore);
    }

    // The component belongs to its game object, not to the caller, so the reference ends when that
    // object is destroyed.
    Tarnwick::Ads::MediationAdProvider& MakeProvider(Tarnwick::Ads::MediationAdProvider::Settings settings = {}) {
        auto& provider = Runtime::GameObject::Create("Ads").AddComponent<Tarnwick::Ads::MediationAdProvider>();
        provider.Configure(sdk, std::move(settings));
        return provider;
    }

    int Posts(const std::string& name) const {
        int count = 0;
        for (const auto& n : posted) count += n->name == name ? 1 : 0;
        return count;
    }
    // Searches from the newest post backwards. The result is null when nothing of that name was
    // posted.
    Tarnwick::NotificationPtr LastPost(const std::string& name) const {
        for (auto it = posted.rbegin(); it != posted.rend(); ++it)
            if ((*it)->name == name) return *it;
        return nullptr;
    }
    // Runs frames of 1/60 s until `seconds` of frame time have passed.
    void RunSeconds(double seconds) { loop.RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }

    // Declared first, so it is destroyed after the other members, which may still refer to objects
    // in its scenes.
    Runtime::FrameLoop loop;
    TestSupport::ScopedServices services;
    std::shared_ptr<TestSupport::RecordingDebug> debug = std::make_shared<TestSupport::RecordingDebug>();
    std::shared_ptr<TestDoubles::FakeStatistics> statistics = std::make_shared<TestDoubles::FakeStatistics>();
    std::shared_ptr<Runtime::MemoryKeyValueStore> store = std::make_shared<Runtime::MemoryKeyValueStore>();
    std::shared_ptr<Runtime::ManualWallClock> clock =
        std::make_shared<Runtime::ManualWallClock>(Runtime::DateTime(2026, 3, 1, Runtime::DateTimeKind::Utc));
    std::shared_ptr<Tarnwick::Ads::StandInMediationSdk> sdk = std::make_shared<Tarnwick::Ads::StandInMediationSdk>();
    // Filled by the observer in posting order and not emptied between rounds; a test that repeats
    // its steps clears it itself.
    std::vector<Tarnwick::NotificationPtr> posted;

private:
    std::shared_ptr<Runtime::IKeyValueStore> previousStore;
    std::shared_ptr<Runtime::WallClock> previousClock;
};

}  // namespace AdsTest

namespace AdsTest {

// Answers every named condition from a map; unknown names fail.
class MapConditions final : public Tarnwick::IConditionSystem {
public:
    // An entry must both exist and be true. The view is copied into a string because this map's
    // find takes its own key type.
    bool Evaluate(std::string_view name, const Tarnwick::Context&) override {
        ++evaluations;
        auto found = answers.find(std::string(name));
        return found != answers.end() && found->second;
    }
    // The overloads that take lists or condition data answer false whatever the map holds, and
    // leave the evaluations counter alone.
    bool Evaluate(std::span<const std::string>, const Tarnwick::Context&, bool) override { return false; }
    bool Evaluate(const Tarnwick::ConditionData&, const Tarnwick::Context&) override { return false; }
    bool Evaluate(std::span<const Tarnwick::ConditionData>, const Tarnwick::Context&, bool) override { return false; }

    std::map<std::string, bool> answers;
    int evaluations = 0;
};

}  // namespace AdsTest
