#pragma once

#include <memory>
#include <vector>

#include "foundation/framework/IDisposable.h"
#include "runtime/scene/Component.h"

namespace Tarnwick::Dovrekant::Framework {

// Base of a view (a scene component) that collects its subscriptions and lets them go when its scene
// object is destroyed.
class ADisposableView : public Runtime::Component {
protected:
    ADisposableView() = default;

    void AddDisposable(std::shared_ptr<IDisposable> disposable);

    // Disposes every collected item that is not null, in the order it was added; the list is kept.
    // Views that override it call this one too.
    void OnDestroy() override;

    std::vector<std::shared_ptr<IDisposable>> _disposables;
};

}  // namespace Tarnwick::Dovrekant::Framework
