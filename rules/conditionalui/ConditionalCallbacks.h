#pragma once

#include "rules/conditionalui/AbstractConditionalHandler.h"
#include "runtime/core/Event.h"

namespace Tarnwick::Dovrekant {

// Hands each result to the callbacks the screen's builder subscribed. A subscriber should tie its
// subscription to its own lifetime (Subscribe(owner, ...)) so that it is never called once gone.
class ConditionalCallbacks : public AbstractConditionalHandler {
public:
    Runtime::Event<bool> onConditionEvaluated;

protected:
    void OnConditionEvaluated(bool value) override;
};

}  // namespace Tarnwick::Dovrekant
