/*
 * Supplies the doubles that let a whole spades game run inside one test without waiting for
 * anybody. Scripted players answer the board's questions, a stacked deck fixes the cards, and a
 * recording handler keeps each event with its context for later checks. PlayToEnd joins them by
 * starting the board and demanding that it finish at once. BoardServices installs the process-wide
 * services and store that the game reaches, and must outlive the board that uses them. Tests
 * change behaviour through the rule and hook functions, and read the public counters and lists
 * afterwards.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/board/DailyGoalsAnalyticsStrategy.h"
#include "engine/board/ISpadesGameEventHandler.h"
#include "engine/board/ISpadesPlayer.h"
#include "engine/board/SpadesGameBoard.h"
#include "engine/decks/IDeck.h"
#include "foundation/core/DebugEngine.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/core/ProcessState.h"
#include "foundation/support/ScopedServices.h"
#include "meta/IOfflineLeague.h"
#include "rules/values/IStatistics.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"
#include "tests/rules/values/FakeStatistics.h"

namespace BoardTest {

using Tarnwick::Context;
using Tarnwick::ContextPtr;
using Tarnwick::Spades::Card;
using Tarnwick::Spades::SpadesGameBoard;
using Tarnwick::Spades::SpadesGameBoardConfig;
using Tarnwick::Spades::SpadesGameBoardFrame;
using Tarnwick::Spades::SpadesGameBoardPlayerFrame;
using Tarnwick::Spades::Suit;

inline Card C(std::int32_t rank, Suit suit) { return Card(rank, suit); }
inline Card S(std::int32_t rank) { return Card(rank, Suit::Spade); }
inline Card H(std::int32_t rank) { return Card(rank, Suit::Heart); }
inline Card D(std::int32_t rank) { return Card(rank, Suit::Diamond); }
inline Card Cl(std::int32_t rank) { return Card(rank, Suit::Club); }

// A player that answers at once: by default it never bids blind, bids 3 (within the bounds) and
// plays its first playable card. Each answer can be scripted, and every question is recorded.
class ScriptedPlayer : public Tarnwick::Spades::ISpadesPlayer {
public:
    // Keeps the hand passed as an argument next to the one found in the context under "hand", so a
    // test can check that the two agree.
    struct BidCall {
        std::vector<Card> hand;
        std::int32_t minimum;
        std::int32_t maximum;
        std::vector<Card> contextHand;
    };

    ScriptedPlayer(std::int32_t seat, std::int32_t team) : _seat(seat), _team(team) {}

    std::int32_t seat() const override { return _seat; }
    std::int32_t team() const override { return _team; }

    Runtime::Task<std::int32_t> Bid(const std::vector<Card>& hand, std::int32_t minimum, std::int32_t maximum,
                                    ContextPtr context) override {
        std::vector<Card> contextHand;
        context->TryGetAs("hand", contextHand);
        // Recorded before the rule runs, so a rule that throws or keeps the board waiting still
        // leaves its call in the list.
        bidCalls.push_back({hand, minimum, maximum, contextHand});
        if (bidRule) return bidRule(hand, minimum, maximum);
        // Bounds of 0 to 2 turn the usual 3 into 2, and a minimum of 4 turns it into 4. The
        // minimum must not exceed the maximum, as std::clamp requires.
        return Runtime::FromResult(std::clamp<std::int32_t>(3, minimum, maximum));
    }

    Runtime::Task<Card> PlayCard(const std::vector<Card>& hand, const std::vector<Card>& trick, std::int32_t,
                                 std::int32_t, ContextPtr) override {
        ++plays;
        if (playRule) return playRule(hand, trick);
        // Needs a hand that is not empty, since front() has no meaning on an empty vector.
        return Runtime::FromResult(hand.front());
    }

    Runtime::Task<bool> PromptBlindRound() override {
        ++blindPrompts;
        return Runtime::FromResult(blindAnswer);
    }

    // Returns a task, not a plain number, so a script can leave the answer pending and hold the
    // board at this bid. When unset, the clamped default is used.
    std::function<Runtime::Task<std::int32_t>(const std::vector<Card>&, std::int32_t, std::int32_t)> bidRule;
    std::function<Runtime::Task<Card>(const std::vector<Card>&, const std::vector<Card>&)> playRule;
    bool blindAnswer = false;

    std::vector<BidCall> bidCalls;
    int plays = 0;
    int blindPrompts = 0;

private:
    std::int32_t _seat;
    std::int32_t _team;
};

// Answers exactly like its base; only the extra interface marks the seat as the local player's.
class LocalScriptedPlayer final : public ScriptedPlayer, public Tarnwick::Spades::ISpadesLocalPlayer {
public:
    using ScriptedPlayer::ScriptedPlayer;
};

struct Table {
    std::vector<std::shared_ptr<ScriptedPlayer>> players;

    // The table's seating: seats 0 and 2 are team 0, seats 1 and 3 team 1; seat 0 is the local player.
    static Table Standard() {
        Table table;
        table.players.push_back(std::make_shared<LocalScriptedPlayer>(0, 0));
        // The remainder gives seats 1, 2 and 3 the teams 1, 0 and 1, which seats partners opposite
        // each other.
        for (std::int32_t seat = 1; seat < 4; ++seat) table.players.push_back(std::make_shared<ScriptedPlayer>(seat, seat % 2));
        return table;
    }

    // The returned pointers share the same player objects, so the counters and calls a test reads
    // from this table are those the board caused.
    std::vector<SpadesGameBoard::PlayerPtr> Players() const { return {players.begin(), players.end()}; }
    ScriptedPlayer& operator[](std::size_t seat) const { return *players[seat]; }
};

// Records every event with a copy of its context. `hook` may act on the board (take a frame, force the
// finish) or return a task that keeps the board waiting.
class RecordingHandler final : public Tarnwick::Spades::ISpadesGameEventHandler {
public:
    struct Event {
        std::string name;
        Context context;
    };

    Runtime::Task<> GameEvent(std::string eventName, ContextPtr eventContext, Runtime::CancellationToken) override {
        // The context is copied because the board may go on changing its own; the record then
        // still shows the values at the time of the event. The pointer must not be null.
        events.push_back({eventName, *eventContext});
        // The event is already stored when the hook runs, so a hook that counts events includes
        // the current one.
        if (hook) return hook(events.back().name, events.back().context);
        return Runtime::CompletedTask();
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& event : events) names.push_back(event.name);
        return names;
    }
    std::size_t Count(const std::string& name) const {
        return static_cast<std::size_t>(
            std::count_if(events.begin(), events.end(), [&](const Event& event) { return event.name == name; }));
    }
    // The pointers lead into the events vector and hold only until another event is recorded, so
    // collect them once the board has stopped.
    std::vector<const Event*> All(const std::string& name) const {
        std::vector<const Event*> found;
        for (const auto& event : events)
            if (event.name == name) found.push_back(&event);
        return found;
    }
    // Throws when there is no such event, which ends the test with the missing name instead of
    // letting it read an empty context.
    const Event& First(const std::string& name) const {
        for (const auto& event : events)
            if (event.name == name) return event;
        throw std::out_of_range("no event " + name);
    }

    std::function<Runtime::Task<>(const std::string&, const Context&)> hook;
    std::vector<Event> events;
};

// Deals the given cards in order, whatever the shuffles, then fails; reports a fixed count so that the
// board deals 13 cards a seat.
class StackedDeck final : public Tarnwick::Spades::IDeck {
public:
    // The reported count is independent of the number of cards given and does not fall as cards
    // are dealt. A test may therefore list fewer than 52 cards, as long as the board does not ask
    // for more than it lists.
    explicit StackedDeck(std::vector<Card> cards, std::int32_t count = 52) : _cards(std::move(cards)), _count(count) {}

    Card DealCard() override {
        if (_next >= _cards.size()) throw std::logic_error("StackedDeck ran out of cards");
        return _cards[_next++];
    }
    Card DealCard(const Context&) override { return DealCard(); }
    std::int32_t Count() const override { return _count; }
    void Shuffle() override { ++shuffles; }
    // Leaves the list as it is, so the cards must be given exactly as they are to be dealt,
    // without any the board would remove.
    void Remove(const std::vector<Card>&) override {}

    int shuffles = 0;

private:
    std::vector<Card> _cards;
    std::size_t _next = 0;
    std::int32_t _count;
};

using TestDoubles::FakeStatistics;

// The services a game reaches at its round and game ends, installed for one test.
class BoardServices {
public:
    // Members are initialised in the order they are declared, so the store already exists when it
    // is installed here. Keep _previousStore declared after it. SetShared hands back the store it
    // replaces, which the destructor needs.
    BoardServices() : _previousStore(Runtime::KeyValueStore::SetShared(store)) {
        Tarnwick::ProcessState::ResetForTests();
        services.container->AddService<IDebug>(std::make_shared<Tarnwick::DebugEngine>());
        services.container->AddService<Tarnwick::IStatistics>(statistics);
        // A league that stands for none is the default; a test that needs league points registers
        // its own afterwards.
        services.container->AddService<Tarnwick::IOfflineLeague>(std::make_shared<Tarnwick::NoOfflineLeague>());
        auto strategy = std::make_shared<Tarnwick::Spades::DailyGoalsAnalyticsStrategy>();
        strategy->Initialize().Result();
        services.container->AddService(strategy);
        dailyGoals = strategy;
    }
    ~BoardServices() {
        // The strategy is disposed of first, while the test's own store and services are still in
        // place. Only then does the earlier store return and the process state get cleared.
        dailyGoals->Dispose();
        Runtime::KeyValueStore::SetShared(_previousStore);
        Tarnwick::ProcessState::ResetForTests();
    }
    // A copy would run the destructor a second time, disposing of the strategy and restoring the
    // old store twice.
    BoardServices(const BoardServices&) = delete;
    BoardServices& operator=(const BoardServices&) = delete;

    TestSupport::ScopedServices services;
    std::shared_ptr<Runtime::MemoryKeyValueStore> store = std::make_shared<Runtime::MemoryKeyValueStore>();
    std::shared_ptr<FakeStatistics> statistics = std::make_shared<FakeStatistics>();
    std::shared_ptr<Tarnwick::Spades::DailyGoalsAnalyticsStrategy> dailyGoals;

private:
    std::shared_ptr<Runtime::IKeyValueStore> _previousStore;
};

// Runs a game whose players and handler answer at once to its end.
inline ContextPtr PlayToEnd(SpadesGameBoard& board, const std::shared_ptr<RecordingHandler>& handler,
                            Runtime::CancellationToken token = {}) {
    auto task = board.Begin(handler, token);
    // A task still pending here means that a player rule or the hook is holding the board, and
    // nothing in this function could release it. Tests that want such a pause must call Begin
    // themselves.
    if (!task.IsCompleted()) throw std::logic_error("the game did not end by itself");
    return task.Result();
}

// Follows the context's own iteration order, so a test can check the order of the entries along
// with their names.
inline std::vector<std::string> Keys(const Context& context) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : context) keys.push_back(key);
    return keys;
}

}  // namespace BoardTest
