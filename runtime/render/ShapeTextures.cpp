#include "runtime/render/ShapeTextures.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "runtime/platform/PlatformLog.h"

namespace Runtime {

namespace {

// Weak, so that a shape nothing draws any more goes away, while everything that uses one meanwhile (a
// sprite, or just a mesh batch holding its texture) shares it.
std::unordered_map<std::string, std::weak_ptr<const Texture>>& Cache() {
    static std::unordered_map<std::string, std::weak_ptr<const Texture>> cache;
    return cache;
}

template <class Make>
std::shared_ptr<const Texture> Cached(const std::string& key, Make make) {
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end())
        if (auto texture = it->second.lock()) return texture;
    std::erase_if(cache, [](const auto& entry) { return entry.second.expired(); });
    std::shared_ptr<const Texture> texture = make();
    cache[key] = texture;
    return texture;
}

// A size in whole pixels; what cannot be one is logged and brought into range.
float PixelSize(const char* shape, const char* what, float value) {
    if (!std::isfinite(value) || value < 0) {
        PlatformLog::Error(std::string("A ") + shape + " with the " + what + " " + std::to_string(value) +
                           " was asked for; it is drawn with 0");
        return 0;
    }
    if (value > ShapeTextures::MaxSize) {
        PlatformLog::Error(std::string("A ") + shape + " with the " + what + " " + std::to_string(value) +
                           " was asked for; it is drawn with " + std::to_string(ShapeTextures::MaxSize));
        return ShapeTextures::MaxSize;
    }
    return std::round(value);
}

std::string Number(float v) { return std::to_string(static_cast<int>(v)); }

// Signed distance from `p` (relative to the centre) to a rectangle of half-size `half` with corners of
// `radius`: negative inside.
float RoundedRectDistance(float px, float py, float halfX, float halfY, float radius) {
    const float qx = std::abs(px) - (halfX - radius);
    const float qy = std::abs(py) - (halfY - radius);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// The part of a pixel inside an edge at signed distance `d` from its centre: a one-pixel ramp, which
// is what keeps the edges from stepping.
float Coverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

float SmoothFade(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return 1.0f - t * t * (3.0f - 2.0f * t);
}

std::uint32_t WhiteWithAlpha(float alpha) {
    return 0x00FFFFFFu | (static_cast<std::uint32_t>(Color::ToByte(alpha)) << 24);
}

// A white texture of `size` pixels whose alpha `alphaAt(x, y)` gives at each pixel centre (measured from
// the top-left; every shape here is symmetric, so up and down do not matter).
template <class AlphaAt>
std::shared_ptr<Texture> WhiteShape(const std::string& name, int width, int height, AlphaAt alphaAt) {
    auto texture = Texture::Create(name, width, height);
    auto& pixels = texture->MutablePixels();
    for (int y = 0; y < texture->Height(); ++y)
        for (int x = 0; x < texture->Width(); ++x)
            pixels[static_cast<std::size_t>(y) * texture->Width() + x] = WhiteWithAlpha(alphaAt(x + 0.5f, y + 0.5f));
    texture->MarkChanged();
    return texture;
}

}  // namespace

std::shared_ptr<const Sprite> ShapeTextures::RoundedRect(float radius, float outline) {
    const float r = PixelSize("rounded rectangle", "radius", radius);
    const float o = PixelSize("rounded rectangle", "outline width", outline);
    const std::string name = "RoundedRect(" + Number(r) + ", " + Number(o) + ")";
    const float border = std::max(r, o);
    auto texture = Cached(name, [&] {
        // Two pixels of centre: the part that stretches, the same in every row and column.
        const int size = static_cast<int>(border) * 2 + 2;
        const float half = size / 2.0f;
        return WhiteShape(name, size, size, [&](float x, float y) {
            const float outer = Coverage(RoundedRectDistance(x - half, y - half, half, half, r));
            if (o <= 0) return outer;
            const float inner =
                Coverage(RoundedRectDistance(x - half, y - half, half - o, half - o, std::max(r - o, 0.0f)));
            return std::max(outer - inner, 0.0f);
        });
    });
    return Sprite::Create(name, std::move(texture), SpriteBorder{border, border, border, border});
}

std::shared_ptr<const Sprite> ShapeTextures::Circle(float diameter, float outline) {
    const float d = std::max(PixelSize("circle", "diameter", diameter), 1.0f);
    const float o = PixelSize("circle", "outline width", outline);
    const std::string name = "Circle(" + Number(d) + ", " + Number(o) + ")";
    auto texture = Cached(name, [&] {
        const float radius = d / 2;
        return WhiteShape(name, static_cast<int>(d), static_cast<int>(d), [&](float x, float y) {
            const float distance = std::hypot(x - radius, y - radius);
            const float outer = Coverage(distance - radius);
            if (o <= 0 || o >= radius) return outer;
            return std::max(outer - Coverage(distance - (radius - o)), 0.0f);
        });
    });
    return Sprite::Create(name, std::move(texture));
}

std::shared_ptr<const Sprite> ShapeTextures::SoftBlob(float diameter) {
    const float d = std::max(PixelSize("soft blob", "diameter", diameter), 1.0f);
    const std::string name = "SoftBlob(" + Number(d) + ")";
    auto texture = Cached(name, [&] {
        const float radius = d / 2;
        return WhiteShape(name, static_cast<int>(d), static_cast<int>(d), [&](float x, float y) {
            return SmoothFade(std::hypot(x - radius, y - radius) / radius);
        });
    });
    return Sprite::Create(name, std::move(texture));
}

std::shared_ptr<const Sprite> ShapeTextures::SoftRoundedRect(float radius, float softness) {
    const float r = PixelSize("soft rounded rectangle", "radius", radius);
    const float s = PixelSize("soft rounded rectangle", "softness", softness);
    const std::string name = "SoftRoundedRect(" + Number(r) + ", " + Number(s) + ")";
    const float border = r + s;
    auto texture = Cached(name, [&] {
        const int size = static_cast<int>(border) * 2 + 2;
        const float half = size / 2.0f;
        return WhiteShape(name, size, size, [&](float x, float y) {
            const float distance = RoundedRectDistance(x - half, y - half, half - s, half - s, r);
            // Opaque up to half a pixel inside the shape's edge, gone half a pixel beyond the soft band,
            // so that no softness at all is still an anti-aliased edge.
            return SmoothFade((distance + 0.5f) / (s + 1));
        });
    });
    return Sprite::Create(name, std::move(texture), SpriteBorder{border, border, border, border});
}

std::shared_ptr<const Sprite> ShapeTextures::Gradient(GradientDirection direction, const Color& from,
                                                     const Color& to) {
    const bool horizontal = direction == GradientDirection::Horizontal;
    const std::string name = std::string(horizontal ? "HorizontalGradient(" : "VerticalGradient(") + from.ToHex() +
                             ", " + to.ToHex() + ")";
    auto texture = Cached(name, [&] {
        constexpr int steps = 256;
        auto made = Texture::Create(name, horizontal ? steps : 1, horizontal ? 1 : steps);
        auto& pixels = made->MutablePixels();
        for (int i = 0; i < steps; ++i) {
            // Row 0 is the top, and a vertical gradient runs upward.
            pixels[static_cast<std::size_t>(horizontal ? i : steps - 1 - i)] =
                Color::Lerp(from, to, static_cast<float>(i) / (steps - 1)).ToRgba32();
        }
        made->MarkChanged();
        return made;
    });
    return Sprite::Create(name, std::move(texture));
}

std::size_t ShapeTextures::CachedCount() {
    std::size_t n = 0;
    for (const auto& [key, texture] : Cache()) n += texture.expired() ? 0 : 1;
    return n;
}

}  // namespace Runtime
