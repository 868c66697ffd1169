/*
 * Supplies the fakes and the wiring that the computer player tests share. PlayerServices builds
 * one object for each service, ties the condition system to the recording log and the in-memory
 * game data, and registers them all in a scoped container where the code under test finds them.
 * Tests steer the fakes through public fields such as scripted moves or on-off flags, and read
 * back counters and logged lines afterwards.
 */
#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "content/IFtueService.h"
#include "dailydeal/IDailyDealService.h"
#include "engine/ai/ContextValueFetcher.h"
#include "engine/ai/DataDrivenProcessor.h"
#include "engine/board/ISpadesPlayer.h"
#include "engine/scripted/IOnTheRailsManager.h"
#include "foundation/core/GameSystems.h"
#include "foundation/support/RecordingDebug.h"
#include "foundation/support/ScopedServices.h"
#include "rules/conditions/ConditionSystem.h"
#include "rules/conditions/GenericConditionLibrary.h"
#include "rules/data/IGameData.h"
#include "rules/values/IInventory.h"
#include "runtime/core/TaskCompletionSource.h"

namespace Tarnwick::Spades {
// Failure messages show cards as the game writes them.
inline void PrintTo(const Card& card, std::ostream* os) { *os << card.ToString(); }
}  // namespace Tarnwick::Spades

namespace PlayerTest {

using Tarnwick::Context;
using Tarnwick::ContextPtr;
using Tarnwick::Spades::Card;
using Tarnwick::Spades::Suit;

// The rank goes to Card unchanged. Hands in the player tests write the ace as 14, so that it ranks
// above the king at 13.
inline Card S(std::int32_t rank) { return Card(rank, Suit::Spade); }
inline Card H(std::int32_t rank) { return Card(rank, Suit::Heart); }
inline Card D(std::int32_t rank) { return Card(rank, Suit::Diamond); }
inline Card Cl(std::int32_t rank) { return Card(rank, Suit::Club); }

using RecordingDebug = TestSupport::ExceptionsAsErrorsDebug;

// Game data holding exactly the rows a test files, each type's rows in filing order; counts every read.
class OrderedGameData final : public Tarnwick::IGameData {
public:
    // A row of a name already filed replaces it in its place.
    template <class Row>
    void File(std::string name, Row row) {
        // The row takes the name it is filed under, so a lookup never returns a row that calls
        // itself something else. The static type Row forms the other half of the key, so rows of
        // different types may share a name.
        row.name = name;
        Put(std::type_index(typeid(Row)), std::move(name), std::make_shared<const Row>(std::move(row)));
    }
    // Files a row that already carries its name, and shares the object instead of copying it. The
    // name is copied out first because the pointer is moved away in the next call.
    template <class Row>
    void File(std::shared_ptr<Row> row) {
        std::string name = row->name;
        Put(std::type_index(typeid(Row)), std::move(name), std::move(row));
    }

    Runtime::Task<Tarnwick::GameDataLoadResult> Load(std::vector<std::shared_ptr<ConfigurationProvider>>) override {
        return Runtime::FromResult(Tarnwick::GameDataLoadResult{});
    }
    // This and HaveDataWithName give empty answers whatever has been filed. Rows are reached only
    // through the typed lookups below.
    std::vector<std::shared_ptr<const Tarnwick::DataDefinition>> GetAll() override { return {}; }
    bool HaveDataWithName(std::string_view, std::span<const std::type_index>) override { return false; }

