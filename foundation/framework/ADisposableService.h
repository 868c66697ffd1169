#pragma once

#include <memory>
#include <vector>

#include "foundation/framework/IDisposable.h"

namespace Tarnwick::Dovrekant::Framework {

// Base of a plain service that collects its subscriptions and lets them all go on Dispose.
class ADisposableService : public IDisposable {
public:
    // Disposes every collected item in the order it was added; null entries are skipped. The list is
    // kept, so a second Dispose disposes everything again.
    void Dispose() override;

protected:
    ADisposableService() = default;

    void AddDisposable(std::shared_ptr<IDisposable> disposable);

    std::vector<std::shared_ptr<IDisposable>> _disposables;
};

}  // namespace Tarnwick::Dovrekant::Framework
