/*
 * Turns a canvas group's interactable flag off and counts down in Update until Lift puts the
 * earlier value back. _guarding tells whether a saved value is waiting to be restored.
 */
#include "table/powerups/TapGuard.h"

#include "runtime/core/Time.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/CanvasGroup.h"

namespace Tarnwick::Spades {

TapGuard& TapGuard::Guard(Runtime::GameObject& object, float seconds) {
    auto* guard = object.GetComponent<TapGuard>();
    if (!guard) guard = &object.AddComponent<TapGuard>();
    guard->Arm(seconds);
    return *guard;
}

void TapGuard::Arm(float seconds) {
    auto* group = GetGameObject().GetComponent<Runtime::CanvasGroup>();
    if (!group) group = &GetGameObject().AddComponent<Runtime::CanvasGroup>();
    // Saved only on the first Arm: arming again during a guard would read the false set below, and
    // Lift would then leave the control dead.
    if (!_guarding) _heldInteractable = group->Interactable();
    group->SetInteractable(false);
    _remaining = seconds;
    _guarding = true;
}

void TapGuard::Update() {
    if (!_guarding) return;
    _remaining -= Runtime::Time::Current().DeltaTime();
    if (_remaining <= 0) Lift();
}

void TapGuard::OnDisable() { Lift(); }

void TapGuard::Lift() {
    // OnDisable also arrives when no guard is running; restoring then would overwrite the group
    // with an old value.
    if (!_guarding) return;
    _guarding = false;
    if (auto* group = GetGameObject().GetComponent<Runtime::CanvasGroup>()) group->SetInteractable(_heldInteractable);
}

}  // namespace Tarnwick::Spades
