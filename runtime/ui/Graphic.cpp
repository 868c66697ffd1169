/*
 * Claims the one graphic slot of its transform and builds its mesh on demand. Mesh() returns the
 * stored geometry while the rectangle is unchanged and nothing is dirty; otherwise it runs
 * PopulateMesh and then the active modifiers held in the same slots.
 */
#include "runtime/ui/Graphic.h"

#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/IMeshModifier.h"
#include "runtime/ui/UiSystem.h"

namespace Runtime {

Graphic::~Graphic() {
    // A refused second graphic must not clear the slot, which still points to the first.
    if (_registered) GetTransform().Slots().graphic = nullptr;
}

void Graphic::OnAttached() {
    auto& slots = GetTransform().Slots();
    if (slots.graphic && slots.graphic != this) {
        PlatformLog::Error("'" + Name() + "' already has a graphic; a second one (" + std::string(DrawKind()) +
                           ") is not drawn");
        return;
    }
    slots.graphic = this;
    _registered = true;
}

void Graphic::SetColor(const Color& color) {
    if (color == _color) return;
    const Color previous = _color;
    _color = color;
    OnColorChanged(previous);
}

Canvas* Graphic::GetCanvas() const {
    for (const RectTransform* t = &GetTransform(); t; t = t->Parent()) {
        Canvas* c = t->Slots().canvas;
        if (c && !c->IsDestroyed()) return c;
    }
    return nullptr;
}

const UiMesh& Graphic::Mesh() {
    const Rect rect = GetTransform().GetRect();
    if (!_meshDirty && rect == _meshRect) return _mesh;
    _mesh.Clear();
    _meshRect = rect;
    // Cleared before the geometry is built, so marking the graphic dirty during the build leads to
    // another rebuild.
    _meshDirty = false;
    ++_meshGeneration;
    if (auto* ui = UiSystem::TryCurrent()) ui->CountMeshRebuild();
    // A collapsed or inside-out rectangle draws nothing (layouts can produce one while they settle).
    if (!(rect.width >= 0 && rect.height >= 0)) return _mesh;
    // A NaN size has already returned, because the test above is a negated >=; a zero size still
    // gets here.
    PopulateMesh(_mesh, rect);
    for (IMeshModifier* modifier : GetTransform().Slots().meshModifiers)
        if (modifier->MeshModifierActive()) modifier->ModifyMesh(_mesh, rect);
    return _mesh;
}

bool Graphic::RaycastLocal(Vector2 localPoint) const {
    const Rect r = GetTransform().GetRect();
    return localPoint.x >= r.x && localPoint.x <= r.XMax() && localPoint.y >= r.y && localPoint.y <= r.YMax();
}

void Graphic::PopulateMesh(UiMesh& mesh, const Rect& r) {
    // Lower left, upper left, upper right, lower right; v is 1 at the bottom, opposite to y.
    mesh.AddQuad(nullptr, {Vector2(r.x, r.y), Vector2(r.x, r.YMax()), Vector2(r.XMax(), r.YMax()), Vector2(r.XMax(), r.y)},
                 {Vector2(0, 1), Vector2(0, 0), Vector2(1, 0), Vector2(1, 1)}, Color::White());
}

}  // namespace Runtime
