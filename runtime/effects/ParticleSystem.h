#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "runtime/core/Event.h"
#include "runtime/core/Subscription.h"
#include "runtime/effects/ParticleValues.h"
#include "runtime/math/Matrix4x4.h"
#include "runtime/math/Vector2.h"
#include "runtime/render/Sprite.h"
#include "runtime/scene/Ref.h"
#include "runtime/effects/SimulatedGraphic.h"
#include "runtime/util/Random.h"

namespace Runtime {

class GameObject;
class RectTransform;

// Sprites thrown out by an emitter and drawn as one graphic of the canvas, so they sort with the rest of
// the UI: coins flying to a counter, sparks over a won trick, confetti.
//
// Emission follows a duration (looping or not): bursts at set times and a steady rate. Each particle starts
// with a lifetime, speed, size, colour and rotation (each a constant or a random range from a generator
// that a seed makes repeatable), from a point, a disc, the emitter's rectangle or a cone; it then falls
// with gravity, slows with damping, changes size and colour over its life, and can be drawn to an
// attractor that may absorb it on arrival. Units are canvas units (gravity in units/s², y up); the
// gravity and the attractor act in the canvas's frame even when the emitter is turned or scaled.
//
// The simulation steps once a frame after the updates and tweens, before layout and drawing, on scaled
// time unless told otherwise, and rebuilds the geometry only while particles live. The graphic's colour
// tints every particle, and it is not a raycast target. Bad values are refused with a logged error naming
// the object, and the previous value is kept. Main thread only.
class ParticleSystem : public SimulatedGraphic {
public:
    ParticleSystem();
    ~ParticleSystem() override;

    // --- Playing ---
    // Starts a new play from the beginning of the duration (with the seed, the same play as the last one);
    // resumes a paused play; does nothing while already playing.
    void Play();
    // Ends emission. The live particles finish their lives, or are removed at once.
    void Stop(ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    // Freezes emission and every particle until Play.
    void Pause();
    // Removes the live particles (emission goes on if playing). Removed particles do not count as finished.
    void Clear();
    // Emits `count` particles now, playing or not.
    void Emit(int count);
    // Playing and not paused.
    bool IsPlaying() const { return _playing && !_paused; }
    bool IsPaused() const { return _playing && _paused; }
    // Playing (paused or not), or any particle still alive.
    bool IsAlive() const { return _playing || !_particles.empty(); }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    // Seconds into the current cycle of the duration.
    float PlayTime() const { return _time; }

    // Whether it starts playing by itself when first enabled (true by default).
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool value) { _playOnAwake = value; }
    // Runs on unscaled time (on through a paused game), instead of scaled.

    // Fired once per play, when the first particle emitted in it dies of age or on the attractor (the
    // first coin to reach the counter).
    Event<>& OnFirstParticleFinished() { return _firstFinished; }
    // Fired when emission has ended (Stop, or the end of a duration that does not loop) and no particle
    // is left.
    Event<>& OnStopped() { return _stopped; }

    // --- The main settings ---
    float Duration() const { return _duration; }
    // Seconds, more than 0.
    void SetDuration(float seconds);
    bool Looping() const { return _looping; }
    void SetLooping(bool looping) { _looping = looping; }
    int MaxParticles() const { return _maxParticles; }
    // Particles beyond it are not emitted. 0 emits nothing.
    void SetMaxParticles(int count);
    // The generator restarts from the seed at every play, so each play repeats the first. Without one the
    // generator runs on from play to play, seeded from the system at creation.
    std::optional<std::uint64_t> Seed() const { return _seed; }
    void SetSeed(std::optional<std::uint64_t> seed);

    ParticleRange StartLifetime() const { return _startLifetime; }
    // Seconds, more than 0.
    void SetStartLifetime(ParticleRange seconds);
    ParticleRange StartSpeed() const { return _startSpeed; }
    // Units per second along the shape's direction (negative goes the other way).
    void SetStartSpeed(ParticleRange speed);
    ParticleRange StartSize() const { return _startSize; }
    // Units across; not negative.
    void SetStartSize(ParticleRange size);
    ParticleRange StartRotation() const { return _startRotation; }
    // Degrees, anticlockwise.
    void SetStartRotation(ParticleRange degrees);
    ParticleRange RotationSpeed() const { return _rotationSpeed; }
    // Degrees per second, anticlockwise.
    void SetRotationSpeed(ParticleRange degreesPerSecond);
    ParticleColorRange StartColor() const { return _startColor; }
    void SetStartColor(ParticleColorRange color);

    // --- Emission ---
    float RateOverTime() const { return _rate; }
    // Particles per second while the duration runs; not negative.
    void SetRateOverTime(float perSecond);
    const std::vector<ParticleBurst>& Bursts() const { return _bursts; }
    // A burst with a negative or non-number time, count or interval, or fewer than 1 cycle, is refused.
    void AddBurst(const ParticleBurst& burst);
    void ClearBursts();

    // --- Shape ---
    ParticleShape Shape() const { return _shape; }
    void SetShape(ParticleShape shape) { _shape = shape; }
    float ShapeRadius() const { return _radius; }
    // The disc's radius, or the cone's half base; not negative.
    void SetShapeRadius(float radius);
    float ConeAngle() const { return _coneAngle; }
    // Degrees either side of straight up, 0..180.
    void SetConeAngle(float degrees);

