/*
 * Simulates 2D particles and draws each as a textured quad. Step moves the living particles, then
 * RunEmission adds new ones from the steady rate and the bursts, and DeliverEvents fires the
 * events last. Particles live either in the emitter's local space or in that of the outermost
 * canvas, and CanvasToLocal links the two for forces, spawning and drawing. Play, Stop and the
 * emission share a few flags that Step reads later, so the finished and stopped events come from a
 * step and not from the call that caused them.
 */
#include "runtime/effects/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "runtime/core/FrameLoop.h"
#include "runtime/core/Time.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/render/ShapeTextures.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/ui/Canvas.h"

namespace Runtime {

namespace {

constexpr float DegToRad = std::numbers::pi_v<float> / 180.0f;
// Far more than a screen of effects needs; a typo of a few zeros should not take the memory with it.
constexpr int MaxParticlesLimit = 100'000;
// A soft disc this wide keeps its falloff smooth at the particle sizes the UI uses.
constexpr float DefaultSpriteDiameter = 64;

std::string Describe(const ParticleRange& r) {
    return r.IsConstant() ? SimulatedGraphic::Number(r.min)
                          : SimulatedGraphic::Number(r.min) + ".." + SimulatedGraphic::Number(r.max);
}

Vector2 XY(const Vector3& v) { return {v.x, v.y}; }

Vector2 Direction(float radians) { return {std::cos(radians), std::sin(radians)}; }

// Where a moving point passes nearest to `target` during a step from `from` to `to`, squared.
float SqrDistanceToSegment(Vector2 from, Vector2 to, Vector2 target) {
    // Projects the target onto the segment and clamps to its ends. From (0,0) to (10,0) with the
    // target at (4,3), t is 0.4, the nearest point (4,0) and the result 9. A point that did not
    // move takes t = 0, which avoids dividing by zero.
    const Vector2 d = to - from;
    const float length = d.SqrMagnitude();
    const float t = length > 0 ? std::clamp(Vector2::Dot(target - from, d) / length, 0.0f, 1.0f) : 0.0f;
    return (from + d * t - target).SqrMagnitude();
}

}  // namespace

// What acts on every particle during a step, in the simulation space.
struct ParticleSystem::Forces {
    // Gravity and target are already converted to the simulation space, so Advance needs no
    // matrices.
    Vector2 gravity;
    float damping = 0;
    bool attract = false;
    Vector2 target;
    float strength = 0;
    float steering = 0;
    float killRadius = 0;
    // The damping and steering factors of the frame's step, worked out once for every particle.
    float stepDt = -1;
    // Valid only for a dt equal to stepDt. Particles born within the frame advance by their own
    // age, and for those Damping and Steering compute the exponential afresh.
    float stepDamping = 1;
    float stepSteering = 1;
    float Damping(float dt) const { return dt == stepDt ? stepDamping : std::exp(-damping * dt); }
    float Steering(float dt) const { return dt == stepDt ? stepSteering : std::exp(-steering * dt); }
    // Has to be called after damping and steering are set, since it bakes them in. Exponentials
    // make the result independent of how time is cut: damping 2 over 0.5 s keeps e^-1, about 0.37,
    // in one step or in two of 0.25.
    void ForStep(float dt) {
        stepDt = dt;
        stepDamping = std::exp(-damping * dt);
        stepSteering = std::exp(-steering * dt);
    }
};

ParticleSystem::ParticleSystem() : SimulatedGraphic("particle system") { SetRaycastTarget(false); }

ParticleSystem::~ParticleSystem() = default;

// --- Playing ---

void ParticleSystem::Play() {
    // Playing already: this only resumes from a pause and does not restart the cycle.
    if (_playing) {
        _paused = false;
        return;
    }
    _playing = true;
    _paused = false;
    // A new play cancels the stopped event still owed by the one before, if its particles had not
    // all gone yet.
    _stopPending = false;
    _firstFinishedFired = false;
    _playFinishedOne = false;
    _time = 0;
    _rateCarry = 0;
    _burstsFired.assign(_bursts.size(), 0);
    // Particles left from an earlier play live on, but their end must not count as the first
    // finish of this one.
    for (Particle& p : _particles) p.ofThisPlay = false;
    // Seeding waits for the first emission, so a seed set between Play and the next step is still
    // used.
    _reseedPending = _seed.has_value();
}

void ParticleSystem::Stop(ParticleStopBehavior behavior) {
    if (!IsAlive()) return;
    _playing = false;
    // Step returns early while paused, so the particles left could never age out if this stayed
    // set.
    _paused = false;
    // The stopped event is only noted here; DeliverEvents fires it in a step that finds no
    // particles left, even when they are cleared right away.
    _stopPending = true;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) Clear();
}

