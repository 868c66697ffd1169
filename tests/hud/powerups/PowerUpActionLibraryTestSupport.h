/*
 * Builds a headless world in which the power-up library runs against fakes, with the notification
 * bus joining the parts. A test calls MakeLibrary, posts a button press, and the library answers
 * by calling the inventory and board fakes or by posting further notifications, which the world
 * records in order. A video request found in that record is handed back through PayOut or NotPaid.
 * The bus, the service container and the player flags belong to the whole process, so the world
 * sets them up on construction and takes its state out again on destruction.
 */
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/board/ISpadesBoostGameplay.h"
#include "foundation/core/Context.h"
#include "foundation/core/DebugEngine.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/core/ProcessState.h"
#include "foundation/core/ServiceLocatorContainer.h"
#include "foundation/support/RecordingDebug.h"
#include "hud/powerups/PowerUpActionLibrary.h"
#include "rules/values/IInventory.h"
#include "runtime/core/FrameLoop.h"
#include "table/GameController.h"
#include "table/players/HumanPlayer.h"
#include "tests/engine/board/BoardTestSupport.h"
#include "tests/rules/objectives/ActionTestSupport.h"

namespace PowerUpTests {

using Tarnwick::Context;
using Tarnwick::ContextPtr;
using Tarnwick::MakeContext;
using Tarnwick::NotificationManager;
using Tarnwick::NotificationPtr;
using Tarnwick::Spades::PowerUpActionLibrary;
using TestSupport::RecordingDebug;

// Item amounts that tell the bus of every change, as the game's inventory does.
class PostingInventory final : public Tarnwick::IInventory {
public:
    // The transparent comparator lets find take a string_view without building a std::string for
    // each lookup.
    std::map<std::string, std::int64_t, std::less<>> amounts;

    std::int64_t GetCurrentAmount(std::string_view itemType) override {
        // Uses find instead of operator[], so asking about an unknown item gives 0 and leaves no
        // entry behind that IsItemContain would then report.
        auto found = amounts.find(itemType);
        return found == amounts.end() ? 0 : found->second;
    }
    Tarnwick::InventoryItem Add(std::string_view itemType, std::int64_t amount) override {
        // operator[] starts an unknown item at 0. The reference stays valid even if an observer of
        // the post below inserts other items, because map nodes do not move.
        auto& held = amounts[std::string(itemType)];
        held += amount;
        Updated(itemType, amount);
        return {std::string(itemType), held};
    }
    Tarnwick::InventoryItem Remove(std::string_view itemType, std::int64_t amount) override {
        // Too few held changes nothing and posts nothing: with 1 held, removing 2 returns an
        // amount of -1.
        if (GetCurrentAmount(itemType) < amount) return {"Not Enough Of " + std::string(itemType), -1};
        amounts[std::string(itemType)] -= amount;
        // The change goes out negative: removing 1 from 2 posts an itemAmount of 1 and an amount
        // of -1.
        Updated(itemType, -amount);
        return {std::string(itemType), GetCurrentAmount(itemType)};
    }
    bool CanAfford(std::string_view itemType, std::int64_t amount) override { return GetCurrentAmount(itemType) >= amount; }

    Runtime::Task<> LoadFromStorage(std::string) override { co_return; }
    std::vector<Tarnwick::InventoryItem> GetAllOfType(std::string_view) override { return {}; }
    std::vector<Tarnwick::InventoryItem> GetAll() override { return {}; }
    // Looks for the entry and not the amount, so an item used down to 0 still counts as contained.
    bool IsItemContain(std::string_view itemType) override { return amounts.find(itemType) != amounts.end(); }
    bool CanAdd(std::string_view, std::int64_t, std::int64_t& overflow) override {
        overflow = 0;
        return true;
    }
    // Has no co_ keyword and so is a plain function: it throws at the call itself, not when the
    // task is awaited.
    Runtime::Task<> WatchRvToAdd(std::string, std::int64_t) override { throw std::logic_error("not used"); }

private:
    void Updated(std::string_view itemType, std::int64_t change) {
        // Runs after the amount has changed, so itemAmount is the new total and an observer that
        // reads the inventory sees the same number.
        NotificationManager::Post(this, "InventoryUpdated",
                                  MakeContext({{"itemType", std::string(itemType)},
                                               {"itemAmount", GetCurrentAmount(itemType)},
                                               {"amount", change}}));
    }
};

// The board's power-up operations as the real board pays for them: a Hot Hand takes its item, the
// doubler takes none and fails without score contexts. Each call is written down.
class RecordingBoard final : public Tarnwick::Spades::ISpadesBoostGameplay {
public:
    // heldDuringCall is the amount at the moment of the call, which lets a test tell whether the
    // item was taken before or after the doubling.
    struct Doubling {
        float multiplier;
        std::int64_t heldDuringCall;
        ContextPtr context;
    };

