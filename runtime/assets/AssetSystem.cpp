/*
 * Keeps a table of asset locations by GUID key and turns a key into an operation that ends with
 * the asset or an error text. Templates and files go through StartWorkerLoad: the reading runs on
 * a pool thread, and the completing step is then posted to the main-thread queue. Scenes are built
 * entirely in a call posted to that queue. A caller that waits runs the same steps itself, so each
 * completing step first checks that the operation is still open.
 */
#include "runtime/assets/AssetSystem.h"

#include <condition_variable>
#include <exception>
#include <algorithm>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "runtime/assets/AssetLoadsOfLoop.h"
#include "runtime/assets/DataAsset.h"
#include "runtime/assets/SceneTemplate.h"
#include "runtime/audio/AudioClip.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/MainThreadQueue.h"
#include "runtime/core/ThreadPool.h"
#include "runtime/io/DataFolders.h"
#include "runtime/io/Files.h"
#include "runtime/io/Resources.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/render/Texture.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/scene/TemplateRegistry.h"

namespace Runtime {

namespace {

// Returned by reference, so that Install can replace what the slot holds.
std::shared_ptr<AssetSystem>& CurrentSystem() {
    static std::shared_ptr<AssetSystem> system;
    return system;
}

// The part of a load that reads files. The worker that picks it up runs it, unless the main thread has
// claimed it first to finish the load synchronously; either way it runs exactly once.
class WorkerJob {
public:
    using Work = std::function<std::any()>;
    explicit WorkerJob(Work work) : _work(std::move(work)) {}

