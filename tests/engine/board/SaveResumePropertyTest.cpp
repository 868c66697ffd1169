#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "BoardTestSupport.h"
#include "engine/board/SpadesGameEventNames.h"
#include "engine/decks/Deck.h"
#include "engine/savedgames/SpadesVisualizedSaveLoad.h"
#include "foundation/core/PrefsManager.h"
#include "foundation/core/ProcessState.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/util/Random.h"

// A game saved at any event and resumed from that frame must finish the same way as the game played
// straight through: the same bids, cards, tricks, bags and scores. The frame goes the way a recovery
// save goes: into the saved-game store, through its end-of-frame write into the key-value store, and
// back out of the stored text.
//
// A frame holds no deck. So that the deals after a resume can be compared at all, the games play with
// a deck whose deal depends on the seed and the round number only; the frame has to bring back
// everything else.

using namespace BoardTest;
using Events = Tarnwick::Spades::SpadesGameEventNames;
using Tarnwick::Spades::IDeck;
using Tarnwick::Spades::SpadesVisualizedSaveLoad;

namespace {

class RoundKeyedDeck final : public IDeck {
public:
    explicit RoundKeyedDeck(std::uint64_t seed) : _seed(seed) {}

    Card DealCard() override { return Next(-1); }
    Card DealCard(const Context& context) override {
        std::int32_t round = -1;
        context.TryGetAs("round", round);
        return Next(round);
    }
    std::int32_t Count() const override { return 52; }
    void Shuffle() override {}
    void Remove(const std::vector<Card>&) override {}

private:
    Card Next(std::int32_t round) {
        if (round != _round || _next >= _cards.size()) {
            _round = round;
            _cards = Tarnwick::Spades::Deck::StandardPack(true);
            Runtime::Random random(_seed * 1000003u + static_cast<std::uint64_t>(round + 1));
            Tarnwick::Spades::Deck::SwapShuffle(_cards, random);
            _next = 0;
        }
        return _cards[_next++];
    }

    std::uint64_t _seed;
    std::int32_t _round = -2;
    std::vector<Card> _cards;
    std::size_t _next = 0;
};

// Decides from what it is shown and nothing else: its hand, the bounds, the trick so far.
class RulePlayer final : public Tarnwick::Spades::ISpadesPlayer {
public:
    RulePlayer(std::int32_t seat, bool blindNil, bool playLast)
        : _seat(seat), _blindNil(blindNil), _playLast(playLast) {}

    std::int32_t seat() const override { return _seat; }
    std::int32_t team() const override { return _seat % 2; }

    Runtime::Task<std::int32_t> Bid(const std::vector<Card>& hand, std::int32_t minimum, std::int32_t maximum,
                                    ContextPtr) override {
        std::int32_t bid = 0;
        for (const Card& card : hand)
            if (card.rank >= 13 || (card.suit == Suit::Spade && card.rank >= 11)) ++bid;
        return Runtime::FromResult(std::max(minimum, std::min(bid, maximum)));
    }

    Runtime::Task<Card> PlayCard(const std::vector<Card>& hand, const std::vector<Card>&, std::int32_t, std::int32_t,
                                 ContextPtr) override {
        return Runtime::FromResult(_playLast ? hand.back() : hand.front());
    }

    Runtime::Task<bool> PromptBlindRound() override { return Runtime::FromResult(_blindNil); }

private:
    std::int32_t _seat;
    bool _blindNil;
    bool _playLast;
};

struct Trick {
    std::vector<Card> cards;
    std::int32_t winner = -1;
    bool operator==(const Trick&) const = default;
};

struct RoundLog {
    std::vector<std::int32_t> bids;
    std::vector<Trick> tricks;
    std::optional<SpadesGameBoardFrame> atRoundOver;
};

struct GameLog {
    struct Event {
        std::string name;
        std::int32_t round;
        // Tricks of the round complete when the event was posted.
        std::size_t tricksDone;
        SpadesGameBoardFrame frame;
    };
    std::map<std::int32_t, RoundLog> rounds;
    std::vector<Event> events;  // the straight game only
    std::optional<std::int32_t> winningTeam;
    std::vector<std::int32_t> finalScores;
    std::vector<std::int32_t> finalBags;
};

// One game's set-up, drawn from its seed: rules, seating, players.
struct GameSetup {
    explicit GameSetup(std::uint64_t gameSeed) : seed(gameSeed) {
        Runtime::Random random(gameSeed);
        const bool nil = random.Range(0, 3) != 0;
        const bool blind = nil && random.Range(0, 2) == 0;
        const bool bags = random.Range(0, 3) != 0;
        const bool brokenSpades = random.Range(0, 4) != 0;
        const std::int32_t startingSeat = random.Range(-1, 4);
        const std::int32_t target = 150 + 100 * random.Range(0, 2);
        rules = SpadesGameBoardConfig(target, 10, -10, nil ? 100 : 0, blind ? 100 : 0, bags ? 5 : 0, -50,
                                      brokenSpades, -150, startingSeat, -100);
        blindSeat = blind ? random.Range(0, 4) : -1;
        playLast = random.Range(0, 2) == 0;
    }

