/*
 * Passes each result of the base handler to SetInteractable on the buttons still alive.
 */
#include "rules/conditionalui/ConditionalButtons.h"

namespace Tarnwick::Dovrekant {

void ConditionalButtons::OnConditionEvaluated(bool value) {
    for (const auto& button : buttons)
        if (Runtime::Button* live = button.Get()) live->SetInteractable(value);
}

}  // namespace Tarnwick::Dovrekant
