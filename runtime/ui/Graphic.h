#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>
#include <string_view>

#include "runtime/math/Color.h"
#include "runtime/math/Rect.h"
#include "runtime/render/DrawList.h"
#include "runtime/scene/Component.h"
#include "runtime/ui/UiMesh.h"

namespace Runtime {

class Canvas;

// Something a canvas draws: its geometry comes from PopulateMesh in local space, against its rect
// transform's rectangle, and is rebuilt only when marked dirty or when that rectangle changed. One
// graphic per object (a second one is refused with a logged error and not drawn).
class Graphic : public Component {
public:
    ~Graphic() override;

    Color GetColor() const { return _color; }
    void SetColor(const Color& color);
    // Changes alpha only, keeping the colour.
    void SetAlpha(float alpha) { SetColor(_color.WithAlpha(alpha)); }

    // Whether raycasts (taps) can hit it.
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool value) { _raycastTarget = value; }

    DrawEffect Effect() const { return _effect; }
    void SetEffect(DrawEffect effect) { _effect = effect; }
    float EffectParameter(std::string_view name, float fallback = 0) const { return _parameters.Get(name, fallback); }
    void SetEffectParameter(std::string_view name, float value) { _parameters.Set(name, value); }
    const EffectParameters& Parameters() const { return _parameters; }

    // The geometry is rebuilt before it is next drawn.
    void SetVerticesDirty() { _meshDirty = true; }
    // The current geometry, rebuilt if needed, with the mesh modifiers applied.
    const UiMesh& Mesh();

    // What every vertex colour is multiplied by when drawn (with the canvas groups' alpha). By default
    // the colour itself, so colour and alpha changes rebuild nothing; a graphic that bakes its colour into
    // its vertices (text with colour tags) returns only the alpha.
    virtual Color DrawTint() const { return _color; }

    // A point in local space that hits the graphic (the rectangle by default).
    virtual bool RaycastLocal(Vector2 localPoint) const;
    // What the draw list calls it ("Image", "Text", ...).
    virtual std::string_view DrawKind() const { return "Graphic"; }

    // The canvas this graphic draws on (the nearest one above it, itself included), or null.
    Canvas* GetCanvas() const;

protected:
    // Builds the geometry into the empty `mesh`; the default is a white quad over `rect` (tinted by
    // DrawTint when drawn).
    virtual void PopulateMesh(UiMesh& mesh, const Rect& rect);
    // After the colour changed; graphics that bake it into vertices mark themselves dirty here.
    virtual void OnColorChanged(const Color& /*previous*/) {}

    void OnAttached() override;
    void OnEnable() override { SetVerticesDirty(); }

private:
    friend class UiSystem;

    // The graphic's part of the last draw list, in screen pixels, kept until its mesh, its transform
    // (or a parent's), its tint, its effect or a texture it samples changes.
    struct DrawCache {
        struct Batch {
            std::size_t meshBatch = 0;  // which batch of the mesh
            std::uint64_t textureVersion = 0;
            std::uint32_t firstIndex = 0;  // into `indices`
            std::uint32_t indexCount = 0;
            bool opaque = false;
            TextureFilter filter = TextureFilter::Linear;
        };
        std::uint64_t epoch = 0;  // the drawing UI system's; 0: nothing kept
        std::uint64_t meshGeneration = 0;
        std::uint64_t transformVersion = 0;
        Color tint;
        DrawEffect effect = DrawEffect::None;
        std::vector<DrawVertex> vertices;
        std::vector<std::uint32_t> indices;  // from the graphic's first vertex
        std::vector<Batch> batches;
    };

    Color _color = Color::White();
    bool _raycastTarget = true;
    bool _registered = false;
    DrawEffect _effect = DrawEffect::None;
    EffectParameters _parameters;
    bool _meshDirty = true;
    Rect _meshRect;
    UiMesh _mesh;
    // Counts the rebuilds of _mesh.
    std::uint64_t _meshGeneration = 0;
    DrawCache _drawCache;
};

}  // namespace Runtime
