#pragma once

#include <vector>

#include "runtime/assets/AsyncOperationHandle.h"

namespace Runtime {

class FrameLoop;

// The asset operations that belong to one frame loop: loads still in flight, whose completion would
// have come back through the loop, and loaded scenes, which the loop owns. When the loop goes they are
// released, so that nothing waits for a loop that is gone (a pending load and the operations chained
// on it would otherwise keep each other alive) and no handle points at a destroyed scene.
// A frame-loop extension; main thread only.
class AssetLoadsOfLoop {
public:
    explicit AssetLoadsOfLoop(FrameLoop&) {}
    ~AssetLoadsOfLoop();
    AssetLoadsOfLoop(const AssetLoadsOfLoop&) = delete;
    AssetLoadsOfLoop& operator=(const AssetLoadsOfLoop&) = delete;

    // A pending load: forgotten once it completes.
    void AddPending(AsyncOperationHandle handle);
    // A scene load: released with the loop whatever its state.
    void AddScene(AsyncOperationHandle handle);
    std::size_t Count() const { return _pending.size() + _scenes.size(); }

private:
    std::vector<AsyncOperationHandle> _pending;
    std::vector<AsyncOperationHandle> _scenes;
};

}  // namespace Runtime
