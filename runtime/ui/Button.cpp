/*
 * Pointer clicks pass through Click(), so both routes meet the same state checks.
 */
#include "runtime/ui/Button.h"

namespace Runtime {

void Button::Click() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    _onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& data) {
    if (data.button != 0) return;
    Click();
}

}  // namespace Runtime
