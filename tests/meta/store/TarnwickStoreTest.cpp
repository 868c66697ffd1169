#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/NotificationManager.h"
#include "foundation/core/ProcessState.h"
#include "league/LeagueTestSupport.h"
#include "meta/store/TarnwickStore.h"
#include "rules/data/StoreItemData.h"
#include "rules/objectives/DummyObjectiveSystem.h"
#include "rules/objectives/IActionLibrary.h"
#include "rules/values/Inventory.h"
#include "rules/values/InventoryDummyStorage.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"
#include "services/ads/IAdManager.h"
#include "tests/foundation/support/RecordingDebug.h"
#include "tests/runtime/core/LogCapture.h"

namespace StoreTests {
namespace {

using namespace Tarnwick;
using ::testing::ElementsAre;

// Fills the ad slot that the inventory's constructor asks for. Both video calls come back already
// completed with false, so a rewarded video can never add an amount during these tests.
class NoAdverts final : public Ads::IAdManager {
public:
    Runtime::TimeSpan RvTimeout() const override { return Runtime::TimeSpan::FromTicks(0); }
    Runtime::Task<bool> LoadRewardedVideoAndWait(Runtime::TimeSpan, bool) override {
        return Runtime::FromResult(false);
    }
    Runtime::Task<bool> ShowRewardedVideo() override { return Runtime::FromResult(false); }
};

// The real inventory, whose payments the test can refuse (as a store that fetched a higher price the
// second time, or a storage that turned the payment down, would see it) and whose grants can fail.
class RefusingInventory final : public IInventory {
public:
    // Shares the wrapped inventory. Every call goes on to it unless one of the two switches below
    // steps in, so limits and errors are those of the real one.
    explicit RefusingInventory(std::shared_ptr<IInventory> inner) : _inner(std::move(inner)) {}
    Runtime::Task<> LoadFromStorage(std::string playerId) override { return _inner->LoadFromStorage(playerId); }
    std::int64_t GetCurrentAmount(std::string_view type) override { return _inner->GetCurrentAmount(type); }
    std::vector<InventoryItem> GetAllOfType(std::string_view type) override { return _inner->GetAllOfType(type); }
    std::vector<InventoryItem> GetAll() override { return _inner->GetAll(); }
    bool IsItemContain(std::string_view type) override { return _inner->IsItemContain(type); }
    bool CanAfford(std::string_view type, std::int64_t amount) override { return _inner->CanAfford(type, amount); }
    bool CanAdd(std::string_view type, std::int64_t amount, std::int64_t& overflow) override {
        return _inner->CanAdd(type, amount, overflow);
    }
    // With `failAfterAddOf`, an Add of that type makes its change and then fails, as one whose report
    // to the objective system threw would.
    InventoryItem Add(std::string_view type, std::int64_t amount) override {
        // The amount goes in before the error is thrown. With "chips" and 3, the inner inventory
        // already holds the 3 chips although the caller never gets a result, which is the state a
        // rollback has to cope with.
        InventoryItem result = _inner->Add(type, amount);
        if (type == failAfterAddOf) throw std::runtime_error("the " + failAfterAddOf + " counter broke");
        return result;
    }
    Runtime::Task<> WatchRvToAdd(std::string name, std::int64_t amount) override {
        return _inner->WatchRvToAdd(std::move(name), amount);
    }
    InventoryItem Remove(std::string_view type, std::int64_t amount) override {
        // A refusal is a returned item with amount -1, not an exception, and the inner inventory
        // is left untouched. CanAfford still forwards, so 100 coins look enough for a price of 40
        // until the payment itself is tried.
        if (refusePayments) return {"Not Enough Of " + std::string(type), -1};
        return _inner->Remove(type, amount);
    }

