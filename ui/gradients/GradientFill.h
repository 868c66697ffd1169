#pragma once

#include <memory>

#include "runtime/math/Color.h"
#include "runtime/math/Rect.h"
#include "runtime/math/Vector2.h"
#include "runtime/math/Vector3.h"
#include "runtime/ui/Graphic.h"

// A graphic that fills its rectangle with a gradient from its own colour to `EndColor`, in one of four
// shapes: linear (two bands meeting at a midpoint), bar (mirrored about the pivot line), radial (an
// ellipse about the pivot over the end colour) and diagonal (a 3 x 3 grid of blends).
//
// The colours are baked into the vertices, so the graphic is drawn untinted and a change of its colour
// rebuilds the geometry. Geometry is in local space, relative to the pivot; quads are added lower-left,
// upper-left, upper-right, lower-right.
class GradientFill : public Runtime::Graphic {
public:
    enum class GradientType { Linear = 0, Bar = 1, Radial = 2, Diagonal = 3 };
    enum class GradientDirection { Up = 0, Down = 1, Left = 2, Right = 3 };

    const Runtime::Color& EndColor() const { return _endColor; }
    void SetEndColor(const Runtime::Color& color);
    GradientType Type() const { return _gradientType; }
    // A value outside the four (from data) is logged and refused; so for the direction.
    void SetType(GradientType type);
    GradientDirection Direction() const { return _direction; }
    void SetDirection(GradientDirection direction);
    // Midpoints are fractions of the rectangle: a value outside 0..1 is brought into it, one that is not
    // a number is logged and refused.
    float MidPointX() const { return _midPointX; }
    void SetMidPointX(float value);
    float MidPointY() const { return _midPointY; }
    void SetMidPointY(float value);
    bool FlipHorizontal() const { return _flipHorizontal; }
    void SetFlipHorizontal(bool value);
    // A radial gradient drawn as one quad over the ellipse's box, from a texture of the gradient made at
    // the box's size in pixels (made again only when that size or a colour changes), instead of the box
    // and its wedges: one layer of pixels to fill instead of nearly two, and with opaque colours an opaque
    // command that is drawn without blending. For a large gradient such as the table's felt.
    bool Prerendered() const { return _prerendered; }
    void SetPrerendered(bool value);
    // The texture a prerendered radial gradient draws now (null before it is first drawn, or when not
    // prerendered).
    const std::shared_ptr<Runtime::Texture>& PrerenderedTexture() const { return _texture; }

    // (xMin, yMin, xMax, yMax) of the rectangle relative to its pivot.
    struct Bounds {
        float xMin, yMin, xMax, yMax;
    };
    Bounds GetBounds() const;

    // An elliptic fan about `center` with half axes `size`: a quad of `color` over the ellipse's box,
    // then from `startAngle` towards `endAngle` (radians) one wedge per tenth of pi, each a quad of the
    // centre in the graphic's colour and three rim points in `color`.
    void DrawArc(Runtime::UiMesh& mesh, Runtime::Vector3 center, Runtime::Vector2 size, float startAngle,
                 float endAngle, const Runtime::Color& color) const;

    // Drawn as baked: only the canvas groups' alpha applies on top.
    Runtime::Color DrawTint() const override { return Runtime::Color::White(); }
    std::string_view DrawKind() const override { return "GradientFill"; }

protected:
    void PopulateMesh(Runtime::UiMesh& mesh, const Runtime::Rect& rect) override;
    void OnColorChanged(const Runtime::Color& /*previous*/) override { SetVerticesDirty(); }
    // A prerendered gradient whose size on screen changed (the canvas scaled) is made again at that size.
    void Update() override;

private:
    void DrawLinearGradient(Runtime::UiMesh& mesh, const Runtime::Rect& rect) const;
    void DrawBarGradient(Runtime::UiMesh& mesh) const;
    void DrawRadialGradient(Runtime::UiMesh& mesh, const Runtime::Rect& rect);
    void DrawDiagonalGradient(Runtime::UiMesh& mesh, const Runtime::Rect& rect) const;
    bool CheckMidPoint(float& value, const char* what) const;
    // The box's size in pixels, at least 1 x 1.
    void PixelSize(Runtime::Vector2 halfSize, int& width, int& height) const;
    void DrawPrerenderedRadial(Runtime::UiMesh& mesh, Runtime::Vector2 halfSize);

    Runtime::Color _endColor = Runtime::Color::White();
    GradientType _gradientType = GradientType::Linear;
    GradientDirection _direction = GradientDirection::Down;
    float _midPointX = 0.5f;
    float _midPointY = 0.5f;
    bool _flipHorizontal = false;
    bool _prerendered = false;
    std::shared_ptr<Runtime::Texture> _texture;
    Runtime::Color _textureColor, _textureEndColor;
};
