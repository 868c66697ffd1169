#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "foundation/core/IDebug.h"
#include "foundation/core/PrefsManager.h"
#include "foundation/core/ProcessState.h"
#include "rules/conditions/IConditionSystem.h"
#include "rules/data/GameData.h"
#include "rules/data/TriggerData.h"
#include "rules/objectives/EngineObjectiveStorage.h"
#include "rules/objectives/ObjectiveSystem.h"
#include "rules/values/ValueFetcher.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"

// Notifications through the objective system with 200 trigger rows on 20 event names. Each name has
// one unlimited row that every event advances and nine limited rows behind a condition that fails,
// so an event of a listened-for name walks ten objectives, advances one and queues the save of the
// 180 limited objectives; the other case posts names nobody listens for.

namespace {
using namespace Tarnwick;

// Fixture and Notify both number their names from 0 to k_names - 1, which is what makes the
// "Event" names match.
constexpr int k_names = 20;
constexpr int k_rowsPerName = 10;
// A multiple of k_names, so each name gets the same share: 10,000 / 20 = 500 events per iteration.
constexpr int k_notifications = 10'000;

class QuietDebug final : public IDebug {
public:
    void Log(std::string_view) override {}
    void Log(std::string_view, std::string_view) override {}
    void LogWarning(std::string_view) override {}
    void LogWarning(std::string_view, std::string_view) override {}
    void LogError(std::string_view) override {}
    void LogError(std::string_view, std::string_view) override {}
    void LogException(const std::exception&) override {}
    void LogException(const std::exception&, std::string_view) override {}
};

// Named conditions by a fixed answer: the condition library is not what is measured here.
class FixedConditions final : public IConditionSystem {
public:
    // "closed" is the condition Fixture gives the limited rows, so the two strings must stay equal
    // or those rows would start to advance.
    bool Evaluate(std::string_view name, const Context&) override { return name != "closed"; }
    bool Evaluate(std::span<const std::string>, const Context&, bool) override { return true; }
    bool Evaluate(const ConditionData&, const Context&) override { return true; }
    bool Evaluate(std::span<const ConditionData>, const Context&, bool) override { return true; }
};

// The callbacks do nothing and the awaitable one returns a finished task, so no action work is
// added to the timing.
class NullProvider final : public IObjectiveProvider {
public:
    std::string_view id() const override { return "EventActions"; }
    void ObjectiveComplete(const std::shared_ptr<ObjectiveInstance>&, const ContextPtr&) override {}
    Runtime::Task<> AwaitableObjectiveComplete(std::shared_ptr<ObjectiveInstance>, ContextPtr) override {
        return Runtime::CompletedTask();
    }
    void ObjectiveProgress(const std::shared_ptr<ObjectiveInstance>&, std::int32_t, const ContextPtr&) override {}
};

// Serves a map that is already filled, so LoadAsync has nothing to wait for. ConfigurationType
// must name TriggerData, the type Fixture later asks GameData for.
class TriggerRows final : public Dovrekant::Application::Configuration::Providers::IConfigurationProvider {
public:
    explicit TriggerRows(std::shared_ptr<DataDefinitionMap> rows) : _rows(std::move(rows)) {}
    std::type_index ConfigurationType() const override { return typeid(TriggerData); }
    bool Cacheable() const override { return false; }
    std::shared_ptr<const DataDefinitionMap> GetConfiguration() override { return _rows; }
    Runtime::Task<> LoadAsync() override { return Runtime::CompletedTask(); }

private:
    std::shared_ptr<DataDefinitionMap> _rows;
};

// Members are destroyed in reverse order, so the frame loop, declared first, outlives the game
// data and the objective system.
struct Fixture {
    Runtime::FrameLoop loop;
    std::shared_ptr<Runtime::IKeyValueStore> previousStore;
    std::shared_ptr<GameData> gameData;
    std::shared_ptr<ObjectiveSystem> system;
    std::shared_ptr<NullProvider> provider = std::make_shared<NullProvider>();