    bool refusePayments = false;
    std::string failAfterAddOf;

private:
    std::shared_ptr<IInventory> _inner;
};

// A context key's number when it is above 0, else the row's own number truncated.
class ContextValues final : public IValueFetcher {
public:
    // The result of TryGetAs is ignored: value is set to 0 beforehand, and 0 stands for a key that
    // gives no number.
    std::int64_t FetchValue(std::string_view key, const Context& context, std::string_view) override {
        std::int64_t value = 0;
        if (!key.empty()) context.TryGetAs(key, value);
        return value;
    }
    std::int64_t FetchValue(float number, std::string_view key, const Context& context, std::string_view measure,
                            std::string_view) override {
        const std::int64_t value = FetchValue(key, context, measure);
        // Zero and negative numbers count as not given. For a row of 10, a key holding 25 gives
        // 25, while 0 or -5 gives 10.
        return value > 0 ? value : static_cast<std::int64_t>(number);
    }
    // Both static-key lookups hand back the caller's default, so these tests run on the defaults
    // the store itself passes.
    std::int64_t FetchFromStaticKey(std::string_view, std::int64_t defaultValue) override { return defaultValue; }
    double FetchFromStaticKey(std::string_view, double defaultValue) override { return defaultValue; }
    // No modifier applies, which lets the tests expect exact prices and amounts.
    std::int64_t ModifiedValue(float, std::int64_t value, std::string_view) override { return value; }
    std::int64_t FetchOutsideContext(std::string_view, std::string_view) override { return 0; }
};

// Writes down each executed action in order instead of performing it. A test gives an action a
// real effect through onRun, and the action named "explode" fails.
class RecordingActions final : public IActionLibrary {
public:
    // The strings are copied because the views passed to Execute need not outlive the call. The
    // context is kept as a bare address for comparing identity; it doesn't keep the context alive
    // and must not be followed later.
    struct Run {
        std::string action;
        std::int64_t value;
        std::string content;
        const Context* context;
    };
    void Execute(std::string_view action, std::int64_t value, std::string_view content,
                 const ContextPtr& context) override {
        // Recorded before the hook and before the error, so an action that fails still counts as
        // one that was started.
        runs.push_back({std::string(action), value, std::string(content), context.get()});
        if (onRun) onRun(action, value);
        if (action == "explode") throw std::runtime_error("the action exploded");
    }
    // Not recorded: an action started this way would be missing from runs.
    Runtime::Task<> ExecuteAwaitable(std::string, std::int64_t, std::string, ContextPtr) override {
        return Runtime::CompletedTask();
    }
    std::vector<Run> runs;
    std::function<void(std::string_view action, std::int64_t value)> onRun;
};

// Conditions by name; an empty name passes.
class NamedConditions final : public IConditionSystem {
public:
    // The list starts empty, so items with a named condition stay hidden until a test adds that
    // name.
    bool Evaluate(std::string_view name, const Context&) override {
        return name.empty() || std::find(passing.begin(), passing.end(), name) != passing.end();
    }
    // The remaining overloads let everything through, which leaves the single named condition as
    // the only thing that can hide an item.
    bool Evaluate(std::span<const std::string>, const Context&, bool) override { return true; }
    bool Evaluate(const ConditionData&, const Context&) override { return true; }
    bool Evaluate(std::span<const ConditionData>, const Context&, bool) override { return true; }
    std::vector<std::string> passing;
};

// The context key is optional; without it the amount is fixed at value, because the fetcher then
// has nothing to look up.
InventoryItemData Amount(std::string type, float value, std::string contextKey = {}) {
    InventoryItemData row;
    row.type = std::move(type);
    row.value = value;
    row.valueContextKey = std::move(contextKey);
    return row;
}

// Purchase actions are not among the arguments; a test that needs them sets them on the returned
// row.
StoreItemData Item(std::string name, InventoryItemData cost, std::vector<InventoryItemData> products,
                   std::string condition = {}) {
    StoreItemData item;
    item.name = std::move(name);
    item.cost = std::move(cost);
    item.products = std::move(products);
    item.condition = std::move(condition);
    return item;
}

// A copy: the task is mostly a temporary of the calling expression.
template <class T>
T ResultOf(const Runtime::Task<T>& task) {
    // EXPECT and not ASSERT, since a fatal assertion returns without a value and can't be used in
    // a function that has a result.
    EXPECT_TRUE(task.IsCompleted());
    return task.Result();
}

// Gives the message of the error a task ended with. Anything thrown that isn't a std::exception
// passes through and fails the calling test.
template <class T>
std::string ErrorOf(const Runtime::Task<T>& task) {
    EXPECT_TRUE(task.IsFaulted());
    try {
        // An exception_ptr can't be looked into directly, so the error is thrown again and caught
        // to reach its text.
        std::rethrow_exception(task.Exception());
    } catch (const std::exception& e) {
        return e.what();
    }
}

// A store over the real inventory (the player holds 100 coins), a bus that writes down every
// "StorePurchase" and the "InventoryUpdated" posts, and one catalog "main" of three items.
class TarnwickStoreTest : public ::testing::Test {
protected:
    TarnwickStoreTest() {
        // The earlier shared store is kept for the destructor to put back; without that, later
        // tests in the same process would go on using this one's keys.
        previousStore = Runtime::KeyValueStore::SetShared(keyValues);
        Tarnwick::ProcessState::ResetForTests();
        NotificationManager::SetStatic(std::make_shared<NotificationManager>(debug, objectives));
        NotificationManager::AddObserver("StorePurchase", NotificationOwner(anchor), [this](const NotificationPtr& n) {
            StoreItemData row;
            // The announcement has to carry the whole item row, not just a name; a post without it
            // is reported here and leaves an empty name in purchases.
            EXPECT_TRUE(n->data && n->data->TryGetAs("storeItem", row));
            purchases.push_back(row.name);
        });
        inventory->Add("coins", 100);

        ActionData thanks;
        thanks.action = "ShowThanks";
        thanks.content = "thanksPopup";
        thanks.value = 2.0f;
        ActionData bonus;
        bonus.action = "AddBonus";
        bonus.value = 1.0f;
        bonus.valueContextKey = "bonus";
        // The purchase most tests use: 40 of the 100 coins for 5 gems and 3 chips, with no
        // condition, so it is always listed.
        auto gemPack = Item("gemPack", Amount("coins", 40), {Amount("gems", 5), Amount("chips", 3)});
        // The first action has a fixed value of 2. The second has 1 unless the context carries a
        // "bonus" above 0.
        gemPack.purchaseActions = {thanks, bonus};
        gameData->Add(gemPack);
        // Costs exactly what the player holds and grants nothing, which covers both the edge of
        // affordability and an empty product list.
        gameData->Add(Item("wholePurse", Amount("coins", 100), {}, "never"));
        // Both price and product can be overridden by the context: 10 coins or "price", 1 gem or
        // "gemCount".
        gameData->Add(Item("pricey", Amount("coins", 10, "price"), {Amount("gems", 1, "gemCount")}, "richOnly"));
        StoreCatalogData main;
        main.name = "main";
        // Deliberately not the order in which the rows were added, so a listing in row order would
        // be noticed.
        main.storeItemNames = {"wholePurse", "gemPack", "pricey"};
        gameData->Add(main);
    }
    ~TarnwickStoreTest() override {
        // Process state is reset while this test's key-value store is still the shared one; only
        // then does the earlier store return.
        Tarnwick::ProcessState::ResetForTests();
        Runtime::KeyValueStore::SetShared(previousStore);
    }

