#include "foundation/core/PrefsManager.h"

#include <algorithm>
#include <string>

#include "foundation/core/ProcessState.h"
#include "foundation/platform/LoggerFallback.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Time.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/store/KeyValueStore.h"

namespace Tarnwick {

// Writes queued in one scene are flushed in the next: the queue outlives every scene, like its component.
struct PrefsManager::State {
    static constexpr std::string_view Name = "PrefsManager";
    static constexpr StateLifetime Lifetime = StateLifetime::Process;
    Runtime::Ref<PrefsManager> _instance;
    bool _needSave = false;
    std::vector<FloatSave> floatSaves;
    std::vector<IntSave> intSaves;
    std::vector<StringSave> stringSaves;
    std::vector<ObjectSave> objectSaves;
    int _failedSaves = 0;
    // Unscaled frame-loop time before which a failed save is not tried again.
    std::chrono::nanoseconds _retryAt{0};
};

PrefsManager::State& PrefsManager::GetState() { return ProcessState::Of<State>(); }

bool PrefsManager::NeedSave() { return GetState()._needSave; }
int PrefsManager::FailedSaves() { return GetState()._failedSaves; }

void PrefsManager::Awake() {
    Runtime::FrameLoop::Current().Hook(Runtime::FramePhase::AfterUpdates).Subscribe(*this, [] { InternalSave(); });
}

void PrefsManager::OnDestroy() {
    auto& state = GetState();
    if (state._instance.Get() == this) state._instance.Reset();
}

// The process may not get another chance: everything pending is made durable, through a save hold too.
void PrefsManager::OnApplicationPause(bool /*paused*/) { Flush(true, true); }
void PrefsManager::OnApplicationQuit() { Flush(true, true); }

void PrefsManager::SetNeedSave(bool value) {
    auto& state = GetState();
    if (!state._instance) {
        // Made straight in the scene that survives scene changes: the queue must outlive every scene.
        auto& object = Runtime::SceneManager::Current().DontDestroyOnLoadScene().CreateGameObject("PrefsManager");
        state._instance = &object.AddComponent<PrefsManager>();
    }
    state._needSave = value;
}

void PrefsManager::Save(std::string_view key, float value) {
    SetNeedSave(true);
    GetState().floatSaves.push_back({std::string(key), value});
}

void PrefsManager::Save(std::string_view key, std::int32_t value) {
    SetNeedSave(true);
    GetState().intSaves.push_back({std::string(key), value});
}

void PrefsManager::Save(std::string_view key, std::string value) {
    SetNeedSave(true);
    GetState().stringSaves.push_back({std::string(key), std::move(value)});
}

void PrefsManager::SaveObject(std::string_view key, QueuedObject value) {
    SetNeedSave(true);
    auto& objectSaves = GetState().objectSaves;
    for (auto& entry : objectSaves) {
        if (entry.key == key) {
            entry.value = std::move(value);
            return;
        }
    }
    objectSaves.push_back({std::string(key), std::move(value)});
}

void PrefsManager::ApplySaves() {
    auto& store = Runtime::KeyValueStore::Shared();
    auto& state = GetState();
    // Each list is taken whole before it is applied, so a write queued while the flush runs (by a
    // serialiser that logs and posts, say) waits for the next flush instead of being lost.
    auto objects = std::exchange(state.objectSaves, {});
    for (auto& entry : objects) {
        try {
            store.SetString(entry.key, PrefsJsonByKey::Serialize(entry.key, entry.value));
        } catch (const std::exception& e) {
            // One object that cannot be written must not cost every other write of the frame.
            const std::string message = "Could not serialise the value of key " + entry.key + " (" +
                                        entry.value.TypeName() + "): " + e.what();
            LoggerFallback::LogError(message, "Save/Load");
        }
    }
    for (auto& entry : std::exchange(state.intSaves, {})) store.SetInt(entry.key, entry.value);
    for (auto& entry : std::exchange(state.stringSaves, {})) store.SetString(entry.key, std::move(entry.value));
    for (auto& entry : std::exchange(state.floatSaves, {})) store.SetFloat(entry.key, entry.value);
}

namespace {

std::chrono::nanoseconds UnscaledNow() {
    Runtime::FrameLoop* loop = Runtime::FrameLoop::TryCurrent();
    return loop != nullptr ? loop->GetTime().UnscaledElapsed() : std::chrono::nanoseconds{0};
}

}  // namespace

void PrefsManager::InternalSave() { Flush(false); }

bool PrefsManager::Commit() { return Flush(true, true); }

bool PrefsManager::Flush(bool now, bool commit) {
    auto& state = GetState();
    auto& _failedSaves = state._failedSaves;
    if (!state._needSave && _failedSaves == 0) return commit ? Runtime::KeyValueStore::Commit() : true;
    // Applied even while a failed save waits for its retry: the store keeps every write pending until
    // a save works, and reads see them at once.
    if (state._needSave) ApplySaves();
    // Anything queued while the flush ran stays flagged for the next one.
    const auto queued = [&state] {
        return !state.objectSaves.empty() || !state.intSaves.empty() || !state.stringSaves.empty() ||
               !state.floatSaves.empty();
    };
    if (_failedSaves > 0 && !now && UnscaledNow() < state._retryAt) {
        SetNeedSave(queued());
        return false;
    }

    const bool saved = commit ? Runtime::KeyValueStore::Commit() : Runtime::KeyValueStore::Shared().Save();
    if (saved) {
        if (_failedSaves > 0)
            LoggerFallback::LogWarning(
                "The game's data was saved after " + std::to_string(_failedSaves) + " failed attempt(s)", "Save/Load");
        _failedSaves = 0;
    } else {
        ++_failedSaves;
        const auto interval = std::min<std::chrono::nanoseconds>(
            std::chrono::seconds(1) * (1LL << std::min(_failedSaves - 1, 16)), RetryIntervalCap);
        state._retryAt = UnscaledNow() + interval;
        LoggerFallback::LogError("Saving the game's data failed (attempt " + std::to_string(_failedSaves) +
                                     "); the changes are kept and saved again in " +
                                     std::to_string(std::chrono::duration_cast<std::chrono::seconds>(interval).count()) +
                                     " s",
                                 "Save/Load");
    }
    SetNeedSave(queued());
    return saved;
}

}  // namespace Tarnwick