    std::vector<std::int32_t> hotHandMinimums;
    std::vector<Doubling> doublings;

    bool HotHandBidRedeal(Tarnwick::IInventory& inventory, const ContextPtr& context, std::int32_t& bid,
                          std::int32_t minHighCards) override {
        // Written down before the affordability check, so a refused call is recorded too.
        hotHandMinimums.push_back(minHighCards);
        // A refusal leaves the bid at 0. Success sets it to -2, the same value stored as "chosen"
        // in the context.
        bid = 0;
        if (!inventory.CanAfford(hotHandItem, 1)) return false;
        inventory.Remove(hotHandItem, 1);
        context->Set("minHighCards", minHighCards);
        context->Set("chosen", -2);
        bid = -2;
        return true;
    }
    bool EndOfRoundPointDoubler(std::int32_t, Tarnwick::IInventory& inventory, const ContextPtr& context,
                                float multiplier) override {
        // Only reads the inventory; taking the doubler item is left to the caller.
        doublings.push_back({multiplier, inventory.GetCurrentAmount(pointDoublerItem), context});
        return context->Contains("scoreContextBySeat");
    }
    void SetNextRoundCustomDeck(std::shared_ptr<Tarnwick::Spades::IDeck>) override { Unused(); }
    Runtime::Task<bool> EndOfRoundPointDoublerAwaitable(std::int32_t, Tarnwick::IInventory&, ContextPtr) override {
        Unused();
    }
    bool SuperSpadeCardReplace(std::int32_t, Tarnwick::IInventory&, const ContextPtr&, Tarnwick::Spades::Card&) override {
        Unused();
    }
    std::int32_t TeamPointAdditive(std::int32_t, std::int32_t) override { Unused(); }
    std::int32_t TeamPointMultiply(std::int32_t, float) override { Unused(); }

private:
    // The noreturn mark lets the overrides above that promise a value end without a return
    // statement.
    [[noreturn]] static void Unused() { throw std::logic_error("the power-ups do not call this"); }
};

struct Post {
    std::string name;
    ContextPtr data;
    const void* sender;
};

// A headless loop, the bus with a recorder of every post, the services the library reaches through the
// locator (statistics, objectives), an inventory, a board and a game context the test fills, remote
// grants it answers, and the process-wide Super Spade flags and game context cleared on both ends.
class PowerUpWorld {
public:
    // The bus is put in place before its recorder is added, and both before MakeLibrary, so posts
    // made while the library is being built are recorded as well.
    PowerUpWorld() {
        ResetStatics();
        services->AddService<Tarnwick::IStatistics>(statistics);
        services->AddService<Tarnwick::IObjectiveSystem>(objectives);
        services->AddService<Tarnwick::IInventory>(inventory);
        services->AddService<IDebug>(debug);
        Tarnwick::GameSystems::SetContainer(services);
        Tarnwick::ProcessState::ResetForTests();
        NotificationManager::SetStatic(
            std::make_shared<NotificationManager>(std::make_shared<Tarnwick::DebugEngine>(), objectives));
        NotificationManager::AddObserver([this](const NotificationPtr& notification) {
            posts.push_back({notification->name, notification->data, notification->sender});
        });
    }
    ~PowerUpWorld() {
        // Members are destroyed only after this body, so without the explicit reset the library
        // would still be alive when the container is taken away.
        library.reset();
        Tarnwick::ProcessState::ResetForTests();
        Tarnwick::GameSystems::SetContainer(nullptr);
        ResetStatics();
    }

