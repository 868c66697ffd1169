// How well and how fast the shipped computer profiles play. Not a Google Benchmark: it plays seeded
// games through the real board and prints
//   - the hardest profile's win rate against a team that plays random legal cards, and against the
//     easiest profile, each with a 95% (Wilson) confidence interval; the profiles swap sides every
//     other game so that neither profits from the seating;
//   - the strength table: every profile of the ladder (easiest first) against every other, the
//     stronger one's win rate with its interval, which must lie above one half;
//   - for each profile, over all those games: how often it bids nil (nil bids among all its bids),
//     how often those nils are made, and how it covers a partner's nil (the partner's nil made, the
//     team's contract made); and how many contracts were set;
//   - the latency of the computers' decisions (median, 99.9th percentile and maximum), both as the
//     thread's processor time and as wall time (which includes whatever else the machine runs);
//   - complete four-computer games per second on this core, from the hard-against-easy games played
//     again without timing.
// With --calibrate NAME it prints instead how many tricks a seat of that profile takes by the
// high-card count and spade strength its bid reads, which is what the profiles' bid targets are
// tuned from.
//
// Usage: bench_engine_strength [--games N] [--seed S] [--hard NAME] [--easy NAME] [--resources DIR]
//                              [--ladder NAME,NAME,...] [--calibrate NAME]
// Run it from a Release build, pinned to one core (taskset -c 2 ...).

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench/NoStatistics.h"
#include "content/IFtueService.h"
#include "dailydeal/IDailyDealService.h"
#include "engine/ai/ContextValueFetcher.h"
#include "engine/ai/DataDrivenProcessor.h"
#include "engine/ai/SpadesAIDataContainer.h"
#include "engine/board/DailyGoalsAnalyticsStrategy.h"
#include "engine/board/SpadesGameBoard.h"
#include "engine/decks/Deck.h"
#include "engine/players/SpadesDataDrivenPlayer.h"
#include "engine/scripted/IOnTheRailsManager.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/core/ProcessState.h"
#include "foundation/core/ServiceLocatorContainer.h"
#include "meta/IOfflineLeague.h"
#include "rules/conditions/ConditionSystem.h"
#include "rules/conditions/GenericConditionLibrary.h"
#include "rules/data/GameData.h"
#include "rules/values/IStatistics.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"

