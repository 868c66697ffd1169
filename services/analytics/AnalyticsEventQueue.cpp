/*
 * Collects analytics events as JSON text and writes them to disk in batches, one file per batch.
 * The static calls all go to a single component that is created on first use. An added event is
 * serialised, joins the queue, and leaves it when a flush writes the whole queue to a new file. A
 * batch that cannot be written is held in a second, numbered in-memory queue, which later flushes
 * try to write again. Flushes come from a timed loop, an overfull queue, pause, quit or a direct
 * call, and listeners are told after each one that moved something.
 */
#include "services/analytics/AnalyticsEventQueue.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fmt/format.h>
#include <system_error>
#include <utility>

#include "foundation/core/JsonExtensions.h"
#include "runtime/core/Awaitables.h"
#include "runtime/core/Diagnostics.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Time.h"
#include "runtime/io/DataFolders.h"
#include "runtime/io/Files.h"
#include "runtime/json/JsonSerializer.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/time/WallClock.h"

namespace OrrenvaleSDK::Services::Analytics {

namespace fs = std::filesystem;

namespace {

fs::path Folder(std::string_view relative) { return Runtime::DataFolders::Current().PersistentData() / relative; }

// Every field is zero-padded, so stamps sort by time when compared as text: 7:08:09 ends in
// T07-08-09. Hyphens replace the usual colons, which Windows does not accept in file names. The
// resolution is one second, so WriteBatch adds a counter.
std::string Stamp() {
    const Runtime::DateTime now = Runtime::WallClock::Current()->UtcNow();
    return fmt::format("{:04}-{:02}-{:02}T{:02}-{:02}-{:02}", now.Year(), now.Month(), now.Day(), now.Hour(),
                       now.Minute(), now.Second());
}

// Gives an empty string for missing data and for JSON that is not an object, so the caller can log
// it unchecked.
std::string KeysOf(const std::optional<Runtime::OrderedJson>& data) {
    std::string keys;
    if (!data || !data->is_object()) return keys;
    for (auto it = data->begin(); it != data->end(); ++it) {
        if (!keys.empty()) keys += ", ";
        keys += it.key();
    }
    return keys;
}

}  // namespace

namespace {
// Listeners stay subscribed across scene changes, as the queue does.
struct FlushedState {
    static constexpr std::string_view Name = "AnalyticsEventQueue.flushed";
    static constexpr Tarnwick::StateLifetime Lifetime = Tarnwick::StateLifetime::Process;
    Runtime::Event<int> flushed;
};
}  // namespace

Runtime::Event<int>& AnalyticsEventQueue::QueueFlushed() {
    return Tarnwick::ProcessState::Of<FlushedState>().flushed;
}

AnalyticsEventQueue::~AnalyticsEventQueue() = default;

// The slot is filled by Awake, not here. Even a plain query such as Count can create the object.
AnalyticsEventQueue& AnalyticsEventQueue::Instance() {
    if (auto* queue = InstanceSlot().Get()) return *queue;
    auto& object =
        Runtime::SceneManager::Current().DontDestroyOnLoadScene().CreateGameObject("AnalyticsEventQueue");
    return object.AddComponent<AnalyticsEventQueue>();
}

// The first component keeps the slot; a later one leaves it alone. Only a root object is marked to
// survive scene loads.
void AnalyticsEventQueue::Awake() {
    if (!InstanceSlot()) InstanceSlot() = this;
    if (GetGameObject().Parent() == nullptr) Runtime::DontDestroyOnLoad(GetGameObject());
}

// The loop is detached and an empty task returned, so Start does not last as long as the loop.
// With the loop switched off, events reach disk only through an overfull queue, pause, quit or
// FlushToDisk.
Runtime::Task<> AnalyticsEventQueue::Start() {
    if (!_runFlushLoop) return {};
    Runtime::Task<> loop = FlushLoop();
    loop.Forget();
    return {};
}

// A pause may be the last moment the app gets, and a quit is: what only memory holds would be lost
// with the process, even when no new event came to carry it to disk with its batch.
void AnalyticsEventQueue::OnApplicationPause(bool paused) {
    if (paused) Flush(true);
}

void AnalyticsEventQueue::OnApplicationQuit() {
    Flush(true);
    // Ends FlushLoop: its wait watches this token, and the loop condition then prevents another
    // pass.
    _ctSource.Cancel();
}

void AnalyticsEventQueue::OnDestroy() {
    // A duplicate being destroyed must not clear the slot of the component in use.
    if (InstanceSlot().Get() == this) InstanceSlot().Reset();
}

// Counts only events not yet flushed; those held after a failed write are not included.
std::size_t AnalyticsEventQueue::Count() { return Instance()._queue.size(); }

// Returns without waiting for serialisation, so the event may not be in Count yet.
void AnalyticsEventQueue::Add(AnalyticsEvent event) {
    Runtime::Task<> adding = Instance().AddEvent(std::move(event));
    adding.Forget();
}

Runtime::Task<> AnalyticsEventQueue::AddEvent(AnalyticsEvent event) {
    // Tested before the new event is appended, so the queue may reach MaxQueueSize + 1 before this
    // flushes it.
    if (_queue.size() > MaxQueueSize) {
        Runtime::PlatformLog::Warning("QueueCount exceeded, flushing to disk");
        Flush();
    }
    // The log details are copied first because the event is moved into the serialiser below. If
    // that throws, text stays empty and the event is dropped with only these details logged.
    const std::string eventName = event.eventName;
    const std::string dataType = event.eventData ? event.eventData->type_name() : "";
    const std::string keys = KeysOf(event.eventData);
    std::optional<std::string> text;
    try {
        Runtime::Task<std::string> serialising = JsonExtensions::ToJsonAsync(std::move(event));
        text = co_await serialising;
    } catch (...) {
        Runtime::PlatformLog::Error("Encountered error while trying to serialize event: " + eventName);
        Runtime::PlatformLog::Error(fmt::format("Event data type: {} keys: {}", dataType, keys));
        Runtime::PlatformLog::Error(Runtime::Diagnostics::DescribeException(std::current_exception()));
    }
    if (text) _queue.push_back(std::move(*text));
}

// Takes the oldest queued events, at most as many as exist: asking for 10 with 3 queued returns 3.
// The caller then owns them, and no flush will write them. An empty queue gives nullopt, not an
// empty list.
std::optional<std::vector<std::string>> AnalyticsEventQueue::Remove(std::size_t count) {
    auto& queue = Instance()._queue;
    if (queue.empty()) return std::nullopt;
    const auto taken = static_cast<std::ptrdiff_t>(std::min(count, queue.size()));
    std::vector<std::string> removed(std::make_move_iterator(queue.begin()),
                                     std::make_move_iterator(queue.begin() + taken));
    queue.erase(queue.begin(), queue.begin() + taken);
    return removed;
}

std::vector<std::string> AnalyticsEventQueue::GetInMemoryQueue() { return GetInMemorySnapshot().entries; }

AnalyticsEventQueue::InMemorySnapshot AnalyticsEventQueue::GetInMemorySnapshot() {
    const auto& queue = Instance();
    return {queue._inMemoryFirstSequence, {queue._inMemoryQueue.begin(), queue._inMemoryQueue.end()}};
}

// Counts from the present front, so it fits only if nothing has left the queue since the caller
// read it. Otherwise use the sequence from the snapshot.
void AnalyticsEventQueue::ClearInMemoryQueue(std::size_t count) {
    auto& queue = Instance();
    ClearInMemoryQueueBefore(queue._inMemoryFirstSequence + count);
}

// Sequence numbers stay with their entries when the front is dropped. A snapshot starting at 40
// with 3 entries is cleared with 43; if 2 were dropped meanwhile, the front is 42 and just one
// more goes. A sequence already passed removes nothing.
void AnalyticsEventQueue::ClearInMemoryQueueBefore(std::uint64_t sequence) {
    auto& queue = Instance();
    while (!queue._inMemoryQueue.empty() && queue._inMemoryFirstSequence < sequence) {
        queue._inMemoryQueue.pop_front();
        ++queue._inMemoryFirstSequence;
    }
}

// Does nothing when there are no new events, even if failed batches are still held in memory.
void AnalyticsEventQueue::FlushToDisk() { Instance().Flush(); }

Runtime::Subscription AnalyticsEventQueue::SubscribeQueueFlushed(std::function<void(int)> callback) {
    return QueueFlushed().Subscribe(std::move(callback));
}

void AnalyticsEventQueue::Flush(bool evenWithoutNewEvents) {
    const bool newEvents = !_queue.empty();
    if (!newEvents && !(evenWithoutNewEvents && !_inMemoryQueue.empty())) return;
    bool movedAny = newEvents;
    // Without new events the write is skipped, so no empty batch file appears, and control goes
    // straight to the held events. If the new batch fails, the held ones are not tried in this
    // flush.
    if (!newEvents || WriteBatch(_queue)) {
        if (!_inMemoryQueue.empty()) {
            // The disk takes batches again: the ones that could not be written get their file now, so
            // that a later kill does not lose them.
            const std::vector<std::string> kept(_inMemoryQueue.begin(), _inMemoryQueue.end());
            if (WriteBatch(kept)) {
                ClearInMemoryQueueBefore(_inMemoryFirstSequence + kept.size());
                movedAny = true;
            }
        }
    } else {
        Runtime::PlatformLog::Warning("Could not write queue to disk. Storing in memory");
        KeepInMemory(std::move(_queue));
    }
    _queue.clear();
    if (!movedAny) return;
    DropOldestFiles();
    // Also raised when the batch went to memory instead of disk. The number passed is the queue
    // size after the clear, not the size of the batch.
    QueueFlushed().Invoke(static_cast<int>(_queue.size()));
}

// The limit counts events, not batches. Going 3 over it drops the 3 at the front, and the first
// sequence number moves up by 3.
void AnalyticsEventQueue::KeepInMemory(std::vector<std::string> batch) {
    for (auto& entry : batch) _inMemoryQueue.push_back(std::move(entry));
    if (_inMemoryQueue.size() <= MaxInMemoryEvents) return;
    const std::size_t dropped = _inMemoryQueue.size() - MaxInMemoryEvents;
    Runtime::PlatformLog::Warning(fmt::format(
        "The analytics events held in memory exceed {}; dropping the {} oldest", MaxInMemoryEvents, dropped));
    ClearInMemoryQueueBefore(_inMemoryFirstSequence + dropped);
}

// Returns the path of the new file, or nullopt on failure. Standard exceptions, including one from
// ThrowIfFailed, end here so that Flush can still keep the batch in memory.
std::optional<std::string> AnalyticsEventQueue::WriteBatch(const std::vector<std::string>& batch) {
    try {
        const fs::path folder = Folder(QueueStoragePath);
        Runtime::Files::CreateDirectories(folder).ThrowIfFailed();
        const std::string stamp = Stamp();
        fs::path file;
        // Two batches in the same second get 0000 and 0001. Without the search for a free name,
        // the write below would replace the earlier batch.
        for (int counter = 0;; ++counter) {
            file = folder / fmt::format("{}-{:04}.json", stamp, counter);
            if (!Runtime::Files::Exists(file)) break;
        }
        // Whole or not at all: a kill in the middle of a write must not leave half a batch that the
        // uploader would later find unreadable.
        const auto written = Runtime::Files::TryReplaceAtomically(
            file, Runtime::JsonSerializer::Write(batch, Runtime::JsonProfile::Plain));
        if (!written) {
            Runtime::PlatformLog::Error(written.Error().message);
            return std::nullopt;
        }
        return file.string();
    } catch (const std::exception& e) {
        Runtime::PlatformLog::Error(fmt::format("Could not write an analytics batch to disk: {}", e.what()));
        return std::nullopt;
    }
}

// Treats the front of the list as the oldest, so it depends on the order ListQueueFiles returns. A
// failed delete is logged and the rest still go; the file is counted again next time.
void AnalyticsEventQueue::DropOldestFiles() {
    std::vector<std::string> files = ListQueueFiles();
    if (files.size() <= MaxQueueFiles) return;
    const std::size_t dropped = files.size() - MaxQueueFiles;
    for (std::size_t i = 0; i < dropped; ++i) {
        Runtime::PlatformLog::Warning(fmt::format(
            "The analytics queue holds more than {} batches; dropping the oldest: {}", MaxQueueFiles, files[i]));
        const auto deleted = Runtime::Files::Delete(files[i]);
        if (!deleted) Runtime::PlatformLog::Error(deleted.Error().message);
    }
}

// A folder that cannot be listed gives an empty list, just like an empty folder. Temporary files
// of an atomic write are left out because they are not finished batches.
std::vector<std::string> AnalyticsEventQueue::ListQueueFiles() {
    std::vector<std::string> files;
    auto listed = Runtime::Files::ListFiles(Folder(QueueStoragePath));
    if (!listed) {
        Runtime::PlatformLog::Error(listed.Error().message);
        return files;
    }
    for (const auto& file : listed.Value()) {
        const std::string name = file.filename().string();
        if (file.extension() == ".json" && !Runtime::Files::IsReplacementTemporary(name)) files.push_back(file.string());
    }
    return files;
}

// Moves a batch out of the queue folder with its contents kept. On false the file is still where
// it was.
bool AnalyticsEventQueue::SetAside(const std::string& fullPath, std::string_view reason) {
    const fs::path source(fullPath);
    const fs::path folder = Folder(SetAsideStoragePath);
    std::error_code error;
    if (auto created = Runtime::Files::CreateDirectories(folder); !created) {
        Runtime::PlatformLog::Error(created.Error().message);
        return false;
    }
    fs::path target = folder / source.filename();
    // If a.json is taken, a.2.json is tried, then a.3.json. A rename onto an existing file could
    // overwrite it.
    for (int n = 2; Runtime::Files::Exists(target); ++n)
        target = folder / fmt::format("{}.{}{}", source.stem().string(), n, source.extension().string());
    fs::rename(source, target, error);
    if (error) {
        Runtime::PlatformLog::Error(fmt::format("Could not set the analytics batch {} aside ({}): {}", fullPath, reason,
                                                error.message()));
        return false;
    }
    Runtime::PlatformLog::Error(fmt::format("Analytics batch {} set aside as {}: {}", fullPath, target.string(), reason));
    return true;
}

Runtime::Task<> AnalyticsEventQueue::FlushLoop() {
    while (!_ctSource.IsCancellationRequested()) {
        // Runs before the first wait, so events queued before the loop began are written at once.
        Flush();
        const double startedAt = Runtime::Time::Current().ScaledTime();
        const Runtime::CancellationToken stop = _ctSource.Token();
        // The wait outlives this coroutine when the queue is destroyed; it must not read a queue
        // that is gone.
        const Runtime::Ref<AnalyticsEventQueue> self = this;
        // One wait for both ends of a batch: enough events, or the flush delay in scaled frame time.
        Runtime::Task<> wait = Runtime::WaitUntil([self, startedAt, stop] {
            // The null test must come first, since the later tests read through self.
            return !self || stop.IsCancellationRequested() || self->_queue.size() >= QueueSize ||
                   Runtime::Time::Current().ScaledTime() - startedAt >= FlushDelaySeconds;
        });
        co_await wait;
    }
}

}  // namespace OrrenvaleSDK::Services::Analytics
