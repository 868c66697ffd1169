/*
 * Sells items described by data rows: it looks up the row, fetches its amounts for the given
 * context, and checks, pays and grants through the inventory and the action library. The public
 * methods are thin: they resolve a name to a row where needed, replace a null context, and pass on
 * to a private method that does the work. The awaitable ones run that work at once and wrap its
 * result or error in a finished task. A purchase records the inventory's amounts before its first
 * change, so that a failure at a later step can be undone from them.
 */
#include "meta/store/TarnwickStore.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "foundation/core/NotificationManager.h"
#include "rules/conditions/IConditionSystem.h"
#include "rules/data/IGameData.h"
#include "rules/data/StoreItemData.h"
#include "rules/objectives/IActionLibrary.h"
#include "rules/values/IInventory.h"
#include "rules/values/IValueFetcher.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/platform/PlatformLog.h"

namespace Tarnwick {

namespace {

// Begins with the bracket that the questions leave open, so the name ends up enclosed: "... could
// afford [sword] which has no data defined".
constexpr std::string_view NoDataEnding = "] which has no data defined";

// Runs inside the constructor's initialiser list, so a missing service stops construction before a
// half-equipped store can exist.
template <class T>
std::shared_ptr<T> Require(std::shared_ptr<T> service, const char* what) {
    if (!service) throw std::invalid_argument(std::string("TarnwickStore needs ") + what);
    return service;
}

// Rethrowing is the way to get at the type behind an exception_ptr. The pointer must not be null;
// the callers pass current_exception() from inside a catch block.
std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an error of no standard type";
    }
}

// Gives the code below a context it can dereference without a test.
ContextPtr OrEmpty(const ContextPtr& context) { return context ? context : MakeContext(); }

// Runs `work` and hands its result, or its error, over as a finished task.
template <class T, class Work>
Runtime::Task<T> Completed(Work&& work) {
    // `work` has finished before the task is returned, which is why the callers may capture their
    // parameters, string views included, by reference.
    try {
        return Runtime::FromResult<T>(work());
    } catch (...) {
        return Runtime::FromException<T>(std::current_exception());
    }
}

}  // namespace

TarnwickStore::TarnwickStore(std::shared_ptr<IGameData> gameData, std::shared_ptr<IInventory> inventory,
                             std::shared_ptr<IActionLibrary> actionLibrary,
                             std::shared_ptr<IConditionSystem> conditionSystem,
                             std::shared_ptr<IValueFetcher> valueFetcher)
    : _gameData(Require(std::move(gameData), "the game data")),
      _inventory(Require(std::move(inventory), "the inventory")),
      _actionLibrary(Require(std::move(actionLibrary), "the action library")),
      _conditionSystem(Require(std::move(conditionSystem), "the condition system")),
      _valueFetcher(Require(std::move(valueFetcher), "the value fetcher")) {}

Runtime::Task<bool> TarnwickStore::TryMakePurchase(const StoreItemData& storeItem, const ContextPtr& context) {
    // The context stays a shared pointer on this path, unlike in the display methods, because the
    // purchase actions are given the pointer itself.
    return Completed<bool>([&] { return Purchase(storeItem, OrEmpty(context)); });
}

Runtime::Task<bool> TarnwickStore::TryMakePurchase(std::string_view storeItemName, const ContextPtr& context) {
    return Completed<bool>([&] {
        // The lookup is inside the wrapped work, so an unknown name fails the task and does not
        // throw at the caller. The shared pointer also keeps the row alive until the purchase is
        // over.
        const auto storeItem = RequireItem(storeItemName, "Store asked if it could purchase [");
        return Purchase(*storeItem, OrEmpty(context));
    });
}

bool TarnwickStore::CanAfford(const StoreItemData& storeItem, const ContextPtr& context) {
    // The pointer from OrEmpty is a temporary, but it lives until the end of this full expression,
    // so the reference stays valid for the whole call.
    return Affordable(storeItem, *OrEmpty(context));
}

