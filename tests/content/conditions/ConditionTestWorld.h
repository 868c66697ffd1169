/*
 * Provides the surroundings in which the condition tests measure rows: fakes whose answers are
 * public fields, small builders for rows and seats, and World, which wires them into a fresh
 * service container. A test changes a fake's fields, builds a row and a context, and calls
 * World::Measure, which looks the type up in the library and evaluates it. Some of the state
 * belongs to the whole process, namely the system information, the shared key-value store, the UI
 * model instance and the external context. World sets these up in its constructor and restores or
 * clears them in its destructor, so two worlds should not overlap.
 */
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/SpadesConditionLibrary.h"
#include "content/conditions/IConditionRemoteValues.h"
#include "content/conditions/IRunningGame.h"
#include "engine/board/ISpadesPlayer.h"
#include "foundation/support/RecordingDebug.h"
#include "foundation/support/ScopedServices.h"
#include "rules/data/ConditionData.h"
#include "rules/values/ValueFetcher.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/platform/SystemInformation.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"
#include "services/ads/IInterstitialGate.h"
#include "table/GameController.h"
#include "table/IUIHelper.h"
#include "tests/rules/conditions/FixedAmounts.h"

namespace ConditionWorld {

using Tarnwick::ConditionData;
using Tarnwick::Context;
using Tarnwick::Spades::Card;
using Tarnwick::Spades::Suit;

// A seat that is never asked to play.
class SeatPlayer : public Tarnwick::Spades::ISpadesPlayer {
public:
    explicit SeatPlayer(std::int32_t seat) : _seat(seat) {}
    std::int32_t seat() const override { return _seat; }
    // Partners sit opposite each other: seats 0 and 2 give team 0, seats 1 and 3 give team 1.
    std::int32_t team() const override { return _seat % 2; }
    // The coroutine finishes with a neutral value and never waits, as do the two below, so a
    // caller that did await one would not hang.
    Runtime::Task<std::int32_t> Bid(const std::vector<Card>&, std::int32_t, std::int32_t,
                                    Tarnwick::ContextPtr) override {
        co_return 0;
    }
    Runtime::Task<Card> PlayCard(const std::vector<Card>&, const std::vector<Card>&, std::int32_t, std::int32_t,
                                 Tarnwick::ContextPtr) override {
        co_return Card{};
    }
    Runtime::Task<bool> PromptBlindRound() override { co_return false; }

private:
    std::int32_t _seat;
};

// The seat played on this device.
class LocalSeatPlayer final : public SeatPlayer, public Tarnwick::Spades::ISpadesLocalPlayer {
public:
    using SeatPlayer::SeatPlayer;
};

// Remote variables by name; a variable not set reads its fallback.
class FixedRemoteValues final : public Tarnwick::Conditions::IConditionRemoteValues {
public:
    // When false, the getters return their fallback even for names that are in the maps, which
    // differs from taking the whole service away with World::Without.
    bool available = true;
    std::map<std::string, std::string> texts;
    std::map<std::string, bool> bools;
    std::map<std::string, std::int64_t> ints;

    bool IsAvailable() const override { return available; }
    std::string GetString(const std::string& name, const std::string& fallback) const override {
        // A stored value wins even when it is false, 0 or empty, because the test is whether the
        // name is present and not what it holds.
        auto found = texts.find(name);
        return available && found != texts.end() ? found->second : fallback;
    }
    bool GetBool(const std::string& name, bool fallback) const override {
        auto found = bools.find(name);
        return available && found != bools.end() ? found->second : fallback;
    }
    std::int64_t GetInt(const std::string& name, std::int64_t fallback) const override {
        auto found = ints.find(name);
        return available && found != ints.end() ? found->second : fallback;
    }
};

// The running game's answers, set by the test.
class FixedRunningGame final : public Tarnwick::Spades::IRunningGame {
public:
    // Keyed by rank and suit in that order, so the ace of spades is {14, Suit::Spade}. A card
    // without an entry was dealt to nobody and PlayerDealtCard returns null for it.
    std::map<std::pair<std::int32_t, Suit>, std::shared_ptr<Tarnwick::Spades::ISpadesPlayer>> dealt;
    std::vector<std::pair<std::int32_t, Card>> cardsLeft;
    std::int32_t nilBidScore = 0;
    // Indexed directly by team number, without a range check, so callers must pass 0 or 1.
    std::int32_t teamBids[2] = {0, 0};
    std::int32_t teamTricks[2] = {0, 0};

    std::shared_ptr<Tarnwick::Spades::ISpadesPlayer> PlayerDealtCard(const Card& card) const override {
        auto found = dealt.find({card.rank, card.suit});
        return found == dealt.end() ? nullptr : found->second;
    }
    std::vector<std::pair<std::int32_t, Card>> GetCardsLeftToPlayLastTrick() const override { return cardsLeft; }
    std::int32_t NilBidScore() const override { return nilBidScore; }
    std::int32_t GetTeamBids(std::int32_t team) const override { return teamBids[team]; }
    std::int32_t GetTeamTricks(std::int32_t team) const override { return teamTricks[team]; }
};

// The in-game UI model's answers, set by the test.
class FixedUiModel final : public Tarnwick::Spades::IUIHelper {
public:
    Tarnwick::Spades::TeamData player;
    Tarnwick::Spades::TeamData opponents;
    // One flag per seat, indexed without a range check, so the seat must be 0 to 3.
    bool nil[4] = {false, false, false, false};

