/*
 * Draws card backs pixel by pixel from a style's two colours and keeps each finished sprite for
 * the life of the process. Get looks in the kept map first, then finds the style in All and has
 * Draw paint it, so the 126,000-pixel loop runs once per style. Draw treats each shape as a
 * distance from the card's centre and layers margin, lattice, frame and oval in that order.
 */
#include "table/cards/CardBacks.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>

#include "foundation/core/ProcessState.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/render/Texture.h"

namespace Tarnwick::Spades {

namespace {

constexpr float Radius = 24;      // the card's corner radius at the drawn size
constexpr float Border = 12;      // the white margin round the pattern
constexpr float FrameInset = 26;  // the pattern colour's frame inside the margin
constexpr float FrameWidth = 5;
constexpr float LatticeStep = 30;
constexpr float LatticeWidth = 3;

// Distance outside a rounded rectangle of half size (hx, hy) centred at 0 (negative inside).
float RoundedDistance(float px, float py, float hx, float hy, float radius) {
    // Measured from the centre of the corner arc, so only the corners are rounded. With half size
    // 150 by 210 and radius 24, the point (150, 0) gives 0, the centre gives -150 and the corner
    // (150, 210) gives about 9.9.
    const float qx = std::abs(px) - (hx - radius), qy = std::abs(py) - (hy - radius);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Spreads an edge over one pixel: a distance of -0.5 or less is fully covered, 0 is half covered
// and 0.5 or more is empty.
float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

Runtime::Color Mix(const Runtime::Color& a, const Runtime::Color& b, float t) {
    return Runtime::Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}

// A back is drawn once a process and shown by every table after it.
struct DrawnBacks {
    static constexpr std::string_view Name = "CardBacks";
    static constexpr StateLifetime Lifetime = StateLifetime::Process;
    std::map<std::string, std::shared_ptr<const Runtime::Sprite>, std::less<>> drawn;
};

}  // namespace

const std::vector<CardBacks::Style>& CardBacks::All() {
    // DefaultId must stay in this list, because Get falls back on it.
    static const std::vector<Style> styles = {
        {DefaultId, Runtime::Color::FromRgba8(0x1A, 0x3A, 0x7A), Runtime::Color::FromRgba8(0xFF, 0xC1, 0x07)},
        {"CardBack.Crimson", Runtime::Color::FromRgba8(0x8E, 0x1B, 0x1B), Runtime::Color::FromRgba8(0xFF, 0xD5, 0x4F)},
        {"CardBack.Emerald", Runtime::Color::FromRgba8(0x1B, 0x5E, 0x20), Runtime::Color::FromRgba8(0xC5, 0xE1, 0xA5)},
        {"CardBack.Midnight", Runtime::Color::FromRgba8(0x26, 0x32, 0x38), Runtime::Color::FromRgba8(0x4D, 0xD0, 0xE1)},
        {"CardBack.Royal", Runtime::Color::FromRgba8(0x4A, 0x14, 0x8C), Runtime::Color::FromRgba8(0xFF, 0xC1, 0x07)},
    };
    return styles;
}

std::shared_ptr<const Runtime::Sprite> CardBacks::Get(std::string_view id) {
    auto& drawn = ProcessState::Of<DrawnBacks>().drawn;
    if (auto it = drawn.find(id); it != drawn.end()) return it->second;
    const auto& styles = All();
    auto style = std::find_if(styles.begin(), styles.end(), [id](const Style& s) { return s.id == id; });
    if (style == styles.end()) {
        Runtime::PlatformLog::Error("There is no card back '" + std::string(id) + "'; the default back is shown");
        // Ends after one step because the default style is listed. Nothing is stored under the
        // unknown id, so each request for it logs again.
        return Get(DefaultId);
    }
    return drawn.emplace(style->id, Draw(*style)).first->second;
}

std::shared_ptr<const Runtime::Sprite> CardBacks::Draw(const Style& style) {
    auto texture = Runtime::Texture::Create(style.id, PixelWidth, PixelHeight);
    const float hx = PixelWidth / 2.0f, hy = PixelHeight / 2.0f;
    const Runtime::Color white = Runtime::Color::White();
    const Runtime::Color lattice = Mix(style.ground, style.pattern, 0.45f);
    for (int y = 0; y < PixelHeight; ++y) {
        for (int x = 0; x < PixelWidth; ++x) {
            const float px = x + 0.5f - hx, py = y + 0.5f - hy;
            const float outside = RoundedDistance(px, py, hx, hy, Radius);
            const float inPattern = Coverage(RoundedDistance(px, py, hx - Border, hy - Border, Radius - Border));
            // The lattice: two families of diagonals, so the ground shows as small diamonds.
            const float u = std::fmod(std::abs(px + py * 0.72f), LatticeStep);
            // The distance to the nearest line is the smaller of the remainder and 30 minus it: 29
            // lies 1 from a line and is drawn, 15 is midway and is not.
            const float v = std::fmod(std::abs(px - py * 0.72f), LatticeStep);
            const float onLine =
                (std::min(u, LatticeStep - u) < LatticeWidth / 2 || std::min(v, LatticeStep - v) < LatticeWidth / 2)
                    ? 1.0f
                    : 0.0f;
            Runtime::Color inner = Mix(style.ground, lattice, onLine);
            // Taking the absolute distance turns the outline into a line: within 2.5 on either
            // side of it gives a stroke 5 pixels wide.
            const float frame =
                std::abs(RoundedDistance(px, py, hx - FrameInset, hy - FrameInset, Radius - FrameInset / 2));
            if (frame < FrameWidth / 2) inner = style.pattern;
            // A plain oval in the middle carries the emblem ring.
            const float ex = px / 62, ey = py / 86;
            const float oval = std::sqrt(ex * ex + ey * ey);
            // Clears the lattice inside the oval first, so that the two rings drawn next stay
            // visible on plain ground.
            if (oval < 1.0f) inner = style.ground;
            if (std::abs(oval - 1.0f) < 0.05f || std::abs(oval - 0.82f) < 0.03f) inner = style.pattern;
            Runtime::Color c = Mix(white, inner, inPattern);
            // Alpha comes from the card's outline alone, which makes the corners transparent while
            // their colour stays white.
            c.a = Coverage(outside);
            texture->SetPixel(x, y, c.ToRgba32());
        }
    }
    texture->MarkChanged();
    return Runtime::Sprite::Create(style.id, texture);
}

}  // namespace Tarnwick::Spades
