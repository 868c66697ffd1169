#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace Runtime {

struct DrawCommand;
struct DrawList;
class Texture;

// Draws a frame's draw list on an SDL renderer (a window's, or a software one on a surface). Textures are
// uploaded once and again only when their version changes, and forgotten when no list has used them for
// a while. Consecutive commands that share a texture, a clip rectangle, their opacity and their filter and
// have no effect go to SDL as one geometry call. Opaque commands are drawn without blending, textures that
// lie texel for pixel with nearest sampling, and nothing under the last opaque command that covers the
// whole screen is drawn. Main thread only (SDL renderers are).
class SdlRenderer {
public:
    // Textures that no list has drawn for this many frames are released.
    static constexpr std::uint64_t ForgetAfterFrames = 600;

    // `renderer` is borrowed: it must outlive this object, which releases its textures when it goes.
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Clears the target to black and draws the list on it; presenting is the caller's. Positions are
    // taken as pixels from the bottom-left corner of the target, whatever size the list was made for.
    void Draw(const DrawList& list);
    // Uploads every texture again at its next use (the device lost them).
    void InvalidateTextures();

    struct Stats {
        std::uint64_t uploads = 0;        // texture uploads since this renderer was made
        std::uint64_t frames = 0;         // lists drawn
        int geometryCalls = 0;            // geometry calls of the last list
        int hiddenCommands = 0;           // commands of the last list left out under an opaque full-screen one
        int cachedTextures = 0;           // textures held on the renderer now
    };
    const Stats& GetStats() const { return _stats; }

private:
    struct Uploaded {
        SDL_Texture* texture = nullptr;
        std::weak_ptr<const Texture> source;
        std::uint64_t version = 0;
        int width = 0;
        int height = 0;
        std::uint64_t lastUsed = 0;
        // The blend and scale modes set on the SDL texture now.
        bool opaque = false;
        bool nearest = false;
    };

    SDL_Texture* Upload(const std::shared_ptr<const Texture>& texture);
    // The SDL texture to draw `texture` with (null for plain colour); false when it cannot be had.
    bool Resolve(const std::shared_ptr<const Texture>& texture, SDL_Texture*& out);
    void Forget();
    // Blending and sampling as `command` asks, on its SDL texture or, for plain colour, on the renderer.
    void Prepare(const DrawCommand& command, SDL_Texture* texture);
    void SetDrawBlending(bool blended);
    // Draws commands [first, last) of the list, which share a texture and a clip, in one call.
    void DrawBatch(const DrawList& list, std::size_t first, std::size_t last, int outputHeight);
    void DrawWithEffect(const DrawList& list, const DrawCommand& command, int outputHeight);
    // Sets the clip rectangle of a command (given in y-up pixels); false when nothing of it can show.
    bool ApplyClip(bool clipped, float x, float y, float width, float height, int outputHeight);
    void SplitRectanglesForSoftware(const DrawList& list, std::uint32_t firstVertex, SDL_Texture* texture);
    void Geometry(SDL_Texture* texture, const DrawList& list, const std::uint32_t* indices, std::uint32_t count,
                  const std::uint32_t* colors = nullptr);

    SDL_Renderer* _renderer;
    bool _software = false;
    // The output and the part of it drawn to now, in SDL's pixels (y down).
    int _outputWidth = 0;
    int _outputHeight = 0;
    struct ClipRect {
        int x = 0, y = 0, w = 0, h = 0;
    } _clip;
    bool _drawBlended = true;
    bool _reportedBadCommand = false;
    bool _reportedBadVertex = false;
    std::unordered_map<std::uint32_t, Uploaded> _textures;
    // Scratch buffers reused from frame to frame.
    std::vector<float> _xy;
    std::vector<std::uint32_t> _colors;
    std::vector<int> _indices;
    Stats _stats;
};

}  // namespace Runtime