    // Grows by one for each lookup by name and each listing of a type, whether or not a row is
    // found.
    int reads = 0;
    // Names that GetDataOfType failed to find, in order and with repeats. FindDataOfType alone
    // does not add to it, so optional lookups leave no trace here.
    std::vector<std::string> misses;

protected:
    std::shared_ptr<const Tarnwick::DataDefinition> GetDataOfType(std::type_index type, std::string_view,
                                                                  std::string_view name) override {
        // The read is counted inside FindDataOfType, so it must not be counted again here.
        auto row = FindDataOfType(type, name);
        if (!row) misses.emplace_back(name);
        return row;
    }
    std::shared_ptr<const Tarnwick::DataDefinition> FindDataOfType(std::type_index type, std::string_view name) override {
        ++reads;
        // A type with no rows gets an empty list from operator[], so the loop ends at once and the
        // result is null.
        for (const auto& [rowName, row] : rowsByType[type])
            if (rowName == name) return row;
        return nullptr;
    }
    std::vector<std::shared_ptr<const Tarnwick::DataDefinition>> AllOfType(std::type_index type) override {
        ++reads;
        std::vector<std::shared_ptr<const Tarnwick::DataDefinition>> rows;
        for (const auto& [rowName, row] : rowsByType[type]) rows.push_back(row);
        return rows;
    }

private:
    // Overwriting in place keeps the position of the first filing: after a, b and a new a, the
    // order is still a, b. Tests that depend on the first row rely on this.
    void Put(std::type_index type, std::string name, std::shared_ptr<const Tarnwick::DataDefinition> row) {
        auto& rows = rowsByType[type];
        for (auto& [rowName, existing] : rows)
            if (rowName == name) {
                existing = std::move(row);
                return;
            }
        rows.emplace_back(std::move(name), std::move(row));
    }

    // The rows sit in a vector and not in a map by name, because a map would lose the filing order
    // that AllOfType returns.
    std::map<std::type_index, std::vector<std::pair<std::string, std::shared_ptr<const Tarnwick::DataDefinition>>>>
        rowsByType;
};

// Item amounts by type; Remove takes from the one entry a type has.
class FakeInventory final : public Tarnwick::IInventory {
public:
    Runtime::Task<> LoadFromStorage(std::string) override { return Runtime::CompletedTask(); }
    // An unknown type counts as 0 and is not entered in the map, so asking does not change what
    // IsItemContain says.
    std::int64_t GetCurrentAmount(std::string_view type) override {
        const auto found = amounts.find(std::string(type));
        return found == amounts.end() ? 0 : found->second;
    }
    // Returns exactly one entry, with amount 0 for a type that is not held, so the list is not
    // empty even then.
    std::vector<Tarnwick::InventoryItem> GetAllOfType(std::string_view type) override {
        return {{std::string(type), GetCurrentAmount(type)}};
    }
    std::vector<Tarnwick::InventoryItem> GetAll() override { return {}; }
    // Tells whether the type has an entry, not whether there is any of it: after adding 3 and
    // removing 3 the amount is 0 and this is still true.
    bool IsItemContain(std::string_view type) override { return amounts.contains(std::string(type)); }
    bool CanAfford(std::string_view type, std::int64_t amount) override { return GetCurrentAmount(type) >= amount; }
    // There is no upper limit, so no amount ever overflows.
    bool CanAdd(std::string_view, std::int64_t, std::int64_t& overflow) override {
        overflow = 0;
        return true;
    }
    Tarnwick::InventoryItem Add(std::string_view type, std::int64_t amount) override {
        amounts[std::string(type)] += amount;
        return {std::string(type), amounts[std::string(type)]};
    }
    Runtime::Task<> WatchRvToAdd(std::string, std::int64_t) override { return Runtime::CompletedTask(); }
    Tarnwick::InventoryItem Remove(std::string_view type, std::int64_t amount) override {
        // A refusal is told by the amount -1 and changes nothing: with 2 held, removing 3 leaves
        // the 2 in place.
        if (!CanAfford(type, amount)) return {"Not Enough Of " + std::string(type), -1};
        amounts[std::string(type)] -= amount;
        return {std::string(type), amounts[std::string(type)]};
    }

    std::map<std::string, std::int64_t> amounts;
};

// Scripts nothing unless told: a bid or card per seat, and counts the questions.
class ScriptedMoves final : public Tarnwick::Spades::IOnTheRailsManager {
public:
    // One scripted move for one seat makes this true for every seat. Seats without a script then
    // get false from the Try methods.
    bool IsOnTheRails(const Context&) override { return !bidBySeat.empty() || !cardBySeat.empty(); }
    bool TryGetBid(const Context& context, std::int32_t& bid) override {
        // Counted before the lookup, so questions from unscripted seats count too.
        ++bidQuestions;
        bid = 0;
        const auto found = bidBySeat.find(Seat(context));
        if (found == bidBySeat.end()) return false;
        bid = found->second;
        return true;
    }
    bool TryGetCard(const Context& context, Card& card) override {
        ++cardQuestions;
        // The output is overwritten even when the answer is false, so callers must go by the
        // return value.
        card = Card(1, Suit::Diamond);
        const auto found = cardBySeat.find(Seat(context));
        if (found == cardBySeat.end()) return false;
        card = found->second;
        return true;
    }

