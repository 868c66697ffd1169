/*
 * Builds an image's mesh as a full quad, a nine-slice or a partial fill. PopulateMesh picks the
 * builder by type; quads and fills work in fractions of the rectangle, which VertexAt turns into
 * positions, texture coordinates and corner colours. Setters ignore unchanged values and otherwise
 * mark the mesh dirty, and those that go through SettingsChanged also let problems already logged
 * be logged again. A new sprite, enabling and disabling also ask for a new layout.
 */
#include "runtime/ui/Image.h"

#include "runtime/ui/LayoutRebuilder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/NineSlice.h"

namespace Runtime {

namespace {
std::string_view OriginName(Image::FillOrigin origin) {
    switch (origin) {
        case Image::FillOrigin::Left: return "Left";
        case Image::FillOrigin::Right: return "Right";
        case Image::FillOrigin::Bottom: return "Bottom";
        case Image::FillOrigin::Top: return "Top";
    }
    return "?";
}
}  // namespace

void Image::SettingsChanged() {
    _reported = 0;
    SetVerticesDirty();
}

void Image::Report(Reported problem, const std::string& message) {
    // Each problem has its own bit. Rebuilds can be frequent, and without this check the same
    // message would be logged on each of them.
    if (_reported & problem) return;
    _reported |= problem;
    PlatformLog::Error(message);
}

void Image::SetSprite(std::shared_ptr<const Sprite> sprite) {
    // Compares pointers, so passing the same sprite again does nothing even if its contents have
    // changed.
    if (sprite == _sprite) return;
    _sprite = std::move(sprite);
    SettingsChanged();
    // A new sprite is a new preferred size.
    LayoutRebuilder::MarkLayoutForRebuild(GetTransform());
}

void Image::OnEnable() {
    Graphic::OnEnable();
    LayoutRebuilder::MarkLayoutForRebuild(GetTransform());
}

void Image::OnDisable() { LayoutRebuilder::MarkLayoutForRebuild(GetTransform()); }

void Image::SetType(Type type) {
    if (type == _type) return;
    _type = type;
    SettingsChanged();
}
void Image::SetFillMethod(FillMethod method) {
    if (method == _fillMethod) return;
    _fillMethod = method;
    SettingsChanged();
}
void Image::SetFillOrigin(FillOrigin origin) {
    if (origin == _fillOrigin) return;
    _fillOrigin = origin;
    SettingsChanged();
}
void Image::SetFillClockwise(bool value) {
    if (value == _fillClockwise) return;
    _fillClockwise = value;
    SettingsChanged();
}
void Image::SetFillAmount(float amount) {
    // Caught before the clamp, because NaN compares false with both bounds and would pass through
    // it. Infinities are accepted and become 0 or 1.
    if (std::isnan(amount)) {
        PlatformLog::Error("The image '" + Name() + "' was given a fill amount that is not a number; it keeps " +
                           std::to_string(_fillAmount));
        return;
    }
    const float clamped = std::clamp(amount, 0.0f, 1.0f);
    if (clamped == _fillAmount) return;
    _fillAmount = clamped;
    // Leaves _reported as it is, so animating the amount does not repeat a message about a bad
    // origin.
    SetVerticesDirty();
}
void Image::SetPreserveAspect(bool value) {
    if (value == _preserveAspect) return;
    _preserveAspect = value;
    SettingsChanged();
}
void Image::SetCornerColors(std::optional<std::array<Color, 4>> colors) {
    if (colors == _corners) return;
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
    // An empty sprite or rectangle has no usable aspect ratio, and the divisions below could be by
    // zero.
    if (size.x <= 0 || size.y <= 0 || rect.width <= 0 || rect.height <= 0) return rect;
    const float spriteAspect = size.x / size.y;
    const float rectAspect = rect.width / rect.height;
    Rect r = rect;
    // The sprite is relatively wider, so the width is kept and the height shrinks: 200 by 100 in a
    // 100 by 100 rectangle becomes 100 by 50, moved up by 25 to stay centred.
    if (spriteAspect > rectAspect) {
        r.height = rect.width / spriteAspect;
        r.y += (rect.height - r.height) * 0.5f;
    } else {
        r.width = rect.height * spriteAspect;
        r.x += (rect.width - r.width) * 0.5f;
    }
    return r;
}

Color Image::CornerAt(Vector2 f) const { return _corners ? InterpolateCorners(*_corners, f) : Color::White(); }

UiVertex Image::VertexAt(const Rect& r, Vector2 f) const {
    // The fraction f is (0, 0) at the lower left and (1, 1) at the upper right. Without a sprite v
    // is flipped, which matches the default quad in Graphic.
    return UiVertex{Vector2(r.x + f.x * r.width, r.y + f.y * r.height),
                    _sprite ? _sprite->Uv(f) : Vector2(f.x, 1 - f.y), CornerAt(f)};
}

void Image::AddPart(UiMesh& mesh, const Rect& r, Vector2 from, Vector2 to) {
    // Lower left, upper left, upper right, lower right. Texture coordinates and colours come from
    // the same fractions as the positions, so a partial fill crops the picture instead of
    // squeezing it.
    const std::array<Vector2, 4> fractions = {from, Vector2(from.x, to.y), to, Vector2(to.x, from.y)};
    std::array<Vector2, 4> positions, uvs;
    std::array<Color, 4> colors;
    for (int i = 0; i < 4; ++i) {
        const UiVertex v = VertexAt(r, fractions[i]);
        positions[i] = v.position;
        uvs[i] = v.uv;
        colors[i] = v.color;
    }
    mesh.AddQuad(DrawTexture(), positions, uvs, colors);
}

void Image::PopulateMesh(UiMesh& mesh, const Rect& rect) {
    // Only a sprite without a texture stops the drawing; an image with no sprite at all goes on to
    // the builders.
    if (_sprite && !_sprite->GetTexture()) {
        Report(NoTexture, "The image '" + Name() + "' has the sprite '" + _sprite->Name() +
                              "', which has no texture; it draws nothing");
        return;
    }
    switch (_type) {
        case Type::Simple: PopulateSimple(mesh, rect); break;
        case Type::Sliced: PopulateSliced(mesh, rect); break;
        case Type::Filled: PopulateFilled(mesh, rect); break;
    }
}

void Image::PopulateSimple(UiMesh& mesh, const Rect& rect) { AddPart(mesh, DrawRect(rect), {0, 0}, {1, 1}); }

void Image::PopulateSliced(UiMesh& mesh, const Rect& rect) {
    // With no border to keep unstretched, the simple quad is enough. That path respects the
    // preserved aspect, whereas the nine-slice below fills the whole rectangle.
    if (!_sprite || _sprite->Border().IsZero()) {
        PopulateSimple(mesh, rect);
        return;
    }
    const Color white = Color::White();
    NineSlice::Append(mesh.BatchFor(DrawTexture()), *_sprite, rect,
                      _corners.value_or(std::array{white, white, white, white}));
}

void Image::PopulateFilled(UiMesh& mesh, const Rect& rect) {
    const Rect r = DrawRect(rect);
    const float a = _fillAmount;
    if (a <= 0) return;
    switch (_fillMethod) {
        case FillMethod::Horizontal:
            if (_fillOrigin != FillOrigin::Left && _fillOrigin != FillOrigin::Right)
                Report(BadOrigin, "The image '" + Name() + "' fills horizontally from " +
                                      std::string(OriginName(_fillOrigin)) +
                                      ", which is not Left or Right; it fills from Left");
            // Keeps the part next to the origin: an amount of 0.25 from the right covers x from
            // 0.75 to 1.
            if (_fillOrigin == FillOrigin::Right) AddPart(mesh, r, {1 - a, 0}, {1, 1});
            else AddPart(mesh, r, {0, 0}, {a, 1});
            break;
        case FillMethod::Vertical:
            if (_fillOrigin != FillOrigin::Bottom && _fillOrigin != FillOrigin::Top)
                Report(BadOrigin, "The image '" + Name() + "' fills vertically from " +
                                      std::string(OriginName(_fillOrigin)) +
                                      ", which is not Bottom or Top; it fills from Bottom");
            // The same along y, which runs upwards: 0.25 from the top covers y from 0.75 to 1.
            if (_fillOrigin == FillOrigin::Top) AddPart(mesh, r, {0, 1 - a}, {1, 1});
            else AddPart(mesh, r, {0, 0}, {1, a});
            break;
        case FillMethod::Radial360: PopulateRadial(mesh, r); break;
    }
}

// A fan from the centre: the sweep is measured on the rectangle taken as a square, so that each eighth of
// the amount reaches the next corner or edge middle whatever the rectangle's shape.
void Image::PopulateRadial(UiMesh& mesh, const Rect& r) {
    const float amount = _fillAmount;
    // A full turn would begin and end on the same point, and one quad covers the same area.
    if (amount >= 1) {
        AddPart(mesh, r, {0, 0}, {1, 1});
        return;
    }
    constexpr float pi = 3.14159265358979f;
    float start = 0;
    // Angles are in radians, counter-clockwise from the middle of the right edge with y up.
    switch (_fillOrigin) {
        case FillOrigin::Right: start = 0; break;
        case FillOrigin::Top: start = pi / 2; break;
        case FillOrigin::Left: start = pi; break;
        case FillOrigin::Bottom: start = -pi / 2; break;
    }
    const float direction = _fillClockwise ? -1.0f : 1.0f;
    const float sweep = amount * 2 * pi;
    auto edgePoint = [](float angle) {
        const float c = std::cos(angle), s = std::sin(angle);
        // Dividing by the larger component pushes the point from the circle out to the square's
        // edge: at 45 degrees both are about 0.707, which gives the corner (1, 1). The larger one
        // is never near zero.
        const float m = std::max(std::abs(c), std::abs(s));
        return Vector2(0.5f + 0.5f * c / m, 0.5f + 0.5f * s / m);
    };
    // Points along the sweep, by how far along it they are.
    std::vector<std::pair<float, Vector2>> points{{0.0f, edgePoint(start)}};
    const std::array<Vector2, 4> corners = {Vector2(1, 1), Vector2(0, 1), Vector2(0, 0), Vector2(1, 0)};
    for (int k = 0; k < 4; ++k) {
        // How far the sweep travels before it reaches corner k. Clockwise from Top, the corner (1,
        // 1) is at -(pi/4 - pi/2) = pi/4, an eighth of a turn. The result of fmod keeps the sign
        // of its input, so negative distances get a full turn added.
        float along = std::fmod(direction * (pi / 4 + k * pi / 2 - start), 2 * pi);
        if (along < 0) along += 2 * pi;
        // A corner the sweep only just reaches, as at an amount of 0.125, is left out: the end
        // point lands there anyway and the extra triangle would have no area.
        if (along > 1e-4f && along < sweep - 1e-4f) points.emplace_back(along, corners[static_cast<std::size_t>(k)]);
    }
    // The corners are listed counter-clockwise from the upper right, but the order in which they
    // are met depends on the origin and the direction.
    std::sort(points.begin(), points.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    // Needs no sorting, since each corner kept above lies before the end of the sweep.
    points.emplace_back(sweep, edgePoint(start + direction * sweep));

    UiMeshBatch& batch = mesh.BatchFor(DrawTexture());
    // The batch may already hold vertices, so indices count from the centre's own position, with
    // the first edge point right after it.
    const auto centre = static_cast<std::uint32_t>(batch.vertices.size());
    batch.vertices.push_back(VertexAt(r, Vector2::Half()));
    for (const auto& [along, f] : points) batch.vertices.push_back(VertexAt(r, f));
    // Each neighbouring pair of edge points makes one triangle with the centre: a quarter sweep
    // from Top has a start, one corner and an end, and so two triangles.
    for (std::uint32_t i = 1; i < points.size(); ++i) {
        // Wound as quads are (clockwise, y up) whichever way the sweep goes.
        const std::uint32_t a = centre + i, b = centre + i + 1;
        batch.indices.insert(batch.indices.end(), {centre, _fillClockwise ? a : b, _fillClockwise ? b : a});
    }
}

}  // namespace Runtime
