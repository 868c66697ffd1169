#include "foundation/core/PrefsManager.h"

#include <algorithm>
#include <string>

#include "foundation/platform/LoggerFallback.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Time.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/store/KeyValueStore.h"

namespace Tarnwick {

void PrefsManager::Awake() {
    Runtime::FrameLoop::Current().Hook(Runtime::FramePhase::AfterUpdates).Subscribe(*this, [] { InternalSave(); });
}

void PrefsManager::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

// The process may not get another chance: everything pending is made durable, through a save hold too.
void PrefsManager::OnApplicationPause(bool /*paused*/) { Flush(true, true); }
void PrefsManager::OnApplicationQuit() { Flush(true, true); }

void PrefsManager::SetNeedSave(bool value) {
    if (_instance == nullptr) {
        // Made straight in the scene that survives scene changes: the queue must outlive every scene.
        auto& object = Runtime::SceneManager::Current().DontDestroyOnLoadScene().CreateGameObject("PrefsManager");
        _instance = &object.AddComponent<PrefsManager>();
    }
    _needSave = value;
}

void PrefsManager::Save(std::string_view key, float value) {
    SetNeedSave(true);
    floatSaves.push_back({std::string(key), value});
}

void PrefsManager::Save(std::string_view key, std::int32_t value) {
    SetNeedSave(true);
    intSaves.push_back({std::string(key), value});
}

void PrefsManager::Save(std::string_view key, std::string value) {
    SetNeedSave(true);
    stringSaves.push_back({std::string(key), std::move(value)});
}

void PrefsManager::SaveObject(std::string_view key, QueuedObject value) {
    SetNeedSave(true);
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
    // Each list is taken whole before it is applied, so a write queued while the flush runs (by a
    // serialiser that logs and posts, say) waits for the next flush instead of being lost.
    auto objects = std::exchange(objectSaves, {});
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
    for (auto& entry : std::exchange(intSaves, {})) store.SetInt(entry.key, entry.value);
    for (auto& entry : std::exchange(stringSaves, {})) store.SetString(entry.key, std::move(entry.value));
    for (auto& entry : std::exchange(floatSaves, {})) store.SetFloat(entry.key, entry.value);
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
    if (!_needSave && _failedSaves == 0) return commit ? Runtime::KeyValueStore::Commit() : true;
    // Applied even while a failed save waits for its retry: the store keeps every write pending until
    // a save works, and reads see them at once.
    if (_needSave) ApplySaves();
    // Anything queued while the flush ran stays flagged for the next one.
    const auto queued = [] {
        return !objectSaves.empty() || !intSaves.empty() || !stringSaves.empty() || !floatSaves.empty();
    };
    if (_failedSaves > 0 && !now && UnscaledNow() < _retryAt) {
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
        _retryAt = UnscaledNow() + interval;
        LoggerFallback::LogError("Saving the game's data failed (attempt " + std::to_string(_failedSaves) +
                                     "); the changes are kept and saved again in " +
                                     std::to_string(std::chrono::duration_cast<std::chrono::seconds>(interval).count()) +
                                     " s",
                                 "Save/Load");
    }
    SetNeedSave(queued());
    return saved;
}

void PrefsManager::ResetForTests() {
    _instance = nullptr;
    _needSave = false;
    _failedSaves = 0;
    _retryAt = {};
    floatSaves.clear();
    intSaves.clear();
    stringSaves.clear();
    objectSaves.clear();
}

}  // namespace Tarnwick
