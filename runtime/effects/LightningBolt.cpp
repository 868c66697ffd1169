#include "runtime/effects/LightningBolt.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "runtime/core/FrameLoop.h"
#include "runtime/core/Time.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/render/ShapeTextures.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/ui/UiMesh.h"

namespace Runtime {

namespace {

constexpr float DegToRad = std::numbers::pi_v<float> / 180.0f;
// Paths shorter than this draw nothing: there is no direction to roughen across.
constexpr float MinLength = 1e-3f;
// Forks leave from this first part of the bolt, so they do not sprout beside its end.
constexpr float ForkReach = 0.7f;
// A fork starts at this fraction of the bolt's thickness where it leaves and thins to nothing.
constexpr float ForkThickness = 0.6f;

Vector2 Rotate(Vector2 v, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

float PathLength(const std::vector<Vector2>& points) {
    float length = 0;
    for (std::size_t i = 1; i < points.size(); ++i) length += Vector2::Distance(points[i - 1], points[i]);
    return length;
}

// Midpoint displacement of every piece of `path`: each generation splits every piece and moves the new
// point along the piece's normal by up to `displacement` of the piece's length, so the roughness halves
// with the pieces and the bolt looks alike at every scale. The points of `path` stay where they are.
std::vector<Vector2> Roughen(const std::vector<Vector2>& path, int generations, float displacement, Random& random) {
    std::vector<Vector2> out{path.front()};
    std::vector<Vector2> piece, next;
    for (std::size_t s = 1; s < path.size(); ++s) {
        piece.assign({path[s - 1], path[s]});
        for (int g = 0; g < generations; ++g) {
            next.clear();
            next.reserve(piece.size() * 2);
            for (std::size_t i = 0; i + 1 < piece.size(); ++i) {
                const Vector2 p = piece[i], q = piece[i + 1], d = q - p;
                next.push_back(p);
                // The normal as long as the piece, so the offset is a fraction of its length.
                next.push_back((p + q) * 0.5f + Vector2(-d.y, d.x) * (displacement * random.Range(-1.0f, 1.0f)));
            }
            next.push_back(piece.back());
            std::swap(piece, next);
        }
        out.insert(out.end(), piece.begin() + 1, piece.end());
    }
    return out;
}

// A strip of `widths[i]` * `scale` across through the points: one pair of vertices per point, mitred so the
// width holds through the turns, with `uvLeft`/`uvRight` across it (a column of a round texture gives
// soft edges).
void AddStrip(UiMeshBatch& batch, const std::vector<Vector2>& points, const std::vector<float>& widths, float scale,
              const Color& color, Vector2 uvLeft, Vector2 uvRight) {
    const std::size_t n = points.size();
    if (n < 2) return;
    const auto base = static_cast<std::uint32_t>(batch.vertices.size());
    batch.vertices.reserve(batch.vertices.size() + 2 * n);
    batch.indices.reserve(batch.indices.size() + 6 * (n - 1));
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 before = i > 0 ? (points[i] - points[i - 1]).Normalized() : Vector2::Zero();
        const Vector2 after = i + 1 < n ? (points[i + 1] - points[i]).Normalized() : Vector2::Zero();
        Vector2 direction = (before + after).Normalized();
        if (direction == Vector2::Zero()) direction = after == Vector2::Zero() ? before : after;
        const Vector2 normal(-direction.y, direction.x);
        const Vector2 piece = after == Vector2::Zero() ? before : after;
        // The mitre, held to twice the width at the sharpest zigzags so that they do not spike.
        const float cosine = std::abs(Vector2::Dot(normal, Vector2(-piece.y, piece.x)));
        const float half = widths[i] * scale / 2 / std::max(cosine, 0.5f);
        batch.vertices.push_back(UiVertex{points[i] - normal * half, uvRight, color});
        batch.vertices.push_back(UiVertex{points[i] + normal * half, uvLeft, color});
    }
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
        const std::uint32_t r0 = base + 2 * i, l0 = r0 + 1, r1 = r0 + 2, l1 = r0 + 3;
        batch.indices.insert(batch.indices.end(), {r0, l0, l1, r0, l1, r1});
    }
}

}  // namespace

LightningBolt::LightningBolt() : SimulatedGraphic("lightning bolt") { SetRaycastTarget(false); }

LightningBolt::~LightningBolt() = default;

// --- Where it goes ---

void LightningBolt::SetEndpoints(Vector2 from, Vector2 to) { SetPath({from, to}); }

void LightningBolt::SetPath(std::vector<Vector2> points) {
    const bool finite = std::all_of(points.begin(), points.end(), [](Vector2 p) { return p.IsFinite(); });
    if (!Check(finite && points.size() >= 2, "path",
               "of " + std::to_string(points.size()) + " point(s)" + (finite ? "" : " that are not all numbers")))
        return;
    _following = false;
    _fromTarget.Reset();
    _toTarget.Reset();
    _path = std::move(points);
    Build();
}

