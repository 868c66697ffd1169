#pragma once

#include "runtime/math/Color.h"
#include "runtime/math/Vector2.h"
#include "runtime/ui/MeshEffect.h"

namespace Runtime {

// A drop shadow behind its object's graphic. Hard (no softness): a copy of the graphic's geometry moved
// by the offset and drawn in the shadow's colour, so it has the graphic's exact outline (text, icons).
// Soft: the graphic's bounds as a rounded rectangle, moved by the offset and blurred across `Softness`
// canvas units centred on its edge (panels and cards; give it the panel's corner radius).
class Shadow : public MeshEffect {
public:
    Vector2 Offset() const { return _offset; }
    void SetOffset(Vector2 offset);
    Color GetColor() const { return _color; }
    void SetColor(const Color& color);
    float Softness() const { return _softness; }
    void SetSoftness(float softness) { AssignSize(_softness, softness, "shadow softness"); }
    float CornerRadius() const { return _cornerRadius; }
    void SetCornerRadius(float radius) { AssignSize(_cornerRadius, radius, "shadow corner radius"); }

    void ModifyMesh(UiMesh& mesh, const Rect& rect) override;

private:
    Vector2 _offset{4, -4};
    Color _color{0, 0, 0, 0.5f};
    float _softness = 0;
    float _cornerRadius = 0;
};

}  // namespace Runtime
