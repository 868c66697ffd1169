#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "runtime/core/Event.h"
#include "runtime/core/Subscription.h"
#include "runtime/math/Color.h"
#include "runtime/math/Vector2.h"
#include "runtime/render/Sprite.h"
#include "runtime/scene/Ref.h"
#include "runtime/effects/SimulatedGraphic.h"
#include "runtime/util/Random.h"

namespace Runtime {

class GameObject;
class RectTransform;

// A bolt of lightning drawn as a graphic of the canvas: a jagged line between two points, two objects (it
// follows them every frame) or along a path of points. Each piece of the path is split in two again and
// again (the generations), every new midpoint pushed sideways by a random fraction of the piece's length,
// so the bolt is rough at every scale while its ends stay exactly where they were asked to be. It is drawn
// as a strip that thins from its start to its end over a wider, faint glow strip, and can throw forks.
//
// While alive it takes a new shape every jitter interval; with a lifetime it fades out over its last
// moments and ends. The graphic's colour tints the core; the glow keeps its own colour and fades with the
// graphic's alpha. A seed makes the sequence of shapes repeat exactly. Steps on scaled time after the
// updates and tweens unless told otherwise. Bad values are refused with a logged error naming the object,
// keeping the previous one. Main thread only.
class LightningBolt : public SimulatedGraphic {
public:
    static constexpr int MaxGenerations = 10;

    LightningBolt();
    ~LightningBolt() override;

    // --- Where it goes (local space) ---
    // From one point to another; stops following objects.
    void SetEndpoints(Vector2 from, Vector2 to);
    // Through every point in order (at least two); stops following objects.
    void SetPath(std::vector<Vector2> points);
    // Between the centres of two objects' rectangles, followed every frame (taken now as well). When one
    // is destroyed the bolt stays where it last was, with a logged error.
    void SetTargets(RectTransform* from, RectTransform* to);
    // The points the bolt is drawn through before it is roughened.
    const std::vector<Vector2>& Path() const { return _path; }

    // The roughened centre line (empty when the path has no length) and those of the forks.
    const std::vector<Vector2>& Points() const { return _points; }
    const std::vector<std::vector<Vector2>>& ForkPoints() const { return _forks; }

    // --- Life ---
    // Starts the bolt again: full alpha, its lifetime from now, and (with a seed) its first shape again.
    void Strike();
    // Fades out from now (at once without a fade-out time).
    void Stop();
    bool IsAlive() const { return _alive; }
    // Fired when the bolt has faded out, at the end of its lifetime or after Stop.
    Event<>& OnFinished() { return _finished; }
    bool StrikeOnAwake() const { return _strikeOnAwake; }
    // Whether it strikes by itself when first enabled (true by default); otherwise it waits for Strike.
    void SetStrikeOnAwake(bool value) { _strikeOnAwake = value; }
    float Lifetime() const { return _lifetime; }
    // Seconds, fade-out included; 0 lives until Stop. Takes effect at the next Strike.
    void SetLifetime(float seconds);
    float FadeOut() const { return _fadeOut; }
    void SetFadeOut(float seconds);
    float JitterInterval() const { return _jitterInterval; }
    // Seconds between new shapes; 0 keeps one shape.
    void SetJitterInterval(float seconds);
    // The generator starts from the seed now and at every Strike; without one it is seeded from the system.
    std::optional<std::uint64_t> Seed() const { return _seed; }
    void SetSeed(std::optional<std::uint64_t> seed);

    // --- Shape ---
    int Generations() const { return _generations; }
    // Times each piece is split: 2^n pieces per piece of the path, 0..MaxGenerations.
    void SetGenerations(int generations);
    float Displacement() const { return _displacement; }
    // How far a new midpoint may move sideways, as a fraction of the piece it splits: 0 is straight, 0.5 wild.
    void SetDisplacement(float fraction);
    int ForkCount() const { return _forkCount; }
    float ForkLength() const { return _forkLength; }
    // Forks leave the first part of the bolt at an angle, up to `lengthFraction` of its length long.
    void SetForks(int count, float lengthFraction = 0.35f);

    // --- Look ---
    float Thickness() const { return _thickness; }
    // Canvas units across at the start.
    void SetThickness(float thickness);
    float Taper() const { return _taper; }
    // The thickness at the end, as a fraction of that at the start (0..1).
    void SetTaper(float fraction);
    float GlowWidth() const { return _glowWidth; }
    // The glow strip's width as a multiple of the core's; 0 draws no glow.
    void SetGlowWidth(float multiple);
    Color GlowColor() const { return _glowColor; }
    void SetGlowColor(const Color& color);

    // The colour with the fade applied to its alpha, so fading rebuilds nothing.
    Color DrawTint() const override;
    std::string_view DrawKind() const override { return "LightningBolt"; }


protected:
    void PopulateMesh(UiMesh& mesh, const Rect& rect) override;
    void OnEnable() override;

private:
    void Step(float dt) override;
    bool FollowTargets();
    // A new shape from the generator.
    void Rejitter();
    // The current shape again, from its own seed, for the current path and settings.
    void Build();
    float Fade() const;

    std::vector<Vector2> _path{Vector2(-100, 0), Vector2(100, 0)};
    Ref<GameObject> _fromTarget;
    Ref<GameObject> _toTarget;
    bool _following = false;
    std::vector<Vector2> _points;
    std::vector<float> _widths;
    std::vector<std::vector<Vector2>> _forks;
    std::vector<std::vector<float>> _forkWidths;

    Random _random;
    std::optional<std::uint64_t> _seed;
    std::uint64_t _shapeSeed = 0;

    bool _strikeOnAwake = true;
    bool _awakeStruck = false;
    bool _alive = false;
    float _age = 0;
    // When it has faded out, in seconds of age; 0 for never.
    float _endAt = 0;
    float _sinceJitter = 0;

    float _lifetime = 0;
    float _fadeOut = 0.15f;
    float _jitterInterval = 0.05f;
    int _generations = 5;
    float _displacement = 0.22f;
    int _forkCount = 0;
    float _forkLength = 0.35f;
    float _thickness = 6;
    float _taper = 0.35f;
    float _glowWidth = 4;
    Color _glowColor{0.5f, 0.7f, 1, 0.6f};

    std::shared_ptr<const Sprite> _glowSprite;
    std::shared_ptr<const Sprite> _coreSprite;
    Event<> _finished;
};

}  // namespace Runtime