void LightningBolt::SetTargets(RectTransform* from, RectTransform* to) {
    if (!from || !to) {
        PlatformLog::Error("The lightning bolt '" + Name() + "' was given a missing object to reach; it stays where it is");
        return;
    }
    _fromTarget = Ref<GameObject>(&from->GetGameObject());
    _toTarget = Ref<GameObject>(&to->GetGameObject());
    _following = true;
    _path.assign(2, Vector2::Zero());
    FollowTargets();
    Build();
}

bool LightningBolt::FollowTargets() {
    GameObject* from = _fromTarget.Get();
    GameObject* to = _toTarget.Get();
    if (!from || !to) {
        PlatformLog::Error("An object the lightning bolt '" + Name() +
                           "' reaches was destroyed; the bolt stays where it last was");
        _following = false;
        return false;
    }
    const RectTransform& self = GetTransform();
    auto centre = [&](const GameObject& object) {
        const RectTransform& t = object.GetTransform();
        const Vector2 c = t.GetRect().Center();
        const Vector3 local = self.InverseTransformPoint(t.TransformPoint({c.x, c.y, 0}));
        return Vector2(local.x, local.y);
    };
    const std::vector<Vector2> path{centre(*from), centre(*to)};
    if (path == _path) return false;
    _path = path;
    return true;
}

// --- Life ---

void LightningBolt::Strike() {
    _alive = true;
    _age = 0;
    _sinceJitter = 0;
    _endAt = _lifetime;
    if (_seed) _random.Seed(*_seed);
    Rejitter();
}

void LightningBolt::Stop() {
    if (!_alive) return;
    // Stopped with no fade at age 0 still needs an end above 0 (0 is "never"): gone from this frame,
    // over at the next step.
    const float end = std::max(_age + _fadeOut, std::numeric_limits<float>::min());
    if (_endAt <= 0 || end < _endAt) _endAt = end;
}

float LightningBolt::Fade() const {
    if (!_alive) return 0;
    if (_endAt <= 0) return 1;
    const float left = _endAt - _age;
    if (left <= 0) return 0;
    return _fadeOut > 0 ? std::min(1.0f, left / _fadeOut) : 1.0f;
}

Color LightningBolt::DrawTint() const {
    Color c = GetColor();
    c.a *= Fade();
    return c;
}

void LightningBolt::SetLifetime(float seconds) {
    if (Check(seconds >= 0 && std::isfinite(seconds), "lifetime", Number(seconds))) _lifetime = seconds;
}

void LightningBolt::SetFadeOut(float seconds) {
    if (Check(seconds >= 0 && std::isfinite(seconds), "fade-out time", Number(seconds))) _fadeOut = seconds;
}

void LightningBolt::SetJitterInterval(float seconds) {
    if (Check(seconds >= 0 && std::isfinite(seconds), "jitter interval", Number(seconds))) _jitterInterval = seconds;
}

void LightningBolt::SetSeed(std::optional<std::uint64_t> seed) {
    _seed = seed;
    if (!_seed) return;
    // The sequence of shapes starts over from the seed now.
    _random.Seed(*_seed);
    _sinceJitter = 0;
    Rejitter();
}

// --- Shape and look ---

void LightningBolt::SetGenerations(int generations) {
    if (!Check(generations >= 0 && generations <= MaxGenerations, "generation count", std::to_string(generations)))
        return;
    _generations = generations;
    Build();
}

void LightningBolt::SetDisplacement(float fraction) {
    if (!Check(fraction >= 0 && fraction <= 1, "displacement", Number(fraction))) return;
    _displacement = fraction;
    Build();
}

void LightningBolt::SetForks(int count, float lengthFraction) {
    if (!Check(count >= 0 && count <= 32 && lengthFraction >= 0 && lengthFraction <= 1, "forks",
               std::to_string(count) + " of length " + Number(lengthFraction)))
        return;
    _forkCount = count;
    _forkLength = lengthFraction;
    Build();
}

void LightningBolt::SetThickness(float thickness) {
    if (!Check(thickness >= 0 && std::isfinite(thickness), "thickness", Number(thickness))) return;
    _thickness = thickness;
    Build();
}

void LightningBolt::SetTaper(float fraction) {
    if (!Check(fraction >= 0 && fraction <= 1, "taper", Number(fraction))) return;
    _taper = fraction;
    Build();
}

void LightningBolt::SetGlowWidth(float multiple) {
    if (!Check(multiple >= 0 && std::isfinite(multiple), "glow width", Number(multiple))) return;
    _glowWidth = multiple;
    SetVerticesDirty();
}