void ParticleSystem::Pause() {
    if (_playing) _paused = true;
}

void ParticleSystem::Clear() {
    if (_particles.empty()) return;
    // Cleared particles do not count as finished, so they do not trigger the first-finished event.
    _particles.clear();
    SetVerticesDirty();
}

void ParticleSystem::Emit(int count) {
    if (!Check(count >= 0, "emission count", std::to_string(count))) return;
    PrepareGenerator();
    // Works without Play. Age 0 means EmitAged does not advance the newcomers, so the forces need
    // no ForStep here.
    EmitAged(count, 0, CurrentForces());
    SetVerticesDirty();
}

void ParticleSystem::PrepareGenerator() {
    if (!_reseedPending) return;
    _reseedPending = false;
    // The seed may have been removed since Play; the generator then carries on from where it is.
    if (_seed) _random.Seed(*_seed);
}

// --- Settings ---

void ParticleSystem::SetDuration(float seconds) {
    // Zero is refused because RunEmission divides by the duration and needs each cycle to take
    // some time.
    if (Check(seconds > 0 && std::isfinite(seconds), "duration", Number(seconds))) _duration = seconds;
}

void ParticleSystem::SetMaxParticles(int count) {
    if (!Check(count >= 0, "maximum particle count", std::to_string(count))) return;
    // Too large a count is lowered to the limit and still applied, whereas a negative one is
    // refused and changes nothing.
    if (count > MaxParticlesLimit) {
        PlatformLog::Error("The particle system '" + Name() + "' was given the maximum particle count " +
                           std::to_string(count) + "; it is held to " + std::to_string(MaxParticlesLimit));
        count = MaxParticlesLimit;
    }
    _maxParticles = count;
    if (static_cast<int>(_particles.size()) > count) {
        // Cuts from the end of the list, where new particles are appended, so the latest ones go
        // first. They do not count as finished.
        _particles.resize(static_cast<std::size_t>(count));
        SetVerticesDirty();
    }
}

void ParticleSystem::SetSeed(std::optional<std::uint64_t> seed) {
    // While playing, the next emission starts the generator over from the new seed; otherwise the
    // next Play arranges it. Without a seed the generator keeps its current state.
    _seed = seed;
    // A play that has not emitted yet starts from the new seed.
    if (_seed && _playing) _reseedPending = true;
}

void ParticleSystem::SetStartLifetime(ParticleRange seconds) {
    // Must be above 0, because PopulateMesh divides the age by the lifetime.
    if (Check(seconds.IsFinite() && seconds.Lowest() > 0, "start lifetime", Describe(seconds)))
        _startLifetime = seconds;
}

void ParticleSystem::SetStartSpeed(ParticleRange speed) {
    // Negative speeds are accepted and send particles against their direction, for a circle
    // inwards through its centre.
    if (Check(speed.IsFinite(), "start speed", Describe(speed))) _startSpeed = speed;
}

void ParticleSystem::SetStartSize(ParticleRange size) {
    if (Check(size.IsFinite() && size.Lowest() >= 0, "start size", Describe(size))) _startSize = size;
}

void ParticleSystem::SetStartRotation(ParticleRange degrees) {
    if (Check(degrees.IsFinite(), "start rotation", Describe(degrees))) _startRotation = degrees;
}

void ParticleSystem::SetRotationSpeed(ParticleRange degreesPerSecond) {
    if (Check(degreesPerSecond.IsFinite(), "rotation speed", Describe(degreesPerSecond)))
        _rotationSpeed = degreesPerSecond;
}

void ParticleSystem::SetStartColor(ParticleColorRange color) {
    if (Check(color.IsFinite(), "start colour", color.min.ToHex() + ".." + color.max.ToHex())) _startColor = color;
}

void ParticleSystem::SetRateOverTime(float perSecond) {
    if (Check(perSecond >= 0 && std::isfinite(perSecond), "emission rate", Number(perSecond))) _rate = perSecond;
}

