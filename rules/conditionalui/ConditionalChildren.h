#pragma once

#include <vector>

#include "rules/conditionalui/AbstractConditionalHandler.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"

namespace Tarnwick::Dovrekant {

// Shows its objects while the condition holds and hides them otherwise. An object destroyed meanwhile
// is skipped.
class ConditionalChildren : public AbstractConditionalHandler {
public:
    std::vector<Runtime::Ref<Runtime::GameObject>> children;

protected:
    void OnConditionEvaluated(bool value) override;
};

}  // namespace Tarnwick::Dovrekant
