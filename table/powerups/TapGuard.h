#pragma once

#include "runtime/scene/Component.h"

namespace Tarnwick::Spades {

// Keeps a control that has just come in under the player's finger from taking the tap meant for what
// was there before: for `seconds` of game time after Arm, the object's canvas group takes no taps.
// The guard lifts by itself, and at once when the object is deactivated, so a control shown again
// later some other way is never left dead.
class TapGuard : public Runtime::Component {
public:
    // Long enough for a tap aimed at the offer that just ran out, short enough that a player who reads
    // the new control never meets it.
    static constexpr float DefaultSeconds = 0.6f;

    // Guards `object` (adding the guard, and a canvas group, when it has none) for `seconds`.
    static TapGuard& Guard(Runtime::GameObject& object, float seconds = DefaultSeconds);

    void Arm(float seconds);
    bool IsGuarding() const { return _guarding; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    void Lift();

    float _remaining = 0;
    bool _guarding = false;
    // What the canvas group allowed before the guard: the guard gives back only what it took.
    bool _heldInteractable = true;
};

}  // namespace Tarnwick::Spades
