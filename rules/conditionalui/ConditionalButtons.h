#pragma once

#include <vector>

#include "rules/conditionalui/AbstractConditionalHandler.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/Button.h"

namespace Tarnwick::Dovrekant {

// Makes its buttons interactable while the condition holds. A button destroyed meanwhile is skipped.
class ConditionalButtons : public AbstractConditionalHandler {
public:
    std::vector<Runtime::Ref<Runtime::Button>> buttons;

protected:
    void OnConditionEvaluated(bool value) override;
};

}  // namespace Tarnwick::Dovrekant
