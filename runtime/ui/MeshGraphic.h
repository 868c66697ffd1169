#pragma once

#include <array>
#include <memory>
#include <vector>

#include "runtime/render/ShapeTextures.h"
#include "runtime/render/Texture.h"
#include "runtime/ui/Graphic.h"
#include "runtime/ui/PointSpace.h"

namespace Runtime {

// Hand-made geometry: a list of quads, each with its own corner positions and colours (and texture
// coordinates into one optional texture), for gradients and shapes no sprite has. The vertex colours are
// multiplied by the graphic's colour when drawn, so fading it rebuilds nothing.
class MeshGraphic : public Graphic {
public:
    struct Quad {
        // Lower-left, upper-left, upper-right, lower-right (any convex quadrilateral in that order).
        std::array<Vector2, 4> positions{};
        std::array<Color, 4> colors{Color::White(), Color::White(), Color::White(), Color::White()};
        // Texture coordinates (v from the top); the whole texture by default.
        std::array<Vector2, 4> uvs{Vector2(0, 1), Vector2(0, 0), Vector2(1, 0), Vector2(1, 1)};
    };

    PointSpace Space() const { return _space; }
    void SetSpace(PointSpace space);
    // Null draws plain colour.
    const std::shared_ptr<const Texture>& GetTexture() const { return _texture; }
    void SetTexture(std::shared_ptr<const Texture> texture);

    const std::vector<Quad>& Quads() const { return _quads; }
    // Quads with a position that is not a number are left out, with a logged error naming the object.
    void SetQuads(std::vector<Quad> quads);
    void AddQuad(const Quad& quad);
    void ClearQuads();
    // One quad over the whole rectangle (in normalized space from then on) from `from` to `to`: left to
    // right, or bottom to top.
    void SetGradient(GradientDirection direction, const Color& from, const Color& to);

    std::string_view DrawKind() const override { return "MeshGraphic"; }

protected:
    void PopulateMesh(UiMesh& mesh, const Rect& rect) override;

private:
    bool Usable(const Quad& quad) const;

    PointSpace _space = PointSpace::Local;
    std::shared_ptr<const Texture> _texture;
    std::vector<Quad> _quads;
};

}  // namespace Runtime