void LightningBolt::SetGlowColor(const Color& color) {
    if (color == _glowColor) return;
    _glowColor = color;
    SetVerticesDirty();
}

void LightningBolt::Rejitter() {
    _shapeSeed = _random.NextUInt64();
    Build();
}

void LightningBolt::Build() {
    SetVerticesDirty();
    _points.clear();
    _widths.clear();
    _forks.clear();
    _forkWidths.clear();

    std::vector<Vector2> path;
    for (Vector2 p : _path)
        if (path.empty() || Vector2::Distance(path.back(), p) > MinLength) path.push_back(p);
    if (path.size() < 2) return;

    Random random(_shapeSeed);
    _points = Roughen(path, _generations, _displacement, random);
    const float total = PathLength(_points);
    _widths.reserve(_points.size());
    float along = 0;
    for (std::size_t i = 0; i < _points.size(); ++i) {
        if (i > 0) along += Vector2::Distance(_points[i - 1], _points[i]);
        _widths.push_back(_thickness * (1 + (_taper - 1) * along / total));
    }

    const int reach = std::max(2, static_cast<int>(static_cast<float>(_points.size()) * ForkReach));
    for (int f = 0; f < _forkCount && _points.size() >= 3; ++f) {
        const auto at = static_cast<std::size_t>(random.Range(1, reach));
        const Vector2 heading = (_points[at + 1] - _points[at - 1]).Normalized();
        const float turn = random.Range(15.0f, 40.0f) * DegToRad * (random.NextUInt32() & 1 ? 1.0f : -1.0f);
        const Vector2 end = _points[at] + Rotate(heading, turn) * (_forkLength * total * random.Range(0.5f, 1.0f));
        if (Vector2::Distance(_points[at], end) <= MinLength) continue;
        std::vector<Vector2> fork = Roughen({_points[at], end}, std::max(1, _generations - 1), _displacement, random);
        std::vector<float> widths(fork.size());
        for (std::size_t i = 0; i < fork.size(); ++i)
            widths[i] = _widths[at] * ForkThickness * (1 - static_cast<float>(i) / static_cast<float>(fork.size() - 1));
        _forks.push_back(std::move(fork));
        _forkWidths.push_back(std::move(widths));
    }
}

void LightningBolt::PopulateMesh(UiMesh& mesh, const Rect& /*rect*/) {
    if (_points.size() < 2) return;
    // Held here: the shape cache keeps a texture only while something holds it, and the mesh lets go of
    // its textures at every rebuild.
    if (!_glowSprite) _glowSprite = ShapeTextures::SoftBlob(64);
    if (!_coreSprite) _coreSprite = ShapeTextures::Circle(32);
    if (_glowWidth > 0 && _glowColor.a > 0) {
        const auto& glow = _glowSprite;
        UiMeshBatch& batch = mesh.BatchFor(glow->GetTexture());
        batch.tintAlphaOnly = true;
        const Vector2 left = glow->Uv({0.5f, 1}), right = glow->Uv({0.5f, 0});
        AddStrip(batch, _points, _widths, _glowWidth, _glowColor, left, right);
        for (std::size_t f = 0; f < _forks.size(); ++f)
            AddStrip(batch, _forks[f], _forkWidths[f], _glowWidth, _glowColor, left, right);
    }
    // Asked for after the glow is filled: a new batch may move the ones before it.
    const auto& core = _coreSprite;
    UiMeshBatch& batch = mesh.BatchFor(core->GetTexture());
    const Vector2 left = core->Uv({0.5f, 1}), right = core->Uv({0.5f, 0});
    AddStrip(batch, _points, _widths, 1, Color::White(), left, right);
    for (std::size_t f = 0; f < _forks.size(); ++f)
        AddStrip(batch, _forks[f], _forkWidths[f], 1, Color::White(), left, right);
}

// --- Stepping ---

void LightningBolt::OnEnable() {
    SimulatedGraphic::OnEnable();
    if (_strikeOnAwake && !_awakeStruck) {
        _awakeStruck = true;
        Strike();
    }
}

void LightningBolt::Step(float dt) {
    if (_following && FollowTargets()) Build();
    if (!_alive) return;
    _age += dt;
    if (_endAt > 0 && _age >= _endAt) {
        _alive = false;
        _finished.Invoke();
        return;
    }
    if (_jitterInterval > 0) {
        _sinceJitter += dt;
        if (_sinceJitter >= _jitterInterval) {
            // A long frame takes one new shape, not several.
            _sinceJitter = std::fmod(_sinceJitter, _jitterInterval);
            Rejitter();
        }
    }
}

}  // namespace Runtime