    std::int64_t Held(std::string_view type) { return inventory->GetCurrentAmount(type); }

    // Declared first, so it is built before the other members and destroyed after them.
    RuntimeTest::LogCapture log;
    std::shared_ptr<Runtime::MemoryKeyValueStore> keyValues = std::make_shared<Runtime::MemoryKeyValueStore>();
    std::shared_ptr<Runtime::IKeyValueStore> previousStore;
    std::shared_ptr<TestSupport::RecordingDebug> debug = std::make_shared<TestSupport::RecordingDebug>();
    std::shared_ptr<Dummy::DummyObjectiveSystem> objectives = std::make_shared<Dummy::DummyObjectiveSystem>();
    // Uses debug and objectives in its initializer and therefore has to stay below them.
    std::shared_ptr<RefusingInventory> inventory = std::make_shared<RefusingInventory>(std::make_shared<Inventory>(
        std::make_shared<InventoryDummyStorage>(debug), objectives, std::make_shared<NoAdverts>()));
    std::shared_ptr<LeagueTests::FakeGameData> gameData = std::make_shared<LeagueTests::FakeGameData>();
    std::shared_ptr<RecordingActions> actions = std::make_shared<RecordingActions>();
    std::shared_ptr<NamedConditions> conditions = std::make_shared<NamedConditions>();
    // Must stay below the four members it is given. It shares them with the tests, which is why
    // rows and switches changed later still take effect.
    TarnwickStore store{gameData, inventory, actions, conditions, std::make_shared<ContextValues>()};
    std::shared_ptr<int> anchor = std::make_shared<int>(0);
    std::vector<std::string> purchases;
};

TEST_F(TarnwickStoreTest, APurchasePaysAddsTheProductsAnnouncesItAndRunsItsActions) {
    // The number is a 64-bit integer because that is the type ContextValues reads.
    auto context = MakeContext({{"bonus", std::int64_t{7}}});
    EXPECT_TRUE(ResultOf(store.TryMakePurchase("gemPack", context)));
    EXPECT_EQ(Held("coins"), 60);
    EXPECT_EQ(Held("gems"), 5);
    EXPECT_EQ(Held("chips"), 3);
    EXPECT_THAT(purchases, ElementsAre("gemPack"));
    // Fatal on purpose: the lines below index the list and would read past its end if an action
    // were missing.
    ASSERT_EQ(actions->runs.size(), 2u);
    EXPECT_EQ(actions->runs[0].action, "ShowThanks");
    EXPECT_EQ(actions->runs[0].value, 2);
    EXPECT_EQ(actions->runs[0].content, "thanksPopup");
    // The context's 7 wins over the row's own 1.
    EXPECT_EQ(actions->runs[1].value, 7);
    // The caller's very context reaches the actions.
    EXPECT_EQ(actions->runs[1].context, context.get());
}

TEST_F(TarnwickStoreTest, AnItemCostingAllThereIsIsAffordableAndLeavesNothing) {
    const auto purse = gameData->GetData<StoreItemData>("wholePurse");
    // A price of 100 against 100 held: equality is enough.
    EXPECT_TRUE(store.CanAfford(*purse, nullptr));
    // Hidden from its catalog by its condition, it is still for sale by name.
    EXPECT_TRUE(ResultOf(store.TryMakePurchase("wholePurse", nullptr)));
    EXPECT_EQ(Held("coins"), 0);
    // No products: the payment, the post and the actions all the same.
    EXPECT_THAT(purchases, ElementsAre("wholePurse"));
    // The purse is now at 0, so the same item, asked for by name, is out of reach.
    EXPECT_FALSE(store.CanAfford("wholePurse", nullptr));
}

TEST_F(TarnwickStoreTest, APurchaseThatCannotBeAffordedOrPaidChangesNothing) {
    struct Case {
        const char* what;
        std::int64_t coins;
        bool refusePayment;
    };
    // 39 is one coin short of the price of 40. The second case has plenty and fails only at the
    // payment.
    for (const Case& c : {Case{"too little", 39, false}, Case{"the payment refused", 100, true}}) {
        SCOPED_TRACE(c.what);
        // Runs before the switch is set for this round. The refusing case stands last because a
        // round after it would have this Remove refused and start with the old coins still there.
        inventory->Remove("coins", Held("coins"));
        inventory->Add("coins", c.coins);
        inventory->refusePayments = c.refusePayment;
        purchases.clear();
        actions->runs.clear();

        EXPECT_FALSE(ResultOf(store.TryMakePurchase("gemPack", MakeContext())));
        EXPECT_EQ(Held("coins"), c.coins);
        EXPECT_EQ(Held("gems"), 0);
        EXPECT_EQ(Held("chips"), 0);
        EXPECT_TRUE(purchases.empty());
        EXPECT_TRUE(actions->runs.empty());
    }
}

// In both packs the gems stand before the product that fails. Granted in list order, 40 coins are
// paid and 5 gems added by the time the error comes, and all of it has to be undone.
TEST_F(TarnwickStoreTest, APurchaseThatFailsPartWayLeavesTheInventoryAsItWas) {
    // A product of a negative amount, which the inventory refuses with an error.
    gameData->Add(Item("brokenPack", Amount("coins", 40), {Amount("gems", 5), Amount("chips", -3)}));
    auto broken = store.TryMakePurchase("brokenPack", nullptr);
    EXPECT_THAT(ErrorOf(broken), ::testing::HasSubstr("negative amount"));
    EXPECT_EQ(Held("coins"), 100);
    EXPECT_EQ(Held("gems"), 0);
    EXPECT_EQ(Held("chips"), 0);

    // The second product's grant fails after its amount went in.
    inventory->failAfterAddOf = "chips";
    // Here the failing product has itself gone in, so undoing only the grants that returned
    // normally would leave 3 chips behind.
    auto failing = store.TryMakePurchase("gemPack", nullptr);
    EXPECT_EQ(ErrorOf(failing), "the chips counter broke");
    EXPECT_EQ(Held("coins"), 100);
    EXPECT_EQ(Held("gems"), 0);
    EXPECT_EQ(Held("chips"), 0);

    EXPECT_TRUE(purchases.empty());
    EXPECT_TRUE(actions->runs.empty());
    // The log names the item, and the caller gets the original error unchanged.
    EXPECT_TRUE(log.AnyErrorContains("[gemPack] failed part-way"));
}

// An action's error takes the whole purchase back: the price, the products and what the actions that
// ran before it added; nothing is announced, and the error reaches the caller.
TEST_F(TarnwickStoreTest, AFailingActionTakesTheWholePurchaseBack) {
    // Makes the action touch the inventory for real. The stars are in no product list, so taking
    // them back needs more than reversing the item's products.
    actions->onRun = [this](std::string_view action, std::int64_t value) {
        if (action == "AddStars") inventory->Add("stars", value);
    };
    ActionData stars;
    stars.action = "AddStars";
    stars.value = 4.0f;
    ActionData explode;
    explode.action = "explode";
    ActionData after;
    after.action = "never";
    auto item = Item("bang", Amount("coins", 10), {Amount("gems", 1)});
    // The failing action stands in the middle: one has taken effect before it, and the one after
    // it must not start. That is why two runs are expected below, not three.
    item.purchaseActions = {stars, explode, after};
    // Passes the row itself; "bang" is never added to the game data.
    auto bang = store.TryMakePurchase(item, nullptr);
    EXPECT_EQ(ErrorOf(bang), "the action exploded");
    EXPECT_EQ(Held("coins"), 100);
    EXPECT_EQ(Held("gems"), 0);
    EXPECT_EQ(Held("stars"), 0);
    EXPECT_TRUE(purchases.empty());
    EXPECT_EQ(actions->runs.size(), 2u);
    EXPECT_TRUE(log.AnyErrorContains("[bang] failed part-way"));

    // Bought again once its actions go through, it stands whole and is announced after them.
    item.purchaseActions = {stars};
    // The earlier hook is copied into the new one before the assignment replaces it, so stars are
    // still added. The check runs inside the action, at the moment when an announcement made too
    // early would already be in the list.
    actions->onRun = [this, onRun = actions->onRun](std::string_view action, std::int64_t value) {
        onRun(action, value);
        EXPECT_TRUE(purchases.empty());
    };
    EXPECT_TRUE(ResultOf(store.TryMakePurchase(item, nullptr)));
    // 100 less a single price of 10: the failed attempt cost nothing.
    EXPECT_EQ(Held("coins"), 90);
    EXPECT_EQ(Held("gems"), 1);
    EXPECT_EQ(Held("stars"), 4);
    EXPECT_THAT(purchases, ElementsAre("bang"));
}

TEST_F(TarnwickStoreTest, DisplayRecordsFetchTheirAmountsForTheContext) {
    struct Case {
        const char* what;
        std::int64_t price;
        std::int64_t gemCount;
        // The price is text in a display record, while product amounts stay numbers.
        std::string cost;
        std::int64_t gems;
    };
    for (const Case& c : {Case{"keys above 0", 25, 4, "25", 4}, Case{"keys at 0", 0, 0, "10", 1},
                          Case{"keys below 0", -5, -1, "10", 1}}) {
        SCOPED_TRACE(c.what);
        auto context = MakeContext({{"price", c.price}, {"gemCount", c.gemCount}});
        const StoreInventory record = ResultOf(store.ToStoreInventory("pricey", context));
        // Whole records are compared, so a wrong name, currency or product type fails as well as a
        // wrong amount.
        EXPECT_EQ(record, StoreInventory("pricey", c.cost, "coins", {{"gems", c.gems}}));
    }
}

TEST_F(TarnwickStoreTest, ACatalogListsTheItemsWhoseConditionPassesInItsOrder) {
    // No condition passes yet, and gemPack is the one item that has none.
    EXPECT_THAT(ResultOf(store.GetInventoryForCatalog("main", nullptr)),
                ElementsAre(StoreInventory("gemPack", "40", "coins", {{"gems", 5}, {"chips", 3}})));
    conditions->passing = {"never", "richOnly"};
    std::vector<std::string> names;
    for (const auto& record : ResultOf(store.GetInventoryForCatalog("main", nullptr))) names.push_back(record.name);
    EXPECT_THAT(names, ElementsAre("wholePurse", "gemPack", "pricey"));

    StoreCatalogData hidden;
    hidden.name = "hidden";
    hidden.storeItemNames = {"wholePurse", "pricey"};
    gameData->Add(hidden);
    // Both items of this catalog carry a condition, so with the list cleared nothing is left. That
    // gives an empty result, not an error.
    conditions->passing.clear();
    EXPECT_TRUE(ResultOf(store.GetInventoryForCatalog("hidden", nullptr)).empty());
}

TEST_F(TarnwickStoreTest, MissingRowsAreNamedInTheirErrors) {
    // The calls that return a task report a missing row through the task, so it is read with
    // ErrorOf.
    EXPECT_EQ(ErrorOf(store.TryMakePurchase("ghost", nullptr)),
              "Store asked if it could purchase [ghost] which has no data defined");
    EXPECT_EQ(ErrorOf(store.ToStoreInventory("ghost", nullptr)),
              "Store asked to get Store Inventory for [ghost] which has no data defined");
    EXPECT_EQ(ErrorOf(store.GetInventoryForCatalog("ghosts", nullptr)),
              "Store asked for catalog inventory for [ghosts] which has no data defined");
    // CanAfford by name returns a plain bool and has no task to carry an error, so it throws
    // straight to the caller.
    try {
        store.CanAfford("ghost", nullptr);
        ADD_FAILURE() << "CanAfford of a missing item returned";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Store asked if it could afford [ghost] which has no data defined");
    }

    StoreCatalogData broken;
    broken.name = "broken";
    // The valid item comes first: a single bad reference fails the whole catalog and does not
    // shorten the list.
    broken.storeItemNames = {"gemPack", "ghost"};
    gameData->Add(broken);
    EXPECT_EQ(ErrorOf(store.GetInventoryForCatalog("broken", nullptr)),
              "Store Catalog [broken] references a Store Item that doesn't exist: ghost");
    EXPECT_EQ(Held("coins"), 100);
}

}  // namespace
}  // namespace StoreTests