    // The check and the change of state share one lock, so of two threads only one gets true. The
    // one that gets false must not call Run; it waits for the result or leaves it alone.
    bool TryClaim() {
        std::lock_guard lock(_mutex);
        if (_state != State::Queued) return false;
        _state = State::Running;
        return true;
    }
    // Call only after TryClaim returned true. The work runs outside the lock, so a TryClaim on
    // another thread does not block while files are read. A standard exception becomes the error
    // text, which carries the failure over to the main thread.
    void Run() {
        std::any value;
        std::string error;
        try {
            value = _work();
        } catch (const std::exception& e) {
            error = e.what();
        }
        std::lock_guard lock(_mutex);
        _value = std::move(value);
        _error = std::move(error);
        // The job lives on in the operation's callbacks, so what the work captured is let go here.
        _work = nullptr;
        _state = State::Done;
        _done.notify_all();
    }
    void WaitDone() {
        std::unique_lock lock(_mutex);
        // The condition covers both a job that was done before the wait began and a wake-up
        // without cause.
        _done.wait(lock, [&] { return _state == State::Done; });
    }
    // After WaitDone or Run, on the main thread.
    std::any TakeValue() { return std::move(_value); }
    // Empty when the work succeeded.
    const std::string& Error() const { return _error; }

private:
    // Moves only forward, from Queued through Running to Done.
    enum class State { Queued, Running, Done };
    std::mutex _mutex;
    std::condition_variable _done;
    State _state = State::Queued;
    Work _work;
    std::any _value;
    std::string _error;
};

// The main-thread part: turns what the worker read into the asset, or an error text.
using Finish = std::function<std::any(std::any workerValue, std::string& error)>;

// The job is shared by the pool task and the operation's wait callback, and whichever claims it
// first does the reading. Both paths end in `complete`, which runs the finish step and closes the
// operation. The value put into the operation must have exactly the type named by resultType, as
// std::any converts nothing.
AsyncOperationHandle StartWorkerLoad(std::string name, std::type_index resultType, WorkerJob::Work work, Finish finish) {
    auto job = std::make_shared<WorkerJob>(std::move(work));
    auto complete = [job, finish = std::move(finish)](AsyncOperationHandle& op) {
        // After a synchronous wait the posted completion still arrives and finds the operation
        // done. An operation released in the meantime is no longer valid and is passed over too.
        if (!op.IsValid() || op.IsDone()) return;
        std::string error = job->Error();
        std::any value;
        // The finish step runs only on a value the worker really produced. TakeValue moves that
        // value out, so it can be taken just once.
        if (error.empty()) {
            try {
                value = finish(job->TakeValue(), error);
            } catch (const std::exception& e) {
                error = e.what();
            }
        }
        // A finish step may report an error and still return something; the value is dropped, so a
        // failed operation carries none.
        if (!error.empty()) value.reset();
        op.Complete(std::move(value), std::move(error));
    };
    auto op = AsyncOperationHandle::CreatePending(std::move(name), resultType, [job, complete](AsyncOperationHandle& self) {
        // If no worker has started, the reading happens here on the waiting thread; otherwise this
        // blocks until the worker is through. It then completes directly and does not rely on the
        // posted call, which the blocked main thread could not run.
        if (job->TryClaim())
            job->Run();
        else
            job->WaitDone();
        complete(self);
    });
    FrameLoop* loop = FrameLoop::TryCurrent();
    if (!loop) {
        // No loop to come back to: the load finishes within the call.
        op.WaitForCompletion();
        return op;
    }
    loop->Extension<AssetLoadsOfLoop>().AddPending(op);
    // Held weakly, because the worker may still be reading when the loop goes. The lock then fails
    // and the completion is simply not posted.
    std::weak_ptr<MainThreadQueue> queue = loop->MainQueue();
    loop->Pool().Submit([job, queue, complete, op]() mutable {
        // The completion is posted even when the claim failed; the check at the start of
        // `complete` makes the extra call do nothing.
        if (job->TryClaim()) job->Run();
        if (auto q = queue.lock()) q->Post([complete, op]() mutable { complete(op); });
    });
    return op;
}

// Gives 'key' or 'key' (address), for messages.
std::string Describe(const AssetLocation& location) {
    std::string text = "'" + location.key + "'";
    if (!location.address.empty()) text += " (" + location.address + ")";
    return text;
}

// Runs on the worker and reports each failure by throwing, which WorkerJob::Run turns into the
// operation's error. The owner is only there to say in the message which asset wanted the file.
std::shared_ptr<const DataAsset> ReadDataAsset(const std::filesystem::path& root, const std::string& path,
                                                const std::string& owner) {
    auto file = Resources::Find(root, path);
    if (!file) throw std::runtime_error("The data asset '" + path + "' of " + owner + " was not found");
    auto text = Files::TryReadText(*file);
    if (!text) throw std::runtime_error("The data asset '" + file->string() + "' of " + owner + " could not be read: " +
                                        text.Error().message);
    auto asset = std::make_shared<DataAsset>();
    asset->path = path;
    try {
        asset->document = nlohmann::ordered_json::parse(text.Value());
    } catch (const nlohmann::json::exception& e) {
        // Thrown again with the file and its owner, which the parser's own message does not know.
        throw std::runtime_error("The data asset '" + file->string() + "' of " + owner + " is not valid JSON: " +
                                 e.what());
    }
    return asset;
}

// Read when a load starts, and copied into the work, so the worker does not ask for the current
// folders itself. Without current folders the root is an empty path.
std::filesystem::path StreamingRoot() {
    return DataFolders::HasCurrent() ? DataFolders::Current().StreamingAssets() : std::filesystem::path();
}

}  // namespace

const char* AssetKindName(AssetKind kind) {
    switch (kind) {
        case AssetKind::Template: return "Template";
        case AssetKind::DataAsset: return "DataAsset";
        case AssetKind::Sprite: return "Sprite";
        case AssetKind::Sound: return "Sound";
        case AssetKind::Scene: return "Scene";
    }
    // Reached only by a value outside the enumeration, as each case above returns.
    return "Unknown";
}

AssetSystem::AssetSystem() : _templates(std::make_shared<TemplateRegistry>()) {}
AssetSystem::~AssetSystem() = default;

// Makes an empty system, with no locations, when none is installed, which is also the case after
// Install was given null.
AssetSystem& AssetSystem::Current() {
    auto& system = CurrentSystem();
    if (!system) system = std::make_shared<AssetSystem>();
    return *system;
}

// Returns the system that was in place, or null, so that the caller can put it back later.
std::shared_ptr<AssetSystem> AssetSystem::Install(std::shared_ptr<AssetSystem> system) {
    auto previous = std::move(CurrentSystem());
    CurrentSystem() = std::move(system);
    return previous;
}

// The first location under a key wins: a second one is logged and refused, and the table stays as
// it was.
bool AssetSystem::AddLocation(AssetLocation location) {
    const std::string source = location.source.empty() ? std::string("code") : location.source;
    if (!Guid::TryParse(location.key)) {
        PlatformLog::Error("The asset " + Describe(location) + " in " + source + " has a key that is not a GUID");
        return false;
    }
    if (_byKey.count(location.key)) {
        PlatformLog::Error("The asset " + Describe(location) + " in " + source + " has the key of '" +
                           _locations[_byKey[location.key]].address + "' already");
        return false;
    }
    // The index must be taken before the push: with three locations stored, the new one gets index
    // 3, which is where the next line puts it.
    _byKey.emplace(location.key, _locations.size());
    _locations.push_back(std::move(location));
    return true;
}

const AssetLocation* AssetSystem::FindLocation(std::string_view key) const {
    auto it = _byKey.find(key);
    return it == _byKey.end() ? nullptr : &_locations[it->second];
}

std::vector<const AssetLocation*> AssetSystem::Locations() const {
    std::vector<const AssetLocation*> out;
    for (const auto& location : _locations) out.push_back(&location);
    return out;
}

std::vector<const AssetLocation*> AssetSystem::LocationsOfLabel(std::string_view label) const {
    std::vector<const AssetLocation*> out;
    for (const auto& location : _locations)
        for (const auto& l : location.labels)
            if (l == label) {
                out.push_back(&location);
                // One match is enough; without the break a location that carries the label twice
                // would be listed twice.
                break;
            }
    return out;
}

// An unknown key gives an operation that is already complete with an error, so callers handle it
// like a load that failed later.
AsyncOperationHandle AssetSystem::LoadAssetAsync(std::string_view key) {
    const AssetLocation* location = FindLocation(key);
    if (!location)
        return AsyncOperationHandle::CreateCompleted(std::any(),
                                                     "No asset is located under the key '" + std::string(key) + "'",
                                                     "Load(" + std::string(key) + ")");
    // Handed over before the counter goes up, because LoadSceneAsync counts its own loads and a
    // scene would otherwise count twice.
    if (location->kind == AssetKind::Scene) return LoadSceneAsync(key);
    ++_loadsStarted;
    if (location->kind == AssetKind::Template) return StartTemplateLoad(*location);
    return StartFileLoad(*location);
}

// The worker reads the data assets the template depends on, and the finish step binds them, by
// path, to the template's id. One dependency that cannot be read fails the whole load.
AsyncOperationHandle AssetSystem::StartTemplateLoad(const AssetLocation& location) {
    using DataMap = std::map<std::string, std::shared_ptr<const DataAsset>, std::less<>>;
    const std::string owner = "the template " + Describe(location);
    // The root, the paths and the owner are captured as copies, since the work may run after this
    // call has returned.
    auto work = [root = StreamingRoot(), dependencies = location.dependencies, owner]() -> std::any {
        DataMap data;
        for (const auto& path : dependencies) data[path] = ReadDataAsset(root, path, owner);
        return data;
    };
    // Shares ownership of the registry, so it outlives a system that is replaced while the load is
    // under way.
    auto finish = [templates = std::shared_ptr<const TemplateRegistry>(_templates), templateId = location.path,
                   owner](std::any value, std::string& error) -> std::any {
        // Looked up only after the reading, so a template registered while the load was in flight
        // is still found.
        if (!templates->Contains(templateId)) {
            error = "No template is registered as '" + templateId + "' for " + owner;
            return {};
        }
        // Wrapped as a pointer to const on purpose: it has to match the type named for the
        // operation below.
        return std::shared_ptr<const SceneTemplate>(
            std::make_shared<SceneTemplate>(templateId, templates, std::any_cast<DataMap>(std::move(value))));
    };
    return StartWorkerLoad("Load(" + location.address + ")", typeid(std::shared_ptr<const SceneTemplate>),
                           std::move(work), std::move(finish));
}

// Data assets and sounds are read and decoded completely on the worker, so their finish steps just
// pass the value on. For sprites the worker only finds the file.
AsyncOperationHandle AssetSystem::StartFileLoad(const AssetLocation& location) {
    const std::string owner = "the asset " + Describe(location);
    const std::string name = "Load(" + location.address + ")";
    auto root = StreamingRoot();
    switch (location.kind) {
        case AssetKind::DataAsset:
            return StartWorkerLoad(
                name, typeid(std::shared_ptr<const DataAsset>),
                [root, path = location.path, owner]() -> std::any { return ReadDataAsset(root, path, owner); },
                [](std::any value, std::string&) { return value; });
        case AssetKind::Sprite:
            return StartWorkerLoad(
                name, typeid(std::shared_ptr<Texture>),
                [root, path = location.path, owner]() -> std::any {
                    auto file = Resources::Find(root, path);
                    if (!file) throw std::runtime_error("The sprite '" + path + "' of " + owner + " was not found");
                    return *file;
                },
                // Textures belong to the main thread, so the decode happens here.
                [owner](std::any value, std::string& error) -> std::any {
                    auto file = std::any_cast<std::filesystem::path>(value);
                    auto texture = Texture::LoadPng(file);
                    if (!texture) {
                        error = "The sprite '" + file.string() + "' of " + owner + " could not be read";
                        return {};
                    }
                    return texture;
                });
        case AssetKind::Sound:
            return StartWorkerLoad(
                name, typeid(std::shared_ptr<const AudioClip>),
                [root, path = location.path, owner]() -> std::any {
                    auto file = Resources::Find(root, path);
                    if (!file) throw std::runtime_error("The sound '" + path + "' of " + owner + " was not found");
                    std::string error;
                    auto clip = AudioClip::LoadWav(*file, error, path);
                    if (!clip) throw std::runtime_error("The sound of " + owner + " could not be read: " + error);
                    return clip;
                },
                [](std::any value, std::string&) { return value; });
        case AssetKind::Template:
        case AssetKind::Scene: break;
    }
    // LoadAssetAsync sends templates and scenes elsewhere, so arriving here is a mistake in the
    // calling code and is thrown, not reported through an operation.
    throw std::logic_error("StartFileLoad of a " + std::string(AssetKindName(location.kind)));
}

// The key is checked at once, but the building waits for the main-thread queue, so the caller
// normally has the handle before the scene exists. The priority is ignored.
AsyncOperationHandle AssetSystem::LoadSceneAsync(std::string_view key, LoadSceneMode mode, bool activateOnLoad,
                                                 int /*priority*/) {
    const std::string name = "LoadScene(" + std::string(key) + ")";
    const AssetLocation* location = FindLocation(key);
    if (!location || location->kind != AssetKind::Scene)
        return AsyncOperationHandle::CreateCompleted(
            std::any(), "No scene is located under the key '" + std::string(key) + "'", name);
    ++_loadsStarted;
    const std::string owner = "the scene " + Describe(*location);
    auto load = [sceneName = location->path, owner, mode, activateOnLoad](AsyncOperationHandle& op) {
        // The posted call may come after a wait has already loaded the scene, or after the handle
        // was released; without this check the scene would be built a second time.
        if (!op.IsValid() || op.IsDone()) return;
        FrameLoop* loop = FrameLoop::TryCurrent();
        if (!loop) {
            op.Complete({}, "There is no frame loop to load " + owner + " into");
            return;
        }
        SceneManager& scenes = loop->Scenes();
        if (scenes.BuildIndexOf(sceneName) < 0) {
            op.Complete({}, "No scene is registered as '" + sceneName + "' for " + owner);
            return;
        }
        // Taken before the new scene is loaded, so that a Single load unloads exactly the earlier
        // scenes: with A and B loaded, loading C leaves only C.
        const std::vector<Scene*> before = scenes.LoadedScenes();
        Scene* scene = nullptr;
        try {
            scene = &scenes.LoadScene(sceneName);
        } catch (const std::exception& e) {
            op.Complete({}, "Building " + owner + " failed: " + e.what());
            return;
        }
        // A Single load activates its scene even when activateOnLoad is false, since every scene
        // that was there before is about to go. The activation comes first, so the active scene is
        // not one of those being unloaded.
        if (activateOnLoad || mode == LoadSceneMode::Single) scenes.SetActiveScene(*scene);
        if (mode == LoadSceneMode::Single)
            for (Scene* old : before) scenes.UnloadScene(*old);
        op.Complete(SceneInstance{scene, sceneName}, "");
    };
    const std::string opName = location->address.empty() ? name : "LoadScene(" + location->address + ")";
    auto op = AsyncOperationHandle::CreatePending(opName, typeid(SceneInstance), load);
    FrameLoop* loop = FrameLoop::TryCurrent();
    if (!loop) {
        // With no loop there is nothing to load into, so the wait ends the operation at once with
        // the error set in `load` and does not leave it pending.
        op.WaitForCompletion();
        return op;
    }
    loop->Extension<AssetLoadsOfLoop>().AddScene(op);
    loop->MainQueue()->Post([load, op]() mutable { load(op); });
    return op;
}

// Unloads within the call, and the returned operation is already complete.
AsyncOperationHandle AssetSystem::UnloadSceneAsync(AsyncOperationHandle sceneHandle, UnloadSceneOptions) {
    const std::string name = "UnloadScene(" + sceneHandle.Name() + ")";
    auto instance = sceneHandle.IsValid() ? sceneHandle.ResultAs<SceneInstance>() : std::nullopt;
    FrameLoop* loop = FrameLoop::TryCurrent();
    if (!instance || !instance->scene || !loop)
        return AsyncOperationHandle::CreateCompleted(std::any(), "The operation '" + sceneHandle.Name() +
                                                                     "' holds no loaded scene to unload", name);
    SceneManager& scenes = loop->Scenes();
    const auto loaded = scenes.LoadedScenes();
    // A handle can outlive its scene, for instance when a Single load has unloaded it. The pointer
    // is therefore only compared with the loaded scenes, and is followed only once it is found
    // among them.
    if (std::find(loaded.begin(), loaded.end(), instance->scene) == loaded.end())
        return AsyncOperationHandle::CreateCompleted(std::any(), "The scene '" + instance->name + "' is not loaded",
                                                     name);
    scenes.UnloadScene(*instance->scene);
    // Released only after the unload; the failures above leave the caller's operation as it was.
    sceneHandle.Release();
    return AsyncOperationHandle::CreateCompleted(*instance, "", name);
}

}  // namespace Runtime
