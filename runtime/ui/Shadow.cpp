#include "runtime/ui/Shadow.h"

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/platform/PlatformLog.h"

namespace Runtime {

void Shadow::SetOffset(Vector2 offset) {
    if (!offset.IsFinite()) {
        PlatformLog::Error("'" + Name() + "' was given a shadow offset that is not a number; it keeps (" +
                           std::to_string(_offset.x) + ", " + std::to_string(_offset.y) + ")");
        return;
    }
    if (offset == _offset) return;
    _offset = offset;
    MarkGraphicDirty();
}

void Shadow::SetColor(const Color& color) {
    if (color == _color) return;
    _color = color;
    MarkGraphicDirty();
}

void Shadow::ModifyMesh(UiMesh& mesh, const Rect& /*rect*/) {
    if (_color.a <= 0) return;
    if (_softness > 0) {
        if (const auto bounds = GraphicBounds(mesh)) {
            // A blur spreads half inside the outline and half outside it: the solid core is the graphic's
            // shape drawn in by half the softness, so the shadow is half dark where the graphic's edge is
            // and its corners keep the graphic's radius there.
            const float in = std::min({_softness / 2, bounds->width / 2, bounds->height / 2});
            const Rect core(bounds->x + _offset.x + in, bounds->y + _offset.y + in, bounds->width - 2 * in,
                            bounds->height - 2 * in);
            PrependSoftShape(mesh, core, std::max(_cornerRadius - in, 0.0f), _softness, _color);
        }
        return;
    }
    // Copies of the graphic's own batches, in their order, each keeping its texture's and vertices' alpha.
    std::vector<UiMeshBatch> copies;
    for (const UiMeshBatch& batch : mesh.Batches()) {
        if (batch.tintAlphaOnly || batch.indices.empty()) continue;
        UiMeshBatch copy = batch;
        copy.tintAlphaOnly = true;
        for (UiVertex& v : copy.vertices) {
            v.position += _offset;
            v.color = _color.WithAlpha(_color.a * v.color.a);
        }
        copies.push_back(std::move(copy));
    }
    for (auto it = copies.rbegin(); it != copies.rend(); ++it) {
        UiMeshBatch& front = mesh.PrependBatch(it->texture);
        front = std::move(*it);
    }
}

}  // namespace Runtime