    // The library, its table parts pointed at this world.
    PowerUpActionLibrary& MakeLibrary() {
        // The remote values are looked up at each call, so a test can fill the map after the
        // library is made. On a second MakeLibrary the new library is built before the old one is
        // destroyed.
        library = std::make_unique<PowerUpActionLibrary>(debug, inventory,
                                                         [this](const std::string& name, std::int64_t fallback) {
                                                             const auto found = remote.find(name);
                                                             return found == remote.end() ? fallback : found->second;
                                                         });
        // Evaluated at each call: clearing hasBoard later makes the library see a null board from
        // then on.
        library->tableParts.boostGameplay = [this]() -> Tarnwick::Spades::ISpadesBoostGameplay* {
            return hasBoard ? &board : nullptr;
        };
        library->tableParts.gameContext = [this] { return gameContext; };
        return *library;
    }

    // A button's request for `item` with the amount it sees held; the Point Doubler's offers 2.
    static ContextPtr Request(const std::string& item, const std::string& execute, std::int64_t amount) {
        // The amount is whatever the caller passes and is not read from the inventory, so a test
        // can also send a stale one.
        ContextPtr request =
            MakeContext({{"itemType", item}, {"itemAmount", amount}, {"ExecuteImmediateNotificationName", execute}});
        if (item == "pointDoubler") request->Set("pointDoublerMultiplier", 2.0f);
        return request;
    }
    // Returns the very context it posted, so the test can look at it after the library has handled
    // it.
    ContextPtr Press(const std::string& item, const std::string& execute, std::int64_t amount) {
        ContextPtr request = Request(item, execute, amount);
        NotificationManager::Post(nullptr, "PowerUpButtonPressed", request);
        return request;
    }
    void PayOut(const ContextPtr& request) { NotificationManager::Post(nullptr, "RvRewardSuccessful", request); }
    void NotPaid(const ContextPtr& request) { NotificationManager::Post(nullptr, "RvRewardFailed", request); }

    // Copies the matching posts in the order they were made. The result is empty when there are
    // none, so check the count before taking [0].
    std::vector<Post> Named(std::string_view name) const {
        std::vector<Post> found;
        for (const auto& post : posts)
            if (post.name == name) found.push_back(post);
        return found;
    }
    std::size_t Count(std::string_view name) const { return Named(name).size(); }

    static const ContextPtr& External() { return Tarnwick::Spades::GameController::externalContext(); }

    // Declared first, so it is built before the other members and outlives them.
    Runtime::FrameLoop loop;
    std::shared_ptr<Tarnwick::ServiceLocatorContainer> services = std::make_shared<Tarnwick::ServiceLocatorContainer>();
    std::shared_ptr<RecordingDebug> debug = std::make_shared<RecordingDebug>();
    std::shared_ptr<PostingInventory> inventory = std::make_shared<PostingInventory>();
    std::shared_ptr<BoardTest::FakeStatistics> statistics = std::make_shared<BoardTest::FakeStatistics>();
    std::shared_ptr<ActionTests::RecordingObjectiveSystem> objectives =
        std::make_shared<ActionTests::RecordingObjectiveSystem>();
    RecordingBoard board;
    bool hasBoard = true;
    ContextPtr gameContext = MakeContext();
    std::map<std::string, std::int64_t> remote;
    std::vector<Post> posts;
    std::unique_ptr<PowerUpActionLibrary> library;

private:
    static void ResetStatics() {
        Tarnwick::Spades::HumanPlayer::isSuperSpadeQueued = false;
        Tarnwick::Spades::HumanPlayer::isAwaitingInput() = false;
        // Empties the shared context in place, so references to it stay good.
        External()->Clear();
    }
};

}  // namespace PowerUpTests
