// Whole games through the board: four players that bid 3 and play their first legal card, an event
// handler that does nothing but count, one core.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/NoStatistics.h"
#include "engine/board/DailyGoalsAnalyticsStrategy.h"
#include "engine/board/SpadesGameBoard.h"
#include "engine/decks/Deck.h"
#include "foundation/core/DebugEngine.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/core/ServiceLocatorContainer.h"
#include "meta/IOfflineLeague.h"
#include "rules/values/IStatistics.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"

namespace {

using namespace Tarnwick;
using namespace Tarnwick::Spades;

class FirstLegalCardPlayer final : public ISpadesPlayer {
public:
    FirstLegalCardPlayer(std::int32_t seat, std::int32_t team) : _seat(seat), _team(team) {}
    std::int32_t seat() const override { return _seat; }
    std::int32_t team() const override { return _team; }
    Runtime::Task<std::int32_t> Bid(const std::vector<Card>&, std::int32_t minimum, std::int32_t maximum,
                                    ContextPtr) override {
        return Runtime::FromResult(std::clamp<std::int32_t>(3, minimum, maximum));
    }
    Runtime::Task<Card> PlayCard(const std::vector<Card>& hand, const std::vector<Card>&, std::int32_t, std::int32_t,
                                 ContextPtr) override {
        return Runtime::FromResult(hand.front());
    }
    Runtime::Task<bool> PromptBlindRound() override { return Runtime::FromResult(false); }

private:
    std::int32_t _seat;
    std::int32_t _team;
};

class CountingHandler final : public ISpadesGameEventHandler {
public:
    Runtime::Task<> GameEvent(std::string, ContextPtr, Runtime::CancellationToken) override {
        ++events;
        return _done;
    }
    std::int64_t events = 0;

private:
    // Nothing to wait for: one finished task serves every event.
    const Runtime::Task<> _done = Runtime::CompletedTask();
};

void CompleteGames(benchmark::State& state) {
    auto container = std::make_shared<ServiceLocatorContainer>();
    GameSystems::SetContainer(container);
    auto previousStore = Runtime::KeyValueStore::SetShared(std::make_shared<Runtime::MemoryKeyValueStore>());
    container->AddService<IDebug>(std::make_shared<DebugEngine>());
    container->AddService<IStatistics>(std::make_shared<BenchSupport::NoStatistics>());
    container->AddService<IOfflineLeague>(std::make_shared<NoOfflineLeague>());
    auto dailyGoals = std::make_shared<DailyGoalsAnalyticsStrategy>();
    dailyGoals->Initialize().Result();
    container->AddService(dailyGoals);

    const SpadesGameBoardConfig rules(500, 100, 0, -100, 10, -100, true, -200, -1);
    std::vector<SpadesGameBoard::PlayerPtr> players;
    for (std::int32_t seat = 0; seat < 4; ++seat) players.push_back(std::make_shared<FirstLegalCardPlayer>(seat, seat % 2));
    auto handler = std::make_shared<CountingHandler>();

    std::uint64_t seed = 1;
    std::int64_t games = 0;
    for (auto _ : state) {
        SpadesGameBoard board(players, rules, std::make_shared<Deck>(seed++, 1, true));
        auto game = board.Begin(handler, {});
        if (!game.IsCompletedSuccessfully()) {
            state.SkipWithError("a game did not finish");
            break;
        }
        benchmark::DoNotOptimize(game.Result());
        ++games;
    }
    state.counters["games/s"] = benchmark::Counter(static_cast<double>(games), benchmark::Counter::kIsRate);
    state.counters["events/s"] = benchmark::Counter(static_cast<double>(handler->events), benchmark::Counter::kIsRate);
    state.counters["events/game"] = games > 0 ? static_cast<double>(handler->events) / static_cast<double>(games) : 0.0;
    // The whole process's high-water mark, the benchmark library included.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peakRSS_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;

    dailyGoals->Dispose();
    Runtime::KeyValueStore::SetShared(previousStore);
    GameSystems::SetContainer(nullptr);
}
BENCHMARK(CompleteGames)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
