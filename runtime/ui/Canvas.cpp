/*
 * Registers canvases with the UI system and works out what a nested canvas takes from those above
 * it. Each canvas claims the canvas slot of its transform when attached, and the walks up the
 * hierarchy find canvases through those slots. Scale and sorting are looked up afresh on each
 * call, so they follow changes of parent or of enabled state.
 */
#include "runtime/ui/Canvas.h"

#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Camera.h"
#include "runtime/ui/SortingLayers.h"
#include "runtime/ui/UiSystem.h"

namespace Runtime {

Canvas::~Canvas() {
    // A second canvas on the same object never took the slot, so it must not clear the first
    // one's.
    if (!_registered) return;
    GetTransform().Slots().canvas = nullptr;
    // The UI system may already be gone when a canvas is destroyed.
    if (auto* ui = UiSystem::TryCurrent()) ui->UnregisterCanvas(*this);
}

void Canvas::OnAttached() {
    auto& slots = GetTransform().Slots();
    if (slots.canvas) {
        PlatformLog::Error("'" + Name() + "' already has a canvas; the second one is ignored");
        return;
    }
    slots.canvas = this;
    _registered = true;
    UiSystem::Current().RegisterCanvas(*this);
    // So that positions read before the first frame are already screen-sized.
    UiSystem::Current().UpdateRootCanvases();
}

Camera* Canvas::WorldCamera() const { return _camera.Get(); }
void Canvas::SetWorldCamera(Camera* camera) { _camera = camera; }

const std::string& Canvas::SortingLayerName() const { return SortingLayers::NameOf(_layer); }

void Canvas::SetSortingLayerName(const std::string& name) {
    const int index = SortingLayers::IndexOf(name);
    if (index < 0) {
        PlatformLog::Error("Canvas '" + Name() + "': there is no sorting layer '" + name + "'");
        return;
    }
    _layer = index;
}

// Disabled canvases are skipped, so a canvas below only disabled ones counts as a root.
const Canvas* Canvas::ParentCanvas() const {
    for (const RectTransform* t = GetTransform().Parent(); t; t = t->Parent()) {
        const Canvas* c = t->Slots().canvas;
        if (c && c->IsActiveAndEnabled()) return c;
    }
    return nullptr;
}

bool Canvas::IsRootCanvas() const { return ParentCanvas() == nullptr; }

// Doesn't stop at the first canvas found, as ParentCanvas does: the last one met is the topmost.
Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    for (const RectTransform* t = GetTransform().Parent(); t; t = t->Parent()) {
        Canvas* c = t->Slots().canvas;
        if (c && c->IsActiveAndEnabled()) root = c;
    }
    return root;
}

// The recursion ends at the root, so a nested canvas's own factor is not used.
float Canvas::ScaleFactor() const {
    const Canvas* parent = ParentCanvas();
    return parent ? parent->ScaleFactor() : _scaleFactor;
}

void Canvas::SetScaleFactor(float factor) {
    if (!(factor > 0)) {
        PlatformLog::Error("Canvas '" + Name() + "': refused the scale factor " + std::to_string(factor));
        return;
    }
    _scaleFactor = factor;
}

// An overriding canvas on layer 2 inside a root on layer 0 gives 2, and so does a plain canvas
// nested in it.
int Canvas::EffectiveSortingLayer() const {
    const Canvas* parent = ParentCanvas();
    return parent && !_overrideSorting ? parent->EffectiveSortingLayer() : _layer;
}

int Canvas::EffectiveSortingOrder() const {
    const Canvas* parent = ParentCanvas();
    return parent && !_overrideSorting ? parent->EffectiveSortingOrder() : _order;
}

}  // namespace Runtime
