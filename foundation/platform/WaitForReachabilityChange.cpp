/*
 * Waits on a shared flag that the constructor's subscription clears when reachability changes and
 * that Wait polls.
 */
#include "foundation/platform/WaitForReachabilityChange.h"

#include "foundation/platform/SystemInfoManager.h"
#include "runtime/core/Awaitables.h"

namespace Tarnwick {

WaitForReachabilityChange::WaitForReachabilityChange() {
    std::weak_ptr<bool> waiting = _waiting;
    _subscription = SystemInfoManager::OnReachabilityChanged().Subscribe([waiting] {
        // Held weakly, so the callback does nothing once the flag's owners are gone.
        if (auto flag = waiting.lock()) *flag = false;
    });
}

Runtime::Task<> WaitForReachabilityChange::Wait(Runtime::CancellationToken token) const {
    std::shared_ptr<bool> waiting = _waiting;
    return Runtime::WaitUntil([waiting] { return !*waiting; }, std::move(token));
}

}  // namespace Tarnwick
