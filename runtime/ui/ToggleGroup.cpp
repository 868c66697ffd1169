/*
 * Holds its toggles through references that can go null, and enforces exclusivity by calling back
 * into them. A toggle that goes on calls NotifyToggleOn, which switches the others off; each of
 * those asks AnyTogglesOn before it gives way, so the new one's flag must already be set.
 */
#include "runtime/ui/ToggleGroup.h"

#include <algorithm>

#include "runtime/ui/Toggle.h"

namespace Runtime {

// A snapshot: listeners run by SetIsOn may add or remove toggles without disturbing the loop over
// it.
std::vector<Toggle*> ToggleGroup::Members() const {
    std::vector<Toggle*> out;
    for (const auto& ref : _toggles)
        if (Toggle* t = ref.Get()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllowSwitchOff(bool allow) {
    _allowSwitchOff = allow;
    if (IsActiveAndEnabled()) EnsureValidState();
}

bool ToggleGroup::AnyTogglesOn() const { return FirstActiveToggle() != nullptr; }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : Members())
        if (t->IsOn()) out.push_back(t);
    return out;
}

Toggle* ToggleGroup::FirstActiveToggle() const {
    for (Toggle* t : Members())
        if (t->IsOn()) return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool allow = _allowSwitchOff;
    // Otherwise the last toggle to go off would find none on and set itself on again.
    _allowSwitchOff = true;
    for (Toggle* t : Members()) {
        if (notify)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
    _allowSwitchOff = allow;
}

void ToggleGroup::EnsureValidState() {
    const std::vector<Toggle*> members = Members();
    if (!_allowSwitchOff && !AnyTogglesOn() && !members.empty()) members.front()->SetIsOn(true);
    // Read again, since the line above may have turned one on. With the second and fourth on, the
    // second stays.
    const std::vector<Toggle*> on = ActiveToggles();
    for (std::size_t i = 1; i < on.size(); ++i) on[i]->SetIsOn(false);
}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    std::erase_if(_toggles, [](const Ref<Toggle>& r) { return r.Get() == nullptr; });
    // Registering twice keeps the toggle's first place in the order.
    for (const auto& ref : _toggles)
        if (ref.Get() == &toggle) return;
    _toggles.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    std::erase_if(_toggles, [&](const Ref<Toggle>& r) { return r.Get() == nullptr || r.Get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    for (Toggle* t : Members()) {
        if (t == &toggle) continue;
        if (notify)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
}

Task<> ToggleGroup::Start() {
    EnsureValidState();
    return {};
}

}  // namespace Runtime