namespace {

using namespace Tarnwick;
using namespace Tarnwick::Spades;
using Clock = std::chrono::steady_clock;

// Keeps nothing; counts the errors so that a broken profile shows.
class QuietDebug final : public IDebug {
public:
    void Log(std::string_view) override {}
    void Log(std::string_view, std::string_view) override {}
    void LogWarning(std::string_view) override {}
    void LogWarning(std::string_view, std::string_view) override {}
    void LogError(std::string_view text) override { Error(text); }
    void LogError(std::string_view text, std::string_view) override { Error(text); }
    void LogException(const std::exception& e) override { Error(e.what()); }
    void LogException(const std::exception& e, std::string_view) override { Error(e.what()); }
    int errors = 0;

private:
    void Error(std::string_view text) {
        if (errors++ < 5) std::fprintf(stderr, "error: %.*s\n", static_cast<int>(text.size()), text.data());
    }
};

class NothingScripted final : public IOnTheRailsManager {
public:
    bool IsOnTheRails(const Context&) override { return false; }
    bool TryGetBid(const Context&, std::int32_t& bid) override {
        bid = 0;
        return false;
    }
    bool TryGetCard(const Context&, Card& card) override {
        card = Card(1, Suit::Diamond);
        return false;
    }
};

std::int32_t HighCardCount(const std::vector<Card>& hand) {
    std::int32_t count = 0;
    for (const Card& card : hand) count += (card.suit == Suit::Spade ? card.rank > 7 : card.rank > 11) ? 1 : 0;
    return count;
}

// What the bench learns from the computers' answers: their latency, and the hand each seat bid on.
struct Observations {
    // Off while the throughput is measured.
    bool timing = true;
    std::vector<float> decisionMicros;
    std::vector<float> decisionCpuMicros;
    std::int32_t highCardsBySeat[4] = {};
    std::int32_t spadesBySeat[4] = {};
    std::int32_t bidBySeat[4] = {};
};

// A computer seat that times its decisions. It decides through the player's synchronous operations, so
// the timing is the decision's own.
class TimedComputer final : public ISpadesPlayer {
public:
    TimedComputer(std::shared_ptr<SpadesDataDrivenPlayer> inner, Observations& observations)
        : _inner(std::move(inner)), _observations(observations) {}
    std::int32_t seat() const override { return _inner->seat(); }
    std::int32_t team() const override { return _inner->team(); }
    Runtime::Task<std::int32_t> Bid(const std::vector<Card>& hand, std::int32_t minimum, std::int32_t maximum,
                                    ContextPtr context) override {
        const Stamp start = Now();
        const std::int32_t bid = _inner->DecideBid(hand, minimum, maximum, *context);
        Record(start);
        Note(hand, bid);
        return Runtime::FromResult(bid);
    }
    Runtime::Task<Card> PlayCard(const std::vector<Card>& hand, const std::vector<Card>& trick, std::int32_t bid,
                                 std::int32_t tricks, ContextPtr context) override {
        const Stamp start = Now();
        const Card card = _inner->DecideCard(hand, trick, bid, tricks, *context);
        Record(start);
        return Runtime::FromResult(card);
    }
    Runtime::Task<bool> PromptBlindRound() override { return Runtime::FromResult(false); }

private:
    // Wall time, and the thread's own processor time, which leaves out the moments the shared machine
    // gives the core to someone else.
    struct Stamp {
        Clock::time_point wall;
        timespec cpu{};
    };
    Stamp Now() const {
        Stamp stamp;
        if (!_observations.timing) return stamp;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &stamp.cpu);
        stamp.wall = Clock::now();
        return stamp;
    }
    void Record(const Stamp& start) {
        if (!_observations.timing) return;
        const auto wallEnd = Clock::now();
        timespec cpuEnd{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuEnd);
        _observations.decisionMicros.push_back(std::chrono::duration<float, std::micro>(wallEnd - start.wall).count());
        _observations.decisionCpuMicros.push_back(static_cast<float>(cpuEnd.tv_sec - start.cpu.tv_sec) * 1e6f +
                                                  static_cast<float>(cpuEnd.tv_nsec - start.cpu.tv_nsec) / 1e3f);
    }
    void Note(const std::vector<Card>& hand, std::int32_t bid) {
        const auto s = static_cast<std::size_t>(seat());
        _observations.highCardsBySeat[s] = HighCardCount(hand);
        std::int32_t spades = 0;
        for (const Card& card : hand) spades += card.suit == Suit::Spade ? card.rank : 0;
        _observations.spadesBySeat[s] = spades;
        _observations.bidBySeat[s] = bid;
    }
    std::shared_ptr<SpadesDataDrivenPlayer> _inner;
    Observations& _observations;
};

// Plays a random legal card; bids two thirds of its high cards (at least one, never nil), which is
// roughly what it can make by chance.
class RandomLegalPlayer final : public ISpadesPlayer {
public:
    RandomLegalPlayer(std::int32_t seat, std::int32_t team, std::shared_ptr<Runtime::Random> random, Observations& obs)
        : _seat(seat), _team(team), _random(std::move(random)), _observations(obs) {}
    std::int32_t seat() const override { return _seat; }
    std::int32_t team() const override { return _team; }
    Runtime::Task<std::int32_t> Bid(const std::vector<Card>& hand, std::int32_t minimum, std::int32_t maximum,
                                    ContextPtr) override {
        const std::int32_t bid = std::clamp(std::max(1, HighCardCount(hand) * 2 / 3), minimum, std::max(minimum, maximum));
        _observations.bidBySeat[_seat] = bid;
        return Runtime::FromResult(bid);
    }
    Runtime::Task<Card> PlayCard(const std::vector<Card>& hand, const std::vector<Card>&, std::int32_t, std::int32_t,
                                 ContextPtr) override {
        return Runtime::FromResult(hand[static_cast<std::size_t>(_random->Range(0, static_cast<std::int32_t>(hand.size())))]);
    }
    Runtime::Task<bool> PromptBlindRound() override { return Runtime::FromResult(false); }

private:
    std::int32_t _seat;
    std::int32_t _team;
    std::shared_ptr<Runtime::Random> _random;
    Observations& _observations;
};

