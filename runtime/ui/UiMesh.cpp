/*
 * Gathers a graphic's triangles into batches by texture, with each batch's indices counting from
 * its own first vertex.
 */
#include "runtime/ui/UiMesh.h"

namespace Runtime {

bool UiMesh::Empty() const {
    for (const auto& b : _batches)
        if (!b.indices.empty()) return false;
    return true;
}

std::size_t UiMesh::VertexCount() const {
    std::size_t n = 0;
    for (const auto& b : _batches) n += b.vertices.size();
    return n;
}

UiMeshBatch& UiMesh::BatchFor(const std::shared_ptr<const Texture>& texture) {
    const std::shared_ptr<const Texture>& t = texture ? texture : Texture::White();
    // Only the last batch is reused: adding to an earlier one would draw the new triangles beneath
    // later batches.
    if (_batches.empty() || _batches.back().texture != t || _batches.back().tintAlphaOnly)
        _batches.push_back(UiMeshBatch{t, {}, {}});
    return _batches.back();
}

UiMeshBatch& UiMesh::PrependBatch(const std::shared_ptr<const Texture>& texture) {
    // Inserting shifts the vector, so batch references taken before this no longer hold.
    _batches.insert(_batches.begin(), UiMeshBatch{texture ? texture : Texture::White(), {}, {}});
    return _batches.front();
}

void UiMesh::AddQuad(const std::shared_ptr<const Texture>& texture, const std::array<Vector2, 4>& positions,
                     const std::array<Vector2, 4>& uvs, const std::array<Color, 4>& colors) {
    UiMeshBatch& batch = BatchFor(texture);
    const auto base = static_cast<std::uint32_t>(batch.vertices.size());
    for (int i = 0; i < 4; ++i) batch.vertices.push_back(UiVertex{positions[i], uvs[i], colors[i]});
    // Two triangles share the diagonal from corner 0 to 2; with base 4 they are 4, 5, 6 and 4, 6,
    // 7.
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) batch.indices.push_back(base + i);
}

}  // namespace Runtime
