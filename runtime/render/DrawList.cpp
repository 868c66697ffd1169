/*
 * Answers questions about a list of draw commands: which object they came from, where they lie,
 * whether two lists match, and which commands can be drawn more cheaply or left out. A command
 * names a range of the shared indices, which point into the shared vertices. Classify sets a
 * command's opaque flag and filter; it has to run before Fingerprint, which hashes both, and
 * before CoversScreen and FirstShownCommand, which trust the flag. UprightQuad and TexelForPixel
 * do the geometry.
 */
#include "runtime/render/DrawList.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "runtime/scene/GameObject.h"

namespace Runtime {

std::string_view DrawEffectName(DrawEffect effect) {
    switch (effect) {
        case DrawEffect::None: return "None";
        case DrawEffect::Reveal: return "Reveal";
        case DrawEffect::Crack: return "Crack";
        case DrawEffect::Glow: return "Glow";
    }
    return "None";
}

float EffectParameters::Get(std::string_view name, float fallback) const {
    for (const auto& [key, value] : _values)
        if (key == name) return value;
    return fallback;
}

// Replaces in place or appends, so a name occurs once and keeps its first position. Fingerprint
// hashes in that order: the same values first set in another order hash differently.
void EffectParameters::Set(std::string_view name, float value) {
    for (auto& [key, v] : _values) {
        if (key == name) {
            v = value;
            return;
        }
    }
    _values.emplace_back(std::string(name), value);
}

bool EffectParameters::Has(std::string_view name) const {
    return std::any_of(_values.begin(), _values.end(), [&](const auto& p) { return p.first == name; });
}

// Width and height stay as they are, and the vectors keep their capacity for the next filling.
void DrawList::Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
}

namespace {
// FNV-1a over raw bytes.
struct Hasher {
    std::uint64_t h = 1469598103934665603ull;
    void Bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    }
    // Hashes the bytes as they lie in memory, so T must be a type whose equal values have equal
    // bytes.
    template <class T>
    void Value(const T& v) {
        Bytes(&v, sizeof v);
    }
};
}  // namespace

std::uint64_t DrawList::Fingerprint() const {
    Hasher hash;
    hash.Value(width);
    hash.Value(height);
    if (!vertices.empty()) hash.Bytes(vertices.data(), vertices.size() * sizeof(DrawVertex));
    if (!indices.empty()) hash.Bytes(indices.data(), indices.size() * sizeof(std::uint32_t));
    for (const auto& c : commands) {
        hash.Value(c.texture ? c.texture->Id() : 0u);
        // Hashed beside the id, so a texture that keeps its id but has a new version gives another
        // fingerprint.
        hash.Value(c.texture ? c.texture->Version() : 0ull);
        hash.Value(c.firstIndex);
        hash.Value(c.indexCount);
        hash.Value(c.clipped);
        // A rectangle left over on an unclipped command has no effect on drawing and must not
        // change the hash.
        if (c.clipped) hash.Value(c.clip);
        hash.Value(c.effect);
        hash.Value(c.opaque);
        hash.Value(c.filter);
        for (const auto& [name, value] : c.parameters.Values()) {
            hash.Bytes(name.data(), name.size());
            hash.Value(value);
        }
    }
    return hash.h;
}

// The pointers lead into `commands` and hold until that vector is changed or cleared. Commands
// without a source are passed over.
std::vector<const DrawCommand*> DrawList::CommandsOf(std::string_view objectName) const {
    std::vector<const DrawCommand*> out;
    for (const auto& c : commands)
        if (c.source && c.source->Name() == objectName) out.push_back(&c);
    return out;
}

Rect DrawList::Bounds(const DrawCommand& command) const {
    float x0 = std::numeric_limits<float>::max(), y0 = x0;
    // lowest() is the most negative float; min() would be the smallest positive one and go wrong
    // for negative coordinates.
    float x1 = std::numeric_limits<float>::lowest(), y1 = x1;
    for (std::uint32_t i = 0; i < command.indexCount; ++i) {
        // Indices are not checked here, so the command must belong to this list.
        const DrawVertex& v = vertices[indices[command.firstIndex + i]];
        x0 = std::min(x0, v.x);
        y0 = std::min(y0, v.y);
        x1 = std::max(x1, v.x);
        y1 = std::max(y1, v.y);
    }
    // With no vertices the limits are still inside out, so an empty rectangle is returned instead.
    if (command.indexCount == 0) return {};
    return Rect::MinMax({x0, y0}, {x1, y1});
}

