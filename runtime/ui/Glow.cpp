/*
 * Places a soft rounded shape ahead of a graphic's own geometry, sized from that geometry's bounds
 * rather than the layout rectangle.
 */
#include "runtime/ui/Glow.h"

namespace Runtime {

void Glow::SetColor(const Color& color) {
    if (color == _color) return;
    _color = color;
    MarkGraphicDirty();
}

void Glow::ModifyMesh(UiMesh& mesh, const Rect& /*rect*/) {
    if (_color.a <= 0 || _size <= 0) return;
    if (const auto bounds = GraphicBounds(mesh)) PrependSoftShape(mesh, *bounds, _cornerRadius, _size, _color);
}

}  // namespace Runtime