void ParticleSystem::AddBurst(const ParticleBurst& burst) {
    // An interval of 0 is allowed and makes the cycles of the burst fire at the same moment.
    const bool ok = burst.time >= 0 && std::isfinite(burst.time) && burst.count >= 0 && burst.cycles >= 1 &&
                    burst.interval >= 0 && std::isfinite(burst.interval);
    if (!Check(ok, "burst",
               "(time " + Number(burst.time) + ", count " + std::to_string(burst.count) + ", cycles " +
                   std::to_string(burst.cycles) + ", interval " + Number(burst.interval) + ")"))
        return;
    _bursts.push_back(burst);
    // Added during a play: its times still to come in this cycle fire, as if it had been there all along.
    int fired = 0;
    // With time 0, interval 0.5 and 4 cycles added at 1.2 s, the times 0, 0.5 and 1 are skipped
    // and fired starts at 3, leaving the one at 1.5.
    if (_playing)
        while (fired < burst.cycles && burst.time + static_cast<float>(fired) * burst.interval < _time) ++fired;
    // Keeps _burstsFired parallel to _bursts: the new counter must land at the new burst's index.
    _burstsFired.resize(_bursts.size() - 1, 0);
    _burstsFired.push_back(fired);
}

void ParticleSystem::ClearBursts() {
    // Both lists go together, since RunEmission uses a burst's index for its counter.
    _bursts.clear();
    _burstsFired.clear();
}

void ParticleSystem::SetShapeRadius(float radius) {
    if (Check(radius >= 0 && std::isfinite(radius), "shape radius", Number(radius))) _radius = radius;
}

void ParticleSystem::SetConeAngle(float degrees) {
    if (Check(degrees >= 0 && degrees <= 180, "cone angle", Number(degrees))) _coneAngle = degrees;
}

void ParticleSystem::SetSimulationSpace(ParticleSpace space) {
    if (space == _space) return;
    if (!_particles.empty()) {
        // Living particles are converted so that they stay where they are seen when the space
        // changes.
        const Matrix4x4 canvasToLocal = CanvasToLocal();
        const Matrix4x4 m = space == ParticleSpace::World ? canvasToLocal.InverseAffine() : canvasToLocal;
        for (Particle& p : _particles) {
            p.position = XY(m.MultiplyPoint({p.position.x, p.position.y, 0}));
            // A velocity is a direction, so the translation between the spaces must not be added
            // to it.
            p.velocity = XY(m.MultiplyVector({p.velocity.x, p.velocity.y, 0}));
        }
        SetVerticesDirty();
    }
    _space = space;
}

void ParticleSystem::SetGravity(Vector2 acceleration) {
    if (Check(acceleration.IsFinite(), "gravity", "(" + Number(acceleration.x) + ", " + Number(acceleration.y) + ")"))
        _gravity = acceleration;
}

void ParticleSystem::SetDamping(float perSecond) {
    if (Check(perSecond >= 0 && std::isfinite(perSecond), "damping", Number(perSecond))) _damping = perSecond;
}

void ParticleSystem::SetSizeOverLifetime(ParticleCurve curve) {
    if (curve.Dropped() > 0)
        PlatformLog::Error("The particle system '" + Name() + "' was given a size curve with " +
                           std::to_string(curve.Dropped()) + " key(s) that are not numbers; they are left out");
    // The curve has already left out the bad keys, so it is used even after the error; what
    // remains may be empty, which PopulateMesh treats as no curve.
    _sizeOverLife = std::move(curve);
    if (!_particles.empty()) SetVerticesDirty();
}

void ParticleSystem::SetColorOverLifetime(ParticleGradient gradient) {
    if (gradient.Dropped() > 0)
        PlatformLog::Error("The particle system '" + Name() + "' was given a colour gradient with " +
                           std::to_string(gradient.Dropped()) + " key(s) that are not numbers; they are left out");
    _colorOverLife = std::move(gradient);
    if (!_particles.empty()) SetVerticesDirty();
}

void ParticleSystem::SetAttractor(RectTransform* target, float strength, float killRadius, float steering) {
    // Removing the attractor clears _hasAttractor too, otherwise Step would report the target as
    // destroyed.
    if (!target) {
        _attractor.Reset();
        _hasAttractor = false;
        return;
    }
    // The strength may be negative, which pushes particles away. A refused call keeps the previous
    // attractor with its settings.
    const bool ok = std::isfinite(strength) && killRadius >= 0 && std::isfinite(killRadius) && steering >= 0 &&
                    std::isfinite(steering);
    if (!Check(ok, "attractor",
               "'" + target->GetGameObject().Name() + "' (strength " + Number(strength) + ", kill radius " +
                   Number(killRadius) + ", steering " + Number(steering) + ")"))
        return;
    _attractor = Ref<GameObject>(&target->GetGameObject());
    _hasAttractor = true;
    _attractStrength = strength;
    _killRadius = killRadius;
    _steering = steering;
}

