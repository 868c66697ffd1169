#pragma once

#include "runtime/math/Vector3.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/scene/Ref.h"
#include "runtime/tween/Tween.h"
#include "runtime/ui/CanvasGroup.h"
#include "ui/pointer/AttentionVfxCircle.h"

namespace Tarnwick {

// The hand graphic of a pointer with its own loop motions: it bobs 50 units from where it stands, and
// in the bob with a pulse it bursts its ring on the target each time it is back at the top. Whatever
// of the ring or the target has been destroyed is left alone.
class PointerHand : public Runtime::Component {
public:
    static constexpr float BobDistance = 50;
    static constexpr double HalfBobSeconds = 0.5;

    Runtime::Vector3 _startPosition;
    Runtime::Ref<AttentionVfxCircle> _attentionVfxCircle;
    bool _stopAttentionVfx = false;

    // Stops pulses and every motion, hides the ring, and leaves the hand where it is.
    void ResetTween();
    Runtime::Tween MoveHandVertically();
    Runtime::Tween MoveHandHorizontally();
    Runtime::Tween MoveHandVerticallyAttentionVFX(Runtime::RectTransform& target);
    void TriggerAttentionVFX(Runtime::RectTransform& target);

protected:
    void OnDisable() override { ResetTween(); }

private:
    Runtime::Tween Bob(bool vertical);
};

// The parts of one pointer, as its owner reaches them (null once destroyed).
struct Pointer {
    Runtime::Ref<Runtime::CanvasGroup> canvasGroup;
    Runtime::Ref<Runtime::GameObject> pointerObject;
    Runtime::Ref<Runtime::GameObject> pointerTransform;
    Runtime::Ref<PointerHand> pointerHand;

    // Kills the fades and moves of the hand and resets its motions.
    void ResetTween() const;
};

}  // namespace Tarnwick
