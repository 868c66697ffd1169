#include "runtime/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "runtime/scene/GameObject.h"

namespace Runtime {

void Image::SetSprite(std::shared_ptr<const Sprite> sprite) {
    if (sprite == _sprite) return;
    _sprite = std::move(sprite);
    SetVerticesDirty();
}

void Image::SetType(Type type) {
    _type = type;
    SetVerticesDirty();
}
void Image::SetFillMethod(FillMethod method) {
    _fillMethod = method;
    SetVerticesDirty();
}
void Image::SetFillOrigin(FillOrigin origin) {
    _fillOrigin = origin;
    SetVerticesDirty();
}
void Image::SetFillClockwise(bool value) {
    _fillClockwise = value;
    SetVerticesDirty();
}
void Image::SetFillAmount(float amount) {
    const float clamped = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
    if (clamped == _fillAmount) return;
    _fillAmount = clamped;
    SetVerticesDirty();
}
void Image::SetPreserveAspect(bool value) {
    _preserveAspect = value;
    SetVerticesDirty();
}
void Image::SetCornerColors(std::optional<std::array<Color, 4>> colors) {
    _corners = colors;
    SetVerticesDirty();
}

Vector2 Image::PreferredSize() const { return _sprite ? _sprite->Size() : Vector2::Zero(); }

void Image::SetNativeSize() {
    if (_sprite) GetTransform().SetSizeDelta(_sprite->Size());
}

Rect Image::DrawRect(const Rect& rect) const {
    if (!_preserveAspect || !_sprite) return rect;
    const Vector2 size = _sprite->Size();
    if (size.x <= 0 || size.y <= 0 || rect.width <= 0 || rect.height <= 0) return rect;
    const float spriteAspect = size.x / size.y;
    const float rectAspect = rect.width / rect.height;
    Rect r = rect;
    if (spriteAspect > rectAspect) {
        r.height = rect.width / spriteAspect;
        r.y += (rect.height - r.height) * 0.5f;
    } else {
        r.width = rect.height * spriteAspect;
        r.x += (rect.width - r.width) * 0.5f;
    }
    return r;
}

Color Image::CornerAt(Vector2 f) const {
    if (!_corners) return Color::White();
    const auto& c = *_corners;
    const Color bottom = Color::Lerp(c[0], c[3], f.x);
    const Color top = Color::Lerp(c[1], c[2], f.x);
    return Color::Lerp(bottom, top, f.y);
}

void Image::PopulateMesh(UiMesh& mesh, const Rect& rect) {
    switch (_type) {
        case Type::Simple: PopulateSimple(mesh, rect); break;
        case Type::Sliced: PopulateSliced(mesh, rect); break;
        case Type::Filled: PopulateFilled(mesh, rect); break;
    }
}

void Image::PopulateSimple(UiMesh& mesh, const Rect& rect) {
    const Rect r = DrawRect(rect);
    const std::array<Vector2, 4> fractions = {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)};
    std::array<Vector2, 4> positions, uvs;
    std::array<Color, 4> colors;
    for (int i = 0; i < 4; ++i) {
        positions[i] = Vector2(r.x + fractions[i].x * r.width, r.y + fractions[i].y * r.height);
        uvs[i] = _sprite ? _sprite->Uv(fractions[i]) : Vector2(fractions[i].x, 1 - fractions[i].y);
        colors[i] = CornerAt(fractions[i]);
    }
    mesh.AddQuad(_sprite ? _sprite->GetTexture() : nullptr, positions, uvs, colors);
}

// Sliced and Filled are drawn as Simple until their own geometry is written.
void Image::PopulateSliced(UiMesh& mesh, const Rect& rect) { PopulateSimple(mesh, rect); }
void Image::PopulateFilled(UiMesh& mesh, const Rect& rect) { PopulateSimple(mesh, rect); }

}  // namespace Runtime
