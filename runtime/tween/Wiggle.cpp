#include "runtime/tween/Wiggle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Runtime::Detail {

namespace {

// SplitMix64: each point's numbers depend only on the seed and the point, so a shake can be evaluated
// at any moment without replaying it.
std::uint64_t Mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// In [-1, 1).
float Signed(std::uint64_t bits) { return static_cast<float>(static_cast<double>(bits >> 11) * 0x1.0p-53 * 2 - 1); }

Vector3 Point(int k, int segments, const ShakeOptions& options) {
    if (k <= 0 || k >= segments) return Vector3::Zero();
    const std::uint64_t a = Mix(options.seed * 0x100000001B3ull + static_cast<std::uint64_t>(k));
    const std::uint64_t b = Mix(a);
    const std::uint64_t c = Mix(b);
    // Each point lies roughly opposite the one before it, turned by up to `randomness` degrees, so the
    // shake goes back and forth rather than drifting.
    const float base = Signed(Mix(options.seed)) * 180.0f;
    const float randomness = std::clamp(options.randomness, 0.0f, 180.0f);
    const float degrees = base + 180.0f * static_cast<float>(k) + Signed(a) * randomness;
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    const float fade = options.fadeOut ? 1.0f - static_cast<float>(k) / static_cast<float>(segments) : 1.0f;
    // Not every point goes all the way.
    const float reach = fade * (0.6f + 0.4f * (Signed(b) + 1) / 2);
    return Vector3(std::cos(radians), std::sin(radians), Signed(c)) * reach;
}

}  // namespace

float PunchWave(float p, const PunchOptions& options) {
    if (!(p > 0) || p >= 1) return 0;
    const float halfSwings = static_cast<float>(std::max(1, options.vibrato));
    float wave = std::sin(p * halfSwings * std::numbers::pi_v<float>) * (1 - p);
    if (wave < 0) wave *= std::clamp(options.elasticity, 0.0f, 1.0f);
    return wave;
}

Vector3 ShakeOffset(float p, int segments, const ShakeOptions& options) {
    if (!(p > 0) || p >= 1) return Vector3::Zero();
    segments = std::max(1, segments);
    const float u = p * static_cast<float>(segments);
    const int k = std::min(static_cast<int>(u), segments - 1);
    const float f = u - static_cast<float>(k);
    return Vector3::Lerp(Point(k, segments, options), Point(k + 1, segments, options), f);
}

int ShakeSegments(float duration, int vibrato) {
    const float points = std::max(0.0f, duration) * static_cast<float>(std::max(1, vibrato));
    return std::clamp(static_cast<int>(std::lround(points)) + 1, 2, 100000);
}

}  // namespace Runtime::Detail
