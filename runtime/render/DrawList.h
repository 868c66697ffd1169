#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/math/Rect.h"
#include "runtime/render/Texture.h"

namespace Runtime {

class GameObject;

// The renderer's own effects, chosen per graphic and driven by named float parameters.
enum class DrawEffect : std::uint8_t {
    None,
    // Shows the part of the graphic below "_Progress" (0..1, left to right), with a soft "_Edge".
    Reveal,
    // Cracks drawn over the graphic; "_Progress" 0..1 is how far they have spread, "_Seed" varies them.
    Crack,
    // A brightening pulse; "_Intensity" 0..1.
    Glow,
};

std::string_view DrawEffectName(DrawEffect effect);

// Named floats of a draw effect. Small: most graphics have none.
class EffectParameters {
public:
    float Get(std::string_view name, float fallback = 0) const;
    void Set(std::string_view name, float value);
    bool Has(std::string_view name) const;
    const std::vector<std::pair<std::string, float>>& Values() const { return _values; }
    bool operator==(const EffectParameters&) const = default;

private:
    std::vector<std::pair<std::string, float>> _values;
};

// One vertex as the screen sees it: pixels from the bottom-left corner of the window (y up, as the
// canvas measures), texture coordinates (v from the top), colour packed 0xAABBGGRR.
struct DrawVertex {
    float x = 0;
    float y = 0;
    float u = 0;
    float v = 0;
    std::uint32_t color = 0xFFFFFFFFu;
};

// How a command's texture is sampled: nearest where it lies on the screen texel for pixel, smoothly
// where it is scaled, turned or between pixels.
enum class TextureFilter : std::uint8_t { Linear, Nearest };

// A run of triangles with one texture, one clip rectangle and one effect, from one graphic.
struct DrawCommand {
    std::shared_ptr<const Texture> texture;  // never null: untextured geometry samples Texture::White()
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    bool clipped = false;
    Rect clip;  // screen pixels, y up
    DrawEffect effect = DrawEffect::None;
    EffectParameters parameters;
    // Nothing behind it shows through: every vertex colour and every texel is fully opaque and it has no
    // effect, so it is drawn without blending.
    bool opaque = false;
    TextureFilter filter = TextureFilter::Linear;
    // What drew it, for tests and the debug overlay: the object (valid until the end of the frame),
    // its name, and the kind of graphic ("Image", "Text", ...).
    const GameObject* source = nullptr;
    std::string_view kind;
    int sortingLayer = 0;
    int sortingOrder = 0;
};

// What one frame draws, in drawing order (back to front).
struct DrawList {
    int width = 0;
    int height = 0;
    std::vector<DrawVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<DrawCommand> commands;

    void Clear();
    // Equal for two lists that draw the same (textures by id and version), so a back end can skip a
    // frame that would draw what is already on screen.
    std::uint64_t Fingerprint() const;
    // The commands drawn by objects of that name, in order.
    std::vector<const DrawCommand*> CommandsOf(std::string_view objectName) const;
    // The axis-aligned screen bounds of a command's vertices.
    Rect Bounds(const DrawCommand& command) const;

    // Sets a command's `opaque` and `filter` from its texture, effect and geometry, once its vertices and
    // indices are in the list.
    void Classify(DrawCommand& command) const;
    // The first command that can show: the last opaque one with a rectangle that covers the whole screen
    // (everything before it is hidden), or 0.
    std::size_t FirstShownCommand() const;
    // Whether `command` is opaque and one of its rectangles covers the whole width x height screen.
    bool CoversScreen(const DrawCommand& command) const;
};

}  // namespace Runtime