    std::vector<SpadesGameBoard::PlayerPtr> Players() const {
        std::vector<SpadesGameBoard::PlayerPtr> players;
        for (std::int32_t seat = 0; seat < 4; ++seat)
            players.push_back(std::make_shared<RulePlayer>(seat, seat == blindSeat, playLast));
        return players;
    }

    std::uint64_t seed;
    SpadesGameBoardConfig rules;
    std::int32_t blindSeat = -1;
    bool playLast = false;
};

// Hears the game's events and answers at once.
class CallbackHandler final : public Tarnwick::Spades::ISpadesGameEventHandler {
public:
    explicit CallbackHandler(std::function<void(const std::string&, const Context&)> onEvent)
        : _onEvent(std::move(onEvent)) {}
    Runtime::Task<> GameEvent(std::string eventName, ContextPtr eventContext, Runtime::CancellationToken) override {
        _onEvent(eventName, *eventContext);
        return Runtime::CompletedTask();
    }

private:
    std::function<void(const std::string&, const Context&)> _onEvent;
};

// Plays the board and logs what the comparison needs; the straight game also keeps a frame of every
// event. With `lastRound` the game is stopped once that round is over.
GameLog Play(SpadesGameBoard& board, bool keepEvents, std::optional<std::int32_t> lastRound = std::nullopt) {
    GameLog log;
    auto handler = std::make_shared<CallbackHandler>([&](const std::string& name, const Context& context) {
        const std::int32_t round = board.GetCurrentRound();
        RoundLog& roundLog = log.rounds[round];
        if (name == Events::BiddingOver) roundLog.bids = board.BidBySeat();
        if (name == Events::TrickWon)
            roundLog.tricks.push_back({context.Get("trick").ConvertTo<std::vector<Card>>("trick"), board.CurrentLeadSeat()});
        if (name == Events::RoundOver) {
            roundLog.atRoundOver = board.GetCurrentSavedFrame();
            if (lastRound && round >= *lastRound) board.ForceFinish();
        }
        if (name == Events::SpadesGameResults && !board.IsForceFinish()) {
            log.winningTeam = context.Get("winningTeam").ConvertTo<std::int32_t>("winningTeam");
            log.finalScores = board.ScoreBySeat();
            log.finalBags = board.BagsBySeat();
        }
        if (keepEvents) log.events.push_back({name, round, roundLog.tricks.size(), board.GetCurrentSavedFrame()});
    });
    auto game = board.Begin(handler, {});
    if (!game.IsCompleted()) throw std::logic_error("the game did not end by itself");
    game.Result();
    // The entries made for events outside a round (the draw, the results) are not rounds.
    for (auto it = log.rounds.begin(); it != log.rounds.end();)
        it = it->second.atRoundOver ? std::next(it) : log.rounds.erase(it);
    return log;
}

std::string Describe(const std::vector<std::int32_t>& values) {
    std::ostringstream text;
    for (std::int32_t value : values) text << value << ' ';
    return text.str();
}

// The first difference between the round the resumed game had to finish and the same round of the
// straight game (the results, when the straight game was already over); none when they agree.
std::optional<std::string> Compare(const GameLog& straight, const GameLog& resumed, std::int32_t round,
                                   std::size_t tricksBefore) {
    const std::string name = "round " + std::to_string(round);
    for (const auto& [played, log] : resumed.rounds)
        if (played != round) return "the resumed game finished round " + std::to_string(played) + " instead of " + name;

    const auto expected = straight.rounds.find(round);
    if (expected == straight.rounds.end()) {
        if (!resumed.rounds.empty()) return "the resumed game went on after the game was over";
        if (resumed.winningTeam != straight.winningTeam || resumed.finalScores != straight.finalScores ||
            resumed.finalBags != straight.finalBags)
            return "the results differ: scores " + Describe(resumed.finalScores) + "instead of " +
                   Describe(straight.finalScores);
        return std::nullopt;
    }
    const auto actual = resumed.rounds.find(round);
    if (actual == resumed.rounds.end()) return name + " was never finished";
    if (actual->second.bids != expected->second.bids)
        return name + ": bids " + Describe(actual->second.bids) + "instead of " + Describe(expected->second.bids);
    const std::vector<Trick> rest(expected->second.tricks.begin() + static_cast<std::ptrdiff_t>(tricksBefore),
                                  expected->second.tricks.end());
    if (actual->second.tricks != rest) return name + ": the tricks differ";
    if (actual->second.atRoundOver != expected->second.atRoundOver) return name + ": the state at its end differs";
    return std::nullopt;
}

// The round that a game resumed at the event has to finish first, and how many of its tricks were
// already complete. A round that has been scored ("Scored", "RoundOver") is over: the next one is.
std::pair<std::int32_t, std::size_t> RoundInProgress(const GameLog::Event& event) {
    if (event.name == Events::DrawForDealer || event.name == Events::DrawForDealerWinner) return {1, 0};
    if (event.name == Events::Scored || event.name == Events::RoundOver || event.name == Events::SpadesGameResults)
        return {event.round + 1, 0};
    return {event.round, event.tricksDone};
}

class SaveResume : public ::testing::Test {
protected:
    SaveResume() { Tarnwick::ProcessState::ResetForTests(); }
    ~SaveResume() override { Tarnwick::ProcessState::ResetForTests(); }

