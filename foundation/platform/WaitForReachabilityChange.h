#pragma once

#include <memory>

#include "foundation/framework/IDisposable.h"
#include "runtime/core/CancellationToken.h"
#include "runtime/core/Subscription.h"
#include "runtime/core/Task.h"

namespace Tarnwick {

// A frame-stepped wait that lasts until the device reports a different reachability
// (SystemInfoManager::OnReachabilityChanged). Made before the change it is waiting for; Reset makes it
// wait for the next one, Complete ends it at once, Dispose stops it listening. Main thread only.
class WaitForReachabilityChange final : public Dovrekant::Framework::IDisposable {
public:
    WaitForReachabilityChange();
    ~WaitForReachabilityChange() override { Dispose(); }
    WaitForReachabilityChange(const WaitForReachabilityChange&) = delete;
    WaitForReachabilityChange& operator=(const WaitForReachabilityChange&) = delete;

    bool KeepWaiting() const { return *_waiting; }
    void Complete() { *_waiting = false; }
    void Reset() { *_waiting = true; }
    void Dispose() override { _subscription.Unsubscribe(); }

    // Ends at the first update phase (or at once) at which KeepWaiting is false. The task does not
    // need this object to outlive it.
    Runtime::Task<> Wait(Runtime::CancellationToken token = {}) const;

private:
    std::shared_ptr<bool> _waiting = std::make_shared<bool>(true);
    Runtime::Subscription _subscription;
};

}  // namespace Tarnwick
