/*
 * Stores quads and turns them into vertices when the graphic asks for its mesh. Quads with corner
 * positions or texture coordinates that are not finite are dropped on entry, so PopulateMesh works
 * without checks of its own. A change of quads, texture or space only marks the geometry dirty.
 */
#include "runtime/ui/MeshGraphic.h"

#include <algorithm>
#include <string>

#include "runtime/platform/PlatformLog.h"
#include "runtime/ui/NineSlice.h"

namespace Runtime {

void MeshGraphic::SetSpace(PointSpace space) {
    if (space == _space) return;
    // The stored positions are not converted; the same numbers are read in the other space at the
    // next rebuild.
    _space = space;
    SetVerticesDirty();
}

void MeshGraphic::SetTexture(std::shared_ptr<const Texture> texture) {
    if (texture == _texture) return;
    _texture = std::move(texture);
    SetVerticesDirty();
}

// Colours are not looked at, only positions and texture coordinates.
bool MeshGraphic::Usable(const Quad& quad) const {
    for (int i = 0; i < 4; ++i)
        if (!quad.positions[i].IsFinite() || !quad.uvs[i].IsFinite()) return false;
    return true;
}

void MeshGraphic::SetQuads(std::vector<Quad> quads) {
    const auto before = quads.size();
    std::erase_if(quads, [this](const Quad& q) { return !Usable(q); });
    if (quads.size() != before)
        PlatformLog::Error("The mesh graphic '" + Name() + "' was given " + std::to_string(before - quads.size()) +
                           " quad(s) with positions or texture coordinates that are not numbers; they are left out");
    _quads = std::move(quads);
    SetVerticesDirty();
}

void MeshGraphic::AddQuad(const Quad& quad) {
    if (!Usable(quad)) {
        PlatformLog::Error("The mesh graphic '" + Name() +
                           "' was given a quad with positions or texture coordinates that are not numbers; "
                           "it is left out");
        return;
    }
    _quads.push_back(quad);
    SetVerticesDirty();
}

void MeshGraphic::ClearQuads() {
    if (_quads.empty()) return;
    _quads.clear();
    SetVerticesDirty();
}

void MeshGraphic::SetGradient(GradientDirection direction, const Color& from, const Color& to) {
    Quad quad;
    quad.positions = {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)};
    // Colours follow the corner order of the positions: Horizontal gives both left corners `from`,
    // otherwise both lower corners get it.
    if (direction == GradientDirection::Horizontal) quad.colors = {from, from, to, to};
    else quad.colors = {from, to, to, from};
    _space = PointSpace::Normalized;
    // Replaces the quads there were; the texture stays and is multiplied by the gradient.
    _quads = {quad};
    SetVerticesDirty();
}

void MeshGraphic::PopulateMesh(UiMesh& mesh, const Rect& rect) {
    // Returns before BatchFor, so no batch is requested for a graphic without quads.
    if (_quads.empty()) return;
    UiMeshBatch& batch = mesh.BatchFor(_texture);
    for (const Quad& quad : _quads) {
        std::array<Vector2, 4> positions;
        for (int i = 0; i < 4; ++i) positions[i] = ResolvePoint(_space, quad.positions[i], rect);
        AppendQuad(batch, positions, quad.uvs, quad.colors);
    }
}

}  // namespace Runtime
