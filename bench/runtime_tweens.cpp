#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "runtime/core/FrameLoop.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/tween/TweenManager.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/tween/Tweens.h"

// Every allocation of the program is counted, so that a benchmark can tell how many it made. GCC takes
// the malloc inside the replaced operator new for a mismatch with the deletes it inlines.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<long long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace Runtime;

// The tween phase alone: 10,000 float tweens through a getter and a setter, looping for ever.
void BM_TweenPhaseFloats(benchmark::State& state) {
    FrameLoop loop;
    loop.Scenes().CreateScene("Bench");
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<float> values(count);
    for (std::size_t i = 0; i < count; ++i) {
        float* v = &values[i];
        Tweens::ToFloat([v] { return *v; }, [v](float x) { *v = x; }, 100, 1 + static_cast<double>(i % 7))
            .SetLoops(-1, LoopType::Yoyo)
            .SetEase(Ease::InOutSine);
    }
    loop.RunFrame();
    Event<>& phase = loop.Hook(FramePhase::Tweens);
    for (auto _ : state) phase.Invoke();
    benchmark::DoNotOptimize(values.data());
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(count));
}
BENCHMARK(BM_TweenPhaseFloats)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Whole frames of 10,000 scene objects whose anchored positions are tweened.
void BM_FramesOfAnchoredPositionTweens(benchmark::State& state) {
    FrameLoop loop;
    loop.Scenes().CreateScene("Bench");
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto& object = GameObject::Create("card");
        Tweens::AnchorPos(object.GetTransform(), {100, 200}, 2).SetLoops(-1, LoopType::Yoyo);
    }
    loop.RunFrame();
    for (auto _ : state) loop.RunFrame();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FramesOfAnchoredPositionTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Starting and killing 10,000 tweens (the pool warmed by the first round); reports allocations per
// tween: the getter/setter pair and the callback of this one fit in their std::function buffers.
void BM_StartAndKillTweens(benchmark::State& state) {
    FrameLoop loop;
    loop.Scenes().CreateScene("Bench");
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<float> values(count);
    std::vector<Tween> tweens;
    tweens.reserve(count);
    auto round = [&] {
        for (std::size_t i = 0; i < count; ++i) {
            float* v = &values[i];
            tweens.push_back(Tweens::ToFloat([v] { return *v; }, [v](float x) { *v = x; }, 1, 0.5)
                                 .SetId(static_cast<std::int64_t>(i))
                                 .OnComplete([v] { *v = 0; }));
        }
        for (Tween& t : tweens) t.Kill();
        tweens.clear();
    };
    round();
    long long made = 0;
    for (auto _ : state) {
        const long long before = allocations.load();
        round();
        made += allocations.load() - before;
    }
    state.counters["allocs/tween"] =
        static_cast<double>(made) / (static_cast<double>(state.iterations()) * static_cast<double>(count));
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(count));
}
BENCHMARK(BM_StartAndKillTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A thousand sequences of three moves each, one frame of the tween phase.
void BM_TweenPhaseSequences(benchmark::State& state) {
    FrameLoop loop;
    loop.Scenes().CreateScene("Bench");
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto& object = GameObject::Create("card");
        RectTransform& t = object.GetTransform();
        Tweens::MakeSequence()
            .Append(Tweens::AnchorPos(t, {100, 0}, 0.5))
            .Append(Tweens::Scale(t, 1.2f, 0.25))
            .Join(Tweens::LocalRotate(t, {0, 0, 180}, 0.25))
            .AppendCallback([] {})
            .SetLoops(-1, LoopType::Yoyo);
    }
    loop.RunFrame();
    Event<>& phase = loop.Hook(FramePhase::Tweens);
    for (auto _ : state) phase.Invoke();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TweenPhaseSequences)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
