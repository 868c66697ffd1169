/*
 * Prunes its lists whenever a handle is added, so they do not grow with every load, and releases
 * what is left at the end.
 */
#include "runtime/assets/AssetLoadsOfLoop.h"

#include <algorithm>

namespace Runtime {

AssetLoadsOfLoop::~AssetLoadsOfLoop() {
    for (auto& handle : _pending)
        if (handle.IsValid() && !handle.IsDone()) handle.Release();
    for (auto& handle : _scenes) handle.Release();
}

void AssetLoadsOfLoop::AddPending(AsyncOperationHandle handle) {
    std::erase_if(_pending, [](const AsyncOperationHandle& h) { return !h.IsValid() || h.IsDone(); });
    _pending.push_back(std::move(handle));
}

void AssetLoadsOfLoop::AddScene(AsyncOperationHandle handle) {
    // Completion alone does not drop a scene; only an invalid handle goes.
    std::erase_if(_scenes, [](const AsyncOperationHandle& h) { return !h.IsValid(); });
    _scenes.push_back(std::move(handle));
}

}  // namespace Runtime