    std::map<std::int32_t, std::int32_t> bidBySeat;
    std::map<std::int32_t, Card> cardBySeat;
    int bidQuestions = 0;
    int cardQuestions = 0;

private:
    // Reads the asking player from the context. A missing, differently typed or null player gives
    // -1, which matches no script filed under a real seat number.
    static std::int32_t Seat(const Context& context) {
        std::shared_ptr<Tarnwick::Spades::ISpadesPlayer> player;
        const Tarnwick::Value* value = context.Find("player");
        if (value == nullptr || !value->TryCast(player) || !player) return -1;
        return player->seat();
    }
};

// Counts how often the question is asked as well as answering it, so a test can tell a seat that
// ignored the answer from one that never asked. SwitchableDailyDeal works the same way.
class SwitchableFtue final : public Tarnwick::NoFtueService {
public:
    bool IsFtueOnboardingActive() override {
        ++questions;
        return active;
    }
    bool active = false;
    int questions = 0;
};

class SwitchableDailyDeal final : public Tarnwick::IDailyDealService {
public:
    bool IsActive() override {
        ++questions;
        return active;
    }
    bool active = false;
    int questions = 0;
};

// The condition system the computer seats use, with the move-context fetcher behind the "Card" type.
inline std::shared_ptr<Tarnwick::IConditionSystem> MoveConditions(std::shared_ptr<IDebug> debug,
                                                                  std::shared_ptr<Tarnwick::IGameData> gameData) {
    // One fetcher serves both the library and the condition system. The lambda lets the library
    // make further ones of the same kind with the log it passes in.
    auto fetcher = std::make_shared<Tarnwick::Spades::ContextValueFetcher>(debug);
    auto library = std::make_shared<Tarnwick::Conditions::GenericConditionLibrary>(
        debug, fetcher, [](std::shared_ptr<IDebug> d) {
            return std::make_shared<Tarnwick::Spades::ContextValueFetcher>(std::move(d));
        });
    return std::make_shared<Tarnwick::ConditionSystem>(std::move(gameData), debug, library, fetcher);
}

// The services a computer seat asks at its decisions, installed for one test.
class PlayerServices {
public:
    // The members below have their initial values by the time this body runs, so the container
    // receives finished objects. Each is registered under its interface, which is the type used to
    // ask for it.
    PlayerServices() {
        services.container->AddService<IDebug>(debug);
        services.container->AddService<Tarnwick::IGameData>(gameData);
        services.container->AddService<Tarnwick::IConditionSystem>(conditions);
        services.container->AddService<Tarnwick::Spades::IOnTheRailsManager>(moves);
        services.container->AddService<Tarnwick::IFtueService>(ftue);
        services.container->AddService<Tarnwick::IDailyDealService>(dailyDeal);
    }

    // Each processor gets a fetcher of its own but shares the one condition system, so several
    // seats can each own a processor.
    std::unique_ptr<Tarnwick::Spades::DataDrivenProcessor> NewProcessor() const {
        return std::make_unique<Tarnwick::Spades::DataDrivenProcessor>(
            std::make_shared<Tarnwick::Spades::ContextValueFetcher>(debug), conditions);
    }

    // Members are built in the order written. The condition system takes debug and gameData in its
    // initializer, so both must stay above it.
    TestSupport::ScopedServices services;
    std::shared_ptr<RecordingDebug> debug = std::make_shared<RecordingDebug>();
    std::shared_ptr<OrderedGameData> gameData = std::make_shared<OrderedGameData>();
    std::shared_ptr<Tarnwick::IConditionSystem> conditions = MoveConditions(debug, gameData);
    std::shared_ptr<ScriptedMoves> moves = std::make_shared<ScriptedMoves>();
    std::shared_ptr<SwitchableFtue> ftue = std::make_shared<SwitchableFtue>();
    std::shared_ptr<SwitchableDailyDeal> dailyDeal = std::make_shared<SwitchableDailyDeal>();
};

}  // namespace PlayerTest