    void Await(const Runtime::Task<>& task) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!task.IsCompleted()) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the saved-game store did not load";
            loop.RunFrames(1);
            if (!task.IsCompleted()) std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        task.Result();
    }

    // Saves the frame under the recovery name, lets the frame end, and reads the stored entry back as
    // the next start of the app does (the load itself, on its worker, is the saved games' own test).
    SpadesGameBoardFrame ThroughTheSavedGames(const SpadesGameBoardFrame& frame) {
        if (!writer) {
            writer = std::make_shared<SpadesVisualizedSaveLoad>();
            Await(writer->Initialize());
        }
        writer->Save(frame, {"You", "Easy-1", "Easy-2", "Easy-3"}, "recoverySlot", "guid", 10.0f, 20.0f,
                     {"Easy-1", "Easy-2", "Easy-3"});
        loop.RunFrames(1);
        const auto stored =
            SpadesVisualizedSaveLoad::FromStoredText(services.store->GetString(SpadesVisualizedSaveLoad::SaveKey));
        return stored.at("recoverySlot").savedFrame;
    }

    struct Failure {
        std::uint64_t seed;
        std::string event;
        std::size_t position;
        std::string difference;
    };

    // Plays `seeds` games straight through and resumes each from `samples` of its events, one event
    // kind drawn at a time so that the rare kinds are resumed as often as the deals and plays.
    std::vector<Failure> Run(std::uint64_t seeds, int samples, const std::set<std::string>& skipped) {
        std::vector<Failure> failures;
        for (std::uint64_t seed = 1; seed <= seeds; ++seed) {
            const GameSetup setup(seed);
            SpadesGameBoard straightBoard(setup.Players(), setup.rules, std::make_shared<RoundKeyedDeck>(seed));
            const GameLog straight = Play(straightBoard, true);

            std::map<std::string, std::vector<std::size_t>> positionsByName;
            for (std::size_t i = 0; i < straight.events.size(); ++i)
                positionsByName[straight.events[i].name].push_back(i);
            std::vector<std::string> names;
            for (const auto& [name, positions] : positionsByName)
                if (!skipped.contains(name)) names.push_back(name);

            Runtime::Random pick(seed ^ 0x5eedu);
            for (int sample = 0; sample < samples && !names.empty(); ++sample) {
                const std::string& name = names[pick.Below(names.size())];
                const auto& positions = positionsByName[name];
                const std::size_t position = positions[pick.Below(positions.size())];
                const GameLog::Event& event = straight.events[position];

                const SpadesGameBoardFrame frame = ThroughTheSavedGames(event.frame);
                EXPECT_EQ(frame, event.frame) << "the saved games changed the frame";
                SpadesGameBoard resumedBoard(setup.Players(), frame, std::make_shared<RoundKeyedDeck>(seed));
                const auto [round, tricksBefore] = RoundInProgress(event);
                const GameLog resumed = Play(resumedBoard, false, round);
                if (auto difference = Compare(straight, resumed, round, tricksBefore))
                    failures.push_back({seed, name, position, *difference});
            }
        }
        return failures;
    }

    static std::string Report(const std::vector<Failure>& failures) {
        std::map<std::string, std::size_t> byEvent;
        for (const Failure& failure : failures) ++byEvent[failure.event];
        std::ostringstream text;
        text << failures.size() << " resumes differ;";
        for (const auto& [event, count] : byEvent) text << ' ' << event << ": " << count << ';';
        for (std::size_t i = 0; i < failures.size() && i < 5; ++i)
            text << "\n  seed " << failures[i].seed << ", event " << failures[i].position << " ("
                 << failures[i].event << "): " << failures[i].difference;
        return text.str();
    }

    Runtime::FrameLoop loop;
    BoardServices services;
    std::shared_ptr<SpadesVisualizedSaveLoad> writer;
};

}  // namespace

TEST_F(SaveResume, AGameSavedAtAnyEventFinishesItsRoundAsPlayedStraightThrough) {
    // Ten event kinds drawn per game, so that the draw, the deal and the scoring are resumed as often
    // as the bidding and the play. Twenty games by default; SPADES_SAVE_RESUME_SEEDS asks for more
    // (./test.sh sweeps 200).
    std::uint64_t seeds = 20;
    if (const char* value = std::getenv("SPADES_SAVE_RESUME_SEEDS")) seeds = std::stoull(value);
    const auto failures = Run(seeds, 10, {});
    EXPECT_TRUE(failures.empty()) << Report(failures);
}
