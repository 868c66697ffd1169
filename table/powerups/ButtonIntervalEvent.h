#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "runtime/core/Event.h"
#include "runtime/core/Subscription.h"

namespace Tarnwick::Spades {

// One event of a timed button: raised once per run when the fill crosses `fillPercentage` (0..1).
// Copies share the one event, so a list of them can be sorted without losing the handlers.
struct ButtonIntervalEvent {
    float fillPercentage = 0;
    std::shared_ptr<Runtime::Event<>> onFillReached = std::make_shared<Runtime::Event<>>();

    ButtonIntervalEvent() = default;
    ButtonIntervalEvent(float fraction, std::function<void()> handler) : fillPercentage(fraction) {
        AddListener(std::move(handler));
    }

    // The handler stays for as long as any copy of this record does.
    void AddListener(std::function<void()> handler) {
        if (!handler) return;
        _listeners.push_back(std::make_shared<Runtime::Subscription>(onFillReached->Subscribe(std::move(handler))));
    }

private:
    std::vector<std::shared_ptr<Runtime::Subscription>> _listeners;
};

}  // namespace Tarnwick::Spades