RectTransform* ParticleSystem::Attractor() const {
    // Null both when no attractor was set and when its object is gone; Step tells the two apart by
    // _hasAttractor.
    GameObject* target = _attractor.Get();
    return target ? &target->GetTransform() : nullptr;
}

void ParticleSystem::SetSprite(std::shared_ptr<const Sprite> sprite) {
    // A null sprite brings back the soft disc, which PopulateMesh makes when it next needs it.
    _sprite = std::move(sprite);
    SetVerticesDirty();
}

// --- Spaces ---

const RectTransform* ParticleSystem::SimulationRoot() const {
    // Each live canvas found on the way up replaces the one before, so nested canvases give the
    // outermost. Null when there is none.
    const RectTransform* root = nullptr;
    for (const RectTransform* t = &GetTransform(); t; t = t->Parent())
        if (const Canvas* c = t->Slots().canvas; c && !c->IsDestroyed()) root = t;
    return root;
}

Matrix4x4 ParticleSystem::CanvasToLocal() const {
    const Matrix4x4 worldToLocal = GetTransform().WorldToLocalMatrix();
    const RectTransform* root = SimulationRoot();
    // Read from right to left: canvas to world, then world to this object. Without a canvas, world
    // coordinates stand in for the canvas space.
    return root ? worldToLocal * root->LocalToWorldMatrix() : worldToLocal;
}

Vector2 ParticleSystem::LocalPosition(const Particle& particle) const {
    if (_space == ParticleSpace::Local) return particle.position;
    return XY(CanvasToLocal().MultiplyPoint({particle.position.x, particle.position.y, 0}));
}

// --- Simulation ---

void ParticleSystem::OnEnable() {
    SimulatedGraphic::OnEnable();
    // Only the first enabling plays by itself; disabling and enabling again does not restart the
    // effect.
    if (_playOnAwake && !_awakePlayed) {
        _awakePlayed = true;
        Play();
    }
}

ParticleSystem::Forces ParticleSystem::CurrentForces() const {
    Forces f;
    f.damping = _damping;
    const bool local = _space == ParticleSpace::Local;
    const Matrix4x4 canvasToLocal = local ? CanvasToLocal() : Matrix4x4::Identity();
    // Gravity is set in canvas directions. Local particles need it turned into the emitter's axes,
    // so that it pulls the same way on the canvas when the emitter is rotated.
    f.gravity = local ? XY(canvasToLocal.MultiplyVector({_gravity.x, _gravity.y, 0})) : _gravity;
    if (const RectTransform* target = Attractor()) {
        // The pull goes to the centre of the target's rectangle, which need not be its origin.
        const Vector3 world = target->TransformPoint({target->GetRect().Center().x, target->GetRect().Center().y, 0});
        const RectTransform* root = SimulationRoot();
        const Vector3 sim = local ? GetTransform().InverseTransformPoint(world)
                                  : (root ? root->InverseTransformPoint(world) : world);
        f.attract = true;
        f.target = XY(sim);
        f.strength = _attractStrength;
        f.steering = _steering;
        f.killRadius = _killRadius;
    }
    return f;
}

