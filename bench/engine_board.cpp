// Whole games through the board: four players that bid 3 and play their first legal card, an event
// handler that does nothing but count, one core. Beside it the same games without the board: hands as
// bit masks, no events, no players; the yardstick for what the board's machinery costs.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <bit>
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

// Keeps no state between calls, so the same four players can sit at every board of a run. It picks
// from the cards it is handed without checking them against the trick.
class FirstLegalCardPlayer final : public ISpadesPlayer {
public:
    FirstLegalCardPlayer(std::int32_t seat, std::int32_t team) : _seat(seat), _team(team) {}
    std::int32_t seat() const override { return _seat; }
    std::int32_t team() const override { return _team; }
    Runtime::Task<std::int32_t> Bid(const std::vector<Card>&, std::int32_t minimum, std::int32_t maximum,
                                    ContextPtr) override {
        // The bid is 3 wherever the range allows it: a minimum of 4 gives 4, a maximum of 2 gives
        // 2. The minimum must not exceed the maximum.
        return Runtime::FromResult(std::clamp<std::int32_t>(3, minimum, maximum));
    }
    Runtime::Task<Card> PlayCard(const std::vector<Card>& hand, const std::vector<Card>&, std::int32_t, std::int32_t,
                                 ContextPtr) override {
        // The hand must hold at least one card; front() of an empty vector is undefined.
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

// Installs process-wide services, times whole games and takes the services down again. The library
// may call this several times while it settles on an iteration count, so each call has to set up
// and clean up for itself.
void CompleteGames(benchmark::State& state) {
    auto container = std::make_shared<ServiceLocatorContainer>();
    GameSystems::SetContainer(container);
    // The earlier store is kept so that it can be put back at the end; the games then touch memory
    // only.
    auto previousStore = Runtime::KeyValueStore::SetShared(std::make_shared<Runtime::MemoryKeyValueStore>());
    container->AddService<IDebug>(std::make_shared<DebugEngine>());
    container->AddService<IStatistics>(std::make_shared<BenchSupport::NoStatistics>());
    container->AddService<IOfflineLeague>(std::make_shared<NoOfflineLeague>());
    auto dailyGoals = std::make_shared<DailyGoalsAnalyticsStrategy>();
    dailyGoals->Initialize().Result();
    container->AddService(dailyGoals);

    const SpadesGameBoardConfig rules(500, 100, 0, -100, 10, -100, true, -200, -1);
    std::vector<SpadesGameBoard::PlayerPtr> players;
    // Partners sit opposite each other: seats 0 and 2 are team 0, seats 1 and 3 team 1.
    for (std::int32_t seat = 0; seat < 4; ++seat) players.push_back(std::make_shared<FirstLegalCardPlayer>(seat, seat % 2));
    auto handler = std::make_shared<CountingHandler>();

    std::uint64_t seed = 1;
    std::int64_t games = 0;
    std::int64_t rounds = 0;
    for (auto _ : state) {
        // Every game gets a new seed, counted from 1, so a run repeats the same series of decks.
        // Building the board and the deck is inside the timed loop and counts towards a game's
        // cost.
        SpadesGameBoard board(players, rules, std::make_shared<Deck>(seed++, 1, true));
        auto game = board.Begin(handler, {});
        // Nothing here would resume a suspended game. Players and handler answer with finished
        // tasks, so Begin is expected to return a finished game; otherwise the loop must be left
        // after SkipWithError.
        if (!game.IsCompletedSuccessfully()) {
            state.SkipWithError("a game did not finish");
            break;
        }
        benchmark::DoNotOptimize(game.Result());
        rounds += board.GetCurrentRound();
        ++games;
    }
    state.counters["games/s"] = benchmark::Counter(static_cast<double>(games), benchmark::Counter::kIsRate);
    state.counters["events/s"] = benchmark::Counter(static_cast<double>(handler->events), benchmark::Counter::kIsRate);
    // No game is counted when the very first one fails, hence the guard against dividing by zero.
    state.counters["events/game"] = games > 0 ? static_cast<double>(handler->events) / static_cast<double>(games) : 0.0;
    state.counters["rounds/game"] = games > 0 ? static_cast<double>(rounds) / static_cast<double>(games) : 0.0;
    // The whole process's high-water mark, the benchmark library included.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in KiB, so 51200 becomes 50 MiB.
    state.counters["peakRSS_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;

    // Disposed of while the container and the store it was initialised under are still installed.
    dailyGoals->Dispose();
    Runtime::KeyValueStore::SetShared(previousStore);
    GameSystems::SetContainer(nullptr);
}
BENCHMARK(CompleteGames)->Unit(benchmark::kMicrosecond);

// The bench's rules without the board: cards 0 to 51 are suit by suit (clubs, diamonds, hearts,
// spades) and rank by rank within a suit, a hand is a bit mask, and "the first legal card" is the
// lowest legal bit. Four seats in two teams (seat % 2), each bidding 3; target 500, floor -200, 10 a
// bid trick and -10 a trick short, 1 an overtrick, 10 bags cost 100, spades broken before they lead.
class BareGame {
public:
    // The multiplier is odd, so different seeds give different states. Adding 1 makes seed 0 start
    // at 1, since xorshift never leaves an all-zero state.
    explicit BareGame(std::uint64_t seed) : _state(seed * 0x9E3779B97F4A7C15ull + 1) {}

    // Plays one game to its end and returns its number of rounds.
    std::int32_t Play() {
        std::array<std::int32_t, 2> score{0, 0};
        std::array<std::int32_t, 2> bags{0, 0};
        std::int32_t dealer = static_cast<std::int32_t>(Next() % 4);
        std::int32_t rounds = 0;
        for (;;) {
            ++rounds;
            std::array<std::uint64_t, 4> hands = Deal(dealer);
            std::array<std::int32_t, 4> tricks{0, 0, 0, 0};
            std::int32_t lead = (dealer + 1) % 4;
            bool broken = false;
            for (std::int32_t trick = 0; trick < 13; ++trick) {
                std::int32_t winner = lead;
                std::int32_t best = -1;
                std::uint64_t ledSuit = 0;
                for (std::int32_t p = 0; p < 4; ++p) {
                    const std::int32_t seat = (lead + p) % 4;
                    const std::uint64_t hand = hands[static_cast<std::size_t>(seat)];
                    // A leader may not open with a spade until spades are broken; the others must
                    // follow the led suit.
                    std::uint64_t legal = p == 0 ? (broken ? hand : hand & ~SpadeMask) : hand & ledSuit;
                    // Nothing fits when a leader holds only spades or a follower is void in the
                    // led suit; then the whole hand is legal. A hand still has 13 - trick cards
                    // here, so the mask is never zero.
                    if (legal == 0) legal = hand;
                    const std::int32_t card = std::countr_zero(legal);
                    hands[static_cast<std::size_t>(seat)] = hand & ~(1ull << card);
                    const bool spade = card >= 39;
                    if (spade) broken = true;
                    if (p == 0) {
                        ledSuit = SuitMask(card / 13);
                        best = card;
                    } else if ((card / 13 == best / 13 && card > best) || (spade && best < 39)) {
                        // Reached by a higher card of the best card's suit, or by the first spade
                        // on a plain suit. Against 20, card 25 wins (both suit 1), 12 does not
                        // (suit 0), and 39 trumps; after that only a higher spade wins.
                        best = card;
                        winner = seat;
                    }
                }
                ++tricks[static_cast<std::size_t>(winner)];
                lead = winner;
            }
            for (std::size_t team = 0; team < 2; ++team) {
                const std::int32_t taken = tricks[team] + tricks[team + 2];
                constexpr std::int32_t bid = 6;
                std::int32_t points = 0;
                if (taken < bid) {
                    // Any shortfall costs the full 60, whether 5 tricks were taken or 2.
                    points = bid * -10;
                } else {
                    points = bid * 10 + taken - bid;
                    bags[team] += taken - bid;
                    // Bags carry over between rounds. With 8 bags, 9 tricks score 63 and bring the
                    // bags to 11; the penalty leaves 1 bag and -37 points.
                    while (bags[team] >= 10) {
                        bags[team] -= 10;
                        points -= 100;
                    }
                }
                score[team] += points;
            }
            dealer = (dealer + 1) % 4;
            const bool done0 = score[0] >= 500 || score[0] <= -200;
            const bool done1 = score[1] >= 500 || score[1] <= -200;
            // A tie with both teams past a limit, such as 510 to 510, plays another round; 510 to
            // 480 ends the game.
            if ((done0 || done1) && !(done0 && done1 && score[0] == score[1])) return rounds;
        }
    }

private:
    // Bits 39 to 51, the same as SuitMask(3).
    static constexpr std::uint64_t SpadeMask = ((1ull << 13) - 1) << 39;
    static constexpr std::uint64_t SuitMask(std::int32_t suit) { return ((1ull << 13) - 1) << (13 * suit); }

    std::uint64_t Next() {
        // xorshift64*
        _state ^= _state >> 12;
        _state ^= _state << 25;
        _state ^= _state >> 27;
        // The product scrambles only the returned value; the state itself stays unmultiplied.
        return _state * 0x2545F4914F6CDD1Dull;
    }

    std::array<std::uint64_t, 4> Deal(std::int32_t dealer) {
        // Sorting the deck afresh makes a deal depend on the generator's state and the dealer
        // alone, not on the previous shuffle.
        for (std::uint8_t i = 0; i < 52; ++i) _cards[i] = i;
        // Fisher-Yates: each position swaps with one at or below it, itself included.
        for (std::size_t i = 51; i > 0; --i) std::swap(_cards[i], _cards[Next() % (i + 1)]);
        std::array<std::uint64_t, 4> hands{0, 0, 0, 0};
        // Cards go round one at a time from the seat after the dealer, 13 to each. With dealer 3,
        // the first card goes to seat 0.
        for (std::size_t i = 0; i < 52; ++i)
            hands[static_cast<std::size_t>((dealer + 1 + static_cast<std::int32_t>(i)) % 4)] |= 1ull << _cards[i];
        return hands;
    }

    std::uint64_t _state;
    std::array<std::uint8_t, 52> _cards{};
};

// Needs no services, and building the game is timed here too, as the board is in CompleteGames.
void BareGames(benchmark::State& state) {
    std::uint64_t seed = 1;
    std::int64_t games = 0;
    std::int64_t rounds = 0;
    for (auto _ : state) {
        BareGame game(seed++);
        const std::int32_t played = game.Play();
        benchmark::DoNotOptimize(played);
        rounds += played;
        ++games;
    }
    state.counters["games/s"] = benchmark::Counter(static_cast<double>(games), benchmark::Counter::kIsRate);
    state.counters["rounds/game"] = games > 0 ? static_cast<double>(rounds) / static_cast<double>(games) : 0.0;
}
BENCHMARK(BareGames)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