namespace {

// Positions closer than this to a whole pixel (or to each other) count as on it: the canvas's matrices
// leave a little float noise on places that are meant to be exact.
constexpr float kPixelSlack = 1.0f / 256;

bool Near(float a, float b) { return std::abs(a - b) <= kPixelSlack; }
// The slack is about 0.0039: 100.003 counts as 100, 100.005 does not.
bool OnWholePixel(float a) { return Near(a, std::round(a)); }

// Two triangles (six indices) that make one upright rectangle: four corners, two x and two y values,
// the triangles meeting along a diagonal. The corners come out in `corners`.
bool UprightQuad(const DrawList& list, const std::uint32_t* six, std::array<const DrawVertex*, 4>& corners,
                 Rect& rect) {
    std::array<std::uint32_t, 4> distinct{};
    int n = 0;
    for (int i = 0; i < 6; ++i) {
        if (six[i] >= list.vertices.size()) return false;
        // Gathers the distinct indices: 0 1 2 2 3 0 leaves 0 1 2 3. A fifth one, or fewer than
        // four in the end, rules out a quad.
        if (std::find(distinct.begin(), distinct.begin() + n, six[i]) != distinct.begin() + n) continue;
        if (n == 4) return false;
        distinct[static_cast<std::size_t>(n++)] = six[i];
    }
    if (n != 4) return false;
    for (int k = 0; k < 4; ++k) corners[static_cast<std::size_t>(k)] = &list.vertices[distinct[static_cast<std::size_t>(k)]];
    float x0 = corners[0]->x, x1 = x0, y0 = corners[0]->y, y1 = y0;
    for (const DrawVertex* v : corners) {
        x0 = std::min(x0, v->x), x1 = std::max(x1, v->x);
        y0 = std::min(y0, v->y), y1 = std::max(y1, v->y);
    }
    // In a box without width or height, left and right (or bottom and top) would both hold and the
    // corner test would prove nothing.
    if (Near(x0, x1) || Near(y0, y1)) return false;
    // Every corner on the box, one at each of its corners.
    int seen = 0;
    for (const DrawVertex* v : corners) {
        const bool left = Near(v->x, x0), right = Near(v->x, x1), bottom = Near(v->y, y0), top = Near(v->y, y1);
        if (!(left || right) || !(bottom || top)) return false;
        // One bit per corner: bottom-left 1, bottom-right 2, top-left 4, top-right 8. Two vertices
        // on the same corner leave a bit unset, so the sum misses 0xF.
        seen |= 1 << ((left ? 0 : 1) + (bottom ? 0 : 2));
    }
    if (seen != 0xF) return false;
    // The vertices the triangles share are opposite corners: together they cover the box once.
    std::array<std::uint32_t, 2> shared{};
    int s = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 3; j < 6; ++j)
            if (six[i] == six[j] && s < 2) shared[static_cast<std::size_t>(s++)] = six[i];
    if (s != 2) return false;
    const DrawVertex& a = list.vertices[shared[0]];
    const DrawVertex& b = list.vertices[shared[1]];
    // Shared vertices with an equal x or y lie on one edge, or are one vertex matched twice; the
    // triangles then do not fill the box.
    if (Near(a.x, b.x) || Near(a.y, b.y)) return false;
    rect = Rect::MinMax({x0, y0}, {x1, y1});
    return true;
}

