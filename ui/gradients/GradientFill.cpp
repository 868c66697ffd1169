/*
 * Builds the geometry of a rectangle filled with a gradient. PopulateMesh empties the mesh and
 * passes it to the drawing method for the current type, which adds quads whose corner colours
 * carry the gradient. Setters store a value and mark the vertices dirty, so the geometry follows
 * at the next rebuild. A prerendered radial gradient is instead one quad with a cached texture,
 * remade when its pixel size or either colour no longer matches; Update looks for a change of that
 * size between rebuilds.
 */
#include "ui/gradients/GradientFill.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "runtime/platform/PlatformLog.h"
#include "runtime/render/Texture.h"
#include "runtime/scene/RectTransform.h"

namespace {

using Runtime::Color;
using Runtime::Vector2;

// The largest side of a prerendered gradient's texture; a larger gradient is drawn from it scaled.
constexpr int MaxPrerenderedSide = 4096;

// The most wedges an arc is cut into, whatever angles it is given.
constexpr int MaxArcSegments = 4096;
// A tenth of pi, as the wedge width has always been written (a hair above it, so a full turn is 20).
constexpr float ArcSegmentAngle = 0.31415927f;

// Texture coordinates for corners in the order lower-left, upper-left, upper-right, lower-right.
// The second coordinate is 0 at the top, which is why row 0 of the prerendered texture is its top
// row.
const std::array<Vector2, 4> WholeTexture{Vector2(0, 1), Vector2(0, 0), Vector2(1, 0), Vector2(1, 1)};

Color Blend(const Color& c, const Color& e, float t) { return c + (e + c * -1.0f) * t; }

// A quad from unit (u0, v0) to (u1, v1), colours in the corner order lower-left, upper-left, upper-right,
// lower-right.
void AddUnitQuad(Runtime::UiMesh& mesh, const Runtime::Rect& rect, float u0, float v0, float u1, float v1,
                 const std::array<Color, 4>& colors) {
    const auto at = [&](float u, float v) { return Vector2(rect.x + u * rect.width, rect.y + v * rect.height); };
    mesh.AddQuad(nullptr, {at(u0, v0), at(u0, v1), at(u1, v1), at(u1, v0)}, WholeTexture, colors);
}

}  // namespace

void GradientFill::SetEndColor(const Runtime::Color& color) {
    if (color == _endColor) return;
    _endColor = color;
    SetVerticesDirty();
}

void GradientFill::SetType(GradientType type) {
    const int value = static_cast<int>(type);
    // The range test relies on Diagonal being the last enumerator. A type added after it needs
    // this bound moved as well as a case in PopulateMesh.
    if (value < 0 || value > static_cast<int>(GradientType::Diagonal)) {
        Runtime::PlatformLog::Error("Gradient fill '" + Name() + "': refused the gradient type " +
                                    std::to_string(value));
        return;
    }
    _gradientType = type;
    SetVerticesDirty();
}

void GradientFill::SetDirection(GradientDirection direction) {
    const int value = static_cast<int>(direction);
    if (value < 0 || value > static_cast<int>(GradientDirection::Right)) {
        Runtime::PlatformLog::Error("Gradient fill '" + Name() + "': refused the direction " + std::to_string(value));
        return;
    }
    _direction = direction;
    SetVerticesDirty();
}

// Clamps through the reference, so the setter stores the corrected value: 1.4 becomes 1. NaN is
// caught first because std::clamp would let it through into the vertex positions.
bool GradientFill::CheckMidPoint(float& value, const char* what) const {
    if (std::isnan(value)) {
        Runtime::PlatformLog::Error("Gradient fill '" + Name() + "': refused the " + what +
                                    " that is not a number; it stays as it was");
        return false;
    }
    value = std::clamp(value, 0.0f, 1.0f);
    return true;
}

