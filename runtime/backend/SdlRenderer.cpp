#include "runtime/backend/SdlRenderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include <SDL2/SDL.h>

#include "runtime/platform/PlatformLog.h"
#include "runtime/render/DrawList.h"
#include "runtime/render/Texture.h"

namespace Runtime {

// Vertex colours (0xAABBGGRR) and texture pixels are handed to SDL as they lie in memory, R, G, B, A.
static_assert(std::endian::native == std::endian::little, "The SDL renderer assumes a little-endian machine");
static_assert(sizeof(SDL_Color) == sizeof(std::uint32_t));

namespace {

constexpr std::uint64_t kForgetCheckEvery = 60;

bool SameClip(const DrawCommand& a, const DrawCommand& b) {
    return a.clipped == b.clipped && (!a.clipped || a.clip == b.clip);
}

// Two commands that can go to SDL in one geometry call.
bool SameBatch(const DrawCommand& a, const DrawCommand& b) {
    return b.effect == DrawEffect::None && a.texture == b.texture && SameClip(a, b) && a.opaque == b.opaque &&
           a.filter == b.filter;
}

// A small, seeded generator so a crack looks the same from frame to frame.
class CrackRandom {
public:
    explicit CrackRandom(float seed)
        : _state(0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(std::llround(seed * 7919.0f))) {
        Next();
    }
    // 0..1
    float Next() {
        _state ^= _state << 13;
        _state ^= _state >> 7;
        _state ^= _state << 17;
        return static_cast<float>(_state >> 40) / static_cast<float>(1ull << 24);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }

private:
    std::uint64_t _state;
};

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : _renderer(renderer) {
    if (!renderer) throw std::invalid_argument("SdlRenderer needs an SDL renderer");
    SDL_RendererInfo info{};
    _software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlRenderer::~SdlRenderer() {
    for (auto& [id, uploaded] : _textures) SDL_DestroyTexture(uploaded.texture);
}

void SdlRenderer::InvalidateTextures() {
    for (auto& [id, uploaded] : _textures) uploaded.version = 0;
}

SDL_Texture* SdlRenderer::Upload(const std::shared_ptr<const Texture>& texture) {
    Uploaded& entry = _textures[texture->Id()];
    entry.lastUsed = _stats.frames;
    if (entry.texture && entry.version == texture->Version()) return entry.texture;
    if (entry.texture && (entry.width != texture->Width() || entry.height != texture->Height())) {
        SDL_DestroyTexture(entry.texture);
        entry.texture = nullptr;
    }
    if (!entry.texture) {
        entry.texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                          texture->Width(), texture->Height());
        if (!entry.texture) {
            PlatformLog::Error("Cannot make the texture " + texture->Name() + " (" + std::to_string(texture->Width()) +
                               " x " + std::to_string(texture->Height()) + ") on the renderer: " + SDL_GetError());
            _textures.erase(texture->Id());
            return nullptr;
        }
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
        entry.width = texture->Width();
        entry.height = texture->Height();
        entry.source = texture;
        entry.opaque = false;
        entry.nearest = false;
    }
    if (SDL_UpdateTexture(entry.texture, nullptr, texture->Pixels().data(), texture->Width() * 4) != 0)
        PlatformLog::Error("Cannot upload the texture " + texture->Name() + ": " + SDL_GetError());
    entry.version = texture->Version();
    ++_stats.uploads;
    return entry.texture;
}

bool SdlRenderer::Resolve(const std::shared_ptr<const Texture>& texture, SDL_Texture*& out) {
    // Untextured graphics are drawn with their vertex colours alone. Besides saving a texture, it keeps
    // SDL's software renderer from stretching a single pixel, which it gets wrong when the rectangle is
    // clipped (the part of the pixel it works out rounds to nothing).
    if (texture == Texture::White()) {
        out = nullptr;
        return true;
    }
    out = Upload(texture);
    return out != nullptr;
}

void SdlRenderer::Forget() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        // A texture whose last owner is gone can never be drawn again: its id is not reused.
        if (it->second.source.expired() || _stats.frames - it->second.lastUsed > ForgetAfterFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlRenderer::SetDrawBlending(bool blended) {
    if (blended == _drawBlended) return;
    SDL_SetRenderDrawBlendMode(_renderer, blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    _drawBlended = blended;
}

void SdlRenderer::Prepare(const DrawCommand& command, SDL_Texture* texture) {
    if (!texture) {
        SetDrawBlending(!command.opaque);
        return;
    }
    const auto found = _textures.find(command.texture->Id());
    if (found == _textures.end() || found->second.texture != texture) return;
    Uploaded& entry = found->second;
    if (entry.opaque != command.opaque) {
        SDL_SetTextureBlendMode(texture, command.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        entry.opaque = command.opaque;
    }
    const bool nearest = command.filter == TextureFilter::Nearest;
    if (entry.nearest != nearest) {
        // The blend mode goes with each queued draw, but a renderer may set the scale mode on the texture
        // at once: what is queued with the old one is drawn first.
        SDL_RenderFlush(_renderer);
        SDL_SetTextureScaleMode(texture, nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        entry.nearest = nearest;
    }
}

bool SdlRenderer::ApplyClip(bool clipped, float x, float y, float width, float height, int outputHeight) {
    if (!clipped) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        _clip = {0, 0, _outputWidth, _outputHeight};
        return true;
    }
    const long x0 = std::lround(x), x1 = std::lround(x + width);
    const long top = outputHeight - std::lround(y + height), bottom = outputHeight - std::lround(y);
    // SDL takes an empty rectangle as "no clipping", the opposite of what an empty clip means here.
    if (x1 <= x0 || bottom <= top) return false;
    const SDL_Rect rect{static_cast<int>(x0), static_cast<int>(top), static_cast<int>(x1 - x0),
                        static_cast<int>(bottom - top)};
    SDL_RenderSetClipRect(_renderer, &rect);
    const int cx0 = std::max(0, rect.x), cy0 = std::max(0, rect.y);
    const int cx1 = std::min(_outputWidth, rect.x + rect.w), cy1 = std::min(_outputHeight, rect.y + rect.h);
    _clip = {cx0, cy0, std::max(0, cx1 - cx0), std::max(0, cy1 - cy0)};
    return true;
}

void SdlRenderer::Geometry(SDL_Texture* texture, const DrawList& list, const std::uint32_t* indices,
                           std::uint32_t count, const std::uint32_t* colors) {
    if (count == 0) return;
    // SDL walks every vertex it is given, so it is given only the span this call uses.
    std::uint32_t lo = std::numeric_limits<std::uint32_t>::max(), hi = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        lo = std::min(lo, indices[i]);
        hi = std::max(hi, indices[i]);
    }
    if (hi >= list.vertices.size()) {
        if (!_reportedBadVertex)
            PlatformLog::Error("A draw command refers to vertex " + std::to_string(hi) + " of a list of " +
                               std::to_string(list.vertices.size()) + "; it is not drawn (reported once)");
        _reportedBadVertex = true;
        return;
    }
    _indices.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) _indices[i] = static_cast<int>(indices[i] - lo);
    if (_software) SplitRectanglesForSoftware(list, lo, texture);
    const DrawVertex& first = list.vertices[lo];
    const auto* color = reinterpret_cast<const SDL_Color*>(colors ? colors + lo : &first.color);
    const int colorStride = colors ? static_cast<int>(sizeof(std::uint32_t)) : static_cast<int>(sizeof(DrawVertex));
    if (SDL_RenderGeometryRaw(_renderer, texture, _xy.data() + 2 * static_cast<std::size_t>(lo), 2 * sizeof(float),
                              color, colorStride, &first.u, sizeof(DrawVertex), static_cast<int>(hi - lo + 1),
                              _indices.data(), static_cast<int>(count), sizeof(int)) != 0) {
        PlatformLog::Error(std::string("SDL could not draw a batch of triangles: ") + SDL_GetError());
    }
    ++_stats.geometryCalls;
}

void SdlRenderer::SplitRectanglesForSoftware(const DrawList& list, std::uint32_t firstVertex,
                                             SDL_Texture* texture) {
    // SDL's software renderer draws a pair of triangles that make an upright rectangle in one colour as a
    // block copy (or fill), far faster than it fills triangles, when the second triangle holds the
    // rectangle's top-left and bottom-right corners. The copy works out its source pixels in whole numbers,
    // though: a span of less than a pixel becomes a plain fill of the vertex colour, and one that a clip
    // cuts is rounded, which shows on small sources. So each upright rectangle is split along the diagonal
    // that asks for the copy when it is safe and along the other one when it is not. Quads come as
    // (a, b, c), (a, c, d), split along a-c.
    int textureWidth = 0, textureHeight = 0;
    if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &textureWidth, &textureHeight);
    float* xy = _xy.data() + 2 * static_cast<std::size_t>(firstVertex);
    const DrawVertex* vertices = list.vertices.data() + firstVertex;
    const auto x = [&](int k) { return xy[2 * k]; };
    const auto y = [&](int k) { return xy[2 * k + 1]; };
    const std::size_t count = _indices.size();
    for (std::size_t i = 0; i + 6 <= count;) {
        int* t = _indices.data() + i;
        const int a = t[0], b = t[1], c = t[2], d = t[5];
        const bool sharesAc = t[3] == a && t[4] == c;
        const bool upright = x(a) != x(c) && y(a) != y(c) &&
                             ((x(b) == x(a) && y(b) == y(c) && x(d) == x(c) && y(d) == y(a)) ||
                              (x(b) == x(c) && y(b) == y(a) && x(d) == x(a) && y(d) == y(c)));
        if (!sharesAc || !upright) {
            i += 3;
            continue;
        }
        // a-c runs from top-left to bottom-right when x and y grow together along it (SDL's y grows down).
        const bool acIsTopLeftToBottomRight = (x(c) - x(a)) * (y(c) - y(a)) > 0;
        const int topLeft = acIsTopLeftToBottomRight ? (x(a) < x(c) ? a : c) : (x(b) < x(d) ? b : d);
        const int bottomRight = acIsTopLeftToBottomRight ? (topLeft == a ? c : a) : (topLeft == b ? d : b);
        bool copy = true;
        if (texture) {
            // As SDL works out the source rectangle.
            const int sx = static_cast<int>(vertices[topLeft].u * textureWidth);
            const int sy = static_cast<int>(vertices[topLeft].v * textureHeight);
            const int sw = static_cast<int>(vertices[bottomRight].u * textureWidth - sx);
            const int sh = static_cast<int>(vertices[bottomRight].v * textureHeight - sy);
            const float x0 = x(topLeft), y0 = y(topLeft), x1 = x(bottomRight), y1 = y(bottomRight);
            const bool whole = x0 >= _clip.x && y0 >= _clip.y && x1 <= _clip.x + _clip.w && y1 <= _clip.y + _clip.h;
            constexpr int kRoundedSourceAtLeast = 8;
            copy = sw != 0 && sh != 0 &&
                   (whole || (std::abs(sw) >= kRoundedSourceAtLeast && std::abs(sh) >= kRoundedSourceAtLeast));
        }
        if (copy != acIsTopLeftToBottomRight) {
            t[0] = b, t[1] = c, t[2] = d;
            t[3] = b, t[4] = d, t[5] = a;
        }
        // The copy cuts its place and its size to whole pixels each on its own, so rectangles that meet
        // at a fraction of a pixel (the cells of a sliced panel, a row of tiles) can leave a column of
        // pixels between them. Upright rectangles go on whole pixels whichever way they are drawn, so a
        // copied one and a filled neighbour meet exactly.
        for (int k : {a, b, c, d}) {
            xy[2 * k] = std::round(xy[2 * k]);
            xy[2 * k + 1] = std::round(xy[2 * k + 1]);
        }
        i += 6;
    }
}

void SdlRenderer::DrawBatch(const DrawList& list, std::size_t first, std::size_t last, int outputHeight) {
    const DrawCommand& head = list.commands[first];
    if (!ApplyClip(head.clipped, head.clip.x, head.clip.y, head.clip.width, head.clip.height, outputHeight)) return;
    SDL_Texture* texture = nullptr;
    if (!Resolve(head.texture, texture)) return;
    Prepare(head, texture);
    // Graphics laid out one after another have adjacent index ranges, and then the list's own indices
    // serve as they are.
    bool adjacent = true;
    std::uint32_t total = 0;
    for (std::size_t i = first; i < last; ++i) {
        const DrawCommand& c = list.commands[i];
        if (i > first && c.firstIndex != list.commands[i - 1].firstIndex + list.commands[i - 1].indexCount)
            adjacent = false;
        total += c.indexCount;
    }
    if (adjacent) {
        Geometry(texture, list, list.indices.data() + head.firstIndex, total);
        return;
    }
    std::vector<std::uint32_t> gathered;
    gathered.reserve(total);
    for (std::size_t i = first; i < last; ++i) {
        const DrawCommand& c = list.commands[i];
        gathered.insert(gathered.end(), list.indices.begin() + c.firstIndex,
                        list.indices.begin() + c.firstIndex + c.indexCount);
    }
    Geometry(texture, list, gathered.data(), total);
}

void SdlRenderer::DrawWithEffect(const DrawList& list, const DrawCommand& command, int outputHeight) {
    const Rect bounds = list.Bounds(command);
    const Rect full = command.clipped ? command.clip : bounds;
    const std::uint32_t* indices = list.indices.data() + command.firstIndex;
    SDL_Texture* texture = nullptr;
    // Effects blend (the crack's lines with the renderer's own mode).
    SetDrawBlending(true);
    const auto resolve = [&] {
        if (!Resolve(command.texture, texture)) return false;
        Prepare(command, texture);
        return true;
    };
    switch (command.effect) {
        case DrawEffect::None: return;
        case DrawEffect::Reveal: {
            // The soft edge is left out: a hard edge at the progress serves.
            const float progress = std::clamp(command.parameters.Get("_Progress", 1), 0.0f, 1.0f);
            if (progress <= 0) return;
            const Rect shown = Rect::Intersect(full, Rect(bounds.x, bounds.y, bounds.width * progress, bounds.height));
            if (!ApplyClip(true, shown.x, shown.y, shown.width, shown.height, outputHeight)) return;
            if (resolve()) Geometry(texture, list, indices, command.indexCount);
            return;
        }
        case DrawEffect::Glow: {
            if (!ApplyClip(command.clipped, command.clip.x, command.clip.y, command.clip.width, command.clip.height,
                           outputHeight))
                return;
            if (!resolve()) return;
            Geometry(texture, list, indices, command.indexCount);
            const float intensity = std::clamp(command.parameters.Get("_Intensity", 0), 0.0f, 1.0f);
            if (intensity <= 0) return;
            // The same triangles once more, added on top, their alpha scaled by the intensity. SDL ignores a
            // texture's alpha modulation for geometry, so the scaled alpha goes in the vertex colours.
            _colors.resize(list.vertices.size());
            for (std::uint32_t i = 0; i < command.indexCount; ++i) {
                const std::uint32_t v = indices[i];
                const std::uint32_t c = list.vertices[v].color;
                const auto alpha = static_cast<std::uint32_t>(std::lround((c >> 24) * intensity));
                _colors[v] = (c & 0x00FFFFFFu) | (alpha << 24);
            }
            // Additive through a texture even for plain colour: SDL's software renderer fills untextured
            // rectangles blended, whatever the draw mode.
            SDL_Texture* added = texture ? texture : Upload(command.texture);
            if (!added) return;
            SDL_SetTextureBlendMode(added, SDL_BLENDMODE_ADD);
            Geometry(added, list, indices, command.indexCount, _colors.data());
            SDL_SetTextureBlendMode(added, SDL_BLENDMODE_BLEND);
            return;
        }
        case DrawEffect::Crack: {
            if (!ApplyClip(command.clipped, command.clip.x, command.clip.y, command.clip.width, command.clip.height,
                           outputHeight))
                return;
            if (!resolve()) return;
            Geometry(texture, list, indices, command.indexCount);
            const float progress = std::clamp(command.parameters.Get("_Progress", 0), 0.0f, 1.0f);
            if (progress <= 0 || bounds.width <= 0 || bounds.height <= 0) return;
            const Rect area = Rect::Intersect(full, bounds);
            if (!ApplyClip(true, area.x, area.y, area.width, area.height, outputHeight)) return;
            // Dark strips that wander out from near the middle: more of them, and longer, as the
            // progress grows; the seed decides where they go.
            CrackRandom random(command.parameters.Get("_Seed", 0));
            const int cracks = 1 + static_cast<int>(progress * 7);
            const float reach = std::max(bounds.width, bounds.height) * (0.25f + 0.6f * progress);
            const int segments = 6;
            SDL_SetRenderDrawColor(_renderer, 24, 20, 18, 220);
            SDL_FPoint points[segments + 1];
            for (int crack = 0; crack < cracks; ++crack) {
                float x = bounds.x + bounds.width * random.Range(0.35f, 0.65f);
                float y = bounds.y + bounds.height * random.Range(0.35f, 0.65f);
                float angle = random.Range(0, 6.2831853f);
                for (int s = 0; s <= segments; ++s) {
                    points[s] = {x, static_cast<float>(outputHeight) - y};
                    angle += random.Range(-0.7f, 0.7f);
                    const float step = reach / segments * random.Range(0.6f, 1.2f);
                    x += std::cos(angle) * step;
                    y += std::sin(angle) * step;
                }
                SDL_RenderDrawLinesF(_renderer, points, segments + 1);
                // A second strip one pixel over gives the crack some weight.
                for (auto& p : points) p.x += 1;
                SDL_RenderDrawLinesF(_renderer, points, segments + 1);
            }
            return;
        }
    }
}

void SdlRenderer::Draw(const DrawList& list) {
    ++_stats.frames;
    _stats.geometryCalls = 0;
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    _drawBlended = true;

    int outputWidth = 0, outputHeight = 0;
    if (SDL_GetRendererOutputSize(_renderer, &outputWidth, &outputHeight) != 0) {
        outputWidth = list.width;
        outputHeight = list.height;
    }
    _outputWidth = outputWidth;
    _outputHeight = outputHeight;
    _clip = {0, 0, outputWidth, outputHeight};
    // The list measures y up from the bottom; SDL measures it down from the top.
    _xy.resize(list.vertices.size() * 2);
    for (std::size_t i = 0; i < list.vertices.size(); ++i) {
        _xy[2 * i] = list.vertices[i].x;
        _xy[2 * i + 1] = static_cast<float>(outputHeight) - list.vertices[i].y;
    }

    const std::size_t count = list.commands.size();
    // What lies under an opaque command over the whole screen never shows.
    const std::size_t shown = list.FirstShownCommand();
    _stats.hiddenCommands = static_cast<int>(shown);
    for (std::size_t i = shown; i < count;) {
        const DrawCommand& command = list.commands[i];
        const std::size_t past = static_cast<std::size_t>(command.firstIndex) + command.indexCount;
        if (!command.texture || past > list.indices.size()) {
            // Once: a list builder that gets it wrong gets it wrong every frame.
            if (!_reportedBadCommand)
                PlatformLog::Error("A draw command without a texture or with indices past the end of its list is "
                                   "skipped (reported once)");
            _reportedBadCommand = true;
            ++i;
            continue;
        }
        if (command.effect != DrawEffect::None) {
            DrawWithEffect(list, command, outputHeight);
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < count) {
            const DrawCommand& next = list.commands[end];
            if (!SameBatch(command, next) || static_cast<std::size_t>(next.firstIndex) + next.indexCount > list.indices.size())
                break;
            ++end;
        }
        DrawBatch(list, i, end, outputHeight);
        i = end;
    }
    SDL_RenderSetClipRect(_renderer, nullptr);

    if (_stats.frames % kForgetCheckEvery == 0) Forget();
    _stats.cachedTextures = static_cast<int>(_textures.size());
}

}  // namespace Runtime
