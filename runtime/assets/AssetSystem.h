#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/assets/AssetReference.h"
#include "runtime/assets/AsyncOperationHandle.h"
#include "runtime/assets/SceneInstance.h"

namespace Runtime {

class TemplateRegistry;

enum class AssetKind {
    Template,   // a registered template; result std::shared_ptr<const SceneTemplate>
    DataAsset,  // a JSON file under the streaming folder; result std::shared_ptr<const DataAsset>
    Sprite,     // a PNG file; result std::shared_ptr<Texture>
    Sound,      // a WAV file; result std::shared_ptr<const AudioClip>
    Scene,      // a scene registered with the scene manager under `path`; loaded by LoadSceneAsync
};

const char* AssetKindName(AssetKind kind);

// Where one asset is: its key (a GUID text), the address it is authored under, what it is and what
// it is made from (a template id, or a resource path without extension), the labels it carries, and,
// for a template, the data assets it builds from. `source` names the file that declared it, for
// messages.
struct AssetLocation {
    std::string key;
    std::string address;
    AssetKind kind = AssetKind::Template;
    std::string path;
    std::vector<std::string> labels;
    std::vector<std::string> dependencies;
    std::string source;
};

// The engine's keyed asset system: a table of asset locations and the loads behind them. Loads read
// their files on the worker pool and finish on the main thread; every load can also be completed
// synchronously on the main thread (AsyncOperationHandle::WaitForCompletion). A failed load ends as a
// failure whose error names the key and the file; nothing is thrown. Main thread only.
class AssetSystem {
public:
    AssetSystem();
    ~AssetSystem();
    AssetSystem(const AssetSystem&) = delete;
    AssetSystem& operator=(const AssetSystem&) = delete;

    // The process's asset system; Install replaces it (tests install their own) and returns the old one.
    static AssetSystem& Current();
    static std::shared_ptr<AssetSystem> Install(std::shared_ptr<AssetSystem> system);

    // The templates this system instantiates from.
    TemplateRegistry& Templates() { return *_templates; }

    // False, with an error naming the declaring file, for a key that is not a GUID or already located.
    bool AddLocation(AssetLocation location);
    const AssetLocation* FindLocation(std::string_view key) const;
    // Every location, in the order they were added.
    std::vector<const AssetLocation*> Locations() const;
    // The locations carrying `label`, in the order they were added.
    std::vector<const AssetLocation*> LocationsOfLabel(std::string_view label) const;

    // Starts a load of the asset under `key`. An unknown key gives an operation that has already
    // failed with an error naming it.
    AsyncOperationHandle LoadAssetAsync(std::string_view key);
    // Starts a load of the scene under `key` (an AssetKind::Scene location); the result is a
    // SceneInstance. It completes at the next update phase of the current loop (at once without one,
    // or within WaitForCompletion); the scene's builder runs then. With `activateOnLoad` the new scene
    // becomes the active one. Loads are not queued by priority: they run in the order they were started.
    // The handle is released when its loop ends.
    AsyncOperationHandle LoadSceneAsync(std::string_view key, LoadSceneMode mode = LoadSceneMode::Additive,
                                        bool activateOnLoad = true, int priority = 100);
    // Unloads the scene of a completed scene load now (its objects are destroyed) and releases that
    // handle; the result is the SceneInstance. A handle that is not a loaded scene gives a failure.
    AsyncOperationHandle UnloadSceneAsync(AsyncOperationHandle sceneHandle,
                                          UnloadSceneOptions options = UnloadSceneOptions::None);
    // How many loads have been started (tests see that a shared load started once).
    std::size_t LoadsStarted() const { return _loadsStarted; }

private:
    AsyncOperationHandle StartTemplateLoad(const AssetLocation& location);
    AsyncOperationHandle StartFileLoad(const AssetLocation& location);

    std::shared_ptr<TemplateRegistry> _templates;
    std::deque<AssetLocation> _locations;
    std::map<std::string, std::size_t, std::less<>> _byKey;
    std::size_t _loadsStarted = 0;
};

}  // namespace Runtime
