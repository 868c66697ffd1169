#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/PrefsJsonByKey.h"
#include "foundation/core/JsonExtensions.h"
#include "runtime/scene/Component.h"

namespace Tarnwick {

// The write queue in front of the key-value store. Writes of a frame are collected and applied
// together once per frame after all updates, when the app pauses or resumes, and when it quits, then
// the store is saved once. Objects are queued by reference and serialised only then, so a large
// object written many times in a frame costs one serialisation. Main thread only.
class PrefsManager : public Runtime::Component {
public:
    struct FloatSave {
        std::string key;
        float value;
    };
    struct IntSave {
        std::string key;
        std::int32_t value;
    };
    struct StringSave {
        std::string key;
        std::string value;
    };
    struct ObjectSave {
        std::string key;
        QueuedObject value;
    };

    static void Save(std::string_view key, float value);
    static void Save(std::string_view key, std::int32_t value);
    static void Save(std::string_view key, std::string value);
    static void Save(std::string_view key, const char* value) { Save(key, std::string(value)); }
    // Queues an object write; a queued write of the same key is replaced in place.
    template <class T>
    static void Save(std::string_view key, std::shared_ptr<const T> value) {
        SaveObject(key, QueuedObject::Of<T>(std::move(value), [](const T& v) { return JsonExtensions::ToJson(v); }));
    }
    template <class T>
    static void Save(std::string_view key, std::shared_ptr<T> value) {
        Save<T>(key, std::shared_ptr<const T>(std::move(value)));
    }

    // Applies every queued write and saves the store; nothing at all when nothing is queued and no
    // save has failed.
    //
    // A save can fail (another process holding the store's file past its busy time-out, a full disk).
    // The writes then stay pending in the store, which reads them back as usual, and the failure is
    // logged; the save is tried again by the next flushes, one second later at first and then at
    // doubling intervals up to RetryIntervalCap, so that a store that keeps failing does not stall
    // every frame for its busy time-out. A pause or quit tries at once: the process may not get
    // another chance.
    static void InternalSave();
    // Applies every queued write and makes the store durable at once, also while a
    // Runtime::KeyValueStore::SaveHold keeps other saves back: the game's checkpoints, which must
    // land whole with everything paid since the one before. False when the store could not save (the
    // writes stay pending and the next flushes try again).
    static bool Commit();
    static bool NeedSave();
    // Saves that failed in a row since the last one that worked.
    static int FailedSaves();
    static constexpr std::chrono::seconds RetryIntervalCap{30};

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    static void SaveObject(std::string_view key, QueuedObject value);
    static void SetNeedSave(bool value);
    static void ApplySaves();
    // `now`: whether a failed save is tried again at once, whatever the interval says; `commit`: whether
    // the save goes through a save hold.
    static bool Flush(bool now, bool commit = false);

    // The queue and its component, kept in the process state.
    struct State;
    static State& GetState();
};

}  // namespace Tarnwick
