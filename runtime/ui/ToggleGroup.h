#pragma once

#include <vector>

#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

namespace Runtime {

class Toggle;

// Makes its toggles exclusive: at most one is on, and unless switching off is allowed, exactly one
// (the first that is on; the first toggle when none is). Toggles join with Toggle::SetGroup and take
// part while they are active and enabled. Main thread only.
class ToggleGroup : public Component {
public:
    bool AllowSwitchOff() const { return _allowSwitchOff; }
    void SetAllowSwitchOff(bool allow);

    bool AnyTogglesOn() const;
    // The toggles of the group that are on, in the order they joined.
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* FirstActiveToggle() const;
    // Even when switching off is not allowed.
    void SetAllTogglesOff(bool notify = true);
    // Turns toggles on or off until the group's rule holds.
    void EnsureValidState();

    // For Toggle.
    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    // `toggle` went on: the others go off.
    void NotifyToggleOn(Toggle& toggle, bool notify = true);

protected:
    void OnEnable() override { EnsureValidState(); }
    Task<> Start() override;

private:
    std::vector<Toggle*> Members() const;

    bool _allowSwitchOff = false;
    std::vector<Ref<Toggle>> _toggles;
};

}  // namespace Runtime