bool TarnwickStore::CanAfford(std::string_view storeItemName, const ContextPtr& context) {
    const auto storeItem = RequireItem(storeItemName, "Store asked if it could afford [");
    return Affordable(*storeItem, *OrEmpty(context));
}

Runtime::Task<StoreInventory> TarnwickStore::ToStoreInventory(const StoreItemData& storeItem,
                                                             const ContextPtr& context) {
    return Completed<StoreInventory>([&] { return Display(storeItem, *OrEmpty(context)); });
}

Runtime::Task<StoreInventory> TarnwickStore::ToStoreInventory(std::string_view storeItemName,
                                                             const ContextPtr& context) {
    return Completed<StoreInventory>([&] {
        const auto storeItem = RequireItem(storeItemName, "Store asked to get Store Inventory for [");
        return Display(*storeItem, *OrEmpty(context));
    });
}

Runtime::Task<std::vector<StoreInventory>> TarnwickStore::GetInventoryForCatalog(std::string_view catalogName,
                                                                                const ContextPtr& context) {
    return Completed<std::vector<StoreInventory>>([&] { return Catalog(catalogName, *OrEmpty(context)); });
}

std::shared_ptr<const StoreItemData> TarnwickStore::RequireItem(std::string_view storeItemName,
                                                                std::string_view question) {
    std::shared_ptr<const StoreItemData> storeItem;
    // The type of the output pointer tells the data source which kind of row is wanted, here a
    // store item.
    if (!_gameData->TryGetData(storeItemName, storeItem))
        throw std::invalid_argument(std::string(question) + std::string(storeItemName) + std::string(NoDataEnding));
    return storeItem;
}

std::int64_t TarnwickStore::Amount(const InventoryItemData& row, const Context& context) {
    // Nothing is cached: two calls for the same row may give different amounts if the context or
    // the values behind it have changed.
    return _valueFetcher->FetchValue(row.value, row.valueContextKey, context, row.valueContextMeasure, {});
}

std::int64_t TarnwickStore::Amount(const ActionData& row, const Context& context) {
    return _valueFetcher->FetchValue(row.value, row.valueContextKey, context, row.valueContextMeasure, {});
}

bool TarnwickStore::Affordable(const StoreItemData& storeItem, const Context& context) {
    return _inventory->CanAfford(storeItem.cost.type, Amount(storeItem.cost, context));
}

bool TarnwickStore::Purchase(const StoreItemData& storeItem, const ContextPtr& context) {
    // Leaves before any amounts are recorded or changed, so there is nothing to undo.
    if (!Affordable(storeItem, *context)) return false;

    // The price is fetched again as the purchase makes it; the inventory answers a payment it cannot
    // make with a negative amount instead of an error.
    const std::int64_t price = Amount(storeItem.cost, *context);
    // The amounts before the purchase, by type: a failure part-way puts these back, whatever step went
    // wrong (a change itself, a listener it reports to, or an action, which may have changed amounts of
    // its own).
    const Amounts before = CurrentAmounts(storeItem);
    try {
        // A refused payment returns from inside the try block without putting anything back, since
        // no product or action has run yet. The order is fixed: payment, then products, then
        // actions.
        if (_inventory->Remove(storeItem.cost.type, price).amount < 0) return false;
        for (const auto& product : storeItem.products) _inventory->Add(product.type, Amount(product, *context));
        for (const auto& action : storeItem.purchaseActions)
            _actionLibrary->Execute(action.action, Amount(action, *context), action.content, context);
    } catch (...) {
        Runtime::PlatformLog::Error("TarnwickStore: the purchase of [" + storeItem.name +
                                    "] failed part-way, and the inventory is put back: " +
                                    Describe(std::current_exception()));
        // PutBack handles the inventory's errors in its own catch blocks, so the bare throw after
        // it still passes on the error that stopped the purchase.
        PutBack(before, storeItem.name);
        throw;
    }

    // Announced once it stands: what observes the post (the data's triggers among them) must never
    // see a purchase that was then taken back.
    auto data = MakeContext();
    data->Set(PurchaseStoreItemKey, storeItem);
    NotificationManager::Post(this, std::string(PurchaseNotification), data);
    return true;
}

