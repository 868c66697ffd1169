#include "table/model/ActiveGameTimeTracker.h"

#include <cmath>

#include "foundation/core/PrefsManager.h"
#include "runtime/core/Time.h"
#include "runtime/scene/GameObject.h"
#include "runtime/store/KeyValueStore.h"

namespace Tarnwick::Spades {

float ActiveGameTimeTracker::StoredTotal() {
    return Runtime::KeyValueStore::HasShared() ? Runtime::KeyValueStore::Shared().GetFloat(pastGameTimePrefsKey, 0.0f)
                                               : 0.0f;
}

ActiveGameTimeTracker& ActiveGameTimeTracker::Create(Runtime::GameObject* hierarchyParent) {
    auto& object = Runtime::GameObject::Create(ObjectName, hierarchyParent);
    auto& tracker = object.AddComponent<ActiveGameTimeTracker>();
    instance = Runtime::Ref<ActiveGameTimeTracker>(&tracker);
    totalPastGameTime = StoredTotal();
    return tracker;
}

void ActiveGameTimeTracker::SetGameTime(float t) {
    if (t == 0.0f) {
        totalPastGameTime += currentGameTime;
        PrefsManager::Save(pastGameTimePrefsKey, totalPastGameTime);
    }
    currentGameTime = t;
}

float ActiveGameTimeTracker::GetTotalGameTime() {
    if (!instance) return StoredTotal();
    // nearbyint rounds in the default mode, to nearest with halves to the even neighbour.
    return std::nearbyint(totalPastGameTime + instance->currentGameTime);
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
    if (isPaused && !paused) _skipNextFrame = true;
    isPaused = paused;
}

void ActiveGameTimeTracker::OnEnable() { SetPaused(false); }

void ActiveGameTimeTracker::OnDisable() { SetPaused(true); }

void ActiveGameTimeTracker::OnApplicationFocus(bool focused) { SetPaused(!focused); }

void ActiveGameTimeTracker::OnApplicationPause(bool paused) { SetPaused(paused); }

void ActiveGameTimeTracker::OnDestroy() {
    if (instance.Get() == this) instance = {};
}

void ActiveGameTimeTracker::ResetForTests() {
    instance = {};
    totalPastGameTime = 0.0f;
}

}  // namespace Tarnwick::Spades
