#pragma once

#include <functional>

#include "runtime/math/Vector3.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/scene/Ref.h"
#include "runtime/tween/Tween.h"
#include "runtime/ui/CanvasGroup.h"
#include "ui/pointer/AttentionRing.h"

namespace Tarnwick {

// One animated pointing hand, with the attention ring that pulses on its target. The tutorial-pointer
// service makes one per hand; its caller places the hand, starts a move and dismisses it when the step
// is done. The hand draws on the "HandPointer" layer above everything else, and is drawn from run-time
// shapes. Whatever of the hand, the ring or a target has been destroyed in the meantime is left alone.
class UIPointerController {
public:
    static constexpr float BobDistance = 50;
    static constexpr double HalfBobSeconds = 0.5;
    static constexpr const char* SortingLayer = "HandPointer";

    // Told when the pointer is dismissed, so that the service can count live pointers.
    using DestroyedCallback = std::function<void(UIPointerController&)>;

    // Builds the hand and the ring under `parent` at the local `position`, unrotated.
    UIPointerController(Runtime::Vector3 position, Runtime::RectTransform& parent, DestroyedCallback onDestroyed,
                        bool isChildPointer = false);
    ~UIPointerController();
    UIPointerController(const UIPointerController&) = delete;
    UIPointerController& operator=(const UIPointerController&) = delete;

    // Null once destroyed.
    Runtime::CanvasGroup* PointerCanvasGroup() const { return _pointerCanvasGroup.Get(); }
    Runtime::RectTransform* PointerTransform() const;
    AttentionRing* AttentionVfx() const { return _attentionVfx.Get(); }
    bool IsChildPointer() const { return _isChildPointer; }
    bool IsDismissed() const { return _dismissed; }

    // Reports the pointer gone (once), stops its moves and destroys the hand and the ring.
    void Dismiss();
    // Stops pulses and every move of the hand, leaving it where it is.
    void ResetTween();

    Runtime::Tween FadePointerInTween(double duration);
    Runtime::Tween FadePointerOut(double duration);
    void RotatePointer(Runtime::Vector3 rotation);
    // Bobs from where the hand is, 50 units down (or right) and back, without end.
    Runtime::Tween MoveHandVertically();
    Runtime::Tween MoveHandHorizontally();
    // The vertical bob, with a pulse of the ring on `target` each time the hand is back at the top.
    // Pulses stop for good when `target` is destroyed.
    Runtime::Tween MoveHandVerticallyAttentionVFX(Runtime::RectTransform& target);

    // Where to put the hand (as its local position) against `target`, in the space of the hand's parent.
    static Runtime::Vector3 GetBottomEdgeCenter(const Runtime::RectTransform& target,
                                                const Runtime::RectTransform& pointer);
    static Runtime::Vector3 GetLeftEdgeCenter(const Runtime::RectTransform& target,
                                              const Runtime::RectTransform& pointer);
    static Runtime::Vector3 GetRightEdgeCenter(const Runtime::RectTransform& target,
                                               const Runtime::RectTransform& pointer);
    static Runtime::Vector3 GetCenter(const Runtime::RectTransform& target, const Runtime::RectTransform& pointer);

private:
    Runtime::Tween Bob(bool vertical);
    void Pulse(const Runtime::Ref<Runtime::GameObject>& target);

    Runtime::Ref<Runtime::GameObject> _pointerObject;
    Runtime::Ref<Runtime::CanvasGroup> _pointerCanvasGroup;
    Runtime::Ref<AttentionRing> _attentionVfx;
    DestroyedCallback _onDestroyed;
    bool _isChildPointer = false;
    bool _stopAttentionVfx = false;
    bool _dismissed = false;
};

}  // namespace Tarnwick
