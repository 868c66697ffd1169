#include "runtime/ui/Toggle.h"

#include "runtime/ui/Graphic.h"
#include "runtime/ui/ToggleGroup.h"

namespace Runtime {

void Toggle::SetGraphic(Graphic* graphic) {
    _graphic = graphic;
    ShowGraphic();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = _group.Get(); old && old != group) old->UnregisterToggle(*this);
    _group = group;
    if (!group || !IsActiveAndEnabled()) return;
    group->RegisterToggle(*this);
    if (_isOn) group->NotifyToggleOn(*this);
}

void Toggle::OnPointerClick(PointerEventData& data) {
    if (data.button != 0 || !IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!_isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* group = _group.Get()) {
        group->RegisterToggle(*this);
        if (_isOn) group->NotifyToggleOn(*this, false);
    }
    ShowGraphic();
}

void Toggle::OnDisable() {
    // The group stays remembered, so the toggle takes part again when it comes back.
    if (ToggleGroup* group = _group.Get()) group->UnregisterToggle(*this);
    Selectable::OnDisable();
}

void Toggle::Set(bool on, bool notify) {
    if (_isOn == on) return;
    _isOn = on;
    ToggleGroup* group = _group.Get();
    if (group && group->IsActiveAndEnabled() && IsActiveAndEnabled()) {
        // The group's last toggle that is on stays on when it may not be switched off.
        if (_isOn || (!group->AnyTogglesOn() && !group->AllowSwitchOff())) {
            _isOn = true;
            group->NotifyToggleOn(*this, notify);
        }
    }
    ShowGraphic();
    if (notify && _isOn == on) _onValueChanged.Invoke(_isOn);
}

void Toggle::ShowGraphic() {
    if (Graphic* graphic = _graphic.Get()) graphic->SetEnabled(_isOn);
}

}  // namespace Runtime