ParticleSystem::Fate ParticleSystem::Advance(Particle& p, float dt, const Forces& f) {
    p.age += dt;
    // Age is checked before anything moves, so a particle whose time is up is left unchanged.
    if (p.age >= p.lifetime) return Fate::Aged;
    Vector2 acceleration = f.gravity;
    if (f.attract) {
        const Vector2 toward = (f.target - p.position).Normalized();
        acceleration += toward * f.strength;
        if (f.steering > 0) {
            // Sideways speed bleeds away, so the particle homes in rather than orbiting the target.
            const Vector2 along = toward * Vector2::Dot(p.velocity, toward);
            // Only the part across the line to the target shrinks: with steering 3 over 0.1 s it
            // keeps e^-0.3, about 0.74, while the speed along the line stays.
            p.velocity = along + (p.velocity - along) * f.Steering(dt);
        }
    }
    // Kept for the absorption test, which checks the whole path of the step. A fast particle could
    // otherwise jump over the kill radius between two frames.
    const Vector2 from = p.position;
    // Exact for a constant pull: gravity alone traces the parabola whatever the frame rate.
    p.position += p.velocity * dt + acceleration * (0.5f * dt * dt);
    // Comes after the position, which needs the starting velocity. From rest with a pull of -100,
    // two steps of 0.1 move -0.5 and -1.5, the same -2 as one step of 0.2.
    p.velocity += acceleration * dt;
    if (f.damping > 0) p.velocity *= f.Damping(dt);
    p.rotation += p.rotationSpeed * dt;
    if (f.attract && f.killRadius > 0 &&
        SqrDistanceToSegment(from, p.position, f.target) <= f.killRadius * f.killRadius)
        return Fate::Absorbed;
    return Fate::Lives;
}

void ParticleSystem::Step(float dt) {
    // The flag says a target was set while the Ref no longer finds it. Clearing the flag makes the
    // error appear once instead of every step.
    if (_hasAttractor && !_attractor) {
        PlatformLog::Error("The attractor of the particle system '" + Name() +
                           "' was destroyed; its particles fly on without it");
        _hasAttractor = false;
    }
    // Idle. The mesh is rebuilt once more to drop the last quads, and events are still delivered
    // because a Stop that cleared the particles is reported from here.
    if (!_playing && _particles.empty()) {
        if (_meshHasParticles) {
            _meshHasParticles = false;
            SetVerticesDirty();
        }
        DeliverEvents();
        return;
    }
    if (_paused) {
        // Still: only an emitter moving under world particles changes what they look like.
        if (_space == ParticleSpace::World && !_particles.empty()) SetVerticesDirty();
        return;
    }

    Forces forces = CurrentForces();
    // Must use the same dt as the loop below, or the stored factors would not be picked up.
    forces.ForStep(dt);
    // Compacts the list in place and in order. Of four particles with the second finished, the
    // third moves to index 1, the fourth to 2, and kept ends at 3.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _particles.size(); ++i) {
        Particle& p = _particles[i];
        if (Advance(p, dt, forces) != Fate::Lives) {
            // Being absorbed counts as finishing just as ageing out does.
            if (p.ofThisPlay) _playFinishedOne = true;
            continue;
        }
        if (kept != i) _particles[kept] = p;
        ++kept;
    }
    _particles.resize(kept);

    // Runs after the older particles have moved, since EmitAged already gives newcomers their
    // share of this frame; the other order would advance them twice.
    if (_playing) RunEmission(dt, forces);

    // The second condition covers the step in which the last particle ended, when its quad still
    // has to go.
    if (!_particles.empty() || _meshHasParticles) SetVerticesDirty();
    _meshHasParticles = !_particles.empty();

    // Comes last so that a handler may call Play, Clear or Emit without disturbing the loops
    // above.
    DeliverEvents();
}

void ParticleSystem::DeliverEvents() {
    if (_playFinishedOne && !_firstFinishedFired) {
        // Set before the handlers run: one that calls Play resets this flag, and setting it
        // afterwards would undo that.
        _firstFinishedFired = true;
        _firstFinished.Invoke();
    }
    // Read after the first event, so a handler that plays the system again also calls off the
    // stopped event.
    if (_stopPending && !_playing && _particles.empty()) {
        _stopPending = false;
        _stopped.Invoke();
    }
}

