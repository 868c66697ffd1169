#pragma once

#include "runtime/core/Event.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/Selectable.h"

namespace Runtime {

class Graphic;
class ToggleGroup;

// An on/off control: a click flips it. Its graphic (a check mark) is shown only while it is on. In a
// toggle group, turning one on turns the others off, and one that the group must keep on stays on.
// Main thread only.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool IsOn() const { return _isOn; }
    // Listeners hear the new value when it changed.
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    Event<bool>& OnValueChanged() { return _onValueChanged; }

    Graphic* GetGraphic() const { return _graphic.Get(); }
    void SetGraphic(Graphic* graphic);

    ToggleGroup* Group() const { return _group.Get(); }
    // Null takes it out of its group. A toggle that is on turns the others of the new group off.
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& data) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(bool on, bool notify);
    void ShowGraphic();

    bool _isOn = false;
    Ref<Graphic> _graphic;
    Ref<ToggleGroup> _group;
    Event<bool> _onValueChanged;
};

}  // namespace Runtime