// What one profile's seats bid, and what became of their nils and of their partners' nils.
struct BidRecord {
    std::int64_t bids = 0;
    std::int64_t nils = 0;
    std::int64_t nilsMade = 0;
    // Rounds in which this profile's seat bid a number and its partner nil.
    std::int64_t covers = 0;
    std::int64_t coveredNilsMade = 0;
    std::int64_t coverContractsMade = 0;

    BidRecord& operator+=(const BidRecord& other) {
        bids += other.bids;
        nils += other.nils;
        nilsMade += other.nilsMade;
        covers += other.covers;
        coveredNilsMade += other.coveredNilsMade;
        coverContractsMade += other.coverContractsMade;
        return *this;
    }
};

// Counts the bids and what became of the nils, and the tricks of each bid hand for the calibration.
class ResultHandler final : public ISpadesGameEventHandler {
public:
    explicit ResultHandler(Observations& observations) : _observations(observations) {}
    Runtime::Task<> GameEvent(std::string eventName, ContextPtr context, Runtime::CancellationToken) override {
        if (eventName == "Scored") {
            std::int32_t bid = 0, tricks = 0;
            std::shared_ptr<ISpadesPlayer> player;
            const Value* playerValue = context->Find("player");
            if (playerValue && playerValue->TryCast(player) && player && context->TryGetAs("bidSolo", bid) &&
                context->TryGetAs("tricksSolo", tricks)) {
                const auto seat = static_cast<std::size_t>(player->seat());
                std::int32_t teamBid = 0, teamTricks = 0;
                const bool team = context->TryGetAs("bid", teamBid) && context->TryGetAs("tricksWon", teamTricks);
                if (computerSeat[seat]) {
                    BidRecord& record = bidsByProfile[profileBySeat[seat]];
                    ++record.bids;
                    if (bid == 0) {
                        ++record.nils;
                        if (tricks == 0) ++record.nilsMade;
                    } else if (team && teamBid == bid) {
                        // The team's bid is this seat's alone: the partner bid nil.
                        ++record.covers;
                        if (teamTricks == tricks) ++record.coveredNilsMade;
                        if (teamTricks >= teamBid) ++record.coverContractsMade;
                    }
                }
                if (computerSeat[seat] && team && teamBid > 0) {
                    // Each seat of the team reports the team's contract: every contract counts twice.
                    ++contracts;
                    if (teamTricks < teamBid) ++setContracts;
                }
                if (bid > 0) {
                    auto& bucket = tricksByHighCards[_observations.highCardsBySeat[seat]];
                    bucket.first += 1;
                    bucket.second += tricks;
                    auto& spadeBucket = tricksBySpades[{_observations.highCardsBySeat[seat], _observations.spadesBySeat[seat] / 15}];
                    spadeBucket.first += 1;
                    spadeBucket.second += tricks;
                }
            }
        }
        return _done;
    }
    bool computerSeat[4] = {};
    std::string profileBySeat[4];
    std::map<std::string, BidRecord> bidsByProfile;
    std::int64_t contracts = 0, setContracts = 0;
    std::map<std::int32_t, std::pair<std::int64_t, std::int64_t>> tricksByHighCards;
    std::map<std::pair<std::int32_t, std::int32_t>, std::pair<std::int64_t, std::int64_t>> tricksBySpades;

private:
    Observations& _observations;
    const Runtime::Task<> _done = Runtime::CompletedTask();
};

struct Interval {
    double rate, low, high;
};

Interval Wilson(std::int64_t wins, std::int64_t games) {
    if (games == 0) return {0, 0, 0};
    const double z = 1.959964;
    const double n = static_cast<double>(games);
    const double p = static_cast<double>(wins) / n;
    const double centre = (p + z * z / (2 * n)) / (1 + z * z / n);
    const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / (1 + z * z / n);
    return {p, centre - half, centre + half};
}

