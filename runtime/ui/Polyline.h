#pragma once

#include <optional>
#include <vector>

#include "runtime/math/Color.h"
#include "runtime/math/Vector2.h"
#include "runtime/ui/Graphic.h"
#include "runtime/ui/PointSpace.h"

namespace Runtime {

// A line of `Thickness` canvas units through points (graphs, connectors), in the graphic's colour.
// Corners are mitred, and bevelled where a mitre would reach further than `MiterLimit` half-thicknesses
// (sharp turns), so a corner never shows a gap; the ends are cut square at the first and last point.
// Optional dots of `DotDiameter` mark the points, drawn over the line. Points that are not numbers, and
// negative or non-number sizes, are refused with a logged error naming the object.
class Polyline : public Graphic {
public:
    static constexpr float MiterLimit = 3;

    const std::vector<Vector2>& Points() const { return _points; }
    void SetPoints(std::vector<Vector2> points);
    void AddPoint(Vector2 point);
    PointSpace Space() const { return _space; }
    void SetSpace(PointSpace space);

    float Thickness() const { return _thickness; }
    void SetThickness(float thickness);
    // 0: no dots.
    float DotDiameter() const { return _dotDiameter; }
    void SetDotDiameter(float diameter);
    // The dots' own colour (the graphic's alpha still applies), or nothing for the line's colour.
    const std::optional<Color>& DotColor() const { return _dotColor; }
    void SetDotColor(std::optional<Color> color);

    std::string_view DrawKind() const override { return "Polyline"; }

protected:
    void PopulateMesh(UiMesh& mesh, const Rect& rect) override;

private:
    bool SetSizeField(float& field, float value, const char* what);

    std::vector<Vector2> _points;
    PointSpace _space = PointSpace::Local;
    float _thickness = 4;
    float _dotDiameter = 0;
    std::optional<Color> _dotColor;
};

}  // namespace Runtime
