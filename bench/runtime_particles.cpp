// Particles at the size of the game's biggest effect: 2,000 live particles stepped and meshed every frame,
// measured headless per frame (the simulation step, the mesh rebuild and the draw list), in the emitter's
// space and in the canvas's, with gravity and colour and size over life; and a forked lightning bolt
// re-jittered every frame.

#include <benchmark/benchmark.h>

#include "runtime/core/FrameLoop.h"
#include "runtime/effects/LightningBolt.h"
#include "runtime/effects/ParticleSystem.h"
#include "runtime/platform/Screen.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasScaler.h"
#include "runtime/ui/UiSystem.h"

namespace {

using namespace Runtime;

struct EffectScene {
    EffectScene() {
        Screen::SetSize(540, 960);
        loop.Scenes().CreateScene("Effects");
        canvas = &GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>();
    }
    ~EffectScene() { Screen::ResetForTests(); }

    FrameLoop loop;
    GameObject* canvas = nullptr;
};

void BM_TwoThousandParticlesPerFrame(benchmark::State& state) {
    EffectScene scene;
    auto& system = GameObject::Create("Sparks", scene.canvas).AddComponent<ParticleSystem>();
    system.SetSimulationSpace(state.range(0) ? ParticleSpace::World : ParticleSpace::Local);
    system.SetSeed(7);
    system.SetMaxParticles(2000);
    system.SetLooping(true);
    system.SetStartLifetime({10000, 20000});  // they live for the whole run
    system.SetRateOverTime(0);
    system.SetShape(ParticleShape::Circle);
    system.SetShapeRadius(200);
    system.SetStartSpeed({20, 80});
    system.SetStartSize({10, 30});
    system.SetStartRotation({0, 360});
    system.SetRotationSpeed({-90, 90});
    system.SetGravity({0, -10});
    system.SetDamping(0.1f);
    system.SetSizeOverLifetime(ParticleCurve({{0, 0.5f}, {0.1f, 1}, {1, 0}}));
    system.SetColorOverLifetime(ParticleGradient({{0, Color(1, 0.9f, 0.4f)}, {1, Color(1, 0.3f, 0, 0)}}));
    system.Emit(2000);
    scene.loop.RunFrames(2);
    for (auto _ : state) scene.loop.RunFrame();
    state.counters["particles"] = system.ParticleCount();
    state.counters["vertices"] = UiSystem::Current().LastStats().vertices;
}
BENCHMARK(BM_TwoThousandParticlesPerFrame)->Arg(0)->Arg(1)->ArgName("world")->Unit(benchmark::kMicrosecond);

// The particle system's own share of that frame: one step and one mesh rebuild, without the draw list.
void BM_TwoThousandParticlesStepAndMesh(benchmark::State& state) {
    EffectScene scene;
    auto& system = GameObject::Create("Sparks", scene.canvas).AddComponent<ParticleSystem>();
    system.SetSeed(7);
    system.SetMaxParticles(2000);
    system.SetStartLifetime({10000, 20000});
    system.SetRateOverTime(0);
    system.SetShape(ParticleShape::Circle);
    system.SetShapeRadius(200);
    system.SetStartSpeed({20, 80});
    system.SetStartRotation({0, 360});
    system.SetGravity({0, -10});
    system.SetDamping(0.1f);
    system.SetSizeOverLifetime(ParticleCurve::Linear(1, 0));
    system.SetColorOverLifetime(ParticleGradient::FadeOut());
    system.Emit(2000);
    scene.loop.RunFrames(1);
    for (auto _ : state) {
        system.Simulate(1.0f / 60);
        benchmark::DoNotOptimize(system.Mesh().VertexCount());
    }
    state.counters["particles"] = system.ParticleCount();
}
BENCHMARK(BM_TwoThousandParticlesStepAndMesh)->Unit(benchmark::kMicrosecond);

void BM_LightningBoltEveryFrame(benchmark::State& state) {
    EffectScene scene;
    auto& bolt = GameObject::Create("Bolt", scene.canvas).AddComponent<LightningBolt>();
    bolt.SetSeed(7);
    bolt.SetEndpoints({-400, -700}, {300, 800});
    bolt.SetGenerations(6);
    bolt.SetForks(4);
    bolt.SetJitterInterval(0.001f);  // a new shape every frame
    scene.loop.RunFrames(2);
    for (auto _ : state) scene.loop.RunFrame();
    state.counters["vertices"] = UiSystem::Current().LastStats().vertices;
}
BENCHMARK(BM_LightningBoltEveryFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