class Bench {
public:
    explicit Bench(const std::filesystem::path& resources) {
        ProcessState::ResetForTests();
        container = std::make_shared<ServiceLocatorContainer>();
        GameSystems::SetContainer(container);
        previousStore = Runtime::KeyValueStore::SetShared(std::make_shared<Runtime::MemoryKeyValueStore>());
        container->AddService<IDebug>(debug);
        container->AddService<IStatistics>(std::make_shared<BenchSupport::NoStatistics>());
        container->AddService<IOfflineLeague>(std::make_shared<NoOfflineLeague>());
        container->AddService<IOnTheRailsManager>(std::make_shared<NothingScripted>());
        container->AddService<IFtueService>(std::make_shared<NoFtueService>());
        container->AddService<IDailyDealService>(std::make_shared<NoDailyDealService>());
        dailyGoals = std::make_shared<DailyGoalsAnalyticsStrategy>();
        dailyGoals->Initialize().Result();
        container->AddService(dailyGoals);

        auto fetcher = std::make_shared<ContextValueFetcher>(debug);
        auto library = std::make_shared<Conditions::GenericConditionLibrary>(
            debug, fetcher, [](std::shared_ptr<IDebug> d) { return std::make_shared<ContextValueFetcher>(std::move(d)); });
        conditions = std::make_shared<ConditionSystem>(std::make_shared<GameData>(debug), debug, library, fetcher);

        std::ifstream file(resources / "GameData/AIProfiles/CoreSpadesDifficulties.json");
        if (!file) throw std::runtime_error("no profile document under " + resources.string());
        std::stringstream text;
        text << file.rdbuf();
        SpadesAIDataContainer::AddProfileFromString(text.str());
    }
    ~Bench() {
        dailyGoals->Dispose();
        ProcessState::ResetForTests();
        Runtime::KeyValueStore::SetShared(previousStore);
        GameSystems::SetContainer(nullptr);
    }

    std::shared_ptr<ISpadesPlayer> Computer(const std::string& profileName, std::int32_t seat,
                                            const std::shared_ptr<Runtime::Random>& random) {
        auto profile = SpadesAIDataContainer::GetData(profileName);
        if (!profile) throw std::runtime_error("no profile " + profileName);
        auto processor = std::make_unique<DataDrivenProcessor>(std::make_shared<ContextValueFetcher>(debug), conditions);
        auto player = std::make_shared<SpadesDataDrivenPlayer>(profile, seat, seat % 2, std::move(processor), random);
        return std::make_shared<TimedComputer>(player, observations);
    }

    // One game; an empty profile name plays random legal cards. Returns the winning team.
    std::int32_t Play(std::uint64_t seed, const std::string& team0, const std::string& team1, ResultHandler& handler) {
        auto random = std::make_shared<Runtime::Random>(seed * 7919 + 17);
        std::vector<SpadesGameBoard::PlayerPtr> players;
        for (std::int32_t seat = 0; seat < 4; ++seat) {
            const std::string& profile = seat % 2 == 0 ? team0 : team1;
            handler.computerSeat[seat] = !profile.empty();
            handler.profileBySeat[seat] = profile;
            if (profile.empty())
                players.push_back(std::make_shared<RandomLegalPlayer>(seat, seat % 2, random, observations));
            else
                players.push_back(Computer(profile, seat, random));
        }
        SpadesGameBoard board(players, rules, std::make_shared<Deck>(seed, 1, true));
        auto handlerPtr = std::shared_ptr<ResultHandler>(&handler, [](ResultHandler*) {});
        auto game = board.Begin(handlerPtr, {});
        if (!game.IsCompleted()) throw std::logic_error("a game did not end by itself");
        std::int32_t winner = -1;
        game.Result()->TryGetAs("winningTeam", winner);
        return winner;
    }

    // Half the games with `profile` as team 0, half as team 1.
    Interval Match(const std::string& profile, const std::string& opponent, std::int32_t games, std::uint64_t seed,
                   ResultHandler& handler) {
        std::int64_t wins = 0;
        for (std::int32_t g = 0; g < games; ++g) {
            const bool first = g % 2 == 0;
            const std::int32_t winner = first ? Play(seed + g, profile, opponent, handler) : Play(seed + g, opponent, profile, handler);
            if (winner == (first ? 0 : 1)) ++wins;
        }
        return Wilson(wins, games);
    }