TarnwickStore::Amounts TarnwickStore::CurrentAmounts(const StoreItemData& storeItem) {
    Amounts amounts;
    const auto note = [&](const std::string& type) {
        // The first note of a type wins, and later ones do not ask the inventory again. A type
        // that is both the cost and a product therefore has one entry.
        if (!amounts.contains(type)) amounts.emplace(type, _inventory->GetCurrentAmount(type));
    };
    for (const auto& entry : _inventory->GetAll()) note(entry.type);
    // The cost and product types are noted separately because the inventory's list may not contain
    // a type the player does not hold yet.
    note(storeItem.cost.type);
    for (const auto& product : storeItem.products) note(product.type);
    return amounts;
}

void TarnwickStore::PutBack(const Amounts& before, const std::string& storeItemName) {
    // Every type there is now: one the purchase brought in goes back to nothing.
    Amounts target = before;
    try {
        // try_emplace leaves recorded amounts alone and adds only new types, with 0. With gold 100
        // before and gold 70, ticket 2 now, the target is gold 100 and ticket 0.
        for (const auto& entry : _inventory->GetAll()) target.try_emplace(entry.type, 0);
    } catch (...) {
        Runtime::PlatformLog::Error("TarnwickStore: the inventory could not list its types after the failed "
                                    "purchase of [" + storeItemName + "]; only the types it held before are put "
                                    "back: " + Describe(std::current_exception()));
    }
    // Type by type, so that one that cannot be put back does not keep the others as they are.
    for (const auto& entry : target) {
        try {
            // Works from the difference to the current amount, so it does not need to know which
            // steps ran: gold at 70 with a target of 100 gets 30 added, ticket at 2 with a target
            // of 0 has 2 removed. Both tests use the same reading, so at most one of them acts.
            const std::int64_t now = _inventory->GetCurrentAmount(entry.first);
            if (now > entry.second) _inventory->Remove(entry.first, now - entry.second);
            if (now < entry.second) _inventory->Add(entry.first, entry.second - now);
        } catch (...) {
            Runtime::PlatformLog::Error("TarnwickStore: putting back [" + entry.first +
                                        "] after the failed purchase of [" + storeItemName +
                                        "] failed too: " + Describe(std::current_exception()));
        }
    }
}

StoreInventory TarnwickStore::Display(const StoreItemData& storeItem, const Context& context) {
    std::vector<InventoryItem> products;
    products.reserve(storeItem.products.size());
    for (const auto& product : storeItem.products) products.push_back({product.type, Amount(product, context)});
    // The price is shown as plain digits without separators: 1500 becomes "1500".
    return StoreInventory(storeItem.name, std::to_string(Amount(storeItem.cost, context)), storeItem.cost.type,
                          std::move(products));
}

std::vector<StoreInventory> TarnwickStore::Catalog(std::string_view catalogName, const Context& context) {
    std::shared_ptr<const StoreCatalogData> catalog;
    if (!_gameData->TryGetData(catalogName, catalog)) {
        throw std::invalid_argument("Store asked for catalog inventory for [" + std::string(catalogName) +
                                    std::string(NoDataEnding));
    }
    std::vector<StoreInventory> records;
    // One name without a row fails the whole catalog, and the records gathered so far are dropped.
    // A catalog that lists no names gives an empty result.
    for (const auto& itemName : catalog->storeItemNames) {
        std::shared_ptr<const StoreItemData> storeItem;
        if (!_gameData->TryGetData(itemName, storeItem)) {
            throw std::invalid_argument("Store Catalog [" + catalog->name +
                                        "] references a Store Item that doesn't exist: " + itemName);
        }
        // Amounts are fetched only for items whose condition passes, so a hidden item's values are
        // not evaluated.
        if (_conditionSystem->Evaluate(storeItem->condition, context)) records.push_back(Display(*storeItem, context));
    }
    return records;
}

}  // namespace Tarnwick
