#pragma once

#include <vector>

#include "runtime/math/Color.h"

namespace Runtime {

class Random;

// A start value of a particle: a constant, or picked uniformly between two ends (either order) for each
// particle.
struct ParticleRange {
    float min = 0;
    float max = 0;

    constexpr ParticleRange() = default;
    constexpr ParticleRange(float value) : min(value), max(value) {}  // NOLINT: a constant reads as one
    constexpr ParticleRange(float a, float b) : min(a), max(b) {}

    constexpr bool IsConstant() const { return min == max; }
    constexpr float Lowest() const { return min < max ? min : max; }
    bool IsFinite() const;
    // A constant draws nothing from the generator.
    float Pick(Random& random) const;
};

// A start colour: a constant, or mixed between two colours by one random fraction per particle (so the
// in-between colours lie on the line between them rather than anywhere in the box).
struct ParticleColorRange {
    Color min = Color::White();
    Color max = Color::White();

    constexpr ParticleColorRange() = default;
    constexpr ParticleColorRange(const Color& value) : min(value), max(value) {}  // NOLINT
    constexpr ParticleColorRange(const Color& a, const Color& b) : min(a), max(b) {}

    bool IsFinite() const;
    Color Pick(Random& random) const;
};

// A value over a particle's life: keys of (time 0..1, value), linear between them and held flat before
// the first and after the last. No keys is the constant 1.
class ParticleCurve {
public:
    struct Key {
        float time = 0;
        float value = 1;
    };

    ParticleCurve() = default;
    // Keys that are not numbers are dropped; times are brought into 0..1 and sorted.
    explicit ParticleCurve(std::vector<Key> keys);
    // From `from` at birth to `to` at death.
    static ParticleCurve Linear(float from, float to) { return ParticleCurve({{0, from}, {1, to}}); }

    const std::vector<Key>& Keys() const { return _keys; }
    bool Empty() const { return _keys.empty(); }
    // How many keys the constructor dropped (so a setter can report them).
    int Dropped() const { return _dropped; }
    float Evaluate(float time) const;

private:
    std::vector<Key> _keys;
    int _dropped = 0;
};

// A colour over a particle's life: keys of (time 0..1, colour with alpha), linear between them and held
// before the first and after the last. No keys is opaque white.
class ParticleGradient {
public:
    struct Key {
        float time = 0;
        Color color = Color::White();
    };

    ParticleGradient() = default;
    // Keys whose time or colour is not a number are dropped; times are brought into 0..1 and sorted.
    explicit ParticleGradient(std::vector<Key> keys);
    static ParticleGradient Linear(const Color& from, const Color& to) { return ParticleGradient({{0, from}, {1, to}}); }
    // Opaque white fading to nothing.
    static ParticleGradient FadeOut() { return Linear(Color::White(), Color::White().WithAlpha(0)); }

    const std::vector<Key>& Keys() const { return _keys; }
    bool Empty() const { return _keys.empty(); }
    int Dropped() const { return _dropped; }
    Color Evaluate(float time) const;

private:
    std::vector<Key> _keys;
    int _dropped = 0;
};

// A burst: `count` particles at `time` seconds into the duration, repeated `cycles` times `interval`
// seconds apart (repeats that would fall after the end of the duration do not happen).
struct ParticleBurst {
    float time = 0;
    int count = 10;
    int cycles = 1;
    float interval = 0.1f;
};

// Where particles are born and which way they leave, in the emitter's local space.
enum class ParticleShape {
    // At the pivot, in any direction.
    Point,
    // Anywhere inside a disc of the shape radius around the pivot, leaving away from its centre.
    Circle,
    // Anywhere inside the emitter's rectangle, in any direction.
    Rectangle,
    // Across a base of the shape radius on either side of the pivot, leaving upward (+y, turned with
    // the object) within the cone angle either side of straight up.
    Cone,
};

// Where live particles are kept. Local: in the emitter's space, so they move with it. World: in the
// space of the canvas that draws them, so they stay where they were born when the emitter moves.
enum class ParticleSpace { Local, World };

enum class ParticleStopBehavior {
    // No new particles; the live ones run out their lives.
    StopEmitting,
    // No new particles, and the live ones are removed at once.
    StopEmittingAndClear,
};

}  // namespace Runtime
