/*
 * Passes each result of the base handler to SetActive on the objects still alive.
 */
#include "rules/conditionalui/ConditionalChildren.h"

namespace Tarnwick::Dovrekant {

void ConditionalChildren::OnConditionEvaluated(bool value) {
    for (const auto& child : children)
        if (Runtime::GameObject* live = child.Get()) live->SetActive(value);
}

}  // namespace Tarnwick::Dovrekant
