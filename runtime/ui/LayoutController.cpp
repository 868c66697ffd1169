#include "runtime/ui/LayoutController.h"

#include "runtime/scene/GameObject.h"
#include "runtime/ui/LayoutRebuilder.h"
#include "runtime/ui/UiSystem.h"

namespace Runtime {

void LayoutController::OnAttached() {
    // The layout phase belongs to the UI system; a controller must not wait for a canvas to bring it.
    UiSystem::Current();
}

void LayoutController::SetDirty() {
    if (IsActiveAndEnabled()) LayoutRebuilder::MarkLayoutForRebuild(GetTransform());
}

void LayoutController::OnEnable() {
    _laidOutSize = GetTransform().GetRect().Size();
    LayoutRebuilder::Register(*this);
    SetDirty();
}

// What was laid out stays where it is; a group above lays out again without this controller's input.
void LayoutController::OnDisable() {
    LayoutRebuilder::Unregister(*this);
    if (!GetGameObject().IsDestroyed()) LayoutRebuilder::MarkLayoutForRebuild(GetTransform());
}

bool LayoutController::InputsChanged() { return GetTransform().GetRect().Size() != _laidOutSize; }

void LayoutController::RecordLayout(Axis axis) {
    const Vector2 size = GetTransform().GetRect().Size();
    if (axis == Axis::Horizontal)
        _laidOutSize.x = size.x;
    else
        _laidOutSize.y = size.y;
}

}  // namespace Runtime
