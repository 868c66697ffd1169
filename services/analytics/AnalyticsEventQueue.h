#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/ProcessState.h"
#include "runtime/core/CancellationTokenSource.h"
#include "runtime/core/Event.h"
#include "runtime/core/Subscription.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "services/analytics/AnalyticsRecords.h"

namespace OrrenvaleSDK::Services::Analytics {

// Gathers the serialised events of the cloud analytics stream and writes them in batches to numbered
// JSON files under "Analytics/Queue" in the persistent-data folder, where the uploader finds them. One
// component on its own scene object, kept across scene loads, made on first use. Main thread only;
// only the serialisation of each event runs on a worker.
class AnalyticsEventQueue : public Runtime::Component {
public:
    static constexpr std::string_view QueueStoragePath = "Analytics/Queue";
    // Batches the back end refused and files that do not read: kept for a look into the fault, never
    // uploaded again.
    static constexpr std::string_view SetAsideStoragePath = "Analytics/SetAside";
    static constexpr std::size_t MaxQueueSize = 100;
    static constexpr double FlushDelaySeconds = 20.0;
    static constexpr std::size_t QueueSize = 40;
    // An offline player must not fill the disk: past this many batch files the oldest go, and past this
    // many events held in memory (batches that could not be written) the oldest go too.
    static constexpr std::size_t MaxQueueFiles = 500;
    static constexpr std::size_t MaxInMemoryEvents = 5000;

    // The in-memory events as the uploader takes them: `firstSequence` numbers the first entry, so
    // that clearing what was uploaded removes exactly those entries whatever happened meanwhile.
    struct InMemorySnapshot {
        std::uint64_t firstSequence = 0;
        std::vector<std::string> entries;
    };

    // Without the flush loop only pauses, quits, explicit flushes and a queue above MaxQueueSize
    // write batches (tests look at those paths on their own).
    explicit AnalyticsEventQueue(bool runFlushLoop = true) : _runFlushLoop(runFlushLoop) {}
    ~AnalyticsEventQueue() override;

    // Each of these first makes the one queue when there is none (a frame loop must be running).
    static std::size_t Count();
    // Serialises on a worker and queues the text; not awaited.
    static void Add(AnalyticsEvent event);
    // Takes the first min(count, Count()) texts off the queue; none when it is empty.
    static std::optional<std::vector<std::string>> Remove(std::size_t count);
    static std::vector<std::string> GetInMemoryQueue();
    static InMemorySnapshot GetInMemorySnapshot();
    // Removes `count` entries from the front.
    static void ClearInMemoryQueue(std::size_t count);
    // Removes the entries numbered below `sequence` that are still held.
    static void ClearInMemoryQueueBefore(std::uint64_t sequence);
    static void FlushToDisk();
    // Raised after every flush that wrote or kept a batch, with the queue's count (0).
    static Runtime::Subscription SubscribeQueueFlushed(std::function<void(int)> callback);

    // The queue files waiting for upload, oldest first (temporary files of a write cut short are not
    // among them).
    static std::vector<std::string> ListQueueFiles();
    // Moves a file that must not be uploaded again into the set-aside folder; false when it could not.
    static bool SetAside(const std::string& fullPath, std::string_view reason);

protected:
    void Awake() override;
    Runtime::Task<> Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    static AnalyticsEventQueue& Instance();
    Runtime::Task<> AddEvent(AnalyticsEvent event);
    Runtime::Task<> FlushLoop();
    // Writes the queue as a batch, and the batches held in memory after it; with
    // `evenWithoutNewEvents`, the held ones also when no new event waits.
    void Flush(bool evenWithoutNewEvents = false);
    // Writes one batch to a new file, atomically; the file's path or none.
    static std::optional<std::string> WriteBatch(const std::vector<std::string>& batch);
    void KeepInMemory(std::vector<std::string> batch);
    static void DropOldestFiles();

    // The queue is kept across scene changes with its object: events are logged during the loads.
    struct InstanceState {
        static constexpr std::string_view Name = "AnalyticsEventQueue";
        static constexpr Tarnwick::StateLifetime Lifetime = Tarnwick::StateLifetime::Process;
        Runtime::Ref<AnalyticsEventQueue> sharedQueue;
    };
    static Runtime::Ref<AnalyticsEventQueue>& InstanceSlot() {
        return Tarnwick::ProcessState::Of<InstanceState>().sharedQueue;
    }
    static Runtime::Event<int>& QueueFlushed();

    std::vector<std::string> _queue;
    std::deque<std::string> _inMemoryQueue;
    std::uint64_t _inMemoryFirstSequence = 0;
    Runtime::CancellationTokenSource _ctSource;
    bool _runFlushLoop = true;
};

}  // namespace OrrenvaleSDK::Services::Analytics