    Fixture() {
        Tarnwick::ProcessState::ResetForTests();
        // SetShared hands back the store it replaces. It is kept for the destructor, and until
        // then saves go to memory rather than to the real store.
        previousStore = Runtime::KeyValueStore::SetShared(std::make_shared<Runtime::MemoryKeyValueStore>());
        auto debug = std::make_shared<QuietDebug>();

        auto rows = std::make_shared<DataDefinitionMap>();
        for (int n = 0; n < k_names; ++n) {
            for (int r = 0; r < k_rowsPerName; ++r) {
                auto row = std::make_shared<TriggerData>();
                row->name = "trigger" + std::to_string(n) + "_" + std::to_string(r);
                row->eventName = "Event" + std::to_string(n);
                row->valueKey = "amount";
                if (r == 0) {
                    // High enough that the row keeps advancing without completing: at 500 events
                    // of amount 1 per iteration it would take 4,000,000 iterations to reach. It
                    // also still fits a signed 32-bit integer.
                    row->targetValue = 2'000'000'000;
                } else {
                    row->targetValue = 5;
                    row->limit = 3;
                    row->condition = "closed";
                }
                rows->insert_or_assign(row->name, std::shared_ptr<const DataDefinition>(row));
            }
        }
        gameData = std::make_shared<GameData>(debug);
        auto load = gameData->Load({std::make_shared<TriggerRows>(rows)});
        // The loop has to be pumped for the load to finish. The result is read only if RunUntil
        // reports completion.
        if (!loop.RunUntil([&] { return load.IsCompleted(); }, 1000) || !load.Result().Succeeded())
            throw std::runtime_error("the trigger rows did not load");

        system = std::make_shared<ObjectiveSystem>(gameData, std::make_shared<FixedConditions>(), debug,
                                                   std::make_shared<ValueFetcher>(),
                                                   std::make_shared<EngineObjectiveStorage>());
        // The provider is registered before the objectives that are registered against it.
        system->RegisterProvider(provider, {});
        for (const auto& row : gameData->GetAllOfType<TriggerData>()) system->RegisterObjective(*provider, *row, "row");
    }
    ~Fixture() {
        // Process state is reset while the in-memory store is still the shared one, and only then
        // is the previous store put back.
        Tarnwick::ProcessState::ResetForTests();
        Runtime::KeyValueStore::SetShared(previousStore);
    }
};

// The prefix picks the case: "Event" yields Event0 to Event19, which have rows, while "Unheard"
// yields names without any. Names and contexts are built up front, so making them isn't timed.
void Notify(benchmark::State& state, const char* prefix) {
    Fixture fixture;
    std::vector<std::string> names;
    std::vector<ContextPtr> contexts;
    for (int n = 0; n < k_names; ++n) {
        names.push_back(prefix + std::to_string(n));
        contexts.push_back(MakeContext({{"amount", 1}}));
    }
    for (auto _ : state) {
        for (int i = 0; i < k_notifications; ++i) fixture.system->DataEvent(names[i % k_names], contexts[i % k_names]);
        // The frame writes the queued save once, as the game does; not part of the per-event cost.
        state.PauseTiming();
        // Run once per iteration so that a queued save doesn't carry over into the next batch.
        fixture.loop.RunFrame();
        state.ResumeTiming();
    }
    // The rate counter is inverted, so it shows seconds per notification: an iteration of 5 ms
    // gives 5 ms / 10,000 = 500 ns.
    state.counters["per_notification"] =
        benchmark::Counter(static_cast<double>(k_notifications), benchmark::Counter::kIsIterationInvariantRate |
                                                                     benchmark::Counter::kInvert);
}

void BM_NotificationNobodyListensFor(benchmark::State& state) { Notify(state, "Unheard"); }
void BM_NotificationAdvancingOneRow(benchmark::State& state) { Notify(state, "Event"); }

}  // namespace

BENCHMARK(BM_NotificationNobodyListensFor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NotificationAdvancingOneRow)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