void GradientFill::SetMidPointX(float value) {
    if (!CheckMidPoint(value, "horizontal midpoint")) return;
    _midPointX = value;
    SetVerticesDirty();
}

void GradientFill::SetMidPointY(float value) {
    if (!CheckMidPoint(value, "vertical midpoint")) return;
    _midPointY = value;
    SetVerticesDirty();
}

void GradientFill::SetFlipHorizontal(bool value) {
    _flipHorizontal = value;
    SetVerticesDirty();
}

void GradientFill::SetPrerendered(bool value) {
    if (value == _prerendered) return;
    _prerendered = value;
    // Switching off drops the texture at once; switching on makes none, which is left to the next
    // DrawPrerenderedRadial.
    if (!value) _texture.reset();
    SetVerticesDirty();
}

void GradientFill::PixelSize(Vector2 halfSize, int& width, int& height) const {
    const Runtime::Vector3 scale = GetTransform().LossyScale();
    const auto side = [](float units, float s) {
        const float pixels = std::abs(2 * units * s);
        return std::isfinite(pixels) ? std::clamp(static_cast<int>(std::lround(pixels)), 1, MaxPrerenderedSide) : 1;
    };
    width = side(halfSize.x, scale.x);
    height = side(halfSize.y, scale.y);
}

// Does nothing until a first texture exists. It compares sizes from the same PixelSize that
// drawing uses, so a gradient capped at 4096 matches its texture and is not marked dirty on every
// update.
void GradientFill::Update() {
    if (!_prerendered || _gradientType != GradientType::Radial || !_texture) return;
    const Runtime::Rect rect = GetTransform().GetRect();
    int width = 0, height = 0;
    PixelSize(Vector2(rect.width / 2, rect.height / 2), width, height);
    if (width != _texture->Width() || height != _texture->Height()) SetVerticesDirty();
}

