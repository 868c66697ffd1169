#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "runtime/render/Sprite.h"
#include "runtime/ui/Graphic.h"
#include "runtime/ui/ILayoutElement.h"

namespace Runtime {

// A sprite (or, without one, plain colour) over the rectangle. Simple stretches the sprite; Sliced keeps
// the sprite's border unscaled (nine-slice: one sprite pixel is one canvas unit; a rectangle smaller
// than the borders shrinks them in proportion; a sprite without a border draws as Simple); Filled shows
// only `FillAmount` of it, growing horizontally, vertically or around the centre, cutting the sprite
// rather than squeezing it. Per-corner colours multiply the colour, interpolated over the rectangle
// whatever the type. Colour and alpha changes rebuild nothing (they are the draw tint).
//
// A sprite without a texture is logged, naming the object, and nothing is drawn; so is a fill origin
// that does not suit the fill method (drawn from the method's first origin) and a fill amount that is
// not a number (the amount is kept).
class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal: Left or Right; vertical: Bottom or Top; radial: where the sweep starts (clockwise, a
    // quarter from Top covers the upper-right quarter of the rectangle).
    enum class FillOrigin { Left = 0, Right = 1, Bottom = 2, Top = 3 };

    const std::shared_ptr<const Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<const Sprite> sprite);

    Type GetType() const { return _type; }
    void SetType(Type type);
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method);
    FillOrigin GetFillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(FillOrigin origin);
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool value);
    float FillAmount() const { return _fillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);
    // Fits the sprite's shape inside the rectangle, centred (Simple and Filled; Sliced always fills it).
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool value);

    // Lower-left, upper-left, upper-right, lower-right; nothing means all white.
    const std::optional<std::array<Color, 4>>& CornerColors() const { return _corners; }
    void SetCornerColors(std::optional<std::array<Color, 4>> colors);

    // The sprite's size in pixels (for "set native size" and layout); zero without a sprite.
    Vector2 PreferredSize() const;
    void SetNativeSize();

    std::string_view DrawKind() const override { return "Image"; }

    // Layout: an image would like its sprite's size.
    float PreferredWidth() const override { return PreferredSize().x; }
    float PreferredHeight() const override { return PreferredSize().y; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void PopulateMesh(UiMesh& mesh, const Rect& rect) override;

private:
    // Problems already logged since the settings last changed, so a rectangle that keeps resizing does
    // not repeat them.
    enum Reported : unsigned { NoTexture = 1, BadOrigin = 2 };

    Rect DrawRect(const Rect& rect) const;
    void PopulateSimple(UiMesh& mesh, const Rect& rect);
    void PopulateSliced(UiMesh& mesh, const Rect& rect);
    void PopulateFilled(UiMesh& mesh, const Rect& rect);
    void PopulateRadial(UiMesh& mesh, const Rect& rect);
    // The part of `rect` between two fractions of it, with the sprite cut to match.
    void AddPart(UiMesh& mesh, const Rect& rect, Vector2 from, Vector2 to);
    UiVertex VertexAt(const Rect& rect, Vector2 fraction) const;
    Color CornerAt(Vector2 fraction) const;
    std::shared_ptr<const Texture> DrawTexture() const { return _sprite ? _sprite->GetTexture() : nullptr; }
    void Report(Reported problem, const std::string& message);
    void SettingsChanged();

    std::shared_ptr<const Sprite> _sprite;
    Type _type = Type::Simple;
    FillMethod _fillMethod = FillMethod::Radial360;
    FillOrigin _fillOrigin = FillOrigin::Bottom;
    bool _fillClockwise = true;
    float _fillAmount = 1;
    bool _preserveAspect = false;
    std::optional<std::array<Color, 4>> _corners;
    unsigned _reported = 0;
};

}  // namespace Runtime
