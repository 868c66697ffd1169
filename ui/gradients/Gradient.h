#pragma once

#include <string>

#include "runtime/math/Color.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/Graphic.h"
#include "runtime/ui/MeshEffect.h"

namespace Tarnwick::UI {

enum class GradientMode { Global = 0, Local = 1 };
enum class GradientDir { Vertical = 0, Horizontal = 1, DiagonalLeftToRight = 2, DiagonalRightToLeft = 3 };

// The two colours a card style gives a face's gradient.
struct GradientColor {
    std::string gradientObjectId;
    Runtime::Color m_vertex1 = Runtime::Color::White();
    Runtime::Color m_vertex2 = Runtime::Color::Black();

    const Runtime::Color& Vertex1() const { return m_vertex1; }
    const Runtime::Color& Vertex2() const { return m_vertex2; }
};

// Recolours the vertices of the graphic beside it between `vertex1` and `vertex2`, multiplying each
// vertex's colour by the factor for its place.
//
// Global mode blends across the effect's rectangle (vertical: vertex2 at the bottom, vertex1 at the top;
// horizontal: vertex1 at the left, vertex2 at the right). Local mode gives each quad of the triangle list
// the same pattern of corner colours by the vertex's place in its quad; a list that is not whole quads
// turns the effect to global mode for good, and global mode turns a diagonal direction to vertical for
// good. Only vertices in the target graphic's colour are recoloured unless `overwriteAllColor` is on.
//
// Colours are compared and written as 8-bit channels, each clamped to 0..1 before it is converted (so a
// colour that is not a number becomes 0 rather than anything at all). A vertex's colour is taken as
// drawn, with its graphic's tint, and the tint still applies on top of the new colour.
class Gradient : public Runtime::MeshEffect {
public:
    GradientMode gradientMode = GradientMode::Global;
    GradientDir gradientDir = GradientDir::Vertical;
    bool overwriteAllColor = false;
    // The graphic whose colour marks the vertices to recolour; nothing happens without one.
    Runtime::Ref<Runtime::Graphic> targetGraphic;

    const Runtime::Color& vertex1() const { return m_vertex1; }
    const Runtime::Color& vertex2() const { return m_vertex2; }
    // Each re-applies the effect.
    void SetVertex1(const Runtime::Color& color);
    void SetVertex2(const Runtime::Color& color);

    // Takes the record's two colours and re-applies the effect.
    void UpdateGradient(const GradientColor& gradientColor);
    // Rebuilds the graphic's geometry with the current colours (nothing without a graphic).
    void UpdateGradient();

    void ModifyMesh(Runtime::UiMesh& mesh, const Runtime::Rect& rect) override;

    // One channel as an 8-bit value: clamped to 0..1 (not a number counts as 0), times 255, rounded to
    // the nearest integer with halves to even.
    static std::uint8_t ToByte(float channel);

private:
    Runtime::Color m_vertex1 = Runtime::Color::White();
    Runtime::Color m_vertex2 = Runtime::Color::Black();
};

}  // namespace Tarnwick::UI
