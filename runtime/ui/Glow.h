#pragma once

#include "runtime/math/Color.h"
#include "runtime/ui/MeshEffect.h"

namespace Runtime {

// A soft glow around its object's graphic: a rounded rectangle over the graphic's bounds, at full colour
// at their edge and fading to nothing `Size` canvas units beyond it. A corner radius of half the shorter
// side makes it round (badges, coins).
class Glow : public MeshEffect {
public:
    Color GetColor() const { return _color; }
    void SetColor(const Color& color);
    float Size() const { return _size; }
    void SetSize(float size) { AssignSize(_size, size, "glow size"); }
    float CornerRadius() const { return _cornerRadius; }
    void SetCornerRadius(float radius) { AssignSize(_cornerRadius, radius, "glow corner radius"); }

    void ModifyMesh(UiMesh& mesh, const Rect& rect) override;

private:
    Color _color{1, 0.85f, 0.35f, 0.8f};
    float _size = 16;
    float _cornerRadius = 0;
};

}  // namespace Runtime