    // --- Motion ---
    ParticleSpace SimulationSpace() const { return _space; }
    // Changing it moves the live particles into the new space, so nothing jumps.
    void SetSimulationSpace(ParticleSpace space);
    Vector2 Gravity() const { return _gravity; }
    // Units/s², y up: (0, -1000) pulls down.
    void SetGravity(Vector2 acceleration);
    float Damping() const { return _damping; }
    // The fraction of its speed a particle loses per second, as a rate: speed falls by e^(-damping t).
    void SetDamping(float perSecond);

    // --- Over the life ---
    const ParticleCurve& SizeOverLifetime() const { return _sizeOverLife; }
    // Multiplies the start size.
    void SetSizeOverLifetime(ParticleCurve curve);
    const ParticleGradient& ColorOverLifetime() const { return _colorOverLife; }
    // Multiplies the start colour.
    void SetColorOverLifetime(ParticleGradient gradient);

    // --- The attractor ---
    // Each particle is accelerated toward the centre of `target`'s rectangle at `strength` units/s², its
    // speed across that direction bleeding away at `steering` per second so that it homes in instead of
    // circling; a `killRadius` above 0 absorbs particles that come within it. Null removes the attractor.
    // If the target is destroyed, the pull ends with a logged error.
    void SetAttractor(RectTransform* target, float strength, float killRadius = 0, float steering = 4);
    RectTransform* Attractor() const;
    float AttractorStrength() const { return _attractStrength; }
    float AttractorKillRadius() const { return _killRadius; }

    // --- Drawing ---
    // The picture of each particle, stretched over its size; a soft disc by default.
    const std::shared_ptr<const Sprite>& GetSprite() const { return _sprite; }
    // Null returns to the soft disc.
    void SetSprite(std::shared_ptr<const Sprite> sprite);

    std::string_view DrawKind() const override { return "ParticleSystem"; }


    // A live particle, in the simulation space.
    struct Particle {
        Vector2 position;
        Vector2 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 1;
        float rotation = 0;
        float rotationSpeed = 0;
        Color color = Color::White();
        // Emitted by the current play (only those can be its first to finish).
        bool ofThisPlay = true;
    };
    const std::vector<Particle>& Particles() const { return _particles; }
    // Where a particle is in the emitter's local space.
    Vector2 LocalPosition(const Particle& particle) const;

protected:
    void PopulateMesh(UiMesh& mesh, const Rect& rect) override;
    void OnEnable() override;

private:
    struct Forces;
    enum class Fate { Lives, Aged, Absorbed };
    void Step(float dt) override;
    // Last in a step: a listener may stop, clear or play again.
    void DeliverEvents();
    Forces CurrentForces() const;
    static Fate Advance(Particle& particle, float dt, const Forces& forces);
    void RunEmission(float dt, const Forces& forces);
    // `count` particles born `age` seconds ago; the ones beyond the maximum are dropped.
    void EmitAged(int count, float age, const Forces& forces);
    Particle Spawn(const Matrix4x4* localToSimulation);
    void PrepareGenerator();
    // The canvas whose space world simulation uses; null when there is none (then the scene's world).
    const RectTransform* SimulationRoot() const;
    // From the canvas's space (or the world's without one) to the emitter's local space.
    Matrix4x4 CanvasToLocal() const;

    std::vector<Particle> _particles;
    std::vector<ParticleBurst> _bursts;
    // Cycles of each burst already fired in the current cycle of the duration.
    std::vector<int> _burstsFired;
    Random _random;
    std::optional<std::uint64_t> _seed;

    bool _playOnAwake = true;
    bool _awakePlayed = false;
    // The generator restarts from the seed at the first emission of a play, so that a seed set after Play
    // (or after the component was added and played on awake) still counts.
    bool _reseedPending = false;
    bool _playing = false;
    bool _paused = false;
    bool _firstFinishedFired = false;
    // A particle of the current play has died of age or on the attractor.
    bool _playFinishedOne = false;
    bool _stopPending = false;
    bool _meshHasParticles = false;
    float _time = 0;
    float _rateCarry = 0;

    float _duration = 5;
    bool _looping = true;
    int _maxParticles = 1000;
    ParticleRange _startLifetime{1};
    ParticleRange _startSpeed{100};
    ParticleRange _startSize{20};
    ParticleRange _startRotation{0};
    ParticleRange _rotationSpeed{0};
    ParticleColorRange _startColor;
    float _rate = 10;
    ParticleShape _shape = ParticleShape::Point;
    float _radius = 0;
    float _coneAngle = 25;
    ParticleSpace _space = ParticleSpace::Local;
    Vector2 _gravity;
    float _damping = 0;
    ParticleCurve _sizeOverLife;
    ParticleGradient _colorOverLife;

    Ref<GameObject> _attractor;
    bool _hasAttractor = false;
    float _attractStrength = 0;
    float _killRadius = 0;
    float _steering = 4;

    std::shared_ptr<const Sprite> _sprite;
    Event<> _firstFinished;
    Event<> _stopped;
};

// The same class under the name the game's effect code uses.
using UIParticleSystem = ParticleSystem;

}  // namespace Runtime