void ParticleSystem::RunEmission(float dt, const Forces& forces) {
    PrepareGenerator();
    // The part of the frame still to be emitted for. Whole cycles are cut from a stall, so the
    // place in the cycle stays right: with a duration of 1, a frame of 5.3 s loses 3 and becomes
    // 2.3.
    float remaining = dt;
    // A frame longer than two cycles (a stall) emits only the last two: the others' particles would
    // crowd out the ones that matter.
    if (_looping && remaining > 2 * _duration)
        remaining -= (std::floor(remaining / _duration) - 2) * _duration;
    // Each pass goes no further than the end of the cycle. At time 0.9 of 1, a frame of 0.3 takes
    // a pass of 0.1 and, when looping, one of 0.2.
    while (remaining > 0 && _playing) {
        const float start = _time;
        const float end = std::min(_time + remaining, _duration);
        const float span = end - start;
        // A step too small to move the time on at all.
        if (span <= 0) break;
        // Seconds from `start` to the end of this frame: what a particle born at `start` has lived.
        const float ageAtStart = remaining;

        // Each particle is born when the running count crosses a whole number, so a steady rate reads as an
        // even stream and not as a puff per frame.
        const float carried = _rateCarry;
        // At rate 30 with 0.8 carried, a span of 0.05 gives 2.3: two particles are due and 0.3 is
        // carried on.
        _rateCarry += _rate * span;
        const float due = std::floor(_rateCarry);
        _rateCarry -= due;
        // What does not fit is dropped here rather than counted out one by one (a huge rate is no error).
        const int room = std::max(0, _maxParticles - static_cast<int>(_particles.size()));
        // The minimum is taken as a float, because a huge due would not fit an int before the cut.
        const int count = static_cast<int>(std::min(due, static_cast<float>(room)));
        for (int k = 0; k < count; ++k) {
            // Time until the count crosses k + 1. With 0.8 carried at rate 30 the births fall
            // about 0.007 and 0.04 s after start, so in a 0.05 s frame they are aged about 0.043
            // and 0.01. A rate of 0 never gets here, since the carry stays below 1.
            const float bornAfter = (static_cast<float>(k + 1) - carried) / _rate;
            EmitAged(1, std::max(0.0f, ageAtStart - bornAfter), forces);
        }

        for (std::size_t b = 0; b < _bursts.size(); ++b) {
            const ParticleBurst& burst = _bursts[b];
            // A reference, so the count lasts from frame to frame until the cycle starts over.
            int& fired = _burstsFired[b];
            while (fired < burst.cycles) {
                const float at = burst.time + static_cast<float>(fired) * burst.interval;
                // This time and the later ones lie beyond the cycle, so the burst is marked as
                // done until the counters are reset.
                if (at > _duration) {
                    fired = burst.cycles;
                    break;
                }
                // A burst exactly at the end fires in this pass, including one at the very end of
                // the cycle; its counter keeps the next pass from firing it again.
                if (at > end) break;
                ++fired;
                EmitAged(burst.count, std::max(0.0f, ageAtStart - (at - start)), forces);
            }
        }

        remaining -= span;
        _time = end;
        if (_time >= _duration) {
            if (_looping) {
                // _rateCarry is left alone here, so the steady stream runs evenly across the seam
                // between cycles.
                _time = 0;
                std::fill(_burstsFired.begin(), _burstsFired.end(), 0);
            } else {
                // Ends the loop above even with time remaining. The stopped event then waits until
                // the last particle is gone.
                _playing = false;
                _stopPending = true;
            }
        }
    }
}

void ParticleSystem::EmitAged(int count, float age, const Forces& forces) {
    const int room = _maxParticles - static_cast<int>(_particles.size());
    // What exceeds the room is dropped, not saved for later. The room may be negative or 0, which
    // the next check covers.
    count = std::min(count, room);
    if (count <= 0) return;
    const bool world = _space == ParticleSpace::World;
    // Worked out once for the whole group, as the emitter does not move while it is being emitted.
    const Matrix4x4 localToCanvas = world ? CanvasToLocal().InverseAffine() : Matrix4x4::Identity();
    for (int i = 0; i < count; ++i) {
        Particle p = Spawn(world ? &localToCanvas : nullptr);
        // Born earlier in the frame, it has already lived part of it; after a stall, perhaps all of it (and
        // then it still counts as finished, or a counter waiting for the first coin would wait for ever).
        if (age > 0 && Advance(p, age, forces) != Fate::Lives) {
            _playFinishedOne = true;
            continue;
        }
        _particles.push_back(p);
    }
}

