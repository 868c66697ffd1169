/*
 * Steps a ParticleSystem through 10 ms frames of a manual clock and checks what comes out: live
 * counts, positions, event counts, logged errors and the triangles in the UI draw list. A test
 * that needs an emitter builds its own ParticleStage, changes the settings, runs frames and reads
 * the result back. The emitter plays from its creation, so settings and bursts made before the
 * first frame belong to that first play, and Play is called just for later ones. The last test
 * evaluates curves and gradients alone, with no stage or clock.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/LogCapture.h"
#include "runtime/core/ManualClock.h"
#include "runtime/core/Time.h"
#include "runtime/effects/ParticleSystem.h"
#include "runtime/render/DrawList.h"
#include "runtime/ui/UiSystem.h"
#include "ui/UiTestSupport.h"

using namespace Runtime;

namespace {

// Fails each ordered comparison, so a check written as "value < 0" lets it through. That is why
// the bad-value tests try it beside plain negatives.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// A canvas on a 540 x 960 screen (half the 1080 x 1920 reference, so one canvas unit is half a pixel), frames
// of exactly 10 ms, and a quiet emitter at the centre: nothing emitted until a test asks, no motion.
struct ParticleStage {
    // The 10 s lifetime outlasts most of the tests, so a falling count there means something other
    // than age removed particles. The fixed seed keeps random draws the same from run to run.
    ParticleStage() {
        stage.loop.GetManualClock().SetStep(std::chrono::milliseconds(10));
        auto& object = GameObject::Create("Sparks", &canvas.GetGameObject());
        system = &object.AddComponent<ParticleSystem>();
        system->SetRateOverTime(0);
        system->SetStartSpeed(0);
        system->SetStartLifetime(10);
        system->SetLooping(false);
        system->SetSeed(1);
        // Both handlers write to counters through this, so a ParticleStage has to stay at the
        // address where it was built while its emitter can still raise events.
        system->OnFirstParticleFinished().Subscribe(*system, [this] { ++firstFinished; });
        system->OnStopped().Subscribe(*system, [this] { ++stopped; });
    }

    // Rounds to whole frames instead of truncating: 0.29 * 100 comes out just under 29 in binary
    // and would lose a frame. Anything under half a frame runs none at all.
    void Seconds(double seconds) { stage.loop.RunFrames(static_cast<int>(std::lround(seconds * 100))); }
    const DrawList& List() const { return UiSystem::Current().GetDrawList(); }
    // Null means the last frame drew nothing for the emitter, which the tests use to prove that an
    // empty system leaves no command behind.
    const DrawCommand* Command() const {
        auto commands = List().CommandsOf("Sparks");
        return commands.empty() ? nullptr : commands.front();
    }

    // Has to come before canvas, whose initialiser calls it: members are initialised in the order
    // they are declared. The constructor body runs after both, so it can already hang the emitter
    // on the canvas.
    UiTest::Stage stage;
    Canvas& canvas = stage.MakeCanvas();
    ParticleSystem* system = nullptr;
    int firstFinished = 0;
    int stopped = 0;
};

}  // namespace

TEST(ParticleSystem, BurstsEmitTheirCountAtTheirTimesAndRepeatTheirCycles) {
    struct Case {
        const char* name;
        std::vector<ParticleBurst> bursts;
        bool looping;
        float duration;
        // (seconds since play, particles alive then)
        std::vector<std::pair<double, int>> expected;
    };
    // With a duration of 0.6 the cycles at 0.2 and 0.5 s fire and those due at 0.8 and 1.1 s do
    // not, which leaves 10. The looping case emits 2 at the start of each 0.5 s round, and since
    // nothing dies within 10 s the counts add up to 2, 4 and 6.
    const std::vector<Case> cases = {
        {"one burst", {{0.5f, 12, 1, 0}}, false, 2, {{0.49, 0}, {0.51, 12}, {1.5, 12}}},
        {"cycles", {{0.2f, 5, 3, 0.1f}}, false, 2, {{0.19, 0}, {0.21, 5}, {0.31, 10}, {0.41, 15}, {1.0, 15}}},
        {"cycles cut by the duration", {{0.2f, 5, 4, 0.3f}}, false, 0.6f, {{0.55, 10}, {1.5, 10}}},
        {"two bursts", {{0, 3, 1, 0}, {0.25f, 4, 1, 0}}, false, 1, {{0.01, 3}, {0.24, 3}, {0.26, 7}}},
        {"looping", {{0, 2, 1, 0}}, true, 0.5f, {{0.01, 2}, {0.49, 2}, {0.51, 4}, {1.01, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleStage s;
        s.system->SetDuration(c.duration);
        s.system->SetLooping(c.looping);
        for (const ParticleBurst& b : c.bursts) s.system->AddBurst(b);
        double at = 0;
        for (auto [time, count] : c.expected) {
            // Expected times count from the start of play while Seconds moves on from the present,
            // so each row has to list its times in rising order.
            s.Seconds(time - at);
            at = time;
            EXPECT_EQ(s.system->ParticleCount(), count) << "at " << time << " s";
        }
    }
}

TEST(ParticleSystem, RateEmitsItsNumberPerSecondSpreadOverTheFrames) {
    ParticleStage s;
    s.system->SetDuration(5);
    s.system->SetRateOverTime(30);
    s.system->SetStartSpeed(100);
    s.Seconds(1);
    EXPECT_NEAR(s.system->ParticleCount(), 30, 1);
    // Born through the frames, not all at their start: the ages are spread over the second.
    std::vector<float> ages;
    for (const auto& p : s.system->Particles()) ages.push_back(p.age);
    // Sorted first, so the check does not depend on the order in which the system stores its
    // particles.
    std::sort(ages.begin(), ages.end());
    // Births at 30 per second are 33.3 ms apart, which is no multiple of the 10 ms frame. If
    // particles were born on frame boundaries the gaps would be 30 or 40 ms, far outside the 0.1
    // ms allowed here.
    for (std::size_t i = 1; i < ages.size(); ++i) EXPECT_NEAR(ages[i] - ages[i - 1], 1.0f / 30, 1e-4f);
    s.Seconds(1);
    EXPECT_NEAR(s.system->ParticleCount(), 60, 1);
}

TEST(ParticleSystem, LifetimeEndsParticlesAndTheFirstToFinishIsHeardOncePerPlay) {
    ParticleStage s;
    s.system->SetDuration(0.2f);
    s.system->SetStartLifetime({0.4f, 0.6f});
    s.system->AddBurst({0, 10, 1, 0});
    // Past the 0.2 s duration but short of the shortest lifetime of 0.4 s: emission has ended
    // while the system still counts as alive. OnStopped waits for the last particle, not for the
    // end of the duration.
    s.Seconds(0.3);
    EXPECT_EQ(s.system->ParticleCount(), 10);
    EXPECT_FALSE(s.system->IsPlaying());  // the duration is over
    EXPECT_TRUE(s.system->IsAlive());
    EXPECT_EQ(s.firstFinished, 0);
    s.Seconds(0.5);
    EXPECT_EQ(s.system->ParticleCount(), 0);
    // Ten particles have ended by now, yet the event has been raised once. The next play raises it
    // again, so the mark is reset per play.
    EXPECT_EQ(s.firstFinished, 1);
    EXPECT_EQ(s.stopped, 1);
    EXPECT_FALSE(s.system->IsAlive());

    s.system->Play();
    s.Seconds(1);
    EXPECT_EQ(s.firstFinished, 2);
    EXPECT_EQ(s.stopped, 2);

    // A play that starts while the last one's particles still live is not finished by theirs.
    s.system->Play();
    s.Seconds(0.3);
    // The ten old particles drew lifetimes of 0.4 to 0.6 s and are 0.3 s old here. The 0.4 s run
    // after the restart takes them past their end, while the new burst has 5 s to live. A count of
    // 3 would therefore mean that an old particle was credited to the new play. The new lifetime
    // has to be set before Play for the new burst to get it.
    s.system->SetStartLifetime(5);
    s.system->Stop();
    s.system->Play();
    s.Seconds(0.4);
    EXPECT_EQ(s.firstFinished, 2);
}

TEST(ParticleSystem, GravityPullsParticlesDownByHalfGTSquared) {
    // Turning the emitter does not turn gravity: it pulls down the canvas, which for an emitter turned a
    // quarter anticlockwise is along its own -x.
    const std::vector<std::pair<float, Vector2>> cases = {{0.0f, Vector2(0, -500)}, {90.0f, Vector2(-500, 0)}};
    for (const auto& [turn, expected] : cases) {
        SCOPED_TRACE(turn);
        ParticleStage s;
        s.system->GetTransform().SetLocalEulerAngles({0, 0, turn});
        s.system->SetGravity({0, -1000});
        s.system->AddBurst({0, 1, 1, 0});
        s.Seconds(1);
        ASSERT_EQ(s.system->ParticleCount(), 1);
        const Vector2 p = s.system->LocalPosition(s.system->Particles()[0]);
        // Half of 1000 over one second squared is 500. The tolerance is tight enough to tell
        // integration methods apart: moving by the velocity at the start or at the end of each 10
        // ms step gives 495 or 505, and both would fail.
        EXPECT_NEAR(p.x, expected.x, 2.5);
        EXPECT_NEAR(p.y, expected.y, 2.5);
    }
}

TEST(ParticleSystem, DampingSlowsParticlesExponentially) {
    ParticleStage s;
    s.system->SetShape(ParticleShape::Cone);
    // With no spread the particle leaves straight up, so the whole speed is in y and x should stay
    // at zero.
    s.system->SetConeAngle(0);
    s.system->SetStartSpeed(300);
    s.system->SetDamping(2);
    s.system->AddBurst({0, 1, 1, 0});
    s.Seconds(1);
    ASSERT_EQ(s.system->ParticleCount(), 1);
    const auto& p = s.system->Particles()[0];
    // The exact value is about 40.6. Multiplying by 0.98 in each of the 100 frames gives about
    // 39.8, which the tolerance of 1 still accepts.
    EXPECT_NEAR(p.velocity.y, 300 * std::exp(-2.0f), 1);
    EXPECT_NEAR(p.velocity.x, 0, 1e-3);
}

TEST(ParticleSystem, ColourAndSizeOverLifeAreDrawnAtMidLife) {
    ParticleStage s;
    s.system->SetStartLifetime(1);
    s.system->SetStartSize(40);
    s.system->SetStartColor(Color(1, 1, 1, 1));
    s.system->SetColorOverLifetime(ParticleGradient({{0, Color(1, 0, 0, 1)}, {1, Color(0, 0, 1, 0)}}));
    s.system->SetSizeOverLifetime(ParticleCurve({{0, 1}, {0.5f, 0.5f}, {1, 0}}));
    s.system->AddBurst({0, 1, 1, 0});
    // Half of the 1 s lifetime, where the gradient gives (0.5, 0, 0.5, 0.5) and the size curve
    // 0.5. The white start colour leaves the gradient's own colour to be drawn.
    s.Seconds(0.5);
    const DrawCommand* command = s.Command();
    ASSERT_NE(command, nullptr);
    // Red is in the lowest byte, then green, blue and alpha, so shifts 0, 16 and 24 pick the three
    // channels that change. Green is zero at both ends of the gradient and has to stay so.
    const std::uint32_t rgba = s.List().vertices[s.List().indices[command->firstIndex]].color;
    // Red to blue and opaque to clear: half of each, within a step of rounding.
    for (int shift : {0, 16, 24}) EXPECT_NEAR(static_cast<int>((rgba >> shift) & 0xFF), 128, 1) << shift;
    EXPECT_EQ((rgba >> 8) & 0xFF, 0u);
    // 40 canvas units at half size are 20 units, 10 pixels.
    const Rect bounds = s.List().Bounds(*command);
    EXPECT_NEAR(bounds.width, 10, 0.05);
    EXPECT_NEAR(bounds.height, 10, 0.05);
    EXPECT_NEAR(bounds.Center().x, 270, 0.05);
    EXPECT_NEAR(bounds.Center().y, 480, 0.05);
}

TEST(ParticleSystem, TheAttractorPullsParticlesToItsTargetAndAbsorbsThem) {
    ParticleStage s;
    auto& counter = UiTest::Stage::MakeImage(s.canvas.GetGameObject(), "Counter", {300, 700}, {80, 80});
    s.system->GetTransform().SetAnchoredPosition({-300, -600});
    s.system->SetShape(ParticleShape::Circle);
    s.system->SetShapeRadius(50);
    // Kept short so that the play is over by itself, which OnStopped needs in addition to the last
    // particle being gone.
    s.system->SetDuration(0.1f);
    s.system->SetStartSpeed({200, 400});
    s.system->SetAttractor(&counter.GetTransform(), 3000, 30);
    s.system->AddBurst({0, 20, 1, 0});
    s.Seconds(0.2);
    ASSERT_EQ(s.system->ParticleCount(), 20);
    const Vector2 target = Vector2(600, 1300);  // the counter's centre in the emitter's space
    // An average, because the particles start in different directions and a single one may at
    // first move away from the target.
    auto meanDistance = [&] {
        float sum = 0;
        for (const auto& p : s.system->Particles()) sum += Vector2::Distance(s.system->LocalPosition(p), target);
        return sum / static_cast<float>(s.system->ParticleCount());
    };
    const float early = meanDistance();
    s.Seconds(0.3);
    // Guards the mean below, which would divide zero by zero if nothing were left.
    ASSERT_GT(s.system->ParticleCount(), 0);
    EXPECT_LT(meanDistance(), early - 200);
    // All absorbed well before their 10 s lifetime.
    EXPECT_TRUE(s.stage.loop.RunUntil([&] { return s.system->ParticleCount() == 0; }, 300));
    // Being absorbed counts as finishing: both events arrive although no particle has reached the
    // end of its lifetime.
    EXPECT_EQ(s.firstFinished, 1);
    EXPECT_EQ(s.stopped, 1);
}

TEST(ParticleSystem, ADestroyedAttractorIsReportedAndItsParticlesFlyOn) {
    ParticleStage s;
    RuntimeTest::LogCapture log;
    auto& counter = UiTest::Stage::MakeImage(s.canvas.GetGameObject(), "Counter", {0, 800}, {80, 80});
    s.system->SetAttractor(&counter.GetTransform(), 2000, 10);
    s.system->AddBurst({0, 5, 1, 0});
    s.Seconds(0.1);
    Destroy(counter.GetGameObject());
    s.Seconds(0.5);
    EXPECT_EQ(s.system->ParticleCount(), 5);
    // Fifty frames have run since the target was destroyed, so a single message shows that the
    // loss is reported once and not on each frame.
    EXPECT_EQ(log.Count("'Sparks'"), 1) << log.Dump();
    EXPECT_TRUE(log.AnyErrorContains("attractor"));
    EXPECT_EQ(s.system->Attractor(), nullptr);
}

TEST(ParticleSystem, WorldParticlesStayWhereTheyWereBornWhenTheEmitterMoves) {
    for (ParticleSpace space : {ParticleSpace::Local, ParticleSpace::World}) {
        SCOPED_TRACE(space == ParticleSpace::World ? "world" : "local");
        ParticleStage s;
        s.system->SetSimulationSpace(space);
        s.system->AddBurst({0, 1, 1, 0});
        s.Seconds(0.1);
        const Rect before = s.List().Bounds(*s.Command());
        // 200 canvas units right and a quarter turn: 100 pixels.
        s.system->GetTransform().SetAnchoredPosition({200, 0});
        // The particle sits on the emitter's origin with no speed, so the turn must not shift it
        // in either space. A square turned by a quarter also has the same bounds, so a change of
        // width would be a real change of size.
        s.system->GetTransform().SetLocalEulerAngles({0, 0, 90});
        s.Seconds(0.1);
        const Rect after = s.List().Bounds(*s.Command());
        const float moved = space == ParticleSpace::World ? 0.0f : 100.0f;
        EXPECT_NEAR(after.Center().x - before.Center().x, moved, 1e-2);
        EXPECT_NEAR(after.Center().y, before.Center().y, 1e-2);
        // The sprite keeps its size either way.
        EXPECT_NEAR(after.width, before.width, 1e-2);
    }
}

TEST(ParticleSystem, SwitchingSpacesKeepsTheLiveParticlesInPlace) {
    ParticleStage s;
    s.system->GetTransform().SetAnchoredPosition({100, 50});
    s.system->GetTransform().SetLocalScale({2, 2, 1});
    s.system->SetStartSpeed(40);
    s.system->AddBurst({0, 4, 1, 0});
    s.Seconds(0.2);
    std::vector<Vector2> local;
    for (const auto& p : s.system->Particles()) local.push_back(s.system->LocalPosition(p));
    // Stored positions are converted here, while LocalPosition must go on giving the same answer.
    // With the emitter at x = 100 and scale 2, a local x of 8 is stored as 116. The comparison
    // goes by index, so the switch must also keep the particles in order.
    s.system->SetSimulationSpace(ParticleSpace::World);
    for (std::size_t i = 0; i < local.size(); ++i) {
        EXPECT_NEAR(s.system->LocalPosition(s.system->Particles()[i]).x, local[i].x, 1e-3);
        EXPECT_NEAR(s.system->LocalPosition(s.system->Particles()[i]).y, local[i].y, 1e-3);
    }
    // Now in canvas units, around the emitter's place on the canvas.
    EXPECT_NEAR(s.system->Particles()[0].position.x, 100 + 2 * local[0].x, 1e-3);
}

TEST(ParticleSystem, StopLetsTheParticlesFinishAndStopAndClearRemovesThem) {
    ParticleStage s;
    s.system->SetLooping(true);
    s.system->SetDuration(1);
    s.system->SetStartLifetime(0.5f);
    s.system->SetRateOverTime(40);
    s.Seconds(1);
    const int live = s.system->ParticleCount();
    // At 40 per second and 0.5 s of life about 20 are alive at a time, so 15 leaves room for
    // rounding.
    ASSERT_GT(live, 15);
    s.system->Stop();
    EXPECT_FALSE(s.system->IsPlaying());
    EXPECT_TRUE(s.system->IsAlive());
    int last = live;
    // Sixty frames are 0.6 s, longer than any particle can still live. A count that never rises
    // shows that emission stopped at once.
    for (int f = 0; f < 60; ++f) {
        s.stage.loop.RunFrame();
        EXPECT_LE(s.system->ParticleCount(), last);
        last = s.system->ParticleCount();
    }
    EXPECT_EQ(last, 0);
    EXPECT_EQ(s.stopped, 1);
    EXPECT_FALSE(s.system->IsAlive());

    s.system->Play();
    s.Seconds(0.5);
    ASSERT_GT(s.system->ParticleCount(), 0);
    s.system->Stop(ParticleStopBehavior::StopEmittingAndClear);
    // The count falls to zero within the call. The event and the draw list are checked after one
    // more frame.
    EXPECT_EQ(s.system->ParticleCount(), 0);
    s.Seconds(0.01);
    EXPECT_EQ(s.stopped, 2);
    EXPECT_EQ(s.Command(), nullptr);
    // Stopping what is not alive is heard nowhere.
    s.system->Stop();
    s.Seconds(0.1);
    EXPECT_EQ(s.stopped, 2);
}

TEST(ParticleSystem, PauseFreezesEverythingUntilPlay) {
    ParticleStage s;
    s.system->SetStartSpeed(100);
    s.system->SetRateOverTime(20);
    s.system->SetDuration(5);
    s.Seconds(0.5);
    s.system->Pause();
    EXPECT_TRUE(s.system->IsPaused());
    // A copy, since a reference into the system would follow the particles and make the comparison
    // below pass whatever happened.
    const auto frozen = s.system->Particles();
    s.Seconds(0.5);
    ASSERT_EQ(s.system->Particles().size(), frozen.size());
    EXPECT_EQ(s.system->Particles().back().position, frozen.back().position);
    EXPECT_NEAR(s.system->PlayTime(), 0.5f, 1e-4);
    // After a pause this resumes and does not restart: the play time goes on from 0.5 to 1.0 s,
    // and the paused half second is not counted.
    s.system->Play();
    s.Seconds(0.5);
    EXPECT_NEAR(s.system->PlayTime(), 1.0f, 1e-4);
    EXPECT_GT(s.system->ParticleCount(), static_cast<int>(frozen.size()));
}

TEST(ParticleSystem, ScaledTimeStopsWithTheGameUnlessUnscaled) {
    for (bool unscaled : {false, true}) {
        ParticleStage s;
        s.system->SetUseUnscaledTime(unscaled);
        s.system->SetDuration(5);
        s.system->SetRateOverTime(10);
        s.stage.loop.GetTime().SetTimeScale(0);
        s.Seconds(1);
        // At a time scale of 0 the scaled emitter gets no time and emits nothing, while the
        // unscaled one has had a full second at 10 per second.
        EXPECT_EQ(s.system->ParticleCount() > 0, unscaled);
    }
}

TEST(ParticleSystem, TheMeshIsOneQuadPerLiveParticleAndIsNotRebuiltWhenNoneLives) {
    ParticleStage s;
    s.system->SetStartLifetime(0.3f);
    s.system->SetDuration(0.1f);
    s.system->SetShape(ParticleShape::Rectangle);
    s.system->SetStartRotation({0, 360});
    s.system->SetStartSize(16);
    s.system->AddBurst({0, 7, 1, 0});
    s.Seconds(0.1);
    const DrawCommand* command = s.Command();
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->kind, "ParticleSystem");
    // Two triangles of three indices for each particle.
    EXPECT_EQ(command->indexCount, 7u * 6);
    const auto& list = s.List();
    // Each quad is a square of 8 pixels a side, turned by its own angle.
    for (std::uint32_t q = 0; q < 7; ++q) {
        const auto& a = list.vertices[list.indices[command->firstIndex + q * 6]];
        const auto& b = list.vertices[list.indices[command->firstIndex + q * 6 + 1]];
        const auto& c = list.vertices[list.indices[command->firstIndex + q * 6 + 2]];
        // The angles are random, so lengths are compared and not coordinates. The first three
        // indices of a quad run along one side and then to the opposite corner: 16 canvas units
        // are 8 pixels, and the diagonal is about 11.3.
        EXPECT_NEAR(std::hypot(b.x - a.x, b.y - a.y), 8, 1e-3);
        EXPECT_NEAR(std::hypot(c.x - a.x, c.y - a.y), 8 * std::sqrt(2.0f), 1e-3);
    }
    EXPECT_GE(UiSystem::Current().LastStats().meshRebuilds, 1);
    s.Seconds(0.5);
    EXPECT_EQ(s.system->ParticleCount(), 0);
    EXPECT_EQ(s.Command(), nullptr);
    // An idle emitter must cost nothing, so the count of rebuilt meshes has to be zero in each of
    // these frames and not just in one.
    for (int f = 0; f < 5; ++f) {
        s.stage.loop.RunFrame();
        EXPECT_EQ(UiSystem::Current().LastStats().meshRebuilds, 0);
    }
}

TEST(ParticleSystem, ASeedRepeatsThePlayAndTheMaximumCapsTheCount) {
    auto play = [](std::uint64_t seed) {
        ParticleStage s;
        s.system->SetSeed(seed);
        s.system->SetShape(ParticleShape::Cone);
        s.system->SetShapeRadius(30);
        s.system->SetStartSpeed({50, 250});
        s.system->SetStartSize({5, 25});
        s.system->SetStartColor({Color(1, 0, 0), Color(0, 0, 1)});
        s.system->AddBurst({0, 8, 1, 0});
        s.Seconds(0.3);
        std::vector<ParticleSystem::Particle> first = s.system->Particles();
        // Clearing matters: the particles live 10 s, so the first eight would otherwise still be
        // there and the second play would show sixteen.
        s.system->Stop(ParticleStopBehavior::StopEmittingAndClear);
        s.Seconds(0.01);
        // The seed is not set again, so equal particles prove that Play itself takes the random
        // sequence back to its start.
        s.system->Play();
        s.Seconds(0.3);
        EXPECT_EQ(s.system->Particles().size(), first.size());
        for (std::size_t i = 0; i < first.size(); ++i) {
            EXPECT_EQ(s.system->Particles()[i].position, first[i].position);
            EXPECT_EQ(s.system->Particles()[i].size, first[i].size);
        }
        return first;
    };
    // Two separate stages with one seed must agree, which shows that the sequence does not depend
    // on anything outside the emitter. The third stage shows that the seed has an effect.
    const auto a = play(42), b = play(42), c = play(43);
    ASSERT_EQ(a.size(), 8u);
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].position, b[i].position);
    EXPECT_NE(a[0].position, c[0].position);
    // A cone straight up: every particle heads within 25 degrees of up.
    for (const auto& p : a) EXPECT_GT(p.velocity.y, p.velocity.Magnitude() * std::cos(26 * 3.14159f / 180));

    ParticleStage capped;
    capped.system->SetMaxParticles(20);
    capped.system->AddBurst({0, 50, 1, 0});
    capped.Seconds(0.1);
    EXPECT_EQ(capped.system->ParticleCount(), 20);
}

TEST(ParticleSystem, BadValuesAreReportedWithTheObjectAndChangeNothing) {
    ParticleStage s;
    RuntimeTest::LogCapture log;
    // Each entry spoils one argument and keeps the rest valid. The attractor entry borrows the
    // canvas as a real target, so the strength is the one thing to object to.
    const std::vector<std::pair<const char*, std::function<void(ParticleSystem&)>>> bad = {
        {"NaN rate", [](ParticleSystem& p) { p.SetRateOverTime(NaN); }},
        {"negative rate", [](ParticleSystem& p) { p.SetRateOverTime(-5); }},
        {"zero lifetime", [](ParticleSystem& p) { p.SetStartLifetime(0); }},
        {"negative lifetime range", [](ParticleSystem& p) { p.SetStartLifetime({-1, 2}); }},
        {"NaN speed", [](ParticleSystem& p) { p.SetStartSpeed({1, NaN}); }},
        {"negative size", [](ParticleSystem& p) { p.SetStartSize(-3); }},
        {"negative count", [](ParticleSystem& p) { p.AddBurst({0, -4, 1, 0}); }},
        {"no cycles", [](ParticleSystem& p) { p.AddBurst({0, 4, 0, 0}); }},
        {"NaN burst time", [](ParticleSystem& p) { p.AddBurst({NaN, 4, 1, 0}); }},
        {"negative emit", [](ParticleSystem& p) { p.Emit(-1); }},
        {"negative maximum", [](ParticleSystem& p) { p.SetMaxParticles(-1); }},
        {"zero duration", [](ParticleSystem& p) { p.SetDuration(0); }},
        {"NaN gravity", [](ParticleSystem& p) { p.SetGravity({NaN, 0}); }},
        {"negative damping", [](ParticleSystem& p) { p.SetDamping(-1); }},
        {"cone angle", [](ParticleSystem& p) { p.SetConeAngle(200); }},
        {"NaN attractor strength", [&](ParticleSystem& p) { p.SetAttractor(&s.canvas.GetTransform(), NaN); }},
        {"NaN step", [](ParticleSystem& p) { p.Simulate(NaN); }},
    };
    for (const auto& [name, apply] : bad) {
        // Cleared for each entry, so exactly one error has to come from this call and a silent
        // setter cannot hide behind an earlier message.
        log.Clear();
        apply(*s.system);
        EXPECT_EQ(log.ErrorCount(), 1) << name;
        EXPECT_TRUE(log.AnyErrorContains("'Sparks'")) << name;
    }
    // The rate and lifetime are those the stage set, and 1000 is the system's own default, so a
    // rejected value leaves the former one and is not clamped.
    EXPECT_EQ(s.system->RateOverTime(), 0);
    EXPECT_EQ(s.system->StartLifetime().min, 10);
    EXPECT_TRUE(s.system->Bursts().empty());
    EXPECT_EQ(s.system->MaxParticles(), 1000);
    EXPECT_EQ(s.system->Attractor(), nullptr);
    // Keys that are not numbers are dropped, and the rest still serve.
    log.Clear();
    // Unlike the setters above, this one keeps what it can. Two keys are bad, one in its time and
    // one in its value, yet they give a single error. The key left over holds for the whole life,
    // hence 2 at 0.7.
    s.system->SetSizeOverLifetime(ParticleCurve({{0, 2}, {NaN, 1}, {1, NaN}}));
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_EQ(s.system->SizeOverLifetime().Keys().size(), 1u);
    EXPECT_EQ(s.system->SizeOverLifetime().Evaluate(0.7f), 2);

    // No room at all is a setting, not a fault: nothing is emitted and nothing is said.
    log.Clear();
    s.system->SetMaxParticles(0);
    s.system->AddBurst({0, 10, 1, 0});
    s.system->Emit(5);
    s.Seconds(0.5);
    EXPECT_EQ(s.system->ParticleCount(), 0);
    EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

TEST(ParticleSystem, AStallOrAHugeRateFillsToTheMaximumAndNoFurther) {
    ParticleStage s;
    s.system->SetLooping(true);
    s.system->SetDuration(0.05f);
    // An hour at this rate asks for 3.6e15 particles, more than a 32-bit int can hold, and the
    // burst adds a million with its 1000 cycles at interval 0. The test can finish only if the
    // work is bounded by the maximum and not by the number asked for.
    s.system->SetRateOverTime(1e12f);
    s.system->AddBurst({0, 1000, 1000, 0});
    s.system->SetMaxParticles(300);
    s.stage.loop.GetManualClock().SetNextFrameDelta(std::chrono::seconds(3600));
    s.stage.loop.RunFrame();
    EXPECT_EQ(s.system->ParticleCount(), 300);
    s.Seconds(0.1);
    EXPECT_EQ(s.system->ParticleCount(), 300);
    // The play time wraps with each loop, so even after the stall it stays below the duration.
    EXPECT_LT(s.system->PlayTime(), 0.05f);
}

TEST(ParticleCurves, KeysInterpolateAndHoldBeyondTheirEnds) {
    // The keys are given out of order and have to be sorted by time: the curve then holds 1 up to
    // 0.25, falls to 0 at 0.75 and passes 0.5 halfway. A curve without keys gives 1, which leaves
    // a size unchanged.
    const ParticleCurve curve({{0.75f, 0}, {0.25f, 1}});
    EXPECT_EQ(curve.Evaluate(0), 1);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.5f);
    EXPECT_EQ(curve.Evaluate(1), 0);
    EXPECT_EQ(ParticleCurve().Evaluate(0.3f), 1);
    // Two keys at the same time make a hard step: the colour rises toward white until 0.5 and is
    // red from there on. Their gap is zero, so interpolating between them would divide by zero.
    const ParticleGradient gradient({{0, Color(0, 0, 0, 0)}, {0.5f, Color(1, 1, 1, 1)}, {0.5f, Color(1, 0, 0, 1)}});
    EXPECT_EQ(gradient.Evaluate(0.25f), Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(gradient.Evaluate(0.9f), Color(1, 0, 0, 1));
}
