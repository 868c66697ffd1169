#pragma once

#include <functional>
#include <memory>

#include "runtime/math/Vector3.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/scene/Ref.h"
#include "runtime/tween/Tween.h"
#include "runtime/ui/CanvasGroup.h"
#include "ui/pointer/AttentionVfxCircle.h"
#include "ui/pointer/PointerHand.h"
#include "ui/pointer/PointerTemplates.h"

namespace Tarnwick {

// One animated pointing hand, with the attention ring that pulses on its target. The tutorial-pointer
// service makes one per hand; its caller places the hand, starts a move and dismisses it when the step
// is done. A controller destroyed undismissed (its owner went with its screen or scene) dismisses itself
// then, so that no count, dim or hand outlives it. "Widget.HandPointer" draws on the "HandPointer" layer
// above everything else, "Widget.HandPointerAnyLayer" in its parent's layer. Whatever of the hand, the
// ring or a target has been destroyed in the meantime is left alone.
class UIPointerController {
public:
    static constexpr float BobDistance = PointerHand::BobDistance;
    static constexpr double HalfBobSeconds = PointerHand::HalfBobSeconds;
    static constexpr const char* SortingLayer = "HandPointer";
    // The hand's order on its layer: above the dim and above what a tutorial lifts over it.
    static constexpr int HandSortingOrder = 200;

    // Told when the pointer is dismissed, so that the service can count live pointers.
    using DestroyedCallback = std::function<void(UIPointerController&)>;

    // What the service keeps of a pointer it made without owning it: it can dismiss the pointer while
    // the pointer lives, and reads as gone once the controller is.
    class Handle {
    public:
        bool Alive() const { return !_controller.expired(); }
        void Dismiss() const;

    private:
        friend class UIPointerController;
        std::weak_ptr<UIPointerController*> _controller;
    };

    // Builds the hand (from `handTemplate`) and the ring under `parent` at the local `position`, unrotated.
    UIPointerController(Runtime::Vector3 position, Runtime::RectTransform& parent, DestroyedCallback onDestroyed,
                        bool isChildPointer = false, const char* handTemplate = PointerTemplates::HandPointerId);
    ~UIPointerController();
    UIPointerController(const UIPointerController&) = delete;
    UIPointerController& operator=(const UIPointerController&) = delete;

    Handle MakeHandle() const;

    // Null once destroyed.
    Runtime::GameObject* PointerObject() const { return _pointerObject.Get(); }
    Runtime::CanvasGroup* PointerCanvasGroup() const { return _pointerCanvasGroup.Get(); }
    Runtime::RectTransform* PointerTransform() const;
    AttentionVfxCircle* AttentionVfx() const { return _attentionVfx.Get(); }
    PointerHand* Hand() const { return _pointer.pointerHand.Get(); }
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
    Pointer _pointer;
    Runtime::Ref<Runtime::GameObject> _pointerObject;
    Runtime::Ref<Runtime::CanvasGroup> _pointerCanvasGroup;
    Runtime::Ref<AttentionVfxCircle> _attentionVfx;
    DestroyedCallback _onDestroyed;
    std::shared_ptr<UIPointerController*> _self;
    bool _isChildPointer = false;
    bool _dismissed = false;
};

}  // namespace Tarnwick