ParticleSystem::Particle ParticleSystem::Spawn(const Matrix4x4* localToCanvas) {
    Particle p;
    // The picks share one generator, so their order is part of what a seed produces; reordering
    // them or adding one changes the effects of existing seeds.
    p.lifetime = _startLifetime.Pick(_random);
    const float speed = _startSpeed.Pick(_random);
    p.size = _startSize.Pick(_random);
    p.rotation = _startRotation.Pick(_random);
    p.rotationSpeed = _rotationSpeed.Pick(_random);
    p.color = _startColor.Pick(_random);

    Vector2 position;
    Vector2 direction;
    constexpr float TwoPi = 2 * std::numbers::pi_v<float>;
    switch (_shape) {
        case ParticleShape::Point:
            direction = Direction(_random.Range(0.0f, TwoPi));
            break;
        case ParticleShape::Circle: {
            // The same direction serves for place and flight, so particles leave the disc outwards
            // from its centre.
            direction = Direction(_random.Range(0.0f, TwoPi));
            // The square root spreads them evenly over the disc instead of crowding the centre.
            position = direction * (_radius * std::sqrt(_random.Range(0.0f, 1.0f)));
            break;
        }
        case ParticleShape::Rectangle: {
            const Rect r = GetTransform().GetRect();
            position = {r.x + r.width * _random.Range(0.0f, 1.0f), r.y + r.height * _random.Range(0.0f, 1.0f)};
            direction = Direction(_random.Range(0.0f, TwoPi));
            break;
        }
        case ParticleShape::Cone:
            // Born along a horizontal line twice the radius wide, centred on the emitter's origin.
            position = {_radius * _random.Range(-1.0f, 1.0f), 0};
            // 90 degrees is straight up, so a cone angle of 25 gives headings from 65 to 115, and
            // 180 gives every direction.
            direction = Direction((90 + _random.Range(-_coneAngle, _coneAngle)) * DegToRad);
            break;
    }
    if (localToCanvas) {
        position = XY(localToCanvas->MultiplyPoint({position.x, position.y, 0}));
        // Normalized again so that the scale of the emitter does not change the start speed.
        direction = XY(localToCanvas->MultiplyVector({direction.x, direction.y, 0})).Normalized();
    }
    p.position = position;
    p.velocity = direction * speed;
    return p;
}

// --- Drawing ---

void ParticleSystem::PopulateMesh(UiMesh& mesh, const Rect& /*rect*/) {
    if (_particles.empty()) return;
    if (!_sprite) _sprite = ShapeTextures::SoftBlob(DefaultSpriteDiameter);
    const Vector2 uv00 = _sprite->Uv({0, 0}), uv01 = _sprite->Uv({0, 1}), uv11 = _sprite->Uv({1, 1}),
                  uv10 = _sprite->Uv({1, 0});
    UiMeshBatch& batch = mesh.BatchFor(_sprite->GetTexture());
    batch.vertices.reserve(batch.vertices.size() + _particles.size() * 4);
    batch.indices.reserve(batch.indices.size() + _particles.size() * 6);

    const bool world = _space == ParticleSpace::World;
    // Canvas-space particles are brought into the emitter's current space at each rebuild, which
    // is why Step rebuilds the mesh under a moving emitter even while paused.
    const Matrix4x4 toLocal = world ? CanvasToLocal() : Matrix4x4::Identity();
    const bool sizeCurve = !_sizeOverLife.Empty(), colorCurve = !_colorOverLife.Empty();
    for (const Particle& p : _particles) {
        const float life = p.age / p.lifetime;
        const float half = p.size * (sizeCurve ? _sizeOverLife.Evaluate(life) : 1.0f) / 2;
        const Color color = colorCurve ? p.color * _colorOverLife.Evaluate(life) : p.color;
        // Zero-sized and fully transparent particles take no vertices, though they go on living.
        if (half <= 0 || color.a <= 0) continue;
        const float angle = p.rotation * DegToRad;
        // Half the quad's side along its turned axes: size 10 at 90 degrees gives right (0, 5) and
        // up (-5, 0).
        const float c = std::cos(angle) * half, s = std::sin(angle) * half;
        Vector2 centre = p.position, right(c, s), up(-s, c);
        if (world) {
            centre = XY(toLocal.MultiplyPoint({centre.x, centre.y, 0}));
            right = XY(toLocal.MultiplyVector({right.x, right.y, 0}));
            up = XY(toLocal.MultiplyVector({up.x, up.y, 0}));
        }
        // Taken before the insert, because the indices count from the first of this particle's
        // four vertices.
        const auto base = static_cast<std::uint32_t>(batch.vertices.size());
        batch.vertices.insert(batch.vertices.end(), {UiVertex{centre - right - up, uv00, color},
                                                     UiVertex{centre - right + up, uv01, color},
                                                     UiVertex{centre + right + up, uv11, color},
                                                     UiVertex{centre + right - up, uv10, color}});
        // Two triangles sharing the diagonal from the first corner to the third.
        batch.indices.insert(batch.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
}

}  // namespace Runtime