void GradientFill::DrawPrerenderedRadial(Runtime::UiMesh& mesh, Vector2 halfSize) {
    int width = 0, height = 0;
    PixelSize(halfSize, width, height);
    const Color c = GetColor();
    // The texture is reused only while its size and both colours match those it was made with, so
    // a rebuild for another reason costs just the quad.
    if (!_texture || _texture->Width() != width || _texture->Height() != height || !(_textureColor == c) ||
        !(_textureEndColor == _endColor)) {
        // Each pixel at its centre: the centre's colour blending into the end colour out to the ellipse,
        // the end colour beyond it, as the fan of wedges shades it.
        _texture = Runtime::Texture::Create("RadialGradient(" + Name() + ")", width, height);
        auto& pixels = _texture->MutablePixels();
        for (int y = 0; y < height; ++y) {
            // Adding 0.5 samples the middle of the pixel. For a height of 4 the rows give 0.75,
            // 0.25, -0.25 and -0.75, from top to bottom.
            const float dy = 1 - 2 * (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
            for (int x = 0; x < width; ++x) {
                const float dx = 2 * (static_cast<float>(x) + 0.5f) / static_cast<float>(width) - 1;
                // The distance is measured in half axes, so 1 lies on the ellipse whatever its
                // proportions. Corners reach beyond 1 and are capped to the end colour.
                const float t = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
                pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                    Blend(c, _endColor, t).ToRgba32();
            }
        }
        _texture->MarkChanged();
        _textureColor = c;
        _textureEndColor = _endColor;
    }
    // White, because the pixels already hold the gradient's colours. The corners are set about the
    // local origin, so the quad is centred on the pivot.
    mesh.AddQuad(_texture,
                 {Vector2(-halfSize.x, -halfSize.y), Vector2(-halfSize.x, halfSize.y), Vector2(halfSize.x, halfSize.y),
                  Vector2(halfSize.x, -halfSize.y)},
                 WholeTexture, Color::White());
}

// A 200 x 100 rectangle with its pivot at (0.25, 0.5) gives (-50, -50, 150, 50).
GradientFill::Bounds GradientFill::GetBounds() const {
    const Runtime::RectTransform& t = GetTransform();
    const Vector2 size = t.GetRect().Size();
    const Vector2 pivot = t.Pivot();
    return {-pivot.x * size.x, -pivot.y * size.y, (1 - pivot.x) * size.x, (1 - pivot.y) * size.y};
}

void GradientFill::PopulateMesh(Runtime::UiMesh& mesh, const Runtime::Rect& rect) {
    mesh.Clear();
    switch (_gradientType) {
        case GradientType::Linear:
            DrawLinearGradient(mesh, rect);
            break;
        case GradientType::Bar:
            DrawBarGradient(mesh);
            break;
        case GradientType::Radial:
            DrawRadialGradient(mesh, rect);
            break;
        case GradientType::Diagonal:
            DrawDiagonalGradient(mesh, rect);
            break;
    }
}

void GradientFill::DrawLinearGradient(Runtime::UiMesh& mesh, const Runtime::Rect& rect) const {
    const Color c = GetColor();
    const Color& e = _endColor;
    const Color half = Blend(c, e, 0.5f);
    const bool reversed = _direction == GradientDirection::Down || _direction == GradientDirection::Right;
    // The midpoint is measured from the edge that has the end colour. Down with a midpoint of 0.3
    // gives m = 0.7: the half-way colour sits 70% of the way up, 30% below the end colour at the
    // top. Vertical directions use _midPointX too.
    const float m = reversed ? 1 - _midPointX : _midPointX;
    // The colour at the low edge (bottom or left) and at the high edge (top or right).
    const Color low = reversed ? c : e;
    const Color high = reversed ? e : c;
    if (_direction == GradientDirection::Up || _direction == GradientDirection::Down) {
        AddUnitQuad(mesh, rect, 0, 0, 1, m, {low, half, half, low});
        AddUnitQuad(mesh, rect, 0, m, 1, 1, {half, high, high, half});
    } else {
        AddUnitQuad(mesh, rect, 0, 0, m, 1, {low, low, half, half});
        AddUnitQuad(mesh, rect, m, 0, 1, 1, {half, half, high, high});
    }
}

// The two quads meet at local coordinate 0, the pivot line, and share the centre colour there. Up
// and Left put the graphic's own colour on that line and the end colour at the outer edges; Down
// and Right swap them. A pivot on an edge leaves one quad without area.
void GradientFill::DrawBarGradient(Runtime::UiMesh& mesh) const {
    const Bounds b = GetBounds();
    const bool edgeIsEnd = _direction == GradientDirection::Up || _direction == GradientDirection::Left;
    const Color edge = edgeIsEnd ? _endColor : GetColor();
    const Color centre = edgeIsEnd ? GetColor() : _endColor;
    const auto quad = [&](float x0, float y0, float x1, float y1, const std::array<Color, 4>& colors) {
        mesh.AddQuad(nullptr, {Vector2(x0, y0), Vector2(x0, y1), Vector2(x1, y1), Vector2(x1, y0)}, WholeTexture,
                     colors);
    };
    if (_direction == GradientDirection::Up || _direction == GradientDirection::Down) {
        quad(b.xMin, 0, b.xMax, b.yMax, {centre, edge, edge, centre});
        quad(b.xMin, b.yMin, b.xMax, 0, {edge, centre, centre, edge});
    } else {
        quad(b.xMin, b.yMin, 0, b.yMax, {edge, edge, centre, centre});
        quad(0, b.yMin, b.xMax, b.yMax, {centre, centre, edge, edge});
    }
}

void GradientFill::DrawRadialGradient(Runtime::UiMesh& mesh, const Runtime::Rect& rect) {
    if (_prerendered) {
        DrawPrerenderedRadial(mesh, Vector2(rect.width / 2, rect.height / 2));
        return;
    }
    // The angles run down from a full turn to 0, because DrawArc makes wedges only when the start
    // is the larger angle.
    DrawArc(mesh, Runtime::Vector3(0, 0, 0), Vector2(rect.width / 2, rect.height / 2),
            2 * std::numbers::pi_v<float>, 0, _endColor);
}

void GradientFill::DrawArc(Runtime::UiMesh& mesh, Runtime::Vector3 center, Runtime::Vector2 size, float startAngle,
                           float endAngle, const Runtime::Color& color) const {
    const Vector2 o(center.x, center.y);
    // Added before the wedges so that they are drawn over it; it fills the corners outside the
    // ellipse.
    mesh.AddQuad(nullptr,
                 {o + Vector2(-size.x, size.y), o + Vector2(size.x, size.y), o + Vector2(size.x, -size.y),
                  o + Vector2(-size.x, -size.y)},
                 WholeTexture, color);

    // The wedge count becomes an integer: angles that are not numbers, or turn the wrong way, give none.
    const float sweep = startAngle - endAngle;
    const float wedges = sweep / ArcSegmentAngle;
    // The clamp works on the float, before the cast, since casting a value beyond the int range is
    // undefined. The cast drops the fraction: a sweep of 1 radian is 3.18 wedges and gives 3,
    // while less than one wedge gives none.
    const int count = std::isfinite(wedges) ? static_cast<int>(std::clamp(wedges, 0.0f, float{MaxArcSegments})) : 0;
    if (count == 0) return;
    // Half a wedge, negative because the angle falls. It is derived from the count, so the wedges
    // still cover the whole sweep after rounding down: a full turn gives 20 wedges of 18 degrees,
    // in steps of 9.
    const float step = -sweep / static_cast<float>(2 * count);
    const auto rim = [&](float angle) { return o + Vector2(size.x * std::cos(angle), size.y * std::sin(angle)); };
    const Color centre = GetColor();
    float a = startAngle;
    for (int i = 0; i < count; ++i) {
        // The middle rim point makes the outline follow the ellipse more closely than a plain
        // triangle would. The next wedge starts at this one's last rim point.
        mesh.AddQuad(nullptr, {o, rim(a), rim(a + step), rim(a + 2 * step)}, WholeTexture,
                     {centre, color, color, color});
        a += 2 * step;
    }
}

void GradientFill::DrawDiagonalGradient(Runtime::UiMesh& mesh, const Runtime::Rect& rect) const {
    const bool mirrorX = _direction == GradientDirection::Down || _direction == GradientDirection::Right;
    const bool mirrorRows = _direction == GradientDirection::Down || _direction == GradientDirection::Left;
    // Down and Right measure both midpoints from the opposite edges; the order of the colours is
    // settled separately in colorAt.
    const float mx = mirrorX ? 1 - _midPointX : _midPointX;
    const float my = mirrorX ? 1 - _midPointY : _midPointY;
    const std::array<float, 3> us{0, mx, 1};
    const std::array<float, 3> vs{0, my, 1};
    const Color c = GetColor();
    // The blend grows by a quarter per column and per row, so it is 0 at one corner, 0.5 at the
    // middle point and 1 at the opposite corner. For Down without the flip, the graphic's colour
    // is at the upper-left and the end colour at the lower-right.
    const auto colorAt = [&](int i, int j) {
        const int column = _flipHorizontal ? 2 - i : i;
        const int row = mirrorRows ? 2 - j : j;
        return Blend(c, _endColor, static_cast<float>(column + row) / 4);
    };
    // Four quads over the nine grid points. Neighbours ask colorAt for the same point along a
    // shared edge, so no seam shows between them.
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 2; ++i) {
            AddUnitQuad(mesh, rect, us[i], vs[j], us[i + 1], vs[j + 1],
                        {colorAt(i, j), colorAt(i, j + 1), colorAt(i + 1, j + 1), colorAt(i + 1, j)});
        }
    }
}