// Each texel of the quad lands on one pixel: upright, unturned, on whole pixels, texel for pixel.
bool TexelForPixel(const std::array<const DrawVertex*, 4>& corners, const Rect& rect, int width, int height) {
    if (!OnWholePixel(rect.x) || !OnWholePixel(rect.y) || !OnWholePixel(rect.width) || !OnWholePixel(rect.height))
        return false;
    // u follows x alone and v follows y alone.
    const DrawVertex* origin = corners[0];
    for (const DrawVertex* v : corners) {
        for (const DrawVertex* w : corners) {
            // Compared exactly: corners with the same x need the same u, which a turned or slanted
            // texture does not give.
            if (Near(v->x, w->x) && v->u != w->u) return false;
            if (Near(v->y, w->y) && v->v != w->v) return false;
        }
        // The quad's edges must fall between texels: in a texture 128 wide, u 0.25 is texel 32,
        // while 0.26 is 33.28 and fails.
        if (!OnWholePixel(v->u * static_cast<float>(width)) || !OnWholePixel(v->v * static_cast<float>(height)))
            return false;
    }
    for (const DrawVertex* v : corners) {
        // As many texels as pixels: u from 0.25 to 0.75 of 128 texels spans 64, so the quad must
        // be 64 wide. The span has no sign, so a mirrored quad passes.
        if (!Near(v->x, origin->x) && !Near(std::abs(v->u - origin->u) * static_cast<float>(width), rect.width))
            return false;
        if (!Near(v->y, origin->y) && !Near(std::abs(v->v - origin->v) * static_cast<float>(height), rect.height))
            return false;
    }
    return true;
}

}  // namespace

void DrawList::Classify(DrawCommand& command) const {
    // The cautious answers come first, so an early return leaves a command blended and filtered
    // linearly.
    command.opaque = false;
    command.filter = TextureFilter::Linear;
    if (!command.texture || command.indexCount == 0 ||
        static_cast<std::size_t>(command.firstIndex) + command.indexCount > indices.size())
        return;
    const std::uint32_t* first = indices.data() + command.firstIndex;
    bool opaqueColours = true;
    // Alpha is the top byte of the colour. One value below 0xFF, or an index past the vertices,
    // ends the loop with false.
    for (std::uint32_t i = 0; i < command.indexCount && opaqueColours; ++i)
        opaqueColours = first[i] < vertices.size() && (vertices[first[i]].color >> 24) == 0xFFu;
    const bool plain = command.texture == Texture::White();
    command.opaque = command.effect == DrawEffect::None && opaqueColours && (plain || command.texture->IsOpaque());
    // The opaque flag is settled by now and survives the returns from here on; they decide the
    // filter alone.
    if (plain || command.indexCount % 6 != 0) return;
    std::array<const DrawVertex*, 4> corners{};
    Rect rect;
    for (std::uint32_t i = 0; i < command.indexCount; i += 6)
        if (!UprightQuad(*this, first + i, corners, rect) ||
            !TexelForPixel(corners, rect, command.texture->Width(), command.texture->Height()))
            return;
    // Reached when all quads passed: the filter applies to the whole command, so a single one off
    // the pixel grid keeps it linear.
    command.filter = TextureFilter::Nearest;
}

bool DrawList::CoversScreen(const DrawCommand& command) const {
    if (!command.opaque || command.effect != DrawEffect::None || command.indexCount % 6 != 0 ||
        static_cast<std::size_t>(command.firstIndex) + command.indexCount > indices.size())
        return false;
    const auto covers = [&](const Rect& r) {
        return r.x <= kPixelSlack && r.y <= kPixelSlack && r.x + r.width >= static_cast<float>(width) - kPixelSlack &&
               r.y + r.height >= static_cast<float>(height) - kPixelSlack;
    };
    // A clip smaller than the screen leaves part of it bare, however large the quad is.
    if (command.clipped && !covers(command.clip)) return false;
    std::array<const DrawVertex*, 4> corners{};
    Rect rect;
    // One quad has to cover the screen by itself. Two halves that cover it together are not
    // recognised, which costs a saving but hides nothing.
    for (std::uint32_t i = 0; i < command.indexCount; i += 6)
        if (UprightQuad(*this, indices.data() + command.firstIndex + i, corners, rect) && covers(rect)) return true;
    return false;
}

std::size_t DrawList::FirstShownCommand() const {
    // Searches from the last command back: with covering commands at 1 and 3 the answer is 3,
    // since 3 hides all before it. The test comes before the decrement, so index 0 is still
    // visited.
    for (std::size_t i = commands.size(); i-- > 0;)
        if (commands[i].opaque && CoversScreen(commands[i])) return i;
    // Nothing covers the screen, so drawing starts at the beginning. An empty list gives 0 too, so
    // check the size before using it as an index.
    return 0;
}

}  // namespace Runtime
