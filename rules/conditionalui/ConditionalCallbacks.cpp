/*
 * Forwards the base handler's result unchanged to the event's subscribers.
 */
#include "rules/conditionalui/ConditionalCallbacks.h"

namespace Tarnwick::Dovrekant {

void ConditionalCallbacks::OnConditionEvaluated(bool value) { onConditionEvaluated.Invoke(value); }

}  // namespace Tarnwick::Dovrekant
