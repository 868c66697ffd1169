/*
 * Keeps an effect in its object's list of mesh modifiers and asks the graphic beside it to rebuild
 * when the effect's settings or enabled state change. The static helpers measure a mesh and put
 * soft shapes in front of its batch list. They work together through tintAlphaOnly:
 * PrependSoftShape sets it on its batch and GraphicBounds skips batches that carry it, so one
 * effect's shape does not enlarge what the next one measures.
 */
#include "runtime/ui/MeshEffect.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "runtime/platform/PlatformLog.h"
#include "runtime/render/ShapeTextures.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Graphic.h"
#include "runtime/ui/NineSlice.h"

namespace Runtime {

MeshEffect::~MeshEffect() {
    if (!_registered) return;
    auto& slots = GetTransform().Slots();
    std::erase(slots.meshModifiers, static_cast<IMeshModifier*>(this));
    if (slots.graphic) slots.graphic->SetVerticesDirty();
}

void MeshEffect::OnAttached() {
    GetTransform().Slots().meshModifiers.push_back(this);
    _registered = true;
    MarkGraphicDirty();
}

void MeshEffect::MarkGraphicDirty() {
    if (Graphic* graphic = GetTransform().Slots().graphic) graphic->SetVerticesDirty();
}

void MeshEffect::AssignSize(float& field, float value, const char* what) {
    // The negated comparison also refuses NaN, for which value >= 0 is false; infinity passes it
    // and needs the second test.
    if (!(value >= 0) || !std::isfinite(value)) {
        PlatformLog::Error("'" + Name() + "' was given the " + what + " " + std::to_string(value) +
                           ", which is not a size; it keeps " + std::to_string(field));
        return;
    }
    if (value == field) return;
    field = value;
    MarkGraphicDirty();
}

std::optional<Rect> MeshEffect::GraphicBounds(const UiMesh& mesh) {
    float x0 = std::numeric_limits<float>::max(), y0 = x0;
    float x1 = std::numeric_limits<float>::lowest(), y1 = x1;
    bool any = false;
    for (const UiMeshBatch& batch : mesh.Batches()) {
        if (batch.tintAlphaOnly) continue;
        // Goes through the indices, so a vertex that no triangle uses does not widen the bounds.
        for (std::uint32_t index : batch.indices) {
            const Vector2 p = batch.vertices[index].position;
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
            any = true;
        }
    }
    if (!any) return std::nullopt;
    return Rect::MinMax({x0, y0}, {x1, y1});
}

void MeshEffect::PrependSoftShape(UiMesh& mesh, const Rect& shape, float cornerRadius, float softness,
                                  const Color& color) {
    // Whole pixels, as the shape textures are made; a radius beyond half the shorter side would not fit.
    const float radius =
        std::floor(std::min({cornerRadius, shape.width / 2, shape.height / 2, ShapeTextures::MaxSize}));
    const float soft = std::min(std::round(softness), ShapeTextures::MaxSize);
    const auto sprite = ShapeTextures::SoftRoundedRect(std::max(radius, 0.0f), soft);
    // The fade lies outside the shape, so the drawn rectangle grows by the rounded softness on
    // each side: a shape of 100 by 40 with softness 8 is drawn as 116 by 56.
    const Rect outer(shape.x - soft, shape.y - soft, shape.width + 2 * soft, shape.height + 2 * soft);
    UiMeshBatch& batch = mesh.PrependBatch(sprite->GetTexture());
    batch.tintAlphaOnly = true;
    NineSlice::Append(batch, *sprite, outer, {color, color, color, color});
}

}  // namespace Runtime