    Tarnwick::Spades::TeamData playerTeamData() const override { return player; }
    Tarnwick::Spades::TeamData opponentTeamData() const override { return opponents; }
    bool GetNilBidStatus(std::int32_t seat) const override { return nil[seat]; }
};

// Answers the placement gate as told and counts how often it was asked and counted.
class FixedInterstitialGate final : public Tarnwick::Ads::IInterstitialGate {
public:
    // A set of placement bits. With 8 | 16 enabled, asking for 8 gives a non-zero overlap and
    // passes, while asking for 4 gives 0 and is refused.
    std::int32_t enabledPlacements = 0;
    // Mutable because the asking method is const and still has to count its calls.
    mutable int asked = 0;
    int counted = 0;

    bool CanAttemptInterstitial(std::int32_t placements) const override {
        ++asked;
        return (placements & enabledPlacements) != 0;
    }
    // Answers by the same mask as CanAttemptInterstitial but raises its own counter, which lets a
    // test tell a mere question from a counted attempt.
    bool CountInterstitialAttempt(std::int32_t placements) override {
        ++counted;
        return (placements & enabledPlacements) != 0;
    }
};

inline ConditionData Row(std::string type, std::string measure = "", std::int32_t comparison = 1,
                         std::string contextKey = "") {
    ConditionData row;
    // The name has to be built before the next statement moves the type string away.
    row.name = "row of " + type;
    row.type = std::move(type);
    row.measure = std::move(measure);
    row.comparison = comparison;
    row.contextKey = std::move(contextKey);
    return row;
}

// Seat 0 is the one played on this device; any other number gives a plain seat that does not
// implement ISpadesLocalPlayer.
inline std::shared_ptr<Tarnwick::Spades::ISpadesPlayer> Seat(std::int32_t seat) {
    if (seat == 0) return std::make_shared<LocalSeatPlayer>(0);
    return std::make_shared<SeatPlayer>(seat);
}

// The game's library on a fresh service container with every service it reads, a memory key-value
// store, a UI model and fresh shared game facts; each piece can be taken away by the test.
class World {
public:
    static constexpr const char* AppVersion = "2.5.0";

    World() {
        loop.Scenes().CreateScene("Test");
        Runtime::SystemFacts facts;
        facts.applicationVersion = AppVersion;
        previousSystem =
            Runtime::SystemInformation::SetCurrent(std::make_shared<Runtime::LocalSystemInformation>(facts));
        previousStore = Runtime::KeyValueStore::SetShared(store);
        services.container->AddService<IDebug>(debug);
        services.container->AddService<Tarnwick::IValueFetcher>(std::make_shared<Tarnwick::ValueFetcher>());
        services.container->AddService<Tarnwick::IStatistics>(statistics);
        services.container->AddService<Tarnwick::IInventory>(inventory);
        services.container->AddService<Tarnwick::Conditions::IConditionRemoteValues>(remote);
        services.container->AddService<Tarnwick::Spades::IRunningGame>(game);
        services.container->AddService<Tarnwick::Ads::IInterstitialGate>(gate);
        Tarnwick::Spades::IUIHelper::SetInstance(model);
        // The external context outlives a single test, so facts left by earlier code are cleared
        // before the library is used, and again in the destructor.
        Tarnwick::Spades::GameController::externalContext()->Clear();
        // Built last, once the services, the UI model and the store are in place, so the library
        // finds them whether it looks them up now or during a measurement.
        library = std::make_unique<Tarnwick::Conditions::SpadesConditionLibrary>();
    }
    // Runs while the members are still alive. The process-wide pointers are put back first, and
    // only then are the fakes they referred to released.
    ~World() {
        Tarnwick::Spades::GameController::externalContext()->Clear();
        Tarnwick::Spades::IUIHelper::SetInstance(nullptr);
        Runtime::KeyValueStore::SetShared(previousStore);
        Runtime::SystemInformation::SetCurrent(previousSystem);
    }

    std::int64_t Measure(const ConditionData& row, const Context& context = {}) {
        // The result of the lookup is used without a null check, so the library has to return a
        // condition even for an unknown type name.
        return library->GetFromType(row.type)->Evaluate(row, context);
    }
    // Takes a registered service away (the container never forgets a type, so it holds none under it),
    // as a game without that service would have it.
    template <class T>
    void Without() {
        // T must be the interface the service was registered under, such as Tarnwick::IStatistics
        // and not the fake's class, because the container finds services by that type.
        services.container->AddService<T>(std::shared_ptr<T>());
    }

    // The platform's facts (the app's version) and the scene's views live in a frame loop.
    Runtime::FrameLoop loop;
    std::shared_ptr<Runtime::ISystemInformation> previousSystem;
    TestSupport::ScopedServices services;
    std::shared_ptr<Runtime::MemoryKeyValueStore> store = std::make_shared<Runtime::MemoryKeyValueStore>();
    std::shared_ptr<Runtime::IKeyValueStore> previousStore;
    std::shared_ptr<TestSupport::RecordingDebug> debug = std::make_shared<TestSupport::RecordingDebug>();
    std::shared_ptr<FixedAmounts::FixedStatistics> statistics = std::make_shared<FixedAmounts::FixedStatistics>();
    std::shared_ptr<FixedAmounts::FixedInventory> inventory = std::make_shared<FixedAmounts::FixedInventory>();
    std::shared_ptr<FixedRemoteValues> remote = std::make_shared<FixedRemoteValues>();
    std::shared_ptr<FixedRunningGame> game = std::make_shared<FixedRunningGame>();
    std::shared_ptr<FixedInterstitialGate> gate = std::make_shared<FixedInterstitialGate>();
    std::shared_ptr<FixedUiModel> model = std::make_shared<FixedUiModel>();
    // Held by pointer so that its construction can wait for the constructor's body; as the last
    // member it is also the first to be destroyed.
    std::unique_ptr<Tarnwick::Conditions::SpadesConditionLibrary> library;
};

}  // namespace ConditionWorld
