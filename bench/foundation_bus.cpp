#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/core/Context.h"
#include "foundation/core/DebugEngine.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/core/ProcessState.h"
#include "rules/objectives/DummyObjectiveSystem.h"

namespace {

// One post on the bus reaching 100 observers of its name, with the data event in between.
void BM_PostToHundredObservers(benchmark::State& state) {
    using Tarnwick::NotificationManager;
    Tarnwick::ProcessState::ResetForTests();
    // Outside debug mode the dummy objective system writes nothing, so the bus itself is what is timed.
    auto bus = std::make_shared<NotificationManager>(std::make_shared<Tarnwick::DebugEngine>(),
                                                     std::make_shared<Tarnwick::Dummy::DummyObjectiveSystem>());
    NotificationManager::SetStatic(bus);

    std::vector<std::shared_ptr<int>> owners;
    std::int64_t delivered = 0;
    for (int i = 0; i < 100; ++i) {
        owners.push_back(std::make_shared<int>(i));
        NotificationManager::AddObserver("TrickWon", owners.back(),
                                         [&delivered](const Tarnwick::NotificationPtr&) { ++delivered; });
    }
    auto notification = Tarnwick::Notification::Create("TrickWon", "seat", 2);
    for (auto _ : state) NotificationManager::Post(notification);
    benchmark::DoNotOptimize(delivered);
    state.SetItemsProcessed(delivered);
    Tarnwick::ProcessState::ResetForTests();
}
BENCHMARK(BM_PostToHundredObservers);

// A typed read of an int from a context of ten entries, the commonest read of trigger and action code.
void BM_TryGetAsIntFromTenEntries(benchmark::State& state) {
    auto context = Tarnwick::MakeContext();
    for (int i = 0; i < 10; ++i) context->Set("key" + std::to_string(i), i);
    int value = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(context->TryGetAs("key7", value));
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_TryGetAsIntFromTenEntries);

}  // namespace

BENCHMARK_MAIN();