    std::shared_ptr<QuietDebug> debug = std::make_shared<QuietDebug>();
    Observations observations;
    const SpadesGameBoardConfig rules{500, 100, 0, -100, 10, -100, true, -200, -1};

private:
    std::shared_ptr<ServiceLocatorContainer> container;
    std::shared_ptr<Runtime::IKeyValueStore> previousStore;
    std::shared_ptr<DailyGoalsAnalyticsStrategy> dailyGoals;
    std::shared_ptr<IConditionSystem> conditions;
};

void PrintInterval(const char* what, const Interval& interval, double target) {
    std::printf("%-44s %5.1f%%  [%5.1f%%, %5.1f%%]  target >= %.0f%%  %s\n", what, 100 * interval.rate,
                100 * interval.low, 100 * interval.high, 100 * target, interval.rate >= target ? "met" : "NOT MET");
}

double Percent(std::int64_t part, std::int64_t whole) {
    return 100.0 * static_cast<double>(part) / static_cast<double>(std::max<std::int64_t>(1, whole));
}

void PrintBids(const std::string& profile, const BidRecord& record) {
    const Interval nilRate = Wilson(record.nils, record.bids);
    const Interval made = Wilson(record.nilsMade, record.nils);
    std::printf("%-14s nil %5.2f%% [%5.2f%%, %5.2f%%] of %lld bids, made %5.1f%% [%5.1f%%, %5.1f%%] of %lld\n",
                profile.c_str(), 100 * nilRate.rate, 100 * nilRate.low, 100 * nilRate.high,
                static_cast<long long>(record.bids), 100 * made.rate, 100 * made.low, 100 * made.high,
                static_cast<long long>(record.nils));
    std::printf("%-14s covering a partner's nil: %lld rounds, the nil made %5.1f%%, the team's contract made %5.1f%%\n", "",
                static_cast<long long>(record.covers), Percent(record.coveredNilsMade, record.covers),
                Percent(record.coverContractsMade, record.covers));
}

std::vector<std::string> SplitNames(std::string_view text) {
    std::vector<std::string> names;
    while (!text.empty()) {
        const auto comma = text.find(',');
        if (comma != 0) names.emplace_back(text.substr(0, comma));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return names;
}

}  // namespace

