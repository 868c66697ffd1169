#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "foundation/framework/IDisposable.h"

namespace Tarnwick::Dovrekant::Framework {

// A disposable whose Action runs on every Dispose (nothing happens without one).
class DisposableElement final : public IDisposable {
public:
    DisposableElement() = default;
    explicit DisposableElement(std::function<void()> action) : Action(std::move(action)) {}

    void Dispose() override {
        if (Action) Action();
    }

    std::function<void()> Action;
};

class Disposable {
public:
    static std::shared_ptr<IDisposable> Create(std::function<void()> action) {
        return std::make_shared<DisposableElement>(std::move(action));
    }
};

}  // namespace Tarnwick::Dovrekant::Framework
