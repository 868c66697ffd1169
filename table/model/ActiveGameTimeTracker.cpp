/*
 * Counts the seconds of the current game frame by frame and adds them to a lifetime total when a
 * new game starts. The count belongs to the tracker, while the total sits in a process-wide slot
 * and in the store. Focus, pause and enable events all lead to SetPaused, which stops the count
 * and arms the skipped frame on resuming.
 */
#include "table/model/ActiveGameTimeTracker.h"

#include <cmath>
#include <string_view>

#include "foundation/core/PrefsManager.h"
#include "foundation/core/ProcessState.h"
#include "runtime/core/Time.h"
#include "runtime/scene/GameObject.h"
#include "runtime/store/KeyValueStore.h"

namespace Tarnwick::Spades {

float ActiveGameTimeTracker::StoredTotal() {
    return Runtime::KeyValueStore::HasShared() ? Runtime::KeyValueStore::Shared().GetFloat(pastGameTimePrefsKey, 0.0f)
                                               : 0.0f;
}

// The tracker counts the game of the running scene; the next scene makes its own.
struct ActiveGameTimeTracker::SceneState {
    static constexpr std::string_view Name = "ActiveGameTimeTracker";
    static constexpr StateLifetime Lifetime = StateLifetime::Scene;
    Runtime::Ref<ActiveGameTimeTracker> instance;
};

// The banked seconds of all earlier games: read from the store once a tracker is made, kept after it.
struct ActiveGameTimeTracker::TotalState {
    static constexpr std::string_view Name = "ActiveGameTimeTracker.totalPastGameTime";
    static constexpr StateLifetime Lifetime = StateLifetime::Process;
    float totalPastGameTime = 0.0f;
};

ActiveGameTimeTracker::SceneState& ActiveGameTimeTracker::GetSceneState() { return ProcessState::Of<SceneState>(); }

ActiveGameTimeTracker* ActiveGameTimeTracker::Instance() { return GetSceneState().instance.Get(); }

float& ActiveGameTimeTracker::totalPastGameTime() { return ProcessState::Of<TotalState>().totalPastGameTime; }

ActiveGameTimeTracker& ActiveGameTimeTracker::Create(Runtime::GameObject* hierarchyParent) {
    auto& object = Runtime::GameObject::Create(ObjectName, hierarchyParent);
    auto& tracker = object.AddComponent<ActiveGameTimeTracker>();
    GetSceneState().instance = Runtime::Ref<ActiveGameTimeTracker>(&tracker);
    // The total is replaced, not added to, so making another tracker does not count the banked
    // seconds twice.
    totalPastGameTime() = StoredTotal();
    return tracker;
}

void ActiveGameTimeTracker::SetGameTime(float t) {
    // With 100 banked and 40 counted, 0 makes the total 140 and the count 0, whereas 25 leaves 100
    // banked and sets the count to 25. A second 0 straight after adds nothing.
    if (t == 0.0f) {
        totalPastGameTime() += currentGameTime;
        PrefsManager::Save(pastGameTimePrefsKey, totalPastGameTime());
    }
    currentGameTime = t;
}

float ActiveGameTimeTracker::GetTotalGameTime() {
    const ActiveGameTimeTracker* tracker = Instance();
    if (!tracker) return StoredTotal();
    // nearbyint rounds in the default mode, to nearest with halves to the even neighbour.
    return std::nearbyint(totalPastGameTime() + tracker->currentGameTime);
}

void ActiveGameTimeTracker::Update() {
    if (isPaused) return;
    if (_skipNextFrame) {
        _skipNextFrame = false;
        return;
    }
    currentGameTime += Runtime::Time::Current().DeltaTime();
}

void ActiveGameTimeTracker::SetPaused(bool paused) {
    // Only a change from paused to running arms the skip, so a focus event during play, or the
    // first enable, loses no frame.
    if (isPaused && !paused) _skipNextFrame = true;
    isPaused = paused;
}

void ActiveGameTimeTracker::OnEnable() { SetPaused(false); }

void ActiveGameTimeTracker::OnDisable() { SetPaused(true); }

// All these events write the one flag, so the latest of them decides whether time is counted.
void ActiveGameTimeTracker::OnApplicationFocus(bool focused) { SetPaused(!focused); }

void ActiveGameTimeTracker::OnApplicationPause(bool paused) { SetPaused(paused); }

void ActiveGameTimeTracker::OnDestroy() {
    auto& instance = GetSceneState().instance;
    // A newer tracker may already hold the slot through Create, and the late end of an older one
    // must not empty it.
    if (instance.Get() == this) instance = {};
}

}  // namespace Tarnwick::Spades