int main(int argc, char** argv) {
    std::int32_t games = 2000;
    std::uint64_t seed = 1;
    std::string hard = "expertAi";
    std::string easy = "easyAi";
    std::string calibrate;
    std::vector<std::string> ladder{"easyAi", "casualAi", "newAwesomeAi", "expertAi"};
    std::filesystem::path resources = std::filesystem::path(__FILE__).parent_path().parent_path() / "resources";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const std::string value = argv[i + 1];
        if (option == "--games") games = std::max(2, std::atoi(value.c_str()));
        else if (option == "--seed") seed = std::strtoull(value.c_str(), nullptr, 10);
        else if (option == "--hard") hard = value;
        else if (option == "--easy") easy = value;
        else if (option == "--resources") resources = value;
        else if (option == "--calibrate") calibrate = value;
        else if (option == "--ladder") ladder = SplitNames(value);
        else {
            std::fprintf(stderr, "unknown option %s\n", option.c_str());
            return 2;
        }
    }

    try {
        Bench bench(resources);
        if (!calibrate.empty()) {
            ResultHandler handler(bench.observations);
            for (std::int32_t g = 0; g < games; ++g) bench.Play(seed + g, calibrate, calibrate, handler);
            std::printf("%s: tricks taken by high-card count (bid rounds only)\n", calibrate.c_str());
            for (const auto& [h, bucket] : handler.tricksByHighCards)
                std::printf("  %2d high cards: %7lld hands, %.2f tricks\n", h, static_cast<long long>(bucket.first),
                            static_cast<double>(bucket.second) / static_cast<double>(bucket.first));
            std::printf("by high cards and spade strength / 15:\n");
            for (const auto& [key, bucket] : handler.tricksBySpades)
                if (bucket.first >= 200)
                    std::printf("  h=%2d s/15=%d: %7lld hands, %.2f tricks\n", key.first, key.second,
                                static_cast<long long>(bucket.first),
                                static_cast<double>(bucket.second) / static_cast<double>(bucket.first));
            std::printf("contracts set: %.1f%%\n", Percent(handler.setContracts, handler.contracts));
            PrintBids(calibrate, handler.bidsByProfile[calibrate]);
            return 0;
        }

        std::printf("%d games per match, seeds from %llu, rules: 500 to win, nil 100, 10 bags -100, broken spades\n",
                    games, static_cast<unsigned long long>(seed));
        ResultHandler randomHandler(bench.observations);
        const Interval againstRandom = bench.Match(hard, "", games, seed, randomHandler);
        PrintInterval((hard + " vs random legal play").c_str(), againstRandom, 0.75);

        ResultHandler handler(bench.observations);
        const Interval againstEasy = bench.Match(hard, easy, games, seed + 1000003, handler);
        PrintInterval((hard + " vs " + easy).c_str(), againstEasy, 0.60);

        // Every rung of the ladder against every other: the later (stronger) profile must win.
        std::printf("strength table (the stronger profile's win rate):\n");
        ResultHandler tableHandler(bench.observations);
        std::uint64_t matchSeed = seed + 2000006;
        for (std::size_t strong = 1; strong < ladder.size(); ++strong) {
            for (std::size_t weak = 0; weak < strong; ++weak, matchSeed += 1000003) {
                const Interval won = bench.Match(ladder[strong], ladder[weak], games, matchSeed, tableHandler);
                std::printf("  %-42s %5.1f%%  [%5.1f%%, %5.1f%%]  %s\n", (ladder[strong] + " vs " + ladder[weak]).c_str(),
                            100 * won.rate, 100 * won.low, 100 * won.high, won.low > 0.5 ? "stronger" : "NOT STRONGER");
            }
        }

        std::printf("bids over all the games above:\n");
        std::map<std::string, BidRecord> bidsByProfile;
        for (const ResultHandler* played : {&randomHandler, &handler, &tableHandler})
            for (const auto& [profile, record] : played->bidsByProfile) bidsByProfile[profile] += record;
        for (const auto& [profile, record] : bidsByProfile) PrintBids(profile, record);
        std::printf("%-44s %5.1f%%\n", "computer contracts set (all matches)",
                    Percent(handler.setContracts + randomHandler.setContracts + tableHandler.setContracts,
                            handler.contracts + randomHandler.contracts + tableHandler.contracts));

        for (auto* series : {&bench.observations.decisionCpuMicros, &bench.observations.decisionMicros}) {
            std::vector<float>& micros = *series;
            std::sort(micros.begin(), micros.end());
            const float median = micros.empty() ? 0.0f : micros[micros.size() / 2];
            const float p999 = micros.empty() ? 0.0f : micros[micros.size() * 999 / 1000];
            const float p9999 = micros.empty() ? 0.0f : micros[micros.size() * 9999 / 10000];
            const float worst = micros.empty() ? 0.0f : micros.back();
            const auto overOneMs = micros.end() - std::upper_bound(micros.begin(), micros.end(), 1000.0f);
            const bool cpu = series == &bench.observations.decisionCpuMicros;
            std::printf("%-44s median %.2f us, 99.9%% %.2f us, 99.99%% %.2f us, max %.2f us, %td over 1 ms, of %zu  %s\n",
                        cpu ? "decision latency (thread processor time)" : "decision latency (wall clock)", median, p999,
                        p9999, worst, overOneMs, micros.size(), median < 20.0f && worst < 1000.0f ? "met" : "NOT MET");
        }

        // The same games again, untimed, for the throughput.
        bench.observations.timing = false;
        ResultHandler untimed(bench.observations);
        const auto start = Clock::now();
        bench.Match(hard, easy, games, seed + 1000003, untimed);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const double perSecond = static_cast<double>(games) / seconds;
        std::printf("%-44s %.0f games/s  target >= 500  %s\n", ("complete four-computer games (" + hard + " vs " + easy + ")").c_str(),
                    perSecond, perSecond >= 500 ? "met" : "NOT MET");
        if (bench.debug->errors > 0) std::printf("errors logged: %d\n", bench.debug->errors);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench failed: %s\n", error.what());
        return 1;
    }
    return 0;
}
