#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/math/Color.h"
#include "runtime/math/Vector2.h"
#include "runtime/render/Texture.h"

namespace Runtime {

// A vertex of a graphic, in its object's local space (texture v from the top).
struct UiVertex {
    Vector2 position;
    Vector2 uv;
    Color color;
};

// Triangles sharing one texture.
struct UiMeshBatch {
    std::shared_ptr<const Texture> texture;
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    // Drawn with only the alpha of the graphic's tint: a shadow or glow keeps its own colour (a gold glow
    // stays gold around a blue button) while still fading with the graphic.
    bool tintAlphaOnly = false;
};

// The geometry of one graphic: batches drawn in order (text with inline sprites, or a glow behind an
// image, needs more than one texture).
class UiMesh {
public:
    std::vector<UiMeshBatch>& Batches() { return _batches; }
    const std::vector<UiMeshBatch>& Batches() const { return _batches; }
    void Clear() { _batches.clear(); }
    bool Empty() const;
    std::size_t VertexCount() const;

    // The batch that new triangles with `texture` go to: the last one when it has that texture,
    // otherwise a new one (null means Texture::White()).
    UiMeshBatch& BatchFor(const std::shared_ptr<const Texture>& texture);
    // A quad with corners lower-left, upper-left, upper-right, lower-right.
    void AddQuad(const std::shared_ptr<const Texture>& texture, const std::array<Vector2, 4>& positions,
                 const std::array<Vector2, 4>& uvs, const std::array<Color, 4>& colors);
    void AddQuad(const std::shared_ptr<const Texture>& texture, const std::array<Vector2, 4>& positions,
                 const std::array<Vector2, 4>& uvs, const Color& color) {
        AddQuad(texture, positions, uvs, {color, color, color, color});
    }
    // A new batch placed before all others (drawn first), e.g. a shadow or glow behind the graphic.
    UiMeshBatch& PrependBatch(const std::shared_ptr<const Texture>& texture);

private:
    std::vector<UiMeshBatch> _batches;
};

}  // namespace Runtime
